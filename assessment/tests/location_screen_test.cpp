// The location screen driven through its controls: the location file, "Add", renaming, new
// records, the duplicate warning, closing, deleting and printing.
#include <filesystem>

#include "assessment/Unit1.h"
#include "assessment/core/AssessmentState.h"
#include "assessment/tests/location_fixture.h"
#include "platform/testing/PrintedPages.h"
#include "runtime/CodePage.h"
#include "runtime/testing/UsersLocale.h"
#include "ui_TForm1.h"

using platform::testing::PrintedPages;

using namespace assessment;

namespace {

// A record of `pollutant` for town `town` in `year`, with a population of 250 and one station.
std::map<int, long long> keyed(int town, int pollutant, int year) {
    // The map keys are the field constants, so a test can rebuild the same record in its
    // expectation and compare it byte for byte with dataFile().
    return {{kFieldTown, town}, {kFieldPollutant, pollutant}, {kFieldYear, year}, {kFieldPopulation, 250},
            {kFieldStations, 1}};
}

// The three records differ only in the year (2001, 2002, 2003), so a move between them shows up in
// the year field.
std::string threeRecords() {
    return RecordScreens::recordLine(keyed(0, 2, 2001)) + RecordScreens::recordLine(keyed(0, 2, 2002)) +
           RecordScreens::recordLine(keyed(0, 2, 2003));
}

// Builds count location lines "<id> <lat>|<long>|<name>\r\n", where line i gets id firstId + i,
// latitude i, longitude -i and name Town<i>; for count 2 and firstId 100 the result is "100
// 0|0|Town0\r\n101 1|-1|Town1\r\n".
std::string numberedTowns(int count, int firstId = 0) {
    std::string towns;
    for (int i = 0; i < count; ++i)
        towns += std::to_string(firstId + i) + " " + std::to_string(i) + "|" + std::to_string(-i) + "|Town" +
                 std::to_string(i) + "\r\n";
    return towns;
}

// The text a box shows: its current item's, or its placeholder when no item is current.
QString shownText(const QComboBox* box) {
    // A non-editable box with no current item reports an empty currentText, so its placeholder is
    // read instead; an editable box returns its edit text even at index -1.
    return box->currentIndex() < 0 && !box->isEditable() ? box->placeholderText() : box->currentText();
}

}  // namespace

using LocationScreen = RecordScreens;

// The town line "3 45 .1|12|Old Town" has a blank inside the latitude; the expectations show it is
// read as "45.1" and written back the same way.
TEST_F(LocationScreen, TownLineWithBlankInLatitudeIsReadWithoutItAndWrittenBackSo) {
    // Fields 31 to 33 belong to no screen and survive the save; 45, 60 and 61 are written as 0.
    Program& p = startWith(recordLine({{kFieldTown, 0}, {kFieldPollutant, 2}, {kFieldYear, 2001},
                                       {kFieldPopulation, 250}, {kFieldSpare1, 7}, {kFieldSpare2, -8},
                                       {kFieldSpare3, 9}, {kFieldStations, 1}, {kFieldZero1, 4}, {kFieldZero2, 5},
                                       {kFieldZero3, 6}},
                                      {"A", "B", "", ""}),
                           "3 45 .1|12|Old Town\r\n");
    // The id is the number before the first blank, and max_town_id becomes the highest id read,
    // here 3.
    EXPECT_EQ(p.aq.town_ids[0], 3);
    EXPECT_EQ(p.aq.town_lat[0].str(), "45.1");
    EXPECT_EQ(p.aq.town_long[0].str(), "12");
    EXPECT_EQ(p.aq.town_names[0].str(), "Old Town");
    EXPECT_EQ(p.aq.max_town_id, 3);
    // The record's town field is 0, the index of the only line, so both the box and the latitude
    // field show that line.
    EXPECT_EQ(box3("agglom")->currentText(), "Old Town");
    EXPECT_EQ(e3("latstr")->text(), "45.1");

    f3->showForm();
    // Changing a text marks the record as changed, so Close asks whether to save, and the scripted
    // Yes writes both files.
    e3("netw_affl")->setText("Net");
    DialogScript::answer(Button::Yes);  // Save changes?
    b3("BitBtn1")->click();  // &Close
    EXPECT_EQ(townFile(), "3 45.1|12|Old Town\r\n");
    // The typed network text goes to the third of the four texts; A, B and the empty fourth are
    // kept.
    EXPECT_EQ(dataFile(), recordLine({{kFieldTown, 0}, {kFieldPollutant, 2}, {kFieldYear, 2001},
                                      {kFieldPopulation, 250}, {kFieldSpare1, 7}, {kFieldSpare2, -8},
                                      {kFieldSpare3, 9}, {kFieldStations, 1}},
                                     {"A", "B", "Net", ""}));
    // A save that succeeds puts the changed mark back to 0.
    EXPECT_EQ(p.aq.aq_changed, 0);
}

