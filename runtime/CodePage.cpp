#include "runtime/CodePage.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

namespace runtime {
namespace {

// An undefined byte from 0xA0 to 0xFF decodes to this base plus the byte, so 0xDB becomes U+F7DB;
// an undefined byte below 0xA0 decodes to the C1 control of its own value.
constexpr char32_t kStandInBase = 0xF700;  // stand-ins of undefined bytes from 0xA0 on

// The languages whose Windows code page is not 1252; Serbian goes by its script.
struct LanguageCodePage {
    std::string_view language;
    int codePage;
};
// codePageOfLocale searches this table in order by the language part of a locale name. A language
// not listed gets 1252, and "sr" is decided before the table is read.
constexpr LanguageCodePage kLanguageCodePages[] = {{"pl", 1250}, {"cs", 1250}, {"sk", 1250}, {"hu", 1250}, {"sl", 1250},
                                                   {"hr", 1250}, {"ro", 1250}, {"sq", 1250}, {"ru", 1251}, {"uk", 1251},
                                                   {"bg", 1251}, {"be", 1251}, {"mk", 1251}, {"el", 1253}, {"tr", 1254},
                                                   {"az", 1254}, {"he", 1255}, {"ar", 1256}, {"fa", 1256}, {"ur", 1256},
                                                   {"et", 1257}, {"lv", 1257}, {"lt", 1257}, {"vi", 1258}, {"th", 874}};

// One conversion of the system's iconv, from `from` to `to`.
class Converter {
public:
    // When iconv_open fails, cd_ holds (iconv_t)-1, which ok() tests; convert must not be called
    // on a Converter that is not ok().
    Converter(const std::string& to, const std::string& from) : cd_(::iconv_open(to.c_str(), from.c_str())) {}
    ~Converter() {
        // Only a descriptor that actually opened is closed.
        if (ok()) ::iconv_close(cd_);
    }
    // Copying is deleted because a copy would close the same descriptor a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts `in` onto the end of `out` up to the first input that it cannot convert, and passes
    // over what it converted. False when it stopped before the end.
    bool convert(std::string_view& in, std::string& out) {
        // Output passes through this fixed buffer. When iconv fills it, iconv reports E2BIG, and
        // the loop appends what it got and calls again from where the input stopped.
        char buffer[1024];
        char* source = const_cast<char*>(in.data());
        std::size_t sourceLeft = in.size();
        bool stopped = false;
        for (;;) {
            char* target = buffer;
            std::size_t targetLeft = sizeof buffer;
            // iconv advances source and lowers sourceLeft past what it converted, even when it
            // fails, so after a stop source points at the first byte it refused.
            const std::size_t result = ::iconv(cd_, &source, &sourceLeft, &target, &targetLeft);
            // errno is saved straight after the call, before append can change it.
            const int error = errno;
            out.append(buffer, static_cast<std::size_t>(target - buffer));
            if (result != static_cast<std::size_t>(-1)) break;
            // EILSEQ (input it cannot convert) or EINVAL (an incomplete sequence at the end) ends
            // the pass; everything converted before that point is already in out.
            if (error != E2BIG) {
                stopped = true;
                break;
            }
        }
        // What a converter of combining letters holds back comes out before anything that follows.
        for (;;) {
            char* target = buffer;
            std::size_t targetLeft = sizeof buffer;
            // A call with null input also returns the descriptor to its initial state, so a later
            // convert on the same Converter starts clean.
            const std::size_t result = ::iconv(cd_, nullptr, nullptr, &target, &targetLeft);
            const int error = errno;
            out.append(buffer, static_cast<std::size_t>(target - buffer));
            if (result != static_cast<std::size_t>(-1) || error != E2BIG) break;
        }
        // in loses exactly the bytes iconv consumed. On a stop, its front is the refused input,
        // which decode and encode handle before calling again.
        in.remove_prefix(in.size() - sourceLeft);
        return !stopped;
    }

private:
    iconv_t cd_;
};

// The case rules in use: an LC_CTYPE locale of its own, apart from the process's locale.
struct CaseRule {
    std::string name;
    // May be null when even "C" could not be made; foldCase then leaves every letter unchanged.
    locale_t locale = static_cast<locale_t>(nullptr);
    CaseRule(std::string n, locale_t l) : name(std::move(n)), locale(l) {}
    // The locale is freed when the rule is destroyed, which happens when caseRule() is replaced by
    // setCaseLocale.
    ~CaseRule() {
        if (locale != static_cast<locale_t>(nullptr)) ::freelocale(locale);
    }
    CaseRule(const CaseRule&) = delete;
    CaseRule& operator=(const CaseRule&) = delete;
};

locale_t newCaseLocale(const std::string& name) {
    // Builds a new locale for the character-type category alone, not based on the process's
    // locale; it is null when the name is not installed.
    return ::newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr));
}

