#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QString>

namespace k6 {

// The radio's volume-level table: the volume code of level 0 (written only by Default) and of
// levels 1-10, then a flag telling the radio whether to use the table.
//
//   0xE730  level 0      0xE731..0xE73A  levels 1..10      0xE73B  in-use flag
constexpr uint16_t kVolumeLevelBase = 0xE730;  // level i at base + i
constexpr int kVolumeLevels = 10;
constexpr uint16_t kVolumeInUseAddr = 0xE73B;
constexpr uint8_t kVolumeInUse = 0x5A;
constexpr uint8_t kVolumeNotInUse = 0xFF;

// The program's volume modes: in mode 1 a list shows a step of the volume code table, in mode
// 2 the stored code itself. The settings file and CurrentVolumeMode hold 0 and 1 for them.
constexpr int kVolumeMode1 = 0;
constexpr int kVolumeMode2 = 1;

// The mode a stored value stands for: any value but mode 2's acts as mode 1.
int VolumeModeOf(int stored);

// The entry a level list shows for the stored code: in mode 1 the first step upward whose code
// it is, in mode 2 the code.
int VolumeLevelEntry(int mode, uint8_t code);
// The code a level list stores for its entry; nullopt for no selection.
std::optional<uint8_t> VolumeLevelCode(int mode, int entry);

// Only the flag value 0x5A means the radio uses the table.
inline bool VolumeTableInUse(uint8_t flag) {
    return flag == kVolumeInUse;
}
inline uint8_t VolumeInUseFlag(bool ticked) {
    return ticked ? kVolumeInUse : kVolumeNotInUse;
}

// The codes Default writes into levels 0-10 in each mode.
const std::array<uint8_t, kVolumeLevels + 1>& VolumeLevelDefaults(int mode);

// The caption of level 1-10: the word for volume, the number behind two blanks (one for 10, so
// the numbers line up), one blank, the word for level.
QString VolumeLevelCaption(const QString& volume, int level, const QString& levelWord);

}  // namespace k6
