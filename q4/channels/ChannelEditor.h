#pragma once

namespace q4 {

class ChannelGridPane;
class frmMain;

// Puts the channel grid into the main window's grid pane and plugs its steps into the window:
// the grid set-up, CommitPendingEdit, the language step and RefreshChannelGrid. The grid's
// Ctrl+C, Ctrl+V, Ctrl+D, its ">>" cell and the text editor's right click run the window's
// Edit items, Use Alternate GUI and the Edit menu. Call before frmMain::Load.
ChannelGridPane* InstallChannelEditor(frmMain& window);

}  // namespace q4
