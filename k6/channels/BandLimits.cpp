/*
 * Validates the four band-limit boxes and carries an accepted set to the module's limits, the
 * FLASH image and the settings file. Texts come from the settings or the image into one shared
 * BandState; SolveFreBand works out the result without touching that state, and FreBandSol applies
 * it and signals the boxes. An edited text has to be in BandBoxes() before FreBandSol runs,
 * because FreBandSol reads it from there.
 */
#include "k6/channels/BandLimits.h"
#include "k6/channels/ChannelViews.h"

#include "k6/channels/BcdFreq.h"
#include "k6/channels/DecimalText.h"
#include "k6/link/Images.h"
#include "k6/link/Profile.h"
#include "k6/link/ReportError.h"
#include "k6/state/ProgramState.h"

#include <limits>

namespace k6 {
namespace {

struct BandState {
    BandLimits limits;
    BandBoxTexts boxes = BandBoxDefaults();
};

BandState& state() {
    return State().part<BandState>();
}

void notifyBoxes() {
    emit ChannelViewSignals().bandBoxesShown(state().boxes);
}

bool fitsInt32(qint64 v) {
    return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
}

// The range test reads a whole number into a 16-bit integer; a larger value is a failure.
constexpr qint64 kRangeTestLimit = 32767;

}  // namespace

BandLimits& FreBandLimit() {
    return state().limits;
}
BandBoxTexts& BandBoxes() {
    return state().boxes;
}

// Rounds f to each raster separately and keeps the closer result. For 14650600 the candidates are
// 14650500 (100 away) and 14650625 (25 away), so 14650625 wins. For 14651375 they are 14651500 and
// 14651250, both 125 away, and the strict comparison picks 14651250. The arithmetic stays in 64
// bits until the fit is checked.
std::optional<qint32> SnapToRaster(qint64 f) {
    const qint64 a = kRasterFine * DivRoundHalfEven(f, kRasterFine);
    const qint64 b = kRasterCoarse * DivRoundHalfEven(f, kRasterCoarse);
    const qint64 d = a > f ? a - f : f - a;
    const qint64 e = b > f ? b - f : f - b;
    const qint64 result = d < e ? a : b;  // a tie goes to the 6.25 kHz raster
    if (!fitsInt32(result)) return std::nullopt;
    return static_cast<qint32>(result);
}

// A text of "0" also gives 0, so the result alone does not tell a failure apart; only the report
// does.
qint32 ModifyTxRxFre(const QString& tenHzText) {
    const auto f = ScaledDecimal(tenHzText, 0);
    const auto snapped = f ? SnapToRaster(*f) : std::nullopt;
    if (!snapped) {
        ReportError(QStringLiteral("modChMem->ModifyTxRxFre:"));
        return 0;
    }
    return *snapped;
}

QString BandBoxFallback(int box) {
    switch (box) {
        case 0:
            return QStringLiteral("134.00000");
        case 1:
            return QStringLiteral("174.00000");
        case 2:
            return QStringLiteral("400.00000");
        default:
            return QStringLiteral("520.00000");
    }
}

BandBoxTexts BandBoxDefaults() {
    return {BandBoxFallback(0), BandBoxFallback(1), BandBoxFallback(2), BandBoxFallback(3)};
}

// The sign is split off first because padding and remainder work on the magnitude: -50 becomes
// "-000.00050".
QString FormatBandMHz(qint64 units) {
    const bool negative = units < 0;
    const qint64 magnitude = negative ? -units : units;
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / kUnitsPerMHz, 3, 10, QLatin1Char('0'))
        .arg(magnitude % kUnitsPerMHz, 5, 10, QLatin1Char('0'));
}

QString BandBoxChangeCheck(int box, const QString& text) {
    return ScaledDecimal(text, 0) ? text : BandBoxFallback(box);
}

