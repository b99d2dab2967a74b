/*
 * Checks the program's start-up on the fixture's temporary folders. The tests cover what it writes
 * into an empty working directory, how it reads the supplier file, how it reports missing,
 * unreadable, FIFO or held working files, and which exit codes end it. Each test writes the
 * working files it needs, then queues its dialog answers with DialogScript, then calls start().
 * Afterwards it checks the files, the fields of p.aq and the boxes recorded. Boxes collect in the
 * order shown until clearShown(), so each index check depends on how many boxes the steps before
 * it produced.
 */
#include <QAction>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <regex>

#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "assessment/Unit1.h"
#include "assessment/tests/ProgramFixture.h"
#include "platform/Form.h"
#include "platform/testing/DialogScript.h"
#include "runtime/Errors.h"
#include "runtime/testing/HoldingChild.h"
#include "ui_TForm1.h"

using platform::testing::DialogScript;

using StartUp = ProgramFixture;

TEST_F(StartUp, EmptyWorkingDirectoryGetsTheDefaultDataLineAndNoSupplierFile) {
    Program& p = start();
    EXPECT_EQ(p.aq.start_dir, programDir);
    EXPECT_EQ(p.aq.work_dir, workDir);
    EXPECT_EQ(p.aq.data_file, workDir + "data_rec.dat");
    const std::string data = readFile(workDir + "data_rec.dat");
    EXPECT_EQ(data, dataLine({}));
    // dataLine({}) gives two characters per field plus ";;;" and "\r\n", so 125 + 2 bytes holds
    // only for a record of 61 fields.
    EXPECT_EQ(data.size(), 125u + 2u);
    EXPECT_FALSE(std::filesystem::exists(workDir + "data_sup.tab"));
    EXPECT_EQ(p.aq.supplier_country, "");
    EXPECT_EQ(p.aq.supplier_org, "");
    EXPECT_EQ(p.aq.supplier_city, "");
    EXPECT_EQ(p.aq.pollutant_names[7].str(), "NO2 (1 hour avg)");
    EXPECT_EQ(p.aq.pollutant_names[15].str(), "TSP long term");
    // This is the params.tav that SetUp writes into the program folder.
    EXPECT_EQ(p.aq.text_file3, programDir + "params.tav");
    // A normal start shows no box at all, so no answer needs to be queued.
    EXPECT_TRUE(DialogScript::boxes().empty());
}

// Only a missing data file gets the default line; an existing empty one is read as it is and not
// rewritten.
TEST_F(StartUp, ExistingEmptyDataFileStaysEmpty) {
    writeFile(workDir + "data_rec.dat", "");
    start();
    EXPECT_EQ(readFile(workDir + "data_rec.dat"), "");
}

// A one-line supplier file fills only the country. Leading and trailing blanks survive, and only
// the "\r\n" is dropped.
TEST_F(StartUp, SupplierLinesAreTakenCompleteWithTheirBlanks) {
    writeFile(workDir + "data_sup.tab", "  Land of Lakes \r\n");
    Program& one = start();
    EXPECT_EQ(one.aq.supplier_country, "  Land of Lakes ");
    EXPECT_EQ(one.aq.supplier_org, "");
    EXPECT_EQ(one.aq.supplier_city, "");
}

TEST_F(StartUp, SupplierFileOfThreeLinesAndMore) {
    // A fourth line is ignored: only the first three lines land in country, organisation and city.
    writeFile(workDir + "data_sup.tab", "Country\r\nInstitute of Air \r\nCity\r\nStreet 1\r\n");
    Program& p = start();
    EXPECT_EQ(p.aq.supplier_country, "Country");
    EXPECT_EQ(p.aq.supplier_org, "Institute of Air ");
    EXPECT_EQ(p.aq.supplier_city, "City");
}

TEST_F(StartUp, MissingDefaultParameterFileEndsWithExitCode2) {
    std::filesystem::remove(programDir + "params.tav");
    // The Ok answers the "File not found" box that comes before the exit.
    DialogScript::answer(platform::Button::Ok);
    try {
        start();
        FAIL() << "the program started without its default parameter file";
    } catch (const runtime::ExitProgram& exit) {
        EXPECT_EQ(exit.code(), 2);
    }
    ASSERT_EQ(DialogScript::boxes().size(), 1u);
    EXPECT_EQ(DialogScript::boxes()[0].text, "File not found. Please reinstall the application.");
    // No data file is made, so the parameter check comes before any working file is written.
    EXPECT_FALSE(std::filesystem::exists(workDir + "data_rec.dat"));
}

TEST_F(StartUp, UnwritableDataFileIsShownAndStartUpGoesOn) {
    // A directory in the place of the data file cannot be read as a file nor created.
    std::filesystem::create_directories(workDir + "data_rec.dat");
    // The supplier file shows that the step before the data file still runs and keeps its result.
    writeFile(workDir + "data_sup.tab", "Country\r\n");
    DialogScript::answer(platform::Button::Ok);
    Program& p = start();
    EXPECT_EQ(p.aq.supplier_country, "Country");  // read in the step before
    ASSERT_EQ(DialogScript::boxes().size(), 1u);
    EXPECT_EQ(DialogScript::boxes()[0].text,
              QString::fromStdString("File access denied. " + workDir + "data_rec.dat is not a regular file."));
    EXPECT_EQ(DialogScript::boxes()[0].buttons, std::vector<platform::Button>{platform::Button::Ok});
    // The screens are built even though the data file failed.
    EXPECT_NE(p.Form1, nullptr);
    EXPECT_NE(p.AboutBox, nullptr);
}

