#include "k6/settings/SettingsUplinks.h"

namespace k6 {
namespace {
SettingsUplinks*& installed() {
    static SettingsUplinks* uplinks = nullptr;
    return uplinks;
}
}  // namespace

void SetSettingsUplinks(SettingsUplinks* uplinks) {
    installed() = uplinks;
}
SettingsUplinks* Uplinks() {
    return installed();
}

}  // namespace k6
