// The program's screens under a real X server with a window manager, driven by real input
// (xdotool): what only a window system shows. Offscreen, or without xdotool, the tests skip;
// platform/tests/run_under_xvfb.sh runs them under Xvfb with openbox.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>

#include <filesystem>
#include <map>
#include <tuple>

#include "assessment/Unit1.h"
#include "assessment/Unit5.h"
#include "assessment/core/AqRecord.h"
#include "assessment/tests/location_fixture.h"
#include "lifetables/Unit_LifeTables.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/HelpViewer.h"
#include "platform/tests/FileDialogColumns.h"
#include "platform/StringGrid.h"
#include "platform/TextFieldRule.h"
#include "runtime/Files.h"
#include "runtime/NumberText.h"
#include "ui_TForm1.h"
#include "ui_TForm5.h"
#include "ui_TPagesDlgLT.h"

namespace {

// An empty result means xdotool is not on the search path; SetUp then skips the test, so the
// helpers below are not reached with an empty program name.
QString xdotoolPath() { return QStandardPaths::findExecutable(QStringLiteral("xdotool")); }

// Real input: keys and clicks go to the window that has the X focus.
void xdotool(const QStringList& arguments) {
    // QProcess::execute blocks until xdotool exits and returns its exit code. ASSERT_EQ inside a
    // void helper returns from this helper only: the calling test records the failure, with the
    // joined arguments in the message, and goes on.
    ASSERT_EQ(QProcess::execute(xdotoolPath(), arguments), 0) << arguments.join(QLatin1Char(' ')).toStdString();
}

// The title the window manager shows for the active window.
QString activeWindowTitle() {
    QProcess process;
    // Two chained xdotool commands: getwindowname prints the title of the window that
    // getactivewindow found.
    process.start(xdotoolPath(), {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")});
    // Waits at most five seconds; whatever output came by then is read, which may be nothing.
    process.waitForFinished(5000);
    // trimmed drops the newline that ends xdotool's output.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void realClick(QWidget* widget) {
    // mapToGlobal gives the widget's centre in global coordinates, which mousemove takes as screen
    // pixels. The click lands on whatever window is under the pointer there.
    const QPoint p = widget->mapToGlobal(widget->rect().center());
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
             QStringLiteral("1")});
}

// Saves what the X screen shows when ZELK_X_SHOTS names a folder (for a look at the result).
void saveScreen(const QString& name) {
    const QString folder = qEnvironmentVariable("ZELK_X_SHOTS");
    // Without the variable, or without a screen, nothing is grabbed or saved.
    if (folder.isEmpty() || !QGuiApplication::primaryScreen()) return;
    QDir().mkpath(folder);
    // grabWindow(0) grabs the root window, so the picture shows every window with the window
    // manager's frames, not only this program's.
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Waits (inside whatever modal loop runs) for a modal window of type T to be the active window,
// then hands it to `action`: once, or every time another such window comes (`times` counts them).
template <typename T>
class WhenActive {
public:
    // The action runs from a timer's timeout, so it fires inside whichever event loop is spinning,
    // including the nested loop of a modal box that a blocking call in the test opened.
    explicit WhenActive(std::function<void(T*)> action, bool everyTime = false) : action_(std::move(action)) {
        QObject::connect(&timer_, &QTimer::timeout, [this, everyTime] {
            // qobject_cast yields null when there is no modal widget or it is not a T.
            auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
            // The window must be both modal and active, since xdotool's keys go to the window with
            // the X focus. handled_ is a QPointer, so it turns null once the handled window is
            // deleted, and a later box created at the same address still counts as new.
            if (!window || QApplication::activeWindow() != window || window == handled_) return;
            // In once mode the polling stops here, before the action runs.
            if (!everyTime) timer_.stop();
            handled_ = window;
            // done and times are set before the action, which may block while xdotool runs.
            done = true;
            ++times;
            action_(window);
        });
        // Polls every 20 ms. The lambda captures this; the QTimer member makes the class
        // non-copyable, so the captured pointer stays valid while the object lives, and destroying
        // the object stops the polling.
        timer_.start(20);
    }
    bool done = false;
    // Tests compare it with 1 after a pause, to show that no second window came.
    int times = 0;

private:
    QTimer timer_;
    QPointer<T> handled_;
    std::function<void(T*)> action_;
};

class XInput : public RecordScreens {
protected:
    void SetUp() override {
        RecordScreens::SetUp();
        // "xcb" is Qt's X11 platform plugin; offscreen and other platforms skip.
        if (QGuiApplication::platformName() != QLatin1String("xcb") || xdotoolPath().isEmpty())
            GTEST_SKIP() << "needs an X server with a window manager and xdotool";
        // Runs after the base SetUp, so this setting holds for the test body. The German-locale
        // test activates DialogScript only around the program start.
        DialogScript::deactivate();
    }
};

// The texts of the screen's edits by name.
std::map<QString, QString> editTexts(QWidget* screen) {
    // Keyed by object name, so two snapshots of one screen can be compared as maps, and each name
    // looked up in the earlier snapshot.
    std::map<QString, QString> texts;
    for (QLineEdit* edit : screen->findChildren<QLineEdit*>())
        if (!edit->objectName().isEmpty()) texts[edit->objectName()] = edit->text();
    return texts;
}

TEST_F(XInput, DigitTypedAfterAConversionErrorGoesToTheEditThatFailed) {
    // The second text has the form formatTownLine writes: id 0, then latitude 1, longitude 1 and
    // name Alpha, split at "|".
    Program& p = startWith(recordLine(validRecord(0, 2, 2001)), "0 1|1|Alpha\r\n");
    f4->showForm();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f4));
    QLineEdit* first = e4("edit1");
    realClick(first);
    // qWaitFor processes events while polling, for up to 2000 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == first; }, 2000));