TEST_F(StartUp, AFifoUnderAWorkingFileNameIsLeftAsItIsAndNotWaitedFor) {
    const std::string data = workDir + "data_rec.dat";
    const std::string other = workDir + "other";
    std::filesystem::create_directory(other);
    // Opening a FIFO for reading blocks until a writer appears, so reaching the next line shows
    // that start-up did not open it that way.
    ASSERT_EQ(::mkfifo(data.c_str(), 0666), 0);
    ASSERT_EQ(::mkfifo((other + "/town.tab").c_str(), 0666), 0);
    DialogScript::answer(platform::Button::Ok);
    Program& p = start();
    ASSERT_EQ(DialogScript::boxes().size(), 1u);
    EXPECT_EQ(DialogScript::boxes()[0].text,
              QString::fromStdString("File access denied. " + data + " is not a regular file."));
    EXPECT_TRUE(std::filesystem::is_fifo(data));
    // "New directory": the missing supplier file is made, the FIFO named "town.tab" stays and is
    // reported when the reload reads it.
    std::filesystem::remove(data);
    writeFile(data, "");
    // The folder answer goes to the "New directory" dialog, and the Ok answers the box about the
    // FIFO named town.tab in that folder.
    DialogScript::answerFile(QString::fromStdString(other));
    DialogScript::answer(platform::Button::Ok);
    p.Form1->controls().NewDirectory1->trigger();
    EXPECT_TRUE(std::filesystem::is_fifo(other + "/town.tab"));
    EXPECT_EQ(readFile(other + "/data_sup.tab"), "");
    // No clearShown ran, so the box from the first start is still counted at index 0.
    ASSERT_EQ(DialogScript::boxes().size(), 2u);
    EXPECT_EQ(DialogScript::boxes()[1].text,
              QString::fromStdString("File access denied. " + other + "/town.tab is not a regular file."));
}

TEST_F(StartUp, MainScreenRunsAndQuitsWithExitCode0) {
    Program& p = start();
    // The zero-delay timer closes the main form once run() has entered the event loop, so run()
    // returns instead of waiting for a user.
    QTimer::singleShot(0, [&p] { p.Form1->closeForm(); });
    EXPECT_EQ(p.run(), 0);
}

TEST_F(StartUp, WorkingDirectoryHeldByAnotherProgramEndsWithExitCode4UntilThatProgramIsKilled) {
    // The child process holds the working directory for as long as it lives.
    runtime::testing::HoldingChild other(workDir);
    ASSERT_TRUE(other.held());
    DialogScript::answer(platform::Button::Ok);
    try {
        start();
        FAIL() << "the program started in a held folder";
    } catch (const runtime::ExitProgram& exit) {
        EXPECT_EQ(exit.code(), 4);
    }
    // The zeroed buffer, together with sizeof - 1, keeps a terminating zero even if the host name
    // is cut short.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    ASSERT_EQ(DialogScript::boxes().size(), 1u);
    const std::string shown = DialogScript::boxes()[0].text.toStdString();
    // workDir ends in a separator, which the message leaves off.
    const std::string named = "The working directory " + workDir.substr(0, workDir.size() - 1) + " is in use by " +
                              ::getpwuid(::geteuid())->pw_name + " on " + host + " since ";
    EXPECT_EQ(shown.substr(0, named.size()), named);
    // The rest must be a date and a time to the minute, then a dot. std::min keeps substr from
    // throwing if the box is shorter than the expected start.
    EXPECT_TRUE(std::regex_match(shown.substr(std::min(named.size(), shown.size())),
                                 std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d\\.")))
        << shown;
    // The lock file names the holding child's process id.
    EXPECT_NE(readFile(workDir + "Zelk.lock").find("process: " + std::to_string(other.pid()) + "\n"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(workDir + "data_rec.dat"));

    other.kill();
    // clearShown makes the empty check below count only the boxes of the second start.
    DialogScript::clearShown();
    Program& p = start();
    EXPECT_EQ(readFile(workDir + "data_rec.dat"), dataLine({}));
    EXPECT_TRUE(DialogScript::boxes().empty());
    EXPECT_TRUE(p.dataFolderHold.locked());
}

TEST_F(StartUp, TemporaryFilesOfEarlierRunsAreRemovedAtStartOthersStay) {
    for (const char* name : {"town.tab.Ab12Cd.tmp", "rec.tmp", "data_rec.dat.x9Y8z7.tmp", "notes.tmp",
                             "data_rec.dat.Ab12Cd.bak", "params.tab.Held01.tmp"})
        writeFile(workDir + name, "left");
    // The exclusive flock taken by the test marks this file as in use by another run, and start-up
    // must leave it alone.
    const int held = ::open((workDir + "params.tab.Held01.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    start();
    ::close(held);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(workDir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    // Removed are town.tab.Ab12Cd.tmp, rec.tmp and data_rec.dat.x9Y8z7.tmp. notes.tmp, the .bak
    // and the locked file stay, and start-up adds Zelk.lock, data_rec.dat and endp.tab.
    EXPECT_EQ(names, (std::vector<std::string>{"Zelk.lock", "data_rec.dat", "data_rec.dat.Ab12Cd.bak", "endp.tab",
                                               "notes.tmp", "params.tab.Held01.tmp"}));
}
