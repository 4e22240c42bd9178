#pragma once

#include <QString>

#include <cstdint>

namespace k6 {

// ToneWord: 16 bits little-endian.
//   0xFFFF            no tone
//   600..2650         CTCSS in tenths of Hz (885 = 88.5 Hz)
//   0x2800..0x29FF    DCS normal,   w - 0x2800 the 9-bit code (three octal digits)
//   0xA800..0xA9FF    DCS inverted, w - 0xA800 the code
// Any other value reads as no tone.
constexpr uint16_t kNoToneWord = 0xFFFF;
constexpr uint16_t kCtcssMinWord = 600;
constexpr uint16_t kCtcssMaxWord = 2650;
constexpr uint16_t kDcsNormalBase = 0x2800;
constexpr uint16_t kDcsInvertedBase = 0xA800;
constexpr uint16_t kDcsCodeMask = 0x01FF;

// The tone text of a word: "88.5", "D023N", "D754I", or noneText.
QString QtDqtIicToChar(uint8_t high, uint8_t low, const QString& noneText);
inline QString ToneWordToText(uint16_t w, const QString& noneText) {
    return QtDqtIicToChar(static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w & 0xFF), noneText);
}

// The word of a tone text: noneText or "" → 0xFFFF; a number → its tenths (half to even);
// "D", three octal digits and "N" → normal DCS, any other fifth character → inverted.
// Texts of neither form (which the tone editor never lets through) store no tone.
uint16_t QtDqtCharToIic(const QString& text, const QString& noneText);

}  // namespace k6
