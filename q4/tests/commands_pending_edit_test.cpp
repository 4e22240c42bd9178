// An entry left pending in a box or cell of the main window survives every pop-up (menu-bar
// menus by mouse and keyboard, a box's context menu) and a switch to another window, and the
// save that follows stores it: the saved file holds exactly the bytes the same entry stores when
// the user tabs out of it.
#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

#include <optional>

#include "q4/channels/ChannelPanel.h"
#include "q4/core/RadioImageFile.h"
#include "q4/tests/CommandsWindowFixture.h"
#include "q4/tests/ImageDiff.h"

namespace q4 {
namespace {

using test::Bytes;
using test::Changes;
using test::Diff;

constexpr int kChannel = 6;

// The values of these three enumerations index the tables in the Name functions, so an enumerator
// added or moved here needs the same change there.
enum class Entry { PanelName, PanelRx, PanelTx, GridName, GridRx, GridTx };
enum class Interruption { None, MenuByMouse, MenuByKeyboard, ContextMenu, OtherWindow };
enum class Finish { Tab, SaveAsByMouse, SaveAsByKeyboard, SaveAsShortcut };

// The table holds pointers to string literals, which outlive the call. PanelName is 0 and gives
// "panel name"; GridName is 3 and gives "grid name".
const char* Name(Entry e) {
    constexpr const char* names[] = {"panel name", "panel RX", "panel TX", "grid name", "grid RX", "grid TX"};
    return names[static_cast<int>(e)];
}
const char* Name(Interruption i) {
    constexpr const char* names[] = {"none", "menu by mouse", "menu by keyboard", "context menu",
                                     "other window"};
    return names[static_cast<int>(i)];
}
const char* Name(Finish f) {
    constexpr const char* names[] = {"Tab", "Save As by mouse", "Save As by Alt+F, A", "Ctrl+A"};
    return names[static_cast<int>(f)];
}

bool IsPanel(Entry e) {
    return e == Entry::PanelName || e == Entry::PanelRx || e == Entry::PanelTx;
}

class PendingEditTest : public test::CommandsWindowTest {
protected:
    // StartEntry replaces the window, so the panel is fetched at each use instead of being kept.
    ChannelPanel& P() { return *editor->Panel(); }

    // A fresh window on a channel in use, the entry typed but not committed. Returns the box.
    QLineEdit* StartEntry(Entry e, const QString& text) {
        // One test runs many cases, and each needs a window without traces of the last, so the
        // fixture is taken down and set up by hand. Pointers to the earlier window, its panel and
        // its boxes are invalid from here on; callers must use the box returned.
        TearDown();
        SetUp();
        MakeChannel(kChannel, QStringLiteral("438.0125"), QStringLiteral("OLD"));
        QString tx = QStringLiteral("438.0125");
        pane->SetCurrentCell(kChannel, kColTxFreq);
        pane->ApplyTxFrequency(tx);
        SaveImageSnapshot();
        // Taken after the channel is complete, so that comparing with it shows what the entry
        // stores and nothing of the preparation.
        before = RadioImage();
        QLineEdit* box = nullptr;
        if (IsPanel(e)) {
            pane->SetCurrentCell(kChannel, kColRxFreq);
            window->mnuSet_GUI->trigger();
            box = e == Entry::PanelName ? P().TxtChNameGUI
                  : e == Entry::PanelRx ? P().TxtRxFreqGUI
                                        : P().TxtTxFreqGUI;
            box->setFocus(Qt::MouseFocusReason);
        } else {
            // The three grid columns share one text editor, txtMemChannel; the column selected
            // before it opens decides what the entry means.
            const int column = e == Entry::GridName ? kColName : e == Entry::GridRx ? kColRxFreq : kColTxFreq;
            pane->SetCurrentCell(kChannel, column);
            pane->ShowCellEditor();
            box = pane->txtMemChannel;
        }
        QApplication::processEvents();
        box->selectAll();
        // Nothing takes the focus away after the keys, so the text stays in the box and the image
        // still equals the copy in before.
        QTest::keyClicks(box, text);
        return box;
    }

