// Commands of the main window that do their work here: the Program menu's windows, Settings >
// Manual, the model buttons, the hidden gestures, the View commands and the Edit commands'
// enabling.
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include "q4/core/AppState.h"
#include "q4/core/RadioImage.h"
#include "q4/platform/Dialogs.h"
#include "q4/shell/frmMain.h"
#include "q4/tuning/TuningWindowHost.h"
#include "q4/tuning/frmLogin.h"

namespace q4 {
namespace {

// Function settings: bit 4 of 0x0831 is the Manual setting.
constexpr int kManualSettingAddress = 0x0831;
constexpr int kManualSettingBit = 4;

// Toolbar positions (1-based, separators counted) of Copy ... Delete.
constexpr int kFirstEditPosition = 5;
// Inclusive. Position p is index p - 1 in the toolbar's action list, so 5 to 12 are indexes 4 to
// 11. Adding or removing a toolbar action or separator before Delete means changing both
// constants.
constexpr int kLastEditPosition = 12;

const QString kDebugMark = QStringLiteral("Debug");

// Drops other modifiers, such as the keypad flag, so that callers can compare with == and demand
// an exact set of Shift, Ctrl and Alt.
Qt::KeyboardModifiers ShiftState(Qt::KeyboardModifiers m) {
    return m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

}  // namespace

// Run this after the menus, toolbar, panes and status bar exist, because it dereferences their
// pointers. A toolbar button added later gets no event filter from here.
void frmMain::ConnectCommands() {
    connect(mnuProgram_OPSign, &QAction::triggered, this, &frmMain::mnuProgram_OPSign_Click);
    connect(mnuProgram_ANI, &QAction::triggered, this, &frmMain::mnuProgram_ANI_Click);
    connect(mnuProgram_EmbMsg, &QAction::triggered, this, &frmMain::mnuProgram_EmbMsg_Click);
    connect(mnuProgram_Advanced, &QAction::triggered, this, &frmMain::mnuProgram_Advanced_Click);
    connect(mnuSet_Manual, &QAction::triggered, this, &frmMain::mnuSet_Manual_Click);
    connect(mnuView_Buttons, &QAction::triggered, this, &frmMain::mnuView_Buttons_Click);
    connect(mnuView_Status, &QAction::triggered, this, &frmMain::mnuView_Status_Click);
    for (int i = 0; i < static_cast<int>(OptModel.size()); ++i) {
        connect(OptModel[i], &QRadioButton::clicked, this, [this, i] {
            // Read before OptModel_Click overwrites ModelCode. The setChecked call in there does
            // not emit clicked, so this handler is not entered again.
            const uint8_t previous = ModelCode();
            OptModel_Click(i);
            if (panes_) panes_->ModelButtonReleased(previous);
        });
    }
    // The menus of the window stand for the toolbar's own context menu.
    tlbActions->setContextMenuPolicy(Qt::PreventContextMenu);
    tlbActions->installEventFilter(this);
    // Qt delivers a release over a button to the button, not to the toolbar, so each action's
    // widget needs the filter as well.
    for (QAction* action : tlbActions->actions())
        if (QWidget* button = tlbActions->widgetForAction(action)) button->installEventFilter(this);
    statusBar()->installEventFilter(this);
    for (QLabel* panel : {staDate, staTime, staComStatus, staPort}) panel->installEventFilter(this);
    Picture1->installEventFilter(this);
    picMain->installEventFilter(this);
}

// Sends presses on the status bar and releases on the toolbar to their handlers, and keeps PicGUI
// in step with the panes. Status bar presses end here; other events continue to the base class.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress &&
        (watched == statusBar() || watched == staDate || watched == staTime || watched == staComStatus ||
         watched == staPort)) {
        const auto* e = static_cast<QMouseEvent*>(event);
        staDateTime_MouseDown(e->button(), e->modifiers());
        // Consumed: a label that ignored the press would pass it on to the status bar, and the
        // gesture would run twice, switching DebugMode on and straight off again.
        return true;
    }
    if (type == QEvent::MouseButtonRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const auto* e = static_cast<QMouseEvent*>(event);
        // A release a button ignores reaches the toolbar too; it counts once.
        const bool onButton = widget == tlbActions && tlbActions->childAt(e->position().toPoint()) != nullptr;
        if (widget && (widget == tlbActions || widget->parentWidget() == tlbActions) && !onButton)
            tlbActions_MouseUp(e->button(), e->modifiers());
    }
    // PlacePicGUI takes its width from Picture1 and its height from picMain, so a resize of either
    // one moves the panel's edge.
    if (type == QEvent::Resize && (watched == Picture1 || watched == picMain)) PlacePicGUI();
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::mnuProgram_OPSign_Click() {
    CommitPendingEdit();
    emit optionalFeaturesRequested();
}

void frmMain::mnuProgram_ANI_Click() {
    CommitPendingEdit();
    emit fmPresetsRequested();
}

void frmMain::mnuProgram_EmbMsg_Click() {
    CommitPendingEdit();
    emit embeddedMessageRequested();
}

namespace {

// The tuning window starts a new file through File > New when the band limits change.
class TuningHost : public TuningWindowHost {
public:
    explicit TuningHost(frmMain& main) : main_(main) {}
    // A false result, when the user declines the new file, goes back to the tuning window
    // unchanged.
    bool NewDataFile() override { return main_.mnuFile_New_Click(); }

private:
    frmMain& main_;
};

}  // namespace

void frmMain::mnuProgram_Advanced_Click() {
    CommitPendingEdit();
    // Declared before the login so that it is destroyed after it; the login is given a pointer to
    // this local.
    TuningHost host(*this);
    frmLogin login(this, &host);
    ShowModal(login);
}

void frmMain::SetManualMark(bool checked) {
    mnuSet_Manual->setChecked(checked);
}

// The stored bit decides, not the item's mark: a checkable action has already flipped its mark
// when triggered arrives. With the bit clear, true is stored and the item checked, even if the
// mark was out of step.
void frmMain::mnuSet_Manual_Click() {
    const ImageView image = RadioView();
    const bool manual = !image.bit(kManualSettingAddress, kManualSettingBit);
    image.setBit(kManualSettingAddress, kManualSettingBit, manual);
    mnuSet_Manual->setChecked(manual);
}

void frmMain::ShowManualSetting() {
    mnuSet_Manual->setChecked(RadioView().bit(kManualSettingAddress, kManualSettingBit));
}

// An index outside 0 to 2 changes nothing. ModelCode is set before ModelChanged runs, so the panes
// read the new model: i = 2 gives kModelSimple + 2.
void frmMain::OptModel_Click(int i) {
    if (i < 0 || i >= static_cast<int>(OptModel.size())) return;
    OptModel[i]->setChecked(true);
    ModelCode() = static_cast<uint8_t>(kModelSimple + i);
    if (panes_) panes_->ModelChanged();
}

void frmMain::staDateTime_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift) {
    const Qt::KeyboardModifiers keys = ShiftState(shift);
    if (button == Qt::LeftButton && keys == Qt::ControlModifier) {
        mnuProgram_Advanced_Click();
    } else if (button == Qt::RightButton && keys == (Qt::ShiftModifier | Qt::ControlModifier)) {
        // -1 is on and 0 is off; a value other than 0 turns off. Either way the ComStatus text is
        // replaced, so a transfer text shown there is lost.
        DebugMode() = DebugMode() == 0 ? -1 : 0;
        SetComStatus(DebugMode() == -1 ? kDebugMark : QString());
    }
}

