#include "q4/channels/ChannelEditState.h"

namespace q4 {

ChannelEditState& ChannelState() {
    static ChannelEditState state;
    return state;
}

void ResetChannelState() {
    ChannelState() = ChannelEditState{};
}

}  // namespace q4
