/*
 * Follows the band limits from a single frequency up to the program's state. Frequencies are
 * integers in units of 10 Hz, so 14651250 stands for 146.51250 MHz. SolveFreBand works on the four
 * box texts it is given, while FreBandSol takes the global boxes and, on success, carries them
 * into the limits, the ranges, the flash image and the settings file. On failure the boxes fall
 * back to defaults and the rest stays as it was. ShowFreRange goes the other way, from the image
 * to the boxes.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "k6/channels/BandLimits.h"
#include "k6/channels/ChannelViews.h"
#include "k6/link/Images.h"
#include "k6/link/Profile.h"
#include "k6/state/ProgramState.h"

namespace k6 {
namespace {

TEST(ChannelsRaster, SnapsToTheNearerRasterTieGoingToSixPointTwoFive) {
    struct Case {
        qint64 f;
        qint32 expected;
    };
    // In 10 Hz units the rasters are 250 and 625. For 43500312 the nearest steps are 43500250, 62
    // away, and 43500000, 312 away, so the first wins. A value halfway between two steps of one
    // raster goes to the even step before the rasters are compared.
    const Case cases[] = {
        {14651000, 14651000},  // on the 2.5 kHz raster
        {14650700, 14650750},  // 2.5 kHz nearer (50 against 75)
        {14651125, 14651250},  // tie at 125: 6.25 kHz wins
        {14650375, 14650500},  // 58 601.5 rounds to 58 602
        {43500312, 43500250},
        {14652500, 14652500},  // on both
        {0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SnapToRaster(c.f), c.expected) << c.f;
    // Beyond the largest qint32, 2147483647, so there is no result to return.
    EXPECT_EQ(SnapToRaster(3000000000LL), std::nullopt);
    EXPECT_EQ(ModifyTxRxFre(QStringLiteral("14651125")), 14651250);
    // Text that is not a number gives 0, which a caller can't tell from a frequency of 0.
    EXPECT_EQ(ModifyTxRxFre(QStringLiteral("x")), 0);
}

TEST(ChannelsBandBoxes, FormatsAndChecksBoxTexts) {
    EXPECT_EQ(FormatBandMHz(13600000), "136.00000");
    EXPECT_EQ(FormatBandMHz(14651250), "146.51250");
    EXPECT_EQ(FormatBandMHz(500000), "005.00000");
    // Unusable text is replaced by the default of that box index, 174 for box 1 and 520 for box 3.
    // Usable text comes back as typed, without being padded to five decimals.
    EXPECT_EQ(BandBoxChangeCheck(1, QStringLiteral("14a")), "174.00000");
    EXPECT_EQ(BandBoxChangeCheck(3, QStringLiteral("")), "520.00000");
    EXPECT_EQ(BandBoxChangeCheck(0, QStringLiteral("150")), "150");
}

// The order is VL, VH, UL, UH, and the index of the changed box counts the same way from 0.
BandBoxTexts boxes(const char* a, const char* b, const char* c, const char* d) {
    return {QString::fromLatin1(a), QString::fromLatin1(b), QString::fromLatin1(c), QString::fromLatin1(d)};
}

TEST(ChannelsBandBoxes, SolveFreBandCases) {
    struct Case {
        BandBoxTexts in;
        int changed;
        BandBoxTexts out;
        const char* why;
    };
    // The changed box is the one that yields. With VL 180 above VH 174, a change to VL lowers it
    // to 174, whereas with VL 160 and VH 150 a change to VH raises it to 160. Its range test uses
    // whole MHz rounded half to even, so 133.4 becomes 133 and fails while 133.5 becomes 134 and
    // passes. The other boxes are still reformatted to five decimals.
    const Case cases[] = {
        {boxes("133.40000", "174", "400", "470"), 0,
         boxes("134.00000", "174.00000", "400.00000", "470.00000"), "below 134 falls back"},
        {boxes("133.50000", "174", "400", "470"), 0,
         boxes("133.50000", "174.00000", "400.00000", "470.00000"), "133.5 rounds to 134 and stays"},
        {boxes("136", "174", "400", "520.50000"), 3,
         boxes("136.00000", "174.00000", "400.00000", "520.50000"), "520.5 rounds to 520 and stays"},
        {boxes("136", "174", "400", "520.60000"), 3,
         boxes("136.00000", "174.00000", "400.00000", "520.00000"), "520.6 falls back"},
        {boxes("146.51125", "174", "400", "470"), 0,
         boxes("146.51250", "174.00000", "400.00000", "470.00000"), "snapped onto the raster"},
        {boxes("180", "174", "400", "470"), 0, boxes("174.00000", "174.00000", "400.00000", "470.00000"),
         "VL pulled down to VH"},
        {boxes("136", "130", "400", "470"), 1, boxes("136.00000", "174.00000", "400.00000", "470.00000"),
         "VH out of range falls back"},
        {boxes("160", "150", "400", "470"), 1, boxes("160.00000", "160.00000", "400.00000", "470.00000"),
         "VH pulled up to VL"},
        {boxes("136", "174", "480", "470"), 2, boxes("136.00000", "174.00000", "470.00000", "470.00000"),
         "UL pulled down to UH"},
        {boxes("136", "174", "420", "410"), 3, boxes("136.00000", "174.00000", "420.00000", "420.00000"),
         "UH pulled up to UL"},
        {boxes("136", "450", "400", "470"), 1, boxes("134.00000", "174.00000", "400.00000", "520.00000"),
         "overlap resets all four"},
        {boxes("136", "400", "400", "470"), 1, boxes("136.00000", "400.00000", "400.00000", "470.00000"),
         "VH equal to UL is accepted"},
    };
    for (const Case& c : cases) {
        const FreBandOutcome o = SolveFreBand(c.in, c.changed);
        EXPECT_TRUE(o.ok) << c.why;
        EXPECT_EQ(o.boxes, c.out) << c.why;
    }
}

// 40000 MHz is 4000000000 in 10 Hz units, too large for a qint32, so it fails even in the changed
// box instead of falling back. 1000 MHz is 100000000, one digit more than the image can hold.
TEST(ChannelsBandBoxes, SolveFreBandFailures) {
    // Only the changed box is range-tested; a limit that eight BCD digits cannot hold (from a
    // hand-edited settings file) fails as well instead of erasing its place in the image.
    for (const BandBoxTexts& in : {boxes("abc", "174", "400", "470"), boxes("40000", "174", "400", "470"),
                                   boxes("136", "x", "400", "470"), boxes("136", "174", "400", "1000"),
                                   boxes("136", "-5", "400", "470")}) {
        const FreBandOutcome o = SolveFreBand(in, 0);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.boxes, BandBoxDefaults());
    }
}

class ChannelsBandApply : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override {
        SettingsFilePath() = dir.filePath(QStringLiteral("tovrand.def"));
        FreBandLimit() = {};
        // Boxes and limits are globals, so each test starts from known values instead of what ran
        // before.
        BandBoxes() = BandBoxDefaults();
    }
    void TearDown() override { State().reset(); }
    // Returns a copy rather than a view, so a saved "before" stays unchanged when the image is
    // written.
    std::array<uint8_t, 16> area() const {
        std::array<uint8_t, 16> a;
        std::copy_n(FlashImage().begin() + kBandLimitBase, 16, a.begin());
        return a;
    }
};

TEST_F(ChannelsBandApply, FreBandSolAppliesLimitsToImageRangesAndSettings) {
    int notified = 0;
    QObject::connect(&ChannelViewSignals(), &ChannelViews::bandBoxesShown,
                     [&](const BandBoxTexts&) { ++notified; });
    BandBoxes() = boxes("136.00000", "174.00000", "400.00000", "470.00000");
    FreBandSol(0);
    // Each band yields two pairs. The first stops 250 units, or 2.5 kHz, short of the upper limit
    // (17399750) and the second reaches the limit itself (17400000).
    EXPECT_EQ(BandRange(), (std::array<qint32, 8>{13600000, 17399750, 13600000, 17400000, 40000000, 46999750,
                                                  40000000, 47000000}));
    // Each limit takes four bytes of packed decimal digits, lowest pair first: 13600000 becomes 00
    // 00 60 13.
    EXPECT_EQ(area(), (std::array<uint8_t, 16>{0x00, 0x00, 0x60, 0x13, 0x00, 0x00, 0x40, 0x17, 0x00, 0x00,
                                               0x00, 0x40, 0x00, 0x00, 0x00, 0x47}));
    EXPECT_EQ(ReadProfileString("Setting", "FreBandFre3", "", 15, SettingsFilePath()), "470.00000");
    EXPECT_EQ(ReadProfileString("Setting", "FreBandFre0", "", 15, SettingsFilePath()), "136.00000");
    EXPECT_EQ(notified, 1);
}

TEST_F(ChannelsBandApply, FailureKeepsPreviousLimitsImageAndSettings) {
    BandBoxes() = boxes("136", "174", "400", "470");
    FreBandSol(0);
    const auto before = area();
    BandBoxes()[2] = QStringLiteral("junk");
    FreBandSol(2);
    // After a failure the boxes show the defaults while FreBandLimit still holds the last good
    // values, so the two may differ.
    EXPECT_EQ(BandBoxes(), BandBoxDefaults());
    EXPECT_EQ(FreBandLimit(), (BandLimits{13600000, 17400000, 40000000, 47000000}));
    EXPECT_EQ(area(), before);
    EXPECT_EQ(ReadProfileString("Setting", "FreBandFre2", "", 15, SettingsFilePath()), "400.00000");
}

TEST_F(ChannelsBandApply, ShowFreRangeOrdersTheImageLimits) {
    // VL above VH and UL above UH in the image: the first and third calls order the pairs.
    WriteBandLimits(FlashImage(), {15000000, 14000000, 45000000, 43000000});
    // A marker value: writing the ordered limits back must leave the model byte untouched.
    FlashImage()[kModelByteAddr] = 3;
    ShowFreRange();
    EXPECT_EQ(BandBoxes(), boxes("140.00000", "140.00000", "430.00000", "430.00000"));
    EXPECT_EQ(FreBandLimit(), (BandLimits{14000000, 14000000, 43000000, 43000000}));
    // The ordered limits also replace the crossed ones in the image, so both agree afterwards.
    EXPECT_EQ(ReadBandLimits(FlashImage()), FreBandLimit());
    EXPECT_EQ(FlashImage()[kModelByteAddr], 3);
}

// 0xFF holds no decimal digits, so no limits can be read. The area must then stay erased, and
// neither the defaults in the boxes nor the old limits may be written over it.
TEST_F(ChannelsBandApply, ShowFreRangeOfAnErasedAreaKeepsThePreviousLimits) {
    BandBoxes() = boxes("136", "174", "400", "470");
    FreBandSol(0);
    std::fill_n(FlashImage().begin() + kBandLimitBase, 16, 0xFF);
    ShowFreRange();
    EXPECT_EQ(BandBoxes(), BandBoxDefaults());
    EXPECT_EQ(FreBandLimit(), (BandLimits{13600000, 17400000, 40000000, 47000000}));
    EXPECT_TRUE(std::all_of(FlashImage().begin() + kBandLimitBase, FlashImage().begin() + kBandLimitBase + 16,
                            [](uint8_t b) { return b == 0xFF; }));
}

TEST_F(ChannelsBandApply, UnstorableLimitFromSettingsLeavesImageAndLimitsAlone) {
    BandBoxes() = boxes("136", "174", "400", "470");
    FreBandSol(0);
    const auto before = area();
    WriteProfileString("Setting", "FreBandFre3", "1000.00000", SettingsFilePath());
    // Loading accepts 1000.00000 because it is a number. FreBandSol(0) range-tests box 0 alone, so
    // the value gets as far as the check for eight digits and fails there.
    LoadBandBoxesFromSettings();
    FreBandSol(0);
    EXPECT_EQ(BandBoxes(), BandBoxDefaults());
    EXPECT_EQ(FreBandLimit(), (BandLimits{13600000, 17400000, 40000000, 47000000}));
    EXPECT_EQ(area(), before);
    EXPECT_EQ(ReadProfileString("Setting", "FreBandFre3", "", 15, SettingsFilePath()), "1000.00000");
}

TEST_F(ChannelsBandApply, LoadsBoxesFromSettingsWithStartUpDefaults) {
    WriteProfileString("Setting", "FreBandFre1", "15x", SettingsFilePath());
    WriteProfileString("Setting", "FreBandFre2", "410.00000", SettingsFilePath());
    LoadBandBoxesFromSettings();
    // The start-up defaults are 136 and 470 at the outer ends, not the 134 and 520 that replace a
    // rejected box. "15x" is not a number, so box 1 takes its default too.
    EXPECT_EQ(BandBoxes(), boxes("136.00000", "174.00000", "410.00000", "470.00000"));
}

}  // namespace
}  // namespace k6