    QAction* MenuTitle(QMenu* menu) { return menu->menuAction(); }
    void ClickMenuTitle(QMenu* menu) {
        QMenuBar* bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(MenuTitle(menu)).center());
    }
    // A menu opens with a delay, so the click waits until it is visible; the item's position is
    // given in the menu's own coordinates.
    void ClickItem(QMenu* menu, QAction* item) {
        EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }
    // Esc until no pop-up is left and the menu bar has given the focus back. The offscreen
    // platform leaves a closed pop-up the active window, where a desktop gives the activation
    // back to the window at once; that is done here.
    void EscapePopups() {
        // Closing one pop-up may leave the menu bar or another pop-up holding the focus, so
        // several Esc keys can be needed. The limit of four ends the loop if the focus never
        // returns.
        for (int i = 0; i < 4; ++i) {
            QTest::qWait(10);
            if (!QApplication::activePopupWidget()) Reactivate(window.get());
            QWidget* target = QApplication::activePopupWidget();
            if (!target) target = QApplication::focusWidget();
            // This check has to come before the key: an Esc reaching the box itself would undo the
            // very entry whose survival is being tested.
            if (!target || target == expectedFocus_) break;
            QTest::keyClick(target, Qt::Key_Escape);
        }
    }
    // Activation may arrive later than the call that asks for it, so this waits until the window
    // reports itself active. A window already active is left alone.
    static void Reactivate(QWidget* w) {
        if (w->isActiveWindow()) return;
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->isActiveWindow(); }));
    }

    void Interrupt(Interruption how, QLineEdit* box) {
        // Set before any pop-up opens, because EscapePopups compares the focus with it to know
        // when to stop.
        expectedFocus_ = box;
        switch (how) {
            case Interruption::None:
                break;
            case Interruption::MenuByMouse:
                ClickMenuTitle(window->mnuTransfer);
                EXPECT_TRUE(QTest::qWaitFor([this] { return window->mnuTransfer->isVisible(); }));
                EscapePopups();
                break;
            case Interruption::MenuByKeyboard:
                // The key goes to the box, not to the menu bar, since that is where the user's
                // focus is when Alt+F is pressed.
                QTest::keyClick(box, Qt::Key_F, Qt::AltModifier);
                EXPECT_TRUE(QTest::qWaitFor([this] { return window->mnuFile->isVisible(); }));
                EscapePopups();
                break;
            case Interruption::ContextMenu: {
                // The event carries the box's centre twice, in the box's own coordinates and in
                // those of the screen, where the menu is placed.
                QContextMenuEvent menu(QContextMenuEvent::Mouse, box->rect().center(),
                                       box->mapToGlobal(box->rect().center()));
                QApplication::sendEvent(box, &menu);
                EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
                EscapePopups();
                break;
            }
            case Interruption::OtherWindow:
                // The widget has no parent, so it is a top-level window of its own and can take
                // the activation from the main window.
                other.resize(100, 100);
                other.show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&other));
                Reactivate(&other);
                QTest::qWait(10);
                Reactivate(window.get());
                other.hide();
                break;
        }
        QApplication::processEvents();
        // Whatever came between, the focus has to be back in the same box; otherwise the keys that
        // end the entry would not test a pending one.
        EXPECT_EQ(QApplication::focusWidget(), box);
    }

    // Ends the entry: Tab commits it; each save runs Save As to a file. Returns the saved image,
    // or the image itself after Tab.
    ImageBytes End(Finish how, QLineEdit* box) {
        // Tab writes no file, so the image in memory serves as the result. Both branches return
        // the same type, and callers compare either one with before.
        if (how == Finish::Tab) {
            QTest::keyClick(box, Qt::Key_Tab);
            QApplication::processEvents();
            return RadioImage();
        }
        const QString path = dir.filePath(QStringLiteral("saved.dat"));
        // The path is the same in each round. A file left from the last one could pass for a save
        // that never happened.
        QFile::remove(path);
        // The answer is queued before the command runs, because the file dialog asks for it in the
        // middle of the save.
        dialogs.fileAnswers.push_back(path);
        switch (how) {
            case Finish::SaveAsByMouse:
                ClickMenuTitle(window->mnuFile);
                ClickItem(window->mnuFile, window->mnuFile_SaveAs);
                break;
            case Finish::SaveAsByKeyboard:
                QTest::keyClick(box, Qt::Key_F, Qt::AltModifier);
                EXPECT_TRUE(QTest::qWaitFor([this] { return window->mnuFile->isVisible(); }));
                // Inside the open menu a plain A picks Save As, unlike the shortcut below, which
                // needs Ctrl and goes to the box.
                QTest::keyClick(window->mnuFile, Qt::Key_A);
                break;
            case Finish::SaveAsShortcut:
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                break;
            case Finish::Tab:
                break;
        }
        QApplication::processEvents();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "nothing saved";
            return {};
        }
        // The file is not compared as raw bytes but decoded first; an empty optional means that
        // its content could not be read as an image.
        const std::optional<ImageBytes> saved = DecodeDataFile(file.readAll());
        EXPECT_TRUE(saved.has_value());
        // The file must also equal the image in memory, so an entry that reached one but not the
        // other is noticed. After a failed decoding an empty image stands in, and the test goes on
        // to report the remaining cases.
        EXPECT_EQ(saved.value_or(ImageBytes{}), RadioImage());
        return saved.value_or(ImageBytes{});
    }

    QTemporaryDir dir;
    QWidget other;  // another application's window
    ImageBytes before{};
    QLineEdit* expectedFocus_ = nullptr;
};

