/*
 * Describes the option fields as table rows and converts between a stored byte and what a control
 * shows. A combo row names its address, codec and list builder, and the decoder and encoder choose
 * their rule by that codec. Decoding returns what to show and, where the stored byte must be
 * replaced, the byte to write; the functions here never touch the image themselves. For most
 * codecs the stored value is tied to the position in the list, so adding, removing or moving an
 * entry changes the meaning of stored bytes.
 */
#include "k6/settings/OptionTables.h"

#include <algorithm>
#include <cmath>

#include "k6/settings/VolumeSeq.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

// Texts that several lists share. Several rows read "Off" or "s"; each list keeps the row it
// has always read, since a translation may word them differently.
constexpr int kTextTimerOff = 260;           // "Off": time-out timer, menu display time
constexpr int kTextSeconds = 261;            // "s"
constexpr int kTextIntervalOff = 293;        // "Off": save mode and the 1..250 s intervals
constexpr int kTextIntervalSeconds = 294;    // "s" after the 1..250 s intervals
constexpr int kTextResetOff = 295;           // "Off": reset timer, two-tone first delay
constexpr int kTextGroupOff = 320;           // "Off": group channels, call alert
constexpr int kTextAlarmOff = 725;           // "Off": alarm lists, first entry of the show mode
constexpr int kTextAlarmSeconds = 729;       // "s" after the alarm times
constexpr int kTextLevelOff = 740;           // "Off": backlight, two-way volume level
constexpr int kTextNoPriorityChannel = 741;  // "None"

// ---- List builders: entries are texts of the interface table, numbers, or both joined.

QString T(int text) {
    return SoftFaceText(text);
}
QString N(int n) {
    return QString::number(n);
}

// Both ends are included: texts(263, 265) gives three entries.
QStringList texts(int first, int last) {
    QStringList out;
    for (int t = first; t <= last; ++t) out << T(t);
    return out;
}
// `first` followed by the numbers from..to, each times `factor`, with an affix text before
// or after it.
QStringList numbered(const QString& first, int from, int to, int factor, const QString& before,
                     const QString& after) {
    QStringList out;
    // Only a null string leaves the first entry out. An empty one still makes an entry, so the
    // entries after it keep their positions.
    if (!first.isNull()) out << first;
    for (int n = from; n <= to; ++n) out << before + N(n * factor) + after;
    return out;
}

QStringList listTimeOutTimer() {
    // Entry 0 is "Off" and entry n reads n * 30, so entry 20, the row's last, reads 600.
    return numbered(T(kTextTimerOff), 1, 20, 30, {}, T(kTextSeconds));
}
QStringList listTotPreAlert() {
    return numbered(T(262), 1, 10, 1, {}, T(kTextSeconds));
}
QStringList listVoiceAnnunciation() {
    return texts(263, 265);
}
QStringList listPowerOnTone() {
    return numbered(T(266), 1, 5, 1, T(267), {});
}
QStringList listSquelchLevel() {
    return numbered(QString(), 0, 9, 1, {}, {});
}
QStringList listKeyLockMode() {
    // One text and two groups of four times make entries 0 to 8. Entry 6, for example, is text 712
    // with 10.
    QStringList out{T(710)};
    for (int text : {711, 712})
        for (int s : {5, 10, 20, 30}) out << T(text) + QStringLiteral(" ") + N(s);
    return out;
}
QStringList listGroupMode() {
    return texts(713, 715);
}
QStringList listTailDelMode() {
    return texts(285, 292);
}
QStringList listTxSelect() {
    return texts(437, 441);
}
QStringList listStep() {
    return texts(269, 279);
}
QStringList listMenuSort() {
    return texts(282, 284);
}
QStringList listVoxGain() {
    // The list starts at 1, so the stored byte is one less than the number shown: byte 4 reads
    // "5".
    return numbered(QString(), 1, 10, 1, {}, {});
}
QStringList listVoxDelay() {
    return texts(296, 301);
}
QStringList listScanMode() {
    return texts(720, 722);
}
QStringList listSeconds25() {
    return numbered(T(313), 1, 25, 1, {}, T(312));
}
QStringList listPriChA() {
    return numbered(T(kTextNoPriorityChannel), 1, 128, 1, QStringLiteral("A  "), {});
}
QStringList listPriChB() {
    return numbered(T(kTextNoPriorityChannel), 1, 128, 1, QStringLiteral("B  "), {});
}
QStringList listSaveMode() {
    // The affix stands before the number, so entry 3 reads "1 - 3".
    return numbered(T(kTextIntervalOff), 1, 10, 1, QStringLiteral("1 - "), {});
}
QStringList listLowBatTone() {
    // Listed one by one because the first entry's text number does not adjoin the other two.
    return {T(353), T(347), T(348)};
}
QStringList listAutoPowerOff() {
    return numbered(T(716), 1, 24, 1, {}, T(717));
}
QStringList listLowBatInterval() {
    return numbered(T(kTextIntervalOff), 1, 250, 1, {}, T(kTextIntervalSeconds));
}

