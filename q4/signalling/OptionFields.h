#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

#include "q4/core/ImageView.h"
#include "q4/signalling/OptionTexts.h"
#include "q4/signalling/SignalDigit.h"

namespace q4 {

// The controls of the option pages and the image fields they edit, one row per control, walked
// by one loader and one storer. Loading never writes the image; storing writes only the row's
// own bits or bytes.
enum class FieldKind { List, Check, TextBox, GridCell };

enum class FieldCodec {
    Index,       // bits = list index; a value with no entry shows outOfRange
    Bit,         // check box
    GroupCode,   // "Off" = 0, the digits A-# as 10-15 (list index + 9)
    DigitDelay,  // n -> 100 + 50 * (n / 5) ms; n / 5 above 18 shows 400
    AutoReset,   // seconds, 0 = "Off"; above 15 shows 10
    DeadBeat,    // byte / 85: 1 -> index 0, 2 -> index 1, else index 2; stored (index + 1) * 85
    Digits,      // a SignalDigit code of `width` bytes (and its length byte, when lengthAddr is set)
    Message,     // power-on message: `width` single-byte codes 32-122, space-padded
};

struct OptionField {
    const char* control;  // the control's name; grid cells also give their row
    FieldKind kind;
    FieldCodec codec;
    uint16_t addr;
    uint8_t shift = 0;  // bit fields: lowest bit; codes: unused
    uint8_t width = 8;  // bit fields: bits; codes and the message: bytes
    std::span<const UiText> entries = {};
    int outOfRange = 0;
    DigitSet digits = DigitSet::Dtmf;
    uint16_t lengthAddr = 0;  // codes whose digit count is stored beside them
    int cell = -1;            // grid row of a GridCell
    // Codes with two forms are stored in the form that a bit of the image selects; -1: always.
    int16_t formAddr = -1;
    uint8_t formBit = 0;
    bool formOn = false;
    UiText label = {};
};

struct FieldValue {
    int index = 0;  // lists and check boxes
    QString text;   // text boxes and grid cells
    bool operator==(const FieldValue&) const = default;
};

// Whether the row's form is the one the image selects now.
bool FieldActive(const OptionField& f, const ImageView& image);
FieldValue LoadField(const OptionField& f, const ImageView& image);
void StoreField(const OptionField& f, const FieldValue& value, const ImageView& image);
// Entry texts of a list in the current language.
QStringList EntryTexts(const OptionField& f);
// The bytes a row may write (its byte range, plus the length byte).
bool FieldTouches(const OptionField& f, int addr);

// The page tables, in store order.
std::span<const OptionField> CommonSetFields();
std::span<const OptionField> FunctionSetFields();  // both the Function Setting and PTT ID pages
// FunctionSetFields split after the PTT ID type list CboPttID: the type sets the lengths of the
// code boxes that follow it, so it loads first.
std::span<const OptionField> FunctionSetThroughPttType();
std::span<const OptionField> FunctionSetAfterPttType();
std::span<const OptionField> DtmfFields();
std::span<const OptionField> MskFields();

// The two number boxes of the Common Set page. A box's value is its leading digits as a number;
// "Off" and an empty text read 0.
int BoxNumber(const QString& text);
QString ValidateDigitDelay(const QString& text);
QString ValidateAutoReset(const QString& text);
// Arrow keys: one step with wrap-around at the ends, already validated.
QString StepDigitDelay(const QString& text, bool up);
QString StepAutoReset(const QString& text, bool up);
// Up-down buttons: one step without wrapping and without validation; nullopt at the range's end.
std::optional<QString> SpinDigitDelay(const QString& text, bool up);
std::optional<QString> SpinAutoReset(const QString& text, bool up);
QString OffText();

// Power-on message: the texts the box takes from the keyboard (codes 32-122).
QString MessageKeys();
constexpr int kMessageLength = 7;

}  // namespace q4
