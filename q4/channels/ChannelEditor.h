#pragma once

#include <QObject>

#include <array>
#include <cstdint>

#include "q4/channels/ChannelMoves.h"

class QPushButton;

namespace q4 {

class ChannelGridPane;
class ChannelPanel;
class frmMain;

// The channel editor inside the main window: the grid in the grid pane, the channel buttons in
// the button pane, the single-channel panel, the channel commands and the clipboard, and the
// window's Edit, Settings and View items that act on them.
class ChannelEditor : public QObject {
    Q_OBJECT
public:
    explicit ChannelEditor(frmMain& window);

    ChannelGridPane* pane;
    ChannelPanel* panel;
    // CH-Up, CH-Down, Insert, Delete, Clear.
    std::array<QPushButton*, 5> CmdButtons;

    enum Command { kChUp = 0, kChDown = 1, kChInsert = 2, kChDelete = 3, kChClear = 4 };
    // A channel button on CurrentChannel; the buttons and the toolbar run CommitPendingEdit first.
    void CmdButtons_Click(int index);
    // The Edit commands on the grid's current row.
    void mnuEdit_Copy_Click();
    void mnuEdit_Paste_Click();
    void mnuEdit_Clear_Click();
    // Switches between the grid and the single-channel panel.
    void mnuSet_GUI_Click();
    void mnuSet_SingleClick_Click();
    void mnuView_Columns_Click();
    bool IsPanelShown() const;

    void CommitPendingEdit();
    void RefreshChannelGrid();
    void ApplyLanguage();
    // File > New: empty cells, channel 1 column 1 current, the panel refilled when shown.
    void ClearChannelGrid();
    // A model button released: a channel whose signalling type the new model no longer
    // offers gets the type None.
    void ModelButtonReleased(uint8_t previousModel);

    // The copied channel (valid once the window's ChannelCopied is true).
    const ChannelData& Clipboard() const { return clipboard_; }

private:
    int GridRow() const;
    // The row of CurrentChannel selected whole, the grid focused.
    void SelectChannelRow();

    frmMain& window_;
    ChannelData clipboard_;
};

// Builds the channel editor into the window and plugs its steps into the window's hooks: the
// grid set-up, CommitPendingEdit, the language step, RefreshChannelGrid, File > New's grid
// steps and the model buttons. Call before frmMain::Load.
ChannelEditor* InstallChannelEditor(frmMain& window);

}  // namespace q4
