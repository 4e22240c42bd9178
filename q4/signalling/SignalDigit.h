#pragma once

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace q4 {

// A signalling code is a run of bytes in address order, one digit per byte, 0xFF after its last
// digit. Each field admits one set of digits; a byte outside the set has no text and is skipped
// on load, so a field only ever shows what it can store again.
enum class DigitSet {
    Dtmf,      // 0-9, A-D as 0x0-0xD, * as 0xE, # as 0xF
    Hex,       // 0-9, A-F as 0x0-0xF
    Decimal,   // 0-9
    FiveTone,  // 0-9, A-D as 0x0-0xD
    Text,      // one single-byte (Latin-1) character per byte, anything but 0xFF
};

constexpr uint8_t kNoDigit = 0xFF;

// The text of a stored code: bytes without a form in the set add nothing.
QString DigitsText(std::span<const uint8_t> bytes, DigitSet set);
// The width bytes of a code: characters with no form in the set are skipped, the rest stored in
// order up to width, then 0xFF up to width.
std::vector<uint8_t> DigitsBytes(const QString& text, DigitSet set, int width);

// The characters a box of this set takes from the keyboard (upper case).
QString DigitKeys(DigitSet set);

}  // namespace q4