// The ids in the file are 0, 1 and 5, so Add gives the next town id 5 + 1 = 6 at index 3, the next
// entry, rather than id 3.
TEST_F(LocationScreen, AddGivesTheNextIdAtTheNextIndexAndSaveWritesEveryTown) {
    Program& p = startWith(recordLine(keyed(0, 0, 2001)),
                           "0 1|1|Alpha\r\n1 2|2|Beta\r\n5 3|3|Gamma\r\n");
    f3->showForm();
    b3("Button2")->click();  // New
    EXPECT_FALSE(b3("Button3")->isHidden());

    typeInto(box3("agglom"), "Delta");
    e3("latstr")->setText("7");
    e3("longstr")->setText("8");
    b3("Button3")->click();
    // town_count stays 3 after the Add, while cur_town moves to the new index 3.
    EXPECT_EQ(p.aq.cur_town, 3);
    EXPECT_EQ(p.aq.town_ids[3], 6);
    EXPECT_EQ(p.aq.town_count, 3);

    typeInto(box3("agglom"), "delta");  // differs only in case: nothing happens
    b3("Button3")->click();
    EXPECT_EQ(box3("agglom")->count(), 4);

    // A second Add takes index 4 and id 6 + 1 = 7; the latitude "9 N" is accepted with its blank.
    typeInto(box3("agglom"), "Epsilon");
    e3("latstr")->setText("9 N");
    e3("longstr")->setText("10");
    b3("Button3")->click();
    EXPECT_EQ(p.aq.cur_town, 4);
    EXPECT_EQ(p.aq.town_ids[4], 7);
    EXPECT_EQ(box3("agglom")->count(), 5);
    EXPECT_EQ(readFile(workDir + "town.tab"), "0 1|1|Alpha\r\n1 2|2|Beta\r\n5 3|3|Gamma\r\n");  // not yet written

    e3("exp_pop")->setText("90");
    b3("BitBtn2")->click();  // Save and Go to Air Quality data
    // The added towns follow the three read ones in index order, each with its id, and Epsilon's
    // latitude keeps the blank it was typed with.
    EXPECT_EQ(townFile(), "0 1|1|Alpha\r\n1 2|2|Beta\r\n5 3|3|Gamma\r\n6 7|8|Delta\r\n7 9 N|10|Epsilon\r\n");
    // The new record is appended with town index 4 and the typed population 90; every other field
    // is left at what recordLine writes for keys not in its map.
    EXPECT_EQ(dataFile(), recordLine(keyed(0, 0, 2001)) +
                              recordLine({{kFieldTown, 4}, {kFieldPopulation, 90}}, {"", "", "", ""}));
    // Saving moves on: the location screen hides and the air quality screen shows.
    EXPECT_TRUE(f3->isHidden());
    EXPECT_TRUE(f4->isVisible());
}

// Under Turkish, "İ" is the capital of "i" and "I" that of "ı": the case of the user's language.
TEST_F(LocationScreen, AddComparesByTheCaseOfTheUsersLanguage) {
    // The assertion checks that the runtime's code page followed the user's locale, since both the
    // case rule and the stored bytes below depend on it.
    const runtime::testing::UsersLocale turkish("tr_TR.UTF-8");
    ASSERT_EQ(runtime::codePage(), 1254);
    Program& p = startWith(recordLine(keyed(0, 0, 2001)), "0 1|1|Sivas\r\n");
    f3->showForm();
    b3("Button2")->click();  // New
    // Under Turkish rules "SİVAS" with the dotted capital matches "Sivas", so Add treats it as
    // already listed and gives out no id.
    typeInto(box3("agglom"), QString::fromUtf8("S\u0130VAS"));
    b3("Button3")->click();  // Add: already listed
    EXPECT_EQ(box3("agglom")->count(), 1);
    EXPECT_EQ(p.aq.max_town_id, 0);
    // "sıvas" with the dotless letter differs from "Sivas" under Turkish rules, so it is added as
    // a second town.
    typeInto(box3("agglom"), QString::fromUtf8("s\u0131vas"));
    b3("Button3")->click();  // Add: another town
    ASSERT_EQ(box3("agglom")->count(), 2);
    EXPECT_EQ(box3("agglom")->itemText(1), QString::fromUtf8("s\u0131vas"));
    // The table keeps the name in the code page's bytes, not in UTF-8.
    EXPECT_EQ(p.aq.town_names[1].str(), "s\xFDvas");
}

TEST_F(LocationScreen, AddRefusesOnlyAnEmptyNameAndKeepsANameOfBlanks) {
    Program& p = startWith(recordLine({{1, 0}, {2, 0}, {3, 2001}, {30, 250}, {34, 1}}),
                           "0 1|1|Alpha\r\n1 2|2|Beta\r\n5 3|3|Gamma\r\n");
    f3->showForm();
    b3("Button2")->click();  // New
    // An empty name adds nothing: the box keeps three entries and max_town_id stays 5, the highest
    // id read.
    typeInto(box3("agglom"), "");
    b3("Button3")->click();
    EXPECT_EQ(box3("agglom")->count(), 3);
    EXPECT_EQ(p.aq.max_town_id, 5);

    // A name of three blanks is not trimmed to nothing: it is added as typed and gets id 6 at
    // index 3.
    typeInto(box3("agglom"), "   ");
    e3("latstr")->setText("7");
    e3("longstr")->setText("8");
    b3("Button3")->click();
    ASSERT_EQ(box3("agglom")->count(), 4);
    EXPECT_EQ(box3("agglom")->itemText(3), "   ");
    EXPECT_EQ(p.aq.cur_town, 3);
    EXPECT_EQ(p.aq.town_ids[3], 6);
    EXPECT_EQ(p.aq.town_names[3].str(), "   ");

    e3("year")->setText("2002");
    b3("BitBtn2")->click();  // Save and Go to Air Quality data
    EXPECT_EQ(townFile(), "0 1|1|Alpha\r\n1 2|2|Beta\r\n5 3|3|Gamma\r\n6 7|8|   \r\n");
    // The new record gets key 1 = 3, the new town's index, and key 3 = 2002, the typed year.
    EXPECT_EQ(dataFile(), recordLine({{1, 0}, {2, 0}, {3, 2001}, {30, 250}, {34, 1}}) +
                              recordLine({{1, 3}, {3, 2002}}));
}