std::unique_ptr<CaseRule>& caseRule() {
    // Built on first use: C.UTF-8 when it is installed, otherwise plain C.
    static std::unique_ptr<CaseRule> rule = [] {
        locale_t unicode = newCaseLocale("C.UTF-8");
        if (unicode != static_cast<locale_t>(nullptr)) return std::make_unique<CaseRule>("C.UTF-8", unicode);
        return std::make_unique<CaseRule>("C", newCaseLocale("C"));
    }();
    return rule;
}

// The locales whose case rules stand for `localeName`, the first installed one taken.
std::vector<std::string> caseLocaleCandidates(std::string_view localeName) {
    std::vector<std::string> candidates;
    // language is the part before the first '_', '.' or '@', for example "tr" in "tr_CY.UTF-8".
    const std::string_view language = localeName.substr(0, localeName.find_first_of("_.@"));
    // For "C", "POSIX" or an empty name, only "C.UTF-8" is tried.
    if (!language.empty() && language != "C" && language != "POSIX") {
        // For "tr_CY" the list is "tr_CY", "tr_CY.UTF-8", "tr_TR.UTF-8", "C.UTF-8". For
        // "sr_RS@latin" it is "sr_RS@latin", "sr_RS.UTF-8@latin", "sr_SR.UTF-8", "C.UTF-8".
        candidates.emplace_back(localeName);
        const std::size_t at = localeName.find('@');
        const std::string_view modifier = at == std::string_view::npos ? "" : localeName.substr(at);
        // full keeps the language and territory and drops any encoding and modifier; the modifier
        // is put back after ".UTF-8".
        const std::string_view full = localeName.substr(0, localeName.find_first_of(".@"));
        candidates.push_back(std::string(full) + ".UTF-8" + std::string(modifier));
        std::string country(language);
        // The territory guessed from the language is the language code in capitals.
        for (char& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        candidates.push_back(std::string(language) + "_" + country + ".UTF-8");
    }
    candidates.emplace_back("C.UTF-8");
    return candidates;
}

// Built by tablesOf. undefined marks bytes that iconv cannot turn into a character, and upper maps
// each byte to the byte of its capital, or to itself. The defaults name 1252, but their arrays
// hold zeros until they are filled.
struct CodePageTables {
    int number = 1252;
    std::string iconvName = "CP1252";
    std::array<bool, 256> undefined{};
    std::array<unsigned char, 256> upper{};
};

// decode and encode take this shortcut: text whose bytes are all below 0x80 is returned unchanged
// without opening iconv.
bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Writes one code point as one to four UTF-8 bytes and takes the value as given; U+F781 gives EF
// 9E 81.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The character at the start of `text`, or nullopt when it is malformed UTF-8; `length` is the
// bytes it takes, for a malformed one those of its longest well-formed beginning (at least 1).
std::optional<char32_t> firstCharacter(std::string_view text, std::size_t& length) {
    // text must not be empty, because text[0] is read without a check.
    const auto lead = static_cast<unsigned char>(text[0]);
    length = 1;
    if (lead < 0x80) return lead;
    // The bytes that follow the lead, and the range of the first of them, which keeps out overlong
    // forms, surrogates and characters beyond U+10FFFF.
    std::size_t need = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // Continuation bytes, the leads 0xC0 and 0xC1, and 0xF5 and above are malformed on their
        // own, with length 1.
        return std::nullopt;
    }
    // The lead keeps 5, 4 or 3 payload bits for 1, 2 or 3 following bytes. For "é" (C3 A9), 0xC3 &
    // 0x1F is 3, and (3 << 6) | 0x29 is U+00E9.
    char32_t cp = lead & (0x3F >> need);
    for (std::size_t k = 1; k <= need; ++k) {
        if (k >= text.size()) return std::nullopt;
        const auto c = static_cast<unsigned char>(text[k]);
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return std::nullopt;
        cp = (cp << 6) | (c & 0x3F);
        // length grows with each accepted byte. So E2 82 at the end of the text is malformed with
        // length 2, while E2 28 fails at once with length 1.
        length = k + 1;
    }
    return cp;
}

