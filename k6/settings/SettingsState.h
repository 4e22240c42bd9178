#pragma once

#include <array>
#include <cstdint>

namespace k6 {

// Program-wide values of the settings pages.
struct SettingsState {
    // -1 while the lists are built or the controls load from the image: the controls' own
    // events then store nothing. 0 otherwise.
    int OptLoading = 0;
    bool loading() const { return OptLoading == -1; }
    // The volume-level dialog's mode: 0 through the volume code table, 1 raw values.
    int CurrentVolumeMode = 0;
    // The radio's new read/write code, as the code boxes stage it.
    std::array<uint8_t, 16> NewRdWrCode{};

    void reset() { *this = SettingsState{}; }
};
SettingsState& SettingsData();

// [Setting] VolumeMode: 1 only for a stored 1; absent, bad or other values give 0.
int ReadVolumeMode();

// The settings' bytes of FlashImage: pages 56 and 57, and page 59.
constexpr int kSettingsPagesFirst = 0xE000;
constexpr int kSettingsPagesLast = 0xE7FF;
constexpr int kOptionPageFirst = 0xEC00;
constexpr int kOptionPageLast = 0xEFFF;
// Repaints the settings' bytes in the memory editor after a change or a load wrote them.
void ShowSettingsBytes();

// The settings' share of the timed start-up, before the first load of the pages: no new
// read/write code and the stored volume mode.
void InitSettingsAtStartUp();

}  // namespace k6
