#pragma once

#include <QStringList>

#include <functional>

namespace k6 {

// Bounds of the memory editor, set by frmMain's load step and read by its grids and loaders.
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

// What the memory editor keeps between loads of its window.
struct MemEditorState {
    QStringList HexLines;  // record lines of the last HEX load, from index 0
};
MemEditorState& EditorState();

// Steps of frmMain's load step that other parts of the program supply: the probe of the
// configured port with its fallback, the carried software's version table, showing the main
// window. Each runs only when installed.
struct FrmMainLoadHooks {
    std::function<void()> probeConfiguredPort;   // ProbePort(CurrentPort); AutoSelectPort when it failed
    std::function<void()> initSoftVersionTable;  // InitSoftVersionTable
    std::function<void()> showMainWindow;
};
FrmMainLoadHooks& FrmMainHooks();

}  // namespace k6
