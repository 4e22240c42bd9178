/*
 * Tests the hex editor for the radio image, first its text and cursor rules and then the window
 * itself under simulated keys and clicks. The window counts rows and columns from 1 while its
 * model counts from 0, so cell (row, col) stands for address (row - 1) * 16 + col - 1. An edit
 * passes through three stages: the text box, the cell, and the image, which is written only on OK.
 * The window tests follow edits through these stages and compare the image with a copy taken
 * before the window was built.
 */
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

#include "q4/core/RadioImage.h"
#include "q4/signalling/MemoryMap.h"
#include "q4/signalling/frmMemoryMap.h"
#include "q4/tests/ScriptedDialogs.h"

namespace q4 {
namespace {

using Diff = std::map<int, int>;  // address -> value after

// Lists only addresses whose value differs, so writing a byte's old value back does not appear.
Diff Changes(const ImageBytes& before) {
    Diff d;
    for (int a = 0; a < kImageSize; ++a)
        if (RadioImage()[a] != before[a]) d[a] = RadioImage()[a];
    return d;
}

// An empty entry completes to FF and a single digit gets a leading zero. MemoryCellByte does no
// completing: it refuses "1", so the entry has to be completed before it is converted.
TEST(MemoryMapRulesTest, TextsAndCompletion) {
    EXPECT_EQ(MemoryCellText(0x0A), QStringLiteral("0A"));
    EXPECT_EQ(MemoryCellText(0xFF), QStringLiteral("FF"));
    struct Case {
        const char* typed;
        const char* stored;
    };
    for (const Case& c : {Case{"", "FF"}, Case{"7", "07"}, Case{"A", "0A"}, Case{"3C", "3C"}})
        EXPECT_EQ(CompleteMemoryEntry(QString::fromLatin1(c.typed)), QString::fromLatin1(c.stored))
            << c.typed;
    EXPECT_EQ(MemoryCellByte(QStringLiteral("3C")), 0x3C);
    EXPECT_EQ(MemoryCellByte(QStringLiteral("G1")), std::nullopt);
    EXPECT_EQ(MemoryCellByte(QStringLiteral("1")), std::nullopt);
}

// The address is the row in hex followed by one column digit: row 0x1B, column 4 gives "1A" and
// "3".
TEST(MemoryMapRulesTest, AddressLabelAndEnterMoves) {
    EXPECT_EQ(MemoryAddressText(1, 6), QStringLiteral("05"));
    EXPECT_EQ(MemoryAddressText(0x1B, 4), QStringLiteral("1A3"));
    EXPECT_EQ(MemoryAddressText(1024, 16), QStringLiteral("3FFF"));
    struct Case {
        int row, col, toRow, toCol;
    };
    // Enter moves right and goes from column 16 to the start of the next row. At column 16 of rows
    // 128, 513 and 1024 the cursor stays where it is.
    const Case cases[] = {
        {1, 1, 1, 2},       {17, 16, 18, 1},    {127, 16, 128, 1},
        {128, 16, 128, 16}, {513, 16, 513, 16}, {1024, 16, 1024, 16},
    };
    for (const Case& c : cases) {
        const MemoryCell next = MemoryCellAfterEnter({c.row, c.col});
        EXPECT_EQ(next.row, c.toRow) << c.row << "," << c.col;
        EXPECT_EQ(next.column, c.toCol) << c.row << "," << c.col;
    }
}

class MemoryMapWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadDefaultImage();
        // Every seventh byte gets a running number, so address 7 holds 1 and address 14 holds 2. A
        // cell that shows the wrong address is then more likely to show a wrong value.
        for (int a = 0; a < kImageSize; a += 7) RadioImage()[a] = static_cast<uint8_t>(a / 7);
        // Taken after the pattern is written and before the window exists, so it is the baseline
        // for every Changes call.
        before = RadioImage();
        w = std::make_unique<frmMemoryMap>();
        // Checks the model's consistency whenever it emits signals, for as long as the test runs.
        tester = std::make_unique<QAbstractItemModelTester>(w->model);
        w->show();
        QApplication::setActiveWindow(w.get());
        // Focus and focus changes work only in an active window, and the tests below depend on
        // both.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // Sends the first key to the grid, which opens the editor, and the rest to the editor. The
    // edit is left open, so the caller decides how it ends.
    void Type(int row, int col, const QString& keys) {
        w->SetCurrentCell(row, col);
        w->msgMemory->setFocus();
        QTest::keyClicks(w->msgMemory, keys.left(1));
        QTest::keyClicks(w->txtMemory, keys.mid(1));
    }
    test::ScriptedDialogs dialogs;
    ImageBytes before{};
    std::unique_ptr<frmMemoryMap> w;
    // Declared after the window so that it is destroyed first, while the model it watches still
    // exists.
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(MemoryMapWindowTest, LoadsTheWholeImage) {
    EXPECT_EQ(w->model->rowCount(), 1024);
    EXPECT_EQ(w->model->columnCount(), 16);
    EXPECT_EQ(w->model->headerData(0x3FF, Qt::Vertical).toString(), QStringLiteral("3FF"));
    EXPECT_EQ(w->model->headerData(15, Qt::Horizontal).toString(), QStringLiteral("F"));
    // Row 1, column 8 is address 7, one of the bytes the pattern wrote.
    EXPECT_EQ(w->CellText(1, 8), MemoryCellText(RadioImage()[7]));
    EXPECT_EQ(w->CellText(1024, 16), MemoryCellText(RadioImage()[0x3FFF]));
    EXPECT_EQ(w->CurrentRow(), 1);
    EXPECT_EQ(w->CurrentColumn(), 1);
    EXPECT_EQ(w->lblAddr->text(), QStringLiteral("0000"));
    EXPECT_FALSE(w->IsEditing());
    w->SetCurrentCell(0x1B, 4);
    EXPECT_EQ(w->lblAddr->text(), QStringLiteral("1A3"));
    EXPECT_EQ(w->LblValue->text(), QString::number(RadioImage()[0x1A3]));
}

TEST_F(MemoryMapWindowTest, EditsReachTheImageOnlyThroughOk) {
    struct Case {
        int row, col;
        const char* keys;
        int address;
        int value;
        int toRow, toCol;  // where Enter leaves the cursor
    };
    // Row 0x13, column 5 is 0x12 * 16 + 4 = 0x124. The last case sits at one of the places where
    // Enter does not move the cursor.
    const Case cases[] = {
        {0x13, 5, "7", 0x124, 0x07, 0x13, 6}, {1, 1, "a", 0x000, 0x0A, 1, 2},
        {2, 2, "3c9", 0x011, 0x3C, 2, 3},  // a third digit is dropped
        {17, 16, "5", 0x10F, 0x05, 18, 1},    {513, 16, "e", 0x200F, 0x0E, 513, 16},
    };
    for (const Case& c : cases) {
        Type(c.row, c.col, QString::fromLatin1(c.keys));
        QTest::keyClick(w->txtMemory, Qt::Key_Return);
        EXPECT_FALSE(w->IsEditing());
        EXPECT_EQ(w->CurrentRow(), c.toRow) << c.keys;
        EXPECT_EQ(w->CurrentColumn(), c.toCol) << c.keys;
    }
    // Clearing the editor stores FF; a keypad digit opens it too.
    w->SetCurrentCell(3, 3);
    w->msgMemory->setFocus();
    // Return opens the editor with the cell's text selected, so a single Backspace empties it. The
    // FF lands at row 3, column 3, which is 2 * 16 + 2 = 0x22.
    QTest::keyClick(w->msgMemory, Qt::Key_Return);
    ASSERT_TRUE(w->IsEditing());
    QTest::keyClick(w->txtMemory, Qt::Key_Backspace);
    QTest::keyClick(w->txtMemory, Qt::Key_Return);
    w->SetCurrentCell(4, 1);
    w->msgMemory->setFocus();
    QTest::keyClick(w->msgMemory, Qt::Key_9, Qt::KeypadModifier);
    EXPECT_EQ(w->txtMemory->text(), QStringLiteral("9"));
    QTest::keyClick(w->txtMemory, Qt::Key_Enter, Qt::KeypadModifier);
    // Every edit has been accepted into its cell by now, yet the image must still be untouched.
    EXPECT_EQ(Changes(before), Diff{});

    w->cmdOK->click();
    Diff expected;
    for (const Case& c : cases) expected[c.address] = c.value;
    expected[0x22] = 0xFF;
    expected[0x30] = 0x09;
    // An expected value may equal the byte already there, and Changes would not report it, so such
    // entries are removed. Using the iterator returned by erase keeps the loop valid.
    for (auto it = expected.begin(); it != expected.end();)
        it = before[it->first] == it->second ? expected.erase(it) : std::next(it);
    EXPECT_EQ(Changes(before), expected);
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(MemoryMapWindowTest, EscAndScrollDropTheEditAndEscThenCloses) {
    const QString old = w->CellText(5, 5);
    Type(5, 5, QStringLiteral("1"));
    // While the editor is open the cell still holds its old text.
    EXPECT_EQ(w->CellText(5, 5), old);
    QTest::keyClick(w->txtMemory, Qt::Key_Escape);
    EXPECT_FALSE(w->IsEditing());
    EXPECT_EQ(w->CellText(5, 5), old);
    EXPECT_TRUE(w->isVisible());

    Type(5, 6, QStringLiteral("2"));
    // Scrolling closes the editor and drops its text, unlike a change of focus, which keeps it.
    w->msgMemory->verticalScrollBar()->setValue(300);
    EXPECT_FALSE(w->IsEditing());
    EXPECT_EQ(w->CellText(5, 6), MemoryCellText(before[0x45]));

    w->msgMemory->setFocus();
    // With no editor open, the same key closes the window as rejected.
    QTest::keyClick(w->msgMemory, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(Changes(before), Diff{});
}

// Every key that opens the editor, each edit then dropped by Esc: the cell and the cursor stay.
TEST_F(MemoryMapWindowTest, OpeningKeysThenEscLeaveTheCellAndTheCursorWhereTheyWere) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool opens;
        const char* editorText;  // nullptr: the cell's own text, selected
    };
    // Both comma cases use the same key code and differ only in the keypad modifier, which decides
    // whether the editor opens.
    const Case cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, true, nullptr},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true, nullptr},
        {"keypad separator (108)", Qt::Key_Comma, Qt::KeypadModifier, true, nullptr},
        {"digit", Qt::Key_4, Qt::NoModifier, true, "4"},
        {"keypad digit", Qt::Key_7, Qt::KeypadModifier, true, "7"},
        {"letter", Qt::Key_C, Qt::NoModifier, true, "C"},
        {"main comma", Qt::Key_Comma, Qt::NoModifier, false, nullptr},
        {"letter beyond F", Qt::Key_G, Qt::NoModifier, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString old = w->CellText(6, 9);
        w->SetCurrentCell(6, 9);
        w->msgMemory->setFocus();
        QTest::keyClick(w->msgMemory, c.key, c.mods);
        ASSERT_EQ(w->IsEditing(), c.opens);
        // A key that opens nothing leaves no edit to drop, and the Esc below would close the
        // window.
        if (!c.opens) continue;
        if (c.editorText) {
            EXPECT_EQ(w->txtMemory->text(), QString::fromLatin1(c.editorText));
        } else {
            EXPECT_EQ(w->txtMemory->selectedText(), old);
        }
        QTest::keyClick(w->txtMemory, Qt::Key_Escape);
        EXPECT_FALSE(w->IsEditing());
        EXPECT_EQ(w->CellText(6, 9), old);
        EXPECT_EQ(w->CurrentRow(), 6);
        EXPECT_EQ(w->CurrentColumn(), 9);
        EXPECT_TRUE(w->msgMemory->hasFocus());
        EXPECT_TRUE(w->isVisible());
    }
    // Pressing OK shows that the dropped edits left nothing behind to be written.
    w->cmdOK->click();
    EXPECT_EQ(Changes(before), Diff{});
}

