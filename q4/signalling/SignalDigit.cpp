/*
 * Translates signalling codes between stored bytes and text under one digit set. DigitsText checks
 * a byte with HasForm before ByteChar turns it into a character; DigitsBytes sends characters
 * through CharByte, whose digit values are positions in the string from DigitKeys. Both directions
 * drop what the set cannot express.
 */
#include "q4/signalling/SignalDigit.h"

namespace q4 {
namespace {

constexpr uint8_t kStar = 0x0E;
constexpr uint8_t kHash = 0x0F;

bool HasForm(uint8_t b, DigitSet set) {
    switch (set) {
        case DigitSet::Dtmf:
        case DigitSet::Hex:
            return b <= 0x0F;
        case DigitSet::Decimal:
            return b <= 9;
        case DigitSet::FiveTone:
            return b <= 0x0D;
        case DigitSet::Text:
            return b != kNoDigit;
    }
    return false;
}

// The byte must have passed HasForm: outside Text it indexes a string of 16 characters.
QChar ByteChar(uint8_t b, DigitSet set) {
    if (set == DigitSet::Text) return QChar(b);
    if (set == DigitSet::Dtmf && b == kStar) return QLatin1Char('*');
    if (set == DigitSet::Dtmf && b == kHash) return QLatin1Char('#');
    return QLatin1Char("0123456789ABCDEF"[b]);
}

// The stored byte of one character, or -1 when the set has none.
int CharByte(QChar c, DigitSet set) {
    if (set == DigitSet::Text) {
        const char16_t u = c.unicode();
        return u < kNoDigit ? u : -1;
    }
    // The position is the stored byte, so reordering a string in DigitKeys would change the codes
    // written. Lower case is accepted: "a" in Hex gives 10.
    const int index = DigitKeys(set).indexOf(c.toUpper());
    if (index < 0) return -1;
    if (set == DigitSet::Dtmf && c == QLatin1Char('*')) return kStar;
    if (set == DigitSet::Dtmf && c == QLatin1Char('#')) return kHash;
    return index;
}

}  // namespace

QString DigitKeys(DigitSet set) {
    switch (set) {
        case DigitSet::Dtmf:
            return QStringLiteral("0123456789ABCD*#");
        case DigitSet::Hex:
            return QStringLiteral("0123456789ABCDEF");
        case DigitSet::Decimal:
            return QStringLiteral("0123456789");
        case DigitSet::FiveTone:
            return QStringLiteral("0123456789ABCD");
        case DigitSet::Text: {
            // Printable single-byte characters; 0xFF is the end mark.
            QString keys;
            for (char16_t u = 0x20; u < kNoDigit; ++u)
                if (u < 0x7F || u > 0x9F) keys += QChar(u);
            return keys;
        }
    }
    return {};
}

QString DigitsText(std::span<const uint8_t> bytes, DigitSet set) {
    QString text;
    // An 0xFF does not end the reading: the Decimal bytes 01 FF 02 give "12".
    for (uint8_t b : bytes)
        if (HasForm(b, set)) text += ByteChar(b, set);
    return text;
}

std::vector<uint8_t> DigitsBytes(const QString& text, DigitSet set, int width) {
    std::vector<uint8_t> out;
    // Skipped characters use up no width: "1x2" as Decimal with width 4 gives 01 02 FF FF.
    for (QChar c : text) {
        if (static_cast<int>(out.size()) >= width) break;
        const int b = CharByte(c, set);
        if (b >= 0) out.push_back(static_cast<uint8_t>(b));
    }
    out.resize(static_cast<std::size_t>(std::max(width, 0)), kNoDigit);
    return out;
}

}  // namespace q4