QStringList listHoldTime() {
    QStringList out;
    // Steps of 0.05 from 0.00 to 7.50 make 151 entries; entry 30 reads 1.50, and entry 150 is the
    // last.
    for (int n = 0; n <= 150; ++n) out << QString::number(n * 0.05, 'f', 2) + T(395);
    return out;
}
QStringList listRadioWorkMode() {
    return texts(723, 724);
}
QStringList listRadioSql() {
    return numbered(QString(), 1, 32, 1, {}, {});
}
QStringList listRadioVolume() {
    return numbered(QString(), 1, 16, 1, {}, {});
}
QStringList listRadioCh() {
    return numbered(QString(), 1, 25, 1, {}, {});
}
QStringList listShowMode() {
    return texts(725, 727);
}
QStringList listAlarmType() {
    return texts(331, 332);
}
QStringList listAlarmTime() {
    return numbered(T(728), 1, 255, 1, {}, T(kTextAlarmSeconds));
}
QStringList listRxAlarmTime() {
    return numbered(T(kTextAlarmOff), 1, 255, 1, {}, T(kTextAlarmSeconds));
}
QStringList listAlarmCycle() {
    return numbered(T(kTextAlarmOff), 1, 255, 1, {}, {});
}
QStringList listChannelSelect() {
    return texts(732, 733);
}
// A group's channels: "Off", then the group's name, one blank and the channel number.
QStringList listGroupA() {
    return numbered(T(kTextGroupOff), 1, 128, 1, T(718) + QStringLiteral(" "), {});
}
QStringList listGroupB() {
    return numbered(T(kTextGroupOff), 1, 128, 1, T(719) + QStringLiteral(" "), {});
}
QStringList listAbr() {
    // Two plain texts come first, so the times start at entry 2. The row's replacement 4 therefore
    // reads 10.
    QStringList out{T(734), T(735)};
    for (int s : {2, 5, 10, 15, 20, 25}) out << T(736) + QStringLiteral(" ") + N(s);
    return out;
}
QStringList listBackLight() {
    return {T(kTextLevelOff), T(737), T(738), T(739)};
}
QStringList listTimeBackFirCh() {
    return numbered(T(kTextIntervalOff), 1, 250, 1, {}, T(kTextIntervalSeconds));
}

// Hidden frame.
QStringList listMenuShowTime() {
    return numbered(T(kTextTimerOff), 1, 30, 1, {}, T(kTextSeconds));
}
QStringList listNoYes() {
    return texts(730, 731);
}
QStringList listTwoWayVolLevel() {
    return numbered(T(kTextLevelOff), 1, 10, 1, {}, {});
}

