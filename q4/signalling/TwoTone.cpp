/*
 * Converts two-tone entries between image words and cell texts, and holds the rules that keep the
 * three cells of a row consistent. Loading turns words into text, and storing goes back through
 * ToneTenths and ToneWord. In between, OpenColumn picks the cell to edit and CommitTwoTone applies
 * a typed text with its effects on the neighbouring cells. No state is kept between calls, and
 * entries count from 1.
 */
#include "q4/signalling/TwoTone.h"

#include <algorithm>

namespace q4 {
namespace {

constexpr uint8_t kEmpty = 0xFF;
constexpr uint16_t kEmptyWord = 0xFFFF;
constexpr uint8_t kEncodeNoToneHigh = 0x7E;  // encode high bytes from here up are no tone
constexpr uint16_t kDecodeFirstNonTone = 0x8000;
// Integer digits beyond this many make a number far above any tone; it reads as that.
constexpr int kMaxIntegerDigits = 12;
constexpr int64_t kHuge = 1'000'000'000'000'000LL;

// An empty string passes too; ToneTenths relies on this to take "5." and ".5".
bool AllDigits(const QString& s) {
    return std::all_of(s.begin(), s.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

int Digit(QChar c) {
    return c.unicode() - u'0';
}

// Tells a tone from an empty cell and from "-" without parsing, so it relies on cells holding
// texts made by the loaders or a commit.
bool IsNumber(const QString& cell) {
    return !cell.isEmpty() && cell != kNoTone;
}

// The loader's limits are written without a decimal at the top ("3000"), as the radio's own
// software showed them.
QString LoadClamped(int64_t tenths) {
    // The top limit itself goes through ToneText: 30000 shows "3000.0" while 30001 shows "3000",
    // and both are stored again as 30000.
    if (tenths < kToneMinTenths) return QStringLiteral("288.5");
    if (tenths > kToneMaxTenths) return QStringLiteral("3000");
    return ToneText(tenths);
}

uint16_t EncodeWordAt(const ImageView& image, int entry, int offset) {
    return image.u16be(
        static_cast<std::size_t>(kTwoToneEncodeTable + kTwoToneEncodeEntrySize * (entry - 1) + offset));
}

uint16_t DecodeWordAt(const ImageView& image, int entry, int offset) {
    return image.u16be(
        static_cast<std::size_t>(kTwoToneDecodeTable + kTwoToneDecodeEntrySize * (entry - 1) + offset));
}

QString EncodeToneText(uint16_t word) {
    if ((word >> 8) >= kEncodeNoToneHigh) return {};
    return ToneText(word);
}

QString DecodeToneText(uint16_t word) {
    if (word == 0) return kNoTone;
    // FF FF is the empty mark; no other word from 0x8000 up is a tone either.
    if (word >= kDecodeFirstNonTone) return {};
    return LoadClamped(word);
}

// A tone cell as its stored word; anything that is not a tone of 16 bits stores as empty.
uint16_t ToneWord(const QString& cell) {
    const std::optional<int64_t> tenths = ToneTenths(cell);
    if (!tenths || *tenths > 0xFFFF) return kEmptyWord;
    return static_cast<uint16_t>(*tenths);
}

// The range rule of a typed tone: outside the range it becomes the nearest limit; one decimal.
QString TypedTone(int64_t tenths) {
    return ToneText(std::clamp<int64_t>(tenths, kToneMinTenths, kToneMaxTenths));
}

}  // namespace

std::optional<int64_t> ToneTenths(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const bool hasPoint = t.contains(QLatin1Char('.'));
    const QChar sep = hasPoint ? QLatin1Char('.') : QLatin1Char(',');
    if (hasPoint && t.contains(QLatin1Char(','))) return std::nullopt;
    if (t.count(sep) > 1) return std::nullopt;
    const qsizetype at = t.indexOf(sep);
    QString whole = at < 0 ? t : t.left(at);
    const QString frac = at < 0 ? QString() : t.mid(at + 1);
    if (!AllDigits(whole) || !AllDigits(frac) || (whole.isEmpty() && frac.isEmpty())) return std::nullopt;
    while (whole.size() > 1 && whole.front() == QLatin1Char('0')) whole.remove(0, 1);
    // With leading zeros gone, at most 12 digits reach toLongLong, so neither the conversion nor
    // the factor ten can overflow.
    if (whole.size() > kMaxIntegerDigits) return kHuge;
    int64_t tenths = whole.isEmpty() ? 0 : whole.toLongLong() * 10;
    if (!frac.isEmpty()) tenths += Digit(frac.front());
    // The digits after the tenths decide the rounding; an exact half goes to the even tenth.
    const QString rest = frac.mid(1);
    if (!rest.isEmpty()) {
        const int first = Digit(rest.front());
        const bool moreAfterHalf =
            std::any_of(rest.begin() + 1, rest.end(), [](QChar c) { return c != u'0'; });
        // 288.25 stays at 2882 because 2882 is even, 288.35 goes from 2883 to 2884, and 288.251 is
        // past the half and gives 2883.
        if (first > 5 || (first == 5 && (moreAfterHalf || tenths % 2 == 1))) ++tenths;
    }
    return tenths;
}

QString ToneText(int64_t tenths) {
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

TwoToneRow LoadEncodeRow(const ImageView& image, int entry) {
    TwoToneRow row{
        EncodeToneText(EncodeWordAt(image, entry, 0)), EncodeToneText(EncodeWordAt(image, entry, 2)), {}};
    const uint8_t gap =
        image.u8(static_cast<std::size_t>(kTwoToneEncodeTable + kTwoToneEncodeEntrySize * (entry - 1) + 4));
    if (gap != kEmpty) row[2] = QString::number(gap);
    // The first entry shows what it holds; the others are brought into shape.
    if (entry == 1) return row;
    // Either tone missing is enough to clear the gap. A stored 0 shows "0.0" in the first entry
    // but "288.5" here. The dereference holds because a non-empty text from EncodeToneText always
    // parses.
    for (int c = 0; c < 2; ++c) {
        if (row[c].isEmpty())
            row[2].clear();
        else
            row[c] = LoadClamped(*ToneTenths(row[c]));
    }
    return row;
}

TwoToneRow LoadDecodeRow(const ImageView& image, int entry) {
    TwoToneRow row;
    for (int c = 0; c < 3; ++c) row[c] = DecodeToneText(DecodeWordAt(image, entry, 2 * c));
    // A group-call tone without an A tone shows "-" in both tone cells, replacing whatever B held.
    if (IsNumber(row[2]) && row[0].isEmpty()) row[0] = row[1] = kNoTone;
    return row;
}

void StoreEncodeRow(const ImageView& image, int entry, const TwoToneRow& row) {
    const auto base = static_cast<std::size_t>(kTwoToneEncodeTable + kTwoToneEncodeEntrySize * (entry - 1));
    image.setU16be(base, ToneWord(row[0]));
    image.setU16be(base + 2, ToneWord(row[1]));
    bool ok = false;
    const int gap = row[2].toInt(&ok);
    image.setU8(base + 4, ok && gap >= 0 ? static_cast<uint8_t>(std::min(gap, kGapMax)) : kEmpty);
}

void StoreDecodeRow(const ImageView& image, int entry, const TwoToneRow& row) {
    const auto base = static_cast<std::size_t>(kTwoToneDecodeTable + kTwoToneDecodeEntrySize * (entry - 1));
    for (int c = 0; c < 3; ++c)
        image.setU16be(base + 2 * c, row[c] == kNoTone ? uint16_t{0} : ToneWord(row[c]));
}

int OpenColumn(TwoToneGrid grid, const TwoToneRow& row, int col) {
    // On the decode grid a "-" in A also sends B back to A, while the group-call column opens
    // freely.
    if (grid == TwoToneGrid::Decode) return col == kColB && !IsNumber(row[0]) ? kColA : col;
    if (row[0].isEmpty()) return kColA;
    if (row[1].isEmpty() && col == kColThird) return kColB;
    return col;
}

int EditorMaxLength(TwoToneGrid grid, int col) {
    return grid == TwoToneGrid::Encode && col == kColThird ? 3 : 6;
}

QString EditorKeys(TwoToneGrid grid, int col) {
    return grid == TwoToneGrid::Encode && col == kColThird ? QStringLiteral("0123456789")
                                                           : QStringLiteral("0123456789.,");
}

TwoToneRow CommitTwoTone(TwoToneGrid grid, TwoToneRow row, int col, const QString& s, const QString& old) {
    const int c = col - 1;
    // The cell already shows the typed text, so the old one is put back first; the rules below
    // then see the row as it was, and the early return leaves it unchanged.
    row[c] = old;
    const bool toneColumn = grid == TwoToneGrid::Decode || col != kColThird;
    // Text that is no number counts as an emptied cell.
    QString text = s;
    if (!text.isEmpty()) {
        if (toneColumn) {
            const std::optional<int64_t> tenths = ToneTenths(text);
            text = tenths ? TypedTone(*tenths) : QString();
        } else {
            bool ok = false;
            const int gap = text.toInt(&ok);
            // 255 would be stored as the empty mark, so the longest gap is 254.
            text = ok && gap >= 0 ? QString::number(std::min(gap, kGapMax)) : QString();
        }
    }
    if (s == old || (text.isEmpty() && (old.isEmpty() || old == kNoTone))) return row;

    QString& a = row[0];
    QString& b = row[1];
    QString& third = row[2];
    if (grid == TwoToneGrid::Decode) {
        if (!text.isEmpty()) {
            // A new A tone is copied into a B that has none: 1000 typed into an empty row gives
            // "1000.0" in both. A group-call tone entered with A empty marks both tones "-", and B
            // without a numeric A returns to its old text.
            if (col == kColA && !IsNumber(b)) b = text;
            if (col == kColThird && a.isEmpty()) a = b = kNoTone;
            if (col == kColB && !IsNumber(a)) text = old;
        } else {
            // Clearing A leaves "-" in both tone cells while a group-call tone remains, otherwise
            // both go empty. B cannot be cleared while A is filled, and clearing the group-call
            // tone also removes the "-" pair.
            if (col == kColA) {
                if (!third.isEmpty()) {
                    text = kNoTone;
                    b = kNoTone;
                } else {
                    b.clear();
                }
            }
            if (col == kColB && !a.isEmpty()) text = old;
            if (col == kColThird && a == kNoTone) a = b = QString();
        }
        row[c] = text;
        return row;
    }
    if (col != kColThird) {
        if (text.isEmpty()) {
            if (col == kColA) b.clear();
            third.clear();
        }
        // a and b refer into row, so the new text must be written before the test for two tones; a
        // row that has just gained its second tone gets a gap of 100.
        row[c] = text;
        if (third.isEmpty() && !a.isEmpty() && !b.isEmpty()) third = QString::number(kGapDefault);
        return row;
    }
    if (text.isEmpty() && !a.isEmpty() && !b.isEmpty()) text = QString::number(kGapDefault);
    row[c] = text;
    return row;
}

GridCell TwoToneEnterMove(TwoToneGrid grid, bool editorOpen, GridCell at, int lastRow) {
    // After a commit in the last encode row, Enter goes from the gap back to column A of the same
    // row; on the bare grid, and on the decode grid, it stays in the last cell.
    if (grid == TwoToneGrid::Encode && editorOpen) {
        if (at.col < kColThird) return {at.row, at.col + 1};
        return {at.row < lastRow ? at.row + 1 : at.row, kColA};
    }
    if (at.col < kColThird) return {at.row, at.col + 1};
    if (at.row < lastRow) return {at.row + 1, kColA};
    return at;
}

}  // namespace q4
