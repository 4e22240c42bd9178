#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

#include "q4/channels/ChannelRecord.h"

namespace q4 {

// Band limits in whole MHz: index 0 RX UHF, 1 TX UHF, 2 RX VHF, 3 TX VHF.
using BandArray = std::array<int16_t, 4>;

// Which pair of bands a frequency is checked against: entry s is the set's UHF band, s + 2 its VHF band.
enum class BandLimitSet : uint8_t { Receive = 0, Transmit = 1 };

// A number read from a frequency text, exactly: value = numerator / denominator MHz * 100000,
// that is numerator / denominator units of 10 Hz.
struct ExactFrequency {
    int64_t numerator = 0;
    int64_t denominator = 1;
};

// Reads a typed frequency in MHz without binary floating point. A text containing "." is read
// by the leading-number rule (blanks skipped, reading stops at the first character that cannot
// continue the number); a text without "." is a whole number in which "," groups digits.
// nullopt when the text without "." is not a number.
std::optional<ExactFrequency> ReadFrequencyText(const QString& text);

// True when f lies in [min, max) of band s or of band s + 2.
bool InBands(const ExactFrequency& f, BandLimitSet set, const BandArray& bandMin, const BandArray& bandMax);
bool InBands(Frequency10Hz f, BandLimitSet set, const BandArray& bandMin, const BandArray& bandMax);

// The typed text checked against the set's bands and moved to the nearer of the 2.5 kHz and
// 6.25 kHz rasters (halves go up, a tie goes to 2.5 kHz). Anything else gives the lower limit of
// the set's UHF band. Never fails.
Frequency10Hz SnapFrequency(const QString& text, BandLimitSet set, const BandArray& bandMin,
                            const BandArray& bandMax);

// The cross-band boundary: above 174 MHz is the UHF side; 174 and below, and an empty text, VHF.
constexpr uint32_t kCrossBandLimit = 174 * kUnitsPerMHz;
constexpr uint32_t kUhfFloor = 400 * kUnitsPerMHz;
bool OnUhfSide(const QString& frequencyText);

}  // namespace q4
