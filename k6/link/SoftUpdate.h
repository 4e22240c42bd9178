#pragma once

#include <QString>

#include <cstdint>
#include <span>

namespace k6 {

// Whether the write flow updates the radio's firmware: it compares the software ID the radio
// reports (RadioId bytes 0-4: version in BCD, year and month, day, a spare byte, software code)
// with the newest carried version of the radio's software code.

// The ID text a radio counts with: two upper-case hexadecimal digits per byte of RadioId bytes
// 0-4, or "0000000000" when the ID cannot be a real one (version 100 or more, year below 0x25,
// month 0 or above 12, day 0 or above 31) or the radio asks for new software (firmFlag).
QString RadioSoftIdText(std::span<const uint8_t> radioId, bool firmFlag);
inline const QString kNoSoftIdText = QStringLiteral("0000000000");

// True when the radio's text differs from the newest and its date part (the first six digits
// read as a hexadecimal number; an empty or malformed text counts as 0) is older.
bool SoftUpdateNeeded(const QString& radioText, const QString& newestText);

}  // namespace k6
