#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "q4/channels/ChannelEditState.h"
#include "q4/channels/ChannelGridModel.h"
#include "q4/channels/ChannelGridPane.h"
#include "q4/channels/ChannelRecord.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/platform/Twips.h"
#include "q4/tests/ChannelTestSupport.h"

namespace q4 {
namespace {

using test::Bytes;
using test::Record;

// The grid pane in a window of its own, beside a button that can take the focus, started from
// the default image. Input goes through QTest into the grid and its editors.
class ChannelGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLanguageIndex(0);
        SetDefaultBandLimits();
        LoadDefaultImage();
        ResetChannelState();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        pane = new ChannelGridPane;
        other = new QPushButton(QStringLiteral("other"));
        layout->addWidget(pane);
        layout->addWidget(other);
        tester = std::make_unique<QAbstractItemModelTester>(
            &pane->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        window->resize(1400, 700);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        pane->RefreshChannelGrid();
        grid()->setFocus();
    }
    void TearDown() override {
        tester.reset();
        window.reset();
        SetLanguageIndex(0);
    }

    QTableView* grid() const { return pane->ChannelGrid; }
    QString Cell(int n, int c) const { return pane->model().cell(n, c); }
    int Channel() const { return ChannelState().currentChannel; }
    int Column() const { return ChannelState().currentColumn; }

