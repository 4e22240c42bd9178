/*
 * Converts between the byte stored for a volume level and the list entry 0-255 that shows it, and
 * supplies the default codes and row captions; mode 1 goes through the step table in both
 * directions, while mode 2 passes the byte through unchanged.
 */
#include "k6/settings/VolumeLevels.h"

#include "k6/settings/VolumeSeq.h"

namespace k6 {
namespace {

// Mode 1's codes are those of the rising steps 63, 111, 143, ... 252; mode 2's fall from 68 to 0.
constexpr std::array<uint8_t, kVolumeLevels + 1> kDefaultsMode1{0,   69,  148, 120, 227, 79,
                                                                185, 156, 173, 175, 253};
// Index 0 is level 0, so its 108 stands apart from the fall of levels 1-10.
constexpr std::array<uint8_t, kVolumeLevels + 1> kDefaultsMode2{108, 68, 60, 54, 48, 40, 32, 24, 16, 8, 0};

}  // namespace

int VolumeModeOf(int stored) {
    return stored == kVolumeMode2 ? kVolumeMode2 : kVolumeMode1;
}

int VolumeLevelEntry(int mode, uint8_t code) {
    if (mode == kVolumeMode2) return code;
    return GetVolumeSeqIndex(code);
}

std::optional<uint8_t> VolumeLevelCode(int mode, int entry) {
    // A combo box without a selection reports -1, which must reach neither the table index nor the
    // cast, where it would become 255.
    if (entry < 0 || entry > 255) return std::nullopt;
    if (mode == kVolumeMode2) return static_cast<uint8_t>(entry);
    return VolumeSeq[static_cast<std::size_t>(entry)];
}

const std::array<uint8_t, kVolumeLevels + 1>& VolumeLevelDefaults(int mode) {
    return mode == kVolumeMode2 ? kDefaultsMode2 : kDefaultsMode1;
}

QString VolumeLevelCaption(const QString& volume, int level, const QString& levelWord) {
    return volume + QStringLiteral(" %1 ").arg(level, 2) + levelWord;
}

}  // namespace k6
