#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

#include "q4/core/ImageView.h"
#include "q4/signalling/OptionFields.h"

namespace q4 {

// Five-tone selective call.
//
//   0xD22          respond wait: list index 0-3 (5, 10, 15, 20 s)
//   0xD23          fix digit 0-4
//   0xE70/78/80    three codes: 0E d1 .. d7 (FF after the last digit; eight FF = no code)
//   0xEA0 + 6(t-1) ID entry t (1-8): standard index | five digits (FF = none)
//
// Digits are 0-9 and A-D as 0x0-0xD. 0xE90-0xE9F (the standards' tone periods) belong to the
// radio's defaults and are never written here.
constexpr int kRespondWaitAddr = 0xD22;
constexpr int kFixDigitAddr = 0xD23;
constexpr int kFiveToneCodes = 0xE70;
constexpr int kFiveToneCodeSize = 8;
constexpr int kFiveToneCodeCount = 3;
constexpr int kFiveToneCodeLength = 7;  // digits of a code entered on the page
constexpr uint8_t kFiveToneCodeMark = 0x0E;
constexpr int kFiveToneIdTable = 0xEA0;
constexpr int kFiveToneIdEntrySize = 6;
constexpr int kFiveToneIdEntries = 8;
constexpr int kFiveToneIdLength = 5;

// The respond-wait and fix-digit lists, Cbo5Tone(1) and Cbo5Tone(2).
std::span<const OptionField> FiveToneListFields();

constexpr int kFiveToneStandardCount = 8;
constexpr int kFiveToneToneCount = 16;
// The tone frequencies of each standard, tones 0-9 and A-F, in tenths of a hertz.
extern const std::array<std::array<uint32_t, kFiveToneToneCount>, kFiveToneStandardCount>
    FiveToneStandardTable;
QStringList FiveToneStandardNames();
// A tone of a standard as the viewer shows it, in hertz with one decimal.
QString FiveToneFrequencyText(int standard, int tone);

// A code's text from its eight bytes: digits only, the mark and empty bytes add nothing.
QString FiveToneCodeText(const ImageView& image, int code);
// A non-empty code stores the mark, its digits and FF after the last one; an empty code eight FF.
void StoreFiveToneCode(const ImageView& image, int code, const QString& text);
// The first code (0-2) that is neither empty nor a whole code; nullopt when all are acceptable.
std::optional<int> FirstIncompleteCode(const std::array<QString, kFiveToneCodeCount>& codes);
// The warning for an incomplete code, built into the program in both languages.
QString CodeCountWarning(int language);

// One row of the ID table: the standard's name and the ID, each possibly "".
struct FiveToneIdRow {
    QString standard;
    QString id;
    bool operator==(const FiveToneIdRow&) const = default;
};
FiveToneIdRow LoadFiveToneId(const ImageView& image, int entry);
void StoreFiveToneId(const ImageView& image, int entry, const FiveToneIdRow& row);
// A short ID is filled up with A to five digits.
QString CompleteId(const QString& id);

// The ID cell's editor committed s (old: the cell's text when it opened).
FiveToneIdRow CommitFiveToneId(FiveToneIdRow row, const QString& s, const QString& old);
// The standard list committed s.
FiveToneIdRow CommitFiveToneStandard(FiveToneIdRow row, const QString& s);

}  // namespace q4