TEST_F(PendingEditTest, AnEntryPendingThroughAPopUpOrAnotherWindowIsSaved) {
    struct Case {
        Entry entry;
        QString text;
        int field, size;  // the bytes the entry stores into, and nothing else
    };
    // Channels count from 1 and records from 0, so channel 6 starts five records, or 80 bytes,
    // after the base. Names are kept elsewhere and have an address of their own.
    const int record = kChannelRecordBase + (kChannel - 1) * kChannelRecordSize;
    const int name = ChannelNameAddress(kChannel);
    const Case cases[] = {
        {Entry::PanelName, QStringLiteral("ABC"), name, kChannelNameSize},
        {Entry::PanelRx, QStringLiteral("439.5"), record + kRecRxFreq, 4},
        {Entry::PanelTx, QStringLiteral("440.25"), record + kRecTxFreq, 4},
        {Entry::GridName, QStringLiteral("XYZ"), name, kChannelNameSize},
        {Entry::GridRx, QStringLiteral("439.5"), record + kRecRxFreq, 4},
        {Entry::GridTx, QStringLiteral("440.25"), record + kRecTxFreq, 4},
    };
    for (const Case& c : cases) {
        // The same entry ended by Tab, with nothing in between, is what every save must hold.
        QLineEdit* box = StartEntry(c.entry, c.text);
        const Diff expected = Changes(before, End(Finish::Tab, box));
        {
            SCOPED_TRACE(Name(c.entry));
            // If Tab stored nothing, each later comparison would hold even when the saves lost the
            // entry, so an empty difference is a failure.
            EXPECT_FALSE(expected.empty());
            // Each changed address has to lie inside the field's own bytes, the end excluded: a
            // receive frequency may touch its four bytes but not the transmit frequency beside it.
            for (const auto& [a, v] : expected)
                EXPECT_TRUE(a >= c.field && a < c.field + c.size) << std::hex << a;
        }
        // Six entries, five interruptions and three saves make 90 runs, each in a fresh window.
        // None is the plain case, which shows whether a failure comes from the interruption or
        // from the save.
        for (Interruption how : {Interruption::None, Interruption::MenuByMouse, Interruption::MenuByKeyboard,
                                 Interruption::ContextMenu, Interruption::OtherWindow}) {
            for (Finish end : {Finish::SaveAsByMouse, Finish::SaveAsByKeyboard, Finish::SaveAsShortcut}) {
                SCOPED_TRACE(testing::Message() << Name(c.entry) << ", " << Name(how) << ", " << Name(end));
                box = StartEntry(c.entry, c.text);
                Interrupt(how, box);
                // The text must still be as typed: a frequency committed too early would be
                // rewritten with five decimals, "439.50000" instead of "439.5".
                EXPECT_EQ(box->text(), c.text);
                EXPECT_EQ(Changes(before, End(end, box)), expected);
            }
        }
    }
}

