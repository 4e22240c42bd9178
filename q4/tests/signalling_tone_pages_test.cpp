/*
 * Drives the 2-tone and 5-tone pages of the signalling dialog with clicks and keys, and checks the
 * cells shown and the bytes stored. A typical case loads a settled image, pokes bytes if it needs
 * them, opens the dialog on a page, edits, and saves. Edits live in the widgets until the save, so
 * the tests compare the image with a copy both before and after that step. Image, model code and
 * language are global state, which the fixture sets anew for each test.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "q4/channels/FloatingCellEditor.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/signalling/FiveTonePage.h"
#include "q4/signalling/FrmOpSign.h"
#include "q4/signalling/TwoTonePage.h"
#include "q4/tests/ImageDiff.h"
#include "q4/tests/LayoutCheck.h"
#include "q4/tests/ScriptedDialogs.h"

namespace q4 {
namespace {

using test::Changes;
using test::Diff;
using test::Writes;

// Builds the expected diff for bytes that were all 0xFF before. A 0xFF in the list means the byte
// stays as it is, so it gets no entry but still takes up its address. For bytes with another old
// value the diff has to be built differently.
Diff Erased(int addr, std::initializer_list<int> after) {
    Diff d;
    for (int v : after) {
        if (v != 0xFF) d[addr] = {0xFF, v};
        ++addr;
    }
    return d;
}

// The dialog for a 2-tone/5-tone radio over the default image, on the page under test. The
// image starts as one Save of the dialog leaves it, so a diff shows only what a case changed.
class TonePagesTest : public ::testing::Test {
public:
    // The helpers are public because the case lambdas receive a TonePagesTest&, and C++ denies
    // access to protected members through a reference to the base class, even inside a derived
    // test.
    void SetUp() override {
        SetLanguageIndex(0);
        Fresh();
    }
    void Fresh() {
        LoadDefaultImage();
        // The model is set before the dialog is built, so that the dialog is made for a radio with
        // these pages.
        ModelCode() = kModelTwoFiveTone;
        FrmOpSign settle;
        settle.CmdOps_Click(0);
    }
    // Runs even when an assertion ended the test early. After a loop that already destroyed its
    // dialog this does nothing.
    void TearDown() override { dialog.reset(); }

    // Bytes for the dialog to load must be poked before this call. Without a node the dialog stays
    // on its first page. A failed ASSERT in here ends this function, not the test that called it.
    void Open(const char* node = nullptr) {
        // The new dialog is built before the assignment destroys an old one, so tests that open
        // several reset the pointer first to avoid having two alive.
        dialog = std::make_unique<FrmOpSign>();
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        if (node) dialog->SelectNode(QString::fromLatin1(node));
        // Copied last, so pokes made before opening belong to the baseline and stay out of the
        // diff.
        before = RadioImage();
    }
    void Poke(int addr, std::initializer_list<int> bytes) {
        for (int b : bytes) RadioImage()[addr++] = static_cast<uint8_t>(b);
    }
    // Button 0 saves, button 1 resets the fields, and button 2 leaves without saving.
    void Save() { dialog->CmdOps_Click(0); }
    Diff Changed() const { return Changes(before, RadioImage()); }

    TwoTonePage& two() { return *dialog->TwoTone; }
    FiveTonePage& five() { return *dialog->FiveTone; }
    QTableWidget* grid(int g) { return two().Grid2Tone[g]; }
    QLineEdit* editor(int g) { return two().Txt2T[g]->TextBox(); }
    QString cell(QTableWidget* t, int r, int c) { return t->item(r, c)->text(); }
    // Starts at column 1 because column 0 holds no editable value, so the first text in the list
    // belongs to column 1.
    QStringList row(QTableWidget* t, int r) {
        QStringList cells;
        for (int c = 1; c < t->columnCount(); ++c) cells << cell(t, r, c);
        return cells;
    }
    // A click on a cell as the user makes it: press makes it current, release opens the editor.
    void Click(QTableWidget* t, int r, int c) {
        // visualItemRect answers in viewport coordinates, which is why the click goes to the
        // viewport and not to the table. The cell has to be on the visible tab.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(r, c)).center());
    }
    void TwoToneTab(int g) {
        two().Tab2T->setCurrentIndex(g);
        // Lets the tab switch and its layout finish, so that a click that follows finds the cells
        // in their final places.
        QApplication::processEvents();
    }
    // Types into the 2-tone cell (r, c) by a click, the text, and Enter.
    void Enter2T(int g, int r, int c, const QString& text) {
        // The text lands in whichever cell the editor opens on, which for the B tone or gap of an
        // empty row is the A tone. Rows therefore have to be filled from left to right.
        TwoToneTab(g);
        Click(grid(g), r, c);
        // Selects the old text so that typing replaces it instead of adding to it.
        editor(g)->selectAll();
        QTest::keyClicks(editor(g), text);
        QTest::keyClick(editor(g), Qt::Key_Return);
    }

    test::ScriptedDialogs dialogs;
    std::unique_ptr<FrmOpSign> dialog;
    ImageBytes before{};
};

TEST_F(TonePagesTest, TwoToneEditsChangeExactlyTheirBytes) {
    struct Case {
        const char* name;
        std::function<void(TonePagesTest&)> edit;
        Diff expected;
    };
    // Tones are stored as tenths of a hertz in two bytes, high byte first: 1000.0 Hz is 10000, or
    // 27 10. An encode entry takes five bytes from 0xC50 (A, B, gap), a decode entry six from
    // 0xCB0 (A, B, group call). Row 3 of the encode grid thus starts at 0xC50 + 5 * 2 = 0xC5A.
    const Case cases[] = {
        {"encode A then B fills the gap",
         [](TonePagesTest& t) {
             t.Enter2T(0, 3, 1, QStringLiteral("1000"));
             EXPECT_EQ(t.grid(0)->currentColumn(), 2);
             // Entering the B tone also fills the empty gap with 100, the 0x64 at the end of the
             // expected bytes.
             t.Enter2T(0, 3, 2, QStringLiteral("2000"));
             EXPECT_EQ(t.row(t.grid(0), 3), (QStringList{"1000.0", "2000.0", "100"}));
         },
         Erased(0xC5A, {0x27, 0x10, 0x4E, 0x20, 0x64})},
        {"tones brought into range, gap 300 kept below the empty mark",
         [](TonePagesTest& t) {
             // The limits are 288.5 and 3000.0 Hz, stored as 2885 (0B 45) and 30000 (75 30). The
             // gap has one byte in which 0xFF means empty, so 300 ends at 254.
             t.Enter2T(0, 1, 1, QStringLiteral("100"));
             t.Enter2T(0, 1, 2, QStringLiteral("5000"));
             t.Enter2T(0, 1, 3, QStringLiteral("300"));
             EXPECT_EQ(t.row(t.grid(0), 1), (QStringList{"288.5", "3000.0", "254"}));
             EXPECT_EQ(t.grid(0)->currentRow(), 2);
             EXPECT_EQ(t.grid(0)->currentColumn(), 1);
         },
         Erased(0xC50, {0x0B, 0x45, 0x75, 0x30, 0xFE})},
        {"comma as the decimal point on the last encode row",
         [](TonePagesTest& t) { t.Enter2T(0, 10, 1, QStringLiteral("1234,5")); },
         Erased(0xC50 + 5 * 9, {0x30, 0x39})},
        {"decode group call alone",
         [](TonePagesTest& t) {
             // With a group call and no tones, A and B show "-" and are stored as zeros, which
             // differs from the 0xFF of an unused entry. 1500.0 Hz becomes 3A 98.
             t.Enter2T(1, 2, 3, QStringLiteral("1500"));
             EXPECT_EQ(t.row(t.grid(1), 2), (QStringList{"-", "-", "1500.0"}));
         },
         Erased(0xCB6, {0x00, 0x00, 0x00, 0x00, 0x3A, 0x98})},
        {"decode A copied to B",
         [](TonePagesTest& t) {
             // A alone is not left half filled on a decode row: B takes the same value, and 25004
             // (61 AC) is stored twice.
             t.Enter2T(1, 8, 1, QStringLiteral("2500,4"));
             EXPECT_EQ(t.row(t.grid(1), 8), (QStringList{"2500.4", "2500.4", ""}));
         },
         Erased(0xCB0 + 6 * 7, {0x61, 0xAC, 0x61, 0xAC})},
        {"Esc and a non-number leave nothing",
         [](TonePagesTest& t) {
             t.TwoToneTab(0);
             t.Click(t.grid(0), 2, 1);
             QTest::keyClicks(t.editor(0), QStringLiteral("1234"));
             QTest::keyClick(t.editor(0), Qt::Key_Escape);
             EXPECT_TRUE(t.dialog->isVisible());
             EXPECT_FALSE(t.two().Txt2T[0]->IsOpen());
             // Two decimal points make no number, so the commit leaves the cell empty instead of
             // clamping it to a limit.
             t.Enter2T(0, 2, 1, QStringLiteral("1.2.3"));
             EXPECT_EQ(t.row(t.grid(0), 2), (QStringList{"", "", ""}));
         },
         {}},
    };
    for (const Case& c : cases) {
        // Each case gets its own image, since the save of the case before has changed it.
        Fresh();
        Open("C3");
        c.edit(*this);
        EXPECT_EQ(Changed(), Diff{}) << c.name << ": the image changed before Save";
        Save();
        EXPECT_EQ(Changed(), c.expected) << c.name;
        dialog.reset();
    }
}

TEST_F(TonePagesTest, TwoToneEditorOpensWhereTheEntryAllowsAndTypingStartsIt) {
    Poke(0xCBC, {0x00, 0x00, 0x00, 0x00, 0x27, 0x10});  // decode entry 3: "-", "-", group call
    Open("C3");
    // Encode: the gap and the B tone of an empty row open on the A tone.
    for (int col : {2, 3}) {
        // Row 4 is empty, so neither later column can be filled yet and the editor moves to the
        // first one.
        Click(grid(0), 4, col);
        EXPECT_TRUE(two().Txt2T[0]->IsOpen());
        EXPECT_EQ(grid(0)->currentColumn(), 1) << col;
        // Six characters are enough for the longest tone in range, such as 3000.0.
        EXPECT_EQ(editor(0)->maxLength(), 6);
        QTest::keyClick(editor(0), Qt::Key_Escape);
        EXPECT_FALSE(two().Txt2T[0]->IsOpen());
        EXPECT_EQ(grid(0)->currentRow(), 4);  // Esc leaves the cursor where it was
        EXPECT_EQ(grid(0)->currentColumn(), 1);
    }
    // A digit typed on the grid opens the editor with it; letters do nothing.
    grid(0)->setCurrentCell(5, 1);
    grid(0)->setFocus();
    QTest::keyClicks(grid(0), QStringLiteral("x"));
    EXPECT_FALSE(two().Txt2T[0]->IsOpen());
    EXPECT_EQ(grid(0)->currentRow(), 5);
    QTest::keyClicks(grid(0), QStringLiteral("9"));
    ASSERT_TRUE(two().Txt2T[0]->IsOpen());
    QTest::keyClicks(editor(0), QStringLiteral("00a."));  // the tone editor takes 0-9 . ,
    EXPECT_EQ(editor(0)->text(), QStringLiteral("900."));
    QTest::keyClick(editor(0), Qt::Key_Return);
    // Enter moved the cursor on to the B tone, so this digit opens the editor there and the row
    // gets both tones. The gap needs them before it can be edited.
    QTest::keyClicks(grid(0), QStringLiteral("1"));
    QTest::keyClicks(editor(0), QStringLiteral("200"));
    QTest::keyClick(editor(0), Qt::Key_Return);
    // The gap editor takes three digits.
    Click(grid(0), 5, 3);
    EXPECT_EQ(grid(0)->currentColumn(), 3);
    EXPECT_EQ(editor(0)->maxLength(), 3);
    // The gap takes digits alone: the point is refused, and the 4 finds the box full.
    QTest::keyClicks(editor(0), QStringLiteral("1.234"));
    EXPECT_EQ(editor(0)->text(), QStringLiteral("123"));
    QTest::keyClick(editor(0), Qt::Key_Escape);

    // Decode: the B tone of a "-" row opens on the A tone, which shows empty and stays "-".
    TwoToneTab(1);
    Click(grid(1), 3, 2);
    EXPECT_EQ(grid(1)->currentColumn(), 1);
    EXPECT_EQ(editor(1)->text(), QString());
    EXPECT_EQ(editor(1)->maxLength(), 6);
    QTest::keyClick(editor(1), Qt::Key_Return);
    EXPECT_EQ(row(grid(1), 3), (QStringList{"-", "-", "1000.0"}));
    EXPECT_EQ(grid(1)->currentColumn(), 2);
    // Enter on a grid moves its own cursor, whichever grid was edited last.
    TwoToneTab(0);
    // Enter walks along a row here, unlike a move down the column, and then on to the first tone
    // of the next row. From the last cell there is nowhere to go, so the cursor stays.
    grid(0)->setCurrentCell(10, 3);
    grid(0)->setFocus();
    QTest::keyClick(grid(0), Qt::Key_Return);
    EXPECT_EQ(grid(0)->currentRow(), 10);
    EXPECT_EQ(grid(0)->currentColumn(), 3);
    grid(0)->setCurrentCell(4, 3);
    QTest::keyClick(grid(0), Qt::Key_Return);
    EXPECT_EQ(grid(0)->currentRow(), 5);
    EXPECT_EQ(grid(0)->currentColumn(), 1);
}

TEST_F(TonePagesTest, TwoToneLoaderShapesRowsAndSaveWritesWhatItShows) {
    // Entries 1 and 2 hold the same bytes on purpose. The first is shown as stored, 10.0 and
    // 3225.5, while the second is brought into range as 288.5 and 3000.
    Poke(0xC50, {0x00, 0x64, 0x7D, 0xFF, 0x32});  // entry 1: 10.0 Hz, 3225.5 Hz, 50 ms
    Poke(0xC55, {0x00, 0x64, 0x7D, 0xFF, 0x32});  // entry 2: the same
    Poke(0xC5A, {0x27, 0x10, 0xFF, 0xFF, 0x64});  // entry 3: a gap with no B tone
    // Two decode entries in mixed states: a group call without tones, and one whose A value 0x8000
    // loads as empty while its B value of 0.5 Hz is raised to 288.5.
    Poke(0xCB0, {0xFF, 0xFF, 0xFF, 0xFF, 0x27, 0x10});
    Poke(0xCB6, {0x80, 0x00, 0x00, 0x05, 0x00, 0x00});
    Open("C3");
    EXPECT_EQ(row(grid(0), 1), (QStringList{"10.0", "3225.5", "50"}));
    EXPECT_EQ(row(grid(0), 2), (QStringList{"288.5", "3000", "50"}));
    EXPECT_EQ(row(grid(0), 3), (QStringList{"1000.0", "", ""}));
    EXPECT_EQ(row(grid(1), 1), (QStringList{"-", "-", "1000.0"}));
    EXPECT_EQ(row(grid(1), 2), (QStringList{"", "288.5", "-"}));
    EXPECT_EQ(RadioImage(), before) << "loading wrote the image";
    Save();
    // Entry 1 is missing from the expected diff because its out-of-range tones go back unchanged;
    // entry 2 gets the limits it displayed.
    Diff expected = Writes(0xC55, {0x00, 0x64, 0x7D, 0xFF}, {0x0B, 0x45, 0x75, 0x30});
    // The last byte of entry 3: a gap without a B tone is not shown, so saving clears it.
    expected[0xC5E] = {0x64, 0xFF};
    // The "-" shown for the missing tones is written as zeros, replacing the 0xFF bytes they were
    // loaded from.
    for (auto [a, v] : Writes(0xCB0, {0xFF, 0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00, 0x00})) expected[a] = v;
    for (auto [a, v] : Writes(0xCB6, {0x80, 0x00, 0x00, 0x05}, {0xFF, 0xFF, 0x0B, 0x45})) expected[a] = v;
    EXPECT_EQ(Changed(), expected);
}

TEST_F(TonePagesTest, FiveToneEditsChangeExactlyTheirBytes) {
    struct Case {
        const char* name;
        std::function<void(TonePagesTest&)> edit;
        Diff expected;
    };
    // An ID row takes six bytes from 0xEA0: the position of the standard in the list, then five
    // digits with one byte each. Row 8 therefore starts at 0xEA0 + 6 * 7.
    const Case cases[] = {
        {"ZVEI1 on an empty ID row",
         [](TonePagesTest& t) {
             QTableWidget* g = t.five().Grid5Tone;
             t.Click(g, 1, 1);
             // The ASSERT leaves just this lambda, so the image checks of the loop still run
             // afterwards.
             ASSERT_TRUE(t.five().Cbo5T->IsOpen());
             EXPECT_EQ(t.five().Cbo5T->List()->currentText(), QStringLiteral("CCIR1"));
             t.five().Cbo5T->List()->setCurrentIndex(6);
             QTest::keyClick(t.five().Cbo5T->List(), Qt::Key_Return);
             EXPECT_EQ(t.cell(g, 1, 1), QStringLiteral("ZVEI1"));
             // Choosing a standard on an empty row also fills in the ID 12345, so a row never has
             // a standard alone after this edit.
             EXPECT_EQ(t.cell(g, 1, 2), QStringLiteral("12345"));
             EXPECT_EQ(g->currentColumn(), 2);
         },
         Erased(0xEA0, {0x06, 0x01, 0x02, 0x03, 0x04, 0x05})},
        {"a short ID typed on the last row",
         [](TonePagesTest& t) {
             QTableWidget* g = t.five().Grid5Tone;
             g->setCurrentCell(8, 2);
             g->setFocus();
             QTest::keyClicks(g, QStringLiteral("1"));
             // The e is no ID digit and is dropped. On commit the remaining 12 is filled up with A
             // to five digits, and the empty standard becomes CCIR1, stored as 0.
             QTest::keyClicks(t.five().Txt5T->TextBox(), QStringLiteral("2e"));
             QTest::keyClick(t.five().Txt5T->TextBox(), Qt::Key_Return);
             EXPECT_EQ(t.cell(g, 8, 1), QStringLiteral("CCIR1"));
             EXPECT_EQ(t.cell(g, 8, 2), QStringLiteral("12AAA"));
             EXPECT_EQ(g->currentRow(), 8);
         },
         Erased(0xEA0 + 6 * 7, {0x00, 0x01, 0x02, 0x0A, 0x0A, 0x0A})},
        {"wait-up code and the two lists",
         [](TonePagesTest& t) {
             QLineEdit* box = t.five().Txt5Tone2[2];
             box->setFocus();
             // Letters turn into capitals and the box stops at seven digits, so c and d are lost.
             // The code is stored with 0x0E in front, eight bytes in all.
             QTest::keyClicks(box, QStringLiteral("12345abcd"));
             EXPECT_EQ(box->text(), QStringLiteral("12345AB"));
             QTest::keyClick(box, Qt::Key_Return);
             EXPECT_TRUE(t.dialog->CmdOps[0]->hasFocus());
             t.five().Cbo5Tone[1]->setCurrentIndex(3);
             t.five().Cbo5Tone[2]->setCurrentIndex(4);
         },
         [] {
             // The two list bytes are added by hand because they start as 1 and 0, not as the 0xFF
             // that Erased assumes.
             Diff d = Erased(0xE80, {0x0E, 0x01, 0x02, 0x03, 0x04, 0x05, 0x0A, 0x0B});
             d[0xD22] = {0x01, 0x03};
             d[0xD23] = {0x00, 0x04};
             return d;
         }()},
    };
    for (const Case& c : cases) {
        Fresh();
        Open("C4");
        c.edit(*this);
        EXPECT_EQ(Changed(), Diff{}) << c.name << ": the image changed before Save";
        Save();
        EXPECT_EQ(Changed(), c.expected) << c.name;
        dialog.reset();
    }
}

TEST_F(TonePagesTest, FiveToneLoadsClampsAndStoresShortCodesWhole) {
    // Neither value is a valid list position. The first falls back to entry 1 and the second to
    // entry 0, and saving writes these.
    Poke(0xD22, {0x07, 0x09});
    Poke(0xE70, {0x0E, 0x01, 0xFF, 0x02, 0x03, 0x04, 0x05, 0x06});  // six digits, a gap inside
    Poke(0xE78, {0x0E, 0x0A, 0x0B, 0x0C, 0x0D, 0x00, 0x01, 0x02});
    // Standard 9 is unknown and loads as CCIR1. The 0x0E is skipped, and the four digits left are
    // filled up to 1234A.
    Poke(0xEA6, {0x09, 0x01, 0x0E, 0x02, 0x03, 0x04});
    // A 0xFF among the digits voids the whole ID here, whereas the codes above just skip it. The
    // standard still shows, since its own byte is valid.
    Poke(0xEAC, {0x00, 0x01, 0x02, 0xFF, 0x03, 0x04});
    Open();  // saved from the Function Setting page, where the code check does not apply
    FiveTonePage& p = five();
    EXPECT_EQ(p.Cbo5Tone[1]->currentText(), QStringLiteral("10sec"));
    EXPECT_EQ(p.Cbo5Tone[2]->currentText(), QStringLiteral("0"));
    EXPECT_EQ(p.Txt5Tone2[0]->text(), QStringLiteral("123456"));
    EXPECT_EQ(p.Txt5Tone2[1]->text(), QStringLiteral("ABCD012"));
    EXPECT_EQ(p.Txt5Tone2[2]->text(), QString());
    EXPECT_EQ(cell(p.Grid5Tone, 2, 1), QStringLiteral("CCIR1"));
    EXPECT_EQ(cell(p.Grid5Tone, 2, 2), QStringLiteral("1234A"));
    EXPECT_EQ(cell(p.Grid5Tone, 3, 1), QStringLiteral("CCIR1"));
    EXPECT_EQ(cell(p.Grid5Tone, 3, 2), QString());
    Save();
    Diff expected = Writes(0xD22, {0x07, 0x09}, {0x01, 0x00});
    // The six digits close up and the byte after the last is cleared, so the code reads back as
    // it was shown.
    for (auto [a, v] : Writes(0xE71, {0x01, 0xFF, 0x02, 0x03, 0x04, 0x05, 0x06},
                              {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xFF}))
        expected[a] = v;
    for (auto [a, v] :
         Writes(0xEA6, {0x09, 0x01, 0x0E, 0x02, 0x03, 0x04}, {0x00, 0x01, 0x02, 0x03, 0x04, 0x0A}))
        expected[a] = v;
    // Starts one byte into row 3: the standard is kept and the five ID digits are erased to match
    // the empty cell.
    for (auto [a, v] : Writes(0xEAD, {0x01, 0x02, 0xFF, 0x03, 0x04}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}))
        expected[a] = v;
    EXPECT_EQ(Changed(), expected);
    dialog.reset();
    // Opens again on the saved image, to show that the shortened code loads with the same six
    // digits.
    Open();
    EXPECT_EQ(five().Txt5Tone2[0]->text(), QStringLiteral("123456"));
}

TEST_F(TonePagesTest, IncompleteCodeKeepsTheDialogOnThePage) {
    for (int language : {0, 1}) {
        SetLanguageIndex(language);
        Open("C4");
        QLineEdit* box = five().Txt5Tone2[1];
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("12345"));
        // Moves the focus away, so that the focus check further down shows that the dialog itself
        // put it back on the faulty box.
        five().Txt5Tone2[0]->setFocus();
        // Drops any message shown while typing or changing focus, so the list holds just those of
        // the three attempts below.
        dialogs.shownTexts.clear();
        const QString warning =
            language == 1 ? QStringLiteral("代码个数必须为7！") : QStringLiteral("Code Count must be 7!");

        // Changing the page, saving and resetting are each refused with one warning. After the
        // first refusal the dialog is still on this page, so the next two meet the same incomplete
        // code.
        dialog->SelectNode(QStringLiteral("C0"));
        Save();
        dialog->CmdOps_Click(1);
        EXPECT_EQ(dialogs.shownTexts, (QStringList{warning, warning, warning}));
        EXPECT_EQ(dialog->ShownPage, FrmOpSign::kFiveTone);
        EXPECT_EQ(box->text(), QStringLiteral("12345"));  // Reset refused too
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(RadioImage(), before);

        // Complete or empty codes open the way again.
        box->clear();
        // An empty code counts as valid, so the page change works now.
        dialog->SelectNode(QStringLiteral("C3"));
        EXPECT_EQ(dialog->ShownPage, FrmOpSign::kTwoTone);
        dialog->SelectNode(QStringLiteral("C4"));
        QTest::keyClicks(box, QStringLiteral("1234"));
        // Four digits are again too few, but leaving without saving is allowed, as nothing would
        // be stored.
        dialog->CmdOps_Click(2);
        EXPECT_EQ(RadioImage(), before);
        dialog.reset();
    }
}

TEST_F(TonePagesTest, FiveToneIdEditorsKeepRowsWhole) {
    Poke(0xEA0, {0x04, 0x01, 0x02, 0x03, 0x04, 0x05});
    Open("C4");
    QTableWidget* g = five().Grid5Tone;
    // Backspace in the standard list empties the row.
    Click(g, 1, 1);
    ASSERT_TRUE(five().Cbo5T->IsOpen());
    EXPECT_EQ(five().Cbo5T->List()->currentText(), QStringLiteral("EIA"));
    // Clears both cells, because a standard without an ID would be half a row, and closes the
    // list.
    QTest::keyClick(five().Cbo5T->List(), Qt::Key_Backspace);
    EXPECT_FALSE(five().Cbo5T->IsOpen());
    EXPECT_EQ(cell(g, 1, 1), QString());
    EXPECT_EQ(cell(g, 1, 2), QString());
    // Esc in the list puts the old text back.
    Click(g, 2, 1);
    five().Cbo5T->List()->setCurrentIndex(3);
    QTest::keyClick(five().Cbo5T->List(), Qt::Key_Escape);
    EXPECT_EQ(cell(g, 2, 1), QString());
    EXPECT_TRUE(dialog->isVisible());
    // Esc in the ID box restores its text and keeps it open; emptying an ID empties the standard.
    g->setCurrentCell(3, 2);
    g->setFocus();
    QTest::keyClicks(g, QStringLiteral("7"));
    QTest::keyClick(five().Txt5T->TextBox(), Qt::Key_Escape);
    EXPECT_TRUE(five().Txt5T->IsOpen());
    // The result 9AAAA shows that Esc really removed the 7; otherwise the ID would read 79AAA.
    QTest::keyClicks(five().Txt5T->TextBox(), QStringLiteral("9"));
    QTest::keyClick(five().Txt5T->TextBox(), Qt::Key_Return);
    EXPECT_EQ(cell(g, 3, 2), QStringLiteral("9AAAA"));
    EXPECT_EQ(g->currentRow(), 4);
    Click(g, 3, 2);
    five().Txt5T->TextBox()->clear();
    QTest::keyClick(five().Txt5T->TextBox(), Qt::Key_Return);
    EXPECT_EQ(cell(g, 3, 1), QString());
    // An open editor is committed by a click on the page frame.
    g->setCurrentCell(5, 2);
    g->setFocus();
    QTest::keyClicks(g, QStringLiteral("d"));
    // The typed d exists just in the open editor at this point. The click commits it by the same
    // rules as Enter: capital letter, filled up with A, and CCIR1 as the standard.
    dialog->FraOp_Click(FrmOpSign::kFiveTone);
    EXPECT_EQ(cell(g, 5, 2), QStringLiteral("DAAAA"));
    EXPECT_EQ(cell(g, 5, 1), QStringLiteral("CCIR1"));
    // All the edits above were confirmed in the grid, yet none reaches the image without a save.
    dialog->CmdOps_Click(2);
    EXPECT_EQ(RadioImage(), before);
}

TEST_F(TonePagesTest, StandardViewerShowsEachStandardsTones) {
    struct Case {
        int standard;
        int tone;
        const char* text;
    };
    const Case cases[] = {{7, 0xA, "885.0"}, {7, 0xD, "680.0"}, {7, 0xF, "0.0"}, {4, 0xE, "459.0"}};
    Open("C4");
    QComboBox* list = five().Cbo5Tone[0];
    EXPECT_EQ(list->currentText(), QStringLiteral("CCIR1"));
    for (const Case& c : cases) {
        list->setCurrentIndex(c.standard);
        // Qt sends activated for a choice made by the user, not for setCurrentIndex, so the test
        // has to send it itself.
        emit list->activated(c.standard);
        EXPECT_EQ(five().txtTone[c.tone]->text(), QString::fromLatin1(c.text)) << c.standard << " " << c.tone;
        EXPECT_FALSE(five().txtTone[c.tone]->isEnabled());
    }
    // Reset also returns the viewer to the first standard and refreshes its tones, not just the
    // list text.
    dialog->CmdOps_Click(1);
    EXPECT_EQ(list->currentText(), QStringLiteral("CCIR1"));
    EXPECT_EQ(five().txtTone[0]->text(), QStringLiteral("1981.0"));
}

TEST_F(TonePagesTest, PagesShowWholeTextsInBothLanguages) {
    for (int language : {0, 1}) {
        SetLanguageIndex(language);
        for (const char* node : {"C3", "C4"}) {
            Open(node);
            for (int g : {0, 1}) {
                // The 2-tone page exists in the dialog even while the 5-tone page is shown, so its
                // tabs can be switched under either node. Both tabs are visited because their
                // grids have different headings and contents.
                TwoToneTab(g);
                EXPECT_EQ(test::ClippedTexts(dialog.get()), QStringList{}) << language << node << g;
                EXPECT_EQ(test::ClippedCells(grid(g)), QStringList{}) << language << node << g;
            }
            EXPECT_EQ(test::ClippedCells(five().Grid5Tone), QStringList{}) << language;
            dialog.reset();
        }
    }
}

}  // namespace
}  // namespace q4
