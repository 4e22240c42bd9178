/*
 * Starts the main window on a prepared flash image, edits cells as a user would and compares the
 * saved file with the image from before the edit. EditFixture prepares the image and does the
 * comparison; EndingsDriver adds opening an editor, typing into it and ending the edit. Tables of
 * editors, endings, double clicks and pop-ups supply the parameters. An expected result lists the
 * bytes that differ, so a change anywhere else fails the case too. The last cases cover the
 * questions about unsaved changes, the tone box and a read from an emulated radio.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "k6/alignment/AdjMoreState.h"
#include "k6/alignment/frmAdjMore.h"
#include "k6/channels/ChGrid.h"
#include "k6/channels/ChInfoDef.h"
#include "k6/channels/ChannelMemory.h"
#include "k6/channels/NameCodec.h"
#include "k6/channels/frmChMem.h"
#include "k6/link/DatFile.h"
#include "k6/settings/ListGrids.h"
#include "k6/settings/SettingsPages.h"
#include "k6/tests/ImageDiff.h"
#include "k6/tests/shell_fixture.h"
#include "sim/k6radio/PlausibleRadio.h"
#include "sim/k6radio/RadioEmulator.h"

namespace k6::test {
namespace {

// A cell of any of the grids, in view coordinates.
QModelIndex cellAt(const QTableView* grid, int row, int col) {
    return grid->model()->index(row, col);
}

// The places the cases edit, with what the image holds there before.
constexpr int kCh = 3;           // RX = TX 146.52 MHz, no tones, options 0, no name
constexpr int kChNoTx = 4;       // RX 146.52 MHz, no TX
constexpr int kPhoneEntry = 2;   // empty
constexpr int kRadioPreset = 5;  // empty
constexpr int kToneEntry = 6;    // 1500.0 Hz 0.5 s, 3000.0 Hz 1.0 s, interval 0.3 s
constexpr int kToneEmpty = 4;    // empty
constexpr int kMenuRow = 1;      // no menu
// Grid columns count from 1, as do the channel numbers. ChGrid's own functions take them as they
// are, while a model index needs one less.
constexpr int kColCompander = 5;
constexpr int kColScanAdd = 6;

constexpr int kChTones = 5;  // RX = TX 146.52 MHz, RX tone 100.0, no TX tone
const QByteArray kRecord146 = QByteArray::fromHex("0020651400206514ffffffff00000000");
const QByteArray kRecord146NoTx = QByteArray::fromHex("00206514ffffffffffffffff00000000");
const QByteArray kRecord146Tones = QByteArray::fromHex("0020651400206514e803ffff00000000");

void put(std::size_t at, const QByteArray& bytes) {
    std::copy(bytes.begin(), bytes.end(), FlashImage().begin() + static_cast<std::ptrdiff_t>(at));
}

// The whole program started as a user starts it, English, with the channels and lists above;
// `before` is the image as a Save would store it before any edit of a case.
class EditFixture : public ShellFixture {
protected:
    // The settings file and the template must be in place before the main window starts, and the
    // test records go into the image after that.
    void SetUp() override {
        ShellFixture::SetUp();
        // QFile::copy does not overwrite, so a settings file from an earlier run has to go first.
        QFile::remove(SettingsFilePath());
        ASSERT_TRUE(QFile::copy(QStringLiteral(K6_SHIPPED_SETTINGS), SettingsFilePath()));
        // The copy takes over the permissions of its source, which may be read-only, while the
        // program needs to write its settings.
        QFile(SettingsFilePath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        writeTemplate();
        AdjMoreData().MenuNameList = {QStringLiteral("M0"), QStringLiteral("M1"), QStringLiteral("M2")};
        mdifrmMain& m = startMainWindow();
        put(ChRecordAddr(kCh), kRecord146);
        put(ChRecordAddr(kChNoTx), kRecord146NoTx);
        put(ChRecordAddr(kChTones), kRecord146Tones);
        // Phone numbers take 16 bytes an entry, names 8 with 7 of them used, FM presets 4 and
        // two-tone entries 8. With entries counted from 1, phone entry 2 has its number at 0xE160
        // and its name at 0xE2F8.
        put(0xE150 + 16 * (kPhoneEntry - 1), QByteArray(16, '\xFF'));
        put(0xE2F0 + 8 * (kPhoneEntry - 1), QByteArray(7, '\xFF'));
        put(0xE650 + 4 * (kRadioPreset - 1), QByteArray(4, '\xFF'));
        // Frequencies are in tenths of a hertz and times in tenths of a second: 98 3A is 15000, or
        // 1500.0 Hz, and 05 is 0.5 s. The second pair, 30 75 and 0A, gives 3000.0 Hz and 1.0 s,
        // and 03 is the interval of 0.3 s.
        put(0xE400 + 8 * (kToneEntry - 1), QByteArray::fromHex("983a0530750a035a"));
        put(0xE400 + 8 * (kToneEmpty - 1), QByteArray(8, '\xFF'));
        FlashImage()[0xEA7F + kMenuRow] = 0xFF;
        // Loading the views and storing them back can rewrite bytes of the image. The snapshot and
        // `before` are therefore taken afterwards; otherwise those rewrites would look like edits.
        SoftDisplay();
        ChInfoToIicDat();
        SaveFlashSnapshot();
        before = FlashImage();
        m.resize(1300, 900);
        m.activateWindow();
        // Clicks need a window that is really on the screen, with its cells laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
        dialogs.shownTexts.clear();
    }
    // The separate menu window is deleted before the base fixture clears up, and only where a case
    // has opened it.
    void TearDown() override {
        if (AdjMoreWindowExists()) delete &AdjMoreWindow();
        ShellFixture::TearDown();
    }

    frmChMem& ch() { return window->channelWindow(); }
    SettingsListGrids& lists() { return window->settingsPages().listGrids(); }
    // Several passes are made because handling one event can queue further ones, such as a focus
    // change followed by the closing of an editor.
    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }

    // What File > Save As stored, against the image before the case.
    Diff savedDiff() {
        // The old file is removed first, so a save that never happened is not hidden by the result
        // of an earlier one. Triggering the action directly leaves the focus where it is, so an
        // open editor is still open when the command starts.
        const QString file = path(QStringLiteral("saved.NDat"));
        QFile::remove(file);
        dialogs.fileAnswers = {file};
        window->mnuFileSaveAs->trigger();
        return readBack(file);
    }
    // ReadDatFile loads into the live flash image, so the edited image is set aside and put back
    // after the comparison. A file that is absent gives the pair -1, -1 and one that cannot be
    // read -2, -2; neither matches an expected result.
    Diff readBack(const QString& file) {
        if (!QFile::exists(file)) return {{-1, -1}};
        const FlashBytes edited = FlashImage();
        if (ReadDatFile(file) != DatFileResult::Ok) return {{-2, -2}};
        const Diff d = diff(before, FlashImage());
        FlashImage() = edited;
        return d;
    }

    FlashBytes before;
};

// ---- The editors

enum class Kind { Text, List };

struct Editor {
    const char* name;
    Kind kind;
    QString typed;  // Text: what is typed; List: letters typed to move in the list
    int downs;      // List: Down presses before the ending
    // Address and new value of each byte that changes. Typing 147 over 146.52 turns 00 20 65 14
    // into 00 00 70 14, so only the two middle bytes are listed.
    Diff stored;
};

// Where an editor lives, how to open it, and another cell of the same grid to click.
struct Place {
    // The grid also tells the driver how to act: the channel grid opens its editor on a click, and
    // the grid of the menu window has a window of its own to close.
    QTableView* grid;
    int row, col;  // view coordinates
    int otherRow, otherCol;
    QTabWidget* tabs;  // the tab strip holding the grid, and the tab to switch to
    int otherTab;
};

// The name picks the place by its beginning, see place(), and becomes part of the test's name, so
// it must be unique and free of spaces. The restore case further down takes entry 4 by its index,
// so a new editor belongs after it. Names are stored as table codes, padded with 0x3E for a space,
// and phone numbers as ASCII. A frequency typed into the empty two-tone entry also fills in its
// first time and its last byte.
const Editor kEditors[] = {
    {"ChannelRx", Kind::Text, "147", 0, {{0xC821, 0x00}, {0xC822, 0x70}}},
    {"ChannelTx", Kind::Text, "147", 0, {{0xC825, 0x00}, {0xC826, 0x70}}},
    {"ChannelName",
     Kind::Text,
     "ABCDEFG",
     0,
     {{0xD810, 0x0A},
      {0xD811, 0x0B},
      {0xD812, 0x0C},
      {0xD813, 0x0D},
      {0xD814, 0x0E},
      {0xD815, 0x0F},
      {0xD816, 0x10}}},
    {"ChannelCompander", Kind::List, "", 1, {{0xC82C, 0x10}}},
    {"PhoneBookCallId", Kind::Text, "555", 0, {{0xE160, 0x35}, {0xE161, 0x35}, {0xE162, 0x35}}},
    {"PhoneBookName",
     Kind::Text,
     "Bob",
     0,
     {{0xE2F8, 0x0B},
      {0xE2F9, 0x32},
      {0xE2FA, 0x25},
      {0xE2FB, 0x3E},
      {0xE2FC, 0x3E},
      {0xE2FD, 0x3E},
      {0xE2FE, 0x3E}}},
    {"FmPreset", Kind::List, "", 1, {{0xE660, 0x00}, {0xE661, 0x00}, {0xE662, 0x70}, {0xE663, 0x08}}},
    {"FmPresetTyped",
     Kind::List,
     "99.9",
     0,
     {{0xE660, 0x00}, {0xE661, 0x00}, {0xE662, 0x99}, {0xE663, 0x09}}},
    {"TwoToneFrequency",
     Kind::Text,
     "1500",
     0,
     {{0xE418, 0x98}, {0xE419, 0x3A}, {0xE41A, 0x03}, {0xE41F, 0x5A}}},
    {"TwoToneTime", Kind::List, "", 1, {{0xE42A, 0x06}}},
    {"TwoToneInterval", Kind::List, "", 2, {{0xE42E, 0x05}}},
    {"ParameterMenu", Kind::List, "", 2, {{0xEA80, 0x00}}},
};

enum class Ending { Return, Tab, ShiftTab, ClickOtherCell, ArrowKey, SwitchTab, CloseWindow, Esc };

// The text becomes the second half of the test's name, so each ending needs one of its own.
const char* endingName(Ending e) {
    switch (e) {
        case Ending::Return:
            return "Return";
        case Ending::Tab:
            return "Tab";
        case Ending::ShiftTab:
            return "ShiftTab";
        case Ending::ClickOtherCell:
            return "ClickOtherCell";
        case Ending::ArrowKey:
            return "ArrowKey";
        case Ending::SwitchTab:
            return "SwitchTab";
        case Ending::CloseWindow:
            return "CloseWindow";
        case Ending::Esc:
            return "Esc";
    }
    return "";
}

// Closing a window, or Esc, never stores an unconfirmed entry; every other ending does.
bool stores(Ending e) {
    return e != Ending::CloseWindow && e != Ending::Esc;
}

// Points into kEditors, which lasts for the whole run, so the cases can be copied freely.
struct EndingCase {
    const Editor* editor;
    Ending ending;
};

// The six text editors take all eight endings and the six lists seven, which makes 48 + 42 = 90
// cases.
std::vector<EndingCase> endingCases() {
    std::vector<EndingCase> cases;
    for (const Editor& e : kEditors)
        for (Ending end : {Ending::Return, Ending::Tab, Ending::ShiftTab, Ending::ClickOtherCell,
                           Ending::ArrowKey, Ending::SwitchTab, Ending::CloseWindow, Ending::Esc}) {
            // A list uses the arrow keys itself: they move in it (see the list cases below).
            if (end == Ending::ArrowKey && e.kind == Kind::List) continue;
            cases.push_back({&e, end});
        }
    return cases;
}

// Opens each editor as the user does, types into it and ends the edit.
class EndingsDriver : public EditFixture {
protected:
    // The one-based rows and columns become view coordinates here by taking one off. The other tab
    // must differ from the one that holds the grid, or switching would not leave the editor: tab 1
    // for the channel grid, tab 0 for the rest. A name that matches nothing else ends up at the
    // parameter menu.
    Place place(const QString& name) {
        frmChMem& w = ch();
        if (name.startsWith(QLatin1String("Channel"))) {
            const int c = name == "ChannelRx"     ? kColRx
                          : name == "ChannelTx"   ? kColTx
                          : name == "ChannelName" ? kColName
                                                  : kColCompander;
            return {w.vsfgGridCh, kCh - 1, c - 1, kCh - 1, kColScanAdd - 1, w.sstabSetMode, 1};
        }
        if (name.startsWith(QLatin1String("PhoneBook")))
            return {lists().vsfgGridPhoneBook,
                    kPhoneEntry - 1,
                    name == "PhoneBookName" ? 2 : 1,
                    7,
                    1,
                    w.sstabSetMode,
                    0};
        if (name.startsWith(QLatin1String("FmPreset")))
            return {lists().vsfgGridRadio, kRadioPreset - 1, 1, 9, 1, w.sstabSetMode, 0};
        if (name == "TwoToneFrequency")
            return {lists().vsfgGridTwoTone[0], kToneEmpty - 1, 1, 9, 3, w.sstabSetMode, 0};
        if (name == "TwoToneTime")
            return {lists().vsfgGridTwoTone[0], kToneEntry - 1, 2, 9, 3, w.sstabSetMode, 0};
        if (name == "TwoToneInterval")
            return {lists().vsfgGridTwoTone[0], kToneEntry - 1, 5, 9, 3, w.sstabSetMode, 0};
        frmAdjMore& page = AdjMoreWindow();
        return {page.vsfgGridMenu,
                kMenuRow - 1,
                1,
                5,
                1,
                page.findChild<QTabWidget*>(QStringLiteral("sstabAdjMore")),
                0};
    }

    // Brings the grid's page to the front and opens the editor as a click on the cell does.
    QWidget* open(const Place& p) {
        // The window has to be active before the editor opens, because the editor is found below
        // through the keyboard focus.
        QWidget* top = p.grid->window();
        top->show();
        top->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(top));
        // Walks from the grid up to its window and brings each page on the way to the front, as
        // pages can be nested. A page inside a tab widget is switched through that widget, so that
        // the tab strip follows.
        for (QWidget* at = p.grid; at && at->parentWidget(); at = at->parentWidget())
            if (auto* pages = qobject_cast<QStackedWidget*>(at->parentWidget())) {
                if (auto* tabs = qobject_cast<QTabWidget*>(pages->parentWidget()))
                    tabs->setCurrentWidget(at);
                else
                    pages->setCurrentWidget(at);
            }
        settle();
        const QModelIndex cell = cellAt(p.grid, p.row, p.col);
        // The cell's rectangle is read after scrolling, since before that it may lie outside the
        // visible part.
        p.grid->scrollTo(cell);
        const QPoint at = p.grid->visualRect(cell).center();
        // A single click opens the editor in the channel grid. The other grids are given the
        // current cell and told to edit it.
        if (p.grid == ch().vsfgGridCh) {
            QTest::mouseClick(p.grid->viewport(), Qt::LeftButton, {}, at);
        } else {
            p.grid->setFocus();
            p.grid->setCurrentIndex(cell);
            p.grid->edit(cell);
        }
        settle();
        // An open editor holds the focus, whichever grid it belongs to. This check does not stop
        // the test, so callers test the returned pointer themselves.
        QWidget* editor = QApplication::focusWidget();
        EXPECT_TRUE(qobject_cast<QLineEdit*>(editor) || qobject_cast<QComboBox*>(editor));
        return editor;
    }

    // Leaves the entry typed but not confirmed, so that the ending alone decides whether it is
    // stored. In a text box the old content is selected first and so replaced; in a list the
    // letters come before the Down presses, which then count from the entry reached.
    void enter(QWidget* editor, const Editor& e) {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->selectAll();
            QTest::keyClicks(line, e.typed);
            return;
        }
        if (!e.typed.isEmpty()) QTest::keyClicks(editor, e.typed);
        for (int i = 0; i < e.downs; ++i) QTest::keyClick(editor, Qt::Key_Down);
    }

    void end(QWidget* editor, const Place& p, Ending ending) {
        switch (ending) {
            case Ending::Return:
                QTest::keyClick(editor, Qt::Key_Return);
                break;
            case Ending::Tab:
                QTest::keyClick(editor, Qt::Key_Tab);
                break;
            case Ending::ShiftTab:
                // Qt reports Shift+Tab as a key of its own, Backtab, with Shift held.
                QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
                break;
            case Ending::ClickOtherCell: {
                QTest::mouseClick(p.grid->viewport(), Qt::LeftButton, {},
                                  p.grid->visualRect(cellAt(p.grid, p.otherRow, p.otherCol)).center());
                break;
            }
            // Reached by text editors only, because endingCases() leaves this ending out for
            // lists.
            case Ending::ArrowKey:
                QTest::keyClick(editor, Qt::Key_Down);
                break;
            case Ending::SwitchTab: {
                QTabBar* bar = p.tabs->tabBar();
                // A real click on the tab strip takes the focus along as a user's would, which
                // changing the current page in code might not do.
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(p.otherTab).center());
                break;
            }
            case Ending::CloseWindow:
                if (p.grid == AdjMoreWindow().vsfgGridMenu) {
                    AdjMoreWindow().close();
                } else {
                    // The channel window closes only when the program ends.
                    Shell().AppClosing = 1;
                    if (auto* sub = qobject_cast<QMdiSubWindow*>(ch().parentWidget())) sub->close();
                }
                break;
            case Ending::Esc:
                QTest::keyClick(editor, Qt::Key_Escape);
                break;
        }
        // Closing an editor and storing its entry may happen in queued events, so the result is
        // looked at only after these have run.
        settle();
    }
};

class EditEndings : public EndingsDriver, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EditEndings, SavedFileHoldsExactlyTheConfirmedEntry) {
    const Editor& e = *GetParam().editor;
    const Place p = place(QString::fromLatin1(e.name));
    QWidget* editor = open(p);
    ASSERT_NE(editor, nullptr);
    enter(editor, e);
    end(editor, p, GetParam().ending);
    // For an ending that does not store, the saved file must equal the image from before the edit,
    // so the expected difference is empty.
    const Diff expected = stores(GetParam().ending) ? e.stored : Diff{};
    EXPECT_EQ(show(savedDiff()), show(expected));
}

// Names the cases after editor and ending, for example ChannelRx_Return, so a failure says which
// pair broke.
INSTANTIATE_TEST_SUITE_P(EveryEditorEveryEnding, EditEndings, ::testing::ValuesIn(endingCases()),
                         [](const ::testing::TestParamInfo<EndingCase>& info) {
                             return std::string(info.param.editor->name) + "_" +
                                    endingName(info.param.ending);
                         });

// A pick with the mouse from the opened list is a choice: the edit ends at once, in every list.
TEST_F(EndingsDriver, MousePickFromAnOpenedListEndsTheEdit) {
    // The four edits follow one another in one run without a save between them, so the file at the
    // end must hold all of them together.
    for (const char* name : {"FmPreset", "TwoToneInterval", "ChannelCompander", "ParameterMenu"}) {
        const Place p = place(QString::fromLatin1(name));
        auto* list = qobject_cast<QComboBox*>(open(p));
        ASSERT_NE(list, nullptr) << name;
        list->showPopup();
        QAbstractItemView* view = list->view();
        // The list may open with a delay, and a click before it is visible would miss the entry.
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); })) << name;
        const QModelIndex entry = view->model()->index(1, 0);
        view->scrollTo(entry);
        // The text is read before the click, because picking the entry can close the list.
        const QString text = entry.data().toString();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
        settle();
        EXPECT_NE(QApplication::focusWidget(), list) << name;
        EXPECT_EQ(cellAt(p.grid, p.row, p.col).data(Qt::DisplayRole).toString(), text) << name;
    }
    EXPECT_EQ(show(savedDiff()), show(Diff{{0xE660, 0x00},
                                           {0xE661, 0x00},
                                           {0xE662, 0x70},
                                           {0xE663, 0x08},
                                           {0xE42E, 0x01},
                                           {0xC82C, 0x10},
                                           {0xEA80, 0x00}}));
}

// ---- Double clicks: each change reaches the image at once, so the language switch asks
// whether to save it (text 82), and the file saved then holds it.

struct DoubleClickCase {
    // Row and column count from 1 here, as ChGrid's functions take them directly.
    const char* name;
    int row, col;
    Diff stored;
};

// A double click on a tone cell takes over the tone of the other direction. Channel 5 has 100.0 on
// RX and none on TX, so the TX cell receives E8 03, while the RX cell receives FF FF and loses its
// tone. In the channel without TX all four frequency bytes change, from FF to 00 20 65 14.
const DoubleClickCase kDoubleClicks[] = {
    {"CompanderOffToOn", kCh, kColCompander, {{0xC82C, 0x10}}},
    {"EncodeToneTakesTheDecodeTone", kChTones, kColTxTone, {{0xC84A, 0xE8}, {0xC84B, 0x03}}},
    {"DecodeToneTakesTheEncodeTone", kChTones, kColRxTone, {{0xC848, 0xFF}, {0xC849, 0xFF}}},
    {"RxCopiedToTx", kChNoTx, kColTx, {{0xC834, 0x00}, {0xC835, 0x20}, {0xC836, 0x65}, {0xC837, 0x14}}},
    {"DefaultName",
     kCh,
     kColName,
     {{0xD810, 0x0C},
      {0xD811, 0x11},
      {0xD812, 0x49},
      {0xD813, 0x00},
      {0xD814, 0x00},
      {0xD815, 0x03},
      {0xD816, 0x3E}}},
};

class DoubleClickEdits : public EditFixture, public ::testing::WithParamInterface<DoubleClickCase> {
protected:
    // The second press of a double click lands on whatever the first click opened over the cell.
    void doubleClick(int r, int c) {
        ChGrid* grid = ch().vsfgGridCh;
        grid->scrollTo(grid->cellIndex(r, c));
        const QPoint at = grid->cellRect(r, c).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        settle();
        // The target starts as the bare grid. A visible tone box takes precedence with its text
        // line, then a focused editor inside the grid. The position is converted to the target's
        // own coordinates, so both clicks strike the same spot on the screen.
        QWidget* target = grid->viewport();
        if (ch().cboGridChCtdcs->isVisible())
            target = ch().cboGridChCtdcs->lineEdit();
        else if (QWidget* focused = QApplication::focusWidget();
                 focused && grid->viewport()->isAncestorOf(focused))
            target = focused;
        QTest::mouseDClick(target, Qt::LeftButton, {}, target->mapFrom(grid->viewport(), at));
        settle();
    }
};

TEST_P(DoubleClickEdits, LanguageSwitchAsksAndTheSavedFileHoldsTheChange) {
    const DoubleClickCase& c = GetParam();
    doubleClick(c.row, c.col);
    const QString file = path(QStringLiteral("before-restart.NDat"));
    // The answers must be ready before the action is triggered, as its dialogs come up while the
    // command is still running.
    dialogs.msgAnswers = {MsgResult::Yes, MsgResult::Ok};
    dialogs.fileAnswers = {file};
    window->mnuLangSel0->trigger();
    ASSERT_FALSE(dialogs.shownTexts.isEmpty());
    EXPECT_EQ(dialogs.shownTexts.first(), SoftFaceText(82));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(show(readBack(file)), show(c.stored));
}

// The grid is redrawn from the image when a band box is left: a double-click change stays.
TEST_F(EditFixture, DoubleClickChangeSurvivesARedrawFromTheImage) {
    frmChMem& w = ch();
    ChGrid* grid = w.vsfgGridCh;
    const QPoint at = grid->cellRect(kCh, kColCompander).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(QApplication::focusWidget(), Qt::LeftButton, {}, QPoint(2, 2));
    settle();
    const QString on = grid->cellText(kCh, kColCompander);
    // Makes sure that the double click did change the cell; otherwise the comparison after the
    // redraw would prove nothing.
    ASSERT_NE(on, ChInfo().descriptor(kColCompander, kChInfoDescRowFirstText));
    // Giving the focus to the band box and taking it away again is what causes the redraw.
    w.txtFreBand[1]->setFocus(Qt::MouseFocusReason);
    w.vsfgGridCh->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_EQ(grid->cellText(kCh, kColCompander), on);
    // Passing through the band box without typing must not add any byte to the change.
    EXPECT_EQ(show(savedDiff()), show(Diff{{0xC82C, 0x10}}));
}

INSTANTIATE_TEST_SUITE_P(EachDoubleClickEdit, DoubleClickEdits, ::testing::ValuesIn(kDoubleClicks),
                         [](const ::testing::TestParamInfo<DoubleClickCase>& info) {
                             return info.param.name;
                         });

// ---- Pop-ups and a window given up to another program while an entry is pending: the entry
// stays pending and File > Save As stores it.

enum class PopUp { MenuByMouse, MenuByKeyboard, ContextMenu, Reactivate };

const char* popUpName(PopUp p) {
    switch (p) {
        case PopUp::MenuByMouse:
            return "MenuByMouse";
        case PopUp::MenuByKeyboard:
            return "MenuByKeyboard";
        case PopUp::ContextMenu:
            return "ContextMenu";
        case PopUp::Reactivate:
            return "Reactivate";
    }
    return "";
}

struct Pending {
    const char* name;
    Diff stored;  // empty: the band limits, worked out from the image
};

// ToneBox and BandBox are opened by code of their own in makePending(); the other names must also
// occur in kEditors. A tone typed for RX in a channel without tones is stored for TX as well,
// hence E8 03 twice.
const Pending kPendings[] = {
    {"ChannelRx", {{0xC821, 0x00}, {0xC822, 0x70}}},
    {"ChannelCompander", {{0xC82C, 0x10}}},
    {"ToneBox", {{0xC828, 0xE8}, {0xC829, 0x03}, {0xC82A, 0xE8}, {0xC82B, 0x03}}},
    {"BandBox", {}},
    {"PhoneBookCallId", {{0xE160, 0x35}, {0xE161, 0x35}, {0xE162, 0x35}}},
    {"FmPreset", {{0xE660, 0x00}, {0xE661, 0x00}, {0xE662, 0x70}, {0xE663, 0x08}}},
    {"TwoToneTime", {{0xE42A, 0x06}}},
};

struct PopUpCase {
    const Pending* pending;
    PopUp popUp;
};

// Seven pending entries with four interruptions each make 28 cases.
std::vector<PopUpCase> popUpCases() {
    std::vector<PopUpCase> cases;
    for (const Pending& p : kPendings)
        for (PopUp u : {PopUp::MenuByMouse, PopUp::MenuByKeyboard, PopUp::ContextMenu, PopUp::Reactivate})
            cases.push_back({&p, u});
    return cases;
}

class PendingThroughPopUps : public EndingsDriver, public ::testing::WithParamInterface<PopUpCase> {
protected:
    // Leaves `focused` holding an entry not yet stored.
    QWidget* makePending(const QString& name) {
        // Returns the widget that holds the focus, which the pop-ups need as the receiver of their
        // keys and events. The entry is typed in full, but no key or click confirms it.
        frmChMem& w = ch();
        if (name == "ToneBox") {
            w.vsfgGridCh->scrollTo(w.vsfgGridCh->cellIndex(kCh, kColRxTone));
            QTest::mouseClick(w.vsfgGridCh->viewport(), Qt::LeftButton, {},
                              w.vsfgGridCh->cellRect(kCh, kColRxTone).center());
            settle();
            QLineEdit* line = w.cboGridChCtdcs->lineEdit();
            line->selectAll();
            QTest::keyClicks(line, QStringLiteral("100"));
            return line;
        }
        if (name == "BandBox") {
            QLineEdit* box = w.txtFreBand[1];
            box->setFocus(Qt::MouseFocusReason);
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("160"));
            return box;
        }
        // The search has to succeed, as the entry found is used without a further check.
        const Editor* e = nullptr;
        for (const Editor& x : kEditors)
            if (name == QLatin1String(x.name)) e = &x;
        QWidget* editor = open(place(name));
        enter(editor, *e);
        return editor;
    }

    // The two menu kinds go as far as choosing Save As, so they run the save themselves; the other
    // two only interrupt the edit. A failed ASSERT leaves just this function, and the caller goes
    // on to read the file.
    void popUp(PopUp kind, QWidget* focused) {
        mdifrmMain& m = *window;
        switch (kind) {
            case PopUp::MenuByMouse: {
                QMenuBar* bar = m.menuBar();
                QTest::mouseClick(bar, Qt::LeftButton, {},
                                  bar->actionGeometry(m.mnuFile->menuAction()).center());
                ASSERT_TRUE(QTest::qWaitFor([&m] { return m.mnuFile->isVisible(); }));
                QTest::mouseClick(m.mnuFile, Qt::LeftButton, {},
                                  m.mnuFile->actionGeometry(m.mnuFileSaveAs).center());
                break;
            }
            case PopUp::MenuByKeyboard:
                // Alt+F opens the File menu from the keyboard, and A then picks Save As in it.
                QTest::keyClick(focused, Qt::Key_F, Qt::AltModifier);
                ASSERT_TRUE(QTest::qWaitFor([&m] { return m.mnuFile->isVisible(); }));
                QTest::keyClick(m.mnuFile, Qt::Key_A);
                break;
            case PopUp::ContextMenu: {
                // The box's own menu, given up with Esc.
                QTimer::singleShot(0, [] {
                    if (QWidget* menu = QApplication::activePopupWidget())
                        QTest::keyClick(menu, Qt::Key_Escape);
                });
                QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                        focused->mapToGlobal(QPoint(2, 2)));
                QApplication::sendEvent(focused, &event);
                break;
            }
            case PopUp::Reactivate: {
                // A second window stands in for another program: it takes the activation, is
                // hidden again and is destroyed at the end of this block.
                QWidget other;
                other.resize(200, 100);
                other.show();
                other.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
                other.hide();
                m.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
                break;
            }
        }
        settle();
    }
};

TEST_P(PendingThroughPopUps, SaveAsStoresThePendingEntry) {
    const Pending& p = *GetParam().pending;
    QWidget* focused = makePending(QString::fromLatin1(p.name));
    ASSERT_NE(focused, nullptr);
    const QString file = path(QStringLiteral("saved.NDat"));
    QFile::remove(file);
    // The file name must be set before the pop-up, because the menu kinds already save inside
    // popUp().
    dialogs.fileAnswers = {file};
    popUp(GetParam().popUp, focused);
    if (GetParam().popUp != PopUp::MenuByMouse && GetParam().popUp != PopUp::MenuByKeyboard)
        window->mnuFileSaveAs->trigger();
    const Diff saved = readBack(file);
    Diff expected = p.stored;
    if (expected.empty()) {  // the VHF upper limit: 160 MHz
        // Which bytes differ depends on the limit that the template holds, so the expected result
        // is worked out on a copy of the image. The limit is stored like a frequency: 00 00 00 16
        // reads 16000000, or 160 MHz. An empty difference would let the case pass with nothing
        // saved, so it is ruled out.
        FlashBytes limits = before;
        const QByteArray vh = QByteArray::fromHex("00000016");
        std::copy(vh.begin(), vh.end(), limits.begin() + 0xE704);
        expected = diff(before, limits);
        ASSERT_FALSE(expected.empty());
    }
    EXPECT_EQ(show(saved), show(expected));
}

INSTANTIATE_TEST_SUITE_P(EachPendingEntryEachPopUp, PendingThroughPopUps, ::testing::ValuesIn(popUpCases()),
                         [](const ::testing::TestParamInfo<PopUpCase>& info) {
                             return std::string(info.param.pending->name) + "_" + popUpName(info.param.popUp);
                         });

// A pending band-box entry is applied before the commands that use the image, as a pending tone
// entry is; the exit asks about it.
TEST_F(EditFixture, PendingBandEntryIsAppliedBeforeExit) {
    QLineEdit* box = ch().txtFreBand[1];
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("160"));
    // Both questions are answered with No. The first comes up only because the typed limit has
    // already reached the image, and the image still holds it afterwards: 0x16 is the highest byte
    // of 160 MHz.
    dialogs.msgAnswers = {MsgResult::No, MsgResult::No};
    window->mnuExit->trigger();
    EXPECT_EQ(dialogs.shownTexts, (QStringList{SoftFaceText(82), SoftFaceText(73)}));
    EXPECT_EQ(box->text(), QStringLiteral("160.00000"));
    EXPECT_EQ(FlashImage()[0xE707], 0x16);
}

// Restore Default Setting replaces everything as Open does: with unsaved changes it asks Open's
// question first, and No keeps them; without changes it asks nothing.
TEST_F(EndingsDriver, RestoreDefaultAsksOnlyWhenThereAreUnsavedChanges) {
    const QString defaults = ProgramFile(kDefRadioSetFileName);
    QWidget* editor = open(place(QStringLiteral("PhoneBookCallId")));
    // Entry 4 is the phone number editor, matching the place opened just above. Return confirms
    // it, which leaves one unsaved change.
    enter(editor, kEditors[4]);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();

    dialogs.msgAnswers = {MsgResult::No};
    ch().settingsButton(0)->click();
    EXPECT_EQ(dialogs.shownTexts, QStringList{SoftFaceText(74)});
    EXPECT_NE(Shell().CurrentFilePath, defaults);
    // Besides checking that No kept the change, this saves the file, which is what the next step
    // relies on.
    EXPECT_EQ(show(savedDiff()), show(kEditors[4].stored));

    // Saved: nothing unsaved, nothing asked.
    dialogs.shownTexts.clear();
    ch().settingsButton(0)->click();
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
    EXPECT_EQ(Shell().CurrentFilePath, defaults);

    // A double-click change counts as well; Yes loads the defaults over it.
    ChGrid* grid = ch().vsfgGridCh;
    // Goes back to the saved state with the phone number in it and takes a fresh snapshot, so the
    // double click that follows is the one unsaved change.
    ASSERT_EQ(ReadDatFile(path(QStringLiteral("saved.NDat"))), DatFileResult::Ok);
    SoftDisplay();
    SaveFlashSnapshot();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(kCh, kColCompander).center());
    QTest::mouseDClick(QApplication::focusWidget(), Qt::LeftButton, {}, QPoint(2, 2));
    settle();
    dialogs.shownTexts.clear();
    dialogs.msgAnswers = {MsgResult::Yes};
    ch().settingsButton(0)->click();
    EXPECT_EQ(dialogs.shownTexts, QStringList{SoftFaceText(74)});
    // The phone number came from the saved file, so its absence shows that the defaults replaced
    // the whole image. Loading them must also leave nothing that counts as unsaved.
    EXPECT_EQ(FlashImage()[0xE160], 0xFF);
    EXPECT_FALSE(FlashChangedSinceSnapshot());
}

// The tone box's keys and list start from the tone it shows, whatever another channel showed.
TEST_F(EditFixture, ToneBoxArrowKeysStartFromTheShownTone) {
    frmChMem& w = ch();
    const auto openTone = [&](int r) {
        QTest::mouseClick(w.vsfgGridCh->viewport(), Qt::LeftButton, {},
                          w.vsfgGridCh->cellRect(r, kColRxTone).center());
        settle();
        ASSERT_TRUE(w.cboGridChCtdcs->isVisible());
    };
    // The first channel moves the box's list to its first tone. Had the box kept that position,
    // Down in the second channel would go on from there instead of from 100.0.
    openTone(kCh);
    QTest::keyClick(w.cboGridChCtdcs, Qt::Key_Down);  // from the no-tone entry to the first tone
    openTone(kChTones);
    EXPECT_EQ(w.cboGridChCtdcs->currentText(), QStringLiteral("100.0"));
    QTest::keyClick(w.cboGridChCtdcs, Qt::Key_Down);
    EXPECT_EQ(w.cboGridChCtdcs->currentText(), QStringLiteral("103.5"));
    QTest::keyClick(w.cboGridChCtdcs, Qt::Key_Up);
    QTest::keyClick(w.cboGridChCtdcs, Qt::Key_Up);
    EXPECT_EQ(w.cboGridChCtdcs->currentText(), QStringLiteral("97.4"));
}

// A read from the radio is no change of the user's, though the views' load rewrites bytes of
// what it read (list values beyond their lists and the like): no question afterwards.
TEST_F(EditFixture, ReadWithoutEditAsksNothing) {
    emu::RadioEmulator radio;
    ASSERT_TRUE(radio.start());
    emu::FillPlausibleRadio(radio);
    // Both values lie outside what the views can show: the time 0x65 is 101, or 10.1 s. The load
    // must therefore correct them, which produces the rewrite this case needs.
    radio.setFlash(0xEC0C, QByteArray(1, '\xFF'));                    // beyond its list
    radio.setFlash(0xE400, QByteArray::fromHex("983a6530750a035a"));  // a time above 10.0 s
    // The program finds the emulator through this variable, which ties port 15 to it, so both are
    // set before the read starts.
    qputenv("K6_COM15", radio.slaveName().toLocal8Bit());
    Link().CurrentPort = 15;
    frmCommun& c = FrmCommun();
    c.PrepareFor(CommunMode::Read);
    c.show();
    c.cmdRead->click();
    ASSERT_TRUE(dialogs.shownTexts.isEmpty()) << dialogs.shownTexts.join(u'|').toStdString();
    ASSERT_NE(FlashImage()[0xEC0C], 0xFF);  // the load did rewrite the image
    // The image differs from what the radio sent, yet no save question may come up: bytes
    // rewritten by the load must not count as changes.
    EXPECT_TRUE(window->SaveChangesFirst());
    EXPECT_TRUE(dialogs.shownTexts.isEmpty()) << dialogs.shownTexts.join(u'|').toStdString();
    radio.stop();
    // The variable belongs to the whole process and would otherwise still be set for later tests.
    qunsetenv("K6_COM15");
}

}  // namespace
}  // namespace k6::test
