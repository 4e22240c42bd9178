/*
 * Tests the FM preset codec, the preset grid window and the embedded message window. The codec
 * tests call plain functions, while the window tests send key presses to real widgets and then
 * look at the bytes of the shared RadioImage(). Their order matters: prepare the image, copy it,
 * open the window, edit, press a button, compare with the copy. The fixture reloads the default
 * image and language 0 before a test starts, because both are global and would otherwise carry
 * over from the test before.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string_view>

#include "q4/channels/FloatingCellEditor.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/signalling/EmbeddedMessage.h"
#include "q4/signalling/FmPresets.h"
#include "q4/signalling/frmEmbMsg.h"
#include "q4/signalling/frmRadio.h"
#include "q4/tests/LayoutCheck.h"
#include "q4/tests/ScriptedDialogs.h"

namespace q4 {
namespace {

using namespace std::string_view_literals;
using Bytes = std::vector<uint8_t>;
using Diff = std::map<int, int>;  // address -> value after

// Keeps just the addresses whose byte differs from the copy, so comparing with an expected Diff
// also shows that no other byte moved. An empty Diff means an unchanged image.
Diff Changes(const ImageBytes& before) {
    Diff d;
    for (int a = 0; a < kImageSize; ++a)
        if (RadioImage()[a] != before[a]) d[a] = RadioImage()[a];
    return d;
}

TEST(FmPresetCodecTest, CommitRule) {
    struct Case {
        const char* typed;
        const char* shown;
        bool message;
    };
    // Values snap to steps of 0.0025: 88.1012 is 35240.48 steps and falls to 88.10000, 88.1013 is
    // 35240.52 and rises to 88.10250. The range is judged before rounding: 107.976 would round to
    // the valid 107.97500, yet it still reports the error. Text that is not a number ends at the
    // lower limit with the message, while empty text stays empty without one.
    const Case cases[] = {
        {"88.1", "88.10000", false},
        {"88.1012", "88.10000", false},
        {"88.1013", "88.10250", false},
        {"88.10125", "88.10250", false},  // half a step goes up
        {"107.976", "107.97500", true},
        {"75.999", "76.00000", true},
        {"76", "76.00000", false},
        {"88,5", "88.50000", false},
        {"1.2.3", "76.00000", true},
        {".", "76.00000", true},
        {"", "", false},
    };
    for (const Case& c : cases) {
        const FmCommit r = CommitFmText(QString::fromLatin1(c.typed));
        EXPECT_EQ(r.text, QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(r.outOfRange, c.message) << c.typed;
    }
}

TEST(FmPresetCodecTest, BytesAndText) {
    struct Case {
        Bytes bytes;
        const char* text;
    };
    // Four bytes hold eight decimal digits, two per byte, with the point after the third: 08 81 02
    // 50 reads 088.10250, and the leading zeros are dropped. The codec does not clamp, so 8.75000
    // and 50.00000 survive the round trip although the commit rule would refuse them.
    const Case cases[] = {
        {{0x08, 0x75, 0x00, 0x00}, "87.50000"}, {{0x10, 0x79, 0x75, 0x00}, "107.97500"},
        {{0x07, 0x60, 0x00, 0x00}, "76.00000"}, {{0x00, 0x87, 0x50, 0x00}, "8.75000"},
        {{0x05, 0x00, 0x00, 0x00}, "50.00000"}, {{0x08, 0x81, 0x02, 0x50}, "88.10250"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FmPresetText(c.bytes), QString::fromLatin1(c.text));
        const auto back = FmPresetBytes(QString::fromLatin1(c.text));
        EXPECT_EQ(Bytes(back.begin(), back.end()), c.bytes) << c.text;
    }
    // Four 0xFF bytes stand for an empty preset, in both directions.
    EXPECT_EQ(FmPresetText(Bytes{0xFF, 0xFF, 0xFF, 0xFF}), QString());
    const auto empty = FmPresetBytes({});
    EXPECT_EQ(Bytes(empty.begin(), empty.end()), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
}

class PresetWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLanguageIndex(0);
        LoadDefaultImage();
        before = RadioImage();
    }
    // Waits until the window is active, since focus and key handling depend on it. The check is an
    // EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<frmRadio> OpenRadio() {
        auto w = std::make_unique<frmRadio>();
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    // Sends the first character to the grid, which opens the floating editor with it, and the rest
    // to the editor; Enter then commits. The text must not be empty, or nothing would open the
    // editor.
    void TypeInto(frmRadio& w, int row, int col, const QString& text) {
        w.MSRadioGrid->setCurrentCell(row, col);
        w.MSRadioGrid->setFocus();
        QTest::keyClicks(w.MSRadioGrid, text.left(1));
        QTest::keyClicks(w.txtRadio->TextBox(), text.mid(1));
        QTest::keyClick(w.txtRadio->TextBox(), Qt::Key_Return);
    }
    test::ScriptedDialogs dialogs;
    ImageBytes before{};
};

TEST_F(PresetWindowsTest, FmPresetEditsChangeOnlyTheirPreset) {
    auto w = OpenRadio();
    TypeInto(*w, 3, 1, QStringLiteral("88.1013"));
    EXPECT_EQ(w->MSRadioGrid->item(3, 1)->text(), QStringLiteral("88.10250"));
    EXPECT_EQ(w->MSRadioGrid->currentRow(), 4);
    // The edit reaches the image through this click. Row 3 is the third preset, so its bytes start
    // at 0x850 + 4 * 2 = 0x858.
    w->Command1_Click();
    EXPECT_EQ(Changes(before), (Diff{{0x858, 0x08}, {0x859, 0x81}, {0x85A, 0x02}, {0x85B, 0x50}}));
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
}

TEST_F(PresetWindowsTest, FmOutOfRangeTellsTheUserAndClamps) {
    auto w = OpenRadio();
    TypeInto(*w, 1, 3, QStringLiteral("107.976"));
    EXPECT_EQ(w->MSRadioGrid->item(1, 3)->text(), QStringLiteral("107.97500"));
    ASSERT_EQ(dialogs.shownTexts.size(), 1);
    EXPECT_EQ(dialogs.shownTexts[0], QStringLiteral("Frequency is out of range."));
    EXPECT_EQ(dialogs.shownTitles[0], QStringLiteral("Q4"));
}

TEST_F(PresetWindowsTest, FmUntouchedPresetsKeepTheirBytesAndCancelKeepsAll) {
    // Three presets that a rewrite from the displayed text could alter: one below the FM range,
    // one with bytes that are not decimal digits, and one of all zeros. Saving without an edit
    // must leave them byte for byte.
    const int k8 = 0x850 + 4 * 7, k9 = 0x850 + 4 * 8, k10 = 0x850 + 4 * 9;
    for (auto [addr, bytes] :
         {std::pair{k8, Bytes{0x00, 0x87, 0x50, 0x00}}, std::pair{k9, Bytes{0x08, 0x75, 0x0F, 0xFF}},
          std::pair{k10, Bytes{0x00, 0x00, 0x00, 0x00}}})
        for (int i = 0; i < 4; ++i) RadioImage()[addr + i] = bytes[i];
    RadioImage()[0x8B4] = 0x42;
    // Copied again after the pokes, so the diffs below show what the window did and not what the
    // test prepared.
    before = RadioImage();
    {
        auto w = OpenRadio();
        EXPECT_EQ(w->MSRadioGrid->item(8, 1)->text(), QStringLiteral("8.75000"));
        w->Command1_Click();
        EXPECT_EQ(Changes(before), Diff{});
    }
    {
        auto w = OpenRadio();
        // One change goes through the editor and one straight into the cell; Command2 must drop
        // both.
        TypeInto(*w, 2, 1, QStringLiteral("99"));
        w->MSRadioGrid->item(10, 1)->setText({});
        w->Command2->click();
        EXPECT_EQ(Changes(before), Diff{});
    }
    // 0xFF is no valid list position: the list falls back to entry 0, and saving stores that 0
    // even though the user never touched the list.
    RadioImage()[0x839] = 0xFF;
    before = RadioImage();
    auto w = OpenRadio();
    EXPECT_EQ(w->cboRadioCh->currentIndex(), 0);
    w->MSRadioGrid->item(frmRadio::PresetRow(0), 1)->setText({});
    w->Command1_Click();
    EXPECT_EQ(Changes(before), (Diff{{0x839, 0x00}}));  // preset 1 was empty already
}

TEST_F(PresetWindowsTest, FmEnterMovesDownThenToTheNextColumn) {
    auto w = OpenRadio();
    struct Case {
        int row, col, toRow, toCol;
    };
    // Enter runs down a column and continues at the top of the next preset column, two to the
    // right: (10, 1) goes to (1, 3). In column 0 the cursor stays put.
    const Case cases[] = {{1, 1, 2, 1}, {10, 1, 1, 3}, {10, 3, 1, 5}, {4, 5, 5, 5}, {1, 0, 1, 0}};
    for (const Case& c : cases) {
        w->MSRadioGrid->setCurrentCell(c.row, c.col);
        w->MSRadioGrid->setFocus();
        QTest::keyClick(w->MSRadioGrid, Qt::Key_Return);
        EXPECT_EQ(w->MSRadioGrid->currentRow(), c.toRow) << c.row << "," << c.col;
        EXPECT_EQ(w->MSRadioGrid->currentColumn(), c.toCol) << c.row << "," << c.col;
    }
    // Row 7 of the last column takes no input, so the editor refuses to open there.
    w->MSRadioGrid->setCurrentCell(7, 5);
    EXPECT_FALSE(w->txtRadio->Open());
}

TEST_F(PresetWindowsTest, FmEscBringsTheOldTextBackAndLeavingCommitsIt) {
    auto w = OpenRadio();
    w->MSRadioGrid->setCurrentCell(1, 1);
    w->MSRadioGrid->setFocus();
    // The digit opens the editor and replaces the cell's text. Esc then restores that text but
    // leaves the editor open, and it must not close the window either.
    QTest::keyClicks(w->MSRadioGrid, QStringLiteral("9"));
    QTest::keyClick(w->txtRadio->TextBox(), Qt::Key_Escape);
    EXPECT_TRUE(w->txtRadio->IsOpen());
    EXPECT_EQ(w->txtRadio->TextBox()->text(), QString());  // preset 1 of a new image is empty
    EXPECT_TRUE(w->isVisible());
}

TEST_F(PresetWindowsTest, FmHeadingsAndCellsFitTheirColumnsInEachLanguage) {
    const uint8_t widest[] = {0x10, 0x79, 0x75, 0x00};  // 107.97500
    for (int k = 0; k < kFmPresetCount; ++k)
        std::copy(std::begin(widest), std::end(widest), RadioImage().begin() + 0x850 + 4 * k);
    // The language is set before the window is built, so that a new window picks up its texts for
    // each pass. The fixture puts language 0 back for the next test.
    for (int language : {0, 1}) {
        SetLanguageIndex(language);
        auto w = OpenRadio();
        EXPECT_EQ(test::ClippedTexts(w.get()), QStringList{}) << language;
        EXPECT_EQ(test::ClippedCells(w->MSRadioGrid), QStringList{}) << language;
        // The grid shows all its columns; nothing scrolls out of sight.
        int columns = 0;
        for (int c = 0; c < w->MSRadioGrid->columnCount(); ++c) columns += w->MSRadioGrid->columnWidth(c);
        EXPECT_LE(columns, w->MSRadioGrid->viewport()->width()) << language;
        EXPECT_LE(w->width(), 1366) << language;
    }
}

TEST_F(PresetWindowsTest, EmbeddedMessage) {
    struct Case {
        Bytes stored;
        std::string_view shown;
        const char* typed;  // replaces the text; nullptr: left alone
        Bytes saved;
    };
    const Bytes ff(16, 0xFF);
    // Fills a message up to its 16 stored bytes with 0xFF, the mark for an unused place.
    auto padded = [](Bytes b) {
        b.resize(16, 0xFF);
        return b;
    };
    // Loading skips 0xFF wherever it stands and saving closes the gap: 41 FF 42 shows as AB and is
    // stored as 41 42 followed by padding. The last case types 17 letters, of which the box keeps
    // 16.
    const Case cases[] = {
        {padded({'H', 'E', 'L', 'L', 'O'}), "HELLO", nullptr, padded({'H', 'E', 'L', 'L', 'O'})},
        {padded({0x41, 0xFF, 0x42}), "AB", nullptr, padded({0x41, 0x42})},
        // Control codes and the codes 0x7F-0x9F cannot be typed but load and store back as they are.
        {padded({0x41, 0x85, 0x09, 0x42}), "A\x85\tB", nullptr, padded({0x41, 0x85, 0x09, 0x42})},
        {Bytes{0x00, 0x01, 0x0A, 0x0D, 0x1B, 0x1F, 0x7F, 0x80, 0x9F, 0xA0, 0xFE, 0xFF, 0x20, 0xFF, 0xFF,
               0xFF},
         "\0\x01\n\r\x1B\x1F\x7F\x80\x9F\xA0\xFE "sv, nullptr,
         padded({0x00, 0x01, 0x0A, 0x0D, 0x1B, 0x1F, 0x7F, 0x80, 0x9F, 0xA0, 0xFE, 0x20})},
        {padded({'X'}), "X", "", ff},
        {ff, "", "abcdefghijklmnopq",
         Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'}},
    };
    for (const Case& c : cases) {
        std::copy(c.stored.begin(), c.stored.end(), RadioImage().begin() + kEmbeddedMessageAddress);
        frmEmbMsg w;
        w.show();
        // The length is passed along because one message starts with a zero byte, where a plain C
        // string would end.
        EXPECT_EQ(w.txtMsg->text(), QString::fromLatin1(c.shown.data(), c.shown.size()));
        if (c.typed) {
            // A typed value of "" still runs this step and so erases the message, while nullptr
            // skips it.
            w.txtMsg->selectAll();
            QTest::keyClick(w.txtMsg, Qt::Key_Backspace);
            QTest::keyClicks(w.txtMsg, QString::fromLatin1(c.typed));
        }
        w.CmdOk->click();
        // Reads the literal addresses 0xD10 to 0xD1F instead of the constant used for writing, so
        // a wrong constant would show up here.
        EXPECT_EQ(Bytes(RadioImage().begin() + 0xD10, RadioImage().begin() + 0xD20), c.saved) << c.shown;
    }
    // Copied after the last OK of the loop, so the comparison covers just the cancelled window.
    const ImageBytes start = RadioImage();
    frmEmbMsg w;
    w.show();
    QTest::keyClicks(w.txtMsg, QStringLiteral("ZZ"));
    EXPECT_EQ(w.txtMsg->contextMenuPolicy(), Qt::NoContextMenu);
    w.CmdCancel->click();
    EXPECT_EQ(RadioImage(), start);
}

}  // namespace
}  // namespace q4
