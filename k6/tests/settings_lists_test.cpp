/*
 * Checks the rules for the FM preset, phone book and two-tone lists twice: first as plain
 * functions on a scratch flash image, then through the grids of the real channel window. The rule
 * tests write raw bytes or cell texts, call the load or store function for one row, and compare
 * both the shown text and the exact bytes, including the bytes next to the slot. The window tests
 * edit cells with simulated keys and use an address-to-value difference of the image to show that
 * an edit stays inside its own row. Rows count from 1 in both halves, and the OptLoading flag in
 * the settings state decides whether an edit in a grid may write.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

#include "k6/channels/ChInfoDef.h"
#include "k6/channels/ChannelMemory.h"
#include "k6/channels/NameCodec.h"
#include "k6/channels/frmChMem.h"
#include "k6/link/Images.h"
#include "k6/link/Profile.h"
#include "k6/settings/ListGridRules.h"
#include "k6/settings/ListGrids.h"
#include "k6/settings/SettingsPages.h"
#include "k6/settings/SettingsState.h"
#include "k6/shell/DefaultFiles.h"
#include "k6/shell/ShellState.h"
#include "k6/state/ProgramState.h"
#include "k6/tests/ImageDiff.h"
#include "k6/tests/ScriptedDialogs.h"
#include "k6/tests/channel_window_fixture.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

using test::diff;

using Bytes = std::vector<uint8_t>;

// Copies the half-open range from addr to addr + n. There is no bounds check, so the range has to
// lie within the image.
Bytes bytesAt(const FlashBytes& image, std::size_t addr, std::size_t n) {
    return Bytes(image.begin() + static_cast<std::ptrdiff_t>(addr),
                 image.begin() + static_cast<std::ptrdiff_t>(addr + n));
}
// Overwrites b.size() bytes from addr and leaves the rest of the image alone. The caller keeps the
// end inside the image.
void put(FlashBytes& image, std::size_t addr, const Bytes& b) {
    std::copy(b.begin(), b.end(), image.begin() + static_cast<std::ptrdiff_t>(addr));
}

class ListRules : public ::testing::Test {
protected:
    // 0x77 is neither the erased value 0xFF nor zero, so a stray write of padding or of a cleared
    // byte next to a slot shows up in the comparisons.
    void SetUp() override { image.fill(0x77); }
    ImageView view() { return ImageView(image); }
    FlashBytes image{};
};

// A header block per language; a language the program does not have reads the simplified one.
TEST(ListHeads, BlockOfEachLanguage) {
    // Each language block is 20 entries long, so blocks start at 0, 20 and 40. Numbers outside the
    // three languages, including the negative one, must fall back to block 0 and not index outside
    // the list.
    const std::pair<int, int> cases[] = {{kLangSimplifiedChinese, 0},
                                         {kLangTraditionalChinese, 20},
                                         {kLangEnglish, 40},
                                         {0, 0},
                                         {4, 0},
                                         {-1, 0}};
    for (const auto& [language, block] : cases) {
        EXPECT_EQ(GridHeadBlock(language), block) << language;
        // Entry 1 of a block holds the same text in each language, so one comparison proves that
        // block + 1 is a valid index for indexes 1, 21 and 41.
        EXPECT_EQ(RadioChHead()[static_cast<std::size_t>(block) + 1], "600") << language;
    }
}

// ---- FM presets

TEST_F(ListRules, FmPresetShowsOnlyBroadcastFrequencies) {
    // A preset is four bytes of packed decimal digits, lowest byte first: 00 00 80 10 reads 10 80
    // 00 00, which is 108.0 MHz. 00 50 70 08 is 87.05 and shows cut to one decimal as 87.0. Values
    // outside 87.0 to 108.0, such as 108.1 and 85.0, show as a single space, and so do bytes with
    // a nibble that is no decimal digit, such as 1A.
    const struct {
        Bytes stored;
        const char* shown;
    } cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF}, " "},     {{0x00, 0x00, 0x00, 0x00}, " "},
        {{0x00, 0x00, 0x80, 0x10}, "108.0"}, {{0x00, 0x00, 0x81, 0x10}, " "},
        {{0x00, 0x00, 0x50, 0x08}, " "},     {{0x00, 0x50, 0x70, 0x08}, "87.0"},
        {{0x00, 0x1A, 0x70, 0x08}, " "},     {{0x00, 0x00, 0x55, 0x09}, "95.5"},
    };
    for (const auto& c : cases) {
        put(image, RadioChAddr(3), c.stored);
        const FlashBytes before = image;
        EXPECT_EQ(RadioChText(view(), 3), QString::fromLatin1(c.shown));
        EXPECT_EQ(image, before) << "the display never writes";
    }
}

TEST_F(ListRules, FmPresetStoresOnlyItsOwnBytesAndEveryEntryComesBack) {
    const QStringList& list = RadioChList();
    // 87.0 to 108.0 in steps of 0.1 gives 211 entries, and the blank entry in front makes 212.
    ASSERT_EQ(list.size(), 212);
    EXPECT_EQ(list.first(), " ");
    EXPECT_EQ(list[1], "87.0");
    EXPECT_EQ(list.last(), "108.0");
    for (const QString& entry : list) {
        const FlashBytes before = image;
        ASSERT_TRUE(StoreRadioCh(view(), 7, entry));
        EXPECT_EQ(RadioChText(view(), 7), entry);
        // Row 7 begins at 0xE650 + 4 * 6 = 0xE668. Some of its bytes may already hold the new
        // value, so the check is that no change falls outside the slot, not that four bytes
        // changed.
        const auto changed = diff(before, image);
        for (const auto& [a, v] : changed) EXPECT_TRUE(a >= 0xE668 && a < 0xE66C) << std::hex << a;
    }
    ASSERT_TRUE(StoreRadioCh(view(), 1, QStringLiteral("99.9")));
    EXPECT_EQ(bytesAt(image, 0xE650, 4), (Bytes{0x00, 0x00, 0x99, 0x09}));
    // The blank entry is stored as four erased bytes, which the display turns back into a space.
    ASSERT_TRUE(StoreRadioCh(view(), 1, QStringLiteral(" ")));
    EXPECT_EQ(bytesAt(image, 0xE650, 4), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    // Text that is not in the list is refused as a whole: 87.05 has a digit too many and 85.0 lies
    // below the band. The function reports false and the slot keeps its former bytes.
    const FlashBytes before = image;
    EXPECT_FALSE(StoreRadioCh(view(), 1, QStringLiteral("87.05")));
    EXPECT_FALSE(StoreRadioCh(view(), 1, QStringLiteral("85.0")));
    EXPECT_EQ(image, before);
}

// ---- Phone book

TEST_F(ListRules, PhoneBookCallIds) {
    // The stored form is ASCII. The letters e and f become * and #, outer spaces go while an inner
    // one stays, and characters such as +, ( and ) are dropped. Text beyond 16 characters is cut
    // off, and a shorter one is padded with 0xFF.
    const struct {
        const char* typed;
        Bytes stored;
        const char* shown;
    } cases[] = {
        {"", Bytes(16, 0xFF), ""},
        {"12ef", {0x31, 0x32, 0x2A, 0x23}, "12*#"},
        {"  555 1234  ", {0x35, 0x35, 0x35, 0x20, 0x31, 0x32, 0x33, 0x34}, "555 1234"},
        {"+86(555)", {0x38, 0x36, 0x35, 0x35, 0x35}, "86555"},
        {"12345678901234567890",
         {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36},
         "1234567890123456"},
    };
    for (const auto& c : cases) {
        StorePhoneBookCallId(view(), 4, QString::fromLatin1(c.typed));
        Bytes expected = c.stored;
        expected.resize(16, 0xFF);
        EXPECT_EQ(bytesAt(image, 0xE180, 16), expected) << c.typed;
        EXPECT_EQ(PhoneBookCallIdShow(image, 4), QString::fromLatin1(c.shown));
    }
    // Entry 4 fills 0xE180 to 0xE18F. The bytes on both sides still hold the fixture's pattern, so
    // even the overlong number did not spill into entry 3 or 5.
    EXPECT_EQ(image[0xE17F], 0x77);
    EXPECT_EQ(image[0xE190], 0x77);
}

TEST_F(ListRules, PhoneBookNamesKeepTheSlotsLastByte) {
    // Names use the radio's own codes: A is 0x0A, a is 0x24, and 0x3E pads the name. The expected
    // bytes fit a name padded to seven characters first, with unknown characters dropped
    // afterwards: "A~B" then yields six codes and leaves the seventh byte at 0xFF, and two unknown
    // characters leave two such bytes.
    const struct {
        QString typed;
        Bytes stored;
    } cases[] = {
        {"", {0x3E, 0x3E, 0x3E, 0x3E, 0x3E, 0x3E, 0x3E}},
        {"Tom", {0x1D, 0x32, 0x30, 0x3E, 0x3E, 0x3E, 0x3E}},
        {"A~B", {0x0A, 0x0B, 0x3E, 0x3E, 0x3E, 0x3E, 0xFF}},
        {"ABCDEFGHI", {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10}},
        {QStringLiteral("中文"), {0x3E, 0x3E, 0x3E, 0x3E, 0x3E, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        StorePhoneBookName(view(), 2, c.typed);
        EXPECT_EQ(bytesAt(image, 0xE2F8, 7), c.stored) << c.typed.toStdString();
        // Slots are eight bytes apart but a name fills seven; the eighth must keep what it held.
        EXPECT_EQ(image[0xE2FF], 0x77);
    }
}

// ---- Two-tone list

TEST_F(ListRules, TwoToneLoadShowsAndClampsOnlyShownValues) {
    // An entry is tone A (two bytes, low byte first, tenths of a hertz), its time, tone B, its
    // time, the interval and the in-use mark 0x5A. 98 3A is 0x3A98 = 15000, shown as 1500.0. In
    // the fourth case A is 2885 and shows, so its time 0x65 = 101 becomes 10; B is 2884 and does
    // not show, so its time and the interval stay although they are above their limits.
    const struct {
        Bytes stored;
        std::array<const char*, 5> shown;
        Bytes after;
    } cases[] = {
        {{0x98, 0x3A, 0x05, 0x30, 0x75, 0x0A, 0x03, 0x5A}, {"1500.0", "0.5", "3000.0", "1.0", "0.3"}, {}},
        {{0x98, 0x3A, 0x05, 0x30, 0x75, 0x0A, 0x03, 0x00}, {"", "", "", "", ""}, {}},
        {Bytes(8, 0xFF), {"", "", "", "", ""}, {}},
        {{0x45, 0x0B, 0x65, 0x44, 0x0B, 0xC8, 0x15, 0x5A},
         {"288.5", "1.0", "", "", ""},
         {0x45, 0x0B, 0x0A, 0x44, 0x0B, 0xC8, 0x15, 0x5A}},
        {{0x54, 0x79, 0x64, 0x98, 0x3A, 0x62, 0x15, 0x5A},
         {"3106.0", "10.0", "1500.0", "9.8", "0.5"},
         {0x54, 0x79, 0x64, 0x98, 0x3A, 0x62, 0x05, 0x5A}},
    };
    for (const auto& c : cases) {
        put(image, TwoToneAddr(5), c.stored);
        const TwoToneCells cells = LoadTwoToneEntry(view(), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(cells[static_cast<std::size_t>(i + 1)], QString::fromLatin1(c.shown[i]));
        // An empty "after" stands for an entry the load must leave as it was stored.
        EXPECT_EQ(bytesAt(image, TwoToneAddr(5), 8), c.after.empty() ? c.stored : c.after);
    }
}

TEST_F(ListRules, TwoToneStoreOfARow) {
    // Unreadable tones become 1500.0 and readable ones are limited to 350 and 3000, a narrower
    // range than the load will show. A blank time beside a tone becomes 0.3. The interval is
    // stored just when both tones are there. With both tones blank the whole row is blanked, the
    // mark becomes 0xFF and the interval byte is left alone.
    const struct {
        TwoToneCells typed;
        TwoToneCells shown;
        Bytes stored;  // 0x77 where the row keeps its byte
    } cases[] = {
        {{"", "abc", "0.5", "", "", ""},
         {"", "1500.0", "0.5", "", "", ""},
         {0x98, 0x3A, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0x5A}},
        {{"", "100", "", "5000", "2.3", "2.0"},
         {"", "350", "0.3", "3000", "2.3", "2.0"},
         {0xAC, 0x0D, 3, 0x30, 0x75, 23, 20, 0x5A}},
        {{"", "1234.25", "", "1500.04", "", ""},
         {"", "1234.25", "0.3", "1500.04", "0.3", "0.3"},
         {0x36, 0x30, 3, 0x98, 0x3A, 3, 3, 0x5A}},
        {{"", "", "1.0", "", "1.0", "1.0"},
         {"", "", "", "", "", ""},
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x77, 0xFF}},
        {{"", "", "", "99999999999", "9.8", ""},
         {"", "", "", "1500.0", "9.8", ""},
         {0xFF, 0xFF, 0xFF, 0x98, 0x3A, 98, 0xFF, 0x5A}},
    };
    for (const auto& c : cases) {
        // Refilling for each case makes 0x77 in the result mean "not written", and not a leftover
        // of the case before.
        image.fill(0x77);
        TwoToneCells cells = c.typed;
        StoreTwoToneEntry(view(), 9, cells);
        EXPECT_EQ(cells, c.shown);
        EXPECT_EQ(bytesAt(image, TwoToneAddr(9), 8), c.stored);
        // The bytes directly before row 9 and at the start of row 10 show that the store keeps to
        // its eight bytes.
        EXPECT_EQ(image[TwoToneAddr(9) - 1], 0x77);
        EXPECT_EQ(image[TwoToneAddr(10)], 0x77);
    }
}

TEST(ListRulesParse, TenthsArePlainDecimalsRoundedHalfToEven) {
    // Ties go to the even tenth: 1234.25 gives 12342 and 1234.35 gives 12344, while 1234.251 is
    // past the tie and gives 12343. Exponents, hexadecimal, a comma and the words for infinity and
    // not-a-number are refused, and so is a number too large for the parser even though 64 bits
    // would hold it.
    const struct {
        const char* text;
        std::optional<qint64> tenths;
    } cases[] = {
        {"1500", 15000},
        {"1500.0", 15000},
        {"1234.25", 12342},
        {"1234.35", 12344},
        {"1234.251", 12343},
        {"-3", -30},
        {"+2.3", 23},
        {".5", 5},
        {"7.", 70},
        {"1,5", std::nullopt},
        {"1e3", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"0x10", std::nullopt},
        {"99999999999", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(TenthsOf(QString::fromLatin1(c.text)), c.tenths) << c.text;
}

TEST(ListRulesLists, TimeAndIntervalLists) {
    const QStringList& times = TwoToneTimeList();
    // 0.3 to 9.7 makes 95 entries and 10.0 is the last. The list has no 9.8 or 9.9, yet a stored
    // 98 is still shown as 9.8 by the load.
    ASSERT_EQ(times.size(), 96);
    EXPECT_EQ(times.mid(0, 2), (QStringList{"0.3", "0.4"}));
    EXPECT_EQ(times.mid(93), (QStringList{"9.6", "9.7", "10.0"}));
    const QStringList& intervals = TwoToneIntervalList();
    ASSERT_EQ(intervals.size(), 21);
    EXPECT_EQ(intervals.first(), "0.0");
    EXPECT_EQ(intervals.last(), "2.0");
}

// ---- The grids in the channel window

// The channel window with its settings pages over a new radio's data with an FM preset out of
// the broadcast band, one inside it and a two-tone entry not in use, loaded.
class ListGridsWindow : public test::SettingsWindowFixture {
protected:
    void dataLoaded() override {
        FillNewRadioData(FlashImage());
        put(FlashImage(), RadioChAddr(2), {0x00, 0x00, 0x50, 0x08});  // 85.0 MHz: not shown
        put(FlashImage(), RadioChAddr(3), {0x00, 0x50, 0x70, 0x08});  // 87.05 MHz
        put(FlashImage(), TwoToneAddr(2), {0x98, 0x3A, 0x05, 0x30, 0x75, 0x0A, 0x03, 0x00});  // not in use
        // The rows were changed behind the pages' back, so the pages have to load again before the
        // grids show them.
        pages->InitOpt();
    }

public:
    SettingsListGrids& grids() { return pages->listGrids(); }
    // Types into a text cell as the user does: the typed text replaces the cell, Enter ends it.
    // Brings the grid's settings tab to the front, as the user's click on the tab does.
    static void reveal(QWidget* grid) {
        // Climbs from the grid to the window and makes each stacked page on the way the current
        // one, so nested tab stacks are handled too. The events are processed so that the page is
        // really visible before the keys arrive.
        for (QWidget* p = grid; p && p->parentWidget(); p = p->parentWidget())
            if (auto* pages = qobject_cast<QStackedWidget*>(p->parentWidget())) pages->setCurrentWidget(p);
        QApplication::processEvents();
    }
    static void type(SettingsListGrid* grid, int r, int c, const QString& text) {
        reveal(grid);
        grid->setFocus();
        // Callers count rows from 1, the grid widget from 0.
        grid->setCurrentCell(r - 1, c);
        grid->editItem(grid->item(r - 1, c));
        auto* box = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(r - 1, c)));
        if (!box) box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // A failed ASSERT leaves just this helper; the calling test goes on and then fails in its
        // own comparisons.
        ASSERT_NE(box, nullptr);
        box->selectAll();
        // Typing an empty string sends no key at all, so clearing a cell needs an explicit Delete
        // on the selected text.
        if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();  // the editor commits on a queued call
    }
    // Chooses an entry of a list cell's drop-down: moved to with the keys, taken with Return.
    static void choose(SettingsListGrid* grid, int r, int c, const QString& entry) {
        reveal(grid);
        grid->setFocus();
        grid->setCurrentCell(r - 1, c);
        grid->editItem(grid->item(r - 1, c));
        auto* list = grid->findChild<QComboBox*>();
        ASSERT_NE(list, nullptr);
        const int at = list->findText(entry);
        // findText gives -1 for an entry the list does not have, which would otherwise silently
        // choose "nothing".
        ASSERT_GE(at, 0);
        list->setCurrentIndex(at);
        QTest::keyClick(list, Qt::Key_Return);
        QApplication::processEvents();  // the editor commits on a queued call
    }
};

TEST_F(ListGridsWindow, LoadShowsTheListsAndWritesNothingElse) {
    EXPECT_EQ(grids().vsfgGridRadio->cellText(2, 1), " ");
    EXPECT_EQ(grids().vsfgGridRadio->cellText(3, 1), "87.0");
    EXPECT_EQ(grids().vsfgGridTwoTone[0]->cellText(2, 1), "");
    EXPECT_EQ(grids().vsfgGridRadio->horizontalHeaderItem(1)->text(), "Freq.(MHz)");
    EXPECT_EQ(grids().vsfgGridPhoneBook->horizontalHeaderItem(2)->text(), "Name");
    EXPECT_EQ(grids().vsfgGridTwoTone[0]->horizontalHeaderItem(5)->text(), "Interval");
    EXPECT_EQ(grids().vsfgGridRadio->cellText(25, 0), "25");

    // Other bytes of the area may be changed by the pages' clamps. Just the ranges of the phone
    // book, the two-tone list and the FM presets must survive a load, be they all 0xFF or all
    // zero.
    for (uint8_t fill : {uint8_t{0xFF}, uint8_t{0x00}}) {
        std::fill(FlashImage().begin() + 0xE000, FlashImage().begin() + 0xE800, fill);
        const FlashBytes before = FlashImage();
        pages->InitOpt();
        for (const auto& [a, v] : diff(before, FlashImage()))
            EXPECT_FALSE((a >= 0xE150 && a <= 0xE3B7) || (a >= 0xE400 && a <= 0xE4FF) ||
                         (a >= 0xE650 && a <= 0xE6B3))
                << std::hex << a;
    }
}

TEST_F(ListGridsWindow, AnEditWritesOnlyItsOwnRow) {
    FlashBytes before = FlashImage();
    // Row 5 lies at 0xE650 + 16 = 0xE660. The exact difference also proves that row 2, whose 85.0
    // MHz shows as blank, was not stored back as an empty preset.
    choose(grids().vsfgGridRadio, 5, 1, QStringLiteral("99.9"));
    EXPECT_EQ(diff(before, FlashImage()),
              (std::map<int, int>{{0xE660, 0x00}, {0xE661, 0x00}, {0xE662, 0x99}, {0xE663, 0x09}}));
    EXPECT_EQ(bytesAt(FlashImage(), RadioChAddr(2), 4), (Bytes{0x00, 0x00, 0x50, 0x08}));

    before = FlashImage();
    type(grids().vsfgGridPhoneBook, 3, 1, QStringLiteral("12ef"));
    EXPECT_EQ(grids().vsfgGridPhoneBook->cellText(3, 1), "12*#");
    for (const auto& [a, v] : diff(before, FlashImage()))
        EXPECT_TRUE(a >= 0xE170 && a < 0xE180) << std::hex << a;
    EXPECT_EQ(bytesAt(FlashImage(), 0xE170, 4), (Bytes{0x31, 0x32, 0x2A, 0x23}));

    before = FlashImage();
    type(grids().vsfgGridTwoTone[0], 4, 1, QStringLiteral("100"));
    EXPECT_EQ(grids().vsfgGridTwoTone[0]->cellText(4, 1), "350");
    EXPECT_EQ(grids().vsfgGridTwoTone[0]->cellText(4, 2), "0.3");
    for (const auto& [a, v] : diff(before, FlashImage()))
        EXPECT_TRUE(a >= 0xE418 && a < 0xE420) << std::hex << a;
    // Entry 2 shows blank cells because its mark is not 0x5A, but its bytes must outlive an edit
    // of row 4.
    EXPECT_EQ(bytesAt(FlashImage(), TwoToneAddr(2), 8),
              (Bytes{0x98, 0x3A, 0x05, 0x30, 0x75, 0x0A, 0x03, 0x00}));
}

TEST_F(ListGridsWindow, EditsWaitWhileLoading) {
    const FlashBytes before = FlashImage();
    // A nonzero OptLoading makes the edit handlers return without storing. It has to go back to 0
    // afterwards, since it is state shared with the pages.
    SettingsData().OptLoading = -1;
    choose(grids().vsfgGridRadio, 5, 1, QStringLiteral("99.9"));
    type(grids().vsfgGridPhoneBook, 3, 2, QStringLiteral("Tom"));
    type(grids().vsfgGridTwoTone[0], 4, 1, QStringLiteral("1000"));
    SettingsData().OptLoading = 0;
    EXPECT_EQ(diff(before, FlashImage()), (std::map<int, int>{}));
}

}  // namespace
}  // namespace k6