// DTMF and two-tone timings.
QStringList listFirstDigitDelay() {
    // Entry n reads n * 20, up to 5000 at entry 250; the row's replacement 40 reads 800.
    return numbered(QString(), 0, 250, 20, {}, {});
}
QStringList listDigitTime() {
    QStringList out;
    // Entry n reads 80 + 10 * n, so entry 0 is 80 and entry 242 is 2500.
    for (int n = 0; n <= 242; ++n) out << N(80 + 10 * n);
    return out;
}
QStringList listAutoResetTimer() {
    return numbered(T(kTextResetOff), 1, 250, 1, {}, T(kTextIntervalSeconds));
}
QStringList listGroupCode() {
    // Seven texts, which must stay in step with the seven elements of kStunGroupCodes, because the
    // code map pairs them by position.
    return texts(313, 319);
}
QStringList listCallAlert() {
    // The two texts take entries 0 and 1, so the numbers start at 2 to keep entry n reading n *
    // 10: entry 2 is 20 and entry 250 is 2500.
    return QStringList{T(kTextGroupOff), T(366)} + numbered(QString(), 2, 250, 10, T(321), T(322));
}
QStringList listStunType() {
    return texts(323, 324);
}
QStringList listTwoToneResetTimer() {
    return numbered(QString(), 0, 250, 1, {}, T(kTextIntervalSeconds));
}
QStringList listTwoToneFirstDelay() {
    // "Off" is entry 0, and entry n reads n * 20, up to 5000 at entry 250.
    return numbered(T(kTextResetOff), 1, 250, 20, {}, {});
}

// A code's position is the list entry and its value the stored byte, so entry 0 stores 1. The row
// falls back to entry 1 for an unknown byte and leaves that byte in the image.
constexpr uint8_t kMenuSortCodes[] = {1, 0, 2};  // Simple, Normal, Advanced
// The stun group code is stored as the character itself; "Off" is 0.
constexpr uint8_t kStunGroupCodes[] = {0, 0x41, 0x42, 0x43, 0x44, 0x2A, 0x23};
// The codes equal their positions. The row rewrites unknown bytes, so a stored 5 shows entry 0 and
// is replaced by 0.
constexpr uint8_t kStunTypeCodes[] = {0, 1};