    QString boxText;
    QString boxTitle;
    // The title is read through the window manager while the box is still up. Return then presses
    // the box's default button.
    WhenActive<QMessageBox> answer([&](QMessageBox* box) {
        boxText = box->text();
        boxTitle = activeWindowTitle();
        saveScreen(QStringLiteral("conversion-error"));
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    });
    // ctrl+a selects the edit's text, so "3x" replaces it.
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    xdotool({QStringLiteral("type"), QStringLiteral("3x")});
    // Tab tries to leave the edit; the conversion box is expected from that.
    xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
    // On a timeout, the message lists the edit's text and the modal, active and focus widgets.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.done && !QApplication::activeModalWidget(); }, 5000))
        << "edit1 \"" << first->text().toStdString() << "\", modal " << QApplication::activeModalWidget()
        << ", active " << QApplication::activeWindow() << ", focus "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    EXPECT_EQ(boxText, "'3x' is not a valid integer value");
    EXPECT_EQ(boxTitle, "Zelk");
    // The window manager gives the screen back its activation after the box.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == f4; }, 2000));
    // Gives pending focus and activation events time to be handled before the snapshot.
    QTest::qWait(200);

    const std::map<QString, QString> before = editTexts(f4);
    // One digit goes wherever the X focus is. Comparing whole snapshots shows every edit it
    // changed, not only the expected one.
    xdotool({QStringLiteral("type"), QStringLiteral("7")});
    (void)QTest::qWaitFor([&] { return editTexts(f4) != before; }, 2000);
    QStringList changed;
    for (const auto& [name, text] : editTexts(f4))
        if (before.at(name) != text) changed.append(name + QStringLiteral(": ") + text);
    // "3x7" rather than "7": after the box the text is not selected again, so the digit is
    // appended.
    EXPECT_EQ(changed.join(QStringLiteral(", ")), "edit1: 3x7");  // the digit went to the failed edit alone
    EXPECT_EQ(f4->activeControl(), first);
    // The refused typing leaves the record unmarked: aq_changed is still 0.
    EXPECT_EQ(p.aq.aq_changed, 0);
}

