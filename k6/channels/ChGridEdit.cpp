/*
 * Turns entries typed for a channel into the values that are stored. Frequencies are snapped and
 * pulled into the given bands, tones are brought to one CTCSS or DCS spelling, and names are
 * encoded into both image and table. The parsing functions only return a result and leave storing
 * it to the caller, while StoreChannelName writes directly.
 */
#include "k6/channels/ChGridEdit.h"

#include <QRegularExpression>

#include "k6/channels/ChRecordCodec.h"
#include "k6/channels/ChannelMemory.h"
#include "k6/channels/DecimalText.h"
#include "k6/channels/NameCodec.h"
#include "k6/link/Images.h"
#include "k6/link/LinkHost.h"
#include "k6/state/ProgramState.h"

#include <algorithm>

namespace k6 {
namespace {

constexpr int kFreqScale = 5;  // MHz → 10 Hz units
constexpr int kToneScale = 1;  // Hz → tenths
constexpr qint64 kCtcssLowest = 600;
constexpr qint64 kCtcssHighest = 2650;
constexpr int kDcsDigits = 3;

bool isOctalDigit(QChar c) {
    return c >= u'0' && c <= u'7';
}

// "D" + three octal digits starting at `from` + the polarity read at from + 3.
std::optional<QString> dcsText(const QString& t, int from) {
    // Checking the length first keeps the indexing below in range. From 0, "023" gives "D023N";
    // from 1, "D023i" gives "D023I".
    if (t.size() < from + kDcsDigits) return std::nullopt;
    for (int k = 0; k < kDcsDigits; ++k)
        if (!isOctalDigit(t[from + k])) return std::nullopt;
    QChar polarity = u'N';
    const int at = from + kDcsDigits;
    if (at < t.size() && (t[at] == u'I' || t[at] == u'i')) polarity = u'I';
    return u'D' + t.mid(from, kDcsDigits) + polarity;
}

}  // namespace

// Accepts "5.", ".5" and surrounding blanks, but not ".", an empty text or an exponent as in
// "1e3".
bool IsPlainNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

FreqEntry ParseChannelFrequency(const QString& text, const BandLimits& bands) {
    if (!IsPlainNumber(text)) return {FreqEntry::NotANumber, 0};
    const std::optional<qint64> raw = ScaledDecimal(text, kFreqScale);
    const std::optional<qint32> snapped = raw ? SnapToRaster(*raw) : std::nullopt;
    if (!snapped) return {};
    qint32 v = std::clamp(*snapped, kChannelFreqMin, kChannelFreqMax);
    // With bands of 134..174 and 400..520 MHz, 20000000 in the gap moves up to 40000000, and
    // 17400000 moves down to 17399750, as the margin at a band's top is not accepted.
    if (!bands.accepts(v)) {
        const qint32 vhfTop = bands.vh - kBandTopMargin;
        const qint32 uhfTop = bands.uh - kBandTopMargin;
        if (v < bands.vl)
            v = bands.vl;
        else if (vhfTop < v && v <= bands.vh)
            v = vhfTop;
        else if (bands.vh < v && v < bands.ul)
            v = bands.ul;
        else if (v > uhfTop)
            v = uhfTop;
    }
    // Limits that leave no room (never applied ones, or a band narrower than its margin)
    // give nothing to repair into.
    if (!bands.accepts(v)) return {};
    return {FreqEntry::Value, v};
}

std::optional<QString> NormaliseToneEntry(const QString& text) {
    // CTCSS is tried first, so "100" becomes "100.0" and not a DCS code; "023" is 230 tenths,
    // below 600, and becomes "D023N".
    if (IsPlainNumber(text)) {
        const std::optional<qint64> v = ScaledDecimal(text, kToneScale);
        if (v && kCtcssLowest <= *v && *v <= kCtcssHighest)
            return QStringLiteral("%1.%2").arg(*v / 10).arg(*v % 10);
        const std::optional<QString> dcs = dcsText(text, 0);
        if (!dcs) return std::nullopt;
        return dcs->left(1 + kDcsDigits) + u'N';
    }
    // Only a capital D is skipped; "d023" fails because its first character is no octal digit.
    if (text.startsWith(u'D')) return dcsText(text, 1);
    return dcsText(text, 0);
}

// The second group counts from 1 again: row 129 is "BCH-001".
QString NewChannelName(int row) {
    return row <= kChGroupSize ? QStringLiteral("ACH-%1").arg(row, 3, 10, QLatin1Char('0'))
                               : QStringLiteral("BCH-%1").arg(row - kChGroupSize, 3, 10, QLatin1Char('0'));
}

QString PlainChannelName(int row) {
    return QStringLiteral("CH-%1").arg(row, 3, 10, QLatin1Char('0'));
}

// With count 4 the values run 0, 1, 2, 3, 0; a value beyond the options also restarts at 0.
int NextOptionValue(int value, int count) {
    return value >= count - 1 ? 0 : value + 1;
}

void StoreChannelName(int ch, const QString& text) {
    if (ch < 1 || ch > kChannelCount) return;
    // Leaves the codes in the shared ChNameCode(), so the loop must read them before another name
    // is encoded.
    ChNameCharSol(text, kChNamePlaces);
    const std::size_t slot = ChNameSlotAddr(ch);
    auto& codes = ChNameDat()[static_cast<std::size_t>(ch - 1)];
    for (std::size_t i = 0; i < static_cast<std::size_t>(kChNamePlaces); ++i) {
        const auto code = static_cast<uint8_t>(ChNameCode()[i]);
        FlashView().setU8(slot + i, code);
        codes[i] = code;
    }
    ShowFlashEdits(static_cast<int>(slot), static_cast<int>(slot + kChNameSlotSize - 1));
}

CustomFreRangeValues& CustomFreRange() {
    return State().part<CustomFreRangeValues>();
}

std::optional<CustomFreRangeValues> CheckCustomFreRange(const QString& lower, const QString& upper) {
    if (!IsPlainNumber(lower) || !IsPlainNumber(upper)) return std::nullopt;
    const std::optional<qint64> lo = ScaledDecimal(lower, kFreqScale);
    const std::optional<qint64> hi = ScaledDecimal(upper, kFreqScale);
    if (!lo || !hi) return std::nullopt;
    // Tested in 64 bits before the values are narrowed to qint32. Equal bounds are accepted, and
    // neither value is put on the raster.
    const auto inRange = [](qint64 f) { return kCustomFreLowest <= f && f <= kCustomFreHighest; };
    if (!inRange(*lo) || !inRange(*hi) || *hi < *lo) return std::nullopt;
    return CustomFreRangeValues{static_cast<qint32>(*lo), static_cast<qint32>(*hi), kCustomFreLowest,
                                kCustomFreCeiling};
}

}  // namespace k6