// The inverse of standInByte; decode applies it to each byte that iconv refused.
char32_t standIn(unsigned char byte) { return byte < 0xA0 ? char32_t{byte} : kStandInBase + byte; }

// The undefined byte that `cp` stands in for.
std::optional<unsigned char> standInByte(const CodePageTables& tables, char32_t cp) {
    std::optional<unsigned char> byte;
    if (cp >= 0x80 && cp < 0xA0) byte = static_cast<unsigned char>(cp);
    if (cp >= kStandInBase + 0xA0 && cp <= kStandInBase + 0xFF) byte = static_cast<unsigned char>(cp - kStandInBase);
    if (byte && tables.undefined[*byte]) return byte;
    return std::nullopt;
}

std::string decode(const CodePageTables& tables, std::string_view bytes) {
    if (isAscii(bytes)) return std::string(bytes);
    Converter converter("UTF-8", tables.iconvName);
    // Only a code page that iconv cannot open throws here; tablesOf opens both directions before a
    // code page is adopted.
    if (!converter.ok()) throw Error("The system cannot convert code page " + std::to_string(tables.number) + ".");
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    while (!converter.convert(bytes, out) && !bytes.empty()) {
        appendUtf8(out, standIn(static_cast<unsigned char>(bytes.front())));
        bytes.remove_prefix(1);
    }
    return out;
}

// UTF-8 to code-page bytes. A character without a byte becomes "?" unless `strict`; then the
// conversion stops and gives the position of that character and whether it was malformed.
bool encode(const CodePageTables& tables, std::string_view utf8, std::string& out, bool strict,
            std::size_t* failedAt = nullptr, bool* malformed = nullptr) {
    // This path replaces out, while the iconv path appends to it.
    if (isAscii(utf8)) {
        out.assign(utf8);
        return true;
    }
    Converter converter(tables.iconvName, "UTF-8");
    if (!converter.ok()) throw Error("The system cannot convert code page " + std::to_string(tables.number) + ".");
    std::string_view rest = utf8;
    while (!converter.convert(rest, out) && !rest.empty()) {
        std::size_t length = 1;
        const std::optional<char32_t> cp = firstCharacter(rest, length);
        if (const auto byte = cp ? standInByte(tables, *cp) : std::nullopt) {
            out += static_cast<char>(*byte);
        } else if (strict) {
            // failedAt is a byte offset into utf8 as passed. malformed tells a bad sequence apart
            // from a well-formed character the code page lacks.
            if (failedAt) *failedAt = utf8.size() - rest.size();
            if (malformed) *malformed = !cp;
            return false;
        } else {
            out += '?';
        }
        // Malformed input is skipped by its longest well-formed beginning, so a cut-off sequence
        // gives one '?', not one per byte.
        rest.remove_prefix(length);
    }
    return true;
}

