#pragma once

#include "k6/channels/ChRecordCodec.h"

namespace k6 {

// The channel memory's tables for the program's run (ChTable, CtdcsText, ChNameDat).
ChannelTables& ChannelMemory();
inline auto& ChTable() {
    return ChannelMemory().chTable;
}
inline auto& CtdcsText() {
    return ChannelMemory().ctdcsText;
}
inline auto& ChNameDat() {
    return ChannelMemory().chNameDat;
}
// Back to the state at start (zeros, empty texts, names 0xFF); for tests.
void ResetChannelMemory();

// FlashImage → tables for channels 1..ChInfo().rowCount, with the band limits in effect and
// the option defaults of the grid definition.
void IicDatToChInfo();
// Tables → FlashImage for channels 1..ChInfo().rowCount; the memory editor repaints the
// channel records and names.
void ChInfoToIicDat();
// Repaints the channel records and names (0xC800-0xDFFF) in the memory editor.
void ShowChannelBytes();

}  // namespace k6