// Twenty towns have ids 100 to 119, and the record refers to index 12, so the box starts at index
// 12, id 112.
TEST_F(LocationScreen, RenamingTownTwelveOfTwentyKeepsEveryTownAndTheOldId) {
    Program& p = startWith(recordLine(keyed(12, 2, 2001)), numberedTowns(20, 100));
    f3->showForm();
    ASSERT_EQ(box3("agglom")->currentIndex(), 12);
    b3("Button2")->click();  // New: the town box can be edited
    // Picking index 12 again loads that town's latitude, which numberedTowns set to 12.
    pick(box3("agglom"), 12);
    EXPECT_EQ(e3("latstr")->text(), "12");
    // Typing over the name of the current entry renames entry 12; it does not add a town, and
    // cur_town stays 12.
    typeInto(box3("agglom"), "New Name");
    EXPECT_EQ(p.aq.cur_town, 12);
    b3("BitBtn2")->click();

    std::string expected;
    for (int i = 0; i < 20; ++i)
        expected += std::to_string(100 + i) + " " + std::to_string(i) + "|" + std::to_string(-i) + "|" +
                    (i == 12 ? std::string("New Name") : "Town" + std::to_string(i)) + "\r\n";
    EXPECT_EQ(townFile(), expected);
    ASSERT_EQ(box3("agglom")->count(), 20);
    EXPECT_EQ(box3("agglom")->itemText(12), "New Name");
    EXPECT_EQ(p.aq.town_ids[12], 112);
    EXPECT_EQ(dataFile(), recordLine(keyed(12, 2, 2001)) + recordLine({{kFieldTown, 12}}));
}

TEST_F(LocationScreen, SavingWithoutAddWhenNoTownIsListedStoresEntryZeroWithIdMinusOne) {
    Program& p = startWith(recordLine({}));
    f3->showForm();
    EXPECT_FALSE(b3("BitBtn2")->isHidden());  // new-location mode: no town selected
    EXPECT_TRUE(box3("agglom")->isEnabled());
    typeInto(box3("agglom"), "Hamlet");
    // The comma is kept as typed, because coordinates are stored as text.
    e3("latstr")->setText("1,5");
    e3("longstr")->setText("3");
    e3("exp_pop")->setText("12");
    b3("BitBtn2")->click();
    // The typed town goes to entry 0 with id -1.
    EXPECT_EQ(townFile(), "-1 1,5|3|Hamlet\r\n");
    EXPECT_EQ(dataFile(), recordLine({{kFieldPopulation, 12}}));
    // The saved record's town field points at entry 0, the entry just written.
    EXPECT_EQ(p.aq.aq_record[kFieldTown], 0);
    EXPECT_EQ(box3("agglom")->count(), 1);
    EXPECT_TRUE(f4->isVisible());
}

// The parameter file is written before start-up so that the pollutant picked below has a class
// width to take from it.
TEST_F(LocationScreen, NewOnThreeRecordsShowsRecordFourOfFourInNewLocationMode) {
    writeFile(workDir + "params.tab", "9 0  1.00000000000000E+0003  1.00600000000000E+0000  1.00400000000000E+0000  "
                                      "1.00800000000000E+0000 0 3 2\r\n");
    Program& p = startWith(threeRecords(), "0 1|1|Alpha\r\n");
    f3->showForm();
    // When records exist, the save button is hidden and the pollutant, as part of the key, cannot
    // be changed.
    EXPECT_TRUE(b3("BitBtn2")->isHidden());
    EXPECT_FALSE(box3("polbox")->isEnabled());
    b3("Button2")->click();
    // New makes a record after the last: with three records it is number 4 of 4, although the data
    // file still holds three lines (checked below).
    EXPECT_EQ(p.aq.cur_record, 4);
    EXPECT_EQ(p.aq.record_count, 4);
    // The new record's fields start at zero on both screens.
    EXPECT_EQ(e3("year")->text(), "0");
    EXPECT_EQ(box3("polbox")->currentIndex(), 0);
    EXPECT_EQ(e4("edit1")->text(), "0");
    EXPECT_FALSE(b3("BitBtn2")->isHidden());
    EXPECT_FALSE(b3("Button3")->isHidden());
    EXPECT_TRUE(box3("polbox")->isEnabled());
    EXPECT_TRUE(e3("year")->isEnabled());
    // At the last record the forward button BitBtn5 is off and the back button BitBtn4 is on.
    EXPECT_FALSE(b3("BitBtn5")->isEnabled());
    EXPECT_TRUE(b3("BitBtn4")->isEnabled());
    // These flags are -1 when set and 0 when clear.
    EXPECT_EQ(p.aq.new_record, -1);
    EXPECT_EQ(p.aq.aq_changed, -1);
    EXPECT_EQ(dataFile(), threeRecords());

    // While the record is new, a pollutant takes its class width from the parameter file.
    pick(box3("polbox"), 9);
    // Picking index 9 sets pollutant 9, shown as CO on the air quality screen, and the parameter
    // file gives interval index 2.
    EXPECT_EQ(p.aq.cur_pollutant, 9);
    EXPECT_EQ(e4("editpol")->text(), "CO");
    EXPECT_EQ(p.aq.interval_index, 2);
    EXPECT_EQ(box3("interval")->currentIndex(), 2);
    platform::testing::activateForm(p.Form1);  // back to the new record: its key stays open
    platform::testing::activateForm(f3);
    EXPECT_TRUE(box3("polbox")->isEnabled());

    // New again without saving the first new record: the record is still the one after the last line.
    DialogScript::answer(Button::No);  // Save changes?
    // With No, the first new record is given up; New again still gives number 4 of 4, and nothing
    // is written.
    b3("Button2")->click();
    EXPECT_EQ(p.aq.cur_record, 4);
    EXPECT_EQ(p.aq.record_count, 4);
    EXPECT_EQ(dataFile(), threeRecords());

    // Given up for the last record: a save of that record rewrites its line.
    DialogScript::answer(Button::No);  // Save changes?
    b3("BitBtn4")->click();            // "<"
    e3("tech_body")->setText("Agency");
    DialogScript::answer(Button::Yes);  // Save changes?
    b3("BitBtn1")->click();             // "&Close"
    // Only the third line changes: Agency goes to the fourth text.
    EXPECT_EQ(dataFile(), recordLine(keyed(0, 2, 2001)) + recordLine(keyed(0, 2, 2002)) +
                              recordLine(keyed(0, 2, 2003), {"", "", "", "Agency"}));
}

