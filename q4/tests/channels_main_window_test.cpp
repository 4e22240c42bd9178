/*
 * Drives the main window and its channel grid together: grid edits must reach the channel record
 * when a window command runs, and changes to the image, model code or language must show in the
 * menus and headers. Image, model code, language and port variables are process-wide, so the
 * fixture builds a new window for each case and undoes the language and variables afterwards.
 */
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "q4/channels/ChannelEditState.h"
#include "q4/channels/ChannelGridModel.h"
#include "q4/channels/ChannelGridPane.h"
#include "q4/channels/ChannelRecord.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/shell/ChannelEditor.h"
#include "q4/shell/frmMain.h"
#include "q4/tests/ScriptedDialogs.h"

namespace q4 {
namespace {

// The main window with the channel editor installed, started offscreen with no serial ports.
class ChannelMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication))
            .clear();
        // Set before Load, which probes each port.
        for (int n = 1; n <= 4; ++n)
            qputenv(QStringLiteral("Q4_COM%1").arg(n).toLatin1().constData(), "/dev/q4-no-such-port");
        window = std::make_unique<frmMain>();
        pane = InstallChannelEditor(*window)->pane;
        ASSERT_TRUE(window->Load());
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        // The pane pointer is not owned here and must not be used once the window is gone.
        window.reset();
        for (int n = 1; n <= 4; ++n) qunsetenv(QStringLiteral("Q4_COM%1").arg(n).toLatin1().constData());
        // The language outlives the window; left switched, the next case would find Chinese
        // headers.
        SetLanguageIndex(0);
    }

    test::ScriptedDialogs dialogs;
    std::unique_ptr<frmMain> window;
    ChannelGridPane* pane = nullptr;
};

TEST_F(ChannelMainWindowTest, TheGridTakesInputAndTheWindowsCommandsCommitIt) {
    EXPECT_EQ(window->ChannelGrid(), pane);
    EXPECT_TRUE(pane->ChannelGrid->hasFocus() || pane->hasFocus());
    EXPECT_EQ(pane->model().cell(1, kColRxFreq), QString());
    // Header sections count from zero, one below the column constants that cell() takes.
    EXPECT_EQ(pane->model().headerData(kColRxFreq - 1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("RX Freq"));

    pane->ChannelGrid->setFocus();
    // The key pressed on the grid opens the editor and becomes its first character, so the text
    // ends up as 446.00625.
    QTest::keyClick(pane->ChannelGrid, Qt::Key_4);
    QTest::keyClicks(pane->txtMemChannel, QStringLiteral("46.00625"));
    // A command of the window commits the value still held in the editor.
    window->CommitPendingEdit();
    EXPECT_FALSE(pane->IsEditorShown());
    auto rec = ChannelRecordBytes(1);
    // Without its point the value is 44600625, stored two decimal digits to a byte with the
    // highest pair first: 44 60 06 25.
    EXPECT_EQ(rec[0], 0x44);
    EXPECT_EQ(rec[1], 0x60);
    EXPECT_EQ(rec[2], 0x06);
    EXPECT_EQ(rec[3], 0x25);

    // The grid's Ctrl+D and ">>" run the window's Clear and Use Alternate GUI items.
    QSignalSpy clear(window->mnuEdit_Clear, &QAction::triggered);
    QSignalSpy gui(window->mnuSet_GUI, &QAction::triggered);
    pane->SetCurrentCell(1, kColMore);
    QTest::keyClick(pane->ChannelGrid, Qt::Key_Return);
    // Counted before the item is triggered again below, which would make it 2.
    EXPECT_EQ(gui.count(), 1);
    window->mnuSet_GUI->trigger();  // back to the grid
    pane->SetCurrentCell(1, kColTxPower);
    emit pane->clearRequested();
    EXPECT_EQ(clear.count(), 1);
}

TEST_F(ChannelMainWindowTest, RefreshShowsTheManualSettingAndTheModelAndLanguageRetextsTheGrid) {
    // Bit 0x10 of this byte holds the Manual setting; the menu follows it only on a refresh.
    RadioImage()[0x0831] |= 0x10;
    window->RefreshChannelGrid();
    EXPECT_TRUE(window->mnuSet_Manual->isChecked());
    RadioImage()[0x0831] &= ~0x10;
    window->RefreshChannelGrid();
    EXPECT_FALSE(window->mnuSet_Manual->isChecked());

    // An unknown code falls back to '0', and the refresh writes that back to ModelCode; a known
    // one such as '2' stays.
    ModelCode() = 'X';
    window->RefreshChannelGrid();
    EXPECT_TRUE(window->OptModel[0]->isChecked());
    EXPECT_EQ(ModelCode(), '0');
    ModelCode() = '2';
    window->RefreshChannelGrid();
    EXPECT_TRUE(window->OptModel[2]->isChecked());
    EXPECT_EQ(ModelCode(), '2');

    window->mnuSet_LanC_Click();
    EXPECT_EQ(pane->model().headerData(kColRxFreq - 1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("接收频率"));
}

}  // namespace
}  // namespace q4
