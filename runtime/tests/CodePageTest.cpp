// The user's code page: the texts of the files to and from Unicode, through the system's iconv; and the
// short texts that are cut on assignment.
#include <gtest/gtest.h>

#include <clocale>
#include <optional>

#include "runtime/CodePage.h"
#include "runtime/ShortText.h"
#include "runtime/TextFile.h"
#include "runtime/testing/ScratchFolder.h"
#include "runtime/testing/UsersLocale.h"

using namespace runtime;
using runtime::testing::UsersLocale;

namespace {
const std::string kLodzUtf8 = "\xC5\x81\xC3\xB3\x64\xC5\xBA";  // "Łódź"
const std::string kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

TEST(CodePage, Windows1252RoundTripsEveryByteAndMarksForeignCharacters) {
    ASSERT_EQ(codePage(), 1252);
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(ansiFromUtf8(utf8FromAnsi(all)), all);
    EXPECT_EQ(utf8FromAnsi("\x80"), "\xE2\x82\xAC");      // euro sign
    EXPECT_EQ(utf8FromAnsi("\xB5g/m3"), "\xC2\xB5g/m3");  // micro sign
    // The bytes without a letter read as the C1 controls of the same value.
    EXPECT_EQ(utf8FromAnsi("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
    EXPECT_EQ(ansiFromUtf8("\xE4\xB8\xAD"), "?");            // a character without a byte
    EXPECT_EQ(ansiFromUtf8("a\xE2\x82"), "a?");              // truncated sequence
    EXPECT_TRUE(ansiCanHold("Z\xC3\xBCrich \xE2\x82\xAC"));  // "Zürich €"
    EXPECT_FALSE(ansiCanHold(kLodzUtf8));
    EXPECT_EQ(ansiUpperCase(0xFF), 0x9F);  // ÿ Ÿ
    EXPECT_EQ(ansiUpperCase(0xDF), 0xDF);  // ß has no capital of its own
}

// Every byte from 0x80 comes back unchanged through Unicode, the bytes that the code page leaves
// undefined included (read as stand-ins that no letter of the code page uses).
TEST(CodePage, GreekHebrewBalticAndThaiRoundTripEveryByte) {
    std::string high;
    for (int c = 0x80; c < 0x100; ++c) high += static_cast<char>(c);
    for (const int page : {1253, 1255, 1257, 874}) {
        ASSERT_TRUE(setCodePage(page)) << page;
        EXPECT_EQ(ansiFromUtf8(utf8FromAnsi(high)), high) << page;
        for (char byte : high) EXPECT_EQ(ansiFromUtf8(utf8FromAnsi({&byte, 1})), std::string(1, byte)) << page;
    }
    EXPECT_EQ(utf8FromAnsi("\xFF"), "\xEF\x9F\xBF");  // undefined in 874: U+F7FF
    setCodePage(1252);
}

TEST(CodePage, TheLanguageOfTheLocaleChoosesIt) {
    const std::pair<const char*, int> cases[] = {
        {"pl_PL.UTF-8", 1250}, {"sr_RS@latin", 1250}, {"sr_RS.UTF-8", 1251}, {"uk_UA.UTF-8", 1251},
        {"el_GR.UTF-8", 1253}, {"az_AZ.UTF-8", 1254}, {"he_IL.UTF-8", 1255}, {"fa_IR.UTF-8", 1256},
        {"lv_LV.UTF-8", 1257}, {"vi_VN", 1258},       {"th_TH.UTF-8", 874},  {"de_DE.UTF-8", 1252},
        {"C", 1252},           {"C.UTF-8", 1252},     {"POSIX", 1252},       {"", 1252},
        {"tr_TR.UTF-8", 1254}};
    for (const auto& [locale, expected] : cases) EXPECT_EQ(codePageOfLocale(locale), expected) << locale;
}

// The user's locale names its code page in the C library's order, whether or not it is installed.
TEST(CodePage, TheUsersLocaleIsLcAllThenLcCtypeThenLangAndAnEmptyOneIsUnset) {
    {
        const UsersLocale locale("cs_CZ.UTF-8", "el_GR.UTF-8", "ru_RU.UTF-8");
        EXPECT_EQ(usersLocaleName(), "cs_CZ.UTF-8");
        EXPECT_EQ(codePage(), 1250);
    }
    {
        const UsersLocale locale("", "el_GR.UTF-8", "ru_RU.UTF-8");
        EXPECT_EQ(usersLocaleName(), "el_GR.UTF-8");
        EXPECT_EQ(codePage(), 1253);
    }
    {
        const UsersLocale locale(nullptr, "", "ru_RU.UTF-8");
        EXPECT_EQ(usersLocaleName(), "ru_RU.UTF-8");
        EXPECT_EQ(codePage(), 1251);
    }
    const UsersLocale none(nullptr, nullptr, "");
    EXPECT_EQ(usersLocaleName(), "C");
    EXPECT_EQ(codePage(), 1252);
}

TEST(CodePage, AHungarianLocaleThatIsNotInstalledStillGivesHungarianLetters) {
    // The install script leaves hu_HU out, so that the C library falls back to "C" here.
    const locale_t hu = ::newlocale(LC_CTYPE_MASK, "hu_HU.UTF-8", static_cast<locale_t>(nullptr));
    const bool installed = hu != static_cast<locale_t>(nullptr);
    EXPECT_FALSE(installed) << "hu_HU.UTF-8 is installed: the fallback is not seen";
    if (installed) ::freelocale(hu);
    const UsersLocale hungarian(nullptr, nullptr, "hu_HU.UTF-8");
    EXPECT_EQ(codePage(), 1250);
    EXPECT_EQ(ansiFromUtf8("\xC5\x91\xC5\xB1"), "\xF5\xFB");  // "őű"
    EXPECT_EQ(ansiUpperCase(0xF5), 0xD5);                     // ő Ő
    EXPECT_EQ(caseLocale(), installed ? "hu_HU.UTF-8" : "C.UTF-8");
}

// Case by the rules of the user's language: in Turkish, i and İ are one letter, ı and I another.
TEST(CodePage, CaseFollowsTheUsersLanguageAndFallsBackToItsMainCountryOrUnicode) {
    const std::string total = "Total Mortality";
    const std::string dottedCapital = "TOTAL MORTAL\xDDTY";  // İ in 1254
    const std::string dotless = "total mortal\xFDty";        // ı in 1254
    const UsersLocale turkish("tr_TR.UTF-8");
    ASSERT_EQ(caseLocale(), "tr_TR.UTF-8") << "the Turkish locale is not installed";
    ASSERT_EQ(codePage(), 1254);
    EXPECT_TRUE(sameTextIgnoringCase(total, dottedCapital));
    EXPECT_FALSE(sameTextIgnoringCase(total, dotless));
    EXPECT_FALSE(sameTextIgnoringCase(total, "TOTAL MORTALITY"));
    EXPECT_TRUE(sameTextIgnoringCase(dotless, "TOTAL MORTALITY"));
    EXPECT_FALSE(sameTextIgnoringCase(total, "Total Mortalit"));
    EXPECT_EQ(ansiUpperCase('i'), 0xDD);
    EXPECT_EQ(ansiUpperCase(0xFD), 'I');

    // glibc under de_DE.UTF-8: ı has the capital I, so it is i; İ is a capital of its own, not I.
    ASSERT_EQ(setCaseLocale("de_DE.UTF-8"), "de_DE.UTF-8");
    EXPECT_FALSE(sameTextIgnoringCase(total, dottedCapital));
    EXPECT_TRUE(sameTextIgnoringCase(total, dotless));
    EXPECT_TRUE(sameTextIgnoringCase(total, "TOTAL MORTALITY"));
    EXPECT_EQ(ansiUpperCase('i'), 'I');

    // A locale that is not installed takes the rules of its language's main country, else Unicode's.
    EXPECT_EQ(setCaseLocale("tr_DE"), "tr_TR.UTF-8");
    EXPECT_TRUE(sameTextIgnoringCase(total, dottedCapital));
    EXPECT_EQ(setCaseLocale("POSIX"), "C.UTF-8");
    EXPECT_EQ(ansiUpperCase('i'), 'I');
}

// The user runs under a Polish locale.
class PolishLocale : public ::testing::Test {
protected:
    void SetUp() override {
        locale_.emplace("pl_PL.UTF-8");
        ASSERT_EQ(codePage(), 1250);
    }
    void TearDown() override { locale_.reset(); }

private:
    std::optional<UsersLocale> locale_;
};

TEST_F(PolishLocale, PolishLettersHaveTheirBytesAndUndefinedBytesComeBack) {
    EXPECT_EQ(ansiFromUtf8(kLodzUtf8), "\xA3\xF3\x64\x9F");
    EXPECT_EQ(utf8FromAnsi("\xA3\xF3\x64\x9F"), kLodzUtf8);
    EXPECT_EQ(ansiFromUtf8("\xE6\x9D\xB1"), "?");  // 東
    EXPECT_EQ(ansiUpperCase(0xB3), 0xA3);          // ł Ł
    EXPECT_EQ(ansiUpperCase(0x9F), 0x8F);          // ź Ź
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(ansiFromUtf8(utf8FromAnsi(all)), all);  // 0x81, 0x83, 0x88, 0x90 and 0x98 included
}

TEST_F(PolishLocale, AFileWithTheByteOrderMarkIsReadAsUtf8) {
    const runtime::testing::ScratchFolder folder;
    // "Łódź" in UTF-8 after the mark; a reader sees the code page's bytes.
    TextReader in(folder.write("town.tab", kByteOrderMark + "0 1|2|" + kLodzUtf8 + "\r\n"));
    EXPECT_EQ(in.readLine(), "0 1|2|\xA3\xF3\x64\x9F");
    EXPECT_EQ(readAllLines(folder.write("plain.tab", kByteOrderMark + "x\r\n")), std::vector<std::string>{"x"});
    // Without the mark, the same bytes are code-page bytes, whatever they look like.
    EXPECT_EQ(readAllLines(folder.write("plain.tab", "\xC5\x81\r\n")), std::vector<std::string>{"\xC5\x81"});

    // A character without a byte stops the read at its line; so does malformed UTF-8.
    const std::pair<std::string, std::string> failures[] = {
        {"a\r\nb\nc\xE6\x9D\xB1\r\n", "Line 3 of \"town.tab\" holds a character that code page 1250 cannot hold."},
        {"\xC5\x81\r\n\xC5\r\n",
         "Line 2 of \"town.tab\" is not UTF-8 text, as the file's byte-order mark says it is."}};
    for (const auto& [utf8, message] : failures) {
        try {
            TextReader failing(folder.write("town.tab", kByteOrderMark + utf8));
            ADD_FAILURE() << "read without error: " << utf8;
        } catch (const UnheldCharacterError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

TEST(ShortText, CutsSilentlyOnAssignment) {
    ShortText<9> caption = "20.0-24.99";
    EXPECT_EQ(caption.str(), "20.0-24.9");
    caption = "5";
    EXPECT_EQ(caption.str(), "5");
    EXPECT_TRUE(caption == "5");
    EXPECT_TRUE(caption == std::string("5"));
    EXPECT_FALSE(caption == ShortText<9>("6"));
}
