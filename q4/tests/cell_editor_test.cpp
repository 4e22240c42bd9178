/*
 * Drives the floating cell editor of a table, and the key filter of text boxes, with simulated
 * clicks, keys, pastes, composed text and drops, then checks texts, focus and signals. The grid
 * tests share a fixture that shows a small active dialog: a click on a cell opens the editor, keys
 * go to its text box, and Enter, Tab or a loss of focus writes the text into the cell, while Esc
 * restores the old one. The filter tests use a plain line edit without a grid; those that send
 * input first let the program load a text. Keys and focus depend on the window, so boxes are shown
 * and focused before input is sent.
 */
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "q4/channels/FloatingCellEditor.h"
#include "q4/channels/KeyFilter.h"
#include "q4/signalling/EmbeddedMessage.h"

namespace q4 {
namespace {

// A dialog with a 4 x 3 grid (fixed header row and label column) and a button to leave to.
class CellEditorTest : public ::testing::Test {
protected:
    // Builds the window afresh for each test. The grid and the button are children of the dialog,
    // which deletes them, so a test must not delete them itself.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&dialog);
        grid = new QTableWidget(4, 3, &dialog);
        button = new QPushButton(QStringLiteral("Other"), &dialog);
        layout->addWidget(grid);
        layout->addWidget(button);
        // Each cell holds its own row and column as two digits, so cell (2, 1) reads "21" and the
        // expected old texts below follow from the position alone.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                grid->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1%2").arg(r).arg(c)));
        editor = new FloatingCellEditor(grid, FloatingCellEditor::Kind::Text);
        // The editor admits digits and E, turns letters to upper case and holds 4 characters. The
        // last set is wider and lists the keys that open the editor from the grid, so B opens it
        // although it could not be typed inside.
        editor->SetKeyFilter(QStringLiteral("0123456789E"), true, 4, QStringLiteral("0123456789ABCDEF"));
        dialog.resize(400, 300);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // Focus changes take effect only in an active window. A fatal failure here makes
        // GoogleTest skip the test body, which could not give a meaningful result.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        grid->setFocus();
    }
    void ClickCell(int row, int col) {
        // visualRect gives viewport coordinates, so the click has to go to the viewport; sent to
        // the grid itself, the same point would be offset by any headers and frame.
        const QPoint at = grid->visualRect(grid->model()->index(row, col)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    QString Cell(int row, int col) { return grid->item(row, col)->text(); }

    QDialog dialog;
    QTableWidget* grid = nullptr;
    QPushButton* button = nullptr;
    FloatingCellEditor* editor = nullptr;
};

// The click selects the whole cell text, so the typed "7e" replaces "21" instead of extending it,
// and the filter raises the e to give "7E".
TEST_F(CellEditorTest, ClickOpensOverTheCellWithTextSelectedAndEnterCommits) {
    QSignalSpy moved(editor, &FloatingCellEditor::enterCommitted);
    ClickCell(2, 1);
    ASSERT_TRUE(editor->IsOpen());
    EXPECT_EQ(editor->TextBox()->geometry(), grid->visualRect(grid->model()->index(2, 1)));
    EXPECT_EQ(editor->TextBox()->selectedText(), QStringLiteral("21"));
    QTest::keyClicks(editor->TextBox(), QStringLiteral("7e"));
    QTest::keyClick(editor->TextBox(), Qt::Key_Return);
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_EQ(Cell(2, 1), QStringLiteral("7E"));
    ASSERT_EQ(moved.size(), 1);
    // The first argument of enterCommitted is the row that was edited, which lets a listener
    // decide where to go next.
    EXPECT_EQ(moved[0][0].toInt(), 2);
    EXPECT_TRUE(dialog.isVisible());
    // Focus has to return to the grid after the commit, or further keys would not reach the cells.
    EXPECT_TRUE(grid->hasFocus());
}

TEST_F(CellEditorTest, EscPutsTheOldTextBackAndNeverClosesTheWindow) {
    ClickCell(1, 2);
    QTest::keyClicks(editor->TextBox(), QStringLiteral("99"));
    QTest::keyClick(editor->TextBox(), Qt::Key_Escape);
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_EQ(Cell(1, 2), QStringLiteral("12"));
    // Esc that got through to the QDialog would reject and hide it, so the visible window shows
    // that the editor consumed the key. The result alone cannot show it, since 0 is also its value
    // before any close.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(CellEditorTest, TypedKeysOnTheGrid) {
    struct Case {
        QChar key;
        bool opens;
        QString editorText;
    };
    const Case cases[] = {
        {QChar('5'), true, QStringLiteral("5")},
        {QChar('b'), true, QStringLiteral("B")},  // an opening key outside the editor's own set
        {QChar('x'), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.key).toStdString());
        // An opened editor takes the focus, so each round selects the cell and focuses the grid
        // again before the key is sent.
        grid->setCurrentCell(3, 1);
        grid->setFocus();
        QTest::keyClick(grid, c.key.toLatin1());
        EXPECT_EQ(editor->IsOpen(), c.opens);
        if (c.opens) {
            EXPECT_EQ(editor->TextBox()->text(), c.editorText);
            // The opening key replaces the cell text in the box, but the editor keeps the text
            // from before the key, "31", and Cancel leaves the cell ready for the next round.
            EXPECT_EQ(editor->OldText(), QStringLiteral("31"));
            editor->Cancel();
        }
    }
}

// Row 0 and column 0 are the fixed cells. The last check calls Open directly, so the refusal holds
// for the program as well as for mouse clicks.
TEST_F(CellEditorTest, FixedCellsDoNotOpen) {
    ClickCell(0, 1);
    EXPECT_FALSE(editor->IsOpen());
    ClickCell(2, 0);
    EXPECT_FALSE(editor->IsOpen());
    grid->setCurrentCell(0, 2);
    EXPECT_FALSE(editor->Open());
}

TEST_F(CellEditorTest, FilterRefusesKeysAndCutsPasteToLength) {
    ClickCell(1, 1);
    // Traced key by key: 1 and 2 enter, x is refused, e becomes E, 3 fills the fourth place and 4
    // no longer fits, which leaves "12E3".
    QTest::keyClicks(editor->TextBox(), QStringLiteral("1x2e34"));
    EXPECT_EQ(editor->TextBox()->text(), QStringLiteral("12E3"));
    // With everything selected the paste has the full 4 characters to fill; without the selection
    // the box would already be full.
    editor->TextBox()->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("9-e"));
    QTest::keyClick(editor->TextBox(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->TextBox()->text(), QStringLiteral("9E"));
    editor->TextBox()->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("98765"));
    QTest::keyClick(editor->TextBox(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->TextBox()->text(), QStringLiteral("9876"));
}

TEST_F(CellEditorTest, FocusLeavingForAnotherControlCommits) {
    QSignalSpy committed(editor, &FloatingCellEditor::committed);
    ClickCell(3, 2);
    QTest::keyClicks(editor->TextBox(), QStringLiteral("4"));
    // Moving the focus by code stands for the user leaving the cell; no key reaches the editor, so
    // the commit can come only from the loss of focus.
    button->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_EQ(Cell(3, 2), QStringLiteral("4"));
    ASSERT_EQ(committed.size(), 1);
    // The third argument of committed is the text the cell held before the edit, here "32", not
    // the new "4".
    EXPECT_EQ(committed[0][2].toString(), QStringLiteral("32"));
}

// Keys that would move the grid's current cell never do so under an open editor: Tab and
// Shift+Tab end the edit for the next control, Up and Down are dropped.
TEST_F(CellEditorTest, TabEndsTheEditAndVerticalArrowsAreDropped) {
    // With this on, the table itself would use Tab to move its current cell, so the test shows
    // that the editor takes the key first.
    grid->setTabKeyNavigation(true);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool open;     // the editor after the key
        QString cell;  // cell (2, 1) after the key
    };
    // In the arrow rows the cell still reads "21" because the typed 7 stays in the open editor and
    // has not been committed.
    const Case cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, false, QStringLiteral("7")},
        {Qt::Key_Backtab, Qt::ShiftModifier, false, QStringLiteral("7")},
        {Qt::Key_Down, Qt::NoModifier, true, QStringLiteral("21")},
        {Qt::Key_Up, Qt::NoModifier, true, QStringLiteral("21")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        // A Tab round commits "7" into the cell, so the starting text is put back before the next
        // click.
        grid->item(2, 1)->setText(QStringLiteral("21"));
        ClickCell(2, 1);
        QTest::keyClicks(editor->TextBox(), QStringLiteral("7"));
        QTest::keyClick(editor->TextBox(), c.key, c.mods);
        EXPECT_EQ(editor->IsOpen(), c.open);
        EXPECT_EQ(Cell(2, 1), c.cell);
        EXPECT_EQ(grid->currentRow(), 2);
        EXPECT_EQ(grid->currentColumn(), 1);
        // The grid and the button are the two controls of the dialog, so going forward or backward
        // from the grid both lead to the button.
        if (!c.open) {
            EXPECT_TRUE(button->hasFocus());
        }
        if (editor->IsOpen()) editor->Cancel();
    }
}

