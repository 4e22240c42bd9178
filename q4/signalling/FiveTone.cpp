/*
 * Translates five-tone codes, ID entries and tone frequencies between the radio image and the text
 * a page shows. The load functions turn image bytes into strings, and the store functions write
 * them back at addresses worked out from a code or entry number. The two commit functions apply
 * the rules that tie an ID to its standard and return the corrected row without touching the
 * image. No state is kept here: the caller passes the image view or row in, and the tables are
 * constant.
 */
#include "q4/signalling/FiveTone.h"

#include <vector>

#include "q4/signalling/SignalDigit.h"

namespace q4 {
namespace {

constexpr uint8_t kEmpty = 0xFF;
constexpr const char* kStandardNames[kFiveToneStandardCount] = {"CCIR1", "CCIR2", "CCITT", "EEA",
                                                                "EIA",   "NATEL", "ZVEI1", "ZVEI2"};
constexpr int kFirstStandard = 0;
// An ID chosen with a standard alone, before any digit is typed.
const QString kStarterId = QStringLiteral("12345");

constexpr UiText kRespondWaits[] = {{1451, "5"}, {1451, "10"}, {1451, "15"}, {1451, "20"}};
constexpr UiText kFixDigits[] = {{0, "0"}, {0, "1"}, {0, "2"}, {0, "3"}, {0, "4"}};
constexpr int kRespondWaitDefault = 1;  // 10 seconds
constexpr int kFixDigitDefault = 0;
constexpr OptionField kLists[] = {
    {"Cbo5Tone(1)", FieldKind::List, FieldCodec::Index, kRespondWaitAddr, 0, 8, kRespondWaits,
     kRespondWaitDefault},
    {"Cbo5Tone(2)", FieldKind::List, FieldCodec::Index, kFixDigitAddr, 0, 8, kFixDigits, kFixDigitDefault},
};

// Codes count from 0 and take eight bytes each: code 2 starts at 0xE70 + 16 = 0xE80.
std::size_t CodeAddr(int code) {
    return static_cast<std::size_t>(kFiveToneCodes + kFiveToneCodeSize * code);
}

// Entries count from 1, unlike codes, hence the subtraction: entry 1 is at 0xEA0 and entry 8 at
// 0xEA0 + 42 = 0xECA.
std::size_t IdAddr(int entry) {
    return static_cast<std::size_t>(kFiveToneIdTable + kFiveToneIdEntrySize * (entry - 1));
}

// The index is not checked, so callers must pass 0 to kFiveToneStandardCount - 1.
QString Name(int standard) {
    return QString::fromLatin1(kStandardNames[standard]);
}

}  // namespace

// clang-format off
const std::array<std::array<uint32_t, kFiveToneToneCount>, kFiveToneStandardCount> FiveToneStandardTable = {{
    // 0      1      2      3      4      5      6      7      8      9      A      B      C      D      E   F
    {19810, 11240, 11970, 12750, 13580, 14460, 15400, 16400, 17470, 18600, 24000,  9300, 22470,  9910, 21100, 0},  // CCIR1
    {19810, 11240, 11970, 12750, 13580, 14460, 15400, 16400, 17470, 18600, 24000,  9300, 22470,  9910, 21100, 0},  // CCIR2
    { 4000,  6970,  7700,  8520,  9410, 12090, 13350, 14770, 16330, 18000, 19000, 20000, 21000, 22000, 23000, 0},  // CCITT
    {19810, 11240, 11970, 12750, 13580, 14460, 15400, 16400, 17470, 18600, 10550,  9300, 24000,  9910, 21100, 0},  // EEA
    { 6000,  7410,  8820, 10230, 11640, 13050, 14460, 15870, 17280, 18690, 21510, 24330, 20100, 22920,  4590, 0},  // EIA
    {16330,  6310,  6970,  7700,  8520,  9410, 10400, 12090, 13360, 14770, 19950,  5710, 22050, 24370, 18050, 0},  // NATEL
    {24000, 10600, 11600, 12700, 14000, 15300, 16700, 18300, 20000, 22000, 28000,  8100,  9700,  8850, 26000, 0},  // ZVEI1
    {24000, 10600, 11600, 12700, 14000, 15300, 16700, 18300, 20000, 22000,  8850,  8100,  7400,  6800,  9700, 0},  // ZVEI2
}};
// clang-format on

std::span<const OptionField> FiveToneListFields() {
    return kLists;
}

QStringList FiveToneStandardNames() {
    QStringList names;
    for (int s = 0; s < kFiveToneStandardCount; ++s) names << Name(s);
    return names;
}

QString FiveToneFrequencyText(int standard, int tone) {
    if (standard < 0 || standard >= kFiveToneStandardCount || tone < 0 || tone >= kFiveToneToneCount)
        return {};
    // The table holds whole tenths, so integer division and remainder give the exact decimal
    // without floating point: 11240 becomes "1124.0", and an entry of 0 shows as "0.0".
    const uint32_t tenths = FiveToneStandardTable[standard][tone];
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

QString FiveToneCodeText(const ImageView& image, int code) {
    const auto bytes = image.range(CodeAddr(code), kFiveToneCodeSize);
    return bytes ? DigitsText(*bytes, DigitSet::FiveTone) : QString();
}

// The code "12" is stored as 0E 01 02 FF FF FF FF FF. An empty text takes its own path, because
// writing the mark would leave a code without digits instead of no code.
void StoreFiveToneCode(const ImageView& image, int code, const QString& text) {
    const std::size_t addr = CodeAddr(code);
    if (text.isEmpty()) {
        for (int i = 0; i < kFiveToneCodeSize; ++i) image.setU8(addr + i, kEmpty);
        return;
    }
    image.setU8(addr, kFiveToneCodeMark);
    // Every byte after the last digit is cleared, so no digit of an older, longer code survives.
    const std::vector<uint8_t> digits = DigitsBytes(text, DigitSet::FiveTone, kFiveToneCodeSize - 1);
    for (std::size_t i = 0; i < digits.size(); ++i) image.setU8(addr + 1 + i, digits[i]);
}

// Empty codes are acceptable because a code may be left out; the index returned lets the page put
// the focus in the right box.
std::optional<int> FirstIncompleteCode(const std::array<QString, kFiveToneCodeCount>& codes) {
    for (int i = 0; i < kFiveToneCodeCount; ++i)
        if (!codes[i].isEmpty() && codes[i].size() < kFiveToneCodeLength) return i;
    return std::nullopt;
}

QString CodeCountWarning(int language) {
    if (language == 1) return QStringLiteral("代码个数必须为%1！").arg(kFiveToneCodeLength);
    return QStringLiteral("Code Count must be %1!").arg(kFiveToneCodeLength);
}

FiveToneIdRow LoadFiveToneId(const ImageView& image, int entry) {
    const std::size_t addr = IdAddr(entry);
    FiveToneIdRow row;
    const uint8_t standard = image.u8(addr);
    // FF leaves the standard blank. Another value beyond the eight standards falls back to the
    // first, so 0x20 reads as CCIR1 and the name table is not overrun.
    if (standard != kEmpty)
        row.standard = Name(standard < kFiveToneStandardCount ? standard : kFirstStandard);
    const QString digits = DigitKeys(DigitSet::FiveTone);
    for (int i = 1; i <= kFiveToneIdLength; ++i) {
        const uint8_t b = image.u8(addr + i);
        // One FF among the five bytes makes the whole ID count as absent, even if digits came
        // before it. The standard read above is kept.
        if (b == kEmpty) {
            row.id.clear();
            return row;
        }
        // A byte that is no digit is skipped, and CompleteId makes up the length afterwards: 01 02
        // 40 03 04 reads as "1234A".
        if (b < digits.size()) row.id += digits[b];
    }
    row.id = CompleteId(row.id);
    return row;
}

void StoreFiveToneId(const ImageView& image, int entry, const FiveToneIdRow& row) {
    const std::size_t addr = IdAddr(entry);
    // The list position of the name is the stored index, so the order of kStandardNames is part of
    // the data format. A blank name is not found, gives -1 and is stored as FF.
    const int standard = FiveToneStandardNames().indexOf(row.standard);
    image.setU8(addr, standard < 0 ? kEmpty : static_cast<uint8_t>(standard));
    const std::vector<uint8_t> digits = DigitsBytes(row.id, DigitSet::FiveTone, kFiveToneIdLength);
    for (std::size_t i = 0; i < digits.size(); ++i) image.setU8(addr + 1 + i, digits[i]);
}

QString CompleteId(const QString& id) {
    // An empty ID stays empty, because filling it would turn "no ID" into "AAAAA".
    if (id.isEmpty() || id.size() >= kFiveToneIdLength) return id;
    return id + QString(kFiveToneIdLength - id.size(), QLatin1Char('A'));
}

// Keeps standard and ID either both set or both blank after a change. Typing "12" into a blank row
// gives "12AAA" with CCIR1, and clearing the ID clears the standard too. Unchanged text returns
// early, so merely opening and closing the editor alters nothing.
FiveToneIdRow CommitFiveToneId(FiveToneIdRow row, const QString& s, const QString& old) {
    if (s == old) {
        row.id = old;
        return row;
    }
    row.id = CompleteId(s);
    if (!row.id.isEmpty() && row.standard.isEmpty()) row.standard = Name(kFirstStandard);
    if (row.id.isEmpty()) row.standard.clear();
    return row;
}

// The counterpart for the other column: choosing ZVEI1 on a blank row adds the ID "12345", while
// an ID already there is kept. A blank standard removes the ID.
FiveToneIdRow CommitFiveToneStandard(FiveToneIdRow row, const QString& s) {
    row.standard = s;
    if (!s.isEmpty() && row.id.isEmpty()) row.id = kStarterId;
    if (s.isEmpty()) row.id.clear();
    return row;
}

}  // namespace q4