TEST_F(LocationScreen, DuplicateKeyKeepsTheScreenAndDisablesCloseUntilTheNextRecordIsShown) {
    const std::string two = recordLine(keyed(0, 2, 2001)) + recordLine(keyed(0, 2, 2002));
    Program& p = startWith(two, "0 1|1|Alpha\r\n");
    f3->showForm();
    b3("Button2")->click();
    // The new record gets the same town, pollutant, year, population and stations as record 1, so
    // it equals record 1 in every field.
    pick(box3("polbox"), 2);
    EXPECT_EQ(p.aq.cur_pollutant, 2);
    e3("year")->setText("2001");
    e3("exp_pop")->setText("250");
    e3("prof_stat")->setText("1");
    // The Ok answers the duplicate warning that this save brings up.
    DialogScript::answer(Button::Ok);
    b3("BitBtn2")->click();

    ASSERT_EQ(DialogScript::boxes().size(), 1u);
    const auto& warning = DialogScript::boxes()[0];
    EXPECT_EQ(warning.text, "Record already exists.");
    EXPECT_EQ(warning.kind, platform::BoxKind::Warning);
    EXPECT_EQ(warning.buttons, (std::vector<Button>{Button::Ok, Button::Help}));
    EXPECT_EQ(warning.helpContext, 8);
    // The screen does not move on: the air quality screen stays hidden and Close stays disabled.
    EXPECT_TRUE(f3->isVisible());
    EXPECT_FALSE(f4->isVisible());
    EXPECT_FALSE(b3("BitBtn1")->isEnabled());
    // The changed mark stays set after the duplicate warning.
    EXPECT_EQ(p.aq.aq_changed, -1);
    // The duplicate stays in the file.
    EXPECT_EQ(dataFile(), two + recordLine(keyed(0, 2, 2001)));

    // With No, moving back from record 3 shows record 2 (year 2002), and this move enables Close
    // again.
    DialogScript::answer(Button::No);  // Save changes?
    b3("BitBtn4")->click();
    EXPECT_EQ(p.aq.cur_record, 2);
    EXPECT_TRUE(b3("BitBtn1")->isEnabled());
    EXPECT_EQ(e3("year")->text(), "2002");
}

TEST_F(LocationScreen, RecordButtonsSkipTheMoveAfterADuplicateAndGoOnAfterwards) {
    const std::string two = recordLine(keyed(0, 2, 2001)) + recordLine(keyed(0, 2, 2002));
    Program& p = startWith(two, "0 1|1|Alpha\r\n");
    f3->showForm();
    // Record 2 is shown directly, without using the record buttons.
    p.aq.cur_record = 2;
    f3->show_record(2);
    // The key controls are locked outside new-location mode; the program's own change makes the
    // second record a duplicate of the first.
    e3("year")->setText("2001");
    // Yes saves the changed record, the duplicate warning follows, and the move to record 1 is
    // skipped.
    DialogScript::answer(Button::Yes);  // Save changes?
    DialogScript::answer(Button::Ok);   // Record already exists.
    b3("BitBtn4")->click();
    // cur_record stays 2, aq_valid is set to -1, and the file now holds two equal lines.
    EXPECT_EQ(p.aq.cur_record, 2);
    EXPECT_EQ(p.aq.aq_valid, -1);
    EXPECT_EQ(dataFile(), recordLine(keyed(0, 2, 2001)) + recordLine(keyed(0, 2, 2001)));
    // The next click, answered No, saves nothing and goes on to record 1.
    DialogScript::answer(Button::No);
    b3("BitBtn4")->click();
    EXPECT_EQ(p.aq.cur_record, 1);
}

TEST_F(LocationScreen, NextDoesNothingWhileThePollutantSelectionDiffers) {
    Program& p = startWith(recordLine({{kFieldTown, 0}, {kFieldPollutant, 2}, {kFieldYear, 2001}}), "0 1|1|Alpha\r\n");
    f3->showForm();
    p.aq.cur_pollutant = 5;  // changed elsewhere, the list still shows PM10
    // While cur_pollutant and the list disagree, Next leaves both screens as they are; once
    // cur_pollutant is 2 again, the same click moves on.
    b3("Button1")->click();
    EXPECT_TRUE(f3->isVisible());
    EXPECT_FALSE(f4->isVisible());
    p.aq.cur_pollutant = 2;
    b3("Button1")->click();
    EXPECT_TRUE(f3->isHidden());
    EXPECT_TRUE(f4->isVisible());
}

TEST_F(LocationScreen, TheHundredthTownIsListedWithAWarningAndAFullTableTakesNoMore) {
    // The 99 towns fill indices 0 to 98 with ids 0 to 98.
    Program& p = startWith(recordLine({}), numberedTowns(99));
    f3->showForm();
    b3("Button2")->click();
    typeInto(box3("agglom"), "Town 100");
    DialogScript::answer(Button::Ok);
    // Adding the town at index 99 shows "too many towns", yet the town is still listed.
    b3("Button3")->click();
    EXPECT_EQ(boxTexts(), std::vector<QString>{"too many towns"});
    EXPECT_EQ(box3("agglom")->count(), 100);
    EXPECT_EQ(p.aq.town_names[99].str(), "Town 100");

    // Town 101 takes index 100 and id 100, so the box holds 101 entries.
    typeInto(box3("agglom"), "Town 101");
    DialogScript::answer(Button::Ok);
    b3("Button3")->click();
    EXPECT_EQ(box3("agglom")->count(), 101);
    // Town 102 finds no free entry: the box stays at 101 entries and max_town_id stays at 100, the
    // id given to Town 101.
    typeInto(box3("agglom"), "Town 102");
    DialogScript::answer(Button::Ok);
    b3("Button3")->click();  // every entry is in use
    EXPECT_EQ(box3("agglom")->count(), 101);
    EXPECT_EQ(p.aq.max_town_id, 100);
}

