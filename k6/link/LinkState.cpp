#include "k6/link/LinkState.h"

#include <memory>

namespace k6 {
namespace {
std::unique_ptr<LinkState>& Instance() {
    static std::unique_ptr<LinkState> state = std::make_unique<LinkState>();
    return state;
}
}  // namespace

LinkState& Link() {
    return *Instance();
}

void ResetLinkState() {
    Instance() = std::make_unique<LinkState>();
}

}  // namespace k6
