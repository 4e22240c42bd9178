/*
 * Converts FM presets between packed BCD bytes and the MHz text of a cell, and corrects typed
 * entries. Text is parsed into integer units of 1e-8 MHz, so no floating-point rounding enters;
 * results are cut to 10 Hz for display and storage. CommitFmText does the range check and
 * snapping. FmPresetBytes does neither, so it expects text that was already committed.
 */
#include "q4/signalling/FmPresets.h"

namespace q4 {
namespace {

constexpr int64_t kUnitsPerMhz = 100'000'000;  // parse precision: 1e-8 MHz
constexpr int64_t kStep = 250'000;             // 2.5 kHz
constexpr int64_t kMin = 76 * kUnitsPerMhz;
constexpr int64_t kMax = 107'975'000'00;  // 107.975 MHz
constexpr int64_t kTenHz = 1'000;         // 10 Hz in parse units

// 8810250 splits into 88 and 10250 and gives "88.10250"; the padding keeps leading zeros of the
// fraction.
QString FormatTenHz(int64_t tenHz) {
    return QStringLiteral("%1.%2").arg(tenHz / 100'000).arg(tenHz % 100'000, 5, 10, QLatin1Char('0'));
}

// A leading decimal number in 1e-8 MHz; nullopt when the text begins with none.
std::optional<int64_t> ParseMhz(QString text) {
    if (!text.contains(QLatin1Char('.'))) text.replace(QLatin1Char(','), QLatin1Char('.'));
    int64_t whole = 0, fraction = 0;
    int i = 0, digits = 0;
    // The cap keeps a long digit run from overflowing, here and in the final multiplication.
    for (; i < text.size() && text[i].isDigit(); ++i, ++digits)
        whole = std::min<int64_t>(whole * 10 + text[i].digitValue(), 1'000'000);
    int scale = 0;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        for (++i; i < text.size() && text[i].isDigit(); ++i, ++digits) {
            if (scale < 8) {
                fraction = fraction * 10 + text[i].digitValue();
                ++scale;
            }
        }
    }
    if (digits == 0) return std::nullopt;
    for (; scale < 8; ++scale) fraction *= 10;
    return whole * kUnitsPerMhz + fraction;
}

}  // namespace

QString FmPresetText(std::span<const uint8_t> bytes) {
    int64_t tenHz = 0;
    for (uint8_t b : bytes) {
        for (int nibble : {b >> 4, b & 0x0F}) {
            // Leaves both loops and keeps the digits read so far: 08 81 02 5F gives 881025, shown
            // as "8.81025".
            if (nibble > 9) goto done;
            tenHz = tenHz * 10 + nibble;
        }
    }
done:
    return tenHz == 0 ? QString() : FormatTenHz(tenHz);
}

std::array<uint8_t, kFmPresetSize> FmPresetBytes(const QString& text) {
    std::array<uint8_t, kFmPresetSize> out;
    out.fill(0xFF);
    const std::optional<int64_t> mhz = ParseMhz(text);
    if (text.isEmpty() || !mhz) return out;
    int64_t tenHz = std::min<int64_t>(*mhz / kTenHz, 99'999'999);
    // Fills from the last byte, two digits a time: 8810250 becomes 08 81 02 50.
    for (int i = kFmPresetSize - 1; i >= 0; --i) {
        const int lo = static_cast<int>(tenHz % 10);
        const int hi = static_cast<int>(tenHz / 10 % 10);
        out[i] = static_cast<uint8_t>(hi << 4 | lo);
        tenHz /= 100;
    }
    return out;
}

FmCommit CommitFmText(const QString& typed) {
    if (typed.isEmpty()) return {};
    const std::optional<int64_t> mhz = ParseMhz(typed);
    if (!mhz || *mhz < kMin) return {FormatTenHz(kMin / kTenHz), true};
    if (*mhz > kMax) return {FormatTenHz(kMax / kTenHz), true};
    // 88.10130 becomes 88.10250. Both limits lie on the raster, so rounding cannot leave the
    // range.
    const int64_t snapped = (*mhz + kStep / 2) / kStep * kStep;  // halves away from zero
    return {FormatTenHz(snapped / kTenHz), false};
}

}  // namespace q4