// The capitals of the code page's bytes by the case rule in use.
void fillUpperCase(CodePageTables& tables) {
    // A byte keeps itself as its capital when it is undefined, decodes to more than one character,
    // or has a capital with no single byte in the code page.
    for (int b = 0; b < 256; ++b) {
        tables.upper[b] = static_cast<unsigned char>(b);
        if (tables.undefined[b]) continue;
        const std::string utf8 = decode(tables, std::string(1, static_cast<char>(b)));
        std::size_t length = 0;
        const std::optional<char32_t> cp = firstCharacter(utf8, length);
        if (!cp || length != utf8.size()) continue;
        // foldCase applies the case rule in use at this moment, which is why setCaseLocale calls
        // this function again.
        const char32_t upper = foldCase(*cp);
        std::string upperUtf8;
        std::string upperByte;
        appendUtf8(upperUtf8, upper);
        // The encode is strict, so a capital without a byte leaves b as it is instead of turning
        // it into '?'.
        if (upper != *cp && encode(tables, upperUtf8, upperByte, true) && upperByte.size() == 1)
            tables.upper[b] = static_cast<unsigned char>(upperByte[0]);
    }
}

std::optional<CodePageTables> tablesOf(int number) {
    CodePageTables tables;
    tables.number = number;
    tables.iconvName = "CP" + std::to_string(number);
    Converter toUtf8("UTF-8", tables.iconvName);
    // Both directions are opened up front, so a code page is taken only if iconv can both decode
    // and encode it; otherwise the result is nullopt.
    if (!toUtf8.ok() || !Converter(tables.iconvName, "UTF-8").ok()) return std::nullopt;
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        std::string_view in(&byte, 1);
        std::string utf8;
        // A byte is undefined when iconv refuses it or gives nothing for it alone. toUtf8 can be
        // reused because convert resets it after each byte.
        tables.undefined[b] = !toUtf8.convert(in, utf8) || utf8.empty();
    }
    fillUpperCase(tables);
    return tables;
}

CodePageTables& current() {
    // The tables are built for 1252 on first use; if iconv lacks CP1252, the defaults are kept.
    static CodePageTables tables = tablesOf(1252).value_or(CodePageTables{});
    return tables;
}

int lineAt(std::string_view text, std::size_t position) {
    int line = 1;
    for (std::size_t i = 0; i < position && i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
    }
    return line;
}

}  // namespace

int codePageOfLocale(std::string_view localeName) {
    const std::string_view language = localeName.substr(0, localeName.find_first_of("_.@"));
    // For Serbian, "@latin" anywhere in the name picks 1250; otherwise the result is the Cyrillic
    // 1251.
    if (language == "sr") return localeName.find("@latin") != std::string_view::npos ? 1250 : 1251;
    for (const LanguageCodePage& entry : kLanguageCodePages)
        if (entry.language == language) return entry.codePage;
    return 1252;
}

bool setCodePage(int codePage) {
    // The tables are built completely before they replace current(), so a failure leaves the code
    // page in use untouched.
    std::optional<CodePageTables> tables = tablesOf(codePage);
    if (!tables) return false;
    current() = std::move(*tables);
    return true;
}

int codePage() { return current().number; }

std::string usersLocaleName() {
    // The variables are checked in this order, and an empty one counts as unset.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* name = std::getenv(variable); name && *name) return name;
    return "C";
}

void adoptUsersLocale() {
    const std::string name = usersLocaleName();
    // The case rule is set first, so the capital table that setCodePage builds already follows it.
    // A code page that iconv lacks is ignored, and the previous one stays.
    setCaseLocale(name);
    setCodePage(codePageOfLocale(name));
}