TEST_F(LocationScreen, LinesPastTheTablesAreKeptInTheLocationFile) {
    // Of 103 lines with ids 0 to 102, 101 are read into the table (highest id 100), yet the save
    // writes all 103 back unchanged.
    const std::string towns = numberedTowns(103);
    Program& p = startWith(recordLine({}), towns);
    EXPECT_EQ(box3("agglom")->count(), 101);
    EXPECT_EQ(p.aq.max_town_id, 100);
    f3->showForm();
    e3("netw_affl")->setText("n");
    DialogScript::answer(Button::Yes);
    b3("BitBtn1")->click();  // &Close
    EXPECT_EQ(townFile(), towns);
}

TEST_F(LocationScreen, UnnamedAndEmptyLinesLoseNoTownAndWriteNoneTwice) {
    // Two unnamed lines before Delta and Echo: every line keeps its place, and "Add" takes a free entry.
    Program& p = startWith(recordLine({}), "0 1|1|Alpha\r\n1 ||\r\n2 ||\r\n3 4|4|Delta\r\n4 5|5|Echo\r\n");
    f3->showForm();
    b3("Button2")->click();  // New
    typeInto(box3("agglom"), "Foxtrot");
    b3("Button3")->click();  // Add
    // Foxtrot takes index 5, after Echo, because the two unnamed lines keep indices 1 and 2.
    EXPECT_EQ(p.aq.cur_town, 5);
    EXPECT_EQ(box3("agglom")->currentText(), "Foxtrot");
    DialogScript::answer(Button::Yes);  // Save changes?
    b3("BitBtn1")->click();             // &Close
    // Each unnamed line is written once, in its place; Foxtrot gets id 4 + 1 = 5 and the
    // coordinates 1|1, still shown from Alpha, the town New showed.
    EXPECT_EQ(townFile(), "0 1|1|Alpha\r\n1 ||\r\n2 ||\r\n3 4|4|Delta\r\n4 5|5|Echo\r\n5 1|1|Foxtrot\r\n");

    // An empty line among the first 101: the lines after the 101 towns read follow once each.
    writeFile(workDir + "town.tab", "0 1|1|Alpha\r\n\r\n" + numberedTowns(102, 1));
    // init_all reads the rewritten town.tab again: Alpha, an empty line, then towns with ids 1 to
    // 102.
    p.Form1->init_all();
    f3->showForm();
    e3("netw_affl")->setText("m");
    DialogScript::answer(Button::Yes);  // Save changes?
    b3("BitBtn1")->click();             // &Close
    // The empty line is dropped, and every numbered town appears once, including the ones past
    // those read into the table.
    EXPECT_EQ(townFile(), "0 1|1|Alpha\r\n" + numberedTowns(102, 1));
}

TEST_F(LocationScreen, ReloadOfAnotherDirectoryListsAndWritesOnlyItsOwnTowns) {
    Program& p = startWith(recordLine({{kFieldTown, 0}, {kFieldPollutant, 2}, {kFieldYear, 2001}}),
                           "0 1|1|Alpha\r\n1 2|2|Beta\r\n2 3|3|Gamma\r\n");
    const std::string other = workDir + "other/";
    std::filesystem::create_directories(other);
    writeFile(other + "town.tab", "4 9|9|Delta\r\n");
    // Pointing work_dir at the other directory before init_all makes the reload read that
    // directory's files.
    p.aq.work_dir = other;
    DialogScript::answer(Button::Ok);  // Exists: the start-up directory's town.tab
    p.Form1->init_all();
    // Only Delta is listed and the entry after it is empty, so no town of the first directory is
    // left in the table.
    ASSERT_EQ(box3("agglom")->count(), 1);
    EXPECT_EQ(box3("agglom")->itemText(0), "Delta");
    EXPECT_EQ(p.aq.town_names[1].str(), "");

    f3->showForm();
    e3("netw_affl")->setText("n");
    DialogScript::answer(Button::Yes);  // Save changes?
    b3("BitBtn1")->click();
    // The save writes only the other directory's single line to that directory's town.tab.
    EXPECT_EQ(readFile(other + "town.tab"), "4 9|9|Delta\r\n");
}

TEST_F(LocationScreen, BadLocationLineStopsTheReadingWithTheLinesBeforeItListed) {
    // The second line starts with x where an id is expected.
    writeFile(workDir + "town.tab", "0 1|1|Alpha\r\nx 2|2|Beta\r\n");
    DialogScript::answer(Button::Ok);
    Program& p = startWith(recordLine({}));
    // Reading stops at the bad line with a message, and Alpha, read before it, stays listed.
    EXPECT_EQ(boxTexts(), std::vector<QString>{"Invalid numeric input"});
    EXPECT_EQ(box3("agglom")->count(), 1);
    EXPECT_EQ(p.aq.town_names[0].str(), "Alpha");

    // A save would write the location file from "Alpha" alone: it is refused, and nothing is written.
    const std::string data = dataFile();
    f3->showForm();
    e3("netw_affl")->setText("n");
    DialogScript::answer(Button::Yes);  // Save changes?
    DialogScript::answer(Button::Ok);
    b3("BitBtn1")->click();
    // The refusal names the file, the line and the reason; neither file changes, and the screen
    // stays open.
    EXPECT_EQ(boxTexts().back(),
              "\"town.tab\" could not be read at line 2 (Invalid numeric input). It is not changed.");
    EXPECT_EQ(townFile(), "0 1|1|Alpha\r\nx 2|2|Beta\r\n");
    EXPECT_EQ(dataFile(), data);
    EXPECT_TRUE(f3->isVisible());
}

