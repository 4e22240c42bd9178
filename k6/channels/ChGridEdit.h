#pragma once

#include <QString>

#include <array>
#include <optional>

#include "k6/channels/BandLimits.h"

namespace k6 {

// Rules of editing in the channel grid, apart from the window that applies them.

// Every frequency a channel may hold lies between these, in 10 Hz units (100 and 999 MHz).
constexpr qint32 kChannelFreqMin = 10000000;
constexpr qint32 kChannelFreqMax = 99900000;

// A typed RX or TX frequency: a number of MHz snapped to the raster, clamped, repaired into a
// band; or no number at all, which empties the channel (RX) or removes TX; or a number that
// cannot be stored (too large to count, or no band to repair it into), which is refused.
struct FreqEntry {
    enum Kind { Value, NotANumber, Refused };
    Kind kind = Refused;
    qint32 value = 0;  // 10 Hz units, when kind is Value
};
FreqEntry ParseChannelFrequency(const QString& text, const BandLimits& bands);

// A plain signed decimal number ("146.523", "-5", ".5"); the grid's test of a number.
bool IsPlainNumber(const QString& text);

// The free tone entry: a CTCSS tone 60.0..265.0 Hz ("88.5", "100.0"), or a DCS code of three
// octal digits with N or I ("D023N", "D754I"); nullopt when the text is neither.
std::optional<QString> NormaliseToneEntry(const QString& text);

// Names given to a new channel (ACH-005, BCH-002) and by a double click (CH-200).
QString NewChannelName(int row);
QString PlainChannelName(int row);

// An option stepped by a double click: 0 after the last of `count` choices.
int NextOptionValue(int value, int count);

// Channel ch's name cell text into the name codes, the table and its name slot in the image
// (byte 7 of the slot kept).
void StoreChannelName(int ch, const QString& text);

// The custom frequency range (CustomFreRange): lower, upper, lowest and highest allowed.
constexpr qint32 kCustomFreLowest = 12000000;   // 120 MHz
constexpr qint32 kCustomFreHighest = 52000000;  // 520 MHz, the accepted top
constexpr qint32 kCustomFreCeiling = 55000000;  // 550 MHz, stored as the highest allowed value
using CustomFreRangeValues = std::array<qint32, 4>;
CustomFreRangeValues& CustomFreRange();
constexpr CustomFreRangeValues kCustomFreDefault{kCustomFreLowest, kCustomFreHighest, kCustomFreLowest,
                                                 kCustomFreCeiling};
// The range of two typed limits in MHz; nullopt when one is no number, out of 120..520 MHz,
// or the upper lies below the lower.
std::optional<CustomFreRangeValues> CheckCustomFreRange(const QString& lower, const QString& upper);

}  // namespace k6
