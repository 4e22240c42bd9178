/*
 * Translates tones between the list text, the two-byte code and the channel record. The two tables
 * are the source of the list, and DecodeToneCode returns only texts found in it, so a caller gets
 * a valid entry whatever the record holds. The way back, from EncodeToneCode through
 * ToneCodeFromText, picks digits by their position and does not look the text up in the list.
 */
#include "q4/channels/ToneCodes.h"

#include <array>

#include "q4/channels/ChannelRecord.h"
#include "q4/channels/ChannelTexts.h"

namespace q4 {
namespace {

// Tenths of a hertz.
constexpr std::array<int, kCtcssCount> kCtcssTenths = {
    670,  693,  719,  744,  770,  797,  825,  854,  885,  915,  948,  974,  1000, 1035, 1072, 1109, 1148,
    1188, 1230, 1273, 1318, 1365, 1413, 1462, 1514, 1567, 1598, 1622, 1655, 1679, 1713, 1738, 1773, 1799,
    1835, 1862, 1899, 1928, 1966, 1995, 2035, 2065, 2107, 2181, 2257, 2291, 2336, 2418, 2503, 2541};

// Held as text so that leading zeros survive into the list entries.
constexpr std::array<const char*, kDcsCount> kDcsCodes = {
    "023", "025", "026", "031", "032", "036", "043", "047", "051", "053", "054", "065", "071", "072", "073",
    "074", "114", "115", "116", "122", "125", "131", "132", "134", "143", "145", "152", "155", "156", "162",
    "165", "172", "174", "205", "212", "223", "225", "226", "243", "244", "245", "246", "251", "252", "255",
    "261", "263", "265", "266", "271", "274", "306", "311", "315", "325", "331", "332", "343", "346", "351",
    "356", "364", "365", "371", "411", "412", "413", "423", "431", "432", "445", "446", "452", "454", "455",
    "462", "464", "465", "466", "503", "506", "516", "523", "526", "532", "546", "565", "606", "612", "624",
    "627", "631", "632", "645", "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754"};

constexpr uint8_t kNoToneHigh = 0xFF;
constexpr uint8_t kToneKindMask = 0xC0;
constexpr uint8_t kCtcssKind = 0x00;
constexpr uint8_t kDcsNormalKind = 0x80;
constexpr uint8_t kDcsInvertedKind = 0xC0;

// One decimal, as both the list and the decoder write a tone.
QString CtcssText(int tenths) {
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

// The value of the character at 1-based position k when it is a digit, else 0.
int DigitAt(const QString& text, int k) {
    // A position outside the text counts as 0, so a short text still yields a code instead of a
    // read past its end.
    if (k < 1 || k > text.size()) return 0;
    const QChar c = text[k - 1];
    return c >= QChar('0') && c <= QChar('9') ? c.unicode() - '0' : 0;
}

// A nibble above 9 gives a character beyond '9' (10 gives ':'). No list entry contains one, so
// DecodeToneCode then falls back to the no-tone text.
QChar NibbleChar(int nibble) {
    return QChar(0x30 + nibble);
}

}  // namespace

QStringList GetToneCodeList() {
    QStringList list;
    list.reserve(kToneListSize);
    list << Text(txt::kNone);
    for (int tenths : kCtcssTenths) list << CtcssText(tenths);
    for (const char* code : kDcsCodes) list << QStringLiteral("D%1N").arg(QLatin1String(code));
    for (const char* code : kDcsCodes) list << QStringLiteral("D%1I").arg(QLatin1String(code));
    return list;
}

ToneCode ToneCodeFromText(const QString& text) {
    if (text.startsWith(QChar('N')) || text.startsWith(QStringLiteral("无"))) return {0xFF, 0xFF};
    if (text.startsWith(QChar('D'))) {
        const uint8_t kind = text.endsWith(QChar('N')) ? kDcsNormalKind : kDcsInvertedKind;
        // "D754I" gives low 0x54 and high 0xC0 + 7 = 0xC7.
        return {static_cast<uint8_t>(16 * DigitAt(text, 3) + DigitAt(text, 4)),
                static_cast<uint8_t>(kind + DigitAt(text, 2))};
    }
    // Put the decimal point at position 4 whatever the tone's width.
    const QString t = text.size() == 4 ? QChar('0') + text : text;
    // "67.0" was padded to "067.0", which gives high 0x06 and low 0x70; "100.0" gives 0x10 and
    // 0x00.
    return {static_cast<uint8_t>(16 * DigitAt(t, 3) + DigitAt(t, 5)),
            static_cast<uint8_t>(16 * DigitAt(t, 1) + DigitAt(t, 2))};
}

QString DecodeToneCode(uint8_t low, uint8_t high) {
    const QStringList list = GetToneCodeList();
    // Must come before the switch: the top bits of 0xFF are those of an inverted DCS code.
    if (high == kNoToneHigh) return list.front();
    QString candidate;
    switch (high & kToneKindMask) {
        case kCtcssKind: {
            const int nibbles[4] = {high >> 4, high & 0x0F, low >> 4, low & 0x0F};
            int tenths = 0;
            for (int nibble : nibbles) {
                // Stopping early cannot produce a wrong tone. The first nibble is at most 3 here,
                // so three digits or fewer reach 39.9 at most, below the lowest tone in the list.
                if (nibble > 9) break;
                tenths = tenths * 10 + nibble;
            }
            candidate = CtcssText(tenths);
            break;
        }
        case kDcsNormalKind:
        case kDcsInvertedKind:
            candidate = QStringLiteral("D") + NibbleChar(high & 0x0F) + NibbleChar(low >> 4) +
                        NibbleChar(low & 0x0F) +
                        ((high & kToneKindMask) == kDcsNormalKind ? QChar('N') : QChar('I'));
            break;
        default:
            break;
    }
    // The candidate is still empty when bits 7-6 are 01.
    return !candidate.isEmpty() && list.contains(candidate) ? candidate : list.front();
}

void EncodeToneCode(int n, const QString& text, ToneSlot slot) {
    const ToneCode code = ToneCodeFromText(text);
    auto rec = ChannelRecordBytes(n);
    const int at = slot == ToneSlot::Decode ? kRecDecodeTone : kRecEncodeTone;
    rec[at] = code.low;
    rec[at + 1] = code.high;
}

}  // namespace q4
