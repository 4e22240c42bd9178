#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "k6/channels/BandLimits.h"
#include "k6/channels/BcdFreq.h"
#include "k6/link/ImageView.h"

namespace k6 {

// ChRecord, 16 bytes at 0xC800 + 16 × (channel − 1), channels 1..256:
//   0-3 RX BcdFreq   4-7 TX BcdFreq   8-9 RX ToneWord   10-11 TX ToneWord
//   12: b7 col18  b6 col9  b5 col6  b4 col5  b3 always 0  b2 col7  b1-0 col8 (01=1, 10=2)
//   13: b7-6 col17  b5 col10  b4 kept  b3-0 col14
//   14: b7-6 col12  b5 kept  b4-0 col16
//   15: b7-6 col13  b5 kept  b4-0 col15
// ChNameSlot, 8 bytes at 0xD800 + 8 × (channel − 1): bytes 0-6 name codes, byte 7 unused.
// An empty channel is FF in all 24 bytes.
constexpr std::size_t kChRecordBase = 0xC800;
constexpr std::size_t kChRecordSize = 16;
constexpr std::size_t kChNameBase = 0xD800;
constexpr std::size_t kChNameSlotSize = 8;
constexpr int kChannelCount = 256;
constexpr int kChGroupSize = 128;
constexpr int kChNamePlaces = 7;

constexpr std::size_t kRecRx = 0, kRecTx = 4, kRecRxTone = 8, kRecTxTone = 10;
constexpr std::size_t kRecOpt12 = 12;

constexpr std::size_t ChRecordAddr(int ch) {
    return kChRecordBase + kChRecordSize * static_cast<std::size_t>(ch - 1);
}
constexpr std::size_t ChNameSlotAddr(int ch) {
    return kChNameBase + kChNameSlotSize * static_cast<std::size_t>(ch - 1);
}

// Columns of ChTable with a fixed role.
constexpr int kColTouched = 0;
constexpr int kColRx = 1;
constexpr int kColTx = 2;
constexpr int kColRxTone = 3;
constexpr int kColTxTone = 4;
constexpr int kColFirstOption = 5;
constexpr int kColName = 11;
constexpr int kChTableRows = 260;
constexpr int kChTableCols = 21;
constexpr int kChTableLastCol = kChTableCols - 1;

// One option field of record bytes 12-15, named by its ChTable column.
// Choice fields hold 1..maxValue (anything else stores 0; a stored value above maxValue reads
// as 0); Count fields hold 0..maxValue and are limited there on encode.
struct OptionField {
    enum Kind { Choice, Count };
    int column;
    std::size_t byte;  // within the record
    int lo, width;
    Kind kind;
    int maxValue;
};
inline constexpr std::array<OptionField, 13> kOptionFields{{
    {18, 12, 7, 1, OptionField::Choice, 1},
    {9, 12, 6, 1, OptionField::Choice, 1},
    {6, 12, 5, 1, OptionField::Choice, 1},
    {5, 12, 4, 1, OptionField::Choice, 1},
    {7, 12, 2, 1, OptionField::Choice, 1},
    {8, 12, 0, 2, OptionField::Choice, 2},
    {17, 13, 6, 2, OptionField::Choice, 3},
    {10, 13, 5, 1, OptionField::Choice, 1},
    {14, 13, 0, 4, OptionField::Count, 15},
    {12, 14, 6, 2, OptionField::Choice, 3},
    {16, 14, 0, 5, OptionField::Count, 31},
    {13, 15, 6, 2, OptionField::Choice, 3},
    {15, 15, 0, 5, OptionField::Count, 31},
}};
constexpr int kByte12AlwaysClearBit = 3;

// The three channel tables of the channel memory.
//   chTable[ch-1][col]: numeric columns (frequencies in 10 Hz units, -1 none; options)
//   ctdcsText[ch-1] RX tone text, ctdcsText[259+ch] TX tone text
//   chNameDat[ch-1]: the seven name codes
struct ChannelTables {
    std::array<std::array<qint32, kChTableCols>, kChTableRows> chTable{};
    std::array<QString, 2 * kChTableRows> ctdcsText;
    std::array<std::array<uint8_t, kChNamePlaces>, kChTableRows> chNameDat;

    ChannelTables() { clearNames(); }
    void clearNames() {
        for (auto& row : chNameDat) row.fill(0xFF);
    }
    QString& rxTone(int ch) { return ctdcsText[static_cast<std::size_t>(ch - 1)]; }
    QString& txTone(int ch) { return ctdcsText[static_cast<std::size_t>(kChTableRows - 1 + ch)]; }
    std::array<qint32, kChTableCols>& row(int ch) { return chTable[static_cast<std::size_t>(ch - 1)]; }
};

// What a decode needs besides the image: which rows to decode, the acceptance ranges, the
// option defaults for invalid channels (columns 5..colCount) and the no-tone text.
struct ChannelDecodeSetup {
    int rowCount = 0;  // 0..256
    int colCount = 0;  // 0..20
    std::array<qint32, kChTableCols> defaults{};
    BandLimits bands;
    QString noneText;
};

// The record's RX frequency when the channel is valid: byte 3 within 0x11..0x99, every
// nibble of bytes 0-3 decimal, and the value in one of the two acceptance ranges.
std::optional<qint32> ValidRxFrequency(ImageView flash, int ch, const BandLimits& bands);

// Decodes one valid channel into the tables (options, name, RX, TX, tones) and normalises
// byte 12 in the image; false (nothing changed) when the channel is invalid.
bool DecodeChannel(ImageView flash, int ch, ChannelTables& t, const BandLimits& bands,
                   const QString& noneText);
// Encodes one row; a row without RX frequency writes the empty channel (record and name
// slot all FF). Kept bits come from the record's current bytes. Count fields above their
// range are stored at the limit and the column is set to it.
void EncodeChannel(ImageView flash, int ch, ChannelTables& t, const QString& noneText);

// Whole tables: channels 1..rowCount. An invalid channel gets RX and TX -1, tone columns 0
// and the option defaults; its tone texts and name codes stay as they were.
void DecodeChannels(ImageView flash, ChannelTables& t, const ChannelDecodeSetup& setup);
void EncodeChannels(ImageView flash, ChannelTables& t, int rowCount, const QString& noneText);

}  // namespace k6
