/*
 * Hands out the link state held by State(); a reset assigns defaults into that same object.
 */
#include "k6/link/LinkState.h"
#include "k6/state/ProgramState.h"

namespace k6 {
LinkState& Link() {
    return State().part<LinkState>();
}

void ResetLinkState() {
    Link() = LinkState{};
}

}  // namespace k6
