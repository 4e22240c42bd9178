/*
 * Checks the conversion between the channel records and name slots of the flash image and the
 * tables of the channel window. It starts with the parts, which are packed decimal frequencies,
 * scaled decimal text and tone words, and then runs whole records through DecodeChannels and
 * EncodeChannels. The fixture supplies an erased image into which tests put bytes by hand.
 * Decoding is not read-only: it also normalises option bits of valid channels in the image.
 * Channel numbers count from 1 in record(), row() and rxTone(), while chTable and chNameDat are
 * indexed from 0.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <array>
#include <vector>

#include "k6/channels/BcdFreq.h"
#include "k6/channels/ChRecordCodec.h"
#include "k6/channels/DecimalText.h"
#include "k6/channels/ToneWord.h"
#include "k6/link/Images.h"

namespace k6 {
namespace {

using Bytes4 = std::array<uint8_t, 4>;

TEST(ChannelsBcdFreq, ReadsAndWritesTheWorkedExamples) {
    struct Case {
        qint32 value;
        Bytes4 bytes;
    };
    // Each byte holds two decimal digits, lowest pair first: 14652500 splits into 14 65 25 00 and
    // is stored as 00 25 65 14.
    const Case cases[] = {
        {14652500, {0x00, 0x25, 0x65, 0x14}},  // 146.525 MHz
        {43501250, {0x50, 0x12, 0x50, 0x43}},  // 435.0125 MHz
        {4501250, {0x50, 0x12, 0x50, 0x04}},   // 45.0125 MHz keeps its leading zero digit
        {13400000, {0x00, 0x00, 0x40, 0x13}},  // 134 MHz band limit
        {0, {0x00, 0x00, 0x00, 0x00}},        {99999999, {0x99, 0x99, 0x99, 0x99}},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 4> m{};
        WriteBcdFreq(m, 0, c.value);
        EXPECT_EQ(m, c.bytes) << c.value;
        Bytes4 stored = c.bytes;
        EXPECT_EQ(ReadBcdFreq(stored, 0), c.value);
    }
}

TEST(ChannelsBcdFreq, NonDecimalNibblesAndUnstorableValues) {
    auto read = [](Bytes4 m) { return ReadBcdFreq(m, 0); };
    EXPECT_EQ(read({0xFF, 0xFF, 0xFF, 0xFF}), std::nullopt);
    EXPECT_EQ(read({0x1A, 0x00, 0x00, 0x14}), std::nullopt);
    EXPECT_EQ(read({0x00, 0x00, 0x00, 0xA1}), std::nullopt);
    // A negative number has no digits to store and 100000000 has nine. Both are written as four
    // 0xFF bytes, the same as kNoFreq, and so read back as no frequency.
    for (qint32 v : {kNoFreq, -5, 100000000}) {
        Bytes4 m{};
        WriteBcdFreq(m, 0, v);
        EXPECT_EQ(m, (Bytes4{0xFF, 0xFF, 0xFF, 0xFF})) << v;
    }
}

// A frequency that does not lie whole inside the image is neither read nor written, not even
// its first bytes; the codecs built on it find nothing in an image too short for them.
TEST(ChannelsBcdFreq, AddressesOutsideTheImageAreRefused) {
    // In eight bytes the last address with room for a frequency is 4. At 5 and 7 it would hang
    // over the end, and at 8 it starts there. The address -2 wraps round: adding 4 gives 2, which
    // would pass a check that simply compares the end address with the size.
    for (std::size_t addr : {std::size_t{5}, std::size_t{7}, std::size_t{8}, std::size_t(-2)}) {
        std::array<uint8_t, 8> m;
        // 0x11 is a valid pair of digits, so a read can be refused for its address alone, not for
        // its content.
        m.fill(0x11);
        EXPECT_FALSE(WriteBcdFreq(m, addr, 14652500)) << addr;
        EXPECT_EQ(m, (std::array<uint8_t, 8>{0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11})) << addr;
        EXPECT_EQ(ReadBcdFreq(m, addr), std::nullopt) << addr;
    }
    std::array<uint8_t, 8> m{};
    EXPECT_TRUE(WriteBcdFreq(m, 4, 14652500));
    EXPECT_EQ(ReadBcdFreq(m, 4), 14652500);

    // An image that ends before the first channel record and the band limits.
    std::vector<uint8_t> shortImage(0xC800, 0x14);
    // The image is filled with valid digits, so the refusals below come from its length.
    ChannelTables t;
    EXPECT_FALSE(DecodeChannel(std::span<uint8_t>(shortImage), 1, t, BandLimits{}, QStringLiteral("OFF")));
    EXPECT_FALSE(ReadBandLimits(std::span<uint8_t>(shortImage)));
}

TEST(ChannelsDecimalText, ScalesExactlyWithHalfToEven) {
    struct Case {
        const char* text;
        int scale;
        std::optional<qint64> expected;
    };
    // Digits beyond the scale are rounded, and an exact half goes to the even neighbour: 0.05 at
    // scale 1 is 0.5 and gives 0, 0.15 is 1.5 and gives 2. The 19-digit number is refused although
    // a qint64 could hold it.
    const Case cases[] = {
        {"146.51125", 5, 14651125},
        {"133.5", 0, 134},
        {"520.5", 0, 520},
        {"520.6", 0, 521},
        {"88.5", 1, 885},
        {"088.50", 1, 885},
        {"100", 1, 1000},
        {" 12 ", 0, 12},
        {"-2.5", 0, -2},
        {"0.05", 1, 0},
        {"0.15", 1, 2},
        {".5", 1, 5},
        {"abc", 0, std::nullopt},
        {"", 0, std::nullopt},
        {"1.2.3", 0, std::nullopt},
        {"-", 0, std::nullopt},
        {"12a", 0, std::nullopt},
        {"1234567890123456789", 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaledDecimal(QString::fromLatin1(c.text), c.scale), c.expected) << c.text;
    EXPECT_EQ(DivRoundHalfEven(58604 * 250 + 125, 250), 58604);  // 58 604.5 → even
    EXPECT_EQ(DivRoundHalfEven(58601 * 250 + 125, 250), 58602);  // 58 601.5 → even
    EXPECT_EQ(DivRoundHalfEven(-375, 250), -2);                  // -1.5 → -2
}

const QString kNone = QStringLiteral("None");

TEST(ChannelsToneWord, DecodesEveryForm) {
    struct Case {
        uint8_t low, high;
        const char* text;
    };
    // The bytes are listed as stored, low first. 0x2813 is a normal DCS word whose low nine bits,
    // 0x13, read 023 in octal; 0x0375 is 885, or 88.5 Hz. The "None" rows sit just outside the
    // valid ranges: 599 and 2651 for CTCSS, 0x27FF and 0x2A00 for normal DCS.
    const Case cases[] = {
        {0x13, 0x28, "D023N"}, {0xEC, 0xA9, "D754I"}, {0x75, 0x03, "88.5"},  {0x9E, 0x02, "67.0"},
        {0xED, 0x09, "254.1"}, {0xA5, 0x29, "D645N"}, {0x13, 0xA8, "D023I"}, {0x57, 0x02, "None"},  // 599
        {0x5B, 0x0A, "None"},                                                                       // 2651
        {0x00, 0x00, "None"},  {0xFF, 0xFF, "None"},  {0x00, 0x2A, "None"},  {0xFF, 0x27, "None"},
    };
    // The high byte is the first argument, the reverse of the order in the table and in the
    // record.
    for (const Case& c : cases) EXPECT_EQ(QtDqtIicToChar(c.high, c.low, kNone), QString::fromLatin1(c.text));
}

TEST(ChannelsToneWord, EncodesEveryForm) {
    struct Case {
        const char* text;
        uint16_t word;
    };
    // The three digits are octal: 645 is 0x1A5, which with the normal base 0x2800 gives 0x29A5.
    // D089N is refused because 8 and 9 are not octal digits.
    const Case cases[] = {
        {"None", 0xFFFF},  {"", 0xFFFF},      {"67.0", 0x029E},  {"254.1", 0x09ED},
        {"88.5", 885},     {"D023N", 0x2813}, {"D645N", 0x29A5}, {"D754N", 0x29EC},
        {"D023I", 0xA813}, {"D754I", 0xA9EC}, {"D023n", 0xA813},  // only an exact "N" is normal
        {"D023", 0xA813},                                         // no fifth character: inverted
        {"x", 0xFFFF},     {"D9", 0xFFFF},    {"D089N", 0xFFFF},  // not a tone text: no tone
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtDqtCharToIic(QString::fromLatin1(c.text), kNone), c.word) << c.text;
    // The text for "no tone" is passed in by the caller, so it can follow the program's language.
    EXPECT_EQ(QtDqtCharToIic(QStringLiteral("无"), QStringLiteral("无")), 0xFFFF);
}

// Runs through each CTCSS word and all 512 codes of both DCS polarities. Since each word comes
// back unchanged, no two of them can share a text.
TEST(ChannelsToneWord, EveryCtcssAndDcsWordSurvivesTextForm) {
    for (unsigned w = kCtcssMinWord; w <= kCtcssMaxWord; ++w)
        ASSERT_EQ(QtDqtCharToIic(ToneWordToText(static_cast<uint16_t>(w), kNone), kNone), w);
    for (unsigned code = 0; code <= kDcsCodeMask; ++code) {
        ASSERT_EQ(QtDqtCharToIic(ToneWordToText(static_cast<uint16_t>(kDcsNormalBase | code), kNone), kNone),
                  kDcsNormalBase | code);
        ASSERT_EQ(
            QtDqtCharToIic(ToneWordToText(static_cast<uint16_t>(kDcsInvertedBase | code), kNone), kNone),
            kDcsInvertedBase | code);
    }
}

// A flash image with bands 136-174 and 400-470 MHz and one channel written by hand.
class ChannelsRecordCodec : public ::testing::Test {
protected:
    FlashBytes flash{};
    ChannelTables t;
    BandLimits bands{13600000, 17400000, 40000000, 47000000};

    // Also called inside loops by some tests to return the image to its erased state between
    // cases.
    void SetUp() override { flash.fill(0xFF); }

    // A view into the image, not a copy: writing through it changes flash, and reading it after an
    // encode shows the new bytes.
    std::span<uint8_t> record(int ch) {
        return std::span<uint8_t>(flash).subspan(ChRecordAddr(ch), kChRecordSize);
    }
    std::span<uint8_t> slot(int ch) {
        return std::span<uint8_t>(flash).subspan(ChNameSlotAddr(ch), kChNameSlotSize);
    }
    // Overwrites just the bytes given and leaves the rest of the record as it was, 0xFF after
    // SetUp.
    void put(int ch, std::initializer_list<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), record(ch).begin());
    }

    ChannelDecodeSetup setup(int rows) {
        ChannelDecodeSetup s;
        s.rowCount = rows;
        s.colCount = 18;
        // Each option column gets its own default, 105 to 118. These are too large for any option
        // field, so a defaulted column can't be mistaken for a decoded one or for its neighbour.
        for (int i = 5; i <= 18; ++i) s.defaults[static_cast<std::size_t>(i)] = 100 + i;
        s.bands = bands;
        s.noneText = kNone;
        return s;
    }
};

TEST_F(ChannelsRecordCodec, DecodesAValidChannel) {
    // The record holds the RX frequency in bytes 0-3, TX in 4-7, the RX tone in 8-9, the TX tone
    // in 10-11 and the packed options in 12-15. Tone words are stored low byte first.
    put(1, {0x00, 0x25, 0x65, 0x14, 0x50, 0x12, 0x50, 0x04, 0x13, 0x28, 0xEC, 0xA9, 0xF7, 0xE5, 0x5F, 0x9E});
    // The name takes seven bytes; the eighth byte of the slot is not part of it and must not turn
    // up in the table.
    const uint8_t name[] = {10, 11, 62, 62, 62, 62, 62, 0x77};
    std::copy(std::begin(name), std::end(name), slot(1).begin());
    DecodeChannels(flash, t, setup(1));

    const auto& row = t.chTable[0];
    EXPECT_EQ(row[kColRx], 14652500);
    EXPECT_EQ(row[kColTx], 4501250);  // TX is not tested against the bands
    EXPECT_EQ(t.rxTone(1), "D023N");
    EXPECT_EQ(t.txTone(1), "D754I");
    // 0xF7: b7 b6 b5 b4 set, b3 set (dropped), b2 set, b1-0 = 11 (reads 0)
    EXPECT_EQ(row[18], 1);
    EXPECT_EQ(row[9], 1);
    EXPECT_EQ(row[6], 1);
    EXPECT_EQ(row[5], 1);
    EXPECT_EQ(row[7], 1);
    EXPECT_EQ(row[8], 0);
    // 0xE5: col17 = 3, col10 = 1, kept bit 0, col14 = 5
    EXPECT_EQ(row[17], 3);
    EXPECT_EQ(row[10], 1);
    EXPECT_EQ(row[14], 5);
    // 0x5F: col12 = 1, kept bit 0, col16 = 31; 0x9E: col13 = 2, col15 = 30
    EXPECT_EQ(row[12], 1);
    EXPECT_EQ(row[16], 31);
    EXPECT_EQ(row[13], 2);
    EXPECT_EQ(row[15], 30);
    EXPECT_EQ(t.chNameDat[0], (std::array<uint8_t, 7>{10, 11, 62, 62, 62, 62, 62}));
    // The low pair 11 has no meaning and is cleared, which turns 0xF7 into 0xF4.
    EXPECT_EQ(record(1)[12], 0xF4);  // normalised in the image during the decode
}

TEST_F(ChannelsRecordCodec, ValidityOfTheReceiveFrequency) {
    struct Case {
        Bytes4 rx;
        bool valid;
        const char* why;
    };
    // A receive frequency is valid from the lower limit up to 250 units below the upper one. VH is
    // 17400000, so 17399750 passes and 17399760 does not.
    const Case cases[] = {
        {{0x50, 0x97, 0x39, 0x17}, true, "VH - 250 is inside"},
        {{0x60, 0x97, 0x39, 0x17}, false, "VH - 240 is outside"},
        {{0x00, 0x00, 0x60, 0x13}, true, "VL"},
        {{0x50, 0x97, 0x99, 0x46}, true, "UH - 250"},
        {{0x60, 0x97, 0x99, 0x46}, false, "UH - 240"},
        {{0x00, 0x00, 0x00, 0x40}, true, "UL"},
        {{0x00, 0x00, 0x00, 0x20}, false, "between the bands"},
        {{0x00, 0x00, 0x00, 0x10}, false, "top byte 0x10"},
        {{0x00, 0x00, 0x00, 0x9A}, false, "top byte 0x9A"},
        {{0x1A, 0x25, 0x65, 0x14}, false, "a nibble above 9 in byte 0"},
        {{0xFF, 0xFF, 0xFF, 0xFF}, false, "fresh record"},
    };
    for (const Case& c : cases) {
        // Image and tables are both renewed, so a value left by the previous case can't hide a
        // wrong result.
        SetUp();
        t = ChannelTables{};
        std::copy(c.rx.begin(), c.rx.end(), record(2).begin());
        // Shows that an invalid record does not stop the decoding of those behind it.
        put(3, {0x00, 0x25, 0x65, 0x14});  // a valid neighbour after it
        DecodeChannels(flash, t, setup(3));
        EXPECT_EQ(t.chTable[1][kColRx] != kNoFreq, c.valid) << c.why;
        EXPECT_EQ(t.chTable[2][kColRx], 14652500) << c.why;
    }
}

TEST_F(ChannelsRecordCodec, InvalidChannelTakesDefaultsAndKeepsTextsAndImage) {
    t.rxTone(1) = "88.5";
    t.chNameDat[0].fill(7);
    t.chTable[0][19] = 42;
    // Byte 12 is 0x0B, with bit 3 and the low pair set. Decoding a valid channel would clear these
    // bits, so the unchanged image below shows that an invalid channel is not normalised.
    put(1, {0x00, 0x00, 0x00, 0x20, 0x11, 0x22, 0x33, 0x44, 0x0B});
    const FlashBytes before = flash;
    DecodeChannels(flash, t, setup(1));
    const auto& row = t.chTable[0];
    EXPECT_EQ(row[kColRx], kNoFreq);
    EXPECT_EQ(row[kColTx], kNoFreq);
    // The tone columns of the table go to 0, yet the tone and name texts keep what they held
    // before. Code that shows them has to look at the RX column first.
    EXPECT_EQ(row[kColRxTone], 0);
    EXPECT_EQ(row[kColTxTone], 0);
    for (int i = 5; i <= 18; ++i) EXPECT_EQ(row[static_cast<std::size_t>(i)], 100 + i) << i;
    EXPECT_EQ(row[19], 42);  // beyond the column count
    EXPECT_EQ(t.rxTone(1), "88.5");
    EXPECT_EQ(t.chNameDat[0][0], 7);
    EXPECT_EQ(flash, before);
}

TEST_F(ChannelsRecordCodec, TransmitFrequencyNoneCases) {
    // Three ways to have no TX frequency: a top byte of zero, a top byte above 0x99, and a
    // non-decimal nibble in a middle byte. Encoding turns each of them into four 0xFF bytes.
    for (Bytes4 tx :
         {Bytes4{0x00, 0x00, 0x00, 0x00}, Bytes4{0x00, 0x00, 0x00, 0x9A}, Bytes4{0x00, 0xB0, 0x00, 0x14}}) {
        SetUp();
        put(1, {0x00, 0x25, 0x65, 0x14, tx[0], tx[1], tx[2], tx[3]});
        DecodeChannels(flash, t, setup(1));
        EXPECT_EQ(t.chTable[0][kColTx], kNoFreq);
        EncodeChannels(flash, t, 1, kNone);
        EXPECT_TRUE(
            std::all_of(record(1).begin() + 4, record(1).begin() + 8, [](uint8_t b) { return b == 0xFF; }));
    }
}

TEST_F(ChannelsRecordCodec, EncodeClampsAndClearsOptionValues) {
    // Byte 12 starts clear, and bytes 13 to 15 have just the bits set that belong to no column, so
    // the result shows both the new fields and the kept bits.
    put(1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x10, 0x20, 0x20});
    auto& row = t.row(1);
    row[kColRx] = 14652500;
    row[kColTx] = kNoFreq;
    t.rxTone(1) = kNone;
    t.txTone(1) = "D023N";  // written even without a TX frequency
    // Out-of-range values are treated in two ways: columns 18, 8 and 17 store 0, while columns 14,
    // 15 and 16 are moved to the nearest value that fits.
    row[18] = 2;            // single bit holding 2 stores 0
    row[9] = 1;
    row[8] = 3;   // only 1 and 2 have a code
    row[17] = 7;  // stores 00
    row[10] = 1;
    row[14] = 20;  // stored as 15, column follows
    row[12] = 3;
    row[16] = 40;  // stored as 31
    row[13] = 1;
    row[15] = -4;  // no room for a negative value: 0
    EncodeChannels(flash, t, 1, kNone);

    const auto r = record(1);
    EXPECT_EQ((Bytes4{r[0], r[1], r[2], r[3]}), (Bytes4{0x00, 0x25, 0x65, 0x14}));
    EXPECT_EQ((Bytes4{r[4], r[5], r[6], r[7]}), (Bytes4{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(r[8], 0xFF);
    EXPECT_EQ(r[9], 0xFF);
    // The tone word 0x2813 with its low byte first.
    EXPECT_EQ(r[10], 0x13);
    EXPECT_EQ(r[11], 0x28);
    // Column 9 is bit 6. Columns 18 and 8 held values without a code and add nothing.
    EXPECT_EQ(r[12], 0x40);
    EXPECT_EQ(r[13], 0x3F);  // col17 00, col10 1, kept bit 4 still set, col14 15
    EXPECT_EQ(r[14], 0xFF);  // col12 11, kept bit 5, col16 31
    EXPECT_EQ(r[15], 0x60);  // col13 01, kept bit 5, col15 0
    // The adjusted values are written back to the table too, so it matches what the image now
    // holds.
    EXPECT_EQ(row[14], 15);
    EXPECT_EQ(row[16], 31);
    EXPECT_EQ(row[15], 0);
}

// Bit 4 of byte 13 and bit 5 of bytes 14 and 15 belong to no column. They must not leak into a
// decoded value, and an encode has to merge its fields around them instead of building the bytes
// anew.
TEST_F(ChannelsRecordCodec, PreservedBitsSurviveDecodeAndEncode) {
    put(1, {0x00, 0x25, 0x65, 0x14, 0x00, 0x25, 0x65, 0x14, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x10, 0x20, 0x20});
    DecodeChannels(flash, t, setup(1));
    for (int i : {13, 14, 15, 16, 17}) EXPECT_EQ(t.chTable[0][static_cast<std::size_t>(i)], 0);
    EncodeChannels(flash, t, 1, kNone);
    EXPECT_EQ(record(1)[13], 0x10);
    EXPECT_EQ(record(1)[14], 0x20);
    EXPECT_EQ(record(1)[15], 0x20);
}

TEST_F(ChannelsRecordCodec, EmptiedRowIsWrittenAsEmptyChannel) {
    std::fill(record(4).begin(), record(4).end(), 0x12);
    std::fill(slot(4).begin(), slot(4).end(), 0x12);
    auto& row = t.row(4);
    // The RX frequency alone decides whether a channel is empty; the TX frequency, tone and name
    // set below do not save it. All 16 record bytes and all eight slot bytes become 0xFF,
    // including the slot byte that is otherwise preserved.
    row[kColRx] = kNoFreq;
    row[kColTx] = 14652500;
    t.rxTone(4) = "88.5";
    t.chNameDat[3].fill(10);
    EncodeChannels(flash, t, 4, kNone);
    EXPECT_TRUE(std::all_of(record(4).begin(), record(4).end(), [](uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(std::all_of(slot(4).begin(), slot(4).end(), [](uint8_t b) { return b == 0xFF; }));
}

TEST_F(ChannelsRecordCodec, RowsBeyondTheRowCountAreLeftAlone) {
    put(3, {0x00, 0x25, 0x65, 0x14});
    // Differs from the 146.525 MHz in the image, so a decode or an encode that went one row too
    // far would show.
    t.row(3)[kColRx] = 14000000;
    const FlashBytes before = flash;
    DecodeChannels(flash, t, setup(2));
    EXPECT_EQ(t.row(3)[kColRx], 14000000);
    EncodeChannels(flash, t, 2, kNone);
    EXPECT_TRUE(std::equal(record(3).begin(), record(3).end(),
                           std::span<const uint8_t>(before).subspan(ChRecordAddr(3)).begin()));
}

// The 256 records of 16 bytes fill 0xC800 to 0xD7FF, and the names follow directly. A count of 300
// must therefore stop at 256.
TEST_F(ChannelsRecordCodec, CountsBeyondTheChannelAreaAreClamped) {
    // A record for row 257 would land on the name slots at 0xD800.
    for (auto& row : t.chTable) row[kColRx] = 14652500;
    for (auto& name : t.chNameDat) name.fill(0x44);
    // The eighth slot byte, which lies outside the name and has to survive the encode.
    flash[ChNameSlotAddr(1) + 7] = 0x33;
    EncodeChannels(flash, t, 300, kNone);
    EXPECT_TRUE(std::all_of(slot(1).begin(), slot(1).begin() + 7, [](uint8_t b) { return b == 0x44; }));
    EXPECT_EQ(slot(1)[7], 0x33);

    auto s = setup(300);
    s.colCount = 40;
    // The table has a row behind the last channel; the value 7 marks it, so that any write to it
    // is noticed.
    t.chTable[256][kColRx] = 7;  // row 257 is never decoded
    DecodeChannels(flash, t, s);
    EXPECT_EQ(t.chTable[256][kColRx], 7);
}

// Random valid channels: decode then encode gives every byte back except what the codec
// defines to change (byte 12 bit 3, byte 12 pair 11, TX and tones it cannot read).
TEST_F(ChannelsRecordCodec, RandomisedImageRoundTripsBitForBit) {
    // The fixed seed makes each run use the same image.
    QRandomGenerator rng(20261216);
    auto bcd = [&](qint32 v, std::span<uint8_t> out) { WriteBcdFreq(out, 0, v); };
    FlashBytes expected{};
    expected.fill(0xFF);
    for (int ch = 1; ch <= kChannelCount; ++ch) {
        auto rec = record(ch);
        for (auto& b : rec) b = static_cast<uint8_t>(rng.bounded(256));
        for (auto& b : slot(ch)) b = static_cast<uint8_t>(rng.bounded(256));
        const bool vhf = rng.bounded(2) == 0;
        // bounded() excludes its upper end, so the offsets reach 3799750 and 6999750. This puts
        // the highest frequencies at 17399750 and 46999750, the last valid ones, and every channel
        // decodes as valid.
        const qint32 rx = vhf ? 13600000 + static_cast<qint32>(rng.bounded(3799751))
                              : 40000000 + static_cast<qint32>(rng.bounded(6999751));
        bcd(rx, rec.subspan(0, 4));
        switch (rng.bounded(3)) {
            case 0:
                // At least 1000000, so that the top byte is 0x01 or more; a top byte of zero would
                // decode as no frequency.
                bcd(static_cast<qint32>(rng.bounded(1000000, 99999999)), rec.subspan(4, 4));
                break;
            case 1:
                std::fill_n(rec.begin() + 4, 4, 0xFF);
                break;
            default:
                break;  // random bytes: decodes as none unless they happen to be BCD
        }
        for (std::size_t tone : {std::size_t{8}, std::size_t{10}}) {
            uint16_t w = static_cast<uint16_t>(rng.bounded(65536));
            // Three in four draws give a word from a valid tone range, and the rest take any
            // 16-bit value, which is mostly no tone at all.
            switch (rng.bounded(4)) {
                case 0:
                    w = static_cast<uint16_t>(rng.bounded(600, 2651));
                    break;
                case 1:
                    w = static_cast<uint16_t>(0x2800 + rng.bounded(512));
                    break;
                case 2:
                    w = static_cast<uint16_t>(0xA800 + rng.bounded(512));
                    break;
                default:
                    break;
            }
            rec[tone] = static_cast<uint8_t>(w & 0xFF);
            rec[tone + 1] = static_cast<uint8_t>(w >> 8);
        }
        // What the codec must give back.
        std::array<uint8_t, 16> want;
        // The expected record is derived from the rules here, not with the record codec, so an
        // error made alike in decode and encode still shows.
        std::copy(rec.begin(), rec.end(), want.begin());
        want[12] = static_cast<uint8_t>(want[12] & ~0x08);
        if ((want[12] & 0x03) == 0x03) want[12] = static_cast<uint8_t>(want[12] & ~0x03);
        // Both conditions are needed: 00 00 00 00 is valid packed decimal, but its top byte of
        // zero means that there is no TX frequency.
        const bool txValid = want[7] >= 0x01 && want[7] <= 0x99 && ReadBcdFreq(want, 4).has_value();
        if (!txValid) std::fill_n(want.begin() + 4, 4, 0xFF);
        for (std::size_t tone : {std::size_t{8}, std::size_t{10}}) {
            const unsigned w = want[tone] | (want[tone + 1] << 8);
            const bool known =
                (w >= 600 && w <= 2650) || (w >= 0x2800 && w <= 0x29FF) || (w >= 0xA800 && w <= 0xA9FF);
            // A word outside the three ranges decodes to the "None" text and is encoded as 0xFFFF.
            if (!known) want[tone] = want[tone + 1] = 0xFF;
        }
        // Every channel has a valid RX frequency, so its name slot comes back whole, the eighth
        // byte included.
        std::copy(want.begin(), want.end(), expected.begin() + static_cast<std::ptrdiff_t>(ChRecordAddr(ch)));
        std::copy(slot(ch).begin(), slot(ch).end(),
                  expected.begin() + static_cast<std::ptrdiff_t>(ChNameSlotAddr(ch)));
    }
    DecodeChannels(flash, t, setup(kChannelCount));
    EncodeChannels(flash, t, kChannelCount, kNone);
    for (int ch = 1; ch <= kChannelCount; ++ch) {
        const auto addr = static_cast<std::ptrdiff_t>(ChRecordAddr(ch));
        ASSERT_TRUE(std::equal(flash.begin() + addr, flash.begin() + addr + 16, expected.begin() + addr))
            << "channel " << ch;
        const auto sa = static_cast<std::ptrdiff_t>(ChNameSlotAddr(ch));
        ASSERT_TRUE(std::equal(flash.begin() + sa, flash.begin() + sa + 8, expected.begin() + sa))
            << "slot " << ch;
    }
}

// Decoding leaves a channel outside the bands untouched in the image, but the next encode sees no
// RX frequency and erases it with its TX frequency and name. Narrowing the band limits and then
// encoding therefore discards the channels left outside.
TEST_F(ChannelsRecordCodec, InvalidChannelIsEmptiedByTheNextEncode) {
    put(1, {0x00, 0x00, 0x00, 0x20, 0x00, 0x25, 0x65, 0x14});
    std::fill(slot(1).begin(), slot(1).end(), 5);
    DecodeChannels(flash, t, setup(1));
    EncodeChannels(flash, t, 1, kNone);
    EXPECT_TRUE(std::all_of(record(1).begin(), record(1).end(), [](uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(std::all_of(slot(1).begin(), slot(1).end(), [](uint8_t b) { return b == 0xFF; }));
}

}  // namespace
}  // namespace k6