TEST_F(LocationScreen, ClosingWithUnsavedChangesAndNoHidesTheScreenAndWritesNothing) {
    const std::string data = recordLine({{kFieldTown, 0}, {kFieldPollutant, 2}, {kFieldYear, 2001}});
    Program& p = startWith(data, "0 1|1|Alpha\r\n");
    f3->showForm();
    e3("tech_body")->setText("Agency");
    EXPECT_EQ(p.aq.aq_changed, -1);
    // No hides the screen without writing either file.
    DialogScript::answer(Button::No);
    b3("BitBtn1")->click();
    EXPECT_TRUE(f3->isHidden());
    EXPECT_EQ(dataFile(), data);
    EXPECT_EQ(townFile(), "0 1|1|Alpha\r\n");
    // The typing was given up: the screen shows the record afresh when it is opened again.
    f3->showForm();
    EXPECT_EQ(e3("tech_body")->text(), "");
    // Opening the screen again shows the record afresh, so the changed mark is back to 0.
    EXPECT_EQ(p.aq.aq_changed, 0);
}

// A close that a failed check refuses, here before "New directory", keeps the mark: the next
// activation keeps the typing, and the next close asks again.
TEST_F(LocationScreen, ARefusedCloseKeepsTheTypingAndTheNextCloseAsksAgain) {
    const std::string data = recordLine({{kFieldTown, 0}, {kFieldPollutant, 2}, {kFieldYear, 2001}});
    Program& p = startWith(data, "0 1|1|Alpha\r\n");
    // Leaving the screen with a year that cannot be read sets up the check that runs before New
    // directory.
    ASSERT_TRUE(platform::testing::activateForm(f3));
    e3("year")->setText("20x1");
    ASSERT_TRUE(platform::testing::activateForm(p.Form1));
    DialogScript::answer(Button::Yes);  // Save changes?
    DialogScript::answer(Button::Ok);   // the error
    // New directory first asks to save the location screen; with Yes the year cannot be converted,
    // so the command stops before it shows any file dialog.
    p.Form1->controls().NewDirectory1->trigger();
    EXPECT_TRUE(DialogScript::fileDialogs().empty());
    // The location screen stays open, the changed mark is kept, and the next activation shows the
    // same typing.
    EXPECT_TRUE(f3->isVisible());
    EXPECT_EQ(p.aq.aq_changed, -1);
    ASSERT_TRUE(platform::testing::activateForm(f3));
    EXPECT_EQ(e3("year")->text(), "20x1");
    DialogScript::answer(Button::No);  // Save changes?
    b3("BitBtn1")->click();            // "&Close"
    // Both closes asked to save, but only the first, answered Yes, reached the conversion error.
    EXPECT_EQ(boxTexts(), (std::vector<QString>{"Save changes?", "'20x1' is not a valid integer value",
                                                "Save changes?"}));
    EXPECT_TRUE(f3->isHidden());
    EXPECT_EQ(dataFile(), data);
}

TEST_F(LocationScreen, NewLeavesTheLatitudeReadyToTypeOver) {
    startWith(recordLine(keyed(1, 2, 2001)), "0 47.07|15.44|Graz\r\n1 48.2|16.37|Wien\r\n");
    ASSERT_TRUE(platform::testing::activateForm(f3));
    // On activation the focus is in the latitude field.
    ASSERT_EQ(f3->focusWidget(), e3("latstr"));
    b3("Button2")->click();  // "&New": an empty record of the first town
    // The typed keys replace the shown latitude rather than going into it.
    QTest::keyClicks(e3("latstr"), "46.5");
    EXPECT_EQ(e3("latstr")->text(), "46.5");
}

TEST_F(LocationScreen, NewForTheSameTownSelectsTheLatitudeThatStaysTheSame) {
    startWith(recordLine(keyed(0, 2, 2001)), "0 47.07|15.44|Graz\r\n");
    ASSERT_TRUE(platform::testing::activateForm(f3));
    // End clears the selection and puts the cursor after 47.07; New must select the latitude
    // again, even though the town stays Graz.
    QTest::keyClick(e3("latstr"), Qt::Key_End);
    b3("Button2")->click();
    QTest::keyClicks(e3("latstr"), "46.5");
    EXPECT_EQ(e3("latstr")->text(), "46.5");
}

TEST_F(LocationScreen, TypingThatKeepsTheFocusThroughAnActivationKeepsItsCursor) {
    Program& p = startWith(recordLine(keyed(0, 2, 2001)), "0 47.07|15.44|Graz\r\n");
    ASSERT_TRUE(platform::testing::activateForm(f3));
    QLineEdit* network = e3("netw_affl");
    // The click puts the cursor in the field; after the main form and then the location screen are
    // activated, C lands after NAB and does not replace a selection.
    platform::testing::clickOn(network);
    QTest::keyClicks(network, "NAB");
    platform::testing::activateForm(p.Form1);
    platform::testing::activateForm(f3);
    QTest::keyClicks(network, "C");
    EXPECT_EQ(network->text(), "NABC");
}

TEST_F(LocationScreen, UnnamedLineBeforeATownKeepsEveryRecordsTownAndAddTakesAFreeEntry) {
    Program& p = startWith(recordLine(keyed(2, 2, 2001)), "0 1|1|Alpha\r\n1 ||\r\n2 3|3|Gamma\r\n");
    f3->showForm();
    // Record town index 2 is Gamma, even with an unnamed line at index 1.
    EXPECT_EQ(box3("agglom")->currentText(), "Gamma");
    EXPECT_EQ(e3("latstr")->text(), "3");
    b3("Button2")->click();  // "&New"
    typeInto(box3("agglom"), "Delta");
    b3("Button3")->click();  // "Add"
    b3("BitBtn2")->click();  // "Save and Go to Air Quality data"
    // Delta takes index 3 and id 2 + 1 = 3 after Gamma, and the unnamed line is written back in
    // its place.
    EXPECT_EQ(townFile(), "0 1|1|Alpha\r\n1 ||\r\n2 3|3|Gamma\r\n3 1|1|Delta\r\n");
    EXPECT_EQ(p.aq.aq_record[kFieldTown], 3);
    // Record 1 still shows Gamma, so the unnamed line did not shift the town indices.
    p.aq.cur_record = 1;
    f3->show_record(1);
    EXPECT_EQ(box3("agglom")->currentText(), "Gamma");
}

