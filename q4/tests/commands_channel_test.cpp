/*
 * Runs the channel commands of the main window (up, down, insert, delete, clear, copy, paste)
 * through its buttons, menus and toolbar. A test makes channels, reads their rows with Row, runs a
 * command and reads the rows again, so image bytes and grid cells are compared together. The
 * commands act on the current channel, so a cell is selected beforehand, directly or through
 * Button. The dialogs object answers questions from answers set in advance and records what was
 * shown. The last test checks the bytes of an empty channel without a window.
 */
#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "q4/channels/ChannelMoves.h"
#include "q4/tests/CommandsWindowFixture.h"

namespace q4 {
namespace {

using test::Bytes;
using test::Record;
using test::SignalIdHead;

// Everything a command may move, for one row: record, name bytes, ID code and cells 1-14.
struct RowState {
    // The id member holds the 11 bytes that SignalIdHead returns, fewer than the 16 of
    // ChannelData::signalId, so equal rows say nothing about the last five.
    Bytes record, name, id;
    QStringList cells;
    bool operator==(const RowState&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of RowState. A space in a name prints as "20 ", and a bar closes each group of
// bytes.
void PrintTo(const RowState& s, std::ostream* os) {
    auto hex = [os](const Bytes& b) {
        for (uint8_t v : b) *os << QStringLiteral("%1 ").arg(v, 2, 16, QLatin1Char('0')).toStdString();
        *os << "| ";
    };
    hex(s.record);
    hex(s.name);
    hex(s.id);
    *os << s.cells.join(QLatin1Char(',')).toStdString();
}

class ChannelCommandsTest : public test::CommandsWindowTest {
protected:
    RowState Row(int n) {
        RowState s{Record(n), NameBytes(n), SignalIdHead(n), {}};
        // The loop has to yield 14 cells, from kColRxFreq up to but not including
        // kGridColumnCount, or no row could equal EmptyRow.
        for (int c = kColRxFreq; c < kGridColumnCount; ++c) s.cells << Cell(n, c);
        return s;
    }
    RowState EmptyRow() {
        return RowState{Bytes(16, 0xFF), Bytes(7, ' '), Bytes(11, 0xFF), QStringList(14, QString())};
    }
    // Channels 1, 10, 11 and 256 in use, with names and ID codes of their own.
    void MakeChannels() {
        MakeChannel(1, QStringLiteral("446.00625"), QStringLiteral("FIRST"), QStringLiteral("111"));
        MakeChannel(10, QStringLiteral("440.1"), QStringLiteral("TEN"), QStringLiteral("12345"));
        MakeChannel(11, QStringLiteral("150"), QStringLiteral("ELEVEN"), QStringLiteral("999"));
        MakeChannel(256, QStringLiteral("460"), QStringLiteral("LAST"), QStringLiteral("2560"));
    }
    void Button(int index, int channel) {
        pane->SetCurrentCell(channel, kColTxPower);
        editor->CmdButtons[index]->click();
    }
    // Model rows count from zero, so channel 1 is row 0. A lone current cell does not count:
    // isRowSelected wants the whole row selected.
    bool RowSelected(int n) { return pane->ChannelGrid->selectionModel()->isRowSelected(n - 1, {}); }
    QAction* Paste() { return window->ToolButton(QStringLiteral("Paste")); }
};

TEST_F(ChannelCommandsTest, UpAndDownAtTheEndsChangeNothingNotEvenTheSelection) {
    MakeChannels();
    // The auto type makes this a copy of the image, not a reference to it, so later commands
    // cannot change it.
    const auto image = RadioImage();
    for (auto [button, row] : {std::pair{ChannelEditor::kChUp, 1}, std::pair{ChannelEditor::kChDown, 256}}) {
        pane->SetCurrentCell(row, kColTxPower);
        // With the selection cleared first, a row found selected afterwards could come from
        // nothing but the command.
        pane->ChannelGrid->clearSelection();
        editor->CmdButtons[button]->click();
        EXPECT_EQ(RadioImage(), image);
        EXPECT_EQ(ChannelState().currentChannel, row);
        EXPECT_EQ(ChannelState().currentColumn, kColTxPower);
        EXPECT_FALSE(RowSelected(row));
    }
}

TEST_F(ChannelCommandsTest, UpAndDownSwapRecordNameIdCodeAndCells) {
    MakeChannels();
    // Both rows are read before the move, because the swap is proved by finding each one's old
    // content in the other's place.
    const RowState ten = Row(10), eleven = Row(11);
    Button(ChannelEditor::kChDown, 10);
    EXPECT_EQ(Row(11), ten);
    EXPECT_EQ(Row(10), eleven);
    EXPECT_EQ(ChannelState().currentChannel, 11);
    EXPECT_TRUE(RowSelected(11));
    EXPECT_TRUE(pane->ChannelGrid->hasFocus());
    // The name and the ID code stay with the channel when the grid is rebuilt from the image.
    window->mnuSet_LanC_Click();
    // Switching to Chinese and back rebuilds the cells in English, the language in which the row
    // of channel 10 was read, so the texts can be compared again.
    window->mnuSet_LanE_Click();
    EXPECT_EQ(Row(11), ten);

    Button(ChannelEditor::kChUp, 11);
    EXPECT_EQ(Row(10), ten);
    EXPECT_EQ(Row(11), eleven);
    EXPECT_EQ(ChannelState().currentChannel, 10);
}

TEST_F(ChannelCommandsTest, InsertAsksOnlyWhenTheLastChannelIsInUse) {
    MakeChannel(1, QStringLiteral("446"), QStringLiteral("ONE"), QStringLiteral("111"));
    // Channel 255 is filled and 256 left empty: the first insert can push 255 into 256 without
    // losing a channel, and that fills 256 for the question tested next.
    MakeChannel(255, QStringLiteral("447"), QStringLiteral("TWO55"));
    const RowState one = Row(1), last = Row(255);
    Button(ChannelEditor::kChInsert, 1);
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
    EXPECT_EQ(Row(1), EmptyRow());
    EXPECT_EQ(Row(2), one);
    EXPECT_EQ(Row(256), last);
    EXPECT_EQ(ChannelState().currentChannel, 1);

    // Row 256 is in use now: No leaves every channel as it was.
    const auto image = RadioImage();
    dialogs.msgAnswers = {MsgResult::No};
    Button(ChannelEditor::kChInsert, 2);
    ASSERT_EQ(dialogs.shownTexts.size(), 1);
    EXPECT_EQ(dialogs.shownTexts[0], Text(1710));
    EXPECT_EQ(dialogs.shownTitles[0], QStringLiteral("Q4"));
    EXPECT_EQ(dialogs.shownDefaults[0], MsgResult::Yes);
    EXPECT_EQ(RadioImage(), image);

    // Yes on row 256 itself empties it.
    dialogs.msgAnswers = {MsgResult::Yes};
    // No row lies below 256, so nothing shifts: its old content is dropped and the rows above stay
    // as they were.
    Button(ChannelEditor::kChInsert, 256);
    EXPECT_EQ(Row(256), EmptyRow());
    EXPECT_EQ(Row(2), one);
}

TEST_F(ChannelCommandsTest, DeleteShiftsTheChannelsBelowUpAndEmptiesTheLast) {
    MakeChannels();
    const RowState ten = Row(10), last = Row(256);
    Button(ChannelEditor::kChDelete, 1);
    EXPECT_EQ(Row(9), ten);
    EXPECT_EQ(Row(255), last);
    EXPECT_EQ(Row(256), EmptyRow());
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());

    // Channel 256 is already empty after the first delete, so 255 takes over an empty row. Row 9
    // lies above the deleted channel and must not move.
    Button(ChannelEditor::kChDelete, 255);
    EXPECT_EQ(Row(255), EmptyRow());
    EXPECT_EQ(Row(9), ten);
}

TEST_F(ChannelCommandsTest, ClearAndChClearLeaveTheSameImageButOnlyChClearSelectsTheRow) {
    MakeChannels();
    const auto before = RadioImage();
    pane->SetCurrentCell(10, kColVox);
    window->mnuEdit_Clear->trigger();
    EXPECT_EQ(Row(10), EmptyRow());
    EXPECT_EQ(ChannelState().currentColumn, kColVox);
    EXPECT_FALSE(RowSelected(10));
    const auto cleared = RadioImage();

    // Assigning the image goes past the grid, so the grid is refreshed by hand before the second
    // command runs on the same starting state.
    RadioImage() = before;
    window->RefreshChannelGrid();
    Button(ChannelEditor::kChClear, 10);
    EXPECT_EQ(RadioImage(), cleared);
    EXPECT_TRUE(RowSelected(10));
}

TEST_F(ChannelCommandsTest, CopyAndPasteCarryTheWholeChannel) {
    MakeChannels();
    // Paste before any Copy, and Copy of an empty row, do nothing.
    const auto image = RadioImage();
    pane->SetCurrentCell(5, kColRxFreq);
    window->mnuEdit_Paste->trigger();
    window->mnuEdit_Copy->trigger();
    EXPECT_EQ(RadioImage(), image);
    EXPECT_FALSE(window->ChannelCopied);
    EXPECT_FALSE(window->mnuEdit_Paste->isEnabled());
    EXPECT_FALSE(Paste()->isEnabled());

    const RowState last = Row(256);
    pane->SetCurrentCell(256, kColVox);
    window->ToolButton(QStringLiteral("Copy"))->trigger();
    EXPECT_TRUE(window->ChannelCopied);
    EXPECT_TRUE(window->mnuEdit_Paste->isEnabled());
    EXPECT_TRUE(Paste()->isEnabled());
    // Copy moves the current cell from kColVox to the receive frequency column, and Paste does the
    // same further down.
    EXPECT_EQ(ChannelState().currentColumn, kColRxFreq);

    // Moving other channels does not touch the clipboard.
    Button(ChannelEditor::kChUp, 11);
    pane->SetCurrentCell(1, kColVox);
    window->mnuEdit_Paste->trigger();
    EXPECT_EQ(Row(1), last);
    EXPECT_EQ(Row(256), last);
    EXPECT_EQ(ChannelState().currentColumn, kColRxFreq);

    // An empty row copied later keeps the earlier copy.
    pane->SetCurrentCell(50, kColRxFreq);
    window->mnuEdit_Copy->trigger();
    pane->SetCurrentCell(51, kColRxFreq);
    window->mnuEdit_Paste->trigger();
    EXPECT_EQ(Row(51), last);
}

TEST_F(ChannelCommandsTest, PasteAfterALanguageSwitchKeepsTheBytesAndShowsTheNewLanguage) {
    MakeChannel(3, QStringLiteral("446"));
    pane->SetCurrentCell(3, kColTxPower);
    pane->ShowCellEditor();
    // A made channel has high power, as the panel's tests show, so choosing Low makes the pasted
    // record and its Chinese text differ from the default.
    pane->cboPowerScan->setCurrentIndex(0);  // Low
    pane->CommitPendingEdit();
    const Bytes record = Record(3);
    pane->SetCurrentCell(3, kColRxFreq);
    window->mnuEdit_Copy->trigger();

    window->mnuSet_LanC_Click();
    pane->SetCurrentCell(7, kColRxFreq);
    window->mnuEdit_Paste->trigger();
    // The bytes do not depend on the language, but the cells must use the language in force at the
    // paste, not the one at the copy.
    EXPECT_EQ(Record(7), record);
    EXPECT_EQ(Cell(7, kColTxPower), QStringLiteral("低"));
    EXPECT_EQ(Cell(7, kColDecode), QStringLiteral("无"));
}

TEST_F(ChannelCommandsTest, TheToolbarCommitsAnOpenEditorBeforeTheCommand) {
    MakeChannel(2, QStringLiteral("446"));
    pane->SetCurrentCell(2, kColRxFreq);
    pane->ChannelGrid->setFocus();
    QTest::keyClick(pane->ChannelGrid, Qt::Key_Return);
    pane->txtMemChannel->setText(QStringLiteral("447.5"));
    window->ToolButton(QStringLiteral("MoveUp"))->trigger();
    EXPECT_FALSE(pane->IsEditorShown());
    EXPECT_EQ(Cell(1, kColRxFreq), QStringLiteral("447.50000"));
    // A frequency is stored as two decimal digits per byte, leading digits first: 447.50000 begins
    // with 0x44, 0x75. Finding them in channel 1 shows that the open entry was committed before
    // the row moved up.
    EXPECT_EQ(Record(1)[0], 0x44);
    EXPECT_EQ(Record(1)[1], 0x75);
    // Channel 1 was unused, so the swap leaves its empty record in channel 2.
    EXPECT_EQ(Row(2).record, Bytes(16, 0xFF));
    EXPECT_EQ(ChannelState().currentChannel, 1);
}

TEST_F(ChannelCommandsTest, TheButtonsAndTheirCaptionsFollowTheLanguage) {
    const QStringList english{"CH-Up", "CH-Down", "Insert", "Delete", "Clear"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(editor->CmdButtons[i]->text(), english[i]);
    window->mnuSet_LanC_Click();
    EXPECT_EQ(editor->CmdButtons[0]->text(), QStringLiteral("信道上移"));
    EXPECT_EQ(window->ToolButton(QStringLiteral("MoveUp"))->toolTip(), QStringLiteral("信道上移"));
}

// The data operations alone: what a move does to the bytes, without the window.
TEST(ChannelMoves, EmptyChannelDataIsTheNewImageForm) {
    const ChannelData empty = EmptyChannelData();
    EXPECT_EQ(Bytes(empty.record.begin(), empty.record.end()), Bytes(16, 0xFF));
    EXPECT_EQ(Bytes(empty.name.begin(), empty.name.end()), Bytes(7, ' '));
    EXPECT_EQ(Bytes(empty.signalId.begin(), empty.signalId.end()), Bytes(16, 0xFF));
}

}  // namespace
}  // namespace q4
