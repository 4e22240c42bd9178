#include "k6/settings/SettingsState.h"

#include "k6/link/Profile.h"

namespace k6 {

SettingsState& SettingsData() {
    static SettingsState state;
    return state;
}

int ReadVolumeMode() {
    const qint32 mode = ReadProfileNumber(QStringLiteral("Setting"), QStringLiteral("VolumeMode"),
                                          QStringLiteral("0"), 10, SettingsFilePath());
    return mode == 1 ? 1 : 0;
}

void InitSettingsAtStartUp() {
    SettingsState& s = SettingsData();
    s.NewRdWrCode.fill(0xFF);
    s.CurrentVolumeMode = ReadVolumeMode();
}

}  // namespace k6
