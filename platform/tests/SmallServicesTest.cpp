// Clipboard, the Windows-1252 screen edge, the operating-system version, the help requests and
// the application's titles and code page, and a file-size limit that fails a write instead of ending the program.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTextBrowser>
#include <qpa/qplatformwindow.h>

#include <cerrno>
#include <clocale>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Ansi.h"
#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/HelpViewer.h"
#include "platform/OsVersion.h"
#include "platform/TextFieldRule.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/DialogScript.h"
#include "RealBoxes.h"
#include "runtime/CodePage.h"
#include "runtime/testing/ScratchFolder.h"
#include "runtime/testing/UsersLocale.h"

using namespace platform;
using platform::testing::DialogScript;

namespace {

// setUpApplication takes the code page from the process locale (Windows-1250 under a Polish one):
// the tests that call it put back the code page the tests after them expect.
struct CodePageBack {
    // The code page is read when the guard is made, before the test's setUpApplication changes it,
    // and put back when the test ends, including when an ASSERT ends it early.
    int before = runtime::codePage();
    ~CodePageBack() { runtime::setCodePage(before); }
};

TEST(Clipboard, TextRoundTrip) {
    // Tabs and lone CRs, as in a grid's rows copied out; the comparison shows that they come back
    // unchanged, none turned into LF or dropped.
    const QString table = QStringLiteral("a\tb\t\rc\td\t\r");
    setClipboardText(table);
    EXPECT_EQ(clipboardText(), table);
}

TEST(Ansi, ConvertsWindows1252BothWays) {
    EXPECT_EQ(fromAnsi("\xB5g/m3"), QString::fromUtf8("\u00B5g/m3"));
    EXPECT_EQ(fromAnsi("\x80"), QString::fromUtf8("\u20AC"));
    EXPECT_EQ(toAnsi(QString::fromUtf8("\u00B5g/m3 \u20AC")), "\xB5g/m3 \x80");
    // A character with no byte in the code page becomes "?", and an empty text gives no bytes.
    EXPECT_EQ(toAnsi(QString::fromUtf8("\u4E2D")), "?");
    EXPECT_EQ(toAnsi(QString()), "");
}

TEST(OsVersion, IsTheKernelMajorVersion) {
    utsname info{};
    ASSERT_EQ(uname(&info), 0);
    const QString release = QString::fromLatin1(info.release);
    // The part of the release before its first dot: "5.15.0" gives "5".
    EXPECT_EQ(osMajorVersion(), release.section(QLatin1Char('.'), 0, 0));
}

TEST(Help, RequestsAreRecordedInTests) {
    showHelpTopic(QStringLiteral("/prog/desc.HLP"), QStringLiteral("Annexa"));
    setApplicationHelpFile(QStringLiteral("/prog/zozezu.hlp"));
    showHelpContext(7);
    // While the dialog script is active, help is recorded, not shown: the topic call records its
    // own file, and the context call records the file set just before it.
    ASSERT_EQ(DialogScript::helpRequests().size(), 2u);
    EXPECT_EQ(DialogScript::helpRequests()[0].helpFile, "/prog/desc.HLP");
    EXPECT_EQ(DialogScript::helpRequests()[0].topic, "Annexa");
    EXPECT_EQ(DialogScript::helpRequests()[1].helpFile, "/prog/zozezu.hlp");
    EXPECT_EQ(DialogScript::helpRequests()[1].context, 7);
}

TEST(Help, OpensTheFileAtTheTopicWhateverTheCaseOfItsName) {
    runtime::testing::ScratchFolder temp;
    temp.write("zozezu.hlp", "<html><body><a name=\"content\"></a><h1>Life tables</h1></body></html>");
    // The real viewer opens here; the file is written as "zozezu.hlp" and asked for as
    // "Zozezu.hlp", so the match of the name must ignore case.
    DialogScript::deactivate();
    showHelpTopic(QString::fromStdString(temp.file("Zozezu.hlp")), QStringLiteral("content"));
    ASSERT_TRUE(helpViewer().isVisible());
    EXPECT_EQ(helpViewer().browser()->source().fragment(), "content");
    EXPECT_TRUE(helpViewer().browser()->toPlainText().contains("Life tables"));
    // Closed, so the viewer is not left open for later tests.
    helpViewer().close();
}

TEST(Help, MissingFileGivesAMessage) {
    DialogScript::deactivate();
    QString text;
    // The reader is set up before the call, since the box appears while showHelpTopic runs.
    readAndCloseNextRealBox([&](const QMessageBox& box) { text = box.text(); });
    showHelpTopic(QStringLiteral("/nonexistent/ex.HLP"), QStringLiteral("How"));
    EXPECT_TRUE(text.contains("ex.HLP")) << text.toStdString();
}

// The title the window system gets for a window (on X11 Qt formats it so).
struct WindowSystemTitle : QPlatformWindow {
    using QPlatformWindow::formatWindowTitle;
};

TEST(Application, WindowTitlesAreTheCaptionsAloneAndBoxesAreTitledZelk) {
    const CodePageBack codePageBack;
    setUpApplication(QStringLiteral("Zelk"));
    const QString separator = QString::fromUtf8(" \u2014 ");
    // Each caption comes back unchanged, "Location" too: the window system gets no application
    // name added to a title.
    EXPECT_EQ(WindowSystemTitle::formatWindowTitle(QStringLiteral("Zelk 2.2.3 Main Screen"), separator),
              "Zelk 2.2.3 Main Screen");
    EXPECT_EQ(WindowSystemTitle::formatWindowTitle(QStringLiteral("Zelk Life-Table Simulation Version 2.2.3"), separator),
              "Zelk Life-Table Simulation Version 2.2.3");
    EXPECT_EQ(WindowSystemTitle::formatWindowTitle(QStringLiteral("Location"), separator), "Location");

    DialogScript::deactivate();
    QString boxTitle;
    readAndCloseNextRealBox([&](const QMessageBox& box) { boxTitle = box.windowTitle(); });
    showMessage(QStringLiteral("Value out of range"));
    EXPECT_EQ(boxTitle, "Zelk");
    EXPECT_EQ(WindowSystemTitle::formatWindowTitle(boxTitle, separator), "Zelk");
}

// The program's start takes the code page from the name of the user's locale, here as under
// LC_ALL=pl_PL.UTF-8, then LANG=hu_HU.UTF-8 on a machine without the Hungarian locale.
TEST(Application, TheCodePageIsThatOfTheUsersLocaleInstalledOrNot) {
    const CodePageBack codePageBack;
    const QString lodz = QString::fromUtf8("\u0141\u00f3d\u017a");
    const auto startUp = [] {
        // A code page that the locales below do not give, so a passing check shows that the start
        // found the code page itself.
        runtime::setCodePage(1253);  // not the user's: the start must find it
        setUpApplication(QStringLiteral("Zelk"));
    };
    {
        const runtime::testing::UsersLocale polish("pl_PL.UTF-8");
        startUp();
        // In code page 1250, Ł is 0xA3 and ź is 0x9F.
        EXPECT_EQ(toAnsi(lodz), "\xA3\xF3\x64\x9F");  // Windows-1250
    }
    {
        const runtime::testing::UsersLocale none(nullptr, nullptr, nullptr);
        startUp();
        // With no locale given, the code page is 1252, which has no Ł and no ź.
        EXPECT_EQ(toAnsi(lodz), "?\xF3\x64?");  // Windows-1252
    }
    const runtime::testing::UsersLocale hungarian(nullptr, nullptr, "hu_HU.UTF-8");
    // The C locale is saved as a string because setlocale's returned pointer may be overwritten by
    // the next call; it is put back at once, so this check changes nothing.
    const std::string ctypeBefore = std::setlocale(LC_CTYPE, nullptr);
    EXPECT_EQ(std::setlocale(LC_CTYPE, ""), nullptr) << "hu_HU.UTF-8 is installed: the fallback is not seen";
    std::setlocale(LC_CTYPE, ctypeBefore.c_str());
    startUp();
    // The code page comes from the locale's name even though the locale cannot be set.
    EXPECT_EQ(runtime::codePage(), 1250);
    QLineEdit edit;
    setTextFieldRule(&edit, {});
    edit.show();
    const int refusedBefore = refusedKeyCount();
    // ő and ű exist in 1250 but not in 1252, so they are kept with no refused key only if the rule
    // uses the code page found at the start.
    platform::testing::typeKeys(&edit, QString::fromUtf8("F\u0151z\u0171"));  // "Főzű"
    EXPECT_EQ(edit.text(), QString::fromUtf8("F\u0151z\u0171"));
    EXPECT_EQ(refusedKeyCount(), refusedBefore);
}

TEST(Application, AWritePastTheFileSizeLimitFailsInsteadOfEndingTheProgram) {
    const CodePageBack codePageBack;
    setUpApplication(QStringLiteral("Zelk"));
    runtime::testing::ScratchFolder dir;
    const std::string file = dir.write("data_rec.dat", "");
    // The file-size limit and its signal are per process, so they are set only in the child; the
    // test process keeps its own limit.
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit none{0, 0};
        // Under POSIX, a write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by
        // default; the write fails with EFBIG only when that signal is ignored or caught. A limit
        // of 0 makes even the first byte too many, and _exit skips the test framework's exit
        // handlers in the child.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        ::_exit(::setrlimit(RLIMIT_FSIZE, &none) == 0 && ::write(fd, "x", 1) < 0 && errno == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WTERMSIG means something only when the child was ended by a signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "ended by signal " << WTERMSIG(status);
}

}  // namespace
