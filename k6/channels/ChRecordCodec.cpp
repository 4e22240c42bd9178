/*
 * Translates channels between the flash image and the channel tables. The RX frequency decides
 * whether a channel exists: decoding stops when it is not acceptable, and encoding erases the
 * record when the table has none. Both directions walk kOptionFields, so the bit layout is kept in
 * one place. Each can also correct its source: decoding tidies byte 12 in the image, and encoding
 * limits Count columns in the table.
 */
#include "k6/channels/ChRecordCodec.h"

#include "k6/channels/ToneWord.h"

#include <algorithm>

namespace k6 {
namespace {

constexpr uint8_t kRxTopByteMin = 0x11, kRxTopByteMax = 0x99;
constexpr uint8_t kTxTopByteMin = 0x01, kTxTopByteMax = 0x99;
// Lies above both top-byte limits, so an erased record never decodes as a frequency.
constexpr uint8_t kErased = 0xFF;

// The frequency at addr when its top byte lies within [lo, hi] and every nibble is decimal.
std::optional<qint32> boundedFreq(ImageView m, std::size_t addr, uint8_t lo, uint8_t hi) {
    // The top byte is the last of the field, as the BCD digits are stored low byte first.
    const std::optional<uint8_t> top = m.tryU8(addr + kBcdFreqSize - 1);
    if (!top || *top < lo || *top > hi) return std::nullopt;
    return ReadBcdFreq(m, addr);
}

}  // namespace

std::optional<qint32> ValidRxFrequency(ImageView flash, int ch, const BandLimits& bands) {
    const auto f = boundedFreq(flash, ChRecordAddr(ch) + kRecRx, kRxTopByteMin, kRxTopByteMax);
    if (!f || !bands.accepts(*f)) return std::nullopt;
    return f;
}

bool DecodeChannel(ImageView flash, int ch, ChannelTables& t, const BandLimits& bands,
                   const QString& noneText) {
    // Checked before the first write, so that an invalid channel leaves both tables and image
    // untouched.
    const auto rx = ValidRxFrequency(flash, ch, bands);
    if (!rx) return false;
    const std::size_t rec = ChRecordAddr(ch);
    auto& row = t.row(ch);

    for (const OptionField& f : kOptionFields) {
        // Column 8 has two bits but only two choices, so a raw 3 reads as 0. Count fields need no
        // test: their limits, 15 and 31, are the most that 4 and 5 bits can hold.
        const int v = flash.bits(rec + f.byte, f.lo, f.width);
        row[static_cast<std::size_t>(f.column)] = (f.kind == OptionField::Choice && v > f.maxValue) ? 0 : v;
    }
    // Byte 12 is normalised in the image: bit 3 cleared, the unused pair value 11 cleared.
    flash.setBit(rec + kRecOpt12, kByte12AlwaysClearBit, false);
    // The loop above has already put 0 in the table for this pair, so image and table now agree.
    if (flash.bits(rec + kRecOpt12, 0, 2) == 3) flash.setBits(rec + kRecOpt12, 0, 2, 0);

    const std::size_t slot = ChNameSlotAddr(ch);
    auto& name = t.chNameDat[static_cast<std::size_t>(ch - 1)];
    for (int p = 0; p < kChNamePlaces; ++p)
        name[static_cast<std::size_t>(p)] = flash.u8(slot + static_cast<std::size_t>(p));

    row[kColRx] = *rx;
    // A bad TX frequency does not invalidate the channel; it only becomes "none". Unlike RX, it is
    // not tested against the bands.
    row[kColTx] = boundedFreq(flash, rec + kRecTx, kTxTopByteMin, kTxTopByteMax).value_or(kNoFreq);
    t.rxTone(ch) = ToneWordToText(flash.u16le(rec + kRecRxTone), noneText);
    t.txTone(ch) = ToneWordToText(flash.u16le(rec + kRecTxTone), noneText);
    return true;
}

void EncodeChannel(ImageView flash, int ch, ChannelTables& t, const QString& noneText) {
    const std::size_t rec = ChRecordAddr(ch);
    const std::size_t slot = ChNameSlotAddr(ch);
    auto& row = t.row(ch);
    // Returns before any field is written, so here even the kept bits and name byte 7 become FF.
    if (row[kColRx] == kNoFreq) {
        flash.fill(rec, kChRecordSize, kErased);
        flash.fill(slot, kChNameSlotSize, kErased);
        return;
    }

    // Needed for a channel placed in an erased record, where this bit is still 1.
    flash.setBit(rec + kRecOpt12, kByte12AlwaysClearBit, false);
    for (const OptionField& f : kOptionFields) {
        qint32& column = row[static_cast<std::size_t>(f.column)];
        unsigned stored = 0;
        if (f.kind == OptionField::Choice) {
            // With 5 in column 8 the record gets 0 and the column keeps its 5; with 20 in column
            // 14 both end up as 15.
            stored = (column >= 1 && column <= f.maxValue) ? static_cast<unsigned>(column) : 0u;
        } else {
            // The field has no room beyond its range; the table follows what is stored.
            column = std::clamp(column, 0, f.maxValue);
            stored = static_cast<unsigned>(column);
        }
        flash.setBits(rec + f.byte, f.lo, f.width, stored);
    }

    const auto& name = t.chNameDat[static_cast<std::size_t>(ch - 1)];
    for (int p = 0; p < kChNamePlaces; ++p)
        flash.setU8(slot + static_cast<std::size_t>(p), name[static_cast<std::size_t>(p)]);

    WriteBcdFreq(flash, rec + kRecRx, row[kColRx]);
    WriteBcdFreq(flash, rec + kRecTx, row[kColTx]);
    flash.setU16le(rec + kRecRxTone, QtDqtCharToIic(t.rxTone(ch), noneText));
    flash.setU16le(rec + kRecTxTone, QtDqtCharToIic(t.txTone(ch), noneText));
}

// Rows beyond rowCount are left alone. For an invalid channel the defaults stop at colCount, so
// option columns past it keep their earlier values, whereas a valid channel fills all option
// fields whatever colCount is.
void DecodeChannels(ImageView flash, ChannelTables& t, const ChannelDecodeSetup& setup) {
    const int rows = std::clamp(setup.rowCount, 0, kChannelCount);
    const int cols = std::clamp(setup.colCount, 0, kChTableLastCol);
    for (int ch = 1; ch <= rows; ++ch) {
        if (DecodeChannel(flash, ch, t, setup.bands, setup.noneText)) continue;
        auto& row = t.row(ch);
        row[kColRx] = kNoFreq;
        row[kColTx] = kNoFreq;
        row[kColRxTone] = 0;
        row[kColTxTone] = 0;
        for (int i = kColFirstOption; i <= cols; ++i)
            row[static_cast<std::size_t>(i)] = setup.defaults[static_cast<std::size_t>(i)];
    }
}

void EncodeChannels(ImageView flash, ChannelTables& t, int rowCount, const QString& noneText) {
    // The limit keeps record addresses from running into the name slots, which begin right after
    // record 256.
    const int rows = std::clamp(rowCount, 0, kChannelCount);
    for (int ch = 1; ch <= rows; ++ch) EncodeChannel(flash, ch, t, noneText);
}

}  // namespace k6
