/*
 * Keeps the three memory images and a flash snapshot in one part of the program state, so callers
 * share and edit the same bytes.
 */
#include "k6/link/Images.h"

#include "k6/state/ProgramState.h"
namespace k6 {
namespace {

struct Images {
    FlashBytes flash{};
    InRamBytes inRam{};
    ExtRamBytes extRam{};
    FlashBytes flashSnapshot{};
};

Images& images() {
    return State().part<Images>();
}

}  // namespace

FlashBytes& FlashImage() {
    return images().flash;
}
InRamBytes& InRamImage() {
    return images().inRam;
}
ExtRamBytes& ExtRamImage() {
    return images().extRam;
}

void SaveFlashSnapshot() {
    images().flashSnapshot = images().flash;
}
bool FlashChangedSinceSnapshot() {
    return images().flash != images().flashSnapshot;
}

// Clears the snapshot too, so FlashChangedSinceSnapshot gives false right afterwards.
void ResetImages() {
    images() = Images{};
}

}  // namespace k6
