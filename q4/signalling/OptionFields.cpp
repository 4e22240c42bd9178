/*
 * Describes the radio's settings as constant table rows and converts between their stored bytes
 * and the values a control holds. A row names its control, address, bit position or byte count,
 * and codec; LoadField and StoreField switch on that codec and must stay inverse to each other.
 * FieldActive chooses between rows that share a control, by testing a bit in the image. The
 * Validate, Step and Spin functions keep the two numeric text boxes within the limits that the
 * codecs can store.
 */
#include "q4/signalling/OptionFields.h"

#include <array>
#include <string_view>

namespace q4 {
namespace {

// MainSetRecord 0x830-0x83F, OptionSignalRecord 0xD20-0xD2F and the code tables.
constexpr uint16_t kScanRelay = 0x830;  // 7-6 scan mode, 2 relay
constexpr uint16_t kTones = 0x831;      // 0 batt save, 1 beep, 2 chord, 3 display, 4 manual, 5 TOT penalty
constexpr uint16_t kSideKeys = 0x832;   // 0 rx inhibit, 1 roger, 2 ANI, 3 PTT cancels, 4 PTT ID type,
                                        // 5 side tone, 7-6 lamp
constexpr uint16_t kMsgDecode = 0x833;  // 7-6 message mode, 2 DTMF decode mode
constexpr uint16_t kSquelch = 0x834;
constexpr uint16_t kTimeOut = 0x835;
constexpr uint16_t kVox = 0x836;  // 3-0 level, 7-4 delay
constexpr uint16_t kDeadBeat = 0x83A;
constexpr uint16_t kPowerOnMessage = 0x840;  // 7 bytes
constexpr uint16_t kAutoReset = 0xD20;
constexpr uint16_t kDigitDelay = 0xD21;
constexpr uint16_t kIntermediate = 0xD24;
constexpr uint16_t kGroupCode = 0xD25;
constexpr uint16_t kLocalSet = 0xD26;  // 0 vibration, 1 upend, 2 local roger tone
constexpr uint16_t kAlarmDelay = 0xD27;
constexpr uint16_t kMskOwnId = 0xD30;      // 4 bytes; 0xD34-0xD37 belong to no control
constexpr uint16_t kMskCallList = 0xD38;   // 10 x 4 bytes
constexpr uint16_t kPttDtmfBot = 0xD90;    // 7 bytes, 0xD97 spare
constexpr uint16_t kPttDtmfEot = 0xD98;    // 7 bytes, 0xD9F spare
constexpr uint16_t kPttMskBot = 0xDA0;     // 4 bytes, 0xDA4-0xDA7 spare
constexpr uint16_t kPttMskEot = 0xDA8;     // 6 bytes
constexpr uint16_t kFastCallList = 0xDB0;  // 10 x 16 bytes
constexpr uint16_t kTxInhibit = 0xE50;     // 10 bytes, length at 0xE5A
constexpr uint16_t kTxRxInhibit = 0xE5B;   // 10 bytes, length at 0xE65
constexpr int kPttTypeBit = 4;

constexpr int kStrOff = 1101;
constexpr int kStrOn = 1100;

// For lists under the Index codec an entry's position is the number stored, so reordering or
// inserting entries changes the meaning of saved images. Group codes and dead beat states have
// codecs that map position to byte separately.
constexpr UiText kDigits0to9[] = {{0, "0"}, {0, "1"}, {0, "2"}, {0, "3"}, {0, "4"},
                                  {0, "5"}, {0, "6"}, {0, "7"}, {0, "8"}, {0, "9"}};
constexpr UiText kTimeOuts[] = {{kStrOff},     {1699, "30"},  {1699, "60"},  {1699, "90"},  {1699, "120"},
                                {1699, "150"}, {1699, "180"}, {1699, "210"}, {1699, "240"}, {1699, "270"}};
constexpr UiText kScanModes[] = {{1447}, {1226}, {1456}};
constexpr UiText kOffOn[] = {{kStrOff}, {kStrOn}};
constexpr UiText kLamp[] = {{kStrOff}, {kStrOn}, {1105}};
constexpr UiText kChannelDisplay[] = {{1206}, {1247}};
constexpr UiText kAlarmDelays[] = {{kStrOff}, {0, "1"}, {0, "2"}, {0, "3"}, {0, "4"}, {0, "5"},
                                   {0, "6"},  {0, "7"}, {0, "8"}, {0, "9"}, {0, "10"}};
constexpr UiText kVoxLevels[] = {{0, "1"}, {0, "2"}, {0, "3"}, {0, "4"},
                                 {0, "5"}, {0, "6"}, {0, "7"}, {0, "8"}};
constexpr UiText kVoxDelays[] = {{1451, "1"}, {1451, "2"}, {1451, "3"}, {1451, "4"}};
constexpr UiText kMsgModes[] = {{kStrOff}, {1454}, {1455}};
constexpr UiText kPttTypes[] = {kTextMsk, kTextDtmf};
constexpr UiText kDecodeModes[] = {{1517}, {1518}};
constexpr UiText kDtmfDigits[] = {{0, "0"}, {0, "1"}, {0, "2"}, {0, "3"}, {0, "4"}, {0, "5"},
                                  {0, "6"}, {0, "7"}, {0, "8"}, {0, "9"}, {0, "A"}, {0, "B"},
                                  {0, "C"}, {0, "D"}, {0, "*"}, {0, "#"}};
constexpr UiText kGroupCodes[] = {{kStrOff}, {0, "A"}, {0, "B"}, {0, "C"}, {0, "D"}, {0, "*"}, {0, "#"}};
constexpr UiText kDeadBeatStates[] = {{1729}, {1730}, {1727}};

using K = FieldKind;
using C = FieldCodec;

// The outOfRange argument is the index shown when the stored number lies past the end of the
// entries, not a value written to the image.
constexpr OptionField List(const char* control, uint16_t addr, uint8_t shift, uint8_t width,
                           std::span<const UiText> entries, int outOfRange, UiText label) {
    OptionField f{control, K::List, C::Index, addr, shift, width, entries, outOfRange};
    f.label = label;
    return f;
}
constexpr OptionField Check(const char* control, uint16_t addr, uint8_t bit, UiText label) {
    OptionField f{control, K::Check, C::Bit, addr, bit, 1};
    f.label = label;
    return f;
}
constexpr OptionField Code(const char* control, FieldKind kind, uint16_t addr, uint8_t bytes, DigitSet set,
                           int cell = -1, uint16_t lengthAddr = 0) {
    // For digit codes the width slot holds a count of bytes, whereas for lists and checks it holds
    // a count of bits. A lengthAddr of 0 means that no length byte is kept.
    OptionField f{control, kind, C::Digits, addr, 0, bytes};
    f.digits = set;
    f.cell = cell;
    f.lengthAddr = lengthAddr;
    return f;
}
// Makes a row that counts only while the PTT type bit equals dtmfForm. This lets one text box
// serve two storage places with different sizes and digit sets.
constexpr OptionField PttCode(const char* control, uint16_t addr, uint8_t bytes, DigitSet set,
                              bool dtmfForm) {
    OptionField f = Code(control, K::TextBox, addr, bytes, set);
    f.formAddr = kSideKeys;
    f.formBit = kPttTypeBit;
    f.formOn = dtmfForm;
    return f;
}

constexpr OptionField kCommonSet[] = {
    {"TxtOPSet(0)", K::TextBox, C::DigitDelay, kDigitDelay},
    {"ChkOPSet", K::Check, C::Bit, kSideKeys, 5, 1},
    {"TxtOPSet(1)", K::TextBox, C::AutoReset, kAutoReset},
    {"CboOPSet", K::List, C::DeadBeat, kDeadBeat, 0, 8, kDeadBeatStates, 2},
};

// Order matters here: CboPttID has to precede the PttCode rows, because storing it sets the bit
// that decides which of the two TxtPtt1 and TxtPtt2 pairs is written. The inactive pair keeps its
// bytes.
constexpr OptionField kFunctionSet[] = {
    List("cboScanModes", kScanRelay, 6, 2, kScanModes, 0, {1430}),
    Check("ChkRelay", kScanRelay, 2, {1701}),
    List("cboBattSave", kTones, 0, 1, kOffOn, 0, {1415}),
    List("cboBeepTone", kTones, 1, 1, kOffOn, 0, {1414}),
    List("CboChord", kTones, 2, 1, kOffOn, 0, {1473}),
    List("cboChDis", kTones, 3, 1, kChannelDisplay, 0, {1440}),
    List("cboCh1", kAlarmDelay, 0, 8, kAlarmDelays, 0, {1736}),
    Check("ChkManual", kTones, 4, {1647}),
    Check("ChkTOTPenalty", kTones, 5, {1726}),
    Check("chkRecStop", kSideKeys, 0, {1437}),
    List("cboRogerTone", kSideKeys, 1, 1, kOffOn, 0, {1434}),
    Check("ChkPTTID", kSideKeys, 2, {1419}),
    Check("chkOp", kSideKeys, 3, {1472}),
    List("CboPttID", kSideKeys, kPttTypeBit, 1, kPttTypes, 0, kTextPttIdType),
    List("cboLamp", kSideKeys, 6, 2, kLamp, 0, {1435}),
    List("cboMsgMode", kMsgDecode, 6, 2, kMsgModes, 0, {1436}),
    List("cboSqLevel", kSquelch, 0, 8, kDigits0to9, 5, {1408}),
    List("cboTot", kTimeOut, 0, 8, kTimeOuts, 0, {1404}),
    List("cboVoxLevel", kVox, 0, 4, kVoxLevels, 5, {1431}),
    List("cboVoxDelay", kVox, 4, 4, kVoxDelays, 1, {1432}),
    Check("chkSet(0)", kLocalSet, 0, kTextVibration),
    Check("chkSet(1)", kLocalSet, 1, kTextUpend),
    List("cboLocalRoger", kLocalSet, 2, 1, kOffOn, 0, kTextLocalRoger),
    PttCode("TxtPtt1", kPttDtmfBot, 7, DigitSet::Dtmf, true),
    PttCode("TxtPtt2", kPttDtmfEot, 7, DigitSet::Dtmf, true),
    PttCode("TxtPtt1", kPttMskBot, 4, DigitSet::Decimal, false),
    PttCode("TxtPtt2", kPttMskEot, 6, DigitSet::Text, false),
    {"txtPoweronmsg", K::TextBox, C::Message, kPowerOnMessage, 0, kMessageLength},
};

// Finds the split point at compile time, so rows can be added before CboPttID without adjusting a
// number. If that name were gone, the search would run past the array and the build would fail.
// The added 1 puts CboPttID itself in the first part.
constexpr std::size_t kFunctionSetPttTypeEnd = [] {
    std::size_t i = 0;
    while (std::string_view(kFunctionSet[i].control) != "CboPttID") ++i;
    return i + 1;
}();

constexpr auto kDtmf = [] {
    std::array<OptionField, 15> rows{};
    // Entry i sits 16 bytes after the one before and is shown one grid row lower than its index: i
    // = 3 gives address 0xDE0 and grid row 4.
    for (int i = 0; i < 10; ++i)
        rows[i] = Code("GridDTMF", K::GridCell, static_cast<uint16_t>(kFastCallList + 16 * i), 16,
                       DigitSet::Dtmf, i + 1);
    rows[10] = {"CboDTMFd(0)", K::List, C::Index, kMsgDecode, 2, 1, kDecodeModes, 0};
    rows[11] = {"CboDTMFd(1)", K::List, C::Index, kIntermediate, 0, 8, kDtmfDigits, 0};
    rows[12] = {"CboDTMFd(2)", K::List, C::GroupCode, kGroupCode, 0, 8, kGroupCodes, 0};
    rows[13] = Code("TxtDTMFd(0)", K::TextBox, kTxInhibit, 10, DigitSet::Dtmf, -1, kTxInhibit + 10);
    rows[14] = Code("TxtDTMFd(1)", K::TextBox, kTxRxInhibit, 10, DigitSet::Dtmf, -1, kTxRxInhibit + 10);
    return rows;
}();

constexpr auto kMsk = [] {
    std::array<OptionField, 11> rows{};
    rows[0] = Code("TxtMSK(0)", K::TextBox, kMskOwnId, 4, DigitSet::Hex);
    // Here r is the grid row and also the array slot, since slot 0 holds the own ID. The address
    // therefore uses r - 1: row 10 starts at 0xD38 + 36 = 0xD5C.
    for (int r = 1; r <= 10; ++r)
        rows[r] = Code("GridMSK", K::GridCell, static_cast<uint16_t>(kMskCallList + 4 * (r - 1)), 4,
                       DigitSet::Hex, r);
    return rows;
}();

constexpr int kDigitDelayMin = 100, kDigitDelayMax = 1000, kDigitDelayStep = 50;
constexpr int kAutoResetMax = 15;

QString MessageText(std::span<const uint8_t> bytes) {
    QString text;
    // Bytes outside 32 to 122 show as spaces, so storing the box again replaces them with 0x20.
    // The range must match MessageKeys and the Message case of StoreField.
    for (uint8_t b : bytes) text += (b < 32 || b > 122) ? QLatin1Char(' ') : QChar(b);
    return text;
}

}  // namespace

QString OffText() {
    return Text(kStrOff);
}

QString MessageKeys() {
    QString keys;
    for (char16_t c = 32; c <= 122; ++c) keys += QChar(c);
    return keys;
}

std::span<const OptionField> CommonSetFields() {
    return kCommonSet;
}
std::span<const OptionField> FunctionSetFields() {
    return kFunctionSet;
}
// Handling this part before FunctionSetAfterPttType settles the form bit that the code rows in the
// second part test.
std::span<const OptionField> FunctionSetThroughPttType() {
    return std::span<const OptionField>(kFunctionSet).first(kFunctionSetPttTypeEnd);
}
std::span<const OptionField> FunctionSetAfterPttType() {
    return std::span<const OptionField>(kFunctionSet).subspan(kFunctionSetPttTypeEnd);
}
std::span<const OptionField> DtmfFields() {
    return kDtmf;
}
std::span<const OptionField> MskFields() {
    return kMsk;
}

bool FieldActive(const OptionField& f, const ImageView& image) {
    // A negative formAddr marks a row that applies whatever the image holds.
    if (f.formAddr < 0) return true;
    return image.bit(static_cast<std::size_t>(f.formAddr), f.formBit) == f.formOn;
}

// Tells whether a row uses an address, regardless of whether its form is active. TxtDTMFd(0), for
// example, covers 0xE50 to 0xE59 through its code and 0xE5A through its length.
bool FieldTouches(const OptionField& f, int addr) {
    if (f.lengthAddr && addr == f.lengthAddr) return true;
    // Only these two codecs measure width in bytes; taking the bit width of a list as a length
    // would claim up to eight addresses instead of one.
    const int bytes = (f.codec == C::Digits || f.codec == C::Message) ? f.width : 1;
    return addr >= f.addr && addr < f.addr + bytes;
}

QStringList EntryTexts(const OptionField& f) {
    QStringList texts;
    for (const UiText& e : f.entries) texts << Resolve(e);
    return texts;
}

// Reads leading digits only: "12x" gives 12, while an empty text or one starting with a letter
// gives 0.
int BoxNumber(const QString& text) {
    int v = 0;
    for (QChar c : text) {
        if (!c.isDigit()) break;
        // The cap keeps long digit strings from overflowing: the largest intermediate value is
        // 10,000,009, well within an int.
        v = std::min(v * 10 + c.digitValue(), 1'000'000);
    }
    return v;
}

QString ValidateDigitDelay(const QString& text) {
    const int v = BoxNumber(text);
    if (v > kDigitDelayMax) return QString::number(kDigitDelayMax);
    if (v < kDigitDelayMin) return QString::number(kDigitDelayMin);
    // Integer division rounds down to a multiple of 50, so 430 becomes 400. An empty box has
    // already become 100 above.
    return QString::number(v / kDigitDelayStep * kDigitDelayStep);
}

QString ValidateAutoReset(const QString& text) {
    // The Off text is let through before parsing. A typed "0" or a text without leading digits
    // ends up as Off too, while a number from 1 to 15 keeps its typed form.
    if (text == OffText()) return text;
    const int v = BoxNumber(text);
    if (v > kAutoResetMax) return QString::number(kAutoResetMax);
    if (v < 1) return OffText();
    return text;
}

QString StepDigitDelay(const QString& text, bool up) {
    int v = BoxNumber(text) + (up ? kDigitDelayStep : -kDigitDelayStep);
    // Stepping wraps around: 1000 up gives 1050 and then 100, and 100 down gives 50 and then 1000.
    if (v < kDigitDelayMin) v = kDigitDelayMax;
    if (v > kDigitDelayMax) v = kDigitDelayMin;
    return ValidateDigitDelay(QString::number(v));
}

QString StepAutoReset(const QString& text, bool up) {
    // Off takes part in the cycle as 0, provided its text starts with no digit. Down from Off
    // gives -1 and wraps to 15; up from 15 gives 16 and wraps to 0, which validation turns back
    // into Off.
    int v = BoxNumber(text) + (up ? 1 : -1);
    if (v < 0) v = kAutoResetMax;
    if (v > kAutoResetMax) v = 0;
    return ValidateAutoReset(QString::number(v));
}

// Unlike StepDigitDelay this stops at the limits, returning nullopt when a step would leave 100 to
// 1000. It does not round either: 430 up gives 480.
std::optional<QString> SpinDigitDelay(const QString& text, bool up) {
    const int v = BoxNumber(text) + (up ? kDigitDelayStep : -kDigitDelayStep);
    if (v < kDigitDelayMin || v > kDigitDelayMax) return std::nullopt;
    return QString::number(v);
}

std::optional<QString> SpinAutoReset(const QString& text, bool up) {
    const int v = BoxNumber(text) + (up ? 1 : -1);
    // Down from 1 reaches 0 and shows Off; a further step down, or one up from 15, returns
    // nullopt.
    if (v < 0 || v > kAutoResetMax) return std::nullopt;
    return v == 0 ? OffText() : QString::number(v);
}

FieldValue LoadField(const OptionField& f, const ImageView& image) {
    FieldValue out;
    const uint8_t byte = image.u8(f.addr);
    switch (f.codec) {
        case C::Index: {
            const int v = f.width == 8 ? byte : image.bits(f.addr, f.shift, f.width);
            // A stored squelch byte of 12 has no entry among the ten digits, so the list shows
            // index 5 instead.
            out.index = v < static_cast<int>(f.entries.size()) ? v : f.outOfRange;
            break;
        }
        case C::Bit:
            out.index = image.bit(f.addr, f.shift) ? 1 : 0;
            break;
        case C::GroupCode:
            // Bytes 10 to 15 map to entries 1 to 6, "A" through "#"; other bytes show as Off.
            out.index = (byte >= 10 && byte <= 15) ? byte - 9 : 0;
            break;
        case C::DigitDelay: {
            // One delay step is five units of the byte: 30 gives q = 6 and 400, and 90 gives 18
            // and 1000. From 95 upward q would pass the maximum, so it falls back to 6, which is
            // 400.
            int q = byte / 5;
            if (q > 18) q = 6;
            out.text = QString::number(kDigitDelayMin + kDigitDelayStep * q);
            break;
        }
        case C::AutoReset:
            // Bytes above 15 are outside the box's range and show as 10.
            out.text = byte == 0 ? OffText() : QString::number(byte <= kAutoResetMax ? byte : 10);
            break;
        case C::DeadBeat: {
            // The states are stored as 85, 170 and 255, giving d = 1, 2 and 3 for indexes 0, 1 and
            // 2. A byte below 85 also shows as index 2.
            const int d = byte / 85;
            out.index = d == 1 ? 0 : d == 2 ? 1 : 2;
            break;
        }
        case C::Digits:
        case C::Message: {
            std::array<uint8_t, 16> buf{};
            const std::span<uint8_t> bytes(buf.data(), std::min<std::size_t>(f.width, buf.size()));
            // A failed read leaves the text at its default instead of showing the zeroed buffer.
            if (!image.read(f.addr, bytes)) break;
            out.text = f.codec == C::Digits ? DigitsText(bytes, f.digits) : MessageText(bytes);
            break;
        }
    }
    return out;
}

void StoreField(const OptionField& f, const FieldValue& value, const ImageView& image) {
    switch (f.codec) {
        case C::Index:
        case C::Bit:
            // A combo box with no selection reports -1; returning here keeps the stored value.
            if (value.index < 0) return;
            if (f.width == 8)
                image.setU8(f.addr, static_cast<uint8_t>(value.index));
            else
                image.setBits(f.addr, f.shift, f.width, static_cast<unsigned>(value.index));
            break;
        case C::GroupCode:
            // Inverse of the load: entry 1 is written as 10 and entry 6 as 15, while Off or no
            // selection is written as 0.
            image.setU8(f.addr, static_cast<uint8_t>(value.index <= 0 ? 0 : value.index + 9));
            break;
        case C::DigitDelay: {
            // The box may hold unfinished typing, so it is validated again before encoding: "430"
            // becomes 400 and is stored as 300 / 50 * 5 = 30. The upper limit of 1000 gives 90,
            // which fits the byte.
            const int ms = BoxNumber(ValidateDigitDelay(value.text));
            image.setU8(f.addr, static_cast<uint8_t>((ms - kDigitDelayMin) / kDigitDelayStep * 5));
            break;
        }
        case C::AutoReset: {
            // Validation first limits the number to 15, so the narrowing cast loses nothing.
            const QString t = ValidateAutoReset(value.text);
            image.setU8(f.addr, static_cast<uint8_t>(t == OffText() ? 0 : BoxNumber(t)));
            break;
        }
        case C::DeadBeat:
            // The clamp makes a missing selection count as the first state, so -1 is stored as 85.
            image.setU8(f.addr, static_cast<uint8_t>((std::clamp(value.index, 0, 2) + 1) * 85));
            break;
        case C::Digits: {
            const std::vector<uint8_t> bytes = DigitsBytes(value.text, f.digits, f.width);
            image.write(f.addr, bytes);
            // The length is counted from the encoded bytes rather than the typed text, so it
            // agrees with what was just written. Bytes equal to kNoDigit are left out of the
            // count.
            if (f.lengthAddr) {
                const auto digits =
                    std::count_if(bytes.begin(), bytes.end(), [](uint8_t b) { return b != kNoDigit; });
                image.setU8(f.lengthAddr, static_cast<uint8_t>(digits));
            }
            break;
        }
        case C::Message: {
            std::array<uint8_t, kMessageLength> bytes;
            // Filling with spaces first means a short text also erases the tail of a longer
            // earlier message: "Hi" is written as those two letters followed by spaces. Text
            // beyond kMessageLength is dropped.
            bytes.fill(0x20);
            for (int i = 0; i < kMessageLength && i < value.text.size(); ++i) {
                const char16_t c = value.text[i].unicode();
                bytes[i] = (c >= 32 && c <= 122) ? static_cast<uint8_t>(c) : 0x20;
            }
            image.write(f.addr, bytes);
            break;
        }
    }
}

}  // namespace q4
