/*
 * Checks the rules behind the alignment window as plain function calls, without creating a widget:
 * folder and extension by model position, the check word after the power table, band bytes,
 * interval and counter texts, marquee steps and window heights. Where a test runs a table of
 * cases, the failing input is printed with the assertion. The last two tests read the model and
 * company lists from a settings file that the fixture places in a temporary folder; they write
 * keys first and then call the readers, which look at the file as it stands at that moment.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "k6/alignment/AdjModeRules.h"
#include "k6/link/Images.h"
#include "k6/link/Profile.h"
#include "k6/link/WriteRules.h"
#include "k6/state/ProgramState.h"

namespace k6 {
namespace {

TEST(AdjModeRules, ModelPositionGivesFolderExtensionAndFilter) {
    struct Case {
        // Zero-based list position. The extension carries m + 1, so 18 gives Dat6i19 and -1, no
        // selection, gives Dat5i0. From 150 on there is neither a folder nor an extension.
        int m;
        const char* series;  // nullptr: the dialog keeps its folder
        const char* extension;
    };
    const Case cases[] = {
        {-1, "1845系列", "Dat5i0"},     {0, "1845系列", "Dat5i1"},    {17, "1845系列", "Dat5i18"},
        {18, "1846系列", "Dat6i19"},    {19, "1845系列", "Dat5i20"},  {21, "1845系列", "Dat5i22"},
        {22, "1846系列", "Dat6i23"},    {30, "1846系列", "Dat6i31"},  {31, "1845系列", "Dat5i32"},
        {32, "1846系列", "Dat6i33"},    {99, "1846系列", "Dat6i100"}, {100, "1846S系列", "Dat6s101"},
        {149, "1846S系列", "Dat6s150"}, {150, nullptr, ""},           {255, nullptr, ""},
    };
    for (const Case& c : cases) {
        const ProductionPlace p = ProductionPlaceFor(c.m);
        EXPECT_EQ(p.series.has_value(), c.series != nullptr) << c.m;
        if (c.series) {
            EXPECT_EQ(*p.series, QString::fromUtf8(c.series)) << c.m;
        }
        EXPECT_EQ(p.extension, QString::fromLatin1(c.extension)) << c.m;
    }
    EXPECT_EQ(ProductionFilter(QStringLiteral("Dat5i1")), QStringLiteral("Dat5i1(*.Dat5i1)"));
    EXPECT_EQ(ProductionFilter(QString()), QStringLiteral("(*.)"));
}

TEST(AdjModeRules, PowerCheckWordFollowsTheTableLowByteFirst) {
    FlashBytes image{};
    const ImageView v(image);
    // The check word is 0x5A5A plus the 51 table bytes at 0xF800 to 0xF832, so a table of zeros
    // leaves 5A in both of its bytes.
    StorePwrAdj(v, 5, 0);
    EXPECT_EQ(image[0xF833], 0x5A);
    EXPECT_EQ(image[0xF834], 0x5A);
    StorePwrAdj(v, 0, 1);
    EXPECT_EQ(image[0xF800], 0x01);
    EXPECT_EQ(image[0xF833], 0x5B);
    EXPECT_EQ(image[0xF834], 0x5A);

    // The table now sums to 51 * 255 = 0x32CD, and 0x5A5A + 0x32CD = 0x8D27, stored as 27 and then
    // 8D.
    image.fill(0xFF);
    StorePwrAdj(v, 50, 0xFF);
    EXPECT_EQ(image[0xF833], 0x27);
    EXPECT_EQ(image[0xF834], 0x8D);
    EXPECT_EQ(image[0xF835], 0xFF);  // nothing past the check word

    StorePwrAdj(v, kPwrAdjCount, 0);  // no such combo: nothing moves
    EXPECT_EQ(image[0xF833], 0x27);
}

TEST(AdjModeRules, BandBytesAreInvertedForTheFirstBand) {
    struct Case {
        int band, position;
        uint8_t byte;
    };
    for (const Case& c : {Case{0, 0, 255}, Case{0, 1, 150}, Case{1, 0, 150}, Case{1, 1, 255}, Case{2, 0, 150},
                          Case{2, 1, 255}}) {
        // Both directions are checked, so a control loaded from a byte it wrote itself returns to
        // the same position.
        EXPECT_EQ(FreBandByte(c.band, c.position), c.byte) << c.band << "/" << c.position;
        EXPECT_EQ(FreBandPosition(c.band, c.byte), c.position) << c.band << "/" << c.position;
    }
    // Only 150 is told apart on the way back.
    EXPECT_EQ(FreBandPosition(0, 0x40), 0);
    EXPECT_EQ(FreBandPosition(2, 0x40), 1);
}

TEST(AdjModeRules, IntervalTexts) {
    struct Case {
        const char* text;
        int interval;  // 0: the timer stays off
        const char* afterDoubleClick;
    };
    // Two rules with different lower limits: the timer takes 1 to 32767, while the double click
    // also wants at least 10. So 5 would run the timer, yet its text is replaced by 2500. An
    // accepted text comes back untrimmed, as " 12 " shows.
    const Case cases[] = {
        {"5", 5, "2500"},       {"9", 9, "2500"},          {"10", 10, "10"},     {"12", 12, "12"},
        {"3000", 3000, "3000"}, {"32767", 32767, "32767"}, {"32768", 0, "2500"}, {"0", 0, "2500"},
        {"-5", 0, "2500"},      {"", 0, "2500"},           {"1.5", 0, "2500"},   {"abc", 0, "2500"},
        {" 12 ", 12, " 12 "},   {"1 2", 0, "2500"},
    };
    for (const Case& c : cases) {
        const std::optional<int> ms = AutoWriteInterval(QString::fromLatin1(c.text));
        EXPECT_EQ(ms.value_or(0), c.interval) << c.text;
        EXPECT_EQ(IntervalAfterDoubleClick(QString::fromLatin1(c.text)),
                  QString::fromLatin1(c.afterDoubleClick))
            << c.text;
    }
}

// Both writing windows count a good write by this rule.
TEST(AdjModeRules, WriteCountAfterAGoodWrite) {
    // Text that is no number counts as 0. The last pair passes the top of a signed 32-bit int, so
    // the count needs a wider type.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "1"}, {"41", "42"}, {" 7 ", "8"}, {"", "1"}, {"abc", "1"}, {"2147483647", "2147483648"},
    };
    for (const auto& [before, after] : cases)
        EXPECT_EQ(NextWriteCount(QString::fromLatin1(before)), after) << before;
}

TEST(AdjModeRules, MarqueeGrowsHoldsAndStartsAgain) {
    const int n = 5;
    int pos = 0;
    std::vector<int> intervals;
    for (int tick = 0; tick < n; ++tick) {
        // The caller keeps the position and feeds it back in. With n = 5, the steps to 1, 2, 3 and
        // 4 ask for 150 ms and the one that reaches 5 asks for the long hold.
        const MarqueeStep s = NextMarquee(pos, n);
        pos = s.position;
        intervals.push_back(s.intervalMs);
    }
    EXPECT_EQ(pos, n);
    EXPECT_EQ(intervals, (std::vector<int>{150, 150, 150, 150, 4000}));
    const MarqueeStep again = NextMarquee(pos, n);
    EXPECT_EQ(again.position, 1);
    EXPECT_EQ(again.intervalMs, 150);
}

TEST(AdjModeRules, CollapseHeights) {
    EXPECT_EQ(CollapseToggle(6885), 3315);
    EXPECT_EQ(CollapseToggle(3315), 7395);
    EXPECT_EQ(CollapseToggle(7395), 3315);
    // The switch lies at 6000: this height still collapses, one less expands.
    EXPECT_EQ(CollapseToggle(6000), 3315);
    EXPECT_EQ(CollapseToggle(5999), 7395);
}

class AdjModeSettings : public ::testing::Test {
protected:
    // The path is returned by reference, so this assignment redirects the readers and set() to the
    // temporary file.
    void SetUp() override { SettingsFilePath() = dir.filePath(QStringLiteral("tovrand.def")); }
    void TearDown() override { State().reset(); }
    void set(const char* section, const QString& key, const QString& value) {
        WriteProfileString(QString::fromLatin1(section), key, value, SettingsFilePath());
    }
    QTemporaryDir dir;
};

TEST_F(AdjModeSettings, ModelsStopAtTheFirstGapAndLastSelMustNameOne) {
    EXPECT_TRUE(ReadModelList().isEmpty());
    EXPECT_EQ(ReadLastSel(0), -1);
    // Key 5 is left out, so M6 is not reached although its key exists. The blanks around the names
    // are trimmed.
    for (int k : {0, 1, 2, 3, 4, 6}) set("Config", QString::number(k), QStringLiteral(" M%1 ").arg(k));
    const QStringList models = ReadModelList();
    EXPECT_EQ(models, (QStringList{"M0", "M1", "M2", "M3", "M4"}));
    struct Case {
        const char* lastSel;  // nullptr: key missing
        int position;
    };
    // The missing key has to be tried first, because the later cases write LastSel and nothing
    // removes it again. With five models, 4 is the last valid position.
    for (const Case& c :
         {Case{nullptr, 0}, Case{"3", 3}, Case{"4", 4}, Case{"5", -1}, Case{"-1", -1}, Case{"x", -1}}) {
        if (c.lastSel) set("Config", QStringLiteral("LastSel"), QString::fromLatin1(c.lastSel));
        EXPECT_EQ(ReadLastSel(models.size()), c.position) << (c.lastSel ? c.lastSel : "missing");
    }
}

TEST_F(AdjModeSettings, CompaniesAlways251WithTheKeyWhereMissing) {
    set("CompanyName", QStringLiteral("0"), QStringLiteral("  First Co  "));
    set("CompanyName", QStringLiteral("250"), QStringLiteral("Last"));
    const QStringList names = ReadCompanyList();
    // Fatal on purpose: the fixed indexes below would run past the end of a shorter list.
    ASSERT_EQ(names.size(), kCompanyCount);
    EXPECT_EQ(names[0], QStringLiteral("First Co"));
    EXPECT_EQ(names[1], QStringLiteral("1"));
    EXPECT_EQ(names[137], QStringLiteral("137"));
    EXPECT_EQ(names[250], QStringLiteral("Last"));
}

}  // namespace
}  // namespace k6
