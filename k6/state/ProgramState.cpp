#include "k6/state/ProgramState.h"

namespace k6 {

std::size_t ProgramState::nextTypeId() {
    static std::size_t next = 0;
    return next++;
}

void ProgramState::reset() {
    // A part's reset may bring a new part into use (a closing window reads a table); that one is
    // fresh already, so only the parts known when the reset began are walked.
    for (std::size_t i = order_.size(); i-- > 0;) slots_[order_[i]]->reset();
}

ProgramState& State() {
    // Never destroyed: parts may own windows, which must not outlive the application object.
    static auto* state = new ProgramState;
    return *state;
}

}  // namespace k6
