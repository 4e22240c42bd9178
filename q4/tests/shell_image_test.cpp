/*
 * Checks the radio image in memory: its default bytes, the band limits encoded in it and the
 * detection of unsaved changes. Band limits exist twice, as whole megahertz in the BandMin() and
 * BandMax() arrays and as two-byte fields in the image. StoreBandLimits carries them from the
 * arrays to the image, and LoadBandLimits carries them back if they are plausible.
 * LoadDefaultImage writes the current arrays into the new image, so limits have to be set before
 * it is called. All this state is global, which is why the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "q4/core/RadioImage.h"

namespace q4 {
namespace {

// Copies count bytes starting at address. The range must lie inside the image, as nothing here
// checks it. The braces pick the vector's iterator-pair constructor, because iterators do not
// convert to uint8_t.
std::vector<uint8_t> Bytes(int address, int count) {
    return {RadioImage().begin() + address, RadioImage().begin() + address + count};
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The limits come first: the default image takes them from the arrays, and values left by
        // another test would end up in its bytes.
        SetDefaultBandLimits();
        LoadDefaultImage();
    }
    void TearDown() override { SetDefaultBandLimits(); }
};

TEST_F(ImageTest, DefaultImageHoldsEveryListedByte) {
    struct Area {
        int address;
        std::vector<uint8_t> bytes;
    };
    const Area areas[] = {
        {0x0D00,
         {0x40, 0x00, 0x49, 0x00, 0x40, 0x00, 0x49, 0x00, 0x13, 0x60, 0x17, 0x40, 0x13, 0x60, 0x17, 0x40}},
        {0x0810,
         {0x40, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x00, 0x46, 0x00}},
        {0x0820,
         {0x13, 0x60, 0x00, 0x00, 0x13, 0x60, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x00, 0x46, 0x00}},
        {0x0830,
         {0x00, 0x17, 0x81, 0x38, 0x05, 0x00, 0x03, 0x00, 0x00, 0x00, 0xFF, 0x04, 0x05, 0x12, 0x50, 0x00}},
        {0x0840,
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x05, 0x12, 0x50, 0x00}},
        {0x08B4, {0x08, 0x75, 0x00, 0x00}},
        {0x0D20,
         {0x0A, 0x1E, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0x0E90,
         {0x64, 0xAE, 0x46, 0xAE, 0x46, 0xAE, 0x28, 0xAE, 0x21, 0xAE, 0x46, 0xAE, 0x46, 0xAE, 0x46, 0xAE}},
        {0x0EE0,
         {0x00, 0x07, 0x00, 0x04, 0x00, 0x07, 0x00, 0x03, 0x00, 0x07, 0x00, 0x07, 0x00, 0x06, 0x00, 0x06}},
        {0x0EF0,
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2A, 0xF8, 0x00, 0x00, 0x00, 0xD2, 0x0B, 0xB8, 0xFF, 0xFF}},
    };
    // Marks the bytes the table accounts for, so that the loop below can demand 0xFF from all the
    // others.
    std::vector<bool> listed(kImageSize, false);
    for (const Area& area : areas) {
        EXPECT_EQ(Bytes(area.address, static_cast<int>(area.bytes.size())), area.bytes)
            << std::hex << area.address;
        for (size_t i = 0; i < area.bytes.size(); ++i) listed[area.address + i] = true;
    }
    for (int a = 0; a < kImageSize; ++a) {
        if (!listed[a]) {
            // An assertion rather than an expectation, so a wrong fill is reported once and not
            // for thousands of addresses.
            ASSERT_EQ(RadioImage()[a], 0xFF) << "address " << std::hex << a;
        }
    }
    EXPECT_EQ(ModelCode(), '0');
}

TEST_F(ImageTest, NewImageKeepsTheCurrentBandLimits) {
    ModelCode() = '2';
    // 410 MHz is stored as the digits 4, 1, 0 and a zero for the tenths, thus 0x41 0x00. The value
    // must appear in the limit record and at both places of the first VFO record, while the model
    // code goes back to '0'.
    BandMin()[kRxUhf] = 410;
    LoadDefaultImage();
    EXPECT_EQ(Bytes(0x0D00, 2), (std::vector<uint8_t>{0x41, 0x00}));
    EXPECT_EQ(Bytes(0x0810, 2), (std::vector<uint8_t>{0x41, 0x00}));
    EXPECT_EQ(Bytes(0x0814, 2), (std::vector<uint8_t>{0x41, 0x00}));
    EXPECT_EQ(ModelCode(), '0');
}

// A limit is four decimal digits, one to a nibble: three for the megahertz and a last one for the
// tenths, which encoding sets to 0. 136 becomes 0x13 0x60.
TEST(BandLimitCodec, FieldsEncodeAndDecode) {
    struct Case {
        int mhz;
        uint8_t b0, b1;
    };
    const Case cases[] = {{136, 0x13, 0x60}, {174, 0x17, 0x40}, {400, 0x40, 0x00}, {490, 0x49, 0x00},
                          {50, 0x05, 0x00},  {530, 0x53, 0x00}, {0, 0x00, 0x00},   {999, 0x99, 0x90}};
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeBandLimit(c.mhz), (std::array<uint8_t, 2>{c.b0, c.b1})) << c.mhz;
        EXPECT_EQ(DecodeBandLimit(c.b0, c.b1), c.mhz) << c.mhz;
    }
    struct Raw {
        uint8_t b0, b1;
        int mhz;
    };
    // Decoding takes the first byte's number times 10 plus the tens digit of the second. A byte
    // with a bad low nibble counts as its high nibble alone, so 0x1A 0x60 gives 1 x 10 + 6 = 16.
    const Raw raws[] = {
        {0x13, 0x65, 136},  // tenths dropped
        {0xFF, 0xFF, 0},    // blank
        {0x1A, 0x60, 16},   // low nibble above 9: the high nibble alone
        {0xA1, 0x60, 6},    // high nibble above 9: 0
        {0x13, 0x6F, 130},  // second byte reads as 6, whose tens digit is 0
    };
    for (const Raw& r : raws) EXPECT_EQ(DecodeBandLimit(r.b0, r.b1), r.mhz) << int(r.b0) << " " << int(r.b1);
}

// Both limits must lie within 50 to 530, ends included, and the lower must be strictly below the
// upper.
TEST(BandLimitCodec, PlausibilityBounds) {
    EXPECT_TRUE(BandLimitsPlausible(50, 530));
    EXPECT_FALSE(BandLimitsPlausible(49, 530));
    EXPECT_FALSE(BandLimitsPlausible(50, 531));
    EXPECT_FALSE(BandLimitsPlausible(136, 136));
    EXPECT_FALSE(BandLimitsPlausible(174, 136));
}

TEST_F(ImageTest, StoreThenLoadGivesBackPlausibleLimits) {
    const BandLimits mins{50, 410, 136, 144}, maxs{530, 470, 174, 146};
    BandMin() = mins;
    BandMax() = maxs;
    StoreBandLimits();
    // Overwrites the arrays between storing and loading, so the values compared below can only
    // have come from the image.
    SetDefaultBandLimits();
    LoadBandLimits();
    EXPECT_EQ(BandMin(), mins);
    EXPECT_EQ(BandMax(), maxs);
    // The VFO records follow the record.
    EXPECT_EQ(Bytes(0x0810, 2), (std::vector<uint8_t>{0x05, 0x00}));
    // The record at 0x0810 starts with the RX UHF lower limit, here 50, and the one at 0x0820 with
    // the RX VHF lower limit, here 136.
    EXPECT_EQ(Bytes(0x0820, 2), (std::vector<uint8_t>{0x13, 0x60}));
}

TEST(BandLimitCodec, EveryThreeDigitLimitRoundTrips) {
    for (int mhz = 0; mhz <= 999; ++mhz) {
        const auto field = EncodeBandLimit(mhz);
        EXPECT_EQ(field[1] & 0x0F, 0) << mhz;  // tenths digit
        EXPECT_EQ(DecodeBandLimit(field[0], field[1]), mhz);
    }
}

// StoreBandLimits writes the band-limit record and the two VFO records, nothing else: not the
// arrays, not the snapshot, not a byte outside those 48.
TEST_F(ImageTest, StoreBandLimitsWritesOnlyItsRecords) {
    // Gives neighbouring addresses different values. As 7 is odd, the pattern repeats only after
    // 256 bytes, so a copied or shifted byte would show.
    for (int a = 0; a < kImageSize; ++a) RadioImage()[a] = static_cast<uint8_t>(a * 7 + 3);
    SaveImageSnapshot();
    const ImageBytes before = RadioImage();
    const BandLimits mins{420, 430, 144, 150}, maxs{450, 440, 148, 170};
    BandMin() = mins;
    BandMax() = maxs;
    StoreBandLimits();
    EXPECT_EQ(BandMin(), mins);
    EXPECT_EQ(BandMax(), maxs);
    EXPECT_EQ(SavedImage(), before);
    EXPECT_TRUE(IsImageModified());
    for (int a = 0; a < kImageSize; ++a) {
        // The two VFO records take 32 bytes and the limit record 16.
        const bool owned = (a >= 0x0810 && a < 0x0830) || (a >= 0x0D00 && a < 0x0D10);
        if (!owned) {
            ASSERT_EQ(RadioImage()[a], before[a]) << "address " << std::hex << a;
        }
    }
    // The record holds lower and upper limit in turn for RX UHF, TX UHF, RX VHF and TX VHF, two
    // bytes each. The arrays use the same order of bands: 420 and 450 come first, as 0x42 0x00
    // 0x45 0x00.
    EXPECT_EQ(Bytes(0x0D00, 16), (std::vector<uint8_t>{0x42, 0x00, 0x45, 0x00, 0x43, 0x00, 0x44, 0x00, 0x14,
                                                       0x40, 0x14, 0x80, 0x15, 0x00, 0x17, 0x00}));
    // The lower receive limit stands at offsets 0 and 4. The other bytes are constants, written
    // over whatever pattern was there.
    EXPECT_EQ(Bytes(0x0810, 16), (std::vector<uint8_t>{0x42, 0x00, 0x00, 0x00, 0x42, 0x00, 0x00, 0x00, 0xFF,
                                                       0xFF, 0xFF, 0xFF, 0x04, 0x00, 0x46, 0x00}));
    EXPECT_EQ(Bytes(0x0820, 16), (std::vector<uint8_t>{0x14, 0x40, 0x00, 0x00, 0x14, 0x40, 0x00, 0x00, 0xFF,
                                                       0xFF, 0xFF, 0xFF, 0x04, 0x00, 0x46, 0x00}));
}

TEST_F(ImageTest, OneImplausiblePairResetsAllFourAndKeepsTheRecord) {
    struct Case {
        const char* what;
        int field;  // offset in the record
        uint8_t b0, b1;
    };
    const Case cases[] = {
        {"RX VHF min = max", 0x08, 0x17, 0x40},
        {"UHF upper 531 MHz", 0x02, 0x53, 0x10},
        {"TX VHF lower 49 MHz", 0x0C, 0x04, 0x90},
        {"blank TX UHF upper", 0x06, 0xFF, 0xFF},
    };
    // Each case stores four good pairs and then spoils a single field. 0x53 0x10 reads as 531, one
    // above the range, and a blank field reads as 0. The three untouched pairs must fall back to
    // the defaults as well.
    for (const Case& c : cases) {
        BandMin() = {410, 420, 140, 150};
        BandMax() = {470, 460, 170, 160};
        StoreBandLimits();
        RadioView().setU8(kBandLimitRecord + c.field, c.b0);
        RadioView().setU8(kBandLimitRecord + c.field + 1, c.b1);
        const ImageBytes before = RadioImage();
        LoadBandLimits();
        EXPECT_EQ(BandMin(), (BandLimits{400, 400, 136, 136})) << c.what;
        EXPECT_EQ(BandMax(), (BandLimits{490, 490, 174, 174})) << c.what;
        // Loading only reads. The rejected field stays in the image, so opening such a file does
        // not alter its data.
        EXPECT_EQ(RadioImage(), before) << c.what;
    }
}

// The extreme values that are still accepted, each paired with a default limit: 400 to 530 and 50
// to 174.
TEST_F(ImageTest, UpperLimit530AndLowerLimit50Pass) {
    RadioView().setU8(0x0D02, 0x53);
    RadioView().setU8(0x0D03, 0x00);
    RadioView().setU8(0x0D0C, 0x05);
    RadioView().setU8(0x0D0D, 0x00);
    LoadBandLimits();
    EXPECT_EQ(BandMax()[kRxUhf], 530);
    EXPECT_EQ(BandMin()[kTxVhf], 50);
}

TEST_F(ImageTest, ModifiedFollowsTheSnapshot) {
    SaveImageSnapshot();
    EXPECT_FALSE(IsImageModified());
    RadioView().setU8(0x3FFF, RadioView().u8(0x3FFF) ^ 0x01);
    EXPECT_TRUE(IsImageModified());
    // Flipping the same bit back makes the image count as unmodified again: the state comes from
    // comparing contents, not from a flag set by writes.
    RadioView().setU8(0x3FFF, RadioView().u8(0x3FFF) ^ 0x01);
    EXPECT_FALSE(IsImageModified());
}

}  // namespace
}  // namespace q4
