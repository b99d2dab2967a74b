// The data-exchange file from the main screen: writing, loading and converting.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

#include "assessment/UNIT3.h"
#include "assessment/Unit4.h"
#include "assessment/core/AqRecord.h"
#include "assessment/tests/main_fixture.h"
#include "platform/testing/GuiTest.h"
#include "runtime/Errors.h"
#include "runtime/Files.h"
#include "runtime/testing/ReadOnlyFolder.h"
#include "ui_TForm1.h"
#include "ui_TForm2.h"
#include "ui_TForm3.h"
#include "ui_TForm4.h"

namespace {

// Builds a data line that sets only the pollutant and the year; `tail` is passed on to dataLine as
// given.
std::string record(int pollutant, const std::string& tail = ";;;") {
    return ProgramFixture::dataLine({{assessment::kFieldPollutant, pollutant}, {assessment::kFieldYear, 2001}}, tail);
}

const std::string kTowns = "0 45|12|Old Town\r\n";
const std::string kEndpoints = "0 Mortality\r\n1 Admissions\r\n";
const std::string kSupplier = "Land\r\nInstitute\r\nCity\r\n";
// The first line of a parameter file of the earlier version: ten blanks.
const std::string kEarlierParams = "2 0 1.0E+0003 1.006 1.004 1.008 0 3 0 x y\r\n";

// Fixture for the exchange file, which holds the five working files as sections, each closed by an
// "EOF" line.
class ExchangeFile : public MainScreens {
protected:
    Ui::TForm1Ui& u1() { return f1->controls(); }
    // Writes the five files that an export reads, in the order their sections appear.
    void writeWorkingFiles(const std::string& data) {
        writeFile(workDir + "town.tab", kTowns);
        writeFile(workDir + "endp.tab", kEndpoints);
        writeFile(workDir + "params.tab", defaultParams());
        writeFile(workDir + "data_sup.tab", kSupplier);
        writeFile(workDir + "data_rec.dat", data);
    }
    // Builds an exchange file by hand with the headers h1 to h5; the loads below still fill the
    // right working files, so it is the order of the sections that picks each target.
    std::string exchangeFile(const std::string& params, const std::string& data) {
        return "h1\r\n" + kTowns + "EOF\r\nh2\r\n" + kEndpoints + "EOF\r\nh3\r\n" + params + "EOF\r\nh4\r\n" +
               kSupplier + "EOF\r\nh5\r\n" + data + "EOF\r\n";
    }
    // The exchange file sits one level above the working directory, so loading it replaces nothing
    // beside it.
    std::string kdf() const { return workDir + "../data.kdf"; }
    // Answers the overwrite question, the open dialog and then the boxes of the load in order.
    void load(const std::string& path, std::initializer_list<Button> later = {}) {
        DialogScript::answer(Button::Yes);
        DialogScript::answerFile(QString::fromStdString(path));
        for (Button button : later) DialogScript::answer(button);
        u1().Importdata1->trigger();
    }
};

// An export writes each section headed by the full path of its source file, after one Save dialog
// that proposes "data.kdf" and asks before overwriting.
TEST_F(ExchangeFile, ExportWritesTheFiveFilesAsSections) {
    writeWorkingFiles(record(2));
    startUp();
    DialogScript::answerFile(QString::fromStdString(kdf()));
    u1().BitBtn6->click();
    ASSERT_EQ(DialogScript::fileDialogs().size(), 1u);
    const auto& dialog = DialogScript::fileDialogs()[0];
    EXPECT_EQ(dialog.kind, platform::testing::ShownFileDialog::Save);
    EXPECT_EQ(dialog.options.fileName, "data.kdf");
    EXPECT_EQ(dialog.options.defaultExt, "kdf");
    EXPECT_TRUE(dialog.options.overwritePrompt);
    EXPECT_TRUE(dialog.options.filter.contains("*.kdf"));
    EXPECT_EQ(readFile(kdf()), workDir + "town.tab\r\n" + kTowns + "EOF\r\n" + workDir + "endp.tab\r\n" + kEndpoints +
                                   "EOF\r\n" + workDir + "params.tab\r\n" + defaultParams() + "EOF\r\n" + workDir +
                                   "data_sup.tab\r\n" + kSupplier + "EOF\r\n" + workDir + "data_rec.dat\r\n" +
                                   record(2) + "EOF\r\n");
    EXPECT_TRUE(DialogScript::boxes().empty());
}

// Without params.tab, the parameters in use come from the program directory's params.tav, and the
// section is headed by that path.
TEST_F(ExchangeFile, ExportWithoutSavedParametersCarriesTheDefaultsInUse) {
    writeWorkingFiles(record(2));
    std::filesystem::remove(workDir + "params.tab");
    Program& p = startUp();
    DialogScript::answerFile(QString::fromStdString(kdf()));
    u1().Export1->trigger();
    EXPECT_TRUE(DialogScript::boxes().empty());
    // tmp_name holds the last source file the export handled, which is the data file when all five
    // are read.
    EXPECT_EQ(p.aq.tmp_name, workDir + "data_rec.dat");
    const std::string section = programDir + "params.tav\r\n" + defaultParams() + "EOF\r\n";
    EXPECT_NE(readFile(kdf()).find(workDir + "endp.tab\r\n" + kEndpoints + "EOF\r\n" + section), std::string::npos);

    // A source that is missing is reported, and an earlier exchange file stays as it was.
    std::filesystem::remove(workDir + "endp.tab");
    writeFile(kdf(), "older export\r\n");
    DialogScript::answerFile(QString::fromStdString(kdf()));
    DialogScript::answer(Button::Ok);
    u1().Export1->trigger();
    EXPECT_EQ(platform::testing::lastBoxText(), "File not found");
    EXPECT_EQ(readFile(kdf()), "older export\r\n");
    EXPECT_EQ(p.aq.tmp_name, workDir + "endp.tab");
}

// Round trip: export, spoil every working file, then load the export back, answering OK to the
// "Exists: " box.
TEST_F(ExchangeFile, LoadGivesBackEveryFileAndReloadsTheScreens) {
    writeWorkingFiles(record(2, "Low;High;Net;Body"));
    Program& p = startUp();
    DialogScript::answerFile(QString::fromStdString(kdf()));
    u1().Export1->trigger();
    const std::string exported = readFile(kdf());

    writeFile(workDir + "town.tab", "");
    writeFile(workDir + "endp.tab", "0 Other\r\n");
    writeFile(workDir + "params.tab", "");
    writeFile(workDir + "data_sup.tab", "Elsewhere\r\n");
    writeFile(workDir + "data_rec.dat", record(5));
    load(kdf(), {Button::Ok});  // Exists: the data file, named last by the load

    ASSERT_EQ(DialogScript::boxes().size(), 2u);
    // The overwrite question carries help context 8 here, while Clear ALL data uses 9.
    EXPECT_EQ(DialogScript::boxes()[0].helpContext, 8);
    EXPECT_EQ(DialogScript::boxes()[0].text, "This operation will overwrite datafiles. Continue?");
    EXPECT_EQ(DialogScript::boxes()[1].text, QString::fromStdString("Exists: " + workDir + "data_rec.dat"));
    const auto& dialog = DialogScript::fileDialogs().back();
    EXPECT_EQ(dialog.kind, platform::testing::ShownFileDialog::Open);
    EXPECT_TRUE(dialog.options.mustExist);
    EXPECT_EQ(readFile(workDir + "town.tab"), kTowns);
    EXPECT_EQ(readFile(workDir + "endp.tab"), kEndpoints);
    EXPECT_EQ(readFile(workDir + "params.tab"), defaultParams());
    EXPECT_EQ(readFile(workDir + "data_sup.tab"), kSupplier);
    EXPECT_EQ(readFile(workDir + "data_rec.dat"), record(2, "Low;High;Net;Body"));
    EXPECT_EQ(readFile(kdf()), exported);
    // The load's scratch file rec.tmp does not outlive the load.
    EXPECT_FALSE(std::filesystem::exists(workDir + "rec.tmp"));
    // The reloaded screens show the loaded supplier file: its first line is the country, its
    // second the organisation.
    EXPECT_EQ(p.aq.supplier_org, "Institute");
    EXPECT_EQ(f2->controls().country->text(), "Land");
    EXPECT_EQ(p.Form3->controls().agglom->itemText(0), "Old Town");
    EXPECT_EQ(p.aq.endpoints.endpoint_names.back(), "Admissions");
    EXPECT_EQ(p.aq.cur_record, 1);
}

// A load checks every target before replacing any, so one file it cannot write leaves all five as
// they were.
TEST_F(ExchangeFile, LoadWithATargetThatCannotBeWrittenIsRefusedAndChangesNothing) {
    namespace fs = std::filesystem;
    writeWorkingFiles(record(2));
    startUp();
    writeFile(kdf(), exchangeFile(defaultParams(), record(4)));
    writeFile(workDir + "town.tab", "1 1|1|Kept\r\n");
    // The refusal text names the file and the reason, and states that no working file is changed.
    const auto refusal = [this](const std::string& name, const char* reason) {
        return QString::fromStdString("\"" + workDir + name + "\" cannot be written: " + reason +
                                      " No working file is changed.");
    };
    const auto unchanged = [this] {
        return readFile(workDir + "town.tab") == "1 1|1|Kept\r\n" && readFile(workDir + "endp.tab") == kEndpoints &&
               readFile(workDir + "data_rec.dat") == record(2);
    };
    // The supplier file, fourth of the five, is a folder: the first three are not replaced either.
    fs::remove(workDir + "data_sup.tab");
    fs::create_directory(workDir + "data_sup.tab");
    // The refusal; then the reload: "Exists: " for the location file, and its own error on that folder.
    load(kdf(), {Button::Ok, Button::Ok, Button::Ok});
    const std::string notRegular = "File access denied. " + workDir + "data_sup.tab is not a regular file.";
    ASSERT_EQ(DialogScript::boxes().size(), 4u);
    EXPECT_EQ(DialogScript::boxes()[1].text, refusal("data_sup.tab", notRegular.c_str()));
    EXPECT_EQ(DialogScript::boxes()[3].text, QString::fromStdString(notRegular));
    EXPECT_TRUE(unchanged());

    // A write-protected supplier file, for a user without root's powers.
    fs::remove(workDir + "data_sup.tab");
    writeFile(workDir + "data_sup.tab", kSupplier);
    for (const char* name : {"town.tab", "endp.tab", "params.tab", "data_rec.dat"})
        fs::permissions(workDir + name, static_cast<fs::perms>(0666));
    fs::permissions(workDir + "data_sup.tab", static_cast<fs::perms>(0444));
    fs::permissions(workDir, static_cast<fs::perms>(0777));
    DialogScript::clearShown();
    const auto run = runtime::testing::runUnprivileged(workDir, [&] {
        // Here there are only three boxes, since a plain read-only file gives the reload no error
        // of its own.
        load(kdf(), {Button::Ok, Button::Ok});  // the refusal; "Exists: " of the reload
        return DialogScript::boxes().size() == 3 &&
               DialogScript::boxes()[1].text == refusal("data_sup.tab", "File access denied.") && unchanged();
    });
    if (run == runtime::testing::ReadOnlyRun::CannotRun) GTEST_SKIP() << "no unprivileged user to run as";
    // Succeeded means the lambda returned true: the refusal was shown with "File access denied."
    // and nothing changed.
    EXPECT_EQ(run, runtime::testing::ReadOnlyRun::Succeeded);
    EXPECT_TRUE(unchanged());
}

// The record screen is closed before the load, and the answer No drops the typed 170, so the
// loaded record is what stays on disk.
TEST_F(ExchangeFile, LoadFirstClosesTheOpenScreensSoThatNoEditLandsOnALoadedRecord) {
    writeWorkingFiles(record(2));
    Program& p = startUp();
    writeFile(kdf(), exchangeFile(defaultParams(), record(4)));
    ASSERT_TRUE(activateForm(p.Form4));
    typeInto(p.Form4->controls().Editwin_days, QStringLiteral("170"));
    ASSERT_TRUE(activateForm(f1));
    load(kdf(), {Button::No, Button::Ok});  // Save changes?; Exists: the data file
    EXPECT_EQ(DialogScript::boxes()[1].text, "Save changes?");
    EXPECT_FALSE(p.Form4->isVisible());
    // Quit asks nothing more, and the data file still holds the loaded record(4), not the edited
    // one.
    u1().BitBtn1->click();  // "&Quit": nothing left to ask
    EXPECT_EQ(readFile(workDir + "data_rec.dat"), record(4));
}

// Answering No to the overwrite question ends the command before the Open dialog appears.
TEST_F(ExchangeFile, LoadAnsweredNoDoesNothing) {
    writeWorkingFiles(record(2));
    startUp();
    DialogScript::answer(Button::No);
    u1().Importdata1->trigger();
    EXPECT_TRUE(DialogScript::fileDialogs().empty());
    EXPECT_EQ(DialogScript::boxes().size(), 1u);
}

// A parameter file whose first line has ten blanks marks the earlier version. Its pollutant codes
// 8 and 14 become 9 and 15, while 7 is left as it is.
TEST_F(ExchangeFile, EarlierVersionReplacedParametersAndConvertedPollutants) {
    writeWorkingFiles(record(0));
    Program& p = startUp();
    writeFile(kdf(), exchangeFile(kEarlierParams, record(7, "a;b;c;d") + record(8) + record(14)));
    // The earlier-version note, Yes to replacing the parameter file, the note to copy params.tav.
    load(kdf(), {Button::Ok, Button::Yes, Button::Ok});
    ASSERT_EQ(DialogScript::boxes().size(), 4u);  // no "Exists: ": rec.tmp is gone
    EXPECT_EQ(DialogScript::boxes()[1].text,
              "The imported file is from an earlier version of Zelk; Please check data and create a new tav file");
    EXPECT_EQ(DialogScript::boxes()[2].text, "Replace parameter file with updated TAV file? (Recommended)");
    EXPECT_EQ(DialogScript::boxes()[2].helpContext, 9);
    EXPECT_EQ(DialogScript::boxes()[3].text,
              "Please copy file params.tav from the Zelk directory to current directory");
    // Answering Yes removes params.tab, and the parameters fall back to the program directory's
    // params.tav.
    EXPECT_FALSE(std::filesystem::exists(workDir + "params.tab"));
    EXPECT_EQ(p.aq.text_file3, programDir + "params.tav");
    EXPECT_EQ(readFile(workDir + "data_rec.dat"), record(7, "a;b;c;d") + record(9) + record(15));
    EXPECT_FALSE(std::filesystem::exists(workDir + "rec.tmp"));
}

// Answering No keeps the old parameter file exactly as loaded, but pollutant 8 still becomes 9.
TEST_F(ExchangeFile, EarlierVersionKeptParametersButConvertedPollutants) {
    writeWorkingFiles(record(0));
    startUp();
    writeFile(kdf(), exchangeFile(kEarlierParams, record(8)));
    load(kdf(), {Button::Ok, Button::No});
    EXPECT_EQ(readFile(workDir + "params.tab"), kEarlierParams);
    EXPECT_EQ(readFile(workDir + "data_rec.dat"), record(9));
}

// Calls the handler directly so that the program's exit surfaces as runtime::ExitProgram with code
// 3.
TEST_F(ExchangeFile, FileEndingInsideASectionEndsTheProgramAndReplacesNothing) {
    writeWorkingFiles(record(2));
    startUp();
    std::string broken = exchangeFile(defaultParams(), record(4));
    // Cutting off the final "EOF" leaves the data section open to the end of the file.
    broken.resize(broken.size() - std::string("EOF\r\n").size());
    writeFile(kdf(), broken);
    // Written after start-up, so this shows that the broken load did not touch the location file.
    writeFile(workDir + "town.tab", "1 1|1|Kept\r\n");
    DialogScript::answer(Button::Yes);
    DialogScript::answerFile(QString::fromStdString(kdf()));
    DialogScript::answer(Button::Ok);
    try {
        f1->Importdata1Click();
        ADD_FAILURE() << "the program went on";
    } catch (const runtime::ExitProgram& exit) {
        EXPECT_EQ(exit.code(), 3);
    }
    EXPECT_EQ(platform::testing::lastBoxText(), "File cannot be loaded. Incorrect data.");
    EXPECT_EQ(readFile(workDir + "town.tab"), "1 1|1|Kept\r\n");
    EXPECT_EQ(readFile(workDir + "data_sup.tab"), kSupplier);
    EXPECT_EQ(readFile(workDir + "data_rec.dat"), record(2));
}

// If a replace step fails partway, the load is finished rather than rolled back, and the screens
// reload from what the files now hold.
TEST_F(ExchangeFile, AFailedLoadIsFollowedByTheReloadOfWhatTheFilesHold) {
    writeWorkingFiles(record(2));
    writeFile(workDir + "town.tab", "1 1|1|Kept\r\n");
    writeFile(workDir + "endp.tab", "0 Other\r\n");
    Program& p = startUp();
    writeFile(kdf(), exchangeFile(defaultParams(), record(4)));
    // The third file fails after the old location file's copy was lost: the load is completed.
    int replaced = 0;
    // Counts only the "load replace" steps; the third one, after town.tab and endp.tab, is
    // params.tab. It first deletes the location file's backups and then fails with disk full.
    runtime::testing::onFileStep([&](const std::string& step) {
        if (step != "load replace" || ++replaced != 3) return;
        for (const auto& entry : std::filesystem::directory_iterator(workDir))
            if (entry.path().filename().string().rfind("town.tab.", 0) == 0) std::filesystem::remove(entry.path());
        throw runtime::InOutError(runtime::kDiskFull);
    });
    load(kdf(), {Button::Ok, Button::Ok});  // the failure; "Exists: " of the reload
    // Removes the hook so that later file steps run normally.
    runtime::testing::onFileStep({});
    ASSERT_EQ(DialogScript::boxes().size(), 3u);
    EXPECT_EQ(DialogScript::boxes()[1].text,
              QString::fromStdString("\"" + workDir +
                                     "params.tab\" cannot be written: Disk full. The load was completed: the working "
                                     "files hold the loaded data."));
    // Even with its backup gone, the location file holds the loaded towns, and the combo shows
    // only the one loaded town.
    EXPECT_EQ(readFile(workDir + "town.tab"), kTowns);
    EXPECT_EQ(p.Form3->controls().agglom->count(), 1);
    EXPECT_EQ(p.Form3->controls().agglom->itemText(0), "Old Town");
    EXPECT_EQ(p.aq.endpoints.endpoint_names.back(), "Admissions");
    EXPECT_EQ(p.aq.supplier_org, "Institute");
}

// A journal left in the working directory is replayed at start: its rename entry puts the load-new
// file in place of town.tab, with each name preceded by its length in characters, for example 8
// for "town.tab" and 24 for the load-new name.
TEST_F(ExchangeFile, ALoadCutShortIsCompletedAtStartAndTheUserIsToldOnce) {
    writeWorkingFiles(record(2));
    writeFile(workDir + "town.tab.Ab12Cd.load-new", "0 1|2|Loaded\r\n");
    writeFile(workDir + "town.tab.Ef34Gh.load-old", "");
    writeFile(workDir + "Zelk-load.journal",
              "Zelk load journal\n1\nrename\n8 town.tab\n24 town.tab.Ab12Cd.load-new\n"
              "24 town.tab.Ef34Gh.load-old\nend\n");
    writeFile(workDir + "endp.tab.Zz99Yy.load-new", "left by a load cut short before its journal\r\n");
    DialogScript::answer(Button::Ok);
    tolerateLifeTableNote();
    Program& p = start();
    // The single OK queued before start answers the one "completed" box.
    ASSERT_FALSE(DialogScript::boxes().empty());
    EXPECT_EQ(DialogScript::boxes()[0].text,
              QString::fromStdString("A load of a data set into the working directory " + workDir +
                                     " was cut short. It has now been completed: the working files hold the loaded "
                                     "data."));
    // The replayed rename has taken effect, and the location screen lists the loaded town.
    EXPECT_EQ(readFile(workDir + "town.tab"), "0 1|2|Loaded\r\n");
    EXPECT_EQ(p.Form3->controls().agglom->itemText(0), "Loaded");
    // The journal and both of the files it named are removed once the load is completed.
    for (const char* left : {"Zelk-load.journal", "town.tab.Ab12Cd.load-new", "town.tab.Ef34Gh.load-old"})
        EXPECT_FALSE(std::filesystem::exists(workDir + left)) << left;
    EXPECT_TRUE(std::filesystem::exists(workDir + "endp.tab.Zz99Yy.load-new"));  // swept at the next start
}

}  // namespace
