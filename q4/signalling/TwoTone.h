#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

#include "q4/core/ImageView.h"

namespace q4 {

// Two-tone sequential signalling.
//
//   encode entry r (1-10) at 0xC50 + 5(r-1):  A hi lo | B hi lo | gap ms (0xFF empty)
//   decode entry r (1-8)  at 0xCB0 + 6(r-1):  A hi lo | B hi lo | group-call hi lo
//
// A tone is a big-endian word in tenths of a hertz. Encode tones with a high byte of 0x7E or
// more are no tone (stored back as FF FF); decode tones are FF FF for none and 00 00 for "-".
constexpr int kTwoToneEncodeTable = 0xC50;
constexpr int kTwoToneEncodeEntrySize = 5;
constexpr int kTwoToneEncodeEntries = 10;
constexpr int kTwoToneDecodeTable = 0xCB0;
constexpr int kTwoToneDecodeEntrySize = 6;
constexpr int kTwoToneDecodeEntries = 8;

// Tone range in tenths of a hertz, and the gap times an entry can hold (0xFF is the empty mark).
constexpr int kToneMinTenths = 2885;
constexpr int kToneMaxTenths = 30000;
constexpr int kGapMax = 254;
constexpr int kGapDefault = 100;

enum class TwoToneGrid { Encode = 0, Decode = 1 };

// The texts of one grid row: A tone, B tone and the third cell (gap time on the encode grid,
// group-call tone on the decode grid), i.e. grid columns 1-3.
using TwoToneRow = std::array<QString, 3>;
constexpr int kColA = 1, kColB = 2, kColThird = 3;

// The text of a tone cell: "-" on the decode grid only.
inline const QString kNoTone = QStringLiteral("-");

// Tenths of a hertz from a cell's text, rounded to the nearest tenth with a half going to the
// even neighbour. "." is the decimal point; a "," stands for it when the text has no ".".
// nullopt for anything that is not one number (1.2.3, a lone point, letters).
std::optional<int64_t> ToneTenths(const QString& text);
// A word of tenths as a cell shows it: one decimal.
QString ToneText(int64_t tenths);

// Image -> row. An encode row other than the first is brought into shape: tones outside the range
// show the nearest limit, and a missing tone empties the gap time.
TwoToneRow LoadEncodeRow(const ImageView& image, int entry);
TwoToneRow LoadDecodeRow(const ImageView& image, int entry);
// Row -> image: the entry's bytes are all rewritten.
void StoreEncodeRow(const ImageView& image, int entry, const TwoToneRow& row);
void StoreDecodeRow(const ImageView& image, int entry, const TwoToneRow& row);

// The column the editor really opens on: a B tone only after an A tone, and on the encode grid
// the gap time only after both tones.
int OpenColumn(TwoToneGrid grid, const TwoToneRow& row, int col);
int EditorMaxLength(TwoToneGrid grid, int col);
QString EditorKeys(TwoToneGrid grid, int col);

// The row after the editor's text s is committed into column col, whose text was old when the
// editor opened. row holds the texts before the commit.
TwoToneRow CommitTwoTone(TwoToneGrid grid, TwoToneRow row, int col, const QString& s, const QString& old);

struct GridCell {
    int row;
    int col;
    bool operator==(const GridCell&) const = default;
};
// Where Enter moves the current cell: on the grid itself (editorOpen false) or after a commit
// from the editor. Rows count from 1; lastRow is the grid's last row.
GridCell TwoToneEnterMove(TwoToneGrid grid, bool editorOpen, GridCell at, int lastRow);

}  // namespace q4
