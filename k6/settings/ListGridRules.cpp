/*
 * Translates between the bytes of the flash image and the cell texts of three list grids: FM
 * presets, phone book and two-tone entries. It also supplies their header tables and pick lists,
 * each built on first use and then shared. Frequencies, tones and times are handled as whole
 * tenths, formatted by tenthsText() and, for two-tone cells, parsed by TenthsOf(), so no floating
 * point is involved. For two-tone entries both directions have side effects: loading can correct
 * bytes in the image, and storing can change the caller's cells.
 */
#include "k6/settings/ListGridRules.h"

#include <QRegularExpression>

#include "k6/channels/BcdFreq.h"
#include "k6/channels/NameCodec.h"
#include "k6/texts/SoftFaceText.h"

#include <limits>

namespace k6 {
namespace {

constexpr int kFmLowestTenths = 870;    // 87.0 MHz
constexpr int kFmHighestTenths = 1080;  // 108.0 MHz
// Stored frequencies count steps of 10 Hz, so 0.1 MHz is 10,000 of them and 87.0 MHz is stored as
// 8,700,000.
constexpr qint32 kTenTHzPerTenthMhz = 10'000;

// Tones are shown over a wider range than they are stored: an image value of 3200 appears as
// "320.0", but storing that row raises it to 3500 and the cell to "350".
constexpr int kToneShownMin = 2885, kToneShownMax = 31060;
constexpr int kToneStoredMin = 3500, kToneStoredMax = 30000;
constexpr int kToneFallback = 15000;
constexpr int kTimeShownMax = 100, kTimeReplacement = 10;
constexpr int kIntervalShownMax = 20, kIntervalReplacement = 5;
// The same default as a number and as text; the two must change together, or a cell would differ
// from its byte.
constexpr int kDefaultTenths = 3;
const QString kDefaultTimeText = QStringLiteral("0.3");

// Expects a value of zero or more, since the remainder of a negative one carries its own sign: -5
// would give "0.-5".
QString tenthsText(qint64 tenths) {
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

// Indexes are not checked and must stay below the table's 51 entries; those not listed remain
// empty strings.
GridHeadTable head(std::initializer_list<std::pair<int, QString>> entries) {
    GridHeadTable t;
    for (const auto& [i, text] : entries) t[static_cast<std::size_t>(i)] = text;
    return t;
}

}  // namespace

int GridHeadBlock(int language) {
    return LanguageBlock(language) * kGridHeadBlockSize;
}

const GridHeadTable& RadioChHead() {
    static const GridHeadTable t = head({{0, QStringLiteral("序号|频率(MHz)")},
                                         {1, "600"},
                                         {2, "1200"},
                                         {20, QStringLiteral("序號|頻率(MHz)")},
                                         {21, "600"},
                                         {22, "1200"},
                                         {40, QStringLiteral("No.|Freq.(MHz)")},
                                         {41, "600"},
                                         {42, "1200"}});
    return t;
}

const GridHeadTable& PhoneBookHead() {
    static const GridHeadTable t = head({{0, QStringLiteral("序号|CALL ID|名称")},
                                         {1, "600"},
                                         {2, "2300"},
                                         {3, "1250"},
                                         {20, QStringLiteral("序號|CALL ID|名稱")},
                                         {21, "600"},
                                         {22, "2300"},
                                         {23, "1200"},
                                         {40, QStringLiteral("No.|CALL ID|Name")},
                                         {41, "600"},
                                         {42, "2300"},
                                         {43, "1200"}});
    return t;
}

const GridHeadTable& TwoToneHead() {
    static const GridHeadTable t = [] {
        GridHeadTable h;
        h[0] = QStringLiteral("序号|A音频率|A音时间|B音频率|B音时间|间隔时间");
        h[20] = QStringLiteral("序號|A音頻率|A音時間|B音頻率|B音時間|間隔時間");
        h[40] = QStringLiteral("No.|A Fre|A Time|B Fre|B Time|Interval");
        const char* widths[] = {"600", "1400", "1250", "1400", "1250", "1300"};
        // The widths are the same in all three languages and follow each block's title; the last
        // one lands at 40 + 1 + 5 = 46, still inside the table.
        for (int b : {0, 20, 40})
            for (int c = 0; c < 6; ++c)
                h[static_cast<std::size_t>(b + 1 + c)] = QString::fromLatin1(widths[c]);
        return h;
    }();
    return t;
}

// ---- FM presets

const QStringList& RadioChList() {
    static const QStringList list = [] {
        // The blank comes first, so entry n stands for 869 + n tenths: 87.0 is entry 1 and 108.0
        // is entry 211. StoreRadioCh() computes the frequency from this position.
        QStringList l{QStringLiteral(" ")};
        for (int t = kFmLowestTenths; t <= kFmHighestTenths; ++t) l << tenthsText(t);
        return l;
    }();
    return list;
}

QString RadioChText(const ImageView& flash, int r) {
    const std::optional<qint32> freq = ReadBcdFreq(flash, RadioChAddr(r));
    if (!freq) return QStringLiteral(" ");
    // The division drops everything below 0.1 MHz before the range check, so 10,809,999 still
    // shows as "108.0", while 8,699,999 gives 869 and a blank.
    const qint32 tenths = *freq / kTenTHzPerTenthMhz;
    if (tenths < kFmLowestTenths || tenths > kFmHighestTenths) return QStringLiteral(" ");
    return tenthsText(tenths);
}

bool StoreRadioCh(const ImageView& flash, int r, const QString& text) {
    if (text.isEmpty() || text == QLatin1String(" ")) return WriteBcdFreq(flash, RadioChAddr(r), kNoFreq);
    // The match is exact, so "87" is not found although "87.0" is. "98.5" is entry 116, which
    // gives 870 + 116 - 1 = 985 tenths and 9,850,000 in the image.
    const int entry = static_cast<int>(RadioChList().indexOf(text));
    if (entry < 1) return false;
    // Integer tenths of a MHz: no decimal fractions, so every entry comes back as it was.
    return WriteBcdFreq(flash, RadioChAddr(r), (kFmLowestTenths + entry - 1) * kTenTHzPerTenthMhz);
}

// ---- Phone book

void StorePhoneBookCallId(const ImageView& flash, int r, const QString& text) {
    // The address is computed from r, so a row outside the list must stop here or it would write
    // over other data.
    if (r < 1 || r > kPhoneBookEntries) return;
    // Trimming follows the filter, so spaces that reach an end because other characters were
    // dropped go too.
    QString digits = DelInvalidChar(text);
    while (digits.startsWith(QLatin1Char(' '))) digits.remove(0, 1);
    while (digits.endsWith(QLatin1Char(' '))) digits.chop(1);
    const AsciiBuffer codes = KeypadTextToAscii(digits);
    std::array<uint8_t, kPhoneBookNumberSize> bytes{};
    // Every byte of the field is replaced, so no digit of a longer earlier CALL ID stays behind.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(codes[i]);
    flash.write(PhoneBookNumberAddr(r), bytes);
}

void StorePhoneBookName(const ImageView& flash, int r, const QString& text) {
    if (r < 1 || r > kPhoneBookEntries) return;
    // The added spaces make every name, even an emptied one, a row of space codes.
    PhoneBookCharToSave(text + QString(17, QLatin1Char(' ')), kTextFieldPlaces);
    std::array<uint8_t, kTextFieldPlaces> bytes{};
    // PhoneBookNameCode() holds the result of the PhoneBookCharToSave() call above, so no other
    // name may be encoded between the two.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(PhoneBookNameCode()[i]);
    flash.write(PhoneBookNameAddr(r), bytes);
}

// ---- Two-tone list

const QStringList& TwoToneTimeList() {
    static const QStringList list = [] {
        QStringList l;
        // Steps of 0.1 up to 9.7, then straight to 10.0, so a position does not translate evenly
        // into tenths at the end: entry 94 is 97, entry 95 is 100.
        for (int t = 3; t <= 97; ++t) l << tenthsText(t);
        l << QStringLiteral("10.0");
        return l;
    }();
    return list;
}

const QStringList& TwoToneIntervalList() {
    static const QStringList list = [] {
        QStringList l;
        for (int t = 0; t <= 20; ++t) l << tenthsText(t);
        return l;
    }();
    return list;
}

std::optional<qint64> TenthsOf(const QString& text) {
    static const QRegularExpression plain(QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = plain.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QString whole = m.captured(2), fraction = m.captured(3);
    // The pattern allows either side of the point to be missing, as in ".5" or "5.", so a bare
    // sign, a lone point and an empty text also match and are refused here.
    if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
    // Digits beyond what 32 bits can hold are refused before any arithmetic.
    QString wholeDigits = whole;
    while (wholeDigits.size() > 1 && wholeDigits.startsWith(QLatin1Char('0'))) wholeDigits.remove(0, 1);
    // Ten digits times ten still fit 64 bits; the exact 32-bit limit is applied at the end, once
    // rounding and sign are done.
    if (wholeDigits.size() > 10) return std::nullopt;
    qint64 v = wholeDigits.isEmpty() ? 0 : wholeDigits.toLongLong();
    v = v * 10 + (fraction.isEmpty() ? 0 : fraction[0].digitValue());
    // The digits after the tenths decide the rounding: above, below or exactly one half.
    const QString rest = fraction.mid(1);
    // With an exact half, only an odd value goes up: "2.35" gives 23 and becomes 24, "2.25" stays
    // 22, and "2.251" lies above the half and gives 23.
    int compare = 0;
    if (!rest.isEmpty()) {
        if (rest[0].digitValue() > 5)
            compare = 1;
        else if (rest[0].digitValue() < 5)
            compare = -1;
        else
            compare = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]"))) ? 1 : 0;
        if (compare > 0 || (compare == 0 && v % 2 == 1)) ++v;
    }
    // The sign is applied after rounding, so both signs round alike: "-2.35" gives -24.
    if (m.captured(1) == QLatin1String("-")) v = -v;
    if (v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min()) return std::nullopt;
    return v;
}

TwoToneCells LoadTwoToneEntry(const ImageView& flash, int r) {
    TwoToneCells cells;
    // r must be 1 to 32, because the entry's address follows from it without a check.
    const std::size_t a = TwoToneAddr(r);
    if (flash.u8(a + 7) != kTwoToneInUse) return cells;
    // A value outside the shown range gives an empty cell; this is how the 0xFFFF that
    // StoreTwoToneEntry() writes for a missing tone reads back as empty.
    const auto tone = [&](std::size_t at) {
        const int v = flash.u16le(at);
        return (v >= kToneShownMin && v <= kToneShownMax) ? tenthsText(v) : QString();
    };
    // Writes the replacement into the image before showing it, so cell and byte agree: a time byte
    // of 255 becomes 10 and shows "1.0". It runs only beside a shown tone, so the 0xFF kept next
    // to an empty tone is left alone.
    const auto byteShown = [&](std::size_t at, int shownMax, int replacement) {
        if (flash.u8(at) > shownMax) flash.setU8(at, static_cast<uint8_t>(replacement));
        return tenthsText(flash.u8(at));
    };
    cells[1] = tone(a);
    cells[3] = tone(a + 3);
    if (!cells[1].isEmpty()) cells[2] = byteShown(a + 2, kTimeShownMax, kTimeReplacement);
    if (!cells[3].isEmpty()) cells[4] = byteShown(a + 5, kTimeShownMax, kTimeReplacement);
    if (!cells[1].isEmpty() && !cells[3].isEmpty())
        cells[5] = byteShown(a + 6, kIntervalShownMax, kIntervalReplacement);
    return cells;
}

void StoreTwoToneEntry(const ImageView& flash, int r, TwoToneCells& cells) {
    const std::size_t a = TwoToneAddr(r);
    const auto storeTone = [&](QString& cell, std::size_t at) {
        if (cell.isEmpty()) {
            flash.setU16le(at, 0xFFFF);
            return;
        }
        // A text that is no number keeps this fallback, which lies within the bounds below. An
        // accepted text stays as typed even when rounded: "1000.07" stores 10001, and the next
        // load shows "1000.1".
        qint64 v = kToneFallback;
        if (const std::optional<qint64> t = TenthsOf(cell))
            v = *t;
        else
            cell = QStringLiteral("1500.0");
        if (v < kToneStoredMin) {
            v = kToneStoredMin;
            cell = QStringLiteral("350");
        } else if (v > kToneStoredMax) {
            v = kToneStoredMax;
            cell = QStringLiteral("3000");
        }
        flash.setU16le(at, static_cast<uint16_t>(v));
    };
    // A time, interval or their default as a byte, rounded rather than cut (2.3 gives 23).
    const auto storeTenths = [&](QString& cell, std::size_t at) {
        if (cell.isEmpty()) cell = kDefaultTimeText;
        const std::optional<qint64> t = TenthsOf(cell);
        // The value must fit one byte: "30" is 300 tenths, so 3 is stored and the cell becomes
        // "0.3".
        const qint64 v = (t && *t >= 0 && *t <= 0xFF) ? *t : kDefaultTenths;
        if (!t || *t < 0 || *t > 0xFF) cell = kDefaultTimeText;
        flash.setU8(at, static_cast<uint8_t>(v));
    };
    const auto storeTime = [&](const QString& tone, QString& time, std::size_t at) {
        if (tone.isEmpty()) {
            time.clear();
            flash.setU8(at, 0xFF);
        } else {
            storeTenths(time, at);
        }
    };

    // Tones go first because whether their cells are empty decides the times, the in-use mark and
    // the interval.
    storeTone(cells[1], a);
    storeTone(cells[3], a + 3);
    storeTime(cells[1], cells[2], a + 2);
    storeTime(cells[3], cells[4], a + 5);
    // Without a tone the entry is marked empty. The interval byte keeps its old value, which
    // LoadTwoToneEntry() does not read because it checks the mark first.
    if (cells[1].isEmpty() && cells[3].isEmpty()) {
        flash.setU8(a + 7, 0xFF);
        cells[5].clear();
        return;
    }
    flash.setU8(a + 7, kTwoToneInUse);
    // An interval lies between two tones, so with just one of them the cell is cleared and the
    // byte set to 0xFF.
    if (cells[1].isEmpty() || cells[3].isEmpty()) {
        cells[5].clear();
        flash.setU8(a + 6, 0xFF);
    } else {
        storeTenths(cells[5], a + 6);
    }
}

}  // namespace k6
