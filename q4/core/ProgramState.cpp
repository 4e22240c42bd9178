/*
 * Builds the one state object on first use and resets it in place.
 */
#include "q4/core/ProgramState.h"

namespace q4 {

void ProgramState::reset() {
    static_cast<ProgramData&>(*this) = ProgramData{};
    for (auto& [type, slot] : parts_) slot.reset(slot.object.get());
}

ProgramState& State() {
    static ProgramState state;
    return state;
}

}  // namespace q4
