/*
 * Keeps the settings' shared values as one part of the program state and reads the stored volume
 * mode into it at start-up.
 */
#include "k6/settings/SettingsState.h"

#include "k6/link/LinkHost.h"
#include "k6/link/Profile.h"
#include "k6/state/ProgramState.h"

namespace k6 {

SettingsState& SettingsData() {
    return State().part<SettingsState>();
}

int ReadVolumeMode() {
    const qint32 mode = ReadProfileNumber(QStringLiteral("Setting"), QStringLiteral("VolumeMode"),
                                          QStringLiteral("0"), 10, SettingsFilePath());
    return mode == 1 ? 1 : 0;
}

void ShowSettingsBytes() {
    ShowFlashEdits(kSettingsPagesFirst, kSettingsPagesLast);
    ShowFlashEdits(kOptionPageFirst, kOptionPageLast);
}

void InitSettingsAtStartUp() {
    SettingsState& s = SettingsData();
    // A fresh state holds zeros here, so this fill is what marks the code as not set.
    s.NewRdWrCode.fill(0xFF);
    s.CurrentVolumeMode = ReadVolumeMode();
}

}  // namespace k6
