#pragma once

#include <QChar>
#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace k6 {

// The radio keeps a few short texts (information messages, read/write codes) as runs of 16-bit
// character codes, low byte first. A code indexes CharCodeTable: an ASCII block at 0..127 and the
// CJK ideographs U+4E00..U+9FA5 in code-point order at 1000..21901; 128..999 are empty.
using RadioCharCode = uint16_t;

constexpr int kCharCodeLast = 21901;
constexpr int kCharCodeCount = kCharCodeLast + 1;
// Stored for a character that has no entry; it and every higher value decode to nothing.
constexpr RadioCharCode kNoCharCode = 21902;
constexpr int kFirstIdeographCode = 1000;
constexpr char16_t kFirstIdeograph = 0x4E00;

using CharCodeEntries = std::array<QString, kCharCodeCount>;

// A copy of the whole table; every entry is empty until BuildCharCodeTable has run.
CharCodeEntries CharCodeTable();

// Fills the table once at start-up; running it again leaves the same table.
void BuildCharCodeTable();

// The entry of a code up to 21901, nothing for any higher value.
QString DecodeRadioChar(RadioCharCode code);

// The lowest code whose entry is exactly the character; kNoCharCode when none is.
RadioCharCode EncodeRadioChar(QChar ch);

// Joins the decoded characters of the field's codes (two bytes each, low byte first); a code that
// decodes to nothing leaves no gap.
QString DecodeRadioText(std::span<const uint8_t> field);

// Stores one code per character into the field's positions (two bytes each, low byte first):
// positions past the end of the text take a space (code 0), characters past the last position are
// not stored.
void EncodeRadioText(const QString& text, std::span<uint8_t> field);

}  // namespace k6
