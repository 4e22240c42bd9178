/*
 * Feeds text and numbers to the free functions behind channel grid editing and checks the results,
 * with no window, radio or image involved. Frequencies are integers with 100000 counts to the MHz,
 * so one count is 10 Hz. The parsers report bad input through a kind or an empty optional, and the
 * tables of cases pin down where repair ends and refusal begins.
 */
#include <gtest/gtest.h>

#include "k6/channels/ChGridEdit.h"

namespace k6 {
namespace {

// Adding 0.5 before the cast rounds to the nearest count, since the cast truncates; MHz(136) is
// 13600000. This rounding suits values of zero and above.
constexpr qint32 MHz(double mhz) {
    return static_cast<qint32>(mhz * 100000 + 0.5);
}

const BandLimits kBands{MHz(136), MHz(174), MHz(400), MHz(470)};

TEST(ChwinFrequencyEntry, SnapsClampsAndRepairsIntoABand) {
    struct Case {
        const char* text;
        BandLimits bands;
        qint32 expected;
    };
    // The upper limit of a band is exclusive: 173.999 is nearest to 174 on the raster, but becomes
    // 17400000 - 250 = 17399750. The last case shows that this fallback is not snapped again:
    // 47000500 lies on the raster yet above 47000625 - 250, so it becomes 47000375.
    const Case cases[] = {
        {"146.523", kBands, 14652250},    // nearer raster value: 2.5 kHz
        {"146.52", kBands, 14652000},     // exactly on the raster
        {"433.00625", kBands, 43300625},  // 6.25 kHz raster
        {" 438.5 ", kBands, 43850000},
        {"50", kBands, MHz(136)},  // below VHF
        {"-5", kBands, MHz(136)},
        {"180", kBands, MHz(400)},      // between the bands
        {"173.999", kBands, 17399750},  // just under VH
        {"600", kBands, 46999750},      // above UHF
        {"5000", kBands, 46999750},     // clamped to 999 MHz first
        {"470", kBands, 46999750},
        {"470.005", BandLimits{MHz(136), MHz(174), MHz(400), 47000625}, 47000375},
    };
    for (const Case& c : cases) {
        const FreqEntry e = ParseChannelFrequency(QString::fromLatin1(c.text), c.bands);
        EXPECT_EQ(e.kind, FreqEntry::Value) << c.text;
        EXPECT_EQ(e.value, c.expected) << c.text;
    }
}

TEST(ChwinFrequencyEntry, TextsThatAreNoNumberOrCannotBeStored) {
    struct Case {
        const char* text;
        BandLimits bands;
        FreqEntry::Kind kind;
    };
    // NotANumber and Refused are kept apart because the grid treats them differently: the first
    // empties a cell, the second leaves it as it was. 30000 MHz would be 3000000000 counts, more
    // than a qint32 holds. Four equal limits leave two empty bands, so nothing fits.
    const Case cases[] = {
        {"abc", kBands, FreqEntry::NotANumber},
        {"", kBands, FreqEntry::NotANumber},
        {"146.5.2", kBands, FreqEntry::NotANumber},
        {"1e3", kBands, FreqEntry::NotANumber},
        {"30000", kBands, FreqEntry::Refused},                    // count beyond 32 bits
        {"99999999999999999999999", kBands, FreqEntry::Refused},  // beyond any count
        {"146", BandLimits{}, FreqEntry::Refused},                // no band applied yet
        {"146", BandLimits{MHz(136), MHz(136), MHz(136), MHz(136)}, FreqEntry::Refused},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseChannelFrequency(QString::fromLatin1(c.text), c.bands).kind, c.kind) << c.text;
}

TEST(ChwinToneEntry, FreeEntryParser) {
    struct Case {
        const char* text;
        const char* expected;  // nullptr: invalid
    };
    // Plain numbers from 60 to 265 come back as tones with one decimal, while 266 turns into a
    // code. The capital D and all three digits matter, and a missing or unknown suffix gives N.
    const Case cases[] = {
        {"88.5", "88.5"},   {"88.50", "88.5"},  {"088.5", "88.5"},  {"100", "100.0"},   {"265", "265.0"},
        {"60", "60.0"},     {"254.1", "254.1"}, {"266", "D266N"},   {"023", "D023N"},   {"23", nullptr},
        {"D023", "D023N"},  {"D023n", "D023N"}, {"D023x", "D023N"}, {"D023i", "D023I"}, {"D023I", "D023I"},
        {"023i", "D023I"},  {"023N", "D023N"},  {"d023", nullptr},  {"D088", nullptr},  {"None", nullptr},
        {"", nullptr},      {"D02", nullptr},   {"-88.5", nullptr}, {"777", "D777N"},   {"59.9", nullptr},
        {"754.5", "D754N"},
    };
    for (const Case& c : cases) {
        const std::optional<QString> got = NormaliseToneEntry(QString::fromLatin1(c.text));
        if (c.expected) {
            // Stops before the dereference below, which is undefined on an empty optional.
            ASSERT_TRUE(got.has_value()) << c.text;
            EXPECT_EQ(*got, QString::fromLatin1(c.expected)) << c.text;
        } else {
            EXPECT_FALSE(got.has_value()) << c.text << " gave " << got->toStdString();
        }
    }
    EXPECT_FALSE(NormaliseToneEntry(QStringLiteral("无")).has_value());
}

TEST(ChwinNames, NewAndPlainNames) {
    EXPECT_EQ(NewChannelName(5), QStringLiteral("ACH-005"));
    EXPECT_EQ(NewChannelName(128), QStringLiteral("ACH-128"));
    // Channel 130 is the second of group B, as group A ends at 128: 130 - 128 = 2.
    EXPECT_EQ(NewChannelName(130), QStringLiteral("BCH-002"));
    EXPECT_EQ(PlainChannelName(200), QStringLiteral("CH-200"));
    EXPECT_EQ(PlainChannelName(5), QStringLiteral("CH-005"));
}

TEST(ChwinOptions, StepWrapsAfterTheLastChoice) {
    EXPECT_EQ(NextOptionValue(0, 3), 1);
    EXPECT_EQ(NextOptionValue(1, 3), 2);
    EXPECT_EQ(NextOptionValue(2, 3), 0);
    // A stored value outside the choices also steps to 0.
    EXPECT_EQ(NextOptionValue(7, 3), 0);
}

TEST(ChwinCustomRange, Checks) {
    struct Case {
        const char* lo;
        const char* hi;
        bool accepted;
    };
    const Case cases[] = {
        {"136", "174", true},  {"150", "150", true},  {"120", "520", true},  {"100", "174", false},
        {"136", "530", false}, {"174", "136", false}, {"abc", "174", false}, {"136", "", false},
    };
    for (const Case& c : cases) {
        const auto r = CheckCustomFreRange(QString::fromLatin1(c.lo), QString::fromLatin1(c.hi));
        EXPECT_EQ(r.has_value(), c.accepted) << c.lo << " " << c.hi;
    }
    const auto r = CheckCustomFreRange(QStringLiteral("136"), QStringLiteral("174"));
    ASSERT_TRUE(r);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(*r, (CustomFreRangeValues{13600000, 17400000, 12000000, 55000000}));
}

}  // namespace
}  // namespace k6