TEST_F(XInput, AirQualityScreenOpensReadyToTypeOverWinterAndQuitAsksToSaveTheRecord) {
    auto record = validRecord(0, 2, 2001);
    // The winter days start at 0 in the stored record.
    record[assessment::kFieldWinterDays] = 0;
    writeFile(workDir + "data_sup.tab", "Land\r\nInstitute\r\n");
    Program& p = startWith(recordLine(record), "0 1|1|Alpha\r\n");
    p.Form1->showForm();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.Form1));
    realClick(p.Form1->controls().BitBtn4);  // "AQ &Data"
    QLineEdit* winter = e4("Editwin_days");
    // The screen is expected to open with the keyboard focus already in this edit, without a
    // click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == winter; }, 3000));
    QTest::qWait(200);
    saveScreen(QStringLiteral("aq-opened"));
    // There is no ctrl+a: the result is "175" rather than "0175" only if the old text was selected
    // on opening, as showText does for the edit that has focus.
    xdotool({QStringLiteral("type"), QStringLiteral("175")});
    (void)QTest::qWaitFor([&] { return winter->text().size() >= 3; }, 2000);
    EXPECT_EQ(winter->text(), "175");

    QString boxText;
    // Answers the question that Quit asks, below.
    WhenActive<QMessageBox> answer([&](QMessageBox* box) {
        boxText = box->text();
        saveScreen(QStringLiteral("quit-question"));
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});  // Yes
    });
    // The user turns to the main screen (later than the window manager's catch-up after a screen
    // was shown, which the program answers by activating that screen again).
    QTest::qWait(600);
    const auto turnTo = [](QWidget* screen) {
        // windowactivate --sync asks the window manager to activate the native window and waits
        // until X reports it active. The helper then also waits for Qt to see it.
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(screen->winId())});
        return QTest::qWaitFor([&] { return QApplication::activeWindow() == screen; }, 2000);
    };
    // and back: the typing is still there, entered again, and typing replaces it.
    ASSERT_TRUE(turnTo(p.Form1));
    ASSERT_TRUE(turnTo(f4));
    // Leaving the screen and coming back kept the typed text.
    EXPECT_EQ(winter->text(), "175");
    // Again no ctrl+a: "180" rather than "175180" shows the text was selected again on return.
    xdotool({QStringLiteral("type"), QStringLiteral("180")});
    (void)QTest::qWaitFor([&] { return winter->text().endsWith(QLatin1Char('0')); }, 2000);
    EXPECT_EQ(winter->text(), "180");
    ASSERT_TRUE(turnTo(p.Form1));
    realClick(p.Form1->controls().BitBtn1);  // "&Quit"
    // The main screen hides once the question was answered and Quit went through.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.done && !p.Form1->isVisible(); }, 5000));
    EXPECT_EQ(boxText, "Save changes?");
    // The file holds 180, the typing after the return, not 175.
    record[assessment::kFieldWinterDays] = 180;
    EXPECT_EQ(dataFile(), recordLine(record));
    EXPECT_EQ(platform::requestedExitCode(), 0);
}

TEST_F(XInput, NewByItsAcceleratorSavesTheTypingIntoTheRecordShown) {
    // The two later records follow the first in the file; the final check shows they are left byte
    // for byte.
    const std::string rest = recordLine(validRecord(0, 2, 2002)) + recordLine(validRecord(0, 2, 2003));
    Program& p = startWith(recordLine(validRecord(0, 2, 2001)) + rest, "0 1|1|Alpha\r\n");
    f4->showForm();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f4));
    QLineEdit* mean = e4("Editann_mean");
    realClick(mean);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == mean; }, 2000));
    // everyTime, so a second box would also be answered and counted instead of blocking the test.
    WhenActive<QMessageBox> answer(
        [&](QMessageBox*) {
            xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        },
        true);
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    xdotool({QStringLiteral("type"), QStringLiteral("55")});
    xdotool({QStringLiteral("key"), QStringLiteral("alt+n")});  // the edit is not left
    // new_record turns nonzero once a new record is begun (fillnew sets it to -1).
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.aq.new_record != 0; }, 5000));
    QTest::qWait(300);  // a second box would come now
    auto saved = validRecord(0, 2, 2001);
    saved[assessment::kFieldAnnualMean] = 55;
    EXPECT_EQ(answer.times, 1);  // Save changes? Yes
    // Only the first line changed: the 55 was saved although the edit was never left.
    EXPECT_EQ(dataFile(), recordLine(saved) + rest);
}