TEST_F(MemoryMapWindowTest, CancelAfterEditsAndOkWithoutEditsLeaveTheImage) {
    Type(1, 1, QStringLiteral("12"));
    QTest::keyClick(w->txtMemory, Qt::Key_Return);
    // One edit is already in its cell and this one is still open in the editor. Cancel must
    // discard both.
    Type(9, 9, QStringLiteral("3"));
    w->cmdCancel->click();
    EXPECT_EQ(Changes(before), Diff{});

    frmMemoryMap again;
    again.cmdOK_Click();
    EXPECT_EQ(Changes(before), Diff{});
}

TEST_F(MemoryMapWindowTest, ClickingACellOpensTheEditorAndLeavingKeepsTheText) {
    w->SetCurrentCell(1, 1);
    // Model index (1, 2) is row 2, column 3 in the window's counting.
    const QRect cell = w->msgMemory->visualRect(w->model->index(1, 2));
    QTest::mouseClick(w->msgMemory->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(w->IsEditing());
    EXPECT_EQ(w->CurrentRow(), 2);
    EXPECT_EQ(w->CurrentColumn(), 3);
    EXPECT_EQ(w->txtMemory->selectedText(), w->CellText(2, 3));
    QTest::keyClicks(w->txtMemory, QStringLiteral("b"));
    // Moving the focus ends the edit without pressing the button. The typed b replaced the
    // selected text and is completed to 0B.
    w->cmdOK->setFocus();
    EXPECT_FALSE(w->IsEditing());
    EXPECT_EQ(w->CellText(2, 3), QStringLiteral("0B"));
}

}  // namespace
}  // namespace q4