FreBandOutcome SolveFreBand(const BandBoxTexts& input, int changed) {
    FreBandOutcome out;
    // Defaults go in first so that every early return below hands back ok = false with usable box
    // texts.
    out.boxes = BandBoxDefaults();
    if (changed < 0 || changed >= static_cast<int>(kBandLimitCount)) return out;
    BandBoxTexts boxes = input;

    // Only the changed box is range-tested; out of range it takes its default.
    const auto whole = ScaledDecimal(boxes[changed], 0);
    if (!whole || *whole > kRangeTestLimit || *whole < -kRangeTestLimit - 1) return out;
    // The test sees whole MHz while the box keeps its decimals: "133.6" rounds to 134, passes, and
    // goes on as 13360000.
    if (*whole < kBandBoxMinMHz || *whole > kBandBoxMaxMHz) boxes[changed] = BandBoxFallback(changed);

    // Every box onto the raster.
    std::array<qint32, kBandLimitCount> s{};
    // The snapped values stay in s for the comparisons that follow, while boxes gets the texts;
    // the later repairs change the texts alone.
    for (std::size_t k = 0; k < kBandLimitCount; ++k) {
        const auto units = ScaledDecimal(boxes[k], 5);
        const auto snapped = units ? SnapToRaster(*units) : std::nullopt;
        if (!snapped) return out;
        s[k] = *snapped;
        boxes[k] = FormatBandMHz(s[k]);
    }

    // Order repair of the changed box's pair only.
    switch (changed) {
        // The edited box gives way and takes its partner's value: VL 180 against VH 174 becomes
        // "174.00000".
        case 0:
            if (s[0] > s[1]) boxes[0] = FormatBandMHz(s[1]);
            break;
        case 1:
            if (s[0] > s[1]) boxes[1] = FormatBandMHz(s[0]);
            break;
        case 2:
            if (s[2] > s[3]) boxes[2] = FormatBandMHz(s[3]);
            break;
        default:
            if (s[2] > s[3]) boxes[3] = FormatBandMHz(s[2]);
            break;
    }

    // Bands overlapping (tested on the values before the repair): all defaults.
    if (s[1] > s[2]) boxes = BandBoxDefaults();

    // The limits are what the boxes now show. Only the changed box was range-tested, so a
    // limit that eight BCD digits cannot hold (a hand-edited settings file) fails the whole
    // check rather than leaving an erased limit in the image.
    std::array<qint32, kBandLimitCount> limits{};
    // Reads the texts again, as s still holds the values from before the repair or reset.
    for (std::size_t k = 0; k < kBandLimitCount; ++k) {
        const auto units = ScaledDecimal(boxes[k], 5);
        if (!units || *units < 0 || *units > kBcdFreqMax) return out;
        limits[k] = static_cast<qint32>(*units);
    }
    out.ok = true;
    out.boxes = boxes;
    out.limits = {limits[0], limits[1], limits[2], limits[3]};
    return out;
}

void WriteBandLimits(ImageView flash, const BandLimits& limits) {
    const std::array<qint32, kBandLimitCount> v{limits.vl, limits.vh, limits.ul, limits.uh};
    for (std::size_t k = 0; k < kBandLimitCount; ++k) WriteBcdFreq(flash, kBandLimitBase + 4 * k, v[k]);
}

// One limit that is not decimal digits rejects all four, so callers never see a partly read set.
std::optional<BandLimits> ReadBandLimits(ImageView flash) {
    std::array<qint32, kBandLimitCount> v{};
    for (std::size_t k = 0; k < kBandLimitCount; ++k) {
        const auto f = ReadBcdFreq(flash, kBandLimitBase + 4 * k);
        if (!f) return std::nullopt;
        v[k] = *f;
    }
    return BandLimits{v[0], v[1], v[2], v[3]};
}

QString BandSettingsKey(int box) {
    return QStringLiteral("FreBandFre%1").arg(box);
}

QString BandSettingsDefault(int box) {
    static const std::array<QString, kBandLimitCount> defaults{
        QStringLiteral("136.00000"), QStringLiteral("174.00000"), QStringLiteral("400.00000"),
        QStringLiteral("470.00000")};
    return defaults[static_cast<std::size_t>(box) % kBandLimitCount];
}

// Fills the boxes only; limits and image stay as they are until FreBandSol runs. An absent UH key
// gives 470 MHz through BandSettingsDefault, but a UH text that is no number gives 520 through
// BandBoxChangeCheck.
void LoadBandBoxesFromSettings() {
    for (int k = 0; k < static_cast<int>(kBandLimitCount); ++k) {
        const QString text =
            ReadProfileString(QString::fromLatin1(kBandSettingsSection), BandSettingsKey(k),
                              BandSettingsDefault(k), kBandSettingsLength + 1, SettingsFilePath());
        state().boxes[static_cast<std::size_t>(k)] = BandBoxChangeCheck(k, text);
    }
    notifyBoxes();
}

void FreBandSol(int i) {
    const FreBandOutcome outcome = SolveFreBand(state().boxes, i);
    // Stored before ok is tested, since a failed check must also leave its defaults in the boxes.
    state().boxes = outcome.boxes;
    if (!outcome.ok) {
        ReportError(QStringLiteral("modChMem->FreBandSol"));
        notifyBoxes();
        return;
    }
    state().limits = outcome.limits;
    WriteBandLimits(FlashView(), outcome.limits);
    for (int k = 0; k < static_cast<int>(kBandLimitCount); ++k)
        WriteProfileString(QString::fromLatin1(kBandSettingsSection), BandSettingsKey(k),
                           state().boxes[static_cast<std::size_t>(k)], SettingsFilePath());
    notifyBoxes();
}

void ShowFreRange() {
    const auto limits = ReadBandLimits(FlashView());
    if (!limits) {
        state().boxes = BandBoxDefaults();
        ReportError(QStringLiteral("modChMem->ShowFreRange"));
        notifyBoxes();
        return;
    }
    state().boxes = {FormatBandMHz(limits->vl), FormatBandMHz(limits->vh), FormatBandMHz(limits->ul),
                     FormatBandMHz(limits->uh)};
    // Each pass range-tests one box, so four passes cover them all. An image with VL at 50 MHz
    // comes out of pass 0 with 134 MHz, and that pass already writes the new value back to the
    // image and the settings.
    for (int k = 0; k < static_cast<int>(kBandLimitCount); ++k) FreBandSol(k);
}

}  // namespace k6