TEST_F(XInput, TypingKeepsItsCursorWhenTheScreenIsClickedActiveAgain) {
    Program& p = startWith(recordLine(validRecord(0, 2, 2001)), "0 1|1|Alpha\r\n");
    // The screens are placed side by side, so each can be clicked without the other covering it.
    p.Form1->move(700, 300);  // side by side
    f3->move(0, 0);
    p.Form1->showForm();
    f3->showForm();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f3));
    QTest::qWait(600);  // the window manager's catch-up after a screen was shown
    QLineEdit* network = e3("netw_affl");
    realClick(network);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == network; }, 2000));
    // The cursor ends after "NAB".
    xdotool({QStringLiteral("type"), QStringLiteral("NAB")});
    const auto clickAt = [](QPoint at) {
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                 QStringLiteral("1")});
    };
    clickAt(p.Form1->mapToGlobal(QPoint(3, p.Form1->height() - 3)));  // a bare spot of the main screen
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == p.Form1; }, 2000));
    // Half-way between the frame's top, which includes the window manager's decoration, and the
    // client area's top. For example, frame top 0 and client top 24 give y 12. A title-bar click
    // activates the screen without clicking into any control.
    clickAt({f3->geometry().center().x(), (f3->frameGeometry().top() + f3->geometry().top()) / 2});  // title bar
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == f3; }, 2000));
    xdotool({QStringLiteral("type"), QStringLiteral("C")});
    (void)QTest::qWaitFor([&] { return network->text().endsWith(QLatin1Char('C')); }, 2000);
    // "NABC" shows the cursor stayed at the end and nothing was selected; a selected text would
    // have been replaced by "C".
    EXPECT_EQ(network->text(), "NABC");
}

TEST_F(XInput, ALineBreakPastedIntoAnEditIsABlankInTheFieldAndInTheFile) {
    const auto record = validRecord(0, 2, 2001);
    // "Net" is the record's third text, the one the network edit shows.
    startWith(recordLine(record, {"Low", "High", "Net", "Agency"}), "0 1|1|Alpha\r\n");
    f3->showForm();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f3));
    QLineEdit* network = e3("netw_affl");
    realClick(network);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == network; }, 2000));
    // The clipboard holds a CR LF pair between the words.
    QGuiApplication::clipboard()->setText(QStringLiteral("Net\r\nWork"));
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+v")});
    (void)QTest::qWaitFor([&] { return network->text() != "Net"; }, 2000);
    QTest::qWait(200);  // painted
    saveScreen(QStringLiteral("pasted-line-break"));
    // The CR LF pair becomes one blank, not two.
    EXPECT_EQ(network->text(), "Net Work");
    // The data file's separator, typed, is refused with the beep.
    const int beeps = platform::refusedKeyCount();
    // recordTextRule gives the edit ";" as its separator, the character the data file joins the
    // four texts by.
    xdotool({QStringLiteral("type"), QStringLiteral(";")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return platform::refusedKeyCount() > beeps; }, 2000));
    EXPECT_EQ(network->text(), "Net Work");

    QString boxText;
    WhenActive<QMessageBox> answer([&](QMessageBox* box) {
        boxText = box->text();
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});  // Yes
    });
    realClick(b3("Button1"));  // "Next"
    // Next saves first; the wait ends when the box was answered and the next screen is visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.done && f4->isVisible(); }, 5000));
    EXPECT_EQ(boxText, "Save changes?");
    // The file keeps the blank that stood in for the line break.
    EXPECT_EQ(dataFile(), recordLine(record, {"Low", "High", "Net Work", "Agency"}));
}

