#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace q4 {

// FmPresetTable 0x850-0x8B3: 25 presets of 4 bytes, each a frequency in 10 Hz as 8 BCD digits,
// most significant first; FF FF FF FF empty. 0x839 is the preset the radio starts on.
constexpr int kFmPresetTable = 0x850;
constexpr int kFmPresetCount = 25;
constexpr int kFmPresetSize = 4;
constexpr int kFmSelectedPreset = 0x839;

// The cell text of a preset: MHz with five decimals, empty when its digits read as 0 (a nibble
// above 9 ends the number).
QString FmPresetText(std::span<const uint8_t> bytes);
// The bytes of a cell text as it is shown ("88.10250"); empty text -> FF FF FF FF.
std::array<uint8_t, kFmPresetSize> FmPresetBytes(const QString& text);

struct FmCommit {
    QString text;             // what the cell shows
    bool outOfRange = false;  // the entry was replaced by a limit: the user is told
};
// A typed entry brought onto the 2.5 kHz raster of 76-107.975 MHz. A "," with no "." is the
// decimal point; a text that is no number becomes 76.
FmCommit CommitFmText(const QString& typed);

}  // namespace q4
