#pragma once
// The texts that users type and paste into a text field that a file keeps, and what a field of
// Windows-1252 keeps of them: line breaks and controls, letters the code page lacks, characters
// of no code page, and a text longer than the field.
#include <QString>
#include <string>
#include <vector>

namespace platform::testing {

struct HostileText {
    bool paste;         // pasted, else typed key by key
    QString input;
    QString shown;      // in the field, and again after the file is read back
    std::string bytes;  // in the file, Windows-1252
    int beeps;          // keys refused while typing it
};

// For a field of `length` characters (0: no text is too long for it): line breaks of every kind
// and control characters each become one blank; "Łódź" typed loses Ł and ź with a beep each;
// "東京 Zürich €" pasted loses 東京 quietly; a paste of `length` + 10 letters keeps `length`.
inline std::vector<HostileText> hostileTexts(int length) {
    std::vector<HostileText> texts = {
        {true,
         QString::fromUtf8("A\tB\r\nC\x01"
                           "D\u2028E\u2029F\nG\rH"),
         "A B C D E F G H", "A B C D E F G H", 0},
        {false, QString::fromUtf8("\u0141\u00f3d\u017a"), QString::fromUtf8("\u00f3d"), std::string("\xF3") + "d", 2},
        {true, QString::fromUtf8("\u6771\u4eac Z\u00fcrich \u20ac"), QString::fromUtf8(" Z\u00fcrich \u20ac"),
         " Z\xFCrich \x80", 0},
    };
    if (length > 0) {
        texts.push_back({true, QString(length + 10, QLatin1Char('x')), QString(length, QLatin1Char('x')),
                         std::string(static_cast<std::size_t>(length), 'x'), 0});
    }
    return texts;
}

}  // namespace platform::testing
