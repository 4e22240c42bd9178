#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

namespace q4 {

// Columns of the channel grid; column 0 holds the channel labels.
enum GridColumn : int {
    kColLabel = 0,
    kColRxFreq = 1,
    kColTxFreq = 2,
    kColDecode = 3,
    kColEncode = 4,
    kColTxPower = 5,
    kColScanAdd = 6,
    kColWideNarrow = 7,
    kColName = 8,
    kColBcl = 9,
    kColPttId = 10,
    kColVox = 11,
    kColOption = 12,
    kColScrambler = 13,
    kColMore = 14,
    kGridColumnCount = 15,
};

// One choice of an option field: its stored value and its text (a string-table base id, or a
// fixed text that is the same in both languages).
struct FieldChoice {
    uint8_t value;
    int textId;
    const char* fixedText;
};

// What a text that is none of the choices stores.
enum class OtherText { StoresZero, LeavesField };

// A bit field of ChannelRecord bytes 12-14 shown as one of a list of texts.
struct ChannelField {
    int column;  // grid column, or 0 for the fields only the single-channel panel shows
    int byte;
    int shift;
    int width;
    std::span<const FieldChoice> choices;
    OtherText other;
};

enum class ChannelFieldId {
    TxPower,
    ScanAdd,
    Bandwidth,
    Bcl,
    PttId,
    Vox,
    Option,
    ScramblerGroup,
    SignalType,
    DecodeEntry,
    AutoResponse,
};

const ChannelField& Field(ChannelFieldId id);
// The option field shown in a grid column, or nullptr for the other columns.
const ChannelField* FieldOfColumn(int column);

// The field's texts in list order, in the current language.
QStringList FieldChoiceTexts(const ChannelField& field);
// The text of the value channel n holds; an unlisted value shows the text of value 0.
QString FieldText(const ChannelField& field, int n);
// Stores the value whose text equals text, keeping every other bit of the byte. A text that is
// none of the choices stores 0 or leaves the byte, by the field's rule. Returns whether it wrote.
bool WriteFieldText(const ChannelField& field, int n, const QString& text);
// Stores a value into the field's bits, keeping every other bit of the byte.
void WriteFieldValue(const ChannelField& field, int n, uint8_t value);
// Whether text is one of the field's choices in the current language.
bool IsFieldChoiceText(const ChannelField& field, const QString& text);

// The DTMF decode mode, bit 2 of image byte 0x833: Selective Call takes exactly 3 ID digits,
// Code Squelch 3 to 10.
constexpr int kMainSetDtmfModeAddress = 0x0833;
constexpr int kDtmfSelectiveCallBit = 2;
constexpr int kSignalIdMaxDigits = 10;
constexpr int kSignalIdMinDigits = 3;
bool DtmfSelectiveCall();
int SignalIdMaxLength();

}  // namespace q4
