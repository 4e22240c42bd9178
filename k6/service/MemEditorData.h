#pragma once

#include <QStringList>

#include "k6/link/Images.h"

namespace k6 {

// Bounds of the memory editor, set by its load step and read by its grids and loaders.
struct MemEditorLimits {
    long FlashEndAddr = 0xFFFF;  // last FLASH image address
    long SoftEndAddr = 0xC7FF;   // last address of the software area
    long InRamFirstAddr = 0x30;  // transferable internal RAM
    long InRamLastAddr = 0xFF;
    long ExtRamLastAddr = 0xAFF;  // last external-RAM address
    long FillStartAddr = 0xC800;  // default range of the part fill
    long FillEndAddr = 0xFFFF;
};
MemEditorLimits& EditorLimits();

// The alignment controls, reloaded from FlashImage after the memory editor changed FLASH bytes
// under them (a grid edit, a HEX load, a fill). The alignment window installs itself.
class AdjDataView {
public:
    virtual ~AdjDataView() = default;
    virtual void ShowAdjData() = 0;
};

// What the memory editor keeps between loads of its window.
struct MemEditorState {
    QStringList HexLines;                // record lines of the last HEX load, from index 0
    FlashBytes FlashShadow{};            // FlashImage as the last change marking saw it
    AdjDataView* adjDataView = nullptr;  // not owned
};
MemEditorState& EditorState();
// Back to the state at program start; for tests.
void ResetEditorState();

// Runs ShowAdjData of the installed alignment controls, if any.
void RunShowAdjData();

// Steps of the memory editor's load step that the program's link services supply
// (InstallLinkServices): the probe of the configured port with its fallback and the carried
// software's version table. Without them installed the load skips both.
class EditorLoadServices {
public:
    virtual ~EditorLoadServices() = default;
    virtual void probeConfiguredPort() = 0;   // ProbePort(CurrentPort); AutoSelectPort when it failed
    virtual void initSoftVersionTable() = 0;  // InitSoftVersionTable
};
void SetEditorLoadServices(EditorLoadServices* services);  // not owned; nullptr removes
EditorLoadServices* InstalledEditorLoadServices();

}  // namespace k6
