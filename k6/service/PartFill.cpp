/*
 * Turns the texts of a part fill into numbers and writes one byte value over an address range of
 * an image, both ends included. FillAddress reports a text without digits as nullopt, and
 * FillRange accepts such optionals as they come, so the caller need not test them first. A refused
 * fill becomes a message through FillRefusalText.
 */
#include "k6/service/PartFill.h"

#include <algorithm>

#include "k6/service/HexGridText.h"

namespace k6 {

namespace {
constexpr long kInRamFillFirst = 0x30;
constexpr long kInRamFillLast = 0xFF;
constexpr long kExtRamFillLast = 0xAFF;
constexpr qint64 kByteMax = 0xFF;
}  // namespace

std::optional<uint8_t> FillValue(const QString& text, FillFormat format) {
    qint64 v = 0;
    switch (format) {
        case FillFormat::Hex:
            v = B_To_D(H_To_B(text));
            break;
        case FillFormat::Bin:
            v = B_To_D(text);
            break;
        case FillFormat::Dec: {
            const QString t = text.trimmed();
            if (t.isEmpty()) return std::nullopt;
            for (QChar c : t) {
                if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
                // Held at 256 after each digit, so a text of any length cannot overflow: "3000"
                // runs 3, 30, 256, 256 and is returned as 255.
                v = std::min<qint64>(v * 10 + (c.unicode() - u'0'), kByteMax + 1);
            }
            break;
        }
    }
    return static_cast<uint8_t>(std::min(v, kByteMax));
}

std::optional<long> FillAddress(const QString& text) {
    const QString bits = H_To_B(text);
    if (bits.isEmpty()) return std::nullopt;
    return static_cast<long>(B_To_D(bits));
}

QString FillAddressText(long address) {
    return QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
}

// Each end is judged alone: for InRam 0x20..0x7F only the start is replaced, by "30". For ExtRam
// only the upper limit counts, and Flash corrects nothing.
FillCorrection TargetCorrection(FillTarget target, long start, long end) {
    FillCorrection c;
    if (target == FillTarget::InRam) {
        if (start < kInRamFillFirst || start > kInRamFillLast) c.start = QStringLiteral("30");
        if (end < kInRamFillFirst || end > kInRamFillLast) c.end = QStringLiteral("FF");
    } else if (target == FillTarget::ExtRam) {
        if (start > kExtRamFillLast) c.start = QStringLiteral("000");
        if (end > kExtRamFillLast) c.end = QStringLiteral("AFF");
    }
    return c;
}

FillResult FillRange(ImageView image, std::optional<long> start, std::optional<long> end, uint8_t value) {
    if (!start || !end) return FillResult::NoAddress;
    // Negative addresses must be refused before the casts, which would turn them into huge
    // unsigned values.
    if (*start < 0 || *end < 0 || !image.contains(static_cast<std::size_t>(*start)) ||
        !image.contains(static_cast<std::size_t>(*end)))
        return FillResult::OutsideImage;
    if (*start > *end) return FillResult::EmptyRange;
    // The end is included, so 0x30..0x30 writes one byte.
    image.fill(static_cast<std::size_t>(*start), static_cast<std::size_t>(*end - *start + 1), value);
    return FillResult::Filled;
}

QString FillRefusalText(FillResult result) {
    switch (result) {
        case FillResult::NoAddress:
            return QStringLiteral("地址必须是十六进制数");
        case FillResult::OutsideImage:
            return QStringLiteral("地址超出所选存储器的范围");
        default:
            return {};
    }
}

}  // namespace k6