TEST_F(LocationScreen, ChangeHandlersCopyToTheAirQualityScreen) {
    Program& p = startWith(recordLine(keyed(0, 2, 2001)), "0 1|1|Alpha\r\n");
    // At start-up the air quality screen already holds the record's year and town name.
    EXPECT_EQ(e4("year")->text(), "2001");
    EXPECT_EQ(e4("agglom")->text(), "Alpha");
    EXPECT_EQ(p.aq.aq_changed, 0);
    // Each change handler copies its text to the matching field of the air quality screen and sets
    // aq_changed.
    e3("year")->setText("1999");
    e3("exp_pop")->setText("7");
    e3("prof_stat")->setText("4");
    EXPECT_EQ(e4("year")->text(), "1999");
    EXPECT_EQ(e4("exp_pop")->text(), "7");
    EXPECT_EQ(e4("pro_statnum")->text(), "4");
    EXPECT_EQ(p.aq.aq_changed, -1);
    pick(box3("interval"), 2);
    EXPECT_EQ(p.aq.interval_index, 2);
}

TEST_F(LocationScreen, NonNumericYearIsAConversionErrorAndNothingIsWritten) {
    const std::string data = recordLine({{kFieldTown, 0}, {kFieldPollutant, 2}, {kFieldYear, 2001}});
    startWith(data, "0 1|1|Alpha\r\n");
    f3->showForm();
    // The year is converted only when the record is saved; the error stops the save, and the file
    // stays as it was read.
    e3("year")->setText("20x1");
    DialogScript::answer(Button::Yes);  // Save changes?
    DialogScript::answer(Button::Ok);   // the error
    b3("BitBtn1")->click();  // &Close
    EXPECT_EQ(boxTexts(), (std::vector<QString>{"Save changes?", "'20x1' is not a valid integer value"}));
    EXPECT_EQ(dataFile(), data);
}

TEST_F(LocationScreen, DeletingRecordsShowsTheNeighbourAndFinallyAnEmptyRecord) {
    Program& p = startWith(threeRecords(), "0 1|1|Alpha\r\n");
    f3->showForm();
    // Deleting record 1 of 3 shows its neighbour, the former record 2 (year 2002), now number 1.
    DialogScript::answer(Button::Yes);
    b3("BitBtn6")->click();
    EXPECT_EQ(p.aq.cur_record, 1);
    EXPECT_EQ(e3("year")->text(), "2002");
    EXPECT_EQ(dataFile(), recordLine(keyed(0, 2, 2002)) + recordLine(keyed(0, 2, 2003)));

    // The record is moved forward to record 2 (year 2003) and deleted, which leaves record 1
    // (2002) as the only one.
    b3("BitBtn5")->click();
    EXPECT_EQ(p.aq.cur_record, 2);
    DialogScript::answer(Button::Yes);
    b3("BitBtn6")->click();
    EXPECT_EQ(p.aq.cur_record, 1);
    EXPECT_EQ(p.aq.record_count, 1);
    // With one record, the record buttons on both screens are off and the save button is hidden.
    EXPECT_FALSE(b3("BitBtn5")->isEnabled());
    EXPECT_FALSE(b3("BitBtn4")->isEnabled());
    EXPECT_FALSE(b4("BitBtn5")->isEnabled());
    EXPECT_FALSE(b4("BitBtn4")->isEnabled());
    EXPECT_TRUE(b3("BitBtn2")->isHidden());
    EXPECT_EQ(dataFile(), recordLine(keyed(0, 2, 2002)));

    DialogScript::answer(Button::No);  // Delete record? No: nothing changes
    b3("BitBtn6")->click();
    EXPECT_EQ(dataFile(), recordLine(keyed(0, 2, 2002)));

    // clearShown empties the list of shown boxes, so the check below sees only this delete.
    DialogScript::clearShown();
    DialogScript::answer(Button::Yes);
    DialogScript::answer(Button::Ok);  // no more records
    // Deleting the last record empties the file; record_count stays 1 and the screen shows zeros.
    b3("BitBtn6")->click();
    EXPECT_EQ(boxTexts(), (std::vector<QString>{"Delete record?", "no more records"}));
    EXPECT_EQ(dataFile(), "");
    EXPECT_EQ(p.aq.cur_record, 1);
    EXPECT_EQ(p.aq.record_count, 1);
    EXPECT_EQ(e3("year")->text(), "0");

    // A new record in the emptied file is its first line, and the air-quality screen shows it.
    b3("Button2")->click();
    // New in the emptied file gives number 1 of 1, not 2.
    EXPECT_EQ(p.aq.cur_record, 1);
    EXPECT_EQ(p.aq.record_count, 1);
    e3("year")->setText("2007");
    b3("BitBtn2")->click();
    // Only the year was typed, so the line holds 2007 and fields left at the recordLine defaults.
    EXPECT_EQ(dataFile(), recordLine({{kFieldYear, 2007}}));
    EXPECT_TRUE(f4->isVisible());
    EXPECT_EQ(e4("year")->text(), "2007");
}