using C = ComboCodec;
// clang-format off
const ComboField kCombos[] = {
    // index addr    codec      entries                 last  repl
    {4,  0xEC0C, C::Index,   listTimeOutTimer,       20,   2},
    {5,  0xEC43, C::Index,   listTotPreAlert,        10,   0},
    {6,  0xEC16, C::Index,   listVoiceAnnunciation,  2,    0},
    {7,  0xEC42, C::Index,   listPowerOnTone,        5,    0},
    {8,  0xEC05, C::Index,   listSquelchLevel,       9,    5},
    {9,  0xEC15, C::Index,   listKeyLockMode,        8,    0},
    {10, 0xEC58, C::Index,   listMenuShowTime,       30,   10},
    {11, 0xEC92, C::BitPair, listGroupMode,          2,    0, 0x03},
    {12, 0xEC92, C::BitPair, listGroupMode,          2,    0, 0x0C},
    {13, 0xEC41, C::Index,   listTailDelMode,        7,    4},
    {14, 0xEC23, C::Index,   listAutoPowerOff,       24,   0},
    {15, 0xEC03, C::Index,   listVoxGain,            9,    4},
    {16, 0xEC46, C::Index,   listVoxDelay,           5,    2},
    {20, 0xEC14, C::Index,   listScanMode,           2,    0},
    {21, 0xEC4E, C::Index,   listSeconds25,          25,   3},
    {22, 0xEC1D, C::Index,   listSeconds25,          25,   3},
    {59, 0xEC9F, C::Index,   listTwoWayVolLevel,     10,   10},
    {61, 0xEC4C, C::Index,   listPriChA,             128,  0},
    {62, 0xEC4D, C::Index,   listPriChB,             128,  0},
    {23, 0xEC13, C::Index,   listSaveMode,           10,   0},
    {24, 0xEC48, C::Index,   listLowBatTone,         2,    0},
    {25, 0xEC49, C::Index,   listLowBatInterval,     250,  30},
    {26, 0xEC9B, C::Index,   listHoldTime,           150,  150},
    {27, 0xEC9C, C::Index,   listHoldTime,           150,  150},
    {28, 0xEC9A, C::Bit,     listRadioWorkMode,      1,    0, 0x08},
    {29, 0xEC44, C::Index,   listRadioSql,           31,   17},
    {30, 0xEC45, C::Index,   listRadioVolume,        15,   15},
    {31, 0xEC93, C::Index,   listRadioCh,            24,   0},
    {32, 0xEC17, C::Index,   listShowMode,           2,    0},
    {33, 0xEC5D, C::Index,   listAlarmType,          1,    1},
    {34, 0xE712, C::Index,   listAlarmTime,          255,  0},
    {35, 0xE713, C::Index,   listAlarmTime,          255,  0},
    {36, 0xE714, C::Index,   listRxAlarmTime,        255,  0},
    {37, 0xE715, C::Index,   listAlarmCycle,         255,  0},
    {38, 0xE711, C::Bit,     listNoYes,              1,    0, 0x04},
    {39, 0xEC5E, C::Index,   listChannelSelect,      1,    1},
    {40, 0xEC5C, C::Index,   listGroupA,             128,  0},
    {56, 0xEC5A, C::Index,   listGroupB,             128,  0},
    {70, 0xEC32, C::Index,   listGroupA,             128,  0},
    {69, 0xEC33, C::Index,   listGroupB,             128,  0},
    {68, 0xEC31, C::Index,   listTimeBackFirCh,      250,  10},
    {66, 0xEC34, C::Index,   listGroupA,             128,  0},
    {65, 0xEC35, C::Index,   listGroupB,             128,  0},
    {71, 0xEC01, C::Index,   listTxSelect,           4,    4},
    {72, 0xEC21, C::Index,   listStep,               10,   7},
    {75, 0xEC98, C::Volume,  nullptr},
    {76, 0xECA5, C::CodeMap, listMenuSort,           2,    0, 0, kMenuSortCodes, 1},
    {41, 0xEC07, C::Index,   listAbr,                7,    4},
    {42, 0xEC08, C::Index,   listBackLight,          3,    1},
    {43, 0xEC09, C::Index,   listBackLight,          3,    0},
    {44, 0xEC0A, C::Index,   listBackLight,          3,    0},
    {45, 0xEC2D, C::Index,   listFirstDigitDelay,    250,  40},
    {46, 0xEC2E, C::Index,   listDigitTime,          242,  242},
    {47, 0xEC2F, C::Index,   listDigitTime,          242,  242},
    {49, 0xEC37, C::Index,   listAutoResetTimer,     250,  250},
    {50, 0xEC38, C::Index,   listGroupCode,          6,    0},
    {51, 0xEC39, C::Index,   listCallAlert,          250,  0},
    {52, 0xE146, C::CodeMap, listGroupCode,          6,    0, 0, kStunGroupCodes, 0, true},
    {53, 0xE149, C::CodeMap, listStunType,           1,    0, 0, kStunTypeCodes, 0, true},
    {54, 0xEC3E, C::Index,   listTwoToneResetTimer,  250,  250},
    {55, 0xEC5F, C::Index,   listTwoToneFirstDelay,  250,  250},
    {57, 0xE602, C::Volume,  nullptr},
};

