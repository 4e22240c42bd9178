#pragma once

namespace k6 {

// Loads the alignment controls from the FLASH image, on installations with [Config] Tm = 1
// only. Creates the parameter page hidden when it does not exist yet. Never talks to the radio.
void ShowAdjData();

// The alignment window's own load steps, run before the parameter page's.
class AlignmentWindowLoad {
public:
    virtual ~AlignmentWindowLoad() = default;
    virtual void LoadAlignmentWindow() = 0;
};

// Installed by the alignment window; nullptr removes it. It must outlive its installation.
void SetAlignmentWindowLoad(AlignmentWindowLoad* load);

// Makes ShowAdjData the after-read step of the data file and the memory editor's reload after
// its FLASH changes.
void InstallShowAdjData();

}  // namespace k6