    void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(w, key, mods);
    }
    void Click(int n, int c) {
        const QRect r = grid()->visualRect(pane->model().indexOf(n, c));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Types a frequency into the RX cell of channel n through the text editor.
    void TypeRx(int n, const QString& text) {
        pane->SetCurrentCell(n, kColRxFreq);
        Key(grid(), Qt::Key_Return);
        ASSERT_TRUE(pane->txtMemChannel->isVisible());
        QTest::keyClicks(pane->txtMemChannel, text);
        Key(pane->txtMemChannel, Qt::Key_Return);
    }

    std::unique_ptr<QWidget> window;
    ChannelGridPane* pane = nullptr;
    QPushButton* other = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(ChannelGridTest, StartsOnRowOneColumnOneWithTheLayoutOfTheColumns) {
    EXPECT_EQ(Channel(), 1);
    EXPECT_EQ(Column(), 1);
    EXPECT_EQ(pane->model().rowCount(), 256);
    EXPECT_EQ(pane->model().columnCount(), 14);
    const int widths[] = {600,  1200, 1200, 1000, 1000, 1000, 1000, 1000,
                          1000, 1000, 1000, 1000, 1000, 0,    1000};
    for (int c = 0; c < kGridColumnCount; ++c) EXPECT_EQ(pane->SavedColumnWidth(c), widths[c]) << c;
    EXPECT_TRUE(grid()->isColumnHidden(kColScrambler - 1));
    EXPECT_FALSE(pane->IsEditorShown());
}

TEST_F(ChannelGridTest, TypingAFrequencyIntoAnEmptyRowCreatesTheChannel) {
    pane->SetCurrentCell(3, kColTxFreq);
    // A digit on the TX cell of an empty row opens the RX editor with that digit.
    Key(grid(), Qt::Key_4);
    ASSERT_TRUE(pane->txtMemChannel->isVisible());
    EXPECT_EQ(Column(), kColRxFreq);
    EXPECT_EQ(pane->txtMemChannel->text(), QStringLiteral("4"));
    QTest::keyClicks(pane->txtMemChannel, QStringLiteral("38.0x125"));  // the x is refused
    EXPECT_EQ(pane->txtMemChannel->text(), QStringLiteral("438.0125"));
    Key(pane->txtMemChannel, Qt::Key_Return);

    EXPECT_FALSE(pane->IsEditorShown());
    EXPECT_TRUE(grid()->hasFocus());
    EXPECT_EQ(Column(), kColTxFreq);
    EXPECT_EQ(Record(3), (Bytes{0x43, 0x80, 0x12, 0x50, 0x43, 0x80, 0x12, 0x50, 0xFF, 0xFF, 0xFF, 0xFF, 0x04,
                                0x00, 0x46, 0x00}));
    EXPECT_EQ(test::SignalIdHead(3), (Bytes{0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 3}));
    EXPECT_EQ(Cell(3, kColRxFreq), QStringLiteral("438.01250"));
    EXPECT_EQ(Cell(3, kColMore), QStringLiteral(">>"));
}

TEST_F(ChannelGridTest, EnterWithoutTypingAppliesNothingAndEscRestores) {
    TypeRx(1, QStringLiteral("438.0125"));
    ChannelRecordBytes(1)[kRecRxFreq + 3] = 0x51;  // a digit the grid does not show
    pane->SetCurrentCell(1, kColRxFreq);
    Key(grid(), Qt::Key_Return);
    Key(pane->txtMemChannel, Qt::Key_Return);
    EXPECT_EQ(ChannelRecordBytes(1)[3], 0x51);
    EXPECT_EQ(Column(), kColTxFreq);

    pane->SetCurrentCell(1, kColRxFreq);
    Key(grid(), Qt::Key_1);
    QTest::keyClicks(pane->txtMemChannel, QStringLiteral("45"));
    Key(pane->txtMemChannel, Qt::Key_Escape);
    EXPECT_FALSE(pane->IsEditorShown());
    EXPECT_TRUE(grid()->hasFocus());
    EXPECT_EQ(Cell(1, kColRxFreq), QStringLiteral("438.01250"));
    EXPECT_EQ(ChannelRecordBytes(1)[0], 0x43);
    EXPECT_EQ(Column(), kColRxFreq);
}

TEST_F(ChannelGridTest, TheToneListWritesItsCodeAndPassesOverEncodeWithoutTx) {
    TypeRx(2, QStringLiteral("438.0125"));
    pane->SetCurrentCell(2, kColDecode);
    Key(grid(), Qt::Key_Return);
    ASSERT_TRUE(pane->cboQtDqt->isVisible());
    EXPECT_EQ(pane->cboQtDqt->currentText(), QStringLiteral("None"));
    Key(pane->cboQtDqt, Qt::Key_End);
    Key(pane->cboQtDqt, Qt::Key_Return);
    EXPECT_EQ(Cell(2, kColDecode), QStringLiteral("D754I"));
    EXPECT_EQ(ChannelRecordBytes(2)[8], 0x54);
    EXPECT_EQ(ChannelRecordBytes(2)[9], 0xC7);
    EXPECT_EQ(Column(), kColEncode);

    // Without a transmit frequency: Enter on Encode opens the TX editor; Decode moves on to TX Power.
    pane->SetCurrentCell(2, kColTxFreq);
    Key(grid(), Qt::Key_Return);
    Key(pane->txtMemChannel, Qt::Key_Backspace);
    Key(pane->txtMemChannel, Qt::Key_Return);
    EXPECT_EQ(Cell(2, kColTxFreq), QString());
    EXPECT_EQ(Cell(2, kColEncode), QString());
    pane->SetCurrentCell(2, kColEncode);
    Key(grid(), Qt::Key_Return);
    ASSERT_TRUE(pane->txtMemChannel->isVisible());
    EXPECT_EQ(Column(), kColTxFreq);
    Key(pane->txtMemChannel, Qt::Key_Escape);
    pane->SetCurrentCell(2, kColDecode);
    Key(grid(), Qt::Key_Return);
    Key(pane->cboQtDqt, Qt::Key_Home);
    Key(pane->cboQtDqt, Qt::Key_Down);
    Key(pane->cboQtDqt, Qt::Key_Return);
    EXPECT_EQ(Cell(2, kColDecode), QStringLiteral("67.0"));
    EXPECT_EQ(Record(2), (Bytes{0x43, 0x80, 0x12, 0x50, 0xFF, 0xFF, 0xFF, 0xFF, 0x70, 0x06, 0xFF, 0xFF, 0x04,
                                0x00, 0x46, 0x00}));
    EXPECT_EQ(Column(), kColTxPower);
}

TEST_F(ChannelGridTest, OptionListsWriteTheirBitsAndSkipHiddenColumns) {
    TypeRx(4, QStringLiteral("145.5"));
    Click(4, kColPttId);
    ASSERT_TRUE(pane->cboPowerScan->isVisible());
    EXPECT_EQ(pane->cboPowerScan->count(), 4);
    EXPECT_EQ(pane->cboPowerScan->currentText(), QStringLiteral("Off"));
    Key(pane->cboPowerScan, Qt::Key_End);
    Key(pane->cboPowerScan, Qt::Key_Return);
    EXPECT_EQ(ChannelRecordBytes(4)[12], 0x34);
    EXPECT_EQ(Cell(4, kColPttId), QStringLiteral("Both"));
    EXPECT_EQ(Column(), kColVox);

    pane->SetColumnWidth(kColVox, 0);
    pane->SetCurrentCell(4, kColPttId);
    Key(grid(), Qt::Key_Return);
    Key(pane->cboPowerScan, Qt::Key_Up);
    Key(pane->cboPowerScan, Qt::Key_Up);
    Key(pane->cboPowerScan, Qt::Key_Return);
    EXPECT_EQ(ChannelRecordBytes(4)[12], 0x14);
    EXPECT_EQ(Column(), kColOption);

    // Column 13 is hidden from the start: Option moves on to ">>".
    Key(grid(), Qt::Key_Return);
    Key(pane->cboPowerScan, Qt::Key_End);
    Key(pane->cboPowerScan, Qt::Key_Return);
    EXPECT_EQ(ChannelRecordBytes(4)[12], 0x16);
    EXPECT_EQ(Column(), kColMore);

    pane->SetCurrentCell(4, kColBcl);
    Key(grid(), Qt::Key_Return);
    Key(pane->cboPowerScan, Qt::Key_End);
    Key(pane->cboPowerScan, Qt::Key_Return);
    EXPECT_EQ(ChannelRecordBytes(4)[13], 0x02);
    EXPECT_EQ(Cell(4, kColBcl), QStringLiteral("QT/DQT"));
}

TEST_F(ChannelGridTest, AnOptionTextOutsideTheListLeavesTheCellShowingTheRecord) {
    TypeRx(4, QStringLiteral("145.5"));
    // A text of the other language, as a paste can bring.
    pane->model().setCell(4, kColTxPower, QStringLiteral("高"));
    pane->model().setCell(4, kColOption, QStringLiteral("扰频"));
    ChannelRecordBytes(4)[12] = 0x06;
    for (int column : {kColTxPower, kColOption}) {
        pane->SetCurrentCell(4, column);
        Key(grid(), Qt::Key_Return);
        ASSERT_TRUE(pane->cboPowerScan->isVisible());
        EXPECT_EQ(pane->cboPowerScan->currentIndex(), -1);
        Key(pane->cboPowerScan, Qt::Key_Return);
    }
    // Power: any other text clears the bit; Option: any other text writes nothing.
    EXPECT_EQ(ChannelRecordBytes(4)[12], 0x02);
    EXPECT_EQ(Cell(4, kColTxPower), QStringLiteral("Low"));
    EXPECT_EQ(Cell(4, kColOption), QStringLiteral("Scramble"));
}

TEST_F(ChannelGridTest, ARightClickOnTheTextEditorAsksForTheEditMenu) {
    TypeRx(4, QStringLiteral("145.5"));
    pane->SetCurrentCell(4, kColName);
    Key(grid(), Qt::Key_Return);
    QSignalSpy menu(pane, &ChannelGridPane::editMenuRequested);
    // What the window system sends for a right click.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            pane->txtMemChannel->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(pane->txtMemChannel, &click);
    EXPECT_EQ(menu.count(), 1);
    EXPECT_TRUE(pane->txtMemChannel->isVisible());
}

TEST_F(ChannelGridTest, TheNameEditorTakesOnlyNameCharactersAndSevenOfThem) {
    TypeRx(6, QStringLiteral("438.5"));
    pane->SetCurrentCell(6, kColName);
    // A plain C does nothing on the grid; an A opens the name editor with "A".
    Key(grid(), Qt::Key_C);
    EXPECT_FALSE(pane->IsEditorShown());
    Key(grid(), Qt::Key_A);
    ASSERT_TRUE(pane->txtMemChannel->isVisible());
    EXPECT_EQ(pane->txtMemChannel->text(), QStringLiteral("A"));
    QTest::keyClicks(pane->txtMemChannel, QStringLiteral("b{c~ 12345"));
    EXPECT_EQ(pane->txtMemChannel->text(), QStringLiteral("Abc 123"));
    // Pasted text is held to the same characters.
    pane->txtMemChannel->setText(QStringLiteral("Ab"));
    pane->txtMemChannel->insert(QStringLiteral("x{y"));
    EXPECT_EQ(pane->txtMemChannel->text(), QStringLiteral("Ab"));
    pane->txtMemChannel->insert(QStringLiteral("xy"));
    Key(pane->txtMemChannel, Qt::Key_Return);
    EXPECT_EQ(Cell(6, kColName), QStringLiteral("Abxy"));
    const auto* slot = RadioImage().data() + ChannelNameAddress(6);
    EXPECT_EQ(Bytes(slot, slot + 7), (Bytes{'A', 'b', 'x', 'y', ' ', ' ', ' '}));
    EXPECT_EQ(Column(), kColBcl);

    // Shift alone opens the editor with the old text selected, so the next key replaces it.
    pane->SetCurrentCell(6, kColName);
    Key(grid(), Qt::Key_Shift);
    ASSERT_TRUE(pane->txtMemChannel->isVisible());
    EXPECT_EQ(pane->txtMemChannel->selectedText(), QStringLiteral("Abxy"));
    QTest::keyClick(pane->txtMemChannel, 'Z', Qt::ShiftModifier);
    pane->CommitPendingEdit();
    EXPECT_EQ(Cell(6, kColName), QStringLiteral("Z"));
}

TEST_F(ChannelGridTest, LeavingAnEditorCommitsItForTheCellItWasOpenedOn) {
    TypeRx(7, QStringLiteral("438.5"));
    TypeRx(8, QStringLiteral("439.5"));
    pane->SetCurrentCell(7, kColName);
    Key(grid(), Qt::Key_Return);
    QTest::keyClicks(pane->txtMemChannel, QStringLiteral("SEVEN"));
    Click(8, kColName);
    EXPECT_EQ(Cell(7, kColName), QStringLiteral("SEVEN"));
    EXPECT_EQ(GetChannelName(7), QStringLiteral("SEVEN  "));
    // The click opened the editor of the clicked cell.
    EXPECT_EQ(Channel(), 8);
    ASSERT_TRUE(pane->txtMemChannel->isVisible());
    EXPECT_EQ(pane->txtMemChannel->text(), QString());
    // Focus moving to another control commits too.
    pane->txtMemChannel->setText(QStringLiteral("EIGHT"));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(pane->IsEditorShown());
    EXPECT_EQ(GetChannelName(8), QStringLiteral("EIGHT  "));
}

// The menu bar takes the focus without a commit (a menu command commits first). A click on the
// grid then still ends the pending edit for the cell it was opened on before the next editor opens.
TEST_F(ChannelGridTest, AnEditorLeftForTheMenuBarIsCommittedForItsOwnCellWhenAnotherOpens) {
    TypeRx(2, QStringLiteral("438.0125"));
    pane->SetCurrentCell(2, kColDecode);
    Key(grid(), Qt::Key_Return);
    ASSERT_TRUE(pane->cboQtDqt->isVisible());
    Key(pane->cboQtDqt, Qt::Key_Down);
    other->setFocus(Qt::MenuBarFocusReason);
    EXPECT_TRUE(pane->cboQtDqt->isVisible());

    Click(2, kColRxFreq);
    EXPECT_FALSE(pane->cboQtDqt->isVisible());
    EXPECT_TRUE(pane->txtMemChannel->isVisible());
    EXPECT_EQ(Cell(2, kColDecode), QStringLiteral("67.0"));
    EXPECT_EQ(Cell(2, kColRxFreq), QStringLiteral("438.01250"));
    pane->CommitPendingEdit();
    EXPECT_EQ(Cell(2, kColRxFreq), QStringLiteral("438.01250"));
    EXPECT_EQ(Record(2), (Bytes{0x43, 0x80, 0x12, 0x50, 0x43, 0x80, 0x12, 0x50, 0x70, 0x06, 0xFF, 0xFF, 0x04,
                                0x00, 0x46, 0x00}));

    // From the menu bar on to another control (a channel button, say): the edit ends there too,
    // before that control's command can clear or move the channel, and the focus stays put.
    pane->SetCurrentCell(2, kColTxPower);
    Key(grid(), Qt::Key_Return);
    ASSERT_TRUE(pane->cboPowerScan->isVisible());
    Key(pane->cboPowerScan, Qt::Key_Home);
    other->setFocus(Qt::MenuBarFocusReason);
    auto* button = new QPushButton(QStringLiteral("button"), window.get());
    window->layout()->addWidget(button);
    button->show();
    button->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(pane->IsEditorShown());
    EXPECT_TRUE(button->hasFocus());
    EXPECT_EQ(Cell(2, kColTxPower), QStringLiteral("Low"));
    EXPECT_EQ(ChannelRecordBytes(2)[kRecOptionsA], 0x00);
}

TEST_F(ChannelGridTest, ClicksFollowTheOpeningRule) {
    // An empty row always opens its RX editor.
    Click(9, kColVox);
    EXPECT_EQ(Column(), kColRxFreq);
    EXPECT_TRUE(pane->txtMemChannel->isVisible());
    QTest::keyClicks(pane->txtMemChannel, QStringLiteral("145.5"));
    Key(pane->txtMemChannel, Qt::Key_Return);
    // ">>" of a channel in use asks for the single-channel panel.
    QSignalSpy panel(pane, &ChannelGridPane::panelRequested);
    Click(9, kColMore);
    EXPECT_EQ(panel.count(), 1);
    EXPECT_FALSE(pane->IsEditorShown());
    // With double-click editing a single click only moves the current cell.
    ChannelState().singleClickEdit = false;
    Click(9, kColTxPower);
    EXPECT_EQ(Column(), kColTxPower);
    EXPECT_FALSE(pane->IsEditorShown());
    const QRect r = grid()->visualRect(pane->model().indexOf(9, kColTxPower));
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(pane->cboPowerScan->isVisible());
}

TEST_F(ChannelGridTest, AnEditorOpenedOnAPartlyHiddenCellStaysOpen) {
    // Find a window height at which the last row shows only in part.
    int row = -1;
    QRect r;
    for (int tries = 0; tries < 40; ++tries) {
        const int bottom = grid()->viewport()->height() - 2;
        row = grid()->rowAt(bottom);
        r = grid()->visualRect(pane->model().index(row, kColRxFreq - 1));
        if (r.bottom() > grid()->viewport()->height()) break;
        window->resize(window->width(), window->height() - 7);
        QApplication::processEvents();
    }
    ASSERT_GT(r.bottom(), grid()->viewport()->height());
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, QPoint(r.center().x(), r.top() + 2));
    ASSERT_TRUE(pane->txtMemChannel->isVisible());
    // Qt scrolls a clicked cell into view after the double-click interval.
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    EXPECT_TRUE(pane->txtMemChannel->isVisible());
    EXPECT_EQ(Channel(), row + 1);
}

TEST_F(ChannelGridTest, GridKeys) {
    TypeRx(10, QStringLiteral("438.5"));
    pane->SetCurrentCell(10, kColTxPower);
    QSignalSpy copy(pane, &ChannelGridPane::copyRequested);
    QSignalSpy paste(pane, &ChannelGridPane::pasteRequested);
    QSignalSpy clear(pane, &ChannelGridPane::clearRequested);
    Key(grid(), Qt::Key_C, Qt::ControlModifier);
    Key(grid(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    Key(grid(), Qt::Key_V, Qt::ControlModifier);
    Key(grid(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(copy.count(), 1);
    EXPECT_EQ(paste.count(), 1);
    EXPECT_EQ(clear.count(), 1);
    // Page keys and digits do nothing outside the text columns.
    for (Qt::Key k : {Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_5}) Key(grid(), k);
    EXPECT_EQ(Channel(), 10);
    EXPECT_EQ(Column(), kColTxPower);
    EXPECT_FALSE(pane->IsEditorShown());
    // Arrows move the current cell.
    Key(grid(), Qt::Key_Down);
    Key(grid(), Qt::Key_Right);
    EXPECT_EQ(Channel(), 11);
    EXPECT_EQ(Column(), kColScanAdd);
    // Ctrl+C typed in the text editor asks for Copy.
    pane->SetCurrentCell(10, kColRxFreq);
    Key(grid(), Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(pane->txtMemChannel->text(), QStringLiteral("."));
    Key(pane->txtMemChannel, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copy.count(), 2);
}

TEST_F(ChannelGridTest, CommitPendingEditAndScrollingCommitTheOpenEditor) {
    TypeRx(1, QStringLiteral("438.5"));
    pane->SetCurrentCell(1, kColTxFreq);
    Key(grid(), Qt::Key_Return);
    pane->txtMemChannel->setText(QStringLiteral("145.5"));
    EXPECT_TRUE(pane->CommitPendingEdit());
    EXPECT_EQ(Cell(1, kColTxFreq), QStringLiteral("400.00000"));
    EXPECT_TRUE(grid()->hasFocus());
    EXPECT_FALSE(pane->CommitPendingEdit());

    pane->SetCurrentCell(1, kColTxPower);
    Key(grid(), Qt::Key_Return);
    Key(pane->cboPowerScan, Qt::Key_Home);
    grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->maximum());
    EXPECT_FALSE(pane->IsEditorShown());
    EXPECT_EQ(Cell(1, kColTxPower), QStringLiteral("Low"));
    EXPECT_EQ(ChannelRecordBytes(1)[12], 0x00);
}

TEST_F(ChannelGridTest, RefreshAndLanguage) {
    ChannelRecordBytes(5)[0] = 0x14;
    ChannelRecordBytes(5)[1] = 0x55;
    ChannelRecordBytes(5)[2] = 0x00;
    ChannelRecordBytes(5)[3] = 0x00;
    pane->SetCurrentCell(7, kColVox);
    pane->RefreshChannelGrid();
    EXPECT_EQ(Channel(), 1);
    EXPECT_EQ(Column(), 1);
    EXPECT_EQ(Cell(5, kColRxFreq), QStringLiteral("145.50000"));
    EXPECT_EQ(Cell(5, kColDecode), QStringLiteral("None"));
    SetLanguageIndex(1);
    pane->ApplyLanguage();
    pane->RefreshChannelGrid();
    EXPECT_EQ(Cell(5, kColDecode), QStringLiteral("无"));
    EXPECT_EQ(pane->cboQtDqt->itemText(0), QStringLiteral("无"));
    EXPECT_EQ(grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("接收频率"));
}

// The label column's header "CH" is painted in the corner above the labels, in the language of
// the moment.
// However the text editor opens, first or again, it shows its text in its own font.
TEST_F(ChannelGridTest, TheTextEditorOpensInItsOwnFontEveryWay) {
    TypeRx(6, QStringLiteral("438.5"));
    struct Opening {
        const char* what;
        int n, column;
        Qt::Key key;
    } const openings[] = {
        {"Enter on an RX cell", 6, kColRxFreq, Qt::Key_Return},
        {"a digit on the TX cell of an empty row", 9, kColTxFreq, Qt::Key_7},
        {"a letter on a name cell", 6, kColName, Qt::Key_K},
        {"Enter on a TX cell", 6, kColTxFreq, Qt::Key_Return},
    };
    for (const Opening& o : openings) {
        pane->SetCurrentCell(o.n, o.column);
        Key(grid(), o.key);
        ASSERT_TRUE(pane->txtMemChannel->isVisible()) << o.what;
        EXPECT_EQ(pane->txtMemChannel->font().family(), QStringLiteral("Microsoft Sans Serif")) << o.what;
        EXPECT_EQ(pane->txtMemChannel->font().pointSizeF(), 9.75) << o.what;
        Key(pane->txtMemChannel, Qt::Key_Escape);
        ASSERT_FALSE(pane->IsEditorShown()) << o.what;
    }
}

// The label column is 600 twips wide in either language, and the cells start right after it.
TEST_F(ChannelGridTest, TheLabelColumnKeepsItsWidthInEitherLanguage) {
    QHeaderView* labels = grid()->verticalHeader();
    for (int language : {0, 1}) {
        SetLanguageIndex(language);
        pane->ApplyLanguage();
        pane->RefreshChannelGrid();
        QApplication::processEvents();
        EXPECT_EQ(labels->width(), Twips(600)) << language;
        EXPECT_EQ(grid()->viewport()->x(), labels->x() + labels->width()) << language;
        const QFontMetrics fm(labels->font());
        for (int n : {1, 128, 129, 256}) {
            const QString label = pane->model().headerData(n - 1, Qt::Vertical, Qt::DisplayRole).toString();
            EXPECT_EQ(label, ChannelLabel(n)) << language;
            EXPECT_LE(fm.horizontalAdvance(label), labels->width()) << label.toStdString();
        }
    }
}

TEST_F(ChannelGridTest, TheCornerAboveTheLabelsShowsTheLabelColumnHeader) {
    auto* corner = grid()->findChild<QAbstractButton*>();
    ASSERT_NE(corner, nullptr);
    ASSERT_TRUE(corner->isVisible());
    const QImage english = corner->grab().toImage();
    EXPECT_EQ(pane->LabelColumnHeader(), QStringLiteral("CH"));

    // What the table paints there by itself: a header section without text.
    QImage blank(corner->size() * corner->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    blank.setDevicePixelRatio(corner->devicePixelRatio());
    {
        QStylePainter painter(&blank, corner);
        QStyleOptionHeader option;
        option.initFrom(corner);
        option.state |= QStyle::State_Raised;
        option.position = QStyleOptionHeader::OnlyOneSection;
        painter.drawControl(QStyle::CE_Header, option);
    }
    EXPECT_NE(english.convertToFormat(QImage::Format_ARGB32_Premultiplied), blank);

    SetLanguageIndex(1);
    pane->ApplyLanguage();
    EXPECT_EQ(pane->LabelColumnHeader(), QStringLiteral("信道"));
    EXPECT_NE(corner->grab().toImage(), english);
}

}  // namespace
}  // namespace q4
