/*
 * Moves, clears and pastes whole channels so that the radio image and the grid's cells change
 * together. ReadChannelData and WriteChannelData carry a channel's record, name and signalling ID
 * between the image and a ChannelData value, and two row helpers do the same for the cell texts.
 * Shifts and swaps copy the existing texts along with the bytes, while a paste makes its texts
 * anew from the image.
 */
#include "q4/channels/ChannelMoves.h"

#include <algorithm>

#include "q4/channels/ChannelGridModel.h"
#include "q4/core/RadioImage.h"

namespace q4 {
namespace {

using RowTexts = std::array<QString, kGridColumnCount>;

// Slots before kColRxFreq stay empty and SetRowTexts skips them too, which is how a row keeps its
// label.
RowTexts TextsOfRow(const ChannelGridModel& grid, int n) {
    RowTexts texts;
    for (int column = kColRxFreq; column < kGridColumnCount; ++column) texts[column] = grid.cell(n, column);
    return texts;
}

void SetRowTexts(ChannelGridModel& grid, int n, const RowTexts& texts) {
    for (int column = kColRxFreq; column < kGridColumnCount; ++column) grid.setCell(n, column, texts[column]);
}

// Channel from's data and cells go to row to.
void MoveChannel(ChannelGridModel& grid, int from, int to) {
    WriteChannelData(to, ReadChannelData(from));
    SetRowTexts(grid, to, TextsOfRow(grid, from));
}

}  // namespace

ChannelData ReadChannelData(int n) {
    ChannelData data;
    const auto record = ChannelRecordBytes(n);
    std::copy(record.begin(), record.end(), data.record.begin());
    RadioView().read(ChannelNameAddress(n), data.name);
    const auto id = SignalIdBytes(n);
    std::copy(id.begin(), id.end(), data.signalId.begin());
    return data;
}

void WriteChannelData(int n, const ChannelData& data) {
    std::copy(data.record.begin(), data.record.end(), ChannelRecordBytes(n).begin());
    RadioView().write(ChannelNameAddress(n), data.name);
    std::copy(data.signalId.begin(), data.signalId.end(), SignalIdBytes(n).begin());
}

ChannelData EmptyChannelData() {
    ChannelData data;
    data.record.fill(0xFF);
    data.name.fill(' ');
    data.signalId.fill(0xFF);
    return data;
}

void SwapChannels(ChannelGridModel& grid, int a, int b) {
    const ChannelData dataA = ReadChannelData(a);
    const RowTexts textsA = TextsOfRow(grid, a);
    MoveChannel(grid, b, a);
    WriteChannelData(b, dataA);
    SetRowTexts(grid, b, textsA);
}

void InsertEmptyChannel(ChannelGridModel& grid, int n) {
    // Runs from the bottom up so that each row is copied before it is overwritten: for n = 254,
    // row 255 goes to 256, then 254 to 255.
    for (int i = kChannelCount - 1; i >= n; --i) MoveChannel(grid, i, i + 1);
    ClearChannel(grid, n);
}

void DeleteChannel(ChannelGridModel& grid, int n) {
    for (int i = n; i < kChannelCount; ++i) MoveChannel(grid, i + 1, i);
    ClearChannel(grid, kChannelCount);
}

void ClearChannel(ChannelGridModel& grid, int n) {
    WriteChannelData(n, EmptyChannelData());
    grid.clearRow(n);
}

void PasteChannel(ChannelGridModel& grid, int n, const ChannelData& data) {
    WriteChannelData(n, data);
    // The bytes have to be written first, because the row's texts are read back from them.
    const auto texts = ReadChannelRow(n);
    for (int column = kColRxFreq; column < kGridColumnCount; ++column) grid.setCell(n, column, texts[column]);
}

}  // namespace q4
