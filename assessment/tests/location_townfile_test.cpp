// The location file's line rules, without the screens.
#include <gtest/gtest.h>

#include <filesystem>

#include "assessment/TownFile.h"
#include "assessment/core/AssessmentState.h"
#include "runtime/Errors.h"
#include "runtime/Files.h"
#include "runtime/testing/ReadOnlyFolder.h"
#include "runtime/testing/ScratchFolder.h"

using assessment::splitTownText;
using runtime::testing::readFile;
using runtime::testing::writeFile;

// Only the coordinates lose their blanks: " 45 .1 " becomes "45.1" and " 1 2 " becomes "12", while
// the name keeps its outer blanks and its double blank.
TEST(TownLine, BlanksAreDroppedInTheCoordinatesAndKeptInTheName) {
    const auto town = splitTownText(3, " 45 .1 | 1 2 | Old  Town ");
    EXPECT_EQ(town.id, 3);
    EXPECT_EQ(town.lat, "45.1");
    EXPECT_EQ(town.lon, "12");
    EXPECT_EQ(town.name, " Old  Town ");
}

// The name is the third field, so "extra" and "more" after the third bar are dropped; a line with
// no bar fills only the latitude, and an empty line leaves even that empty.
TEST(TownLine, TextAfterAThirdBarIsIgnoredAndMissingFieldsAreEmpty) {
    EXPECT_EQ(splitTownText(1, " 1|2|Name|extra|more").name, "Name");
    const auto shortLine = splitTownText(1, " 1");
    EXPECT_EQ(shortLine.lat, "1");
    EXPECT_EQ(shortLine.lon, "");
    EXPECT_EQ(shortLine.name, "");
    EXPECT_EQ(splitTownText(1, "").lat, "");
}

TEST(TownLine, FieldsAreCutToTheirLengths) {
    const std::string longName(40, 'n');
    // Blanks go before the cut, so 20 digits with blanks between still give 15 digits.
    const auto town = splitTownText(1, " 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0|x|" + longName);
    // The latitude keeps 15 of the 20 digits once the blanks are gone.
    EXPECT_EQ(town.lat, "123456789012345");
    // The 40-character name is cut to 35.
    EXPECT_EQ(town.name, std::string(35, 'n'));
}

TEST(TownLine, WrittenAsIdBlankLatitudeBarLongitudeBarName) {
    // The latitude is written as given, comma included, and an empty longitude leaves the two bars
    // next to each other.
    EXPECT_EQ(assessment::formatTownLine(-1, "1,5", "", "A b"), "-1 1,5||A b");
}

// Each entry up to the last in use is written as one line ending in CR LF, so the untouched entry
// 1 still gets a "-1 ||" line.
TEST(TownFile, WritingKeepsEveryEntrysPlaceUpToTheLastInUseAndAFailedRewriteKeepsTheOldFile) {
    const runtime::testing::ScratchFolder dir;
    const std::string path = dir.file("town.tab");
    assessment::AssessmentState state;
    state.town_ids[0] = 4;
    state.town_names[0] = "A";
    state.town_ids[2] = 9;
    state.town_names[2] = "C";
    state.town_lat[2] = "1";
    // Entry 3 has only a name and no id, yet it is written, and it sets the last line of the file.
    state.town_names[3] = "Last";
    assessment::writeTownFile(state, path);
    EXPECT_EQ(readFile(path), "4 ||A\r\n-1 ||\r\n9 1||C\r\n-1 ||Last\r\n");

    state.town_names[0] = "Changed";
    // The rewrite's final rename is made to fail, so writeTownFile throws, and the file keeps the
    // content of the first write rather than "Changed".
    runtime::testing::failNextRename();
    EXPECT_THROW(assessment::writeTownFile(state, path), runtime::InOutError);
    EXPECT_EQ(readFile(path), "4 ||A\r\n-1 ||\r\n9 1||C\r\n-1 ||Last\r\n");
}

// A user who may not write the data file is refused the record save before the location file is
// written (root, whom permissions do not stop, saves as the unprivileged user).
TEST(TownFile, AWriteProtectedDataFileRefusesTheSaveBeforeTheLocationFileIsWritten) {
    namespace fs = std::filesystem;
    const runtime::testing::ScratchFolder dir;
    assessment::AssessmentState state;
    state.work_dir = dir.dir();
    state.data_file = dir.file("data_rec.dat");
    writeFile(state.data_file, "1 2 3\r\n");
    writeFile(dir.file("town.tab"), "0 1|2|Old\r\n");
    state.town_names[0] = "New";
    state.cur_record = 1;
    // The folder and the location file are opened to everyone, so only the data file's read-only
    // bits can stop the unprivileged user.
    fs::permissions(dir.dir(), fs::perms::all);
    fs::permissions(dir.file("town.tab"), fs::perms::all);
    fs::permissions(state.data_file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto run = runtime::testing::runUnprivileged(dir.dir(), [&] {
        assessment::saveRecordAndTowns(state);
        return true;
    });
    if (run == runtime::testing::ReadOnlyRun::CannotRun) GTEST_SKIP() << "no unprivileged user to save as";
    // Failed means the save did not go through for that user, and neither file below has changed.
    EXPECT_EQ(run, runtime::testing::ReadOnlyRun::Failed);
    EXPECT_EQ(readFile(dir.file("town.tab")), "0 1|2|Old\r\n");
    EXPECT_EQ(readFile(state.data_file), "1 2 3\r\n");
}

TEST(TownFile, ReadingFillsTheTablesFromIndexZeroAndTheLargestId) {
    const runtime::testing::ScratchFolder dir;
    // The two lines end in CR LF and in bare LF, and both are read.
    const std::string path = dir.write("town.tab", "7 1|2|A\r\n2 3|4|B\n");
    assessment::AssessmentState state;
    EXPECT_EQ(assessment::readTownFile(state, path), 2);
    // The largest id is taken, not the last one read: 7 rather than 2.
    EXPECT_EQ(state.max_town_id, 7);
    EXPECT_EQ(state.town_ids[1], 2);
    EXPECT_EQ(state.town_names[1].str(), "B");
    EXPECT_EQ(state.town_ids[2], -1);
    EXPECT_EQ(assessment::listedTownNames(state), (std::vector<std::string>{"A", "B"}));

    // A shorter file read later (another working directory) leaves none of the earlier towns.
    writeFile(path, "3 5|6|C\r\n");
    // The second read returns its own count, and max_town_id falls back to 3 instead of keeping
    // the earlier 7.
    EXPECT_EQ(assessment::readTownFile(state, path), 1);
    EXPECT_EQ(state.max_town_id, 3);
    EXPECT_EQ(state.town_ids[1], -1);
    EXPECT_EQ(state.town_lat[1].str(), "");
    EXPECT_EQ(assessment::listedTownNames(state), (std::vector<std::string>{"C"}));
}