TEST_F(XInput, APollutantTypedIntoTheParametersScreenMeetsABadParameterLineOnceTheKeyIsDone) {
    writeFile(workDir + "params.tab", defaultParams());
    Program& p = startWith(recordLine(validRecord(0, 2, 2001)), "0 1|1|Alpha\r\n");
    // "CO" is looked up past the line of PM10, in a line that is no number.
    writeFile(workDir + "params.tab", defaultParams() + "x 0 1 1 1 1 0 3 0\r\n");
    p.Form5->showForm();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.Form5));
    QComboBox* pollutant = p.Form5->ui().editpol;
    realClick(pollutant->lineEdit());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pollutant->hasFocus(); }, 2000));
    // Counts the key presses that the box is still handling.
    struct KeysInHand : QObject {
        QComboBox* box = nullptr;
        int depth = 0;
        bool eventFilter(QObject* target, QEvent* event) override {
            if (event->type() != QEvent::KeyPress || (target != box && target != box->lineEdit())) return false;
            ++depth;
            target->event(event);
            --depth;
            return true;
        }
    } keys;
    keys.box = pollutant;
    // The filter belongs to a local object; Qt removes it from the application when that object is
    // destroyed at the end of the test.
    qApp->installEventFilter(&keys);
    QString boxText;
    int keysAtBox = -1;
    WhenActive<QMessageBox> answer(
        [&](QMessageBox* box) {
            boxText = box->text();
            // Read at the moment the box is active.
            keysAtBox = keys.depth;
            xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        },
        true);
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    // Two key presses, each a change of the pollutant text.
    xdotool({QStringLiteral("type"), QStringLiteral("CO")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.done && !QApplication::activeModalWidget(); }, 5000));
    QTest::qWait(300);  // a second box would come now
    // The bad line is reported once, not once for each typed key.
    EXPECT_EQ(answer.times, 1);
    EXPECT_EQ(boxText, "Invalid numeric input");
    EXPECT_EQ(keysAtBox, 0);  // the box came once the key was done with
    // The typed text stays, and the screen stays open.
    EXPECT_EQ(pollutant->currentText(), "CO");
    EXPECT_TRUE(p.Form5->isVisible());
}

TEST_F(XInput, ANonDigitTypedIntoAnAgeCellIsRefusedOnceAndTheProgramGoesOn) {
    Program& p = startWith(std::string());
    TPagesDlgLT* lt = p.PagesDlgLT;
    lt->showForm();
    ASSERT_TRUE(QTest::qWaitForWindowActive(lt));
    auto& u = lt->ui();
    // The until age of the risk grid and the from age of the male data.
    for (const auto& [page, grid, col, row] :
         {std::tuple{u.TabRR, u.TabRRStringGrid_betaRR, 1, 1}, std::tuple{u.TabE_male, u.TabE_maleStringGrid, 0, 3}}) {
        // The grid's page is shown first, so its cells are on screen.
        u.TabPageControl->setCurrentWidget(page);
        QTest::qWait(200);
        QString boxText;
        WhenActive<QMessageBox> answer(
            [&](QMessageBox* box) {
                boxText = box->text();
                saveScreen(QStringLiteral("age-cell-refused"));
                xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            },
            true);
        // item takes the row first while cell takes the column first. visualItemRect is in
        // viewport coordinates, so the viewport maps it to global coordinates.
        const QPoint cell = grid->viewport()->mapToGlobal(grid->visualItemRect(grid->item(row, col)).center());
        // A double click of the left button ("--repeat 2") opens the cell's editor; the wait below
        // sees its edit take the focus.
        xdotool({QStringLiteral("mousemove"), QString::number(cell.x()), QString::number(cell.y()),
                 QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }, 2000));
        xdotool({QStringLiteral("type"), QStringLiteral("x")});
        // answer is made anew in each pass, so done and times count the boxes of one grid only.
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.done && !QApplication::activeModalWidget(); }, 5000));
        QTest::qWait(300);  // a second box would come now
        EXPECT_EQ(answer.times, 1);
        EXPECT_EQ(boxText, "ERROR: Value must be a positive whole number!");
        // The refused character is not kept in the cell.
        EXPECT_EQ(grid->cell(col, row), "");
        EXPECT_TRUE(lt->isVisible());
    }
}

