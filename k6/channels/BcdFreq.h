#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "k6/link/ImageView.h"

namespace k6 {

// BcdFreq: a frequency in 10 Hz units as 8 packed BCD digits, least significant pair first.
//   byte 0: d7 d8   byte 1: d5 d6   byte 2: d3 d4   byte 3: d1 d2   (d1 most significant)
// FF FF FF FF means no frequency. 146.525 MHz = 14 652 500 is stored 00 25 65 14.
constexpr std::size_t kBcdFreqSize = 4;
constexpr qint32 kNoFreq = -1;
constexpr qint32 kBcdFreqMax = 99999999;

// The eight digits as a number; nullopt when any nibble is not a decimal digit or the four
// bytes do not all lie inside the image.
std::optional<qint32> ReadBcdFreq(ImageView m, std::size_t addr);
// Writes value as eight digits with leading zeros; kNoFreq, and any value that eight digits
// cannot hold, is written as FF FF FF FF. Nothing is written, and false returned, unless all
// four bytes lie inside the image.
bool WriteBcdFreq(ImageView m, std::size_t addr, qint32 value);

}  // namespace k6
