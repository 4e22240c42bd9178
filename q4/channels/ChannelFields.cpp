/*
 * Converts the option bits of a channel record to list texts and back, driven by one table of
 * field descriptions. Reading masks and shifts the field's byte, then looks the value up among the
 * choices; writing finds the choice by its text and replaces just the field's bits. Texts are
 * built at the time of the call and compared exactly, so a text taken before a language switch may
 * no longer match.
 */
#include "q4/channels/ChannelFields.h"

#include <array>

#include "q4/channels/ChannelRecord.h"
#include "q4/channels/ChannelTexts.h"
#include "q4/core/RadioImage.h"

namespace q4 {
namespace {

constexpr FieldChoice kPowerChoices[] = {{0, txt::kLow, nullptr}, {1, txt::kHigh, nullptr}};
constexpr FieldChoice kScanChoices[] = {{0, txt::kDel, nullptr}, {1, txt::kAdd, nullptr}};
constexpr FieldChoice kBandwidthChoices[] = {{0, txt::kWide, nullptr}, {1, txt::kNarrow, nullptr}};
// An entry with a fixed text carries text id 0, which is not looked up because ChoiceText prefers
// the fixed text.
constexpr FieldChoice kBclChoices[] = {
    {0, txt::kOff, nullptr}, {1, txt::kCarrier, nullptr}, {2, 0, "QT/DQT"}};
constexpr FieldChoice kPttIdChoices[] = {
    {0, txt::kOff, nullptr}, {1, txt::kBot, nullptr}, {2, txt::kEot, nullptr}, {3, txt::kBoth, nullptr}};
constexpr FieldChoice kOnOffChoices[] = {{0, txt::kOff, nullptr}, {1, txt::kOn, nullptr}};
constexpr FieldChoice kOptionChoices[] = {
    {0, txt::kOff, nullptr}, {1, txt::kCompand, nullptr}, {2, txt::kScramble, nullptr}};
// The stored value is one less than the number shown, so the text "7" is stored as 6.
constexpr FieldChoice kScramblerChoices[] = {{0, 0, "1"}, {1, 0, "2"}, {2, 0, "3"}, {3, 0, "4"},
                                             {4, 0, "5"}, {5, 0, "6"}, {6, 0, "7"}, {7, 0, "8"}};
// Stored values are not list positions: the fifth entry stores 8, which lands in the byte as 8 <<
// 4 = 0x80. Code that has a list index must go through the choice to get the value.
constexpr FieldChoice kSignalTypeChoices[] = {{0, txt::kNone, nullptr},
                                              {1, 0, "MSK"},
                                              {2, 0, "DTMF"},
                                              {4, txt::kTwoTone, nullptr},
                                              {8, txt::kFiveTone, nullptr}};
constexpr FieldChoice kDecodeEntryChoices[] = {{0, 0, "0"}, {1, 0, "1"}, {2, 0, "2"}, {3, 0, "3"},
                                               {4, 0, "4"}, {5, 0, "5"}, {6, 0, "6"}, {7, 0, "7"}};

// In ChannelFieldId order.
const std::array<ChannelField, 11> kFields = {{
    {kColTxPower, kRecOptionsA, 2, 1, kPowerChoices, OtherText::StoresZero},
    {kColScanAdd, kRecOptionsC, 6, 1, kScanChoices, OtherText::StoresZero},
    {kColWideNarrow, kRecOptionsB, 3, 1, kBandwidthChoices, OtherText::StoresZero},
    {kColBcl, kRecOptionsB, 0, 2, kBclChoices, OtherText::StoresZero},
    {kColPttId, kRecOptionsA, 4, 2, kPttIdChoices, OtherText::StoresZero},
    {kColVox, kRecOptionsB, 2, 1, kOnOffChoices, OtherText::StoresZero},
    {kColOption, kRecOptionsA, 0, 2, kOptionChoices, OtherText::LeavesField},
    // Every list text is a group; anything else would not fit the three bits.
    {kColScrambler, kRecOptionsC, 0, 3, kScramblerChoices, OtherText::LeavesField},
    {0, kRecOptionsB, 4, 4, kSignalTypeChoices, OtherText::LeavesField},
    {0, kRecOptionsC, 3, 3, kDecodeEntryChoices, OtherText::LeavesField},
    {0, kRecOptionsC, 7, 1, kOnOffChoices, OtherText::LeavesField},
}};

QString ChoiceText(const FieldChoice& c) {
    return c.fixedText ? QString::fromLatin1(c.fixedText) : Text(c.textId);
}

// The field's bits in place within its byte: width 2 at shift 4 gives ((1 << 2) - 1) << 4 = 0x30.
uint8_t Mask(const ChannelField& f) {
    return static_cast<uint8_t>(((1 << f.width) - 1) << f.shift);
}

}  // namespace

// The id is used directly as an index without a range check, so a new id and its table row must be
// added at the same position.
const ChannelField& Field(ChannelFieldId id) {
    return kFields[static_cast<size_t>(id)];
}

// Column 0 has to be refused, because the fields without a grid column also carry 0 and the label
// column would otherwise find the first of them.
const ChannelField* FieldOfColumn(int column) {
    for (const ChannelField& f : kFields)
        if (f.column == column && column != 0) return &f;
    return nullptr;
}

QStringList FieldChoiceTexts(const ChannelField& field) {
    QStringList texts;
    for (const FieldChoice& c : field.choices) texts << ChoiceText(c);
    return texts;
}

QString FieldText(const ChannelField& field, int n) {
    // The mask comes before the shift, so neighbouring fields in the same byte don't leak into the
    // value.
    const uint8_t value = (ChannelRecordBytes(n)[field.byte] & Mask(field)) >> field.shift;
    for (const FieldChoice& c : field.choices)
        if (c.value == value) return ChoiceText(c);
    // Each list starts with the entry for value 0, which makes it the fallback. An Option field
    // holding 3 shows the Off text, while the stored bits stay 3 until something writes the field.
    return ChoiceText(field.choices.front());
}

bool WriteFieldText(const ChannelField& field, int n, const QString& text) {
    uint8_t value = 0;
    bool found = false;
    for (const FieldChoice& c : field.choices) {
        if (ChoiceText(c) == text) {
            value = c.value;
            found = true;
            break;
        }
    }
    // For a StoresZero field an unknown text goes on with value 0 and the result is still true, so
    // true means that the byte was written, not that the text was recognised.
    if (!found && field.other == OtherText::LeavesField) return false;
    WriteFieldValue(field, n, value);
    return true;
}

void WriteFieldValue(const ChannelField& field, int n, uint8_t value) {
    uint8_t& b = ChannelRecordBytes(n)[field.byte];
    // The shifted value is masked as well, so one that is too large loses its upper bits instead
    // of changing a neighbouring field. With mask 0x30, writing 2 into 0x13 keeps 0x03, adds 0x20
    // and gives 0x23.
    b = static_cast<uint8_t>((b & ~Mask(field)) | ((value << field.shift) & Mask(field)));
}

bool IsFieldChoiceText(const ChannelField& field, const QString& text) {
    for (const FieldChoice& c : field.choices)
        if (ChoiceText(c) == text) return true;
    return false;
}

bool DtmfSelectiveCall() {
    return RadioView().bit(kMainSetDtmfModeAddress, kDtmfSelectiveCallBit);
}

int SignalIdMaxLength() {
    // In Selective Call the minimum also serves as the maximum, which leaves 3 as the one possible
    // length. The mode is read from the image at each call, so a changed setting applies at once.
    return DtmfSelectiveCall() ? kSignalIdMinDigits : kSignalIdMaxDigits;
}

}  // namespace q4