// Every way of ending an entry in the channel grid's text editor or a panel box, then Save As:
// the file holds exactly what the entry stores when tabbed out of, and nothing after Esc.
TEST_F(PendingEditTest, EveryEndOfAnEntryIsSavedAsTabStoresItOrNotAtAllAfterEsc) {
    enum class Way { Return, ShiftTab, ClickElsewhere, SwitchView, Esc };
    const std::pair<Way, const char*> ways[] = {{Way::Return, "Return"},
                                                {Way::ShiftTab, "Shift+Tab"},
                                                {Way::ClickElsewhere, "click on another cell or box"},
                                                {Way::SwitchView, "switch between grid and panel"},
                                                {Way::Esc, "Esc"}};
    const std::pair<Entry, QString> entries[] = {
        {Entry::PanelName, QStringLiteral("ABC")},  {Entry::PanelRx, QStringLiteral("439.5")},
        {Entry::PanelTx, QStringLiteral("440.25")}, {Entry::GridName, QStringLiteral("XYZ")},
        {Entry::GridRx, QStringLiteral("439.5")},   {Entry::GridTx, QStringLiteral("440.25")},
    };
    for (const auto& [entry, text] : entries) {
        const Diff tabbed = Changes(before, End(Finish::Tab, StartEntry(entry, text)));
        for (const auto& [way, name] : ways) {
            SCOPED_TRACE(testing::Message() << Name(entry) << ", " << name);
            QLineEdit* box = StartEntry(entry, text);
            switch (way) {
                case Way::Return:
                    QTest::keyClick(box, Qt::Key_Return);
                    break;
                case Way::ShiftTab:
                    // Qt reports Shift+Tab as Key_Backtab, so the test sends that key together
                    // with the modifier.
                    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
                    break;
                case Way::ClickElsewhere:
                    if (IsPanel(entry)) {
                        // The click needs a box other than the one being edited: the receive box
                        // when the name is edited, the name box otherwise.
                        QLineEdit* other = box == P().TxtChNameGUI ? P().TxtRxFreqGUI : P().TxtChNameGUI;
                        QTest::mouseClick(other, Qt::LeftButton);
                    } else {
                        // Rows count from zero, so kChannel + 2 is row 8, channel 9, three rows
                        // below the edited one. visualRect answers in the coordinates of the
                        // viewport, which is why the click goes there and not to the grid.
                        const QRect cell = pane->ChannelGrid->visualRect(
                            pane->ChannelGrid->model()->index(kChannel + 2, kColRxFreq));
                        QTest::mouseClick(pane->ChannelGrid->viewport(), Qt::LeftButton, {}, cell.center());
                    }
                    break;
                case Way::SwitchView:
                    // The same switch works in both directions: from a panel box it returns to the
                    // grid, from the grid's editor it opens the panel.
                    window->mnuSet_GUI->trigger();
                    break;
                case Way::Esc:
                    QTest::keyClick(box, Qt::Key_Escape);
                    break;
            }
            QApplication::processEvents();
            dialogs.fileAnswers.push_back(dir.filePath(QStringLiteral("ended.dat")));
            // By now the entry has ended, so the save is called directly instead of through the
            // menu; what is tested is how the entry ended.
            ASSERT_TRUE(window->mnuFile_SaveAs_Click());
            QFile file(dir.filePath(QStringLiteral("ended.dat")));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const std::optional<ImageBytes> saved = DecodeDataFile(file.readAll());
            ASSERT_TRUE(saved.has_value());
            // After Esc the file must equal the image from before the entry, which is an empty
            // difference; the other four ways must store what Tab stores.
            EXPECT_EQ(Changes(before, *saved), way == Way::Esc ? Diff{} : tabbed);
        }
    }
}

