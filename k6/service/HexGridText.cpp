/*
 * Turns bytes into the texts of grid cells and back, and builds the tip of a cell. hexDigit()
 * decides what a digit is for both readers, but CellTextValue() stops at a foreign character while
 * H_To_B() passes over it. CellTipText() chains the rest: cell text to bits, then bits to the bit
 * view and the decimal number.
 */
#include "k6/service/HexGridText.h"

namespace k6 {

namespace {
int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}
// Clamping follows each doubling, so no step exceeds 2^41 + 9, far within a qint64.
constexpr qint64 kSaturated = qint64(1) << 40;
}  // namespace

QString HexByteText(uint8_t value) {
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

std::optional<uint8_t> CellTextValue(const QString& text) {
    unsigned v = 0;
    for (QChar c : text) {
        if (c == QLatin1Char(' ')) continue;
        const int d = hexDigit(c);
        if (d < 0) break;
        v = v * 16 + static_cast<unsigned>(d);
        // Checked after each digit, so v can't wrap on a long text: "100" runs 1, 16, 256 and is
        // refused, while "007F" passes.
        if (v > 0xFF) return std::nullopt;
    }
    return static_cast<uint8_t>(v);
}

QString H_To_B(const QString& text) {
    QString bits;
    for (QChar c : text) {
        const int d = hexDigit(c);
        if (d < 0) continue;
        // Highest bit first: C is 12 and adds "1100".
        for (int b = 3; b >= 0; --b) bits += (d >> b) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    }
    return bits;
}

qint64 B_To_D(const QString& bits) {
    qint64 v = 0;
    for (QChar c : bits) {
        const int digit = c.isDigit() ? c.digitValue() : 0;
        v = v * 2 + digit;
        if (v > kSaturated) v = kSaturated;
    }
    return v;
}

QString B_To_BitShow(const QString& bits) {
    QString show;
    const qsizetype n = bits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Bits are taken from the right end and put in front, so B0 ends up last.
        show.prepend(QStringLiteral("B%1:%2 ").arg(i).arg(bits[n - 1 - i]));
        if (i == 3) show.prepend(QStringLiteral("  "));
    }
    if (n < 4) show.prepend(QStringLiteral("  "));  // the group gap still leads a short view
    return show;
}

QString CellTipText(long address, const QString& cellText, const QString& note) {
    const QString bits = H_To_B(cellText);
    QString noteText = note.trimmed();
    // Markers are replaced after trimming, so the breaks and blanks they make at either end
    // survive.
    noteText.replace(QStringLiteral("▓"), QStringLiteral("\r\n"));
    noteText.replace(QStringLiteral("■"), QStringLiteral("  "));
    return QStringLiteral("0x") + QString::number(address, 16).toUpper() + QStringLiteral(" 二进制:") + bits +
           QStringLiteral("  ") + B_To_BitShow(bits) + QStringLiteral("  十进制") +
           QString::number(B_To_D(bits)) + QStringLiteral("  \r\n") + noteText;
}

}  // namespace k6
