/*
 * Runs commands while the grid's cell editor or a box of the channel panel may still hold typed
 * text, and checks which channel record ends up with it. Each test makes its channels, selects a
 * cell, acts through widgets and then reads back grid cells, record bytes or panel boxes. Grid,
 * panel and records share one current channel, so a late commit would write into the wrong record.
 * Two tests cover the neighbouring cases: a model change seen in the panel, and keys sent to the
 * covered grid.
 */
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

#include "q4/channels/ChannelFields.h"
#include "q4/channels/ChannelPanel.h"
#include "q4/tests/CommandsWindowFixture.h"

namespace q4 {
namespace {

using test::Bytes;
using test::Record;

class CommandsReviewTest : public test::CommandsWindowTest {
protected:
    ChannelPanel& P() { return *editor->Panel(); }
    // Opens the grid's text editor on a cell of channel n and types text into it, without
    // ending the entry.
    void TypeInGridEditor(int n, int column, const QString& text) {
        MakeChannel(n, QStringLiteral("446"));
        pane->SetCurrentCell(n, column);
        pane->ChannelGrid->setFocus();
        QTest::keyClick(pane->ChannelGrid, Qt::Key_Return);
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(pane->IsEditorShown());
        pane->txtMemChannel->setText(text);
    }
};

TEST_F(CommandsReviewTest, AChannelButtonCommitsTheOpenEditorItselfBeforeMoving) {
    TypeInGridEditor(2, kColRxFreq, QStringLiteral("447.5"));
    // A click that moves no focus (keyboard, accessibility tools) gives no focus change to commit on.
    editor->CmdButtons[1]->click();
    // The entry made in channel 2 has to be stored before the button moves that record to 3; the
    // 447.5 then turns up in channel 3, formatted to five decimals.
    EXPECT_FALSE(pane->IsEditorShown());
    EXPECT_EQ(Cell(3, kColRxFreq), QStringLiteral("447.50000"));
    EXPECT_EQ(ChannelState().currentChannel, 3);
}

TEST_F(CommandsReviewTest, LeavingThePanelByTheMenuStoresTheBoxBeingTyped) {
    MakeChannel(4, QStringLiteral("446"));
    pane->SetCurrentCell(4, kColRxFreq);
    window->mnuSet_GUI->trigger();
    P().TxtTxFreqGUI->setFocus();
    QApplication::processEvents();
    // The box already shows the channel's own TX frequency, so without the selection the keys
    // would be added to it.
    P().TxtTxFreqGUI->selectAll();
    QTest::keyClicks(P().TxtTxFreqGUI, QStringLiteral("440"));
    // The first trigger showed the panel; this one leaves it with the entry unfinished.
    window->mnuSet_GUI->trigger();
    EXPECT_EQ(Cell(4, kColTxFreq), QStringLiteral("440.00000"));
}

TEST_F(CommandsReviewTest, AModelChangeShowsTheResetTypeInThePanel) {
    MakeChannel(4, QStringLiteral("446"));
    window->OptModel_Click(1);
    WriteFieldValue(Field(ChannelFieldId::SignalType), 4, 2);
    pane->SetCurrentCell(4, kColRxFreq);
    window->mnuSet_GUI->trigger();
    EXPECT_EQ(P().CboSignalGUI[0]->currentText(), QStringLiteral("DTMF"));
    EXPECT_FALSE(P().TxtSignalGUI->isHidden());
    QTest::mouseClick(window->OptModel[0], Qt::LeftButton);
    // The upper four bits of byte 13 hold the signalling type: 2 was DTMF under model 1, and 0 is
    // None.
    EXPECT_EQ(ChannelRecordBytes(4)[13] >> 4, 0);
    EXPECT_EQ(P().CboSignalGUI[0]->currentText(), QStringLiteral("None"));
    EXPECT_TRUE(P().TxtSignalGUI->isHidden());
}

TEST_F(CommandsReviewTest, TheUpDownArrowsStoreTheBoxBeingTypedForItsOwnChannel) {
    MakeChannel(5, QStringLiteral("446"));
    MakeChannel(6, QStringLiteral("447"));
    pane->SetCurrentCell(5, kColRxFreq);
    window->mnuSet_GUI->trigger();
    P().TxtTxFreqGUI->setFocus();
    QApplication::processEvents();
    P().TxtTxFreqGUI->selectAll();
    QTest::keyClicks(P().TxtTxFreqGUI, QStringLiteral("440"));
    QTest::mouseClick(P().UDChannelUp, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(ChannelState().currentChannel, 6);
    // The typed TX belongs to channel 5; channel 6 keeps its own, also when the focus moves on.
    EXPECT_EQ(Cell(5, kColTxFreq), QStringLiteral("440.00000"));
    EXPECT_EQ(Record(5)[4], 0x44);
    EXPECT_EQ(Cell(6, kColTxFreq), QStringLiteral("447.00000"));
    // Channel 6 is current now, so a leftover 440 in the box would be stored there when the focus
    // goes.
    P().CmdCloseGUI->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Cell(6, kColTxFreq), QStringLiteral("447.00000"));
}

TEST_F(CommandsReviewTest, ThePanelShownFromTheMenuShowsTheValueTypedInTheGrid) {
    TypeInGridEditor(5, kColTxFreq, QStringLiteral("440"));
    window->mnuSet_GUI->trigger();
    P().TxtChNameGUI->setFocus();
    QApplication::processEvents();
    // A further commit must not write the 446 that the panel could have loaded before the grid's
    // entry was stored.
    window->CommitPendingEdit();
    EXPECT_FALSE(pane->IsEditorShown());
    EXPECT_EQ(Record(5)[4], 0x44);
    EXPECT_EQ(Cell(5, kColTxFreq), QStringLiteral("440.00000"));
    EXPECT_EQ(P().TxtTxFreqGUI->text(), QStringLiteral("440.00000"));
}

TEST_F(CommandsReviewTest, KeysMeantForTheGridUnderThePanelMoveNoChannel) {
    MakeChannel(5, QStringLiteral("446"));
    MakeChannel(6, QStringLiteral("447"));
    pane->SetCurrentCell(5, kColTxPower);
    pane->ChannelGrid->setFocus();
    window->mnuSet_GUI->trigger();
    // The grid had the focus when the menu showed the panel over it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // Sent straight to the grid, whichever widget has the focus.
    QTest::keyClick(pane->ChannelGrid, Qt::Key_Down);
    EXPECT_EQ(ChannelState().currentChannel, 5);
    const auto before6 = Record(6);
    const int at = P().CboTxPowerGUI->findText(QStringLiteral("High"));
    P().CboTxPowerGUI->setCurrentIndex(at);
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the test
    // emits it.
    emit P().CboTxPowerGUI->activated(at);
    EXPECT_EQ(Record(6), before6);
    EXPECT_EQ(Record(5)[12] & 0x04, 0x04);

    // Back on the grid, its keys work again.
    window->mnuSet_GUI->trigger();
    QTest::keyClick(pane->ChannelGrid, Qt::Key_Down);
    EXPECT_EQ(ChannelState().currentChannel, 6);
}

}  // namespace
}  // namespace q4
