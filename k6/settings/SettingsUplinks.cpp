/*
 * Holds one pointer in the program state, null until an implementation is installed; callers of
 * Uplinks() must check it for null.
 */
#include "k6/settings/SettingsUplinks.h"
#include "k6/state/ProgramState.h"

namespace k6 {
namespace {
struct InstalledUplinks {
    SettingsUplinks* uplinks = nullptr;
};

SettingsUplinks*& installed() {
    return State().part<InstalledUplinks>().uplinks;
}
}  // namespace

void SetSettingsUplinks(SettingsUplinks* uplinks) {
    installed() = uplinks;
}
SettingsUplinks* Uplinks() {
    return installed();
}

}  // namespace k6
