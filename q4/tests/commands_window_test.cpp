/*
 * Exercises the main window's commands through its menus, toolbar, status bar, model buttons and
 * splitters, and checks the resulting state, tick marks and pane sizes. Modal dialogs are answered
 * by a callback placed in dialogs.modalAction before the command that opens them, while the texts
 * and window titles shown are collected in lists for later checks. Model code, debug mode, radio
 * image and channel state live outside the window, so tests set them directly and then refresh the
 * grid where the window has to catch up. Layout tests process events before reading sizes.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include "q4/channels/ChannelPanel.h"
#include "q4/channels/frmSelColumns.h"
#include "q4/core/AppState.h"
#include "q4/tests/CommandsWindowFixture.h"
#include "q4/tests/StubPanes.h"
#include "q4/tuning/frmAdv.h"
#include "q4/tuning/frmLogin.h"

namespace q4 {
namespace {

class WindowCommandsTest : public test::CommandsWindowTest {
protected:
    // Debug mode is global and would outlast the window, so it is switched off even when a test
    // stops halfway with it on.
    void TearDown() override {
        DebugMode() = 0;
        test::CommandsWindowTest::TearDown();
    }
    void ClickStatusBar(Qt::MouseButton button, Qt::KeyboardModifiers keys) {
        QTest::mouseClick(window->statusBar(), button, keys, QPoint(5, 5));
    }
};

TEST_F(WindowCommandsTest, MenuItemsCarryTheirShortcutsAndHiddenItemsStayHidden) {
    const std::pair<QAction*, QKeySequence> shortcuts[] = {
        {window->mnuFile_New, QKeySequence(QStringLiteral("Ctrl+N"))},
        {window->mnuFile_Open, QKeySequence(QStringLiteral("Ctrl+O"))},
        {window->mnuFile_Save, QKeySequence(QStringLiteral("Ctrl+S"))},
        {window->mnuFile_SaveAs, QKeySequence(QStringLiteral("Ctrl+A"))},
        {window->mnuFile_Exit, QKeySequence(QStringLiteral("Ctrl+X"))},
        {window->mnuEdit_Copy, QKeySequence(QStringLiteral("Ctrl+C"))},
        {window->mnuEdit_Paste, QKeySequence(QStringLiteral("Ctrl+V"))},
        {window->mnuEdit_Clear, QKeySequence(QStringLiteral("Ctrl+D"))},
        {window->mnuTransfer_Read, QKeySequence(QStringLiteral("Ctrl+R"))},
        {window->mnuTransfer_Write, QKeySequence(QStringLiteral("Ctrl+W"))},
    };
    for (const auto& [item, keys] : shortcuts)
        EXPECT_EQ(item->shortcut(), keys) << item->text().toStdString();
    // These actions exist and can be reached by code, but the menus must not offer them.
    for (QAction* hidden :
         {window->mnuModel->menuAction(), window->mnuEdit_Insert, window->mnuProgram_OptFeatures,
          window->mnuProgram_KeyAssign, window->mnuProgram_Debug, window->mnuProgram_Advanced,
          window->mnuProgram_Deviation})
        EXPECT_FALSE(hidden->isVisible()) << hidden->text().toStdString();
    EXPECT_TRUE(window->mnuEdit_Delete->isVisible());
    EXPECT_TRUE(window->mnuSet_SingleClick->isChecked());
    EXPECT_TRUE(window->mnuView_Buttons->isChecked());
    EXPECT_TRUE(window->mnuView_Status->isChecked());
    // isVisibleTo asks whether the button would appear if the window were shown, so the answer
    // does not depend on the window being on screen.
    EXPECT_FALSE(window->OptModel[2]->isVisibleTo(window.get()));
    // Toolbar positions 1-17, separators counted.
    const QList<QAction*> positions = window->tlbActions->actions();
    // An empty entry stands for a separator. The list index is zero-based, so the failure messages
    // print i + 1 to match the toolbar positions.
    const QStringList keys{"New",      "Open",   "Save",   "", "Copy", "Paste", "Clear", "",     "MoveUp",
                           "MoveDown", "Insert", "Delete", "", "Read", "Write", "",      "About"};
    for (int i = 0; i < keys.size(); ++i) {
        if (keys[i].isEmpty())
            EXPECT_TRUE(positions[i]->isSeparator()) << i + 1;
        else
            EXPECT_EQ(positions[i], window->ToolButton(keys[i])) << i + 1;
        // Every button shows a picture: the one its style offers or one of the program's own.
        EXPECT_EQ(positions[i]->icon().pixmap(16, 16).isNull(), keys[i].isEmpty()) << i + 1;
    }
}

TEST_F(WindowCommandsTest, CtrlLeftClickOnTheStatusBarOpensTheLogin) {
    // Three near misses come first: an extra Shift, no modifier at all, and the wrong button. The
    // modifiers have to match exactly, not merely include Ctrl.
    ClickStatusBar(Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    ClickStatusBar(Qt::LeftButton, Qt::NoModifier);
    ClickStatusBar(Qt::RightButton, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.shownWindows.isEmpty());
    ClickStatusBar(Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(dialogs.shownWindows, QStringList{QStringLiteral("LOGIN")});
    EXPECT_FALSE(window->mnuProgram_Advanced->isVisible());
}

TEST_F(WindowCommandsTest, ShiftCtrlRightClickSwitchesDebugModeOnAndOff) {
    ClickStatusBar(Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier);
    // Debug mode is -1 when on and 0 when off, so tests for it must not expect 1.
    EXPECT_EQ(DebugMode(), -1);
    EXPECT_EQ(window->ComStatus(), QStringLiteral("Debug"));
    // A press on a panel of the bar counts as a press on the bar.
    QTest::mouseClick(window->staDate, Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier,
                      QPoint(2, 2));
    EXPECT_EQ(DebugMode(), 0);
    EXPECT_EQ(window->ComStatus(), QString());
    // With Alt added the gesture does not count. Had it counted, the mode would have flipped from
    // 0 back to -1.
    ClickStatusBar(Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(DebugMode(), 0);
}

TEST_F(WindowCommandsTest, TheLoginRefusesAWrongCodeAndAcceptsTheConfiguredOne) {
    int opened = 0;
    bool succeeded = false;
    // Called for each modal dialog, and re-entered: accepting the code opens frmAdv from inside
    // the login's click, so the inner call counts it and returns before the outer call continues.
    dialogs.modalAction = [&](QDialog& d) {
        if (qobject_cast<frmAdv*>(&d)) {
            ++opened;
            EXPECT_NE(qobject_cast<frmLogin*>(d.parentWidget()), nullptr);
            return;
        }
        auto* login = qobject_cast<frmLogin*>(&d);
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->txtPassword->echoMode(), QLineEdit::Password);
        EXPECT_EQ(login->txtPassword->maxLength(), 6);
        login->txtPassword->setText(QStringLiteral("52746"));
        login->CmdOk->click();
        EXPECT_EQ(opened, 0);
        // After a refusal the whole entry is selected, so the next typing replaces it.
        EXPECT_EQ(login->txtPassword->selectedText(), QStringLiteral("52746"));
        login->txtPassword->setText(QStringLiteral("527463"));
        login->CmdOk->click();
        // Read while the dialog is certainly alive; the test keeps only the copied flag once the
        // command returns.
        succeeded = login->LoginSucceeded;
    };
    // The handler is called directly because its menu item is not visible.
    window->mnuProgram_Advanced_Click();
    ASSERT_EQ(dialogs.shownTexts.size(), 1);
    EXPECT_EQ(dialogs.shownTexts[0], QStringLiteral("Wrong Password,Please try again!"));
    EXPECT_EQ(dialogs.shownTitles[0], QStringLiteral("LOGIN"));
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(opened, 1);

    // The code is a setting: another stored code replaces the default one.
    QSettings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication))
        .setValue(QLatin1String(kTuningAccessCodeValue), QStringLiteral("111222"));
    // Built after the setting is stored, so it makes no difference whether the code is read on
    // construction or on the click.
    frmLogin login(window.get());
    login.txtPassword->setText(QStringLiteral("527463"));
    login.CmdOk->click();
    EXPECT_FALSE(login.LoginSucceeded);
    login.txtPassword->setText(QStringLiteral("111222"));
    login.CmdOk->click();
    EXPECT_TRUE(login.LoginSucceeded);
    // The second login opened frmAdv once more through the same callback; its refused attempt
    // added nothing.
    EXPECT_EQ(opened, 2);
}

TEST_F(WindowCommandsTest, EnterInThePasswordBoxOnlyMovesToOk) {
    frmLogin login(window.get());
    login.show();
    QApplication::setActiveWindow(&login);
    // A widget reports hasFocus only in the active window, so the focus check below needs the
    // activation to have finished.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
    login.txtPassword->setFocus();
    // Seven characters are typed and the seventh is dropped, as the box takes six.
    QTest::keyClicks(login.txtPassword, QStringLiteral("1234567"));
    EXPECT_EQ(login.txtPassword->text(), QStringLiteral("123456"));
    QTest::keyClick(login.txtPassword, Qt::Key_Return);
    // A wrong code would have brought up a message, so an empty list shows that Enter checked
    // nothing.
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
    EXPECT_TRUE(login.CmdOk->hasFocus());
    login.CmdCancel->click();
    EXPECT_FALSE(login.LoginSucceeded);
    EXPECT_EQ(login.result(), QDialog::Rejected);
}

TEST_F(WindowCommandsTest, ManualFlipsOnlyBitFourOfItsByte) {
    // 0xA5 is 1010 0101 with bit 4 clear. Setting that bit alone gives 1011 0101, or 0xB5, and the
    // second trigger has to give 0xA5 again. The other bits are a mix of ones and zeros, so a
    // change to a neighbour would show.
    RadioView().setU8(0x0831, 0xA5);
    window->RefreshChannelGrid();  // the mark shows the image's bit
    window->mnuSet_Manual->trigger();
    EXPECT_EQ(RadioView().u8(0x0831), 0xB5);
    EXPECT_TRUE(window->mnuSet_Manual->isChecked());
    window->mnuSet_Manual->trigger();
    EXPECT_EQ(RadioView().u8(0x0831), 0xA5);
    EXPECT_FALSE(window->mnuSet_Manual->isChecked());
}

TEST_F(WindowCommandsTest, SingleClickEditingTwiceReturnsToSingleClicks) {
    window->mnuSet_SingleClick->trigger();
    // The stored flag and the tick mark are checked together, as the two must not drift apart.
    EXPECT_FALSE(ChannelState().singleClickEdit);
    EXPECT_FALSE(window->mnuSet_SingleClick->isChecked());
    window->mnuSet_SingleClick->trigger();
    EXPECT_TRUE(ChannelState().singleClickEdit);
    EXPECT_TRUE(window->mnuSet_SingleClick->isChecked());
}

TEST_F(WindowCommandsTest, ProgramItemsAndTheToolbarGestureCommitFirst) {
    // Commits and requests go into one list, so the comparison checks their order as well as their
    // number. A request that came before its commit would work on data without the open entry.
    std::vector<std::string> order;
    test::StubPanes panes;
    panes.commitPendingEdit = [&] { order.push_back("commit"); };
    window->SetPanes(&panes);
    QObject::connect(window.get(), &frmMain::optionalFeaturesRequested, [&] { order.push_back("features"); });
    QObject::connect(window.get(), &frmMain::fmPresetsRequested, [&] { order.push_back("radio"); });
    QObject::connect(window.get(), &frmMain::embeddedMessageRequested, [&] { order.push_back("message"); });
    QObject::connect(window.get(), &frmMain::memoryMapToggleRequested, [&] { order.push_back("map"); });
    window->mnuProgram_OPSign->trigger();
    window->mnuProgram_ANI->trigger();
    window->mnuProgram_EmbMsg->trigger();
    // The toolbar makes its own widget for the action, and the gesture is a mouse release on that
    // widget rather than a trigger of the action.
    QWidget* about = window->tlbActions->widgetForAction(window->ToolButton(QStringLiteral("About")));
    QTest::mouseRelease(about, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::mouseRelease(about, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(order, (std::vector<std::string>{"commit", "features", "commit", "radio", "commit", "message",
                                               "commit", "commit", "map"}));
    // The stub is a local and ends with this test while the window lives on, so the window must
    // get its real panes back first.
    window->SetPanes(editor);
}

TEST_F(WindowCommandsTest, ChoosingAModelGivesThePanelItsSignallingTypes) {
    // The model code is a digit character, not a number: '2' belongs to OptModel[2]. The refresh
    // carries the code over to the buttons, and checking the button must leave the code as it was.
    ModelCode() = '2';
    window->RefreshChannelGrid();
    EXPECT_TRUE(window->OptModel[2]->isChecked());
    EXPECT_EQ(ModelCode(), '2');
    QStringList items;
    for (int i = 0; i < editor->Panel()->CboSignalGUI[0]->count(); ++i)
        items << editor->Panel()->CboSignalGUI[0]->itemText(i);
    // A type's place in this list is the value stored in the record, so the order matters. Value 2
    // means 2-Tone here but DTMF under model 1.
    EXPECT_EQ(items, (QStringList{"None", "MSK", "2-Tone", "5-Tone"}));

    QTest::mouseClick(window->OptModel[0], Qt::LeftButton);
    EXPECT_EQ(ModelCode(), '0');
    EXPECT_EQ(editor->Panel()->CboSignalGUI[0]->count(), 2);
    QTest::mouseClick(window->OptModel[1], Qt::LeftButton);
    EXPECT_EQ(ModelCode(), '1');
    EXPECT_EQ(editor->Panel()->CboSignalGUI[0]->itemText(2), QStringLiteral("DTMF"));
}

TEST_F(WindowCommandsTest, AModelChangeResetsOnlyASignallingTypeTheNewModelLacks) {
    MakeChannel(1, QStringLiteral("446"));
    const ChannelField& type = Field(ChannelFieldId::SignalType);
    // Type 2 is stored first and then model 1 is chosen, which offers it, so the value is still 2
    // when the clicks begin.
    WriteFieldValue(type, 1, 2);  // DTMF
    window->OptModel_Click(1);
    pane->SetCurrentCell(1, kColRxFreq);
    // Clicking the model already in use must leave the record alone.
    QTest::mouseClick(window->OptModel[1], Qt::LeftButton);  // the same model
    EXPECT_EQ(ChannelRecordBytes(1)[13] >> 4, 2);
    QTest::mouseClick(window->OptModel[0], Qt::LeftButton);  // Simple offers no DTMF
    EXPECT_EQ(ChannelRecordBytes(1)[13] >> 4, 0);
    // The lower four bits of the same byte have to be 0 as well once the type is reset.
    EXPECT_EQ(ChannelRecordBytes(1)[13] & 0x0F, 0);

    // Value 1 has the same meaning under both models, so going from model 0 to model 1 must keep
    // it.
    WriteFieldValue(type, 1, 1);  // MSK: every model offers it
    QTest::mouseClick(window->OptModel[1], Qt::LeftButton);
    EXPECT_EQ(ChannelRecordBytes(1)[13] >> 4, 1);
}

TEST_F(WindowCommandsTest, TheColumnChooserSetsStartUpWidthsOrNone) {
    // Installs the answer first and then opens the chooser, since the dialog is handled inside the
    // trigger call. The callback holds its own copy of the action because it stays installed after
    // this helper has returned.
    auto choose = [&](std::function<void(frmSelColumns&)> action) {
        dialogs.modalAction = [action](QDialog& d) {
            auto* dialog = qobject_cast<frmSelColumns*>(&d);
            ASSERT_NE(dialog, nullptr);
            action(*dialog);
        };
        window->mnuView_Columns->trigger();
    };
    // Only columns 2-13 can be chosen; the Scrambler column starts ticked at width 0.
    choose([](frmSelColumns& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Visible Columns"));
        for (int i = 0; i < kGridColumnCount; ++i)
            EXPECT_EQ(d.ColumnSel[i]->isHidden(), i < 2 || i > 13) << i;
        EXPECT_TRUE(d.ColumnSel[kColScrambler]->isChecked());
        d.ColumnSel[kColDecode]->setChecked(false);
        d.ColumnSel[kColVox]->setChecked(false);
        d.ColumnSel[kColScrambler]->setChecked(false);
        d.CmdOk->click();
    });
    EXPECT_EQ(pane->ColumnWidth(kColDecode), 0);
    EXPECT_EQ(pane->ColumnWidth(kColVox), 0);
    EXPECT_EQ(pane->ColumnWidth(kColScrambler), 0);
    // Encode stayed ticked and so keeps its start-up width.
    EXPECT_EQ(pane->ColumnWidth(kColEncode), 1000);

    // Cancel changes no flag but puts every visible column back to its start-up width.
    pane->SetColumnWidth(kColEncode, 333);
    choose([](frmSelColumns& d) {
        EXPECT_FALSE(d.ColumnSel[kColDecode]->isChecked());
        d.ColumnSel[kColDecode]->setChecked(true);
        d.CmdCancel->click();
    });
    // Decode was ticked before Cancel, but its flag is still off from the first round, so the
    // width stays 0.
    EXPECT_EQ(pane->ColumnWidth(kColDecode), 0);
    EXPECT_EQ(pane->ColumnWidth(kColEncode), 1000);

    // Inverse twice gives the ticks back; Select All and OK shows every column but 13.
    choose([](frmSelColumns& d) {
        d.Command2->click();
        EXPECT_TRUE(d.ColumnSel[kColDecode]->isChecked());
        // TxFreq was ticked, so inverting clears it while Decode, cleared earlier, becomes ticked.
        EXPECT_FALSE(d.ColumnSel[kColTxFreq]->isChecked());
        d.Command2->click();
        EXPECT_FALSE(d.ColumnSel[kColDecode]->isChecked());
        d.Command1->click();
        d.CmdOk->click();
    });
    // Start-up widths by column. Column 13 has 0 here, so ticking it sets its flag but gives it no
    // room.
    const int widths[kGridColumnCount] = {600,  1200, 1200, 1000, 1000, 1000, 1000, 1000,
                                          1000, 1000, 1000, 1000, 1000, 0,    1000};
    // Starts at 1, so the width listed for column 0 is not compared.
    for (int i = 1; i < kGridColumnCount; ++i) EXPECT_EQ(pane->ColumnWidth(i), widths[i]) << i;
    EXPECT_TRUE(ChannelState().gridColumnVisible[kColRxFreq]);
    EXPECT_TRUE(ChannelState().gridColumnVisible[kColMore]);
}

TEST_F(WindowCommandsTest, ViewCommandsHideThePanesAndRestoreThemAtFixedShares) {
    window->resize(900, 700);
    QApplication::processEvents();
    // Taken from the splitters before anything is hidden, as the shares below are parts of the
    // whole splitter and not of a pane's earlier size.
    const int width = window->ImgSplitVertical->width();
    const int height = window->ImgSplitHorizontal->height();
    window->mnuView_Buttons->trigger();
    EXPECT_FALSE(window->mnuView_Buttons->isChecked());
    EXPECT_EQ(window->ButtonPaneWidth(), 0);
    window->mnuView_Buttons->trigger();
    EXPECT_TRUE(window->mnuView_Buttons->isChecked());
    // The pane returns at a sixth of the splitter, whatever its width was before hiding: a
    // splitter 900 wide gives 150. One pixel of tolerance allows for rounding.
    EXPECT_NEAR(window->ButtonPaneWidth(), width / 6, 1);

    window->mnuView_Status->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(window->mnuView_Status->isChecked());
    EXPECT_TRUE(window->PicStatus->isHidden());
    // With the status pane hidden, the grid pane takes the splitter's full height.
    EXPECT_EQ(window->GridPaneHeight(), height);
    window->mnuView_Status->trigger();
    QApplication::processEvents();
    // Three quarters go to the grid pane: a height of 600 would give 450. Multiplying before
    // dividing keeps the integer result from being rounded down too early.
    EXPECT_NEAR(window->GridPaneHeight(), height * 3 / 4, 1);
    // The panel covers the panes down to the grid pane's lower edge.
    EXPECT_EQ(window->PicGUI->geometry().height(), window->GridPaneHeight());
    EXPECT_EQ(window->PicGUI->geometry().width(), window->Picture1->width());
}

}  // namespace
}  // namespace q4

namespace q4 {
namespace {

TEST_F(WindowCommandsTest, SplitterBarsStopAtTheEdgesOfThePanes) {
    window->resize(900, 700);
    QApplication::processEvents();
    // Drags a splitter's bar to a point given in the splitter's coordinates. The point is mapped
    // into the handle anew for the release, because the handle may have moved with the mouse in
    // between.
    auto drag = [](QSplitter* splitter, QPoint to) {
        // Handle 1 lies between the two panes; Qt keeps handle 0 hidden.
        QWidget* handle = splitter->handle(1);
        const QPoint start = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        // Built by hand so that it carries the held left button, since a splitter handle ignores
        // moves without it.
        QMouseEvent move(QEvent::MouseMove, QPointF(handle->mapFrom(splitter, to)),
                         QPointF(handle->mapToGlobal(handle->mapFrom(splitter, to))), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFrom(splitter, to));
        QApplication::processEvents();
    };
    QSplitter* vertical = window->ImgSplitVertical;
    // The target lies 200 pixels beyond the right edge, so the bar has to stop at the edge. The
    // second pane shrinks to 0 and the first gets the full width less the bar itself.
    drag(vertical, QPoint(vertical->width() + 200, 10));
    EXPECT_EQ(vertical->sizes().value(1), 0);
    EXPECT_EQ(window->ButtonPaneWidth(), vertical->width() - vertical->handleWidth());
    // The same past the left edge, where the button pane closes completely.
    drag(vertical, QPoint(-200, 10));
    EXPECT_EQ(window->ButtonPaneWidth(), 0);

    QSplitter* horizontal = window->ImgSplitHorizontal;
    drag(horizontal, QPoint(10, horizontal->height() + 200));
    EXPECT_EQ(horizontal->sizes().value(1), 0);
    // The panel's height has to follow the grid pane when the bar is dragged, not only when the
    // view commands change it.
    EXPECT_EQ(window->PicGUI->geometry().height(), window->GridPaneHeight());
}

}  // namespace
}  // namespace q4
