/*
 * Checks how channel data is converted between the bytes of the radio image and the texts on
 * screen: frequencies, names, ID codes, tones, option bits and whole rows. Tests that touch the
 * image put raw bytes at an address, call the function under test and compare both its result and
 * the bytes left behind, since several reads also rewrite the image into a normal form. The image
 * and the language index are shared by the whole program, so a fixture resets them around each
 * such test. The pure conversions and the frequency snapping run without it. The last test feeds
 * random images through the grid model to check the same rules together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "q4/channels/ChannelFields.h"
#include "q4/channels/ChannelGridModel.h"
#include "q4/channels/ChannelRecord.h"
#include "q4/channels/ChannelTexts.h"
#include "q4/channels/FrequencySnap.h"
#include "q4/channels/SignalId.h"
#include "q4/channels/ToneCodes.h"
#include "q4/core/RadioImage.h"
#include "q4/tests/ChannelTestSupport.h"

namespace q4 {
namespace {

using test::Bytes;

// Fixture for tests that read or write the shared radio image or depend on the language of the
// texts.
class ChannelImage : public ::testing::Test {
protected:
    void SetUp() override {
        // 0xFF is the blank state: a test that writes nothing finds 0xFF everywhere, which also
        // makes a stray write visible.
        RadioImage().fill(0xFF);
        SetLanguageIndex(0);
    }
    // Some tests switch to index 1, the Chinese texts. Switching back keeps tests outside this
    // fixture from inheriting that language.
    void TearDown() override { SetLanguageIndex(0); }

    // Copies raw bytes into the image without a bounds check, so the caller must keep the address
    // plus the count within the image.
    static void Put(int address, const Bytes& bytes) {
        std::copy(bytes.begin(), bytes.end(), RadioImage().begin() + address);
    }
    static Bytes Get(int address, int count) {
        return Bytes(RadioImage().begin() + address, RadioImage().begin() + address + count);
    }
};

// ---- FrequencyBcd ------------------------------------------------------------------------------

TEST(Q4FrequencyBcd, ReadsDigitsUpToTheFirstNibbleAboveNine) {
    struct Case {
        Bytes bytes;
        uint32_t value;
        const char* shown;
    };
    // Two digits per byte, in units of 10 Hz: 44 60 06 25 reads 44600625, which is 446.00625 MHz.
    // In 44 60 0F FF reading stops at the first F, after the digits 44600, and so gives 0.44600.
    // An F in front leaves no digits, hence 0.
    const Case cases[] = {
        {{0x44, 0x60, 0x06, 0x25}, 44600625, "446.00625"}, {{0x13, 0x60, 0x12, 0x50}, 13601250, "136.01250"},
        {{0x43, 0x85, 0x00, 0x00}, 43850000, "438.50000"}, {{0x43, 0x51, 0x25, 0x00}, 43512500, "435.12500"},
        {{0x44, 0x60, 0x0F, 0xFF}, 44600, "0.44600"},      {{0xF4, 0x40, 0x00, 0x00}, 0, "0.00000"},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 0, "0.00000"},          {{0x00, 0x00, 0x00, 0x00}, 0, "0.00000"},
    };
    for (const Case& c : cases) {
        const Frequency10Hz f = ReadFrequencyBcd(std::span<const uint8_t, 4>(c.bytes.data(), 4));
        EXPECT_EQ(f.value, c.value);
        EXPECT_EQ(FormatFrequency(f), QString::fromLatin1(c.shown));
    }
}

TEST(Q4FrequencyBcd, WritesTheValueWithLeadingZerosAndNoneAsFF) {
    struct Case {
        uint32_t value;
        Bytes bytes;
    };
    const Case cases[] = {
        {44600625, {0x44, 0x60, 0x06, 0x25}},
        {43801250, {0x43, 0x80, 0x12, 0x50}},
        // Below 100 MHz the digits still give the value in 10 Hz units.
        {8750000, {0x08, 0x75, 0x00, 0x00}},
        {5000000, {0x05, 0x00, 0x00, 0x00}},
        {0, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        // The buffer starts as 0x11 so that a byte the function failed to write would show up in
        // the comparison.
        Bytes out(4, 0x11);
        WriteFrequencyBcd(std::span<uint8_t, 4>(out.data(), 4), {c.value});
        EXPECT_EQ(out, c.bytes) << c.value;
        // Zero means no frequency and is stored as FF bytes rather than as zero digits; other
        // values have to survive the way back.
        if (c.value) {
            EXPECT_EQ(ReadFrequencyBcd(std::span<const uint8_t, 4>(out.data(), 4)).value, c.value);
        }
    }
}

// ---- names -------------------------------------------------------------------------------------

TEST_F(ChannelImage, NamesAreSevenPaddedBytesAndStrayBytesBecomeSpaces) {
    // 0x00, 0xFF and 0x7B are not allowed in a name and become spaces; 0x7A, the letter z, is the
    // last one kept here. The following check shows that reading also writes the cleaned bytes
    // back to the image.
    Put(ChannelNameAddress(1), {0x41, 0x42, 0x00, 0xFF, 0x7B, 0x7A, 0x20});
    EXPECT_EQ(GetChannelName(1), QStringLiteral("AB   z "));
    EXPECT_EQ(Get(0x0010, 7), (Bytes{0x41, 0x42, 0x20, 0x20, 0x20, 0x7A, 0x20}));

    EXPECT_TRUE(SetChannelName(2, {}));
    EXPECT_EQ(Get(0x0017, 7), Bytes(7, 0x20));
    // The last name starts at 0x0010 + 255 * 7 = 0x0709. The byte after its seven, at 0x0710, must
    // stay untouched.
    EXPECT_TRUE(SetChannelName(256, QStringLiteral("X")));
    EXPECT_EQ(Get(0x0709, 7), (Bytes{0x58, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}));
    EXPECT_EQ(Get(0x0710, 1), Bytes{0xFF});
}

TEST_F(ChannelImage, AnInvalidNameIsRefusedAndWritesNothing) {
    // One text is too long with 8 characters, one holds a character just past z, and one lies
    // outside ASCII. The name area must still be 0xFF, as a refusal may not write part of a name.
    for (const QString& bad : {QStringLiteral("EIGHTCHR"), QStringLiteral("a{b"), QStringLiteral("é")}) {
        EXPECT_FALSE(SetChannelName(3, bad)) << bad.toStdString();
        EXPECT_EQ(Get(ChannelNameAddress(3), 7), Bytes(7, 0xFF));
    }
}

// Numbers run from 1 to 256 in two banks of 128, so 129 is the first of bank B. At 16 bytes a
// record, channel 256 lies 255 * 16 = 0xFF0 beyond channel 1.
TEST(Q4ChannelNumbering, LabelsAndAddresses) {
    EXPECT_EQ(ChannelLabel(1), QStringLiteral("A1"));
    EXPECT_EQ(ChannelLabel(128), QStringLiteral("A128"));
    EXPECT_EQ(ChannelLabel(129), QStringLiteral("B1"));
    EXPECT_EQ(ChannelLabel(256), QStringLiteral("B128"));
    EXPECT_EQ(ChannelRecordAddress(256), 0x1FF0);
    EXPECT_EQ(SignalIdAddress(2), 0x2010);
    EXPECT_EQ(ChannelNameAddress(256), 0x0709);
}

// ---- signalling ID codes -----------------------------------------------------------------------

TEST_F(ChannelImage, StoredIdCodesFollowTheDtmfDecodeMode) {
    struct Case {
        bool selectiveCall;
        Bytes record;  // bytes 0-10
        std::optional<QString> accepted;
    };
    // A record holds one digit per byte in bytes 0-9, filled up with 0xFF, and the number of
    // digits in byte 10.
    const Bytes c12345 = {1, 2, 3, 4, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 5};
    const Bytes c123 = {1, 2, 3, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 3};
    const Bytes blank(11, 0xFF);
    // The length says 4 but only three digits are present, so the record contradicts itself and
    // has to be refused.
    const Bytes short4 = {1, 2, 3, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 4};
    const Case cases[] = {
        {false, c12345, QStringLiteral("12345")},
        {true, c12345, std::nullopt},
        {false, c123, QStringLiteral("123")},
        {true, c123, QStringLiteral("123")},
        {false, blank, std::nullopt},
        {true, blank, std::nullopt},
        {false, short4, std::nullopt},
    };
    for (const Case& c : cases) {
        // The two bytes are complements: 0x04 has only bit 2 set, 0xFB has all the others. In
        // selective call mode at most 3 digits are allowed, so the stored 12345 is not accepted,
        // while 123 passes in both modes.
        RadioImage()[kMainSetDtmfModeAddress] = c.selectiveCall ? 0x04 : 0xFB;
        EXPECT_EQ(SignalIdMaxLength(), c.selectiveCall ? 3 : 10);
        Put(SignalIdAddress(7), c.record);
        EXPECT_EQ(AcceptedSignalId(7), c.accepted);
    }
}

TEST_F(ChannelImage, StoringAnIdCode) {
    struct Case {
        const char* text;
        std::optional<QString> shown;
        Bytes record;  // bytes 0-10; nullopt-cases keep the previous bytes
    };
    const Bytes before = {9, 9, 9, 9, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 4};
    // The digit 0 is stored as the value 0, so 1234567890 ends in 0 with a length of 10. The two
    // digits "12" are replaced by 000 with length 3. An empty text clears the digits and returns
    // an empty string, whereas a refused one returns nullopt and leaves the previous record.
    const Case cases[] = {
        {"12345", QStringLiteral("12345"), {1, 2, 3, 4, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 5}},
        {"1234567890", QStringLiteral("1234567890"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10}},
        {"12", QStringLiteral("000"), {0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 3}},
        {"", QString(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}},
        // Only decimal digits reach the record.
        {"12A4", std::nullopt, before},
        {"12345678901", std::nullopt, before},
    };
    for (const Case& c : cases) {
        Put(SignalIdAddress(9), before);
        // Bytes 11-15 follow the length within the same 16 bytes and do not belong to the code;
        // the markers prove that storing leaves them alone.
        Put(SignalIdAddress(9) + 11, {0x55, 0x66, 0x77, 0x88, 0x99});
        EXPECT_EQ(StoreSignalId(9, QString::fromLatin1(c.text)), c.shown) << c.text;
        EXPECT_EQ(Get(SignalIdAddress(9), 11), c.record) << c.text;
        EXPECT_EQ(Get(SignalIdAddress(9) + 11, 5), (Bytes{0x55, 0x66, 0x77, 0x88, 0x99}));
    }
}

// ---- tone codes --------------------------------------------------------------------------------

TEST_F(ChannelImage, ToneListHas261EntriesInOrder) {
    const QStringList list = GetToneCodeList();
    // The size is 1 entry for no tone, 50 tones in Hz, and 105 DCS codes listed twice, first with
    // N and then with I: 1 + 50 + 105 + 105 = 261. Positions 51 and 156 start the two DCS groups.
    ASSERT_EQ(list.size(), kToneListSize);
    EXPECT_EQ(list[0], QStringLiteral("None"));
    EXPECT_EQ(list[1], QStringLiteral("67.0"));
    EXPECT_EQ(list[50], QStringLiteral("254.1"));
    EXPECT_EQ(list[51], QStringLiteral("D023N"));
    EXPECT_EQ(list[155], QStringLiteral("D754N"));
    EXPECT_EQ(list[156], QStringLiteral("D023I"));
    EXPECT_EQ(list[260], QStringLiteral("D754I"));
    SetLanguageIndex(1);
    EXPECT_EQ(GetToneCodeList()[0], QStringLiteral("无"));
}

TEST_F(ChannelImage, ToneTextsAndCodes) {
    struct Case {
        const char* text;
        ToneCode code;  // low, high
        const char* decoded;
    };
    const Case cases[] = {
        {"88.5", {0x85, 0x08}, "88.5"},   {"100.0", {0x00, 0x10}, "100.0"},  {"254.1", {0x41, 0x25}, "254.1"},
        {"67.0", {0x70, 0x06}, "67.0"},   {"151.4", {0x14, 0x15}, "151.4"},  {"D023N", {0x23, 0x80}, "D023N"},
        {"D754I", {0x54, 0xC7}, "D754I"}, {"D023I", {0x23, 0xC0}, "D023I"},  {"None", {0xFF, 0xFF}, "None"},
        {"无", {0xFF, 0xFF}, "None"},     {"Nothing", {0xFF, 0xFF}, "None"}, {"D023X", {0x23, 0xC0}, "D023I"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ToneCodeFromText(text), c.code) << c.text;
        // The name for no tone follows the current language, so the Chinese text also comes back
        // as "None" while English is selected.
        EXPECT_EQ(DecodeToneCode(c.code.low, c.code.high), QString::fromUtf8(c.decoded)) << c.text;
    }
}

TEST_F(ChannelImage, CodesOutsideTheListDecodeAsNoTone) {
    struct Case {
        uint8_t low, high;
        const char* decoded;
    };
    // A well-formed code is not enough: 0x0690 reads as 69.0, but that tone is missing from the
    // list, so it is shown as no tone. Bits 7-6 choose the kind of code, and 01 is neither a tone
    // nor a DCS code.
    const Case cases[] = {
        {0x90, 0x06, "None"},   // 69.0 Hz
        {0x17, 0x80, "None"},   // DCS 017
        {0x00, 0x40, "None"},   // bits 7-6 = 01
        {0x00, 0x3F, "None"},   // 0.3 Hz
        {0x23, 0xB0, "D023N"},  // bits 5-4 ignored
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeToneCode(c.low, c.high), QString::fromLatin1(c.decoded));
    SetLanguageIndex(1);
    EXPECT_EQ(DecodeToneCode(0xFF, 0xFF), QStringLiteral("无"));
    EXPECT_EQ(DecodeToneCode(0x90, 0x06), QStringLiteral("无"));
}

// The decode tone occupies bytes 8-9 of the record and the encode tone bytes 10-11. The 0x11
// filling shows that neither call touches the other pair or the rest.
TEST_F(ChannelImage, EncodeToneCodeWritesOnlyItsPair) {
    Put(ChannelRecordAddress(5), Bytes(16, 0x11));
    EncodeToneCode(5, QStringLiteral("D754I"), ToneSlot::Decode);
    EncodeToneCode(5, QStringLiteral("88.5"), ToneSlot::Encode);
    EXPECT_EQ(Get(ChannelRecordAddress(5), 16), (Bytes{0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x54,
                                                       0xC7, 0x85, 0x08, 0x11, 0x11, 0x11, 0x11}));
}

// ---- snapping ----------------------------------------------------------------------------------

TEST(Q4SnapFrequency, DefaultLimits) {
    // Limits are whole MHz. Elements 0 and 2 are the upper and lower band of the receive set;
    // elements 1 and 3 are the same for transmit.
    const BandArray bandMin{400, 400, 136, 136};
    const BandArray bandMax{490, 490, 174, 174};
    struct Case {
        const char* typed;
        const char* result;
    };
    // Values move to the nearest multiple of 2.5 or 6.25 kHz: 438.003 becomes 438.00250, while
    // 438.006 is closer to 438.00625. An exact middle goes up, as 145.00375 to 145.00500, and
    // digits past the fifth place still count, as 145.0037499 goes down. Rounding may reach an
    // upper limit, yet 174 typed as such is outside the lower band and falls back to 400. Spaces
    // are skipped and a second point ends the number.
    const Case cases[] = {
        {"438.0125", "438.01250"},
        {"438.003", "438.00250"},
        {"438.006", "438.00625"},
        {"400.00125", "400.00250"},
        {"145.00375", "145.00500"},
        {"489.999", "490.00000"},
        {"173.999", "174.00000"},
        {"174", "400.00000"},
        {"136", "136.00000"},
        {"12", "400.00000"},
        {"", "400.00000"},
        {".", "400.00000"},
        {"438.01.2", "438.01000"},
        {"438,0125", "400.00000"},
        {"438,5.0", "438.00000"},
        {",", "400.00000"},
        {"4 38.5", "438.50000"},
        {"99999999999.1", "400.00000"},
        {"446.00625", "446.00625"},
        {"145.0037500", "145.00500"},
        {"145.0037499", "145.00250"},
    };
    for (const Case& c : cases) {
        const Frequency10Hz f =
            SnapFrequency(QString::fromLatin1(c.typed), BandLimitSet::Receive, bandMin, bandMax);
        EXPECT_EQ(FormatFrequency(f), QString::fromLatin1(c.result)) << c.typed;
    }
}

TEST(Q4SnapFrequency, TheTransmitSetUsesItsOwnLimits) {
    // The bands differ between the sets: 410 lies inside receive 400-490 but below transmit
    // 420-450. A value outside both bands of its set, such as 145 for transmit, becomes the lower
    // limit of the upper band.
    const BandArray bandMin{400, 420, 136, 66};
    const BandArray bandMax{490, 450, 174, 88};
    const auto snap = [&](const char* t, BandLimitSet s) {
        return FormatFrequency(SnapFrequency(QString::fromLatin1(t), s, bandMin, bandMax));
    };
    EXPECT_EQ(snap("410", BandLimitSet::Transmit), QStringLiteral("420.00000"));
    EXPECT_EQ(snap("410", BandLimitSet::Receive), QStringLiteral("410.00000"));
    EXPECT_EQ(snap("145", BandLimitSet::Transmit), QStringLiteral("420.00000"));
    // Below 100 MHz the value keeps its digits.
    const Frequency10Hz low =
        SnapFrequency(QStringLiteral("70.0125"), BandLimitSet::Transmit, bandMin, bandMax);
    // 70.0125 MHz in units of 10 Hz is 7001250, one digit shorter than the values above 100 MHz.
    EXPECT_EQ(low.value, 7001250u);
    EXPECT_EQ(FormatFrequency(low), QStringLiteral("70.01250"));
}

TEST(Q4SnapFrequency, SidesOf174MHz) {
    // The boundary itself belongs to the lower side: only a value above 174 MHz is on the UHF
    // side, and an empty text is not.
    EXPECT_TRUE(OnUhfSide(QStringLiteral("174.00001")));
    EXPECT_FALSE(OnUhfSide(QStringLiteral("174.00000")));
    EXPECT_FALSE(OnUhfSide(QString()));
    EXPECT_TRUE(OnUhfSide(QStringLiteral("438.01250")));
}

// ---- option fields -----------------------------------------------------------------------------

TEST_F(ChannelImage, OptionFieldsShowTheirBits) {
    Put(ChannelRecordAddress(1),
        {0x43, 0x80, 0x12, 0x50, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x33, 0x03, 0x47, 0x00});
    // One byte can serve several fields. In byte 14, 0x47 has 7 in its low bits, which is group 8
    // because groups are stored from zero, and its bit 6 means Add. In byte 12, 0x33 has both bits
    // 4 and 5 set, hence Both.
    EXPECT_EQ(FieldText(Field(ChannelFieldId::Option), 1), QStringLiteral("Off"));
    EXPECT_EQ(FieldText(Field(ChannelFieldId::PttId), 1), QStringLiteral("Both"));
    EXPECT_EQ(FieldText(Field(ChannelFieldId::Bcl), 1), QStringLiteral("Off"));
    EXPECT_EQ(FieldText(Field(ChannelFieldId::ScramblerGroup), 1), QStringLiteral("8"));
    EXPECT_EQ(FieldText(Field(ChannelFieldId::ScanAdd), 1), QStringLiteral("Add"));
    EXPECT_EQ(FieldText(Field(ChannelFieldId::DecodeEntry), 1), QStringLiteral("0"));
    EXPECT_EQ(FieldText(Field(ChannelFieldId::AutoResponse), 1), QStringLiteral("Off"));
    // The signal type sits in the upper half of this byte, where 3 is shown as None and 2 as DTMF.
    ChannelRecordBytes(1)[kRecOptionsB] = 0x30;
    EXPECT_EQ(FieldText(Field(ChannelFieldId::SignalType), 1), QStringLiteral("None"));
    ChannelRecordBytes(1)[kRecOptionsB] = 0x20;
    EXPECT_EQ(FieldText(Field(ChannelFieldId::SignalType), 1), QStringLiteral("DTMF"));
}

TEST_F(ChannelImage, WritingAFieldKeepsTheOtherBits) {
    struct Case {
        ChannelFieldId field;
        uint8_t before;
        const char* text;
        uint8_t after;
    };
    // BOT turns 0x34 into 0x14: bits 5-4 go from 3 to 1 and the 0x04 stays. DecodeEntry 5 is
    // shifted up by three bits, 5 * 8 = 0x28. An unknown text still writes a value: for PttId it
    // clears both bits, and an empty TxPower gives Low.
    const Case cases[] = {
        {ChannelFieldId::PttId, 0x04, "Both", 0x34},
        {ChannelFieldId::PttId, 0x34, "BOT", 0x14},
        {ChannelFieldId::PttId, 0x34, "whatever", 0x04},
        {ChannelFieldId::Bcl, 0x09, "QT/DQT", 0x0A},
        {ChannelFieldId::Bcl, 0x0A, "Carrier", 0x09},
        {ChannelFieldId::ScramblerGroup, 0x40, "8", 0x47},
        {ChannelFieldId::ScramblerGroup, 0x47, "x", 0x47},
        {ChannelFieldId::Option, 0xFF, "Off", 0xFC},
        {ChannelFieldId::Option, 0xFC, "Scramble", 0xFE},
        {ChannelFieldId::Option, 0xFE, "", 0xFE},
        {ChannelFieldId::TxPower, 0x00, "High", 0x04},
        {ChannelFieldId::TxPower, 0xFF, "Low", 0xFB},
        {ChannelFieldId::TxPower, 0xFF, "", 0xFB},
        {ChannelFieldId::Bandwidth, 0x00, "Narrow", 0x08},
        {ChannelFieldId::Vox, 0x00, "On", 0x04},
        {ChannelFieldId::ScanAdd, 0xFF, "Del", 0xBF},
        {ChannelFieldId::SignalType, 0x0B, "5-Tone", 0x8B},
        {ChannelFieldId::SignalType, 0x8B, "Other", 0x8B},
        {ChannelFieldId::SignalType, 0x8B, "MSK", 0x1B},
        {ChannelFieldId::DecodeEntry, 0x00, "5", 0x28},
        {ChannelFieldId::AutoResponse, 0x00, "On", 0x80},
    };
    for (const Case& c : cases) {
        const ChannelField& f = Field(c.field);
        // The field's own description names its byte within the record, so the test sets and
        // checks the byte that the write goes to.
        ChannelRecordBytes(2)[f.byte] = c.before;
        WriteFieldText(f, 2, QString::fromLatin1(c.text));
        EXPECT_EQ(ChannelRecordBytes(2)[f.byte], c.after) << c.text;
    }
}

TEST_F(ChannelImage, ChineseTextsChooseTheSameValues) {
    SetLanguageIndex(1);
    ChannelRecordBytes(3)[kRecOptionsA] = 0x00;
    // The Chinese word for High sets bit 2, as the English one does under English. Writing "High"
    // afterwards clears it again, because an unmatched text counts as Low.
    WriteFieldText(Field(ChannelFieldId::TxPower), 3, QStringLiteral("高"));
    EXPECT_EQ(ChannelRecordBytes(3)[kRecOptionsA], 0x04);
    EXPECT_EQ(FieldText(Field(ChannelFieldId::TxPower), 3), QStringLiteral("高"));
    // An English text is "any other text" under the Chinese language.
    WriteFieldText(Field(ChannelFieldId::TxPower), 3, QStringLiteral("High"));
    EXPECT_EQ(ChannelRecordBytes(3)[kRecOptionsA], 0x00);
}

// ---- reading a row -----------------------------------------------------------------------------

TEST_F(ChannelImage, ReadingARowNormalisesTheImage) {
    // Empty channel: RX digits read 0, whatever else the record holds.
    Put(ChannelRecordAddress(1), {0x00, 0x00, 0x00, 0x00, 0x43, 0x80, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8});
    Put(ChannelNameAddress(1), {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06});
    auto row = ReadChannelRow(1);
    // The check starts at the second cell because the channel label in the first is not covered by
    // it. The whole record is blanked, although it held a valid TX frequency, but the name bytes
    // stay as they were, not even cleaned.
    EXPECT_TRUE(std::all_of(row.begin() + 1, row.end(), [](const QString& s) { return s.isEmpty(); }));
    EXPECT_EQ(Get(ChannelRecordAddress(1), 16), Bytes(16, 0xFF));
    EXPECT_EQ(Get(ChannelNameAddress(1), 7), (Bytes{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}));

    // No TX: TX and Encode empty, bytes 4-7 and 10-11 FF whatever they held.
    Put(ChannelRecordAddress(2),
        {0x43, 0x51, 0x25, 0x00, 0x00, 0x00, 0x00, 0x00, 0x85, 0x08, 0x23, 0x80, 0x04, 0x00, 0x46, 0x00});
    Put(ChannelNameAddress(2), {'A', 'B', 0x00, 0xFF, '{', 'z', ' '});
    // Bytes 10-11 held the valid code D023N, yet without a TX frequency it is neither shown nor
    // kept. The decode tone 88.5 in bytes 8-9 stays, and the name is cleaned in the image too.
    row = ReadChannelRow(2);
    const std::array<QString, kGridColumnCount> expected = {"A2",   "435.12500", "",     "88.5",    "",
                                                            "High", "Add",       "Wide", "AB   z ", "Off",
                                                            "Off",  "Off",       "Off",  "7",       ">>"};
    EXPECT_EQ(row, expected);
    EXPECT_EQ(Get(ChannelRecordAddress(2), 16), (Bytes{0x43, 0x51, 0x25, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x85,
                                                       0x08, 0xFF, 0xFF, 0x04, 0x00, 0x46, 0x00}));
    EXPECT_EQ(Get(ChannelNameAddress(2), 7), (Bytes{'A', 'B', ' ', ' ', ' ', 'z', ' '}));

    Put(ChannelRecordAddress(3),
        {0x44, 0x60, 0x0F, 0xFF, 0x14, 0x55, 0x00, 0x00, 0x54, 0xC7, 0x00, 0x40, 0x3B, 0xCB, 0x87, 0x00});
    // The RX digits stop at the F but give 44600, not zero, so the channel counts as used. The
    // encode code 00 40 is shown as None because there is a TX frequency, and the name, still 0xFF
    // from the setup, becomes seven spaces.
    row = ReadChannelRow(3);
    const std::array<QString, kGridColumnCount> expected3 = {
        "A3",      "0.44600", "145.50000", "D754I", "None", "Low", "Del", "Narrow",
        "       ", "Off",     "Both",      "Off",   "Off",  "8",   ">>"};
    EXPECT_EQ(row, expected3);
}

// Images from files and the radio can hold anything: the refresh shows every byte pattern and
// leaves the image in the normal form.
TEST_F(ChannelImage, RandomImagesRefreshIntoTheNormalForm) {
    // The fixed seed repeats the same images from run to run, so a failure can be reproduced.
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 20; ++round) {
        for (uint8_t& b : RadioImage()) b = static_cast<uint8_t>(byte(random));
        // Many records with valid digits, so that most channels are in use.
        for (int n = 1; n <= kChannelCount; n += 2) ChannelRecordBytes(n)[0] = 0x43;
        ChannelGridModel grid;
        // The refresh changes the image while it fills the grid, so the checks below compare the
        // cells with the bytes as they are afterwards.
        grid.refreshFromImage();
        for (int n = 1; n <= kChannelCount; ++n) {
            auto rec = ChannelRecordBytes(n);
            const bool empty = grid.cell(n, kColRxFreq).isEmpty();
            // An empty RX cell and an unreadable RX frequency must go together in both directions,
            // or a row could show blank while its record still counts as used.
            EXPECT_EQ(empty, ReadFrequencyBcd(std::span<const uint8_t, 4>(rec.data(), 4)).isNone());
            if (empty) {
                EXPECT_TRUE(std::all_of(rec.begin(), rec.end(), [](uint8_t b) { return b == 0xFF; }));
                // An unused channel has no cell contents to check beyond its blanked record.
                continue;
            }
            EXPECT_TRUE(IsChannelNameText(grid.cell(n, kColName)));
            EXPECT_TRUE(GetToneCodeList().contains(grid.cell(n, kColDecode)));
            // Without a TX frequency the encode tone must be gone from both the image and the
            // grid, whatever the random bytes held.
            if (grid.cell(n, kColTxFreq).isEmpty()) {
                EXPECT_EQ(rec[kRecEncodeTone], 0xFF);
                EXPECT_TRUE(grid.cell(n, kColEncode).isEmpty());
            }
            // Option fields must show some text for any bit pattern. The name column is in this
            // range as well; a blank name passes because it consists of seven spaces.
            for (int c = kColTxPower; c <= kColMore; ++c)
                EXPECT_FALSE(grid.cell(n, c).isEmpty()) << n << " " << c;
        }
    }
}

}  // namespace
}  // namespace q4
