/*
 * Hands out the signal object that lives in the program state.
 */
#include "k6/channels/ChannelViews.h"

#include "k6/state/ProgramState.h"

namespace k6 {

ChannelViews& ChannelViewSignals() {
    return State().part<ChannelViews>();
}

}  // namespace k6
