/*
 * Joins the channel grid, the channel buttons and the single-channel panel to the main window, and
 * turns clicks there into changes of channel records. The buttons act on currentChannel in the
 * shared ChannelState(), while the Edit commands act on the grid's current row. A command first
 * commits an editor still open, then changes the records, then puts the selection and focus back,
 * and a visible panel is refilled. The panel is built at its first use, so the start-up steps that
 * came before are remembered here and replayed then.
 */
#include "q4/shell/ChannelEditor.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "q4/channels/ChannelEditState.h"
#include "q4/channels/ChannelFields.h"
#include "q4/channels/ChannelGridModel.h"
#include "q4/channels/ChannelGridPane.h"
#include "q4/channels/ChannelPanel.h"
#include "q4/channels/ChannelTexts.h"
#include "q4/channels/frmSelColumns.h"
#include "q4/core/RadioImage.h"
#include "q4/platform/Dialogs.h"
#include "q4/platform/Twips.h"
#include "q4/shell/frmMain.h"

namespace q4 {
namespace {

// Channel buttons: captions CH-Up ... Clear, one under another in the button pane.
constexpr int kCmdButtonTextIds[] = {1711, 1712, 1713, 1714, 1715};
// Twips, converted by TwipsRect: the third button (i = 2) has its top at 360 + 2 * 600 = 1560,
// which is 104 pixels. A step of 40 pixels with a height of 25 leaves 15 between two buttons.
constexpr int kCmdButtonLeft = 120;
constexpr int kCmdButtonFirstTop = 360;
constexpr int kCmdButtonStep = 600;
constexpr int kCmdButtonWidth = 1095;
constexpr int kCmdButtonHeight = 375;
constexpr int kTextInsertLosesLast = 1710;

const QString kTitle = QStringLiteral("Q4");

}  // namespace

ChannelEditor::ChannelEditor(frmMain& window) : QObject(&window), window_(window) {
    pane = new ChannelGridPane;
    window.SetChannelGrid(pane);
    // Panel() adds the panel to this layout later, so the layout has to exist before the first
    // call of it.
    auto* panelLayout = new QVBoxLayout(window.PicGUI);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    // The loop index is handed on as the command, so the buttons, their captions and the Command
    // enum must keep the same order.
    for (int i = 0; i < static_cast<int>(CmdButtons.size()); ++i) {
        CmdButtons[i] = new QPushButton(window.PicButtons);
        CmdButtons[i]->setGeometry(TwipsRect(kCmdButtonLeft, kCmdButtonFirstTop + i * kCmdButtonStep,
                                             kCmdButtonWidth, kCmdButtonHeight));
        // A click that leaves the focus where it was (the keyboard, an accessibility tool) must
        // not move channels under an editor still open on one of them.
        connect(CmdButtons[i], &QPushButton::clicked, this, [this, i] {
            CommitPendingEdit();
            CmdButtons_Click(i);
        });
    }
    // Gives the clipboard defined contents before the first copy; until then ChannelCopied makes
    // Paste return early.
    clipboard_.record.fill(0);

    window.SetPanes(this);

    connect(window.mnuEdit_Copy, &QAction::triggered, this, &ChannelEditor::mnuEdit_Copy_Click);
    connect(window.mnuEdit_Paste, &QAction::triggered, this, &ChannelEditor::mnuEdit_Paste_Click);
    connect(window.mnuEdit_Clear, &QAction::triggered, this, &ChannelEditor::mnuEdit_Clear_Click);
    // The toolbar's Delete deletes the current channel; the menu item shown beside Clear does too.
    connect(window.mnuEdit_Delete, &QAction::triggered, this, [this] {
        CommitPendingEdit();
        CmdButtons_Click(kChDelete);
    });
    connect(window.mnuSet_GUI, &QAction::triggered, this, &ChannelEditor::mnuSet_GUI_Click);
    connect(window.mnuSet_SingleClick, &QAction::triggered, this, &ChannelEditor::mnuSet_SingleClick_Click);
    connect(window.mnuView_Columns, &QAction::triggered, this, &ChannelEditor::mnuView_Columns_Click);
    // These handlers do not commit an open editor themselves: the window has connected its own
    // commit to the same buttons earlier, and Qt runs slots in the order of their connection.
    const std::pair<const char*, Command> toolCommands[] = {
        {"MoveUp", kChUp}, {"MoveDown", kChDown}, {"Insert", kChInsert}, {"Delete", kChDelete}};
    for (const auto& [key, command] : toolCommands) {
        // A key the toolbar does not know yields null and is skipped.
        if (QAction* button = window.ToolButton(QString::fromLatin1(key)))
            connect(button, &QAction::triggered, this, [this, c = command] { CmdButtons_Click(c); });
    }

    // The grid's requests trigger the menu items instead of calling the handlers, so a key and a
    // menu click take one path and a disabled item refuses both.
    connect(pane, &ChannelGridPane::copyRequested, window.mnuEdit_Copy, &QAction::trigger);
    connect(pane, &ChannelGridPane::pasteRequested, window.mnuEdit_Paste, &QAction::trigger);
    connect(pane, &ChannelGridPane::clearRequested, window.mnuEdit_Clear, &QAction::trigger);
    connect(pane, &ChannelGridPane::panelRequested, window.mnuSet_GUI, &QAction::trigger);
    connect(pane, &ChannelGridPane::editMenuRequested, window.mnuEdit,
            [menu = window.mnuEdit](const QPoint& at) { menu->popup(at); });
    // The list is a snapshot of the menus as they are now; an action added to a menu later is not
    // in it.
    pane->SetMenuShortcuts(MenuItems());
}

// The editor is a QObject child of the window, which deletes it; the caller must not.
ChannelEditor* InstallChannelEditor(frmMain& window) {
    return new ChannelEditor(window);
}

// Goes one level deep: separators, hidden items and the entries that open submenus are included,
// the items inside those submenus are not.
QList<QAction*> ChannelEditor::MenuItems() const {
    QList<QAction*> items;
    for (QAction* menu : window_.menuBar()->actions())
        if (menu->menu()) items += menu->menu()->actions();
    return items;
}

ChannelPanel* ChannelEditor::Panel() {
    if (panel_) return panel_;
    panel_ = new ChannelPanel(*pane, window_.PicGUI);
    window_.PicGUI->layout()->addWidget(panel_);
    // A child created under a parent that is already visible is not shown along with it, so it is
    // shown here.
    if (!window_.PicGUI->isHidden()) panel_->show();
    connect(panel_, &ChannelPanel::closeRequested, this, &ChannelEditor::mnuSet_GUI_Click);
    connect(panel_, &ChannelPanel::clearRequested, this, [this] { CmdButtons_Click(kChClear); });
    // Replays what the panel missed, in the order of the start-up: lists, texts, signalling types.
    // The type list takes the recorded model code instead of the current one, because a panel
    // built earlier would also have been filled for that code.
    if (panelListsSetUp_) panel_->SetupLists();
    if (languageApplied_) panel_->ApplyLanguage();
    if (signalTypesModel_) panel_->FillSignalTypeList(*signalTypesModel_);
    panel_->SetMenuShortcuts(MenuItems());
    return panel_;
}

bool ChannelEditor::IsPanelShown() const {
    // isHidden() tells whether the pane itself was hidden; isVisible() would also be false while
    // the main window is not yet on screen, as during Load.
    return !window_.PicGUI->isHidden();
}

void ChannelEditor::CommitPendingEdit() {
    // The grid is asked first, and when it answers true the panel is left alone. The check for a
    // shown panel also keeps a mere commit from building one.
    if (pane->CommitPendingEdit()) return;
    if (IsPanelShown()) Panel()->CommitLastField();
}

void ChannelEditor::SetupChannelGrid() {
    // The reset comes first, so that channel 1 is chosen on the fresh state.
    ResetChannelState();
    pane->SetCurrentCell(1, kColRxFreq);
}

void ChannelEditor::SetupChannelPanel() {
    panelListsSetUp_ = true;
    if (panel_) panel_->SetupLists();
}

void ChannelEditor::ModelChanged() {
    // Recorded even without a panel, so that Panel() can fill the list for this model later.
    signalTypesModel_ = ModelCode();
    if (panel_) panel_->FillSignalTypeList();
}

void ChannelEditor::ApplyLanguage() {
    for (int i = 0; i < static_cast<int>(CmdButtons.size()); ++i)
        CmdButtons[i]->setText(Text(kCmdButtonTextIds[i]));
    // The panel's texts include its signalling-type list, filled for the current model.
    languageApplied_ = true;
    signalTypesModel_ = ModelCode();
    if (panel_) panel_->ApplyLanguage();
    pane->ApplyLanguage();
}

void ChannelEditor::RefreshChannelGrid() {
    window_.ShowManualSetting();
    // The model buttons follow ModelCode; anything but '1' and '2' selects the simple model.
    const int model = ModelCode() == kModelTwoFiveTone ? 2 : ModelCode() == kModelDtmf ? 1 : 0;
    // The model buttons are brought into line before the cells are refilled.
    window_.OptModel_Click(model);
    pane->RefreshChannelGrid();
    if (IsPanelShown()) {
        // While the panel is shown, its number box decides the current channel, not the grid.
        // toInt() gives 0 for text that is no number, a value CmdButtons_Click turns away.
        ChannelState().currentChannel = Panel()->TxtChannelGUI->text().toInt();
        Panel()->InitGUI();
    }
}

void ChannelEditor::ClearChannelGrid() {
    for (int n = 1; n <= kChannelCount; ++n) pane->model().clearRow(n);
    // Channel 1 becomes current in the grid, but a shown panel stays on the channel in its number
    // box and is refilled for that one.
    pane->SetCurrentCell(1, kColRxFreq);
    if (IsPanelShown()) {
        ChannelState().currentChannel = Panel()->TxtChannelGUI->text().toInt();
        Panel()->InitGUI();
    }
}

// Looks at the current channel alone. The type is compared by its text with the new model's list,
// so both must come from the same language. A channel without a receive frequency is left as it
// is.
void ChannelEditor::ModelButtonReleased(uint8_t previousModel) {
    const int n = ChannelState().currentChannel;
    const ChannelField& type = Field(ChannelFieldId::SignalType);
    // Only a change of model can take a channel's signalling type away.
    if (previousModel != ModelCode() && n >= 1 && !pane->model().isCellEmpty(n, kColRxFreq)) {
        if (!SignalTypeListTexts(ModelCode()).contains(FieldText(type, n)))
            WriteFieldText(type, n, Text(txt::kNone));
    }
    // Runs even when the model stayed the same, so the panel shows the type the channel now holds.
    if (IsPanelShown()) Panel()->ShowSignalType();
}

// ---- channel commands --------------------------------------------------------------------------

int ChannelEditor::GridRow() const {
    const QModelIndex current = pane->ChannelGrid->currentIndex();
    // 0 stands for no current cell; the Edit commands take anything below 1 as nothing to do.
    return current.isValid() ? ChannelGridModel::channelOf(current) : 0;
}

void ChannelEditor::SelectChannelRow() {
    const int n = ChannelState().currentChannel;
    // Making a cell current comes before the row selection, since it may replace the selection;
    // the other order could leave one cell marked instead of the row.
    pane->SetCurrentCell(n, kColRxFreq);
    const ChannelGridModel& m = pane->model();
    pane->ChannelGrid->selectionModel()->select(
        QItemSelection(m.indexOf(n, kColRxFreq), m.indexOf(n, kGridColumnCount - 1)),
        QItemSelectionModel::ClearAndSelect);
    pane->ChannelGrid->setFocus();
}

// Up and Down swap two neighbours and let currentChannel follow the moved one: from channel 5, Up
// swaps 5 with 4 and makes 4 current, so another click carries the same channel on to 3. At either
// end the command returns without touching selection or focus.
void ChannelEditor::CmdButtons_Click(int index) {
    ChannelEditState& state = ChannelState();
    const int n = state.currentChannel;
    if (n < 1 || n > kChannelCount) return;
    ChannelGridModel& grid = pane->model();
    switch (index) {
        case kChUp:
            if (n <= 1) return;
            SwapChannels(grid, n, n - 1);
            state.currentChannel = n - 1;
            break;
        case kChDown:
            if (n >= kChannelCount) return;
            SwapChannels(grid, n, n + 1);
            state.currentChannel = n + 1;
            break;
        case kChInsert:
            // Inserting pushes the last channel out. The question comes up just when that channel
            // holds a frequency; an empty one is dropped without asking.
            if (!grid.isCellEmpty(kChannelCount, kColRxFreq) &&
                MsgBox(Text(kTextInsertLosesLast), MsgButtons::YesNo, MsgIcon::None, kTitle, &window_,
                       MsgResult::Yes) != MsgResult::Yes)
                return;
            InsertEmptyChannel(grid, n);
            break;
        case kChDelete:
            DeleteChannel(grid, n);
            break;
        case kChClear:
            ClearChannel(grid, n);
            break;
        default:
            return;
    }
    // Reached after a command has been carried out; refused commands have returned above.
    SelectChannelRow();
    // A button reachable below the panel moves the channel the panel shows.
    if (IsPanelShown()) Panel()->InitGUI();
}

void ChannelEditor::mnuEdit_Copy_Click() {
    // The row is read before the commit, so whatever closing the editor does to the current cell
    // cannot redirect the command.
    const int r = GridRow();
    CommitPendingEdit();
    // Comes after the commit, so a frequency just typed counts. A record with 0xFF at kRecRxFreq
    // is treated as empty: it is not copied, and an earlier copy stays on the clipboard.
    if (r < 1 || ChannelRecordBytes(r)[kRecRxFreq] == 0xFF) return;
    window_.ChannelCopied = true;
    clipboard_ = ReadChannelData(r);
    pane->SetCurrentCell(r, kColRxFreq);
    pane->ChannelGrid->setFocus();
    window_.EnablePaste();
}

void ChannelEditor::mnuEdit_Paste_Click() {
    const int r = GridRow();
    CommitPendingEdit();
    if (!window_.ChannelCopied || r < 1) return;
    // The clipboard is kept, so one copied channel can be pasted into several rows.
    PasteChannel(pane->model(), r, clipboard_);
    pane->SetCurrentCell(r, kColRxFreq);
    pane->ChannelGrid->setFocus();
}

void ChannelEditor::mnuEdit_Clear_Click() {
    // As with Copy, the target row is fixed before the commit.
    const int r = GridRow();
    CommitPendingEdit();
    if (r < 1) return;
    ClearChannel(pane->model(), r);
}

// ---- views -------------------------------------------------------------------------------------

void ChannelEditor::mnuSet_GUI_Click() {
    // The menu item's own check mark has already flipped when it was clicked; the panel's
    // visibility tells which way the switch goes.
    if (!window_.PicGUI->isHidden()) {
        window_.mnuSet_GUI->setChecked(false);
        window_.PicGUI->hide();
        window_.SetEditCommandsEnabled(true);
        pane->setEnabled(true);
        // The pane has to be enabled again before this, as a disabled widget cannot take the
        // focus.
        pane->ChannelGrid->setFocus();
    } else {
        // An editor left open over the grid ends first: the panel is filled from the cells, and
        // a later commit behind it would leave the panel showing what the channel no longer holds.
        pane->CommitPendingEdit();
        // Built while PicGUI is still hidden, so the panel comes up together with it.
        ChannelPanel* const panel = Panel();
        window_.mnuSet_GUI->setChecked(true);
        window_.PicGUI->show();
        // PicGUI is a sibling of the splitter and covers it, so it must be on top of the stacking
        // order.
        window_.PicGUI->raise();
        // The grid lies under the panel: keys must not move it, or the panel's lists would
        // write into a channel other than the one they show.
        pane->setEnabled(false);
        window_.SetEditCommandsEnabled(false);
        // Filled last, from the cells the commit above has brought up to date.
        panel->InitGUI();
    }
    // Cleared in both directions, so a field visited before the switch is not carried over it.
    ChannelState().guiLastField.clear();
}

void ChannelEditor::mnuSet_SingleClick_Click() {
    ChannelEditState& state = ChannelState();
    // The flag in the shared state decides, and the check mark is set from it, whatever the click
    // has already done to the mark.
    state.singleClickEdit = !state.singleClickEdit;
    window_.mnuSet_SingleClick->setChecked(state.singleClickEdit);
}

void ChannelEditor::mnuView_Columns_Click() {
    CommitPendingEdit();
    frmSelColumns dialog(&window_);
    ShowModal(dialog);
    // The dialog's result is not looked at: the widths follow the visibility flags however it was
    // closed. Width 0 hides a column, and the saved width brings it back.
    const auto& visible = ChannelState().gridColumnVisible;
    for (int i = kColRxFreq; i < kGridColumnCount; ++i)
        pane->SetColumnWidth(i, visible[i] ? pane->SavedColumnWidth(i) : 0);
}

}  // namespace q4
