// The data-exchange file: its exact bytes, reading it back section by section, the marks, the
// conversion of a data set of the earlier version, and a load that is all or nothing even when it
// fails or is killed.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "assessment/core/AssessmentState.h"
#include "assessment/core/ExchangeFile.h"
#include "runtime/Errors.h"
#include "runtime/Files.h"
#include "runtime/LoadJournal.h"
#include "runtime/testing/ReadOnlyFolder.h"
#include "runtime/testing/ScratchFolder.h"

namespace assessment {
namespace {

using runtime::testing::ScratchFolder;

// Builds one data-file line: every AqRecord field from 1 to kFieldCount, each followed by a blank,
// then the text tail. Fields other than town, pollutant, year and population keep AqRecord's
// defaults. The conversion tests vary only the pollutant, so they can compare whole lines built
// the same way.
std::string recordLine(std::int32_t pollutant, const std::string& tail) {
    AqRecord record;
    record[kFieldTown] = 3;
    record[kFieldPollutant] = pollutant;
    record[kFieldYear] = 1999;
    record[kFieldPopulation] = -250;
    std::string line;
    for (int i = 1; i <= AqRecord::kFieldCount; ++i) line += std::to_string(record[i]) + " ";
    return line + tail;
}

// A scratch folder as the working directory, with the data file inside it. start_dir keeps the
// state's default, so only the working directory holds sources.
struct WorkingDirectory {
    ScratchFolder folder;
    AssessmentState state;
    WorkingDirectory() {
        state.work_dir = folder.dir();
        state.data_file = folder.file("data_rec.dat");
    }
};

// The exchange file holds the five sources in fixed order. Each appears as its full path, its
// lines and an "EOF" line, all ended by CR LF.
TEST(ExchangeFileWrite, SectionsInTheirOrderWithHeadersAndEndMarks) {
    WorkingDirectory w;
    w.folder.write("town.tab", "0 45|12|Old Town\r\n1 1|2|B\r\n");
    w.folder.write("endp.tab", "0 Mortality\r\n");
    w.folder.write("params.tab", "2 0  1.0E+0003\r\n");
    w.folder.write("params.tav", "ignored when params.tab exists\r\n");
    // An empty source still yields its header and its end mark.
    w.folder.write("data_sup.tab", "");
    w.folder.write("data_rec.dat", "1 2 3 ;;;");  // a last line without its line end
    const std::string d = w.folder.dir();

    writeExchangeFile(w.folder.file("out.kdf"), exchangeSources(w.state));

    EXPECT_EQ(w.folder.read("out.kdf"),
              d + "town.tab\r\n0 45|12|Old Town\r\n1 1|2|B\r\nEOF\r\n" +
              d + "endp.tab\r\n0 Mortality\r\nEOF\r\n" +
              d + "params.tab\r\n2 0  1.0E+0003\r\nEOF\r\n" +
              d + "data_sup.tab\r\nEOF\r\n" +
              d + "data_rec.dat\r\n1 2 3 ;;;\r\nEOF\r\n");
    // The temporary beside the target is gone after a successful write.
    EXPECT_FALSE(w.folder.exists("out.kdf.tmp"));
}

// A working directory with its five files and an export folder "out" beside them.
struct ExportSetUp : WorkingDirectory {
    ExportSetUp() {
        for (const char* name : {"town.tab", "endp.tab", "params.tab", "data_sup.tab", "data_rec.dat"})
            folder.write(name, std::string(name) + "\r\n");
        folder.subfolder("out");
        folder.write("out/data.kdf", "earlier export\r\n");
    }
    // The export of those five files, byte for byte: each header is the file's full path and its
    // one content line is its name.
    std::string expected() const {
        std::string bytes;
        for (const char* name : {"town.tab", "endp.tab", "params.tab", "data_sup.tab", "data_rec.dat"})
            bytes += folder.file(name) + "\r\n" + name + "\r\nEOF\r\n";
        return bytes;
    }
    // The sorted names in the export folder, used to show that no temporary or extra copy is left
    // behind.
    std::vector<std::string> exportNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.file("out")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A user's file already named like the writer's temporary must be neither used nor deleted: the
// export still comes out as expected and both files remain.
TEST(ExchangeFileWrite, ExportLeavesAUserFileNamedLikeATemporaryAlone) {
    ExportSetUp w;
    w.folder.write("out/data.kdf.tmp", "the user's own\r\n");
    writeExchangeFile(w.folder.file("out/data.kdf"), exchangeSources(w.state));
    EXPECT_EQ(w.folder.read("out/data.kdf"), w.expected());
    EXPECT_EQ(w.folder.read("out/data.kdf.tmp"), "the user's own\r\n");
    EXPECT_EQ(w.exportNames(), (std::vector<std::string>{"data.kdf", "data.kdf.tmp"}));
}

// In a read-only folder no new file can be created beside data.kdf, so the export has to go into
// the existing writable file. ranInReadOnlyFolder gives false when it cannot run as an
// unprivileged user, and the test is then skipped.
TEST(ExchangeFileWrite, ExportIntoAReadOnlyFolderOverAWritableFile) {
    ExportSetUp w;
    if (!runtime::testing::ranInReadOnlyFolder(w.folder.file("out"), [&] { writeExchangeFile(w.folder.file("out/data.kdf"), exchangeSources(w.state)); }))
        GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(w.folder.read("out/data.kdf"), w.expected());
    EXPECT_EQ(w.exportNames(), std::vector<std::string>{"data.kdf"});
}

TEST(ExchangeFileWrite, FailedExportLeavesTheEarlierFileByteForByte) {
    ExportSetUp w;
    // The content holds an embedded NUL and a non-text byte. sizeof minus one keeps the NUL, where
    // a plain C-string constructor would stop.
    const char raw[] = "earlier\nexport\0\xfe";
    const std::string earlier(raw, sizeof raw - 1);
    w.folder.write("out/data.kdf", earlier);
    // The injected close failure must surface as InOutError and leave the earlier bytes and no
    // temporary.
    runtime::testing::failNextWriterClose();
    EXPECT_THROW(writeExchangeFile(w.folder.file("out/data.kdf"), exchangeSources(w.state)), runtime::InOutError);
    EXPECT_EQ(w.folder.read("out/data.kdf"), earlier);
    EXPECT_EQ(w.exportNames(), std::vector<std::string>{"data.kdf"});
}

// Three steps, each new file taking over the parameter source: the program folder's params.tav,
// then the working directory's params.tav, then its params.tab. Index 2 is the parameter section,
// and its target is always the working directory's params.tab.
TEST(ExchangeFileWrite, ParameterSectionFallsBackToTheDefaults) {
    WorkingDirectory w;
    w.folder.subfolder("prog");
    w.state.start_dir = w.folder.file("prog");  // as the program folder, without a trailing "/"
    w.folder.write("prog/params.tav", "shipped\r\n");
    // Neither parameter file in the working directory: the program folder's defaults.
    EXPECT_EQ(exchangeSources(w.state)[2], w.folder.file("prog/params.tav"));
    w.folder.write("params.tav", "x\r\n");
    EXPECT_EQ(exchangeSources(w.state)[2], w.folder.file("params.tav"));
    w.folder.write("params.tab", "y\r\n");
    EXPECT_EQ(exchangeSources(w.state)[2], w.folder.file("params.tab"));
    EXPECT_EQ(exchangeTargets(w.state)[2], w.folder.file("params.tab"));
}

// A missing source must fail before the target is touched: the error reads "File not found" and
// old.kdf keeps its bytes.
TEST(ExchangeFileWrite, MissingSourceLeavesAnEarlierExchangeFileUntouched) {
    WorkingDirectory w;
    w.folder.write("town.tab", "0 1|2|A\r\n");
    w.folder.write("old.kdf", "earlier export\r\n");
    // No "endp.tab" and no parameter file.
    try {
        writeExchangeFile(w.folder.file("old.kdf"), exchangeSources(w.state));
        ADD_FAILURE() << "no error";
    } catch (const runtime::InOutError& error) {
        EXPECT_STREQ(error.what(), "File not found");
    }
    EXPECT_EQ(w.folder.read("old.kdf"), "earlier export\r\n");
}

// Double blanks, an empty line inside a section and the data line's text tail must all survive
// writing, reading and writing back to the targets.
TEST(ExchangeFileRead, RoundTripGivesBackEveryFileLineForLine) {
    WorkingDirectory w;
    const std::string town = "0 45|12|Old  Town\r\n";
    const std::string endp = "0 Mortality\r\n1 Hospital admissions\r\n";
    const std::string params = "2 0  1.00000000000000E+0003 0 3 0\r\n";
    const std::string supplier = "Land\r\n\r\nCity\r\n";
    const std::string data = recordLine(4, "Low;High;Net;Body") + "\r\n";
    w.folder.write("town.tab", town);
    w.folder.write("endp.tab", endp);
    w.folder.write("params.tab", params);
    w.folder.write("data_sup.tab", supplier);
    w.folder.write("data_rec.dat", data);
    writeExchangeFile(w.folder.file("data.kdf"), exchangeSources(w.state));

    const auto sections = readExchangeFile(w.folder.file("data.kdf"));
    ASSERT_TRUE(sections.has_value());
    const ExchangePaths targets = exchangeTargets(w.state);
    // Each section goes to its matching target, overwriting the five sources.
    for (std::size_t i = 0; i < kExchangeSectionCount; ++i) writeSectionFile(targets[i], (*sections)[i]);
    EXPECT_EQ(w.folder.read("town.tab"), town);
    EXPECT_EQ(w.folder.read("endp.tab"), endp);
    EXPECT_EQ(w.folder.read("params.tab"), params);
    EXPECT_EQ(w.folder.read("data_sup.tab"), supplier);
    EXPECT_EQ(w.folder.read("data_rec.dat"), data);
    EXPECT_FALSE(w.folder.exists("rec.tmp"));
}

// The hook counts "sync" steps and fails the fifth, which belongs to the last file. All five files
// must still hold "old" with no extra file, so nothing is replaced before all five are synced. The
// second load, with no hook, then succeeds, showing that the failed one left nothing in the way.
TEST(ExchangeFileLoad, AFailureBeforeTheFirstReplacementChangesNoWorkingFile) {
    WorkingDirectory w;
    for (const char* name : {"town.tab", "endp.tab", "params.tab", "data_sup.tab", "data_rec.dat"})
        w.folder.write(name, "old\r\n");
    const std::array<SectionLines, kExchangeSectionCount> sections{
        SectionLines{"t"}, SectionLines{"e"}, SectionLines{"p"}, SectionLines{"s"}, SectionLines{"d"}};
    int written = 0;
    runtime::testing::onFileStep([&](const std::string& step) {
        if (step == "sync" && ++written == 5) throw runtime::InOutError(runtime::kDiskFull);  // the last file
    });
    EXPECT_THROW(loadExchangeSections(exchangeTargets(w.state), sections), runtime::InOutError);
    runtime::testing::onFileStep({});
    for (const char* name : {"town.tab", "endp.tab", "params.tab", "data_sup.tab", "data_rec.dat"})
        EXPECT_EQ(w.folder.read(name), "old\r\n") << name;
    EXPECT_EQ(w.folder.names().size(), 5u);
    loadExchangeSections(exchangeTargets(w.state), sections);
    EXPECT_EQ(w.folder.read("data_rec.dat"), "d\r\n");
    EXPECT_EQ(w.folder.read("town.tab"), "t\r\n");
}

// A read-only working directory takes no temporary, so every target is overwritten in place, and
// exactly five files remain.
TEST(ExchangeFileLoad, TargetsInAFolderThatTakesNoNewFileAreWrittenInPlace) {
    WorkingDirectory w;
    for (const char* name : {"town.tab", "endp.tab", "params.tab", "data_sup.tab", "data_rec.dat"})
        w.folder.write(name, "old\r\n");
    const std::array<SectionLines, kExchangeSectionCount> sections{
        SectionLines{"t"}, SectionLines{"e"}, SectionLines{"p"}, SectionLines{"s"}, SectionLines{"d"}};
    if (!runtime::testing::ranInReadOnlyFolder(w.folder.dir(),
                                               [&] { loadExchangeSections(exchangeTargets(w.state), sections); }))
        GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(w.folder.read("town.tab"), "t\r\n");
    EXPECT_EQ(w.folder.read("data_rec.dat"), "d\r\n");
    EXPECT_EQ(w.folder.names().size(), 5u);
}

TEST(ExchangeFileLoad, TargetsWrittenInPlaceComeAfterEveryNewFileIsInPlace) {
    WorkingDirectory w;
    for (const char* name : {"town.tab", "endp.tab", "params.tab", "data_sup.tab"}) w.folder.write(name, "old\r\n");
    // The data file lies in a folder of its own that takes new files; the working directory does not.
    const std::string dataFolder = w.folder.subfolder("data");
    w.state.data_file = w.folder.write("data/data_rec.dat", "old\r\n");
    ::chmod(dataFolder.c_str(), 0777);
    // A file is written in place when it does not belong to the user running the load (see
    // killedLoad). Under root the data file would be root's, so it is given to the unprivileged
    // user so that it is replaced by renaming.
    if (::geteuid() == 0) ::chown(w.state.data_file.c_str(), runtime::testing::kNobody, runtime::testing::kNobody);
    const std::array<SectionLines, kExchangeSectionCount> sections{
        SectionLines{"t"}, SectionLines{"e"}, SectionLines{"p"}, SectionLines{"s"}, SectionLines{"d"}};
    // The lambda captures the data file's contents at the first "save recovery" step and returns
    // true only if the data file already held the new data by then.
    const auto run = runtime::testing::runInReadOnlyFolder(w.folder.dir(), [&] {
        std::string dataAtFirstInPlaceWrite;
        runtime::testing::onFileStep([&](const std::string& step) {
            if (step == "save recovery" && dataAtFirstInPlaceWrite.empty())
                dataAtFirstInPlaceWrite = runtime::testing::readFile(w.state.data_file);
        });
        loadExchangeSections(exchangeTargets(w.state), sections);
        return dataAtFirstInPlaceWrite == "d\r\n";
    });
    runtime::testing::onFileStep({});
    if (run == runtime::testing::ReadOnlyRun::CannotRun) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(run, runtime::testing::ReadOnlyRun::Succeeded);
    EXPECT_EQ(w.folder.read("town.tab"), "t\r\n");
    EXPECT_EQ(w.folder.read("data/data_rec.dat"), "d\r\n");
}

TEST(ExchangeFileRead, SectionsEndAtTheFirstExactEndMark) {
    ScratchFolder f;
    // Section 1 carries a line "EOF" that ends it early; "eof" and "EOF " are ordinary lines; a
    // header "EOF" ends its section at once; a sixth section is not read.
    f.write("a.kdf",
            "h1\r\nline\r\nEOF\r\nlost\r\nEOF\r\n"
            "h3\r\neof\r\nEOF \r\nEOF\r\n"
            "EOF\r\n"
            "h5\r\nEOF\r\n"
            "h6\nunix line\nEOF\n"
            "h7\r\nnever ends");
    // The sixth section and the unfinished seventh are never read, so text after five complete
    // sections does not make the file invalid.
    const auto sections = readExchangeFile(f.file("a.kdf"));
    ASSERT_TRUE(sections.has_value());
    EXPECT_EQ((*sections)[0], SectionLines({"line"}));
    EXPECT_EQ((*sections)[1], SectionLines({}));  // "lost" was its header
    EXPECT_EQ((*sections)[2], SectionLines({"eof", "EOF "}));
    EXPECT_EQ((*sections)[3], SectionLines({}));
    EXPECT_EQ((*sections)[4], SectionLines({}));
}

// Four complete sections and a fifth that lacks its end mark, or is missing entirely, give nullopt
// rather than an error; only a missing file throws.
TEST(ExchangeFileRead, FileEndingInsideASectionIsRefused) {
    ScratchFolder f;
    const std::string four = "a\r\nEOF\r\nb\r\nEOF\r\nc\r\nEOF\r\nd\r\nEOF\r\n";
    f.write("short.kdf", four + "e\r\n1 2 3\r\n");
    f.write("header_only.kdf", four + "e\r\n");
    f.write("nothing.kdf", four);
    f.write("empty.kdf", "");
    f.write("complete.kdf", four + "e\r\nEOF");  // the last end mark without its line end
    EXPECT_FALSE(readExchangeFile(f.file("short.kdf")).has_value());
    EXPECT_FALSE(readExchangeFile(f.file("header_only.kdf")).has_value());
    EXPECT_FALSE(readExchangeFile(f.file("nothing.kdf")).has_value());
    EXPECT_FALSE(readExchangeFile(f.file("empty.kdf")).has_value());
    EXPECT_TRUE(readExchangeFile(f.file("complete.kdf")).has_value());
    EXPECT_THROW(readExchangeFile(f.file("missing.kdf")), runtime::InOutError);
}

// Lines of 600 characters must come through both writing and reading unsplit; section 4 is the
// data file's.
TEST(ExchangeFileRead, LongLinesTravelComplete) {
    WorkingDirectory w;
    const std::string longLine(600, 'x');
    for (const char* name : {"town.tab", "endp.tab", "params.tab", "data_sup.tab", "data_rec.dat"})
        w.folder.write(name, longLine + "\r\n");
    writeExchangeFile(w.folder.file("data.kdf"), exchangeSources(w.state));
    const auto sections = readExchangeFile(w.folder.file("data.kdf"));
    ASSERT_TRUE(sections.has_value());
    EXPECT_EQ((*sections)[4], SectionLines({longLine}));
}

// The earlier version's parameter file is recognised by its first line holding exactly ten ' '
// characters, wherever they stand: "1 2 ... 11" has ten. Tabs are not counted, later lines are not
// examined, and an empty list gives false.
TEST(EarlierVersion, ExactlyTenBlanksAnywhereInTheFirstLine) {
    EXPECT_TRUE(isEarlierVersionParameters({"1 2 3 4 5 6 7 8 9 10 11", "x"}));
    EXPECT_TRUE(isEarlierVersionParameters({"          "}));
    EXPECT_FALSE(isEarlierVersionParameters({"         "}));    // 9
    EXPECT_FALSE(isEarlierVersionParameters({"           "}));  // 11
    EXPECT_FALSE(isEarlierVersionParameters({"\t\t\t\t\t\t\t\t\t\t"}));
    EXPECT_FALSE(isEarlierVersionParameters({}));
    // The first line is empty, so the blanks in the second line do not count.
    EXPECT_FALSE(isEarlierVersionParameters({"", "          "}));
}

// Pollutant codes up to 7 are kept and codes of 8 or more move up by one: 8 becomes 9 and 14
// becomes 15.
TEST(EarlierVersion, PollutantsFromNo2OnMoveUpByOne) {
    EXPECT_EQ(convertEarlierPollutant(0), 0);
    EXPECT_EQ(convertEarlierPollutant(7), 7);
    EXPECT_EQ(convertEarlierPollutant(8), 9);
    EXPECT_EQ(convertEarlierPollutant(14), 15);
}

// Only the pollutant field of the second line changes, from 8 to 9. The texts keep their inner
// blanks, and the last line's LF comes back as CR LF; the temporary is removed afterward.
TEST(EarlierVersion, DataFileConversionKeepsTheTextsAndEveryOtherField) {
    ScratchFolder f;
    f.write("data_rec.dat", recordLine(7, "Low st;High st;Net;Agency") + "\r\n" +
                                recordLine(8, ";;;") + "\r\n" + recordLine(2, "a b;;;") + "\n");
    convertEarlierDataFile(f.file("data_rec.dat"), f.file("rec.tmp"));
    EXPECT_EQ(f.read("data_rec.dat"), recordLine(7, "Low st;High st;Net;Agency") + "\r\n" +
                                          recordLine(9, ";;;") + "\r\n" + recordLine(2, "a b;;;") + "\r\n");
    EXPECT_FALSE(f.exists("rec.tmp"));
}

// The second line "1 x 3" cannot be read as numbers. The conversion must throw and leave the data
// file's bytes as they were, with no rec.tmp.
TEST(EarlierVersion, DataFileThatCannotBeReadStaysAsItWas) {
    ScratchFolder f;
    const std::string bytes = recordLine(9, ";;;") + "\r\n1 x 3\r\n";
    f.write("data_rec.dat", bytes);
    EXPECT_THROW(convertEarlierDataFile(f.file("data_rec.dat"), f.file("rec.tmp")), runtime::InOutError);
    EXPECT_EQ(f.read("data_rec.dat"), bytes);
    EXPECT_FALSE(f.exists("rec.tmp"));
}

}  // namespace
}  // namespace assessment

namespace assessment {
namespace {

// A working directory whose five files hold "old", with the sections of a load of "new" ones.
struct LoadSetUp : WorkingDirectory {
    // Kept in section order, so names[i] is the target of sections[i].
    const std::array<const char*, 5> names{"town.tab", "endp.tab", "params.tab", "data_sup.tab", "data_rec.dat"};
    const std::array<SectionLines, kExchangeSectionCount> sections{SectionLines{"new t"}, SectionLines{"new e"},
                                                                   SectionLines{"new p"}, SectionLines{"new s"},
                                                                   SectionLines{"new d"}};
    LoadSetUp() {
        for (const char* name : names) folder.write(name, std::string("old ") + name + "\r\n");
    }
    // "old", "new", or "mixed" for what the five files hold; "leftovers" when anything else is there.
    std::string holds() const {
        int olds = 0;
        int news = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            olds += folder.read(names[i]) == std::string("old ") + names[i] + "\r\n";
            news += folder.read(names[i]) == sections[i].front() + "\r\n";
        }
        // Any sixth file makes the result "leftovers", whatever the five hold.
        if (folder.names().size() != 5) return "leftovers";
        return olds == 5 ? "old" : news == 5 ? "new" : "mixed";
    }
    // Loads, the hook throwing "Disk full" before the `n`th step named `step`; the message.
    std::string failAt(const std::string& step, int n, const std::function<void()>& also = {}) {
        int seen = 0;
        runtime::testing::onFileStep([&](const std::string& s) {
            // Steps with other names, and earlier occurrences of this one, pass through; also runs
            // just before the throw.
            if (s != step || ++seen != n) return;
            if (also) also();
            throw runtime::InOutError(runtime::kDiskFull);
        });
        std::string message;
        try {
            loadExchangeSections(exchangeTargets(state), sections);
        } catch (const runtime::InOutError& error) {
            message = error.what();
        }
        // Cleared so that the hook cannot reach later loads in the same test.
        runtime::testing::onFileStep({});
        return message;
    }
};

// Failing the k-th "load replace" must name the k-th target, e.g. k = 3 names params.tab. The
// message must say the load was undone, and all five files must hold "old" with nothing extra.
TEST(ExchangeFileLoad, AFailureAtAnyTargetPutsEveryFileBackAndSaysSo) {
    for (int k = 1; k <= 5; ++k) {
        LoadSetUp w;
        EXPECT_EQ(w.failAt("load replace", k), "\"" + w.folder.file(w.names[k - 1]) +
                                                   "\" cannot be written: Disk full. The load was undone: the working "
                                                   "files are as they were before it.")
            << k;
        EXPECT_EQ(w.holds(), "old") << k;
    }
}

TEST(ExchangeFileLoad, WhereTheOldFilesCannotBePutBackTheLoadIsCompletedOrFinishedAtTheNextStart) {
    LoadSetUp w;
    // The copy of the old location file is lost before the third replacement fails: completed.
    const auto loseOldCopy = [&w] {
        for (const std::string& name : w.folder.names())
            if (name.rfind("town.tab.", 0) == 0 && name.size() > 9) std::filesystem::remove(w.folder.file(name));
    };
    EXPECT_EQ(w.failAt("load replace", 3, loseOldCopy),
              "\"" + w.folder.file("params.tab") +
                  "\" cannot be written: Disk full. The load was completed: the working files hold the loaded data.");
    EXPECT_EQ(w.holds(), "new");

    // The undo fails too: the journal stays, and the next start undoes the load.
    LoadSetUp v;
    int replaced = 0;
    runtime::testing::onFileStep([&](const std::string& s) {
        // Fails the fourth replacement and also every undo step.
        if ((s == "load replace" && ++replaced == 4) || s == "load undo") throw runtime::InOutError(runtime::kDiskFull);
    });
    EXPECT_THROW(loadExchangeSections(exchangeTargets(v.state), v.sections), runtime::InOutError);
    runtime::testing::onFileStep({});
    EXPECT_TRUE(v.folder.exists("Zelk-load-undo.journal"));
    // The journal left in the working directory lets finishInterruptedLoad put the old files back
    // and report Undone.
    const runtime::InterruptedLoad finished = runtime::finishInterruptedLoad(v.folder.dir());
    EXPECT_EQ(finished.end, runtime::LoadEnd::Undone);
    EXPECT_EQ(v.holds(), "old");
}

// Loads in a child process that kills itself before its `step`th file step; true when it was killed.
// With `dataInPlace`, the child runs as an unprivileged user to whom the data file does not belong,
// so that the data file is written in place.
bool killedLoad(LoadSetUp& w, int step, bool dataInPlace) {
    // fork gives a process that can die mid-load without taking the test runner with it.
    const pid_t child = ::fork();
    if (child == 0) {
        // The supplementary groups and the group are changed before the user, because after setuid
        // the process can no longer change them. Exit status 2 marks a failed switch.
        if (dataInPlace && (::setgroups(1, &runtime::testing::kSharedGroup) != 0 ||
                            ::setgid(runtime::testing::kNobody) != 0 || ::setuid(runtime::testing::kNobody) != 0))
            ::_exit(2);
        int steps = 0;
        // Counts file steps of every name and sends SIGKILL at the chosen one, so no handler or
        // destructor runs, as in a crash. _exit keeps the child from running the parent's exit
        // handlers.
        runtime::testing::onFileStep([&](const std::string&) {
            if (++steps == step) ::kill(::getpid(), SIGKILL);
        });
        try {
            loadExchangeSections(exchangeTargets(w.state), w.sections);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A signal death means the kill came mid-load. Otherwise the child must have exited 0, meaning
    // the load ended before reaching that step.
    if (WIFSIGNALED(status)) return true;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the load failed";
    return false;
}

class KilledLoad : public ::testing::TestWithParam<bool> {};

// Kills a fresh load at step 1, 2, 3 and so on until one load runs through. Each killed load is
// finished as at the next start and must then be wholly old or wholly new.
TEST_P(KilledLoad, IsCompletedOrUndoneAtTheNextStartWhereverItWasKilled) {
    const bool dataInPlace = GetParam();
    if (dataInPlace && ::geteuid() != 0) GTEST_SKIP() << "needs root to run the load as another user";
    int olds = 0;
    int news = 0;
    int step = 1;
    for (;; ++step) {
        LoadSetUp w;
        // The folder and the five files go to the unprivileged user. The data file, one of the
        // five, then goes to a second user and the shared group with mode 0660: the child can
        // write it through the group, but it is not the child's own, so it is written in place.
        if (dataInPlace) {
            ::chown(w.folder.dir().c_str(), runtime::testing::kNobody, runtime::testing::kNobody);
            for (const char* name : w.names)
                ::chown(w.folder.file(name).c_str(), runtime::testing::kNobody, runtime::testing::kNobody);
            ::chown(w.state.data_file.c_str(), runtime::testing::kSecondUser, runtime::testing::kSharedGroup);
            ::chmod(w.state.data_file.c_str(), 0660);
        }
        if (!killedLoad(w, step, dataInPlace)) {
            EXPECT_EQ(w.holds(), "new");
            struct stat data {};
            ::stat(w.state.data_file.c_str(), &data);  // written in place: still its owner's file
            // Writing in place keeps the second user as owner; a renamed replacement belongs to
            // the effective user that created it, which here is the test's own.
            EXPECT_EQ(data.st_uid, dataInPlace ? runtime::testing::kSecondUser : ::geteuid());
            break;
        }
        const runtime::InterruptedLoad finished = runtime::finishInterruptedLoad(w.folder.dir());
        const std::string holds = w.holds();
        EXPECT_TRUE(holds == "old" || holds == "new") << "killed at step " << step << ": " << holds;
        // A load killed before anything was replaced needs no finishing, so None goes with "old"
        // and Completed with "new".
        EXPECT_EQ(finished.end, holds == "new" ? runtime::LoadEnd::Completed : runtime::LoadEnd::None) << step;
        olds += holds == "old";
        news += holds == "new";
    }
    // Killed before the journal was complete: nothing replaced; after it: completed.
    EXPECT_GT(olds, 10);
    EXPECT_GT(news, 5);
}

// false runs the load with the data file renamed like the others; true runs it with the data file
// written in place.
INSTANTIATE_TEST_SUITE_P(RenamedOrInPlace, KilledLoad, ::testing::Bool());

}  // namespace
}  // namespace assessment
