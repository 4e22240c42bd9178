#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "k6/link/ImageView.h"

namespace k6 {

// Header tables of the three list grids: 51 strings, a block per language at 0 (simplified
// Chinese), 20 (traditional Chinese) and 40 (English); entry b holds the "|"-separated column
// titles, b + 1 onwards the column widths in twips.
using GridHeadTable = std::array<QString, 51>;
constexpr int kGridHeadBlockSize = 20;
// The block of the language: 2 gives 20, 3 gives 40, any other value 0.
int GridHeadBlock(int language);
const GridHeadTable& RadioChHead();
const GridHeadTable& PhoneBookHead();
const GridHeadTable& TwoToneHead();

// ---- FM broadcast presets: 25 BcdFreq of 10 Hz at 0xE650.
//   preset r: 0xE650 + 4 (r - 1); FF FF FF FF is empty.
constexpr std::size_t kRadioChBase = 0xE650;
constexpr int kRadioChCount = 25;
constexpr std::size_t RadioChAddr(int r) {
    return kRadioChBase + 4 * static_cast<std::size_t>(r - 1);
}

// " " (the empty entry), then 87.0 to 108.0 in tenths of a MHz: 212 entries.
const QStringList& RadioChList();
// The cell of preset r: "87.0" … "108.0" when every digit is decimal and the frequency lies in
// 87.0-108.0 MHz (digits below 100 kHz dropped), else " ".
QString RadioChText(const ImageView& flash, int r);
// One list entry into preset r: " " or "" empties it (FF FF FF FF). A text outside the list
// writes nothing and gives false.
bool StoreRadioCh(const ImageView& flash, int r, const QString& text);

// ---- Phone book: CALL IDs of 16 key-pad ASCII bytes at 0xE150 + 16 (r - 1), names of 7
// alphabet codes at 0xE2F0 + 8 (r - 1) (byte 7 of a name slot is not the phone book's).
// A typed CALL ID is filtered to the key pad and cut to 16 symbols; a typed name to the first
// 7 characters, each without a code dropped. Only the edited field of entry r is written.
void StorePhoneBookCallId(const ImageView& flash, int r, const QString& text);
void StorePhoneBookName(const ImageView& flash, int r, const QString& text);

// ---- Two-tone decode list: 32 entries of 8 bytes at 0xE400.
//   +0 +1 tone A (0.1 Hz, low byte first)  +2 time A (0.1 s)
//   +3 +4 tone B                           +5 time B
//   +6 interval (0.1 s)                    +7 0x5A in use, else empty
constexpr std::size_t kTwoToneBase = 0xE400;
constexpr int kTwoToneCount = 32;
constexpr std::size_t TwoToneAddr(int r) {
    return kTwoToneBase + 8 * static_cast<std::size_t>(r - 1);
}
constexpr uint8_t kTwoToneInUse = 0x5A;

// Cells 1-5 of a row (index 0 unused): tone A, time A, tone B, time B, interval.
using TwoToneCells = std::array<QString, 6>;
// 0.3 … 9.7, then 10.0 (96 entries); 0.0 … 2.0 (21 entries).
const QStringList& TwoToneTimeList();
const QStringList& TwoToneIntervalList();
// The row of entry r. A shown time above 100 becomes 10 and a shown interval above 20
// becomes 5 in the image; nothing else is written.
TwoToneCells LoadTwoToneEntry(const ImageView& flash, int r);
// Row r back into entry r: tones 350.0-3000.0 Hz (a text that is no number gives 1500.0, one
// out of range the nearer bound), missing times and interval "0.3". Cells the rules replace
// are changed in `cells`.
void StoreTwoToneEntry(const ImageView& flash, int r, TwoToneCells& cells);

// A plain decimal number (optional sign, digits, at most one ".") times 10, rounded half to
// even, whatever the system's locale; nullopt for any other text or a result beyond 32 bits.
std::optional<qint64> TenthsOf(const QString& text);

}  // namespace k6