TEST_F(XInput, OnlineHelpOpensCentredOverTheMainScreenAndEscapeClosesIt) {
    // The help files are copied from the running executable's folder into the program folder of
    // the test.
    for (const char* name : {"aq_oh.HLP", "desc.HLP", "ex.HLP", "zozezu.hlp"})
        std::filesystem::copy_file(runtime::executableFolder() + name, programDir + name);
    Program& p = startWith(std::string());
    QWidget* main = p.Form1;
    p.Form1->showForm();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    // One xdotool call with two key commands: alt+h opens the Help menu and o picks its item.
    xdotool({QStringLiteral("key"), QStringLiteral("alt+h"), QStringLiteral("key"), QStringLiteral("o")});
    QPointer<platform::HelpViewer> viewer;
    // The viewer is taken as the active window. A QPointer turns null if the viewer is deleted
    // when it closes.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        viewer = qobject_cast<platform::HelpViewer*>(QApplication::activeWindow());
        return viewer != nullptr;
    }, 3000));
    QTest::qWait(200);
    saveScreen(QStringLiteral("help"));
    EXPECT_EQ(viewer->browser()->source().fragment(), "contents");
    // The manhattan length is |x| + |y|. For example, an offset of (30, 12) gives 42 and fails the
    // limit of 40.
    const QPoint offset = viewer->frameGeometry().center() - main->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 40) << offset.x() << ", " << offset.y();

    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    // Either deleted or hidden counts as closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewer.isNull() || !viewer->isVisible(); }, 2000));
}

TEST_F(XInput, OpenAndSaveDialogsShowTheirColumnsWhole) {
    Program& p = startWith(recordLine(validRecord(0, 2, 2001)), "0 1|1|Alpha\r\n");
    p.Form1->showForm();
    // One pass for the Open dialog, one for the Save dialog.
    for (const bool save : {false, true}) {
        plantListViewWithoutColumnWidths();
        // Starts with a message, so a dialog that never became active fails the check below.
        QStringList unreadable{QStringLiteral("no file dialog")};
        WhenActive<QFileDialog> look([&](QFileDialog* dialog) {
            unreadable = unreadableFileColumns(dialog);
            saveScreen(save ? QStringLiteral("save-dialog") : QStringLiteral("open-dialog"));
            // Escape cancels the dialog, so the call below yields nothing and EXPECT_FALSE holds.
            xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        });
        platform::FileDialogOptions options;
        options.title = save ? QStringLiteral("Save As") : QStringLiteral("Open");
        options.filter = QStringLiteral("All files (*)");
        options.initialDir = QString::fromStdString(workDir);
        EXPECT_FALSE(save ? platform::saveFileDialog(options) : platform::openFileDialog(options));
        EXPECT_TRUE(unreadable.isEmpty()) << options.title.toStdString() << ": "
                                          << unreadable.join(QStringLiteral("; ")).toStdString();
    }
}

// run_under_xvfb.sh runs this once more under LC_ALL=de_DE.UTF-8: no box at start, the risks shown
// with ",", and "1,008" typed with real keys saved with "." in the parameter file.
TEST_F(XInput, UnderAGermanLocaleTheRisksShowAndTakeADecimalComma) {
    if (!underAGermanEnvironment()) GTEST_SKIP() << "runs under LC_ALL=de_DE.UTF-8";
    ASSERT_EQ(runtime::decimalSeparator(), ',');  // as the start-up took it
    // Any box during the start fails the test with its text; afterwards boxes come up as windows
    // again.
    DialogScript::activate([](const QString& what) { ADD_FAILURE() << "a box at start: " << what.toStdString(); });
    Program& p = startWith(recordLine(validRecord(0, 2, 2001)), "0 1|1|Alpha\r\n");
    DialogScript::deactivate();
    p.Form5->showForm();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.Form5));
    auto& u = p.Form5->ui();
    // The stored risk is shown with the decimal comma.
    EXPECT_EQ(u.rr->text(), "1,006");
    realClick(u.rr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == u.rr; }, 2000));
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    // The comma is typed with real keys.
    xdotool({QStringLiteral("type"), QStringLiteral("1,008")});
    (void)QTest::qWaitFor([&] { return u.rr->text() == QLatin1String("1,008"); }, 2000);
    EXPECT_EQ(u.rr->text(), "1,008");
    QString boxText;
    WhenActive<QMessageBox> answer([&](QMessageBox* box) {
        boxText = box->text();
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});  // Yes
    });
    realClick(u.BitBtn3);  // "&Save"
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.done && !QApplication::activeModalWidget(); }, 5000));
    EXPECT_EQ(boxText, "Save record?");
    // The parameter file keeps the typed value with a point and an exponent,
    // "1.00800000000000E+0000", between blanks.
    EXPECT_NE(readFile(workDir + "params.tab").find("  1.00800000000000E+0000 "), std::string::npos)
        << readFile(workDir + "params.tab");
}

}  // namespace
