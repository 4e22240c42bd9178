/*
 * Checks three things in turn: the conversions between typed or hex text and byte values, the grid
 * model laid over a byte image, and the bookkeeping that finds changed flash bytes. The text tests
 * are plain calls compared with expected results. Each model test builds its own SmallImage;
 * painting turns its bytes into cell texts, and setData takes one edited cell back into one byte,
 * so the checks look at both sides. The last test spreads changed addresses into address windows
 * and finds such addresses by comparing a shadow copy with the image.
 */
#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "k6/service/FlashChanges.h"
#include "k6/service/HexGridModel.h"
#include "k6/service/HexGridText.h"

namespace k6 {
namespace {

TEST(HexGridText, TypedCellTexts) {
    struct Case {
        const char* typed;
        std::optional<uint8_t> value;
    };
    // Blanks are skipped, and the first other non-hex character ends the number, so "7g" gives 7
    // and "g7" gives 0. Refusal goes by value, not length: "000000FF" fits a byte, "100" does not.
    const Case cases[] = {
        {"a", 0x0A},  {"", 0x00},   {" 7", 0x07},  {"1FF", std::nullopt}, {"ff", 0xFF},
        {"7g", 0x07}, {"g7", 0x00}, {"0 A", 0x0A}, {"000000FF", 0xFF},    {"100", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CellTextValue(QString::fromLatin1(c.typed)), c.value) << c.typed;
    EXPECT_EQ(HexByteText(0x05), QStringLiteral("05"));
    EXPECT_EQ(HexByteText(0xAF), QStringLiteral("AF"));
}

TEST(HexGridText, BitsDecimalAndBitView) {
    EXPECT_EQ(H_To_B(QStringLiteral("1c")), QStringLiteral("00011100"));
    // Characters that are not hex digits add no bits, so only 1 and c count: 0001 then 1100.
    EXPECT_EQ(H_To_B(QStringLiteral("1 G-c")), QStringLiteral("00011100"));
    EXPECT_EQ(H_To_B(QString()), QString());
    EXPECT_EQ(B_To_D(QStringLiteral("00011100")), 28);
    EXPECT_EQ(B_To_D(QStringLiteral("10110001")), 177);
    // A character other than 0 or 1 still holds its place as a zero bit: 4 + 0 + 1 = 5.
    EXPECT_EQ(B_To_D(QStringLiteral("1x1")), 5);
    EXPECT_GT(B_To_D(QString(200, QLatin1Char('1'))), 0);  // saturates, never wraps negative
    EXPECT_EQ(B_To_BitShow(QStringLiteral("10110001")),
              QStringLiteral("B7:1 B6:0 B5:1 B4:1   B3:0 B2:0 B1:0 B0:1 "));
    // The gap between the two nibbles comes before bit 3 even when there is no high nibble, hence
    // the leading blanks.
    EXPECT_EQ(B_To_BitShow(QStringLiteral("10")), QStringLiteral("  B1:1 B0:0 "));
}

TEST(HexGridText, TipOfACell) {
    EXPECT_EQ(
        CellTipText(0x1C20, QStringLiteral("10")),
        QStringLiteral("0x1C20 二进制:00010000  B7:0 B6:0 B5:0 B4:1   B3:0 B2:0 B1:0 B0:0   十进制16  \r\n"));
    // In the note, ▓ becomes a line break and ■ two blanks, while the blanks at both ends are
    // dropped.
    EXPECT_TRUE(CellTipText(0, QStringLiteral("00"), QStringLiteral(" a▓b■c "))
                    .endsWith(QStringLiteral("\r\na\r\nb  c")));
}

// A 256-byte image whose cells 0x30 to 0xFF may be edited. The member order matters: the model
// views the bytes and the tester watches the model, so each must be built after, and destroyed
// before, what it refers to. The tester aborts the run when the model breaks Qt's item model
// rules.
struct SmallImage {
    std::array<uint8_t, 256> bytes{};
    HexGridModel model{ImageView(bytes), 0x30, 0xFF};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST(HexGridModel, PaintsTwoDigitsAndTakesBackTheEditedCellOnly) {
    SmallImage g;
    EXPECT_EQ(g.model.rowCount(), 16);
    EXPECT_EQ(g.model.columnCount(), 16);
    g.bytes[0x45] = 0x05;
    g.model.paint(0x40, 0x4F);
    EXPECT_EQ(g.model.data(g.model.indexOf(0x45), Qt::DisplayRole).toString(), QStringLiteral("05"));
    EXPECT_TRUE(g.model.text(0x50).isEmpty());

    struct Case {
        const char* typed;
        bool taken;
        uint8_t byte;
        const char* shown;
    };
    // The rows run in order on one cell, so the refused "1FF" must leave the 07 stored by the row
    // before it.
    const Case cases[] = {{"a", true, 0x0A, "0A"},
                          {"", true, 0x00, "00"},
                          {" 7", true, 0x07, "07"},
                          {"1FF", false, 0x07, "07"}};
    for (const Case& c : cases) {
        const bool taken = g.model.setData(g.model.indexOf(0x45), QString::fromLatin1(c.typed), Qt::EditRole);
        EXPECT_EQ(taken, c.taken) << c.typed;
        EXPECT_EQ(g.bytes[0x45], c.byte) << c.typed;
        EXPECT_EQ(g.model.text(0x45), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST(HexGridModel, AnOlderPaintedCellNeverOverwritesANewerByte) {
    SmallImage g;
    g.bytes[0x40] = 0x11;
    g.model.paint(0x40, 0x41);
    g.bytes[0x40] = 0x99;  // changed elsewhere, not repainted
    // Writing back the whole painted row here would put the stale 0x11 over the 0x99.
    EXPECT_TRUE(g.model.setData(g.model.indexOf(0x41), QStringLiteral("22"), Qt::EditRole));
    EXPECT_EQ(g.bytes[0x40], 0x99);
    EXPECT_EQ(g.bytes[0x41], 0x22);
}

TEST(HexGridModel, CellsOutsideTheEditRangeAreNotTakenBack) {
    SmallImage g;
    g.model.paint(0, 0xFF);
    EXPECT_FALSE(g.model.flags(g.model.indexOf(0x2F)).testFlag(Qt::ItemIsEditable));
    // setData has to refuse by itself, because a direct call like this one does not pass through
    // the flags a view checks.
    EXPECT_FALSE(g.model.setData(g.model.indexOf(0x2F), QStringLiteral("55"), Qt::EditRole));
    EXPECT_EQ(g.bytes[0x2F], 0);
    EXPECT_TRUE(g.model.flags(g.model.indexOf(0x30)).testFlag(Qt::ItemIsEditable));
}

TEST(HexGridModel, ColoursByColumnGroup) {
    SmallImage g;
    // The result is the last address coloured: 0x30 + 0x20 - 1 = 0x4F. A count of zero or less
    // colours nothing and gives no address.
    EXPECT_EQ(g.model.colourByColumnGroup(0x30, 0x20), std::optional<std::size_t>(0x4F));
    const CellColour row[16] = {
        CellColour::Red,     CellColour::Red,     CellColour::Red,     CellColour::Red,
        CellColour::Magenta, CellColour::Magenta, CellColour::Magenta, CellColour::Magenta,
        CellColour::Blue,    CellColour::Blue,    CellColour::Blue,    CellColour::Blue,
        CellColour::Orange,  CellColour::Orange,  CellColour::Orange,  CellColour::Orange};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(g.model.colour(0x40 + c), row[c]) << c;
    EXPECT_EQ(g.model.colour(0x2F), CellColour::Black);
    EXPECT_EQ(CellColourRgb(CellColour::Magenta), QColor(245, 50, 210));
    EXPECT_EQ(CellColourRgb(CellColour::Orange), QColor(245, 115, 10));
    EXPECT_FALSE(g.model.colourByColumnGroup(0x30, 0));
    EXPECT_FALSE(g.model.colourByColumnGroup(0x30, -5));
    EXPECT_EQ(g.model.colourByColumnGroup(0xF0, 0x100),
              std::optional<std::size_t>(0xFF));  // held to the image
    g.model.resetColours();
    EXPECT_EQ(g.model.colour(0x40), CellColour::Black);
}

TEST(FlashChanges, WindowsAroundChanges) {
    constexpr std::size_t last = 0xFFFF;
    using W = std::pair<std::size_t, std::size_t>;
    // A window reaches 0x20 to either side and is cut off at address 0. Near the top it keeps its
    // full width instead and ends at the last address: 0xFFFF - 0x40 = 0xFFBF.
    EXPECT_EQ(ChangeWindow(0x0010, last), W(0x0000, 0x0030));
    EXPECT_EQ(ChangeWindow(0x0100, last), W(0x00E0, 0x0120));
    EXPECT_EQ(ChangeWindow(0xFFF0, last), W(0xFFBF, 0xFFFF));
    EXPECT_EQ(ChangeWindow(0xFFDF, last), W(0xFFBF, 0xFFFF));
    // 0x10 gives 0 to 0x30 and 0x40 gives 0x20 to 0x60; these overlap and become one window, while
    // 0x200 stays apart.
    EXPECT_EQ(MergedChangeWindows({0x10, 0x40, 0x200}, last), (std::vector<W>{{0, 0x60}, {0x1E0, 0x220}}));

    std::array<uint8_t, 8> shadow{}, image{0, 3, 0, 0, 0, 9, 0, 0};
    // Taking the changes also brings the shadow up to date, so a second call reports nothing until
    // the image changes again.
    EXPECT_EQ(TakeFlashChanges(shadow, image), (std::vector<std::size_t>{1, 5}));
    EXPECT_EQ(shadow, image);
    EXPECT_TRUE(TakeFlashChanges(shadow, image).empty());
}

}  // namespace
}  // namespace k6