// The menu shortcuts act from the grid's text editor as from the panel: the entry ends as Tab
// ends it, then the command runs on it. The editor's own channel keys still copy, paste and
// clear the channel.
TEST_F(PendingEditTest, MenuShortcutsFromTheGridEditorRunOnTheEndedEntry) {
    enum class Shortcut { Save, SaveAs, ExitYes, ExitNo, ExitCancel };
    struct Case {
        const char* name;
        Shortcut shortcut;
        Qt::Key key;
        std::optional<MsgResult> answer;  // to the question whether to save
        bool saves;
        bool closes;
    };
    // The two flags are independent: Yes saves and closes, No closes without a file, and Cancel
    // does neither. The plain saves ask no question and leave the window open.
    const Case cases[] = {
        {"Ctrl+S", Shortcut::Save, Qt::Key_S, std::nullopt, true, false},
        {"Ctrl+A", Shortcut::SaveAs, Qt::Key_A, std::nullopt, true, false},
        {"Ctrl+X, Yes", Shortcut::ExitYes, Qt::Key_X, MsgResult::Yes, true, true},
        {"Ctrl+X, No", Shortcut::ExitNo, Qt::Key_X, MsgResult::No, false, true},
        {"Ctrl+X, Cancel", Shortcut::ExitCancel, Qt::Key_X, MsgResult::Cancel, false, false},
    };
    const std::pair<Entry, QString> entries[] = {
        {Entry::GridName, QStringLiteral("XYZ")},
        {Entry::GridRx, QStringLiteral("439.5")},
        {Entry::GridTx, QStringLiteral("440.25")},
    };
    for (const auto& [entry, text] : entries) {
        const Diff tabbed = Changes(before, End(Finish::Tab, StartEntry(entry, text)));
        ASSERT_FALSE(tabbed.empty());
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << Name(entry) << ", " << c.name);
            // The new window is needed in each round, as the Yes and No cases close theirs.
            QLineEdit* box = StartEntry(entry, text);
            const QString path = dir.filePath(QStringLiteral("shortcut.dat"));
            QFile::remove(path);
            // The list is replaced, not added to, because cases that end without a file dialog
            // leave their answer unused. The path reaches the program in no other way, so Ctrl+S
            // also has to ask for it here.
            dialogs.fileAnswers = {path};
            dialogs.shownTexts.clear();
            if (c.answer) dialogs.msgAnswers = {*c.answer};
            QTest::keyClick(box, c.key, Qt::ControlModifier);
            QApplication::processEvents();
            EXPECT_FALSE(pane->txtMemChannel->isVisible());
            // This holds for No and Cancel too: the entry goes into the image before the question
            // is asked, and the answer decides only about the file and the window.
            EXPECT_EQ(Changes(before, RadioImage()), tabbed);
            EXPECT_EQ(dialogs.shownTexts,
                      c.answer ? QStringList{QStringLiteral("File hasn't been saved, save it now?")}
                               : QStringList{});
            EXPECT_EQ(window->isVisible(), !c.closes);
            EXPECT_EQ(QFile::exists(path), c.saves);
            QFile file(path);
            // Cases without a save have no file to read. For the others its existence was checked
            // just above.
            if (!c.saves || !file.open(QIODevice::ReadOnly)) continue;
            const std::optional<ImageBytes> saved = DecodeDataFile(file.readAll());
            ASSERT_TRUE(saved.has_value());
            EXPECT_EQ(Changes(before, *saved), tabbed);
        }
    }

    // Ctrl+C copies the channel under the editor, Ctrl+D clears it and Ctrl+V brings it back.
    QLineEdit* box = StartEntry(Entry::GridName, QStringLiteral("XYZ"));
    // The open entry is ended before the copy is taken, so the copied channel carries the new name
    // XYZ and not OLD.
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    const Bytes copied = test::Record(kChannel);
    EXPECT_EQ(GetChannelName(kChannel), QStringLiteral("XYZ    "));
    EXPECT_TRUE(window->mnuEdit_Paste->isEnabled());
    // Copying moves the current cell to the receive frequency, so the name cell is chosen again
    // and its editor reopened for the next key to start from the text editor.
    pane->SetCurrentCell(kChannel, kColName);
    pane->ShowCellEditor();
    dialogs.msgAnswers = {MsgResult::Yes};
    QTest::keyClick(pane->txtMemChannel, Qt::Key_D, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(test::Record(kChannel), Bytes(kChannelRecordSize, 0xFF));
    pane->SetCurrentCell(kChannel, kColName);
    pane->ShowCellEditor();
    QTest::keyClick(pane->txtMemChannel, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    // The record and the name are stored in different places of the image, so both are checked: a
    // paste that brought back only the record would leave the name blank.
    EXPECT_EQ(test::Record(kChannel), copied);
    EXPECT_EQ(GetChannelName(kChannel), QStringLiteral("XYZ    "));
}

}  // namespace
}  // namespace q4
