#pragma once

namespace q4 {

class ChannelEditor;
class frmMain;

// Opens the signalling windows from the main window's Program menu and lets what they store
// reach the main window's Manual mark and the channel panel's ID box.
void InstallSignallingWindows(frmMain& window, ChannelEditor& editor);

}  // namespace q4
