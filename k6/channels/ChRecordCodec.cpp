#include "k6/channels/ChRecordCodec.h"

#include "k6/channels/ToneWord.h"
#include "k6/link/Bytes.h"

#include <algorithm>

namespace k6 {
namespace {

constexpr uint8_t kRxTopByteMin = 0x11, kRxTopByteMax = 0x99;
constexpr uint8_t kTxTopByteMin = 0x01, kTxTopByteMax = 0x99;
constexpr uint8_t kErased = 0xFF;

// The frequency at addr when its top byte lies within [lo, hi] and every nibble is decimal.
std::optional<qint32> boundedFreq(std::span<const uint8_t> m, std::size_t addr, uint8_t lo, uint8_t hi) {
    const uint8_t top = u8(m, addr + kBcdFreqSize - 1);
    if (top < lo || top > hi) return std::nullopt;
    return ReadBcdFreq(m, addr);
}

}  // namespace

std::optional<qint32> ValidRxFrequency(std::span<const uint8_t> flash, int ch, const BandLimits& bands) {
    const auto f = boundedFreq(flash, ChRecordAddr(ch) + kRecRx, kRxTopByteMin, kRxTopByteMax);
    if (!f || !bands.accepts(*f)) return std::nullopt;
    return f;
}

bool DecodeChannel(std::span<uint8_t> flash, int ch, ChannelTables& t, const BandLimits& bands,
                   const QString& noneText) {
    const auto rx = ValidRxFrequency(flash, ch, bands);
    if (!rx) return false;
    const std::size_t rec = ChRecordAddr(ch);
    auto& row = t.row(ch);

    for (const OptionField& f : kOptionFields) {
        const int v = bits(u8(flash, rec + f.byte), f.lo, f.width);
        row[static_cast<std::size_t>(f.column)] = (f.kind == OptionField::Choice && v > f.maxValue) ? 0 : v;
    }
    // Byte 12 is normalised in the image: bit 3 cleared, the unused pair value 11 cleared.
    uint8_t b12 = withBit(u8(flash, rec + kRecOpt12), kByte12AlwaysClearBit, false);
    if (bits(b12, 0, 2) == 3) b12 = withBits(b12, 0, 2, 0);
    setU8(flash, rec + kRecOpt12, b12);

    const std::size_t slot = ChNameSlotAddr(ch);
    auto& name = t.chNameDat[static_cast<std::size_t>(ch - 1)];
    for (int p = 0; p < kChNamePlaces; ++p)
        name[static_cast<std::size_t>(p)] = u8(flash, slot + static_cast<std::size_t>(p));

    row[kColRx] = *rx;
    row[kColTx] = boundedFreq(flash, rec + kRecTx, kTxTopByteMin, kTxTopByteMax).value_or(kNoFreq);
    t.rxTone(ch) = ToneWordToText(u16le(flash, rec + kRecRxTone), noneText);
    t.txTone(ch) = ToneWordToText(u16le(flash, rec + kRecTxTone), noneText);
    return true;
}

void EncodeChannel(std::span<uint8_t> flash, int ch, ChannelTables& t, const QString& noneText) {
    const std::size_t rec = ChRecordAddr(ch);
    const std::size_t slot = ChNameSlotAddr(ch);
    auto& row = t.row(ch);
    if (row[kColRx] == kNoFreq) {
        std::fill_n(flash.begin() + static_cast<std::ptrdiff_t>(rec), kChRecordSize, kErased);
        std::fill_n(flash.begin() + static_cast<std::ptrdiff_t>(slot), kChNameSlotSize, kErased);
        return;
    }

    setU8(flash, rec + kRecOpt12, withBit(u8(flash, rec + kRecOpt12), kByte12AlwaysClearBit, false));
    for (const OptionField& f : kOptionFields) {
        qint32& column = row[static_cast<std::size_t>(f.column)];
        unsigned stored = 0;
        if (f.kind == OptionField::Choice) {
            stored = (column >= 1 && column <= f.maxValue) ? static_cast<unsigned>(column) : 0u;
        } else {
            // The field has no room beyond its range; the table follows what is stored.
            column = std::clamp(column, 0, f.maxValue);
            stored = static_cast<unsigned>(column);
        }
        setU8(flash, rec + f.byte, withBits(u8(flash, rec + f.byte), f.lo, f.width, stored));
    }

    const auto& name = t.chNameDat[static_cast<std::size_t>(ch - 1)];
    for (int p = 0; p < kChNamePlaces; ++p)
        setU8(flash, slot + static_cast<std::size_t>(p), name[static_cast<std::size_t>(p)]);

    WriteBcdFreq(flash, rec + kRecRx, row[kColRx]);
    WriteBcdFreq(flash, rec + kRecTx, row[kColTx]);
    setU16le(flash, rec + kRecRxTone, QtDqtCharToIic(t.rxTone(ch), noneText));
    setU16le(flash, rec + kRecTxTone, QtDqtCharToIic(t.txTone(ch), noneText));
}

void DecodeChannels(std::span<uint8_t> flash, ChannelTables& t, const ChannelDecodeSetup& setup) {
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

void EncodeChannels(std::span<uint8_t> flash, ChannelTables& t, int rowCount, const QString& noneText) {
    const int rows = std::clamp(rowCount, 0, kChannelCount);
    for (int ch = 1; ch <= rows; ++ch) EncodeChannel(flash, ch, t, noneText);
}

}  // namespace k6