TEST_F(LocationScreen, OlderRecordWithoutClassWidthGetsItFromThePollutantAndIsStoredAtOnce) {
    const std::string towns = "0 1|1|Alpha\r\n1 2|2|Beta\r\n2 3|3|Gamma\r\n";
    const std::map<int, long long> fields = {{kFieldTown, 1}, {kFieldPollutant, 9}, {kFieldYear, 2001},
                                             {kFieldClassWidth, -1}};
    // The class width is -1 in the file.
    Program& p = startWith(recordLine(fields, {"L", "H", "N", "U"}), towns);
    // Start-up takes interval index 2 from pollutant 9 and writes it into the record at once,
    // before any screen is shown.
    EXPECT_EQ(p.aq.interval_index, 2);
    EXPECT_EQ(box3("interval")->currentIndex(), 2);
    EXPECT_EQ(dataFile(), recordLine({{kFieldTown, 1}, {kFieldPollutant, 9}, {kFieldYear, 2001}, {kFieldClassWidth, 2}},
                                     {"L", "H", "N", "U"}));
    // Storing it before the screen was ever shown keeps every town of the location file.
    EXPECT_EQ(townFile(), towns);
    // Storing the class width at start-up leaves aq_changed at 0.
    EXPECT_EQ(p.aq.aq_changed, 0);
}

TEST_F(LocationScreen, PrintingShowsTheFooterOnlyWhilePrintingAndKeepsTheTypedTown) {
    startWith(recordLine({}), "0 1|1|Alpha\r\n");
    f3->showForm();
    b3("Button2")->click();
    typeInto(box3("agglom"), "Typed");
    // Label66 and Label65 are hidden on screen; the expectations below show they appear only on
    // the printed page.
    QLabel* heading = f3->findChild<QLabel*>("Label66");
    QLabel* issuer = f3->findChild<QLabel*>("Label65");
    // Page keeps what each control looked like while the screen was being printed.
    struct Page {
        bool headingShown, issuerShown, panelShown, saveShown, agglomEditable, intervalEditable;
        QString town;
    };
    const QString pdf = QString::fromStdString(scratchFile("location.pdf"));
    PrintedPages printed;
    // The click on BitBtn3 prints, and the second lambda reads the controls' state while the
    // screen is printed; its results make up pages.
    const auto pages = printed.printOnce(pdf, [&] { b3("BitBtn3")->click(); }, [&](QWidget& screen) {
        return Page{heading->isVisibleTo(&screen), issuer->isVisibleTo(&screen),
                    f3->findChild<QWidget*>("Panel1")->isVisibleTo(&screen), b3("BitBtn2")->isVisibleTo(&screen),
                    box3("agglom")->isEditable(), box3("interval")->isEditable(), shownText(box3("agglom"))};
    });
    // The page shows the footer and the typed town in fixed lists, without the top panel and the
    // save button.
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].headingShown);
    EXPECT_TRUE(pages[0].issuerShown);
    // showsInk checks that the labels left marks on page 0, not only that they were set visible.
    EXPECT_TRUE(printed.showsInk(0, *f3, *heading));
    EXPECT_TRUE(printed.showsInk(0, *f3, *issuer));
    EXPECT_FALSE(pages[0].panelShown);
    EXPECT_FALSE(pages[0].saveShown);
    // Both boxes are fixed lists on the page, and shownText reads the placeholder when such a box
    // has no current item, so Typed is seen in either case.
    EXPECT_FALSE(pages[0].agglomEditable);
    EXPECT_FALSE(pages[0].intervalEditable);
    EXPECT_EQ(pages[0].town, "Typed");
    EXPECT_TRUE(std::filesystem::exists(pdf.toStdString()));
    // After printing, the labels are hidden again, the save button is back, and the box is
    // editable and still holds Typed.
    EXPECT_TRUE(f3->findChild<QLabel*>("Label65")->isHidden());
    EXPECT_TRUE(f3->findChild<QLabel*>("Label66")->isHidden());
    EXPECT_FALSE(b3("BitBtn2")->isHidden());
    EXPECT_TRUE(box3("agglom")->isEditable());
    EXPECT_EQ(box3("agglom")->currentText(), "Typed");
    // The box still reacts to typing after it was editable again.
    e3("latstr")->setText("zz");
    typeInto(box3("agglom"), "Alpha");
    EXPECT_EQ(e3("latstr")->text(), "1");
}

TEST_F(LocationScreen, StartUpShowsTheFirstRecordOnBothScreens) {
    writeFile(workDir + "data_rec.dat", threeRecords());
    writeFile(workDir + "town.tab", "0 1|1|Alpha\r\n");
    // start() runs the program on the files just written, as a fresh run would.
    Program& p = start();
    EXPECT_EQ(p.aq.cur_record, 1);
    EXPECT_EQ(p.aq.record_count, 3);
    // Record 1 (year 2001, pollutant 2) is shown on the location screen, and the air quality
    // screen shows it as PM10 at Alpha.
    EXPECT_EQ(p.Form3->findChild<QLineEdit*>("year")->text(), "2001");
    EXPECT_EQ(p.Form4->findChild<QLineEdit*>("editpol")->text(), "PM10");
    EXPECT_EQ(p.Form4->findChild<QLineEdit*>("agglom")->text(), "Alpha");
    EXPECT_EQ(p.aq.aq_changed, 0);
    EXPECT_TRUE(DialogScript::boxes().empty());

    // Record number 0 addresses no record: a message, and the screens keep what they show.
    f3 = p.Form3;
    e3("year")->setText("1999");
    DialogScript::answer(Button::Ok);
    // show_record(0) only shows the message: the typed 1999 stays, aq_record keeps 2001, and
    // aq_changed is 0 afterwards.
    f3->show_record(0);
    EXPECT_EQ(boxTexts(), std::vector<QString>{"no records found."});
    EXPECT_EQ(e3("year")->text(), "1999");
    EXPECT_EQ(p.aq.aq_record[kFieldYear], 2001);
    EXPECT_EQ(p.aq.record_count, 3);
    EXPECT_EQ(p.aq.aq_changed, 0);
}
