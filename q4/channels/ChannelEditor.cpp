/*
 * Creates the channel grid pane and ties it to the main window in both directions: the window
 * reaches the pane through hooks, and the pane's requests come back as triggers of the Edit and
 * Set menu actions. The hooks hold a plain pointer to the pane, so it must live as long as they
 * can be called.
 */
#include "q4/channels/ChannelEditor.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>

#include "q4/channels/ChannelEditState.h"
#include "q4/channels/ChannelGridPane.h"
#include "q4/shell/RadioImage.h"
#include "q4/shell/frmMain.h"

namespace q4 {
namespace {

// Function settings: bit 4 of 0x831 is the Manual setting.
constexpr int kManualSettingAddress = 0x0831;
constexpr int kManualSettingBit = 4;

}  // namespace

ChannelGridPane* InstallChannelEditor(frmMain& window) {
    auto* pane = new ChannelGridPane;
    window.SetChannelGrid(pane);
    window.hooks.setupChannelGrid = [pane] {
        // Must come before the cell is set, since a reset puts currentColumn back to 1.
        ResetChannelState();
        pane->SetCurrentCell(1, kColRxFreq);
    };
    window.hooks.commitPendingEdit = [pane] { pane->CommitPendingEdit(); };
    window.hooks.applyLanguage = [pane] { pane->ApplyLanguage(); };
    window.hooks.refreshChannelGrid = [pane, w = &window] {
        // The shift binds tighter than the mask, so a byte of 0x10 gives 1 and 0x0F gives 0.
        w->mnuSet_Manual->setChecked(RadioImage()[kManualSettingAddress] >> kManualSettingBit & 1);
        // The model buttons follow ModelCode; anything but '1' and '2' selects the simple model.
        const int model = ModelCode() == kModelTwoFiveTone ? 2 : ModelCode() == kModelDtmf ? 1 : 0;
        w->OptModel[model]->setChecked(true);
        // Replaces an unrecognised code with kModelSimple. This needs the three codes to be
        // consecutive: index 2 must give kModelTwoFiveTone again.
        ModelCode() = static_cast<uint8_t>(kModelSimple + model);
        pane->RefreshChannelGrid();
    };
    // Going through the actions means a disabled menu item also blocks the pane's request.
    QObject::connect(pane, &ChannelGridPane::copyRequested, window.mnuEdit_Copy, &QAction::trigger);
    QObject::connect(pane, &ChannelGridPane::pasteRequested, window.mnuEdit_Paste, &QAction::trigger);
    QObject::connect(pane, &ChannelGridPane::clearRequested, window.mnuEdit_Clear, &QAction::trigger);
    QObject::connect(pane, &ChannelGridPane::panelRequested, window.mnuSet_GUI, &QAction::trigger);
    QObject::connect(pane, &ChannelGridPane::editMenuRequested, window.mnuEdit,
                     [menu = window.mnuEdit](const QPoint& at) { menu->popup(at); });
    return pane;
}

}  // namespace q4
