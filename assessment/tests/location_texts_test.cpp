// The record's four texts and the location file's three fields, typed and pasted as users do: a
// field shows what its file stores, and a restart shows it again.
#include <clocale>
#include <filesystem>

#include "assessment/tests/location_fixture.h"
#include "platform/testing/HostileTexts.h"
#include "platform/Ansi.h"
#include "platform/TextFieldRule.h"
#include "runtime/testing/CodePageScope.h"

using namespace assessment;
using platform::testing::activateForm;
using platform::testing::pressButton;

namespace {

using platform::testing::HostileText;

// enter types or pastes c.input into field, as c.paste says, and checks that the number of beeps
// equals c.beeps; a failure prints the field's object name.
void enter(QWidget* field, const HostileText& c) {
    EXPECT_EQ(platform::testing::enterCountingBeeps(field, c.input, c.paste), c.beeps)
        << field->objectName().toStdString();
}

class LocationTexts : public RecordScreens {
protected:
    // restart runs the program again on the same files; f3 and f4 are pointed at the new screens
    // so that e3, e4 and the box helpers reach them.
    void restartProgram() {
        Program& p = restart();
        f3 = p.Form3;
        f4 = p.Form4;
    }
};

TEST_F(LocationTexts, RecordTextsHoldOnlyWhatTheDataFileStores) {
    std::vector<HostileText> cases = platform::testing::hostileTexts(35);
    // An extra case is added in which the semicolon is refused with one beep, so Station is
    // stored.
    cases.push_back({false, "St;ation", "Station", "Station", 1});
    const auto fields = validRecord(0, 2, 2001);
    for (const HostileText& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        // Each case starts afresh from a record with the texts Low, High, Net and Agency.
        startWith(recordLine(fields, {"Low", "High", "Net", "Agency"}), "0 1|2|Town\r\n");
        ASSERT_TRUE(activateForm(f3));
        enter(e3("netw_affl"), c);
        enter(e3("tech_body"), c);
        DialogScript::answer(Button::Yes);  // Save changes?
        // Next saves the location screen's texts and opens the air quality screen.
        pressButton(b3("Button1"));         // "Next"
        ASSERT_TRUE(activateForm(f4));
        enter(e4("Editlow_name"), c);
        enter(e4("Edithigh_name"), c);
        EXPECT_EQ(e4("Edithigh_name")->text(), c.shown);
        DialogScript::answer(Button::Yes);  // Save changes?
        pressButton(b4("Button1"));         // "&Close"
        // All four texts are stored as c.bytes, the file form of what was entered.
        EXPECT_EQ(dataFile(), recordLine(fields, {c.bytes, c.bytes, c.bytes, c.bytes}));

        // After a restart, each of the four fields shows c.shown again, read back from the file.
        restartProgram();
        for (QLineEdit* edit : {e3("netw_affl"), e3("tech_body"), e4("Editlow_name"), e4("Edithigh_name")})
            EXPECT_EQ(edit->text(), c.shown) << edit->objectName().toStdString();
    }
}

TEST_F(LocationTexts, TownTextsHoldOnlyWhatTheLocationFileStores) {
    // Each case pairs a name test with what the coordinate fields show, what they show after a
    // restart, and the bytes they are stored as.
    struct TownCase {
        HostileText name;
        QString coordinate, reloadedCoordinate;  // a restart drops the coordinates' blanks
        std::string coordinateBytes;
    };
    // The cases: a | is refused with one beep; pasted line breaks, a tab, a control character and
    // a line separator become blanks; two letters of the third name are refused, leaving ód;
    // pasted characters that do not fit are dropped, leaving 45; 40 n are cut to 35 in a name and
    // 15 in a coordinate.
    const TownCase cases[] = {
        {{false, "St;P|x", "St;Px", "St;Px", 1}, "St;Px", "St;Px", "St;Px"},
        {{true,
          QString::fromUtf8("A|B\r\nC\tD\x01"
                            "E\u2028F"),
          "AB C D E F", "AB C D E F", 0},
         "AB C D E F",
         "ABCDEF",
         "AB C D E F"},
        {{false, QString::fromUtf8("\u0141\u00f3d\u017a"), QString::fromUtf8("\u00f3d"),
          "\xF3"
          "d",
          2},
         QString::fromUtf8("\u00f3d"),
         QString::fromUtf8("\u00f3d"),
         "\xF3"
         "d"},
        {{true, QString::fromUtf8("\u6771\u4eac|45"), "45", "45", 0}, "45", "45", "45"},
        {{true, QString(40, QLatin1Char('n')), QString(35, QLatin1Char('n')), std::string(35, 'n'), 0},
         QString(15, QLatin1Char('n')),
         QString(15, QLatin1Char('n')),
         std::string(15, 'n')},
    };
    for (const TownCase& c : cases) {
        SCOPED_TRACE(c.name.input.toStdString());
        // Without town.tab the box lists no town, so the entered name is a new town.
        std::filesystem::remove(workDir + "town.tab");
        startWith(recordLine({}));  // no town yet: the town box takes a new name
        ASSERT_TRUE(activateForm(f3));
        // The same input goes to the name and to both coordinates, and the latitude must then show
        // c.coordinate.
        enter(box3("agglom"), c.name);
        EXPECT_EQ(box3("agglom")->currentText(), c.name.shown);
        enter(e3("latstr"), c.name);
        enter(e3("longstr"), c.name);
        EXPECT_EQ(e3("latstr")->text(), c.coordinate);
        pressButton(b3("BitBtn2"));  // "Save and Go to Air Quality data"
        const std::string towns = townFile();
        // The text after the first blank, past the id, must be latitude|longitude|name in file
        // bytes.
        EXPECT_EQ(towns.substr(towns.find(' ') + 1),
                  c.coordinateBytes + "|" + c.coordinateBytes + "|" + c.name.bytes + "\r\n");

        // After a restart, the coordinates show c.reloadedCoordinate, which for the second case
        // has no blanks.
        restartProgram();
        EXPECT_EQ(box3("agglom")->currentText(), c.name.shown);
        EXPECT_EQ(e3("latstr")->text(), c.reloadedCoordinate);
        EXPECT_EQ(e3("longstr")->text(), c.reloadedCoordinate);
    }
}

// Letters that take two bytes in the user's code page ("ố" under Vietnamese, U+FB2A under Hebrew)
// fill a field by the bytes its file keeps, whole letters only, and a restart shows them as typed.
TEST_F(LocationTexts, TwoByteLettersFillTheFieldsByTheirBytesAndComeBackAsTyped) {
    runtime::testing::CodePageScope codePageBack;
    struct Case {
        const char* locale;
        int codePage;
        QString letter;
        std::string bytes;
    };
    // Each case gives a locale, its code page, one letter and the two bytes that letter takes in
    // that code page.
    const Case cases[] = {{"vi_VN.UTF-8", 1258, QString::fromUtf8("\u1ED1"), "\xF4\xEC"},
                          {"he_IL.UTF-8", 1255, QString::fromUtf8("\uFB2A"), "\xF9\xD1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // setlocale returns null when the locale is not installed, and the test then stops with
        // that message.
        ASSERT_NE(std::setlocale(LC_ALL, c.locale), nullptr) << "the locale is not installed";
        ASSERT_TRUE(runtime::setCodePage(c.codePage));
        // Thirty letters are entered; a name keeps 17 letters, 34 bytes, since an 18th would need
        // 36, and a coordinate keeps 7, 14 bytes, since an 8th would need 16.
        const QString typed = c.letter.repeated(30);
        const QString name = c.letter.repeated(17);  // 34 of 35 bytes
        const QString coordinate = c.letter.repeated(7);
        std::string nameBytes, coordinateBytes;
        for (int i = 0; i < 17; ++i) nameBytes += c.bytes;
        for (int i = 0; i < 7; ++i) coordinateBytes += c.bytes;
        std::filesystem::remove(workDir + "town.tab");
        startWith(recordLine({}));
        ASSERT_TRUE(activateForm(f3));
        // Name and text fields take 17 letters and coordinates 7, with paste and typing
        // alternating between the fields.
        enter(box3("agglom"), {true, typed, name, nameBytes, 0});
        enter(e3("latstr"), {false, typed, coordinate, coordinateBytes, 0});
        enter(e3("longstr"), {true, typed, coordinate, coordinateBytes, 0});
        enter(e3("netw_affl"), {true, typed, name, nameBytes, 0});
        enter(e3("tech_body"), {false, typed, name, nameBytes, 0});
        EXPECT_EQ(e3("tech_body")->text(), name);
        pressButton(b3("BitBtn2"));  // "Save and Go to Air Quality data"
        const std::string towns = townFile();
        EXPECT_EQ(towns.substr(towns.find(' ') + 1),
                  coordinateBytes + "|" + coordinateBytes + "|" + nameBytes + "\r\n");
        const std::string data = dataFile();
        // From its first semicolon, the data line holds an empty text and then the network and
        // issuing-body texts in name bytes.
        EXPECT_EQ(data.substr(data.find(';')), ";;" + nameBytes + ";" + nameBytes + "\r\n");

        restartProgram();
        ASSERT_TRUE(activateForm(f3));
        EXPECT_EQ(box3("agglom")->currentText(), name);
        for (QLineEdit* edit : {e3("latstr"), e3("longstr")}) EXPECT_EQ(edit->text(), coordinate);
        for (QLineEdit* edit : {e3("netw_affl"), e3("tech_body")}) EXPECT_EQ(edit->text(), name);
    }
}

// The chosen town's box, disabled, shows the beginning of a name as long as its field.
TEST_F(LocationTexts, TheTownBoxShowsTheBeginningOfALongName) {
    runtime::testing::CodePageScope codePageBack;
    ASSERT_TRUE(runtime::setCodePage(1250));
    const QString name = QString::fromUtf8("\u00DAst\u00ED nad Labem Plze\u0148 \u010Cesk\u00E9 Bud\u011Bjovi");
    // The name is written to the file in the code page's bytes through toAnsi.
    startWith(recordLine(validRecord(0, 2, 2001)), "0 1|2|" + platform::toAnsi(name) + "\r\n");
    ASSERT_TRUE(activateForm(f3));
    // The chosen town locks the box; its text is the whole name and the cursor sits at 0, so the
    // box shows the name's beginning.
    EXPECT_FALSE(box3("agglom")->isEnabled());
    EXPECT_EQ(box3("agglom")->currentText(), name);
    EXPECT_EQ(box3("agglom")->lineEdit()->cursorPosition(), 0);
}

}  // namespace