void frmMain::tlbActions_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift) {
    CommitPendingEdit();
    if (button == Qt::RightButton &&
        ShiftState(shift) == (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        emit memoryMapToggleRequested();
}

void frmMain::SetEditCommandsEnabled(bool enabled) {
    mnuEdit->menuAction()->setEnabled(enabled);
    // Disabling the menu alone would leave the items' shortcut keys working.
    for (QAction* item : {mnuEdit_Copy, mnuEdit_Paste, mnuEdit_Clear, mnuEdit_Delete})
        item->setEnabled(enabled);
    const QList<QAction*> positions = tlbActions->actions();
    for (int position = kFirstEditPosition; position <= kLastEditPosition && position <= positions.size();
         ++position)
        positions[position - 1]->setEnabled(enabled);
    // The loops above have just enabled Paste along with the rest, so this has to come last.
    if (enabled && !ChannelCopied) DisablePaste();
}

void frmMain::EnablePaste() {
    mnuEdit_Paste->setEnabled(true);
    if (QAction* paste = ToolButton(QStringLiteral("Paste"))) paste->setEnabled(true);
}

// ---- layout ------------------------------------------------------------------------------------

int frmMain::ButtonPaneWidth() const {
    // isHidden reports an explicit hide, so the answer also holds before the window itself is
    // shown. A hidden pane counts as width 0.
    return PicButtons->isHidden() ? 0 : ImgSplitVertical->sizes().value(0);
}

int frmMain::GridPaneHeight() const {
    return picMain->height();
}

void frmMain::mnuView_Buttons_Click() {
    const int total = ImgSplitVertical->width();
    if (!PicButtons->isHidden()) {
        // Hidden with its pane, the bar cannot be grabbed until the pane returns.
        PicButtons->hide();
        mnuView_Buttons->setChecked(false);
    } else {
        PicButtons->show();
        const int x = total / 6;
        // With a total of 1200 and a handle of 5, the panes get 200 and 995. The max keeps the
        // second size from going negative when the splitter is narrower than its handle.
        ImgSplitVertical->setSizes({x, std::max(0, total - x - ImgSplitVertical->handleWidth())});
        mnuView_Buttons->setChecked(true);
    }
    PlacePicGUI();
}

void frmMain::mnuView_Status_Click() {
    const int total = ImgSplitHorizontal->height();
    if (!PicStatus->isHidden()) {
        PicStatus->hide();
        mnuView_Status->setChecked(false);
    } else {
        PicStatus->show();
        // Three quarters for the grid pane: a height of 800 with a handle of 5 gives 600 and 195.
        // A size the user had dragged before hiding is not restored.
        const int y = total * 3 / 4;
        ImgSplitHorizontal->setSizes({y, std::max(0, total - y - ImgSplitHorizontal->handleWidth())});
        mnuView_Status->setChecked(true);
    }
    PlacePicGUI();
}

void frmMain::PlacePicGUI() {
    // Picture1's full width takes in the button pane, while the grid pane's height leaves the
    // status pane below uncovered.
    PicGUI->setGeometry(0, 0, Picture1->width(), GridPaneHeight());
}

}  // namespace q4
