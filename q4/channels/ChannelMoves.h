#pragma once

#include <array>
#include <cstdint>

#include "q4/channels/ChannelRecord.h"

namespace q4 {

class ChannelGridModel;

// Everything of channel n that travels with it when the channel commands move, copy or clear
// it: its record, its stored name and its signalling ID code.
struct ChannelData {
    std::array<uint8_t, kChannelRecordSize> record{};
    std::array<uint8_t, kChannelNameSize> name{};
    std::array<uint8_t, kSignalIdSize> signalId{};
    bool operator==(const ChannelData&) const = default;
};

ChannelData ReadChannelData(int n);
void WriteChannelData(int n, const ChannelData& data);
// An empty channel: record 16 x 0xFF, a blank name, an ID record as a new image holds it.
ChannelData EmptyChannelData();

// The channel commands on RadioImage and the grid's cells together. Rows keep their labels;
// there are always 256 channels, so a shift loses the channel pushed past either end.
// Channels a and b trade places.
void SwapChannels(ChannelGridModel& grid, int a, int b);
// Channels n..255 move one row down (channel 256 is lost); channel n becomes empty.
void InsertEmptyChannel(ChannelGridModel& grid, int n);
// Channels n+1..256 move one row up (channel n is lost); channel 256 becomes empty.
void DeleteChannel(ChannelGridModel& grid, int n);
// Channel n becomes empty.
void ClearChannel(ChannelGridModel& grid, int n);
// Channel n becomes a copy of data; its cells show texts made from the copied bytes, in the
// current language.
void PasteChannel(ChannelGridModel& grid, int n, const ChannelData& data);

}  // namespace q4
