#pragma once

#include <QObject>

#include <array>
#include <cstdint>
#include <optional>

#include "q4/channels/ChannelMoves.h"
#include "q4/shell/frmMain.h"

class QPushButton;

namespace q4 {

class ChannelGridPane;
class ChannelPanel;

// The channel editor inside the main window: the grid in the grid pane, the channel buttons in
// the button pane, the single-channel panel, the channel commands and the clipboard, and the
// window's Edit, Settings and View items that act on them.
class ChannelEditor : public QObject, public MainWindowPanes {
    Q_OBJECT
public:
    explicit ChannelEditor(frmMain& window);

    ChannelGridPane* pane;
    // The single-channel panel. It stays hidden until the user switches to it, so it is built at
    // its first use, with the lists, texts and signalling types the start-up and the steps since
    // would have given it.
    ChannelPanel* Panel();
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

    // The window's steps that reach the grid and the panel.
    void CommitPendingEdit() override;
    // Resets the channel editor's state and makes channel 1, column 1 current.
    void SetupChannelGrid() override;
    void SetupChannelPanel() override;
    void ApplyLanguage() override;
    void RefreshChannelGrid() override;
    // File > New: empty cells, channel 1 column 1 current, the panel refilled when shown.
    void ClearChannelGrid() override;
    // The panel's signalling-type list follows the new ModelCode.
    void ModelChanged() override;
    // A model button released: a channel whose signalling type the new model no longer
    // offers gets the type None.
    void ModelButtonReleased(uint8_t previousModel) override;

    // The copied channel (valid once the window's ChannelCopied is true).
    const ChannelData& Clipboard() const { return clipboard_; }

private:
    int GridRow() const;
    // The items of the window's menus, for the shortcuts that reach the window from the editors.
    QList<QAction*> MenuItems() const;
    // The row of CurrentChannel selected whole, the grid focused.
    void SelectChannelRow();

    frmMain& window_;
    ChannelData clipboard_;
    ChannelPanel* panel_ = nullptr;
    // What the panel is given when it is built: the start-up's lists, the language's texts, and
    // the signalling types of the model code the list was last filled for.
    bool panelListsSetUp_ = false;
    bool languageApplied_ = false;
    std::optional<uint8_t> signalTypesModel_;
};

// Builds the channel editor into the window and sets it as the window's panes, so the window's
// start-up, commands and language step reach the grid and the panel. Call before frmMain::Load.
ChannelEditor* InstallChannelEditor(frmMain& window);

}  // namespace q4
