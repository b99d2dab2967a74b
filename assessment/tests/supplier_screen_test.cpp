// The data-supplier screen: loading on activation, saving on deactivation, the organisation's
// hold on the main screen's way to the record screens, "&Next", printing, and what its fields take.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <clocale>

#include "assessment/UNIT3.h"
#include "assessment/Unit1.h"
#include "assessment/Unit2.h"
#include "assessment/tests/main_fixture.h"
#include "platform/TextFieldRule.h"
#include "runtime/CodePage.h"
#include "runtime/Files.h"
#include "runtime/testing/ReadOnlyFolder.h"
#include "runtime/testing/UsersLocale.h"
#include "platform/testing/DialogScript.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/HostileTexts.h"
#include "platform/testing/PrintedPages.h"
#include "ui_TForm1.h"
#include "ui_TForm2.h"

namespace {

// Fixture for the supplier screen (f2) and the main screen (f1), with shortcuts to their generated
// controls and to the raw bytes of data_sup.tab in workDir.
class SupplierScreen : public MainScreens {
protected:
    // The screen loses the activation to the main screen.
    void leaveToMainScreen() { ASSERT_TRUE(activateForm(f1)); }
    Ui::TForm2Ui& u2() { return f2->controls(); }
    Ui::TForm1Ui& u1() { return f1->controls(); }
    // Reads the file byte for byte, so line ends, a byte-order mark and code-page bytes all count
    // when it is compared with tenLines(...).
    std::string supplierFile() { return readFile(workDir + "data_sup.tab"); }

};

// Each field is a whole line of the file: what it shows after typing or pasting is what a restart
// shows again, and no field becomes the exchange file's end mark "EOF".
TEST_F(SupplierScreen, FieldsHoldOnlyWhatTheirLinesStore) {
    // Each case gives an input, whether it is pasted or typed, the text every field must show, the
    // bytes each line must hold, and how many beeps the entry must cause.
    std::vector<platform::testing::HostileText> cases = platform::testing::hostileTexts(0);
    cases.insert(cases.end(), {
        {false, "EOF", "EO", "EO", 1},
        {true, "EOF", "Old", "Old", 0},  // the paste is left out
        {true, "EOF ", "EOF ", "EOF ", 0},
        // The byte-order mark's bytes as Windows-1252 letters: the file would be read as UTF-8.
        {false, QString::fromUtf8("\u00ef\u00bb\u00bfA"), QString::fromUtf8("\u00ef\u00bbA"),
         "\xEF\xBB"
         "A",
         1},
        {true, QString::fromUtf8("\u00ef\u00bb\u00bfLand"), "Old", "Old", 0},
        {false, ";|", ";|", ";|", 0},
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        // Each case starts from ten lines of "Old", so a refused paste leaves "Old" in the fields
        // and gives no change to save.
        writeFile(workDir + "data_sup.tab", tenLines(std::vector<std::string>(10, "Old")));
        startUp();
        ASSERT_TRUE(activateForm(f2));
        // Every line edit gets the same input, so each of the file's ten lines is expected to hold
        // c.bytes.
        for (QLineEdit* edit : f2->findChildren<QLineEdit*>()) {
            EXPECT_EQ(platform::testing::enterCountingBeeps(edit, c.input, c.paste), c.beeps)
                << edit->objectName().toStdString();
        }
        // The answer is queued before the leave that asks. When the field still shows "Old",
        // nothing changed, no question comes, and no answer may be queued.
        if (c.shown != "Old") DialogScript::answer(Button::Yes);  // Save changes?
        leaveToMainScreen();
        EXPECT_EQ(supplierFile(), tenLines(std::vector<std::string>(10, c.bytes)));

        // A second start-up reads the file again, so the round trip through the stored bytes
        // decides what the fields show.
        startUp();
        ASSERT_TRUE(activateForm(f2));
        for (QLineEdit* edit : f2->findChildren<QLineEdit*>())
            EXPECT_EQ(edit->text(), c.shown) << edit->objectName().toStdString();
    }
}

// With no data_sup.tab, the main screen's BitBtn3 starts disabled. Leaving the filled screen
// creates the file with ten lines and asks nothing.
TEST_F(SupplierScreen, WithoutAFileLeavingWritesTenLinesWithoutAQuestion) {
    Program& p = startUp();
    ASSERT_TRUE(activateForm(f1));
    EXPECT_FALSE(u1().BitBtn3->isEnabled());
    ASSERT_TRUE(activateForm(f2));
    // The country field takes the focus when the screen is activated.
    EXPECT_EQ(f2->activeControl(), u2().country);
    EXPECT_FALSE(u2().Button1->isEnabled());
    typeInto(u2().country, "Land");
    typeInto(u2().organ, "Institute");
    // Button1 follows the organisation field: it is on once the field holds text and off again
    // when it is emptied (see the test further down).
    EXPECT_TRUE(u2().Button1->isEnabled());
    // The main screen's organ field copies the typing at once, before anything is saved.
    EXPECT_EQ(u1().organ->text(), "Institute");
    typeInto(u2().city, "Town");
    typeInto(u2().resp_person, "A. Person");
    leaveToMainScreen();
    EXPECT_EQ(supplierFile(), tenLines({"Land", "Institute", "Town", "", "", "", "", "", "", "A. Person"}));
    EXPECT_TRUE(DialogScript::boxes().empty());
    // After the save, the program's aq record holds the saved supplier values.
    EXPECT_EQ(p.aq.supplier_org, "Institute");
    EXPECT_EQ(p.aq.supplier_country, "Land");
    EXPECT_EQ(p.aq.supplier_city, "Town");
    // Once a non-empty organisation is saved, the main screen's way to the record screens and its
    // data menu are enabled.
    EXPECT_TRUE(u1().BitBtn3->isEnabled());
    EXPECT_TRUE(u1().BitBtn4->isEnabled());
    EXPECT_TRUE(u1().chars->isEnabled());
    EXPECT_TRUE(u1().data_menu->isEnabled());
}

// The fields are filled from a short file without a change being recorded. Leaving then writes
// nothing and asks nothing, so the three bare-line-end lines survive.
TEST_F(SupplierScreen, UnchangedScreenWritesNothing) {
    // A file of three lines with bare line ends: a rewrite would show.
    writeFile(workDir + "data_sup.tab", "Land\nInstitute\nTown\n");
    Program& p = startUp();
    ASSERT_TRUE(activateForm(f2));
    EXPECT_EQ(u2().country->text(), "Land");
    EXPECT_EQ(u2().organ->text(), "Institute");
    EXPECT_EQ(u2().city->text(), "Town");
    // Lines missing from the short file show as empty fields.
    EXPECT_EQ(u2().street->text(), "");
    EXPECT_EQ(u2().resp_person->text(), "");
    EXPECT_EQ(p.aq.supplier_changed, 0);
    EXPECT_TRUE(u2().Button1->isEnabled());
    leaveToMainScreen();
    EXPECT_EQ(supplierFile(), "Land\nInstitute\nTown\n");
    EXPECT_TRUE(DialogScript::boxes().empty());
}

// After a "No", the file keeps its old bytes, while the edit keeps the typed text until the next
// activation reads the file again.
TEST_F(SupplierScreen, AnsweringNoKeepsTheFileAndTheNextActivationBringsItsTextBack) {
    writeFile(workDir + "data_sup.tab", tenLines({"Land", "Institute", "Town", "", "", "", "", "123"}));
    startUp();
    ASSERT_TRUE(activateForm(f2));
    typeInto(u2().tel, "999");
    DialogScript::answer(Button::No);
    leaveToMainScreen();
    // Exactly one box is shown: the confirmation question.
    ASSERT_EQ(DialogScript::boxes().size(), 1u);
    EXPECT_EQ(DialogScript::boxes()[0].text, "Save changes?");
    EXPECT_EQ(DialogScript::boxes()[0].kind, platform::BoxKind::Confirmation);
    EXPECT_EQ(supplierFile(), tenLines({"Land", "Institute", "Town", "", "", "", "", "123"}));
    EXPECT_EQ(u2().tel->text(), "999");
    ASSERT_TRUE(activateForm(f2));
    EXPECT_EQ(u2().tel->text(), "123");
}

// Emptying the organisation and saving it disables every way from the main screen to the record
// screens, and clears aq's organisation too.
TEST_F(SupplierScreen, EmptiedOrganisationSavedClosesTheWayToTheRecordScreens) {
    writeFile(workDir + "data_sup.tab", tenLines({"Land", "Institute", "Town"}));
    Program& p = startUp();
    ASSERT_TRUE(activateForm(f1));
    EXPECT_TRUE(u1().BitBtn4->isEnabled());
    ASSERT_TRUE(activateForm(f2));
    typeInto(u2().organ, "");
    EXPECT_FALSE(u2().Button1->isEnabled());
    DialogScript::answer(Button::Yes);
    // Closing the screen goes through the same save question as leaving it.
    u2().BitBtn1->click();  // &Close hides the screen
    EXPECT_TRUE(f2->isHidden());
    EXPECT_EQ(supplierFile(), tenLines({"Land", "", "Town"}));
    EXPECT_EQ(p.aq.supplier_org, "");
    EXPECT_FALSE(u1().BitBtn3->isEnabled());
    EXPECT_FALSE(u1().BitBtn4->isEnabled());
    EXPECT_FALSE(u1().chars->isEnabled());
    EXPECT_FALSE(u1().data_menu->isEnabled());
}

TEST_F(SupplierScreen, NextHidesTheScreenAndShowsTheLocationScreen) {
    writeFile(workDir + "data_sup.tab", tenLines({"Land", "Institute"}));
    Program& p = startUp();
    ASSERT_TRUE(activateForm(f2));
    typeInto(u2().email, "a@b.c");
    DialogScript::answer(Button::Yes);
    platform::testing::pressKey(u2().email, Qt::Key_Return);  // Enter presses "&Next"
    EXPECT_TRUE(f2->isHidden());
    EXPECT_TRUE(p.Form3->isVisible());
    EXPECT_TRUE(p.Form3->isActiveForm());
    EXPECT_EQ(supplierFile(), tenLines({"Land", "Institute", "", "", "", "", "a@b.c"}));
}

// failNextRename makes the save's next rename fail. The file keeps its old lines, and aq and the
// main screen keep the old organisation.
TEST_F(SupplierScreen, WriteFailureKeepsTheOldFileAndTheMainScreensState) {
    writeFile(workDir + "data_sup.tab", tenLines({"Land", "Institute"}));
    Program& p = startUp();
    ASSERT_TRUE(activateForm(f1));
    ASSERT_TRUE(activateForm(f2));
    typeInto(u2().organ, "");
    runtime::testing::failNextRename();
    DialogScript::answer(Button::Yes);  // Save changes?
    DialogScript::answer(Button::Ok);   // the error
    leaveToMainScreen();
    EXPECT_EQ(supplierFile(), tenLines({"Land", "Institute"}));
    EXPECT_EQ(p.aq.supplier_org, "Institute");
    EXPECT_TRUE(u1().BitBtn3->isEnabled());
    // Two boxes are shown: the save question and the error.
    EXPECT_EQ(DialogScript::boxes().size(), 2u);
}

// Runs as a user who can write the file but not read it. The screen must then refuse to save over
// the file it could not read.
TEST_F(SupplierScreen, AFileThatCouldNotBeReadIsNotRewritten) {
    // Writable but not readable for a user without root's powers, in a folder that takes new files.
    const std::string path = workDir + "data_sup.tab";
    writeFile(path, tenLines({"Land", "Institute"}));
    ::chmod(path.c_str(), 0222);
    ::chmod(workDir.c_str(), 0777);
    std::vector<QString> shown;
    // The lambda runs as the other user. Its result reports whether the second box shown was the
    // refusal, so any outcome other than Succeeded fails the test.
    const auto run = runtime::testing::runUnprivileged(workDir, [&] {
        DialogScript::answer(Button::Ok);  // the start-up's read of the file
        startUp();
        DialogScript::answer(Button::Ok);  // the activation's read
        if (!activateForm(f2)) return false;
        typeInto(u2().organ, "Other");
        DialogScript::answer(Button::Ok);  // the refusal
        leaveToMainScreen();
        return DialogScript::boxes().size() == 2 &&
               DialogScript::boxes()[1].text ==
                   QStringLiteral("\"data_sup.tab\" could not be read (File access denied). It is not changed.");
    });
    // Where no unprivileged user is available, the test is skipped rather than failed.
    if (run == runtime::testing::ReadOnlyRun::CannotRun) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(run, runtime::testing::ReadOnlyRun::Succeeded);
    EXPECT_EQ(supplierFile(), tenLines({"Land", "Institute"}));
}

TEST_F(SupplierScreen, UnderTheUsersLocaleItsLettersAreStoredInItsCodePageAndComeBack) {
    struct Case {
        const char* locale;
        int codePage;
        const char* typed;
        std::string stored;
    };
    const Case cases[] = {{"pl_PL.UTF-8", 1250, "\xC5\x81\xC3\xB3\x64\xC5\xBA", "\xA3\xF3\x64\x9F"},  // "Łódź"
                          {"de_DE.UTF-8", 1252, "Z\xC3\xBCrich", "Z\xFCrich"}};
    // The process locale as the program's start takes it; the locale and the code page put back afterwards.
    struct LocaleBack {
        // setlocale(LC_ALL, nullptr) only queries the locale. The result is copied into a string
        // because later setlocale calls may overwrite the returned buffer.
        std::string before = std::setlocale(LC_ALL, nullptr);
        int codePageBefore = runtime::codePage();
        // The destructor also runs when an ASSERT returns early, so a failed case does not leave
        // its locale or code page behind for later tests.
        ~LocaleBack() {
            std::setlocale(LC_ALL, before.c_str());
            runtime::setCodePage(codePageBefore);
        }
    } localeBack;
    writeFile(workDir + "data_sup.tab", tenLines({"Land", "Institute"}));
    startUp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // The test fails rather than skips when the locale is not installed on the machine.
        ASSERT_NE(std::setlocale(LC_ALL, c.locale), nullptr) << "the locale is not installed";
        ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), c.locale);
        // While usersLocale lives, the runtime's code page must be the one the case expects.
        const runtime::testing::UsersLocale usersLocale(c.locale);
        ASSERT_EQ(runtime::codePage(), c.codePage);
        ASSERT_TRUE(activateForm(f2));
        typeInto(u2().city, QString());
        // Each UTF-16 unit is sent as the text of a key event with no key code, so the field
        // receives the letters the way keyboard input would deliver them.
        for (const QChar ch : QString::fromUtf8(c.typed)) {  // letters beyond ASCII, key by key
            QTest::sendKeyEvent(QTest::Press, u2().city, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, u2().city, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        DialogScript::answer(Button::Yes);  // Save changes?
        leaveToMainScreen();
        EXPECT_EQ(supplierFile(), tenLines({"Land", "Institute", c.stored}));
        // The stored code-page bytes are decoded again on activation and must give back exactly
        // the typed text.
        ASSERT_TRUE(activateForm(f2));  // the activation reads the file again
        EXPECT_EQ(u2().city->text(), QString::fromUtf8(c.typed));
        leaveToMainScreen();
    }
}

// A file with a UTF-8 mark is read as UTF-8. A save writes it back in the code page without the
// mark, as long as every letter fits.
TEST_F(SupplierScreen, AUtf8FileWithItsMarkIsWrittenBackInTheCodePageUnlessItHoldsOtherLetters) {
    const std::string mark = "\xEF\xBB\xBF";
    writeFile(workDir + "data_sup.tab", mark + tenLines({"Land", "Z\xC3\xBCrich"}));
    startUp();
    ASSERT_TRUE(activateForm(f2));
    // The organisation's letter beyond ASCII, two bytes in the file, is shown as one character.
    EXPECT_EQ(u2().organ->text(), QString::fromUtf8("Z\xC3\xBCrich"));
    typeInto(u2().city, "Town");
    DialogScript::answer(Button::Yes);  // Save changes?
    leaveToMainScreen();
    // The mark is gone, and the same letter is stored as a single code-page byte.
    EXPECT_EQ(supplierFile(), tenLines({"Land", "Z\xFCrich", "Town"}));

    // 東 has no byte in the code page: the read stops there, and the file is not rewritten.
    const std::string east = mark + tenLines({"Land", "\xE6\x9D\xB1"});
    writeFile(workDir + "data_sup.tab", east);
    // The shown boxes are cleared, so the counts below cover only the second file.
    DialogScript::clearShown();
    DialogScript::answer(Button::Ok);  // the activation's read
    ASSERT_TRUE(activateForm(f2));
    typeInto(u2().organ, "Other");
    DialogScript::answer(Button::Ok);  // the refusal
    leaveToMainScreen();
    const QString stop =
        QStringLiteral("Line 2 of \"data_sup.tab\" holds a character that code page 1252 cannot hold.");
    ASSERT_EQ(DialogScript::boxes().size(), 2u);
    EXPECT_EQ(DialogScript::boxes()[0].text, stop);
    // The refusal repeats the read's stop message in parentheses.
    EXPECT_EQ(DialogScript::boxes()[1].text, "\"data_sup.tab\" could not be read (" + stop + "). It is not changed.");
    // The file with the character the code page cannot hold stays byte for byte as it was.
    EXPECT_EQ(supplierFile(), east);
}

// Label65 is hidden on screen. While BitBtn2 prints, Label65 and Label66 are shown and Panel1 is
// hidden; afterwards both labels are hidden and the panel is back.
TEST_F(SupplierScreen, PrintShowsTheProgrammeLabelsOnlyWhilePrinting) {
    startUp();
    ASSERT_TRUE(activateForm(f2));
    EXPECT_TRUE(u2().Label65->isHidden());
    EXPECT_EQ(u2().Label66->text(), "Zelk Data collection programme");
    struct Page {
        bool programmeShown, issuerShown, panelShown;
    };
    const QString pdf = QString::fromStdString(scratchFile("supplier.pdf"));
    PrintedPages printed;
    // printOnce runs the click, and the second lambda records which controls are visible on the
    // screen being printed, once per page.
    const auto pages = printed.printOnce(pdf, [&] { u2().BitBtn2->click(); }, [&](QWidget& screen) {
        return Page{u2().Label66->isVisibleTo(&screen), u2().Label65->isVisibleTo(&screen),
                    u2().Panel1->isVisibleTo(&screen)};
    });
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].programmeShown);
    EXPECT_TRUE(pages[0].issuerShown);
    EXPECT_FALSE(pages[0].panelShown);
    // showsInk checks that the label actually left marks on page 0, not just that it was flagged
    // visible.
    EXPECT_TRUE(printed.showsInk(0, *f2, *u2().Label66));
    EXPECT_TRUE(printed.showsInk(0, *f2, *u2().Label65));
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(u2().Label65->isHidden());
    EXPECT_TRUE(u2().Label66->isHidden());
    EXPECT_FALSE(u2().Panel1->isHidden());
}

}  // namespace
