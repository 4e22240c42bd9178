/*
 * Moves the channel tables kept in the program state to and from the flash image. Both directions
 * take the row count from the grid definition and the no-tone text from NoneText(), so those must
 * be current before a call.
 */
#include "k6/channels/ChannelMemory.h"

#include "k6/channels/ChInfoDef.h"
#include "k6/channels/ToneLists.h"
#include "k6/link/Images.h"
#include "k6/link/LinkHost.h"
#include "k6/state/ProgramState.h"

namespace k6 {

ChannelTables& ChannelMemory() {
    return State().part<ChannelTables>();
}

void ResetChannelMemory() {
    ChannelMemory() = ChannelTables{};
}

void IicDatToChInfo() {
    const ChInfoDefinition& def = ChInfo();
    ChannelDecodeSetup setup;
    setup.rowCount = def.rowCount;
    setup.colCount = def.colCount;
    setup.defaults = def.optionDefaults();
    setup.bands = FreBandLimit();
    setup.noneText = NoneText();
    DecodeChannels(FlashView(), ChannelMemory(), setup);
}

void ChInfoToIicDat() {
    EncodeChannels(FlashView(), ChannelMemory(), ChInfo().rowCount, NoneText());
    ShowChannelBytes();
}

void ShowChannelBytes() {
    // The range ends on the last byte of the last name slot, hence the minus one.
    ShowFlashEdits(static_cast<int>(kChRecordBase),
                   static_cast<int>(ChNameSlotAddr(kChannelCount) + kChNameSlotSize - 1));
}

}  // namespace k6
