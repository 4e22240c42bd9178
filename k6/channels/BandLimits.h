#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "k6/link/ImageView.h"

namespace k6 {

// Band-limit area of the FLASH image: four BcdFreq limits, then the model byte.
//   0xE700 VL  0xE704 VH  0xE708 UL  0xE70C UH   (VHF low/high, UHF low/high)
//   0xE710 model byte (index of the channel window's model entry)
constexpr std::size_t kBandLimitBase = 0xE700;
constexpr std::size_t kBandLimitCount = 4;
constexpr std::size_t kModelByteAddr = 0xE710;

// Frequencies are integers in 10 Hz units.
constexpr qint32 kRasterFine = 250;    // 2.5 kHz
constexpr qint32 kRasterCoarse = 625;  // 6.25 kHz
constexpr qint32 kUnitsPerMHz = 100000;
// A channel is accepted from a band's lower limit up to this far below its upper limit.
constexpr qint32 kBandTopMargin = 250;

// The limits last applied (FreBandLimit) and the ranges derived from them (BandRange).
struct BandLimits {
    qint32 vl = 0, vh = 0, ul = 0, uh = 0;

    bool vhfAccepts(qint32 f) const { return vl <= f && f <= vh - kBandTopMargin; }
    bool uhfAccepts(qint32 f) const { return ul <= f && f <= uh - kBandTopMargin; }
    bool accepts(qint32 f) const { return vhfAccepts(f) || uhfAccepts(f); }
    // (VL, VH - 250), (VL, VH), (UL, UH - 250), (UL, UH).
    std::array<qint32, 8> range() const {
        return {vl, vh - kBandTopMargin, vl, vh, ul, uh - kBandTopMargin, ul, uh};
    }
    bool operator==(const BandLimits&) const = default;
};

// Module data of the channel memory; both change only through FreBandSol.
BandLimits& FreBandLimit();
inline std::array<qint32, 8> BandRange() {
    return FreBandLimit().range();
}

// The nearer of the 2.5 kHz and 6.25 kHz raster values to f (a tie goes to 6.25 kHz).
// nullopt when the result does not fit a signed 32-bit number.
std::optional<qint32> SnapToRaster(qint64 f);
// The same, for a frequency given as decimal text in 10 Hz units; reports through
// ReportError and returns 0 when the text is no number or the result does not fit.
qint32 ModifyTxRxFre(const QString& tenHzText);

// ---- The four band boxes (box 0 VL, 1 VH, 2 UL, 3 UH), texts in MHz "000.00000".
using BandBoxTexts = std::array<QString, kBandLimitCount>;

// The boxes' fallbacks and range: 134, 174, 400, 520 MHz; a box value must round to 134..520.
QString BandBoxFallback(int box);
BandBoxTexts BandBoxDefaults();
constexpr int kBandBoxMinMHz = 134;
constexpr int kBandBoxMaxMHz = 520;

// Units of 10 Hz as MHz with three integer and five decimal digits ("146.51250").
QString FormatBandMHz(qint64 units);

// A box's change check: a text that is not a number becomes the box's fallback.
QString BandBoxChangeCheck(int box, const QString& text);

// Outcome of validating the four boxes after box `changed` was edited.
struct FreBandOutcome {
    bool ok = false;     // false: a box held no usable or storable number; boxes hold the defaults
    BandBoxTexts boxes;  // the texts the boxes show afterwards
    BandLimits limits;   // the limits to apply (valid when ok)
};
// Range test of the changed box, raster snap of all four, order repair of the changed pair,
// overlap reset. Pure: touches no image, setting or module data.
FreBandOutcome SolveFreBand(const BandBoxTexts& boxes, int changed);

// The module's band boxes: the channel window shows these texts; FreBandSol and ShowFreRange
// tell it through ChannelViews::bandBoxesShown whenever they have set them.
BandBoxTexts& BandBoxes();

// Validates the module's boxes after box i changed and, on success, applies the limits:
// FreBandLimit, the band-limit area of the image, [Setting] FreBandFre0..3. On failure the
// boxes take their defaults, the error is reported and everything else keeps its value.
void FreBandSol(int i);
// Image to boxes, then FreBandSol(0..3). A limit whose bytes are no decimal digits (a fresh
// area of 0xFF) puts the boxes at their defaults, reports, and applies nothing.
void ShowFreRange();

// Band limits as BcdFreq in the image.
void WriteBandLimits(ImageView flash, const BandLimits& limits);
std::optional<BandLimits> ReadBandLimits(ImageView flash);

// Settings keys of the four box texts, section [Setting], and the values start-up reads
// when the keys are absent (the boxes' own fallbacks differ for UH: 470 against 520 MHz).
constexpr const char* kBandSettingsSection = "Setting";
QString BandSettingsKey(int box);  // "FreBandFre0".."FreBandFre3"
QString BandSettingsDefault(int box);
constexpr int kBandSettingsLength = 14;
// Start-up's step: reads the four keys into the module's boxes through the change check.
void LoadBandBoxesFromSettings();

}  // namespace k6