std::string setCaseLocale(std::string_view localeName) {
    // The first candidate that newlocale accepts wins; assigning the new rule frees the previous
    // one.
    for (const std::string& candidate : caseLocaleCandidates(localeName)) {
        const locale_t locale = newCaseLocale(candidate);
        if (locale == static_cast<locale_t>(nullptr)) continue;
        caseRule() = std::make_unique<CaseRule>(candidate, locale);
        // The capital table depends on the case rule, so it is rebuilt for the code page in use.
        fillUpperCase(current());
        return candidate;
    }
    return caseRule()->name;  // not even "C.UTF-8": the rules in use stay
}

std::string caseLocale() { return caseRule()->name; }

char32_t foldCase(char32_t letter) {
    const locale_t locale = caseRule()->locale;
    if (locale == static_cast<locale_t>(nullptr)) return letter;
    // towupper_l maps one code point to one code point by the rules of the private locale.
    return static_cast<char32_t>(::towupper_l(static_cast<wint_t>(letter), locale));
}

bool sameTextIgnoringCase(std::string_view a, std::string_view b) {
    const std::string first = decode(current(), a);
    const std::string second = decode(current(), b);
    std::string_view x = first;
    std::string_view y = second;
    while (!x.empty() && !y.empty()) {
        std::size_t xLength = 1;
        std::size_t yLength = 1;
        // A malformed sequence counts as the value of its first byte and is skipped by its
        // well-formed beginning.
        const char32_t xLetter = firstCharacter(x, xLength).value_or(static_cast<unsigned char>(x[0]));
        const char32_t yLetter = firstCharacter(y, yLength).value_or(static_cast<unsigned char>(y[0]));
        // The comparison goes character by character, so the byte lengths may differ: "İ" and "i"
        // match under Turkish rules.
        if (foldCase(xLetter) != foldCase(yLetter)) return false;
        x.remove_prefix(xLength);
        y.remove_prefix(yLength);
    }
    // The texts are equal only when both run out together, so a text that is a prefix of the other
    // is not equal.
    return x.empty() && y.empty();
}

std::string utf8FromAnsi(std::string_view bytes) { return decode(current(), bytes); }

std::string ansiFromUtf8(std::string_view utf8) {
    std::string out;
    // Not strict, so every character produces output: its byte, or '?'.
    encode(current(), utf8, out, false);
    return out;
}

bool ansiCanHold(std::string_view utf8) {
    std::string out;
    return encode(current(), utf8, out, true);
}

// A lookup in the table that fillUpperCase built; no conversion runs here.
unsigned char ansiUpperCase(unsigned char c) { return current().upper[c]; }

std::string fileTextInCodePage(std::string bytes, const std::string& path) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Without the byte-order mark, the bytes are taken to be code-page text already and are
    // returned as they are.
    if (!std::string_view(bytes).starts_with(kByteOrderMark)) return bytes;
    const std::string_view utf8 = std::string_view(bytes).substr(kByteOrderMark.size());
    std::string text;
    std::size_t failedAt = 0;
    bool malformed = false;
    if (encode(current(), utf8, text, true, &failedAt, &malformed)) return text;
    // failedAt counts from after the mark, which holds no line break, so the line number matches
    // the line in the file.
    throw UnheldCharacterError(path, lineAt(utf8, failedAt), malformed);
}

// Only the file name after the last '/' goes into the message; with no '/', rfind gives npos and
// npos + 1 is 0, so the whole path is used. The code page named is the one in use when the error
// is built.
UnheldCharacterError::UnheldCharacterError(const std::string& path, int line, bool malformed)
    : Error("Line " + std::to_string(line) + " of \"" + path.substr(path.rfind('/') + 1) + "\" " +
            (malformed ? std::string("is not UTF-8 text, as the file's byte-order mark says it is.")
                       : "holds a character that code page " + std::to_string(codePage()) + " cannot hold.")),
      line_(line) {}

}  // namespace runtime