using K = CheckCodec;
// Rows are loaded in this order. Six of them share the byte at 0xEC9A, with combo 28 on its bit
// 0x08, so their masks must not overlap. Boxes 8 and 30 both read 0xEC29; with box 8 present, a
// value above 1 has already become 1 when box 30 loads.
const CheckField kChecks[] = {
    {2,  0xEC1B, K::Byte},
    {3,  0xEC0B, K::Byte},
    {4,  0xEC0E, K::Byte},
    {5,  0xEC9A, K::Bit, 0x20},
    {6,  0xEC9A, K::Bit, 0x02},
    {7,  0xEC9A, K::Bit, 0x01},
    {33, 0xEC9D, K::Bit, 0x20},
    {34, 0xEC60, K::ByteKeep},
    {35, 0xECA2, K::Bit, 0x10},
    {36, 0xECA0, K::Bit, 0x80},
    {37, kCtcssAllAddr, K::Own},
    {38, 0xECA2, K::Bit, 0x20},
    {8,  0xEC29, K::Byte},
    {9,  0xEC47, K::Byte},
    {11, 0xEC9A, K::Bit, 0x40},
    {12, 0xEC9A, K::Bit, 0x80},
    {13, 0xEC50, K::Byte},
    {15, 0xEC4B, K::Byte},
    {17, 0xEC59, K::Byte},
    {18, 0xEC4A, K::Byte},
    {20, 0xEC9A, K::Bit, 0x10},
    {21, 0xEC9D, K::Bit, 0x01},
    {22, 0xEC9D, K::Bit, 0x02},
    {23, 0xEC9D, K::Bit, 0x04},
    {24, 0xEC0F, K::Byte},
    {26, 0xEC2B, K::Byte},
    {29, 0xEC2C, K::ByteKeep},
    {30, 0xEC29, K::ByteKeep},
    {31, 0xEC3F, K::ByteKeep},
    {32, 0xEC5B, K::ByteKeep},
    {27, 0xEC3A, K::Byte},
    {28, 0xEC3D, K::Byte},
};
// clang-format on

// A channel group's two bits: the lower one set means "Frequency" (entry 1), else the upper
// one "CH" (entry 0), else "CH+Frequency" (entry 2).
uint8_t lowBit(uint8_t mask) {
    // Negating a number keeps its lowest set bit and inverts those above, so the AND leaves just
    // that bit: 0x0C gives 0x04.
    return static_cast<uint8_t>(mask & -mask);
}
uint8_t highBit(uint8_t mask) {
    // What remains after the lowest bit is one bit only for a two-bit mask: 0x0C gives 0x08.
    return static_cast<uint8_t>(mask & ~lowBit(mask));
}

}  // namespace

// The second part of the result stays empty when the image needs no change.
ComboLoad DecodeCombo(const ComboField& f, uint8_t byte) {
    switch (f.codec) {
        case ComboCodec::Index:
            // For squelch, with last entry 9 and replacement 5, byte 9 shows entry 9, while byte
            // 12 shows entry 5 and has 5 written over it.
            if (byte > f.lastIndex) return {f.replacement, static_cast<uint8_t>(f.replacement)};
            return {byte, std::nullopt};
        case ComboCodec::CodeMap: {
            // The first match counts, so a code that occurs twice would always load as its earlier
            // entry.
            const auto it = std::find(f.codes.begin(), f.codes.end(), byte);
            if (it != f.codes.end()) return {static_cast<int>(it - f.codes.begin()), std::nullopt};
            std::optional<uint8_t> write;
            // The byte written is the code of the fallback entry, so the next load finds it in the
            // map.
            if (f.rewriteUnknown) write = f.codes[static_cast<std::size_t>(f.fallbackEntry)];
            return {f.fallbackEntry, write};
        }
        case ComboCodec::BitPair:
            // The lower bit is tested first and wins when both are set. With mask 0x0C, byte 0x0C
            // gives entry 1, 0x08 entry 0 and 0x03 entry 2.
            if (byte & lowBit(f.mask)) return {1, std::nullopt};
            if (byte & highBit(f.mask)) return {0, std::nullopt};
            return {2, std::nullopt};
        case ComboCodec::Bit:
            return {(byte & f.mask) ? 1 : 0, std::nullopt};
        case ComboCodec::Volume:
            return {GetVolumeSeqIndex(byte), std::nullopt};
        case ComboCodec::Own:
            break;
    }
    // An entry of -1 tells the caller to select nothing.
    return {-1, std::nullopt};
}

