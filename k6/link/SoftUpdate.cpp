/*
 * Turns the radio's reported ID into text and decides from it whether newer software is carried.
 */
#include "k6/link/SoftUpdate.h"

namespace k6 {
namespace {

constexpr int kSoftIdBytes = 5;
constexpr int kDateDigits = 6;

bool PlausibleSoftId(std::span<const uint8_t> id) {
    const uint8_t version = id[0], yearMonth = id[1], day = id[2];
    const int month = yearMonth & 0x0F;
    return version < 0x64 && yearMonth >= 0x25 && month >= 1 && month <= 12 && day >= 1 && day <= 0x1F;
}

uint32_t DatePart(const QString& text) {
    bool ok = false;
    // The version byte leads these six digits and so outweighs the date: "112501" (0x112501) ranks
    // above "103606".
    const uint32_t v = text.left(kDateDigits).toUInt(&ok, 16);
    return ok ? v : 0;
}

}  // namespace

QString RadioSoftIdText(std::span<const uint8_t> radioId, bool firmFlag) {
    // The size test comes first because PlausibleSoftId reads three bytes unchecked.
    if (firmFlag || radioId.size() < kSoftIdBytes || !PlausibleSoftId(radioId)) return kNoSoftIdText;
    QString text;
    for (int i = 0; i < kSoftIdBytes; ++i)
        text += QStringLiteral("%1").arg(radioId[i], 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

bool SoftUpdateNeeded(const QString& radioText, const QString& newestText) {
    return radioText != newestText && DatePart(radioText) < DatePart(newestText);
}

}  // namespace k6
