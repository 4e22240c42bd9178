#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace q4 {

// ToneCode, low byte first in the record. By the high byte:
//   0xFF                       no tone
//   bits 7-6 00                CTCSS, four BCD digits of tenths of a hertz (88.5 Hz: high 08, low 85)
//   bits 7-6 10 / 11           DCS normal / inverted: high = 0x80 / 0xC0 + first octal digit,
//                              low = second digit * 16 + third digit; bits 5-4 ignored on reading
//   bits 7-6 01 (not 0xFF)     shown as no tone
struct ToneCode {
    uint8_t low = 0xFF;
    uint8_t high = 0xFF;
    bool operator==(const ToneCode&) const = default;
};

constexpr int kToneListSize = 261;
constexpr int kCtcssCount = 50;
constexpr int kDcsCount = 105;

enum class ToneSlot { Decode, Encode };

// The 261 tone texts: the no-tone text of the current language, 50 CTCSS tones ("67.0"),
// 105 DCS codes normal ("D023N"), the same 105 inverted ("D023I").
QStringList GetToneCodeList();

// The code of a list text; a text starting with "N" or "无" is no tone in either language.
ToneCode ToneCodeFromText(const QString& text);
// The list text of a code, or the no-tone text when the code's text is not in the list.
QString DecodeToneCode(uint8_t low, uint8_t high);

// Writes the code of text into the decode (bytes 8-9) or encode (10-11) pair of channel n.
void EncodeToneCode(int n, const QString& text, ToneSlot slot);

}  // namespace q4