TEST_F(CellEditorTest, EnterOnTheGridIsReportedForTheOwnerToMove) {
    // No editor is open here: Return on the grid emits the current row, 2, and is not taken as a
    // key that opens the editor.
    QSignalSpy enter(editor, &FloatingCellEditor::gridEnterPressed);
    grid->setCurrentCell(2, 1);
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(enter.size(), 1);
    EXPECT_EQ(enter[0][0].toInt(), 2);
    EXPECT_TRUE(dialog.isVisible());
}

// The filter meets what the user puts in, never the text already there.
TEST(KeyFilterTest, TypedAndPastedTextIsFilteredAndTheTextAlreadyThereStays) {
    enum class Input { Keys, Paste };
    struct Case {
        const char* name;
        QString loaded;  // set by the program
        int selectFrom, selectLength;
        Input input;
        QString typed;
        QString expected;
    };
    // Three characters, none of them in the filter's set: B, the code 0x85 and a tab. Each
    // expected text still contains those the selection did not cover.
    const QString loaded = QStringLiteral("B\x85\t");  // outside the set, as a load may hold
    const Case cases[] = {
        {"keys after a loaded text", loaded, 3, 0, Input::Keys, QStringLiteral("1x2e"),
         loaded + QStringLiteral("12E")},
        {"a dropped key keeps the selection", QStringLiteral("12"), 0, 2, Input::Keys, QStringLiteral("x"),
         QStringLiteral("12")},
        {"an admitted key replaces it", QStringLiteral("12"), 0, 2, Input::Keys, QStringLiteral("e"),
         QStringLiteral("E")},
        {"paste inside a loaded text", loaded, 1, 0, Input::Paste, QStringLiteral("9-e"),
         QStringLiteral("B9E\x85\t")},
        {"paste over the selection", loaded, 0, 1, Input::Paste, QStringLiteral("x7"),
         QStringLiteral("7\x85\t")},
        {"paste of nothing admitted", QStringLiteral("12"), 2, 0, Input::Paste, QStringLiteral("xyz"),
         QStringLiteral("12")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit box;
        KeyFilter::Install(&box, QStringLiteral("0123456789E"), true, 8);
        box.show();
        box.setFocus();
        // The text is set after the filter is installed, so the rounds also show that setText by
        // the program passes unfiltered.
        box.setText(c.loaded);
        box.setSelection(c.selectFrom, c.selectLength);
        // Cases without a selection use selectFrom as the caret position: at 1, the filtered "9E"
        // lands between B and 0x85.
        if (c.selectLength == 0) box.setCursorPosition(c.selectFrom);
        if (c.input == Input::Keys) {
            QTest::keyClicks(&box, c.typed);
        } else {
            QApplication::clipboard()->setText(c.typed);
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(box.text(), c.expected);
    }
}

// Text that arrives whole keeps its admitted characters up to the box's length: the refused
// ones are dropped before the length cuts, the box announces the text it shows, and Undo takes
// the whole arrival back without bringing a refused character with it.
TEST(KeyFilterTest, TextArrivingWholeIsFilteredBeforeTheLengthCutsIt) {
    enum class Input { CtrlV, MenuPaste, Compose };
    struct Box {
        QString keys;
        bool upperCase;
        int maxLength;
    };
    // Three kinds of box: two short code boxes that raise letters to upper case, and a message box
    // that keeps the case and takes its characters and length from the program's own definitions.
    const Box msk{QStringLiteral("0123456789E"), true, 4};
    const Box dtmf{QStringLiteral("0123456789ABCD*#"), true, 7};
    const Box message{EmbeddedMessageKeys(), false, kEmbeddedMessageLength};
    struct Case {
        const char* name;
        Box box;
        QString before;
        int selectFrom, selectLength;  // no selection: the caret at selectFrom
        Input input;
        QString arriving;
        QString expected;
    };
    // The order shows in the first case: "9Z8E" filters to "98E", which fills the 3 free places
    // after the 7; cutting first would keep "9Z8" and lose the E. In the full "1234", the selected
    // "23" frees 2 places, so "5E6" is cut to "5E" and gives "15E4". The DTMF box has 3 places
    // free, so "*#3A4B" is cut to "*#3".
    const Case cases[] = {
        {"refused character inside", msk, QStringLiteral("7"), 1, 0, Input::CtrlV, QStringLiteral("9Z8E"),
         QStringLiteral("798E")},
        {"longer than the box", msk, QString(), 0, 0, Input::CtrlV, QStringLiteral("1-2-3-4-5"),
         QStringLiteral("1234")},
        {"lower case into a full box's selection", msk, QStringLiteral("1234"), 1, 2, Input::CtrlV,
         QStringLiteral("x5ey6"), QStringLiteral("15E4")},
        {"only refused characters over a selection", msk, QStringLiteral("12"), 0, 2, Input::CtrlV,
         QStringLiteral("xyz"), QStringLiteral("12")},
        {"DTMF code in the middle", dtmf, QStringLiteral("1290"), 2, 0, Input::CtrlV,
         QStringLiteral("e*f#3a4b"), QStringLiteral("12*#390")},
        {"message past its length", message, QStringLiteral("HELLO "), 6, 0, Input::CtrlV,
         QString::fromUtf8("W\u4e2dORLD\u6587 AND MORE"), QStringLiteral("HELLO WORLD AND ")},
        {"the box's own menu", msk, QStringLiteral("7"), 1, 0, Input::MenuPaste, QStringLiteral("9Z8E"),
         QStringLiteral("798E")},
        {"composed", msk, QStringLiteral("7"), 1, 0, Input::Compose, QStringLiteral("9Z8E"),
         QStringLiteral("798E")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit box;
        KeyFilter::Install(&box, c.box.keys, c.box.upperCase, c.box.maxLength);
        box.show();
        box.setFocus();
        box.setText(c.before);
        if (c.selectLength == 0)
            box.setCursorPosition(c.selectFrom);
        else
            box.setSelection(c.selectFrom, c.selectLength);
        // The spy starts after the text is loaded and the caret set, so it counts only the changes
        // caused by the arriving text.
        QSignalSpy changed(&box, &QLineEdit::textChanged);
        switch (c.input) {
            case Input::CtrlV:
                QApplication::clipboard()->setText(c.arriving);
                QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
                break;
            case Input::MenuPaste: {
                QApplication::clipboard()->setText(c.arriving);
                QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(2, 2), box.mapToGlobal(QPoint(2, 2)));
                QApplication::sendEvent(&box, &open);
                // The menu is found as a child of the box. It is looked up straight after the
                // event, so it must already exist when sendEvent returns.
                auto* menu = box.findChild<QMenu*>();
                ASSERT_NE(menu, nullptr);
                const QList<QAction*> items = menu->actions();
                // The entry is matched by its beginning because Qt may append the shortcut to the
                // text of a menu item.
                const auto paste = std::find_if(items.begin(), items.end(), [](const QAction* item) {
                    return item->text().startsWith(QStringLiteral("&Paste"));
                });
                ASSERT_NE(paste, items.end());
                (*paste)->trigger();
                menu->close();
                break;
            }
            case Input::Compose: {
                // An input method hands over its commit string in one event, without key presses,
                // so a filter that watched only keys would miss it.
                QInputMethodEvent compose;
                compose.setCommitString(c.arriving);
                QApplication::sendEvent(&box, &compose);
                break;
            }
        }
        EXPECT_EQ(box.text(), c.expected);
        // When nothing admitted arrived, even a selected text stays and no change may be
        // announced. There is no step to undo, so the round ends here.
        if (c.expected == c.before) {
            EXPECT_EQ(changed.count(), 0);
            continue;
        }
        ASSERT_FALSE(changed.isEmpty());
        // Only the last signal is compared, so intermediate changes are allowed as long as
        // listeners end up with the text on display.
        EXPECT_EQ(changed.last()[0].toString(), c.expected);
        // One Ctrl+Z has to restore the starting text. setText clears the undo history, so the
        // arrival is the only step that can be undone.
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box.text(), c.before);
    }
}

// A read-only or disabled box takes nothing the user puts in, by any path the filter handles, as
// Qt's own box does: the arriving text holds a lower-case letter, so the filter has a part to put
// in. Its menu is Qt's own, which offers no Paste that works (a disabled box shows none).
TEST(KeyFilterTest, AReadOnlyOrDisabledBoxTakesNothing) {
    enum class Input { CtrlV, ShiftInsert, MiddleButton, MenuPaste, Drop, Compose, LowerCaseKey };
    const QString arriving = QStringLiteral("9e");
    for (const bool disabled : {false, true}) {
        for (Input input : {Input::CtrlV, Input::ShiftInsert, Input::MiddleButton, Input::MenuPaste,
                            Input::Drop, Input::Compose, Input::LowerCaseKey}) {
            SCOPED_TRACE(testing::Message()
                         << (disabled ? "disabled" : "read-only") << ", input " << int(input));
            QLineEdit box;
            KeyFilter::Install(&box, QStringLiteral("0123456789E"), true, 8);
            box.show();
            box.setFocus();
            box.setText(QStringLiteral("12"));
            // The box is locked last: a disabled widget cannot take the focus, and the starting
            // "12" has to be in place beforehand.
            if (disabled)
                box.setEnabled(false);
            else
                box.setReadOnly(true);
            QApplication::clipboard()->setText(arriving);
            // Where the platform has a separate selection clipboard, a middle click pastes from
            // that one, so it must hold the text too or the round would have nothing to insert.
            if (QApplication::clipboard()->supportsSelection())
                QApplication::clipboard()->setText(arriving, QClipboard::Selection);
            QSignalSpy changed(&box, &QLineEdit::textChanged);
            switch (input) {
                case Input::CtrlV:
                    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
                    break;
                case Input::ShiftInsert:
                    QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
                    break;
                case Input::MiddleButton:
                    QTest::mouseClick(&box, Qt::MiddleButton);
                    break;
                case Input::MenuPaste: {
                    QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(2, 2),
                                           box.mapToGlobal(QPoint(2, 2)));
                    QApplication::sendEvent(&box, &open);
                    auto* menu = box.findChild<QMenu*>();
                    if (disabled) {
                        EXPECT_EQ(menu, nullptr);
                    }
                    // A menu is not required. If there is one, any Paste entry in it must be
                    // disabled, and triggering it must leave the box as it was.
                    if (!menu) break;
                    for (QAction* item : menu->actions()) {
                        if (!item->text().startsWith(QStringLiteral("&Paste"))) continue;
                        EXPECT_FALSE(item->isEnabled());
                        item->trigger();
                    }
                    menu->close();
                    break;
                }
                case Input::Drop: {
                    QMimeData data;
                    data.setText(arriving);
                    // The drop event goes straight to the box, without the drag events that
                    // precede it in real use.
                    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(&box, &drop);
                    break;
                }
                case Input::Compose: {
                    QInputMethodEvent compose;
                    compose.setCommitString(arriving);
                    QApplication::sendEvent(&box, &compose);
                    break;
                }
                case Input::LowerCaseKey:
                    // Without Shift this key types a lower-case e, which the filter has to
                    // convert; that path too must respect the locked box.
                    QTest::keyClick(&box, Qt::Key_E);
                    break;
            }
            EXPECT_EQ(box.text().toStdString(), "12");
            EXPECT_EQ(changed.count(), 0);
        }
    }
}

TEST(KeyFilterTest, DropsUpperCasesAndCuts) {
    QLineEdit dtmfBox, anyBox;
    const KeyFilter* dtmf = KeyFilter::Install(&dtmfBox, QStringLiteral("0123456789ABCD*#"), true, 7);
    // a becomes A, while E, the space and x are outside the set; the seventh admitted character is
    // the 3, so "456" is cut off.
    EXPECT_EQ(dtmf->Filter(QStringLiteral("1a*#e 9x23456")), QStringLiteral("1A*#923"));
    // A maximum length of 0 means no limit: all 11 digits pass and only the a is dropped.
    const KeyFilter* any = KeyFilter::Install(&anyBox, QStringLiteral("0123456789"), false, 0);
    EXPECT_EQ(any->Filter(QStringLiteral("12a345678901")), QStringLiteral("12345678901"));
    EXPECT_EQ(KeyFilter::Of(&dtmfBox), dtmf);
}

}  // namespace
}  // namespace q4