// An empty result means that nothing is to be stored; current matters only to the two bit codecs.
std::optional<uint8_t> EncodeCombo(const ComboField& f, int entry, uint8_t current) {
    // A combo without a selection reports -1. The upper limit keeps the entry within one byte.
    if (entry < 0 || entry > 255) return std::nullopt;
    switch (f.codec) {
        case ComboCodec::Index:
            return static_cast<uint8_t>(entry);
        case ComboCodec::CodeMap:
            // The list and the code map are separate, so an entry without a code is refused here.
            if (static_cast<std::size_t>(entry) >= f.codes.size()) return std::nullopt;
            return f.codes[static_cast<std::size_t>(entry)];
        case ComboCodec::BitPair: {
            // Both bits are cleared first, so entry 2 needs no step of its own and the other
            // group's bits stay. With mask 0x0C and current 0x0A, entry 1 gives 0x02 | 0x04 =
            // 0x06, and entry 2 gives 0x02.
            uint8_t b = static_cast<uint8_t>(current & ~f.mask);
            if (entry == 1) b |= lowBit(f.mask);
            if (entry == 0) b |= highBit(f.mask);
            return b;
        }
        case ComboCodec::Bit:
            // One bit can hold only entries 0 and 1.
            if (entry > 1) return std::nullopt;
            return static_cast<uint8_t>(entry ? (current | f.mask) : (current & ~f.mask));
        case ComboCodec::Volume:
            return VolumeSeq[static_cast<std::size_t>(entry)];
        case ComboCodec::Own:
            break;
    }
    return std::nullopt;
}

CheckLoad DecodeCheck(const CheckField& f, uint8_t byte) {
    switch (f.codec) {
        case CheckCodec::Byte:
            // Any value but 0 counts as checked, and one above 1 is also brought down to 1: 0xFF
            // shows a tick and becomes 1.
            return {byte != 0, byte > 1 ? std::optional<uint8_t>(1) : std::nullopt};
        case CheckCodec::ByteKeep:
            // Reads like Byte but leaves an odd value such as 0xFF in the image until the box is
            // stored.
            return {byte != 0, std::nullopt};
        case CheckCodec::Bit:
            return {(byte & f.mask) != 0, std::nullopt};
        case CheckCodec::Own:
            break;
    }
    return {false, std::nullopt};
}

// With mask 0x20 and current 0x81, a checked box gives 0xA1, and unchecking it gives 0x81 again.
// The byte codecs ignore current and replace the whole byte with 1 or 0.
uint8_t EncodeCheck(const CheckField& f, bool checked, uint8_t current) {
    if (f.codec == CheckCodec::Bit)
        return static_cast<uint8_t>(checked ? (current | f.mask) : (current & ~f.mask));
    return checked ? 1 : 0;
}

// The span refers to a static array, so it and pointers to its rows stay valid throughout the run.
// Its order is the load order and not that of the index. A row's lastIndex has to match its list:
// 20 for a list of 21 entries.
std::span<const ComboField> ComboFields() {
    return kCombos;
}
std::span<const CheckField> CheckFields() {
    return kChecks;
}

// Searches from the front because the rows are not sorted by index. Null means the control has no
// row, which callers have to test.
const ComboField* FindComboField(int index) {
    for (const ComboField& f : kCombos)
        if (f.index == index) return &f;
    return nullptr;
}
const CheckField* FindCheckField(int index) {
    for (const CheckField& f : kChecks)
        if (f.index == index) return &f;
    return nullptr;
}

bool VoxLevelsNeedDefaults(int level1Entry, int level10Entry) {
    // Either limit is enough: (1, 254) gives false, (0, 100) and (1, 255) give true. A level 1
    // combo without a selection, at -1, counts as needing defaults too.
    return level10Entry >= 255 || level1Entry <= 0;
}

QString VoxLevelToolTip(uint8_t level) {
    // Scales 0..255 to 0..3300, and the 127, about half the divisor, rounds to the nearest whole
    // number. Level 1 gives 3427 / 255 = 13, where plain division would give 12; level 255 gives
    // 3300.
    const int mv = (level * 3300 + 127) / 255;
    return QString::number(mv) + QStringLiteral("mv");
}

QStringList NumberEntries256() {
    QStringList out;
    out.reserve(256);
    // Entry and number are equal, so the position in this list can be used directly as a byte
    // value.
    for (int n = 0; n <= 255; ++n) out << QString::number(n);
    return out;
}

}  // namespace k6
