/*
 * Turns a typed MHz text into a frequency in 10 Hz units, using integers throughout so that no
 * binary rounding can shift the raster choice. SnapFrequency reads the text into an exact
 * fraction, checks it against the two bands of its set, rounds it to both rasters and keeps the
 * nearer result. Unreadable or out-of-band text ends in the fallback. OnUhfSide shares only the
 * leading-number reader.
 */
#include "q4/channels/FrequencySnap.h"

namespace q4 {
namespace {

// Whole MHz above this cannot be a radio frequency and would overflow the exact arithmetic.
constexpr int64_t kMaxWholeMHz = 99999;
// Decimals beyond these cannot change the raster choice of a typed frequency.
constexpr int kMaxDecimals = 13;
constexpr int kUnitDecimals = 5;  // 1 MHz = 10^5 units of 10 Hz
constexpr int64_t kRaster25 = 250;
constexpr int64_t kRaster625 = 625;

int64_t Pow10(int n) {
    int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

bool IsBlank(QChar c) {
    return c == QChar(' ') || c == QChar('\t') || c == QChar('\n') || c == QChar('\r');
}

// Up to five decimals fit whole units and keep the denominator at 1; each further one multiplies
// it by ten. For 1.2345678, extra is 2 and the result is 12345678 / 100, or 123456.78 units.
ExactFrequency MakeExact(int64_t whole, int64_t fraction, int decimals) {
    const int extra = decimals > kUnitDecimals ? decimals - kUnitDecimals : 0;
    const int64_t denominator = Pow10(extra);
    const int64_t numerator =
        whole * Pow10(kUnitDecimals) * denominator + fraction * Pow10(kUnitDecimals + extra - decimals);
    return {numerator, denominator};
}

// 100000 MHz lies above any int16_t band limit, so the band check refuses it.
ExactFrequency TooHigh() {
    return {(kMaxWholeMHz + 1) * Pow10(kUnitDecimals), 1};
}

// Leading-number rule with "." as the decimal point.
ExactFrequency ReadLeadingNumber(const QString& text) {
    int64_t whole = 0;
    int64_t fraction = 0;
    int decimals = 0;
    bool afterPoint = false;
    for (QChar c : text) {
        // Blanks are skipped between digits too, so "14 5.5" reads as 145.5.
        if (IsBlank(c)) continue;
        if (c == QChar('.') && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (c < QChar('0') || c > QChar('9')) break;
        const int digit = c.unicode() - '0';
        if (!afterPoint) {
            whole = whole * 10 + digit;
            if (whole > kMaxWholeMHz) return TooHigh();
        } else if (decimals < kMaxDecimals) {
            fraction = fraction * 10 + digit;
            ++decimals;
        }
    }
    return MakeExact(whole, fraction, decimals);
}

// Round numerator / (step * denominator) to the nearest whole number, halves up.
int64_t NearestOnRaster(const ExactFrequency& f, int64_t step) {
    const int64_t span = step * f.denominator;
    // Adding half a span before the truncating division rounds halves up, which holds because the
    // numerator is not negative.
    return step * ((2 * f.numerator + span) / (2 * span));
}

// The result is scaled by f's denominator, so only distances from the same f can be compared.
int64_t Distance(const ExactFrequency& f, int64_t units) {
    const int64_t d = f.numerator - units * f.denominator;
    return d < 0 ? -d : d;
}

bool InBand(const ExactFrequency& f, int16_t low, int16_t high) {
    const int64_t scale = Pow10(kUnitDecimals) * f.denominator;
    return f.numerator >= low * scale && f.numerator < high * scale;
}

}  // namespace

std::optional<ExactFrequency> ReadFrequencyText(const QString& text) {
    if (text.isEmpty()) return ExactFrequency{};
    if (text.contains(QChar('.'))) return ReadLeadingNumber(text);
    QString digits = text.trimmed();
    digits.remove(QChar(','));
    if (digits.isEmpty()) return std::nullopt;
    int64_t whole = 0;
    for (QChar c : digits) {
        if (c < QChar('0') || c > QChar('9')) return std::nullopt;
        whole = whole * 10 + (c.unicode() - '0');
        if (whole > kMaxWholeMHz) return TooHigh();
    }
    return MakeExact(whole, 0, 0);
}

bool InBands(const ExactFrequency& f, BandLimitSet set, const BandArray& bandMin, const BandArray& bandMax) {
    const int s = static_cast<int>(set);
    return InBand(f, bandMin[s], bandMax[s]) || InBand(f, bandMin[s + 2], bandMax[s + 2]);
}

bool InBands(Frequency10Hz f, BandLimitSet set, const BandArray& bandMin, const BandArray& bandMax) {
    return InBands(ExactFrequency{f.value, 1}, set, bandMin, bandMax);
}

Frequency10Hz SnapFrequency(const QString& text, BandLimitSet set, const BandArray& bandMin,
                            const BandArray& bandMax) {
    const int16_t fallbackMHz = bandMin[static_cast<int>(set)];
    const Frequency10Hz fallback{fallbackMHz > 0 ? static_cast<uint32_t>(fallbackMHz) * kUnitsPerMHz : 0};
    const std::optional<ExactFrequency> f = ReadFrequencyText(text);
    if (!f || !InBands(*f, set, bandMin, bandMax)) return fallback;
    // For 145.00625, or 14500625 units, the 250 raster gives 14500750, 125 away, and the 625
    // raster matches exactly, so b wins.
    const int64_t a = NearestOnRaster(*f, kRaster25);
    const int64_t b = NearestOnRaster(*f, kRaster625);
    const int64_t winner = Distance(*f, b) < Distance(*f, a) ? b : a;
    // The band check keeps the value below 32767 MHz, which fits 32 bits in 10 Hz units.
    return {static_cast<uint32_t>(winner)};
}

bool OnUhfSide(const QString& frequencyText) {
    const ExactFrequency f = ReadLeadingNumber(frequencyText);
    // Cross-multiplying keeps the test exact: 174.000001 compares 174000001 with 174000000 and
    // counts as UHF.
    return f.numerator > static_cast<int64_t>(kCrossBandLimit) * f.denominator;
}

}  // namespace q4
