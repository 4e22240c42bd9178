#pragma once

#include <functional>

namespace k6 {

// Loads the alignment controls from the FLASH image, on installations with [Config] Tm = 1
// only. Creates the parameter page hidden when it does not exist yet. Never talks to the radio.
void ShowAdjData();

// The alignment window's own load steps, run before the parameter page's; empty until that
// window installs them.
void SetAlignmentWindowLoadSteps(std::function<void()> steps);

// Makes ShowAdjData the after-read step of the data file and the memory editor's reload after
// its FLASH changes.
void InstallShowAdjData();

}  // namespace k6
