#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace k6 {

// Texts of the memory editor's hex grids.

// A painted byte: two upper-case hexadecimal digits (0x05 -> "05").
QString HexByteText(uint8_t value);

// The byte a typed cell text stands for: its leading hexadecimal digits, either case, blanks
// skipped, reading stops at the first other character; no digit gives 0. nullopt when the
// digits make more than one byte can hold.
std::optional<uint8_t> CellTextValue(const QString& text);

// The bits of the hexadecimal digits of a text, four per digit, other characters skipped
// ("1C" -> "00011100").
QString H_To_B(const QString& text);
// A bit text as a number: each character doubles the value and adds its digit (0 for a
// character that is no digit). Saturates instead of overflowing on very long texts.
qint64 B_To_D(const QString& bits);
// "B7:1 B6:0 B5:1 B4:1   B3:0 B2:0 B1:0 B0:1 " for 10110001.
QString B_To_BitShow(const QString& bits);

// The tip of the cell at an address: address, bits, bit view and decimal value on one line,
// the address's note on the next ("▓" a line break, "■" two blanks).
QString CellTipText(long address, const QString& cellText, const QString& note = {});

}  // namespace k6
