/*
 * Takes an entered frequency, snaps it and stores it in the grid row and the channel record in the
 * same step. The RX path can run the TX path to bring both frequencies to one side of the band
 * split, and afterwards fills in defaults if the channel is new. Decisions rest on the grid's
 * cells rather than the record, so the row must be up to date before either function is called.
 */
#include "q4/channels/ChannelFrequency.h"

#include <algorithm>

#include "q4/channels/ChannelGridModel.h"
#include "q4/channels/ChannelTexts.h"
#include "q4/channels/FrequencySnap.h"
#include "q4/channels/SignalId.h"
#include "q4/core/RadioImage.h"

namespace q4 {
namespace {

void WriteFrequency(int n, int at, Frequency10Hz f) {
    WriteFrequencyBcd(std::span<uint8_t, 4>(ChannelRecordBytes(n).data() + at, 4), f);
}

// Bytes 12-15 and the cells of a channel that has just come into being.
void GiveNewChannelDefaults(ChannelGridModel& grid, int n, Frequency10Hz rx, const QString& rxText) {
    auto rec = ChannelRecordBytes(n);
    // A receive frequency may lie where transmitting is not allowed; the channel then starts
    // without a TX.
    if (InBands(rx, BandLimitSet::Transmit, BandMin(), BandMax())) {
        grid.setCell(n, kColTxFreq, rxText);
        // Copies the RX digits from the record, so the caller must have written them already.
        std::copy_n(rec.begin() + kRecRxFreq, 4, rec.begin() + kRecTxFreq);
    } else {
        grid.setCell(n, kColTxFreq, {});
        WriteFrequency(n, kRecTxFreq, {});
    }
    const QString none = Text(txt::kNone);
    grid.setCell(n, kColDecode, none);
    // Depends on the TX cell set above: without a transmit frequency there is no encode tone to
    // show.
    grid.setCell(n, kColEncode, grid.isCellEmpty(n, kColTxFreq) ? QString() : none);
    grid.setCell(n, kColTxPower, Text(txt::kHigh));
    grid.setCell(n, kColScanAdd, Text(txt::kAdd));
    grid.setCell(n, kColWideNarrow, Text(txt::kWide));
    grid.setCell(n, kColName, {});
    SetChannelName(n, {});
    for (int column : {kColBcl, kColPttId, kColVox, kColOption}) grid.setCell(n, column, Text(txt::kOff));
    grid.setCell(n, kColScrambler, QStringLiteral("7"));
    grid.setCell(n, kColMore, QStringLiteral(">>"));
    // The option cells above are filled with their own texts, not derived from these bytes, so a
    // changed default has to be changed in both places.
    std::copy(std::begin(kNewChannelOptions), std::end(kNewChannelOptions), rec.begin() + kRecOptionsA);
    StoreSignalId(n, kDefaultSignalId);
}

}  // namespace

void ApplyRxFrequency(ChannelGridModel& grid, int n, QString& text) {
    if (text.isEmpty()) {
        grid.clearRow(n);
        EraseChannelRecord(n);
        SetChannelName(n, {});
        return;
    }
    const Frequency10Hz rx = SnapFrequency(text, BandLimitSet::Receive, BandMin(), BandMax());
    text = FormatFrequency(rx);
    // Must precede the TX step, which reads this cell to learn the side of the RX.
    grid.setCell(n, kColRxFreq, text);
    WriteFrequency(n, kRecRxFreq, rx);
    const QString tx = grid.cell(n, kColTxFreq);
    if (!tx.isEmpty() && OnUhfSide(text) != OnUhfSide(tx)) ApplyTxFrequency(grid, n, text);
    // A filled Decode cell means the channel already exists, and its options and name are kept.
    if (!grid.isCellEmpty(n, kColDecode)) return;
    // The RX text is read back from the cell because the TX step above may have replaced the
    // contents of text.
    GiveNewChannelDefaults(grid, n, rx, grid.cell(n, kColRxFreq));
}

void ApplyTxFrequency(ChannelGridModel& grid, int n, QString& text) {
    if (text.isEmpty()) {
        grid.setCell(n, kColTxFreq, {});
        grid.setCell(n, kColEncode, {});
        WriteFrequency(n, kRecTxFreq, {});
        auto rec = ChannelRecordBytes(n);
        rec[kRecEncodeTone] = rec[kRecEncodeTone + 1] = 0xFF;
        return;
    }
    Frequency10Hz tx = SnapFrequency(text, BandLimitSet::Transmit, BandMin(), BandMax());
    const bool rxUhf = OnUhfSide(grid.cell(n, kColRxFreq));
    // The comparison is strict, so the limit itself counts as the lower side. With an RX of
    // 450.00000, a TX snapped to 150.00000 becomes 400.00000.
    const bool txUhf = tx.value > kCrossBandLimit;
    if (rxUhf && !txUhf) tx = {kUhfFloor};
    if (!rxUhf && txUhf) tx = {kCrossBandLimit};
    text = FormatFrequency(tx);
    grid.setCell(n, kColTxFreq, text);
    WriteFrequency(n, kRecTxFreq, tx);
    // An encode tone already chosen survives a change of TX frequency.
    if (grid.isCellEmpty(n, kColEncode)) grid.setCell(n, kColEncode, Text(txt::kNone));
}

}  // namespace q4
