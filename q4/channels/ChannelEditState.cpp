/*
 * Keeps the channel editor's state in State() and resets it by assignment, in place.
 */
#include "q4/channels/ChannelEditState.h"

#include "q4/core/ProgramState.h"

namespace q4 {

ChannelEditState& ChannelState() {
    return State().part<ChannelEditState>();
}

void ResetChannelState() {
    ChannelState() = ChannelEditState{};
}

}  // namespace q4
