/*
 * Converts a channel's 16-bit tone word to text and back. The value ranges do not overlap, so the
 * word alone tells CTCSS from normal and inverted DCS.
 */
#include "k6/channels/ToneWord.h"

#include "k6/channels/DecimalText.h"

namespace k6 {
namespace {

bool isOctalDigit(QChar c) {
    return c >= u'0' && c <= u'7';
}

}  // namespace

QString QtDqtIicToChar(uint8_t high, uint8_t low, const QString& noneText) {
    const unsigned w = static_cast<unsigned>(high) << 8 | low;
    if (w >= kCtcssMinWord && w <= kCtcssMaxWord) return QStringLiteral("%1.%2").arg(w / 10).arg(w % 10);
    const bool normal = w >= kDcsNormalBase && w <= (kDcsNormalBase | kDcsCodeMask);
    const bool inverted = w >= kDcsInvertedBase && w <= (kDcsInvertedBase | kDcsCodeMask);
    if (!normal && !inverted) return noneText;
    // The nine bits are three octal digits: 0x2813 holds code 0x13, digits 0, 2 and 3, and reads
    // "D023N".
    const unsigned code = w & kDcsCodeMask;
    return QStringLiteral("D%1%2%3%4")
        .arg(code >> 6)
        .arg((code >> 3) & 7)
        .arg(code & 7)
        .arg(normal ? QLatin1Char('N') : QLatin1Char('I'));
}

uint16_t QtDqtCharToIic(const QString& text, const QString& noneText) {
    if (text.isEmpty() || text == noneText) return kNoToneWord;
    // A DCS text fails here on its leading D, so trying the number first is unambiguous.
    if (const auto tenths = ScaledDecimal(text, 1)) {
        if (*tenths < 0 || *tenths > 0xFFFF) return kNoToneWord;
        return static_cast<uint16_t>(*tenths);
    }
    if (text.size() < 4 || text[0] != u'D' || !isOctalDigit(text[1]) || !isOctalDigit(text[2]) ||
        !isOctalDigit(text[3]))
        return kNoToneWord;
    // "D754I" gives 7 * 64 + 5 * 8 + 4 = 492, or 0x1EC, and so the word 0xA9EC.
    const unsigned code =
        (text[1].unicode() - u'0') * 64u + (text[2].unicode() - u'0') * 8u + (text[3].unicode() - u'0');
    const bool normal = text.size() > 4 && text[4] == u'N';
    return static_cast<uint16_t>((normal ? kDcsNormalBase : kDcsInvertedBase) | code);
}

}  // namespace k6
