/*
 * Checks the codecs that turn text into the byte codes of the flash image and back: seven-place
 * names, digit codes and keypad text. Names become indexes into one symbol table, keypad text
 * becomes ASCII. The field cases write into the shared flash image, which their fixture first
 * fills with 0xAA so that a stray write shows. The keypad cases share the one buffer behind
 * AsciiBuf(), so each step starts from what the step before left there.
 */
#include <gtest/gtest.h>

#include "k6/channels/NameCodec.h"
#include "k6/link/Images.h"

namespace k6 {
namespace {

// The buffer starts at -7, which is no code, so a place that EncodeName leaves untouched shows up
// in the comparison. `places` must not exceed the buffer's length, because the copy takes that
// many elements.
std::vector<int> encoded(const QString& text, int places = 7) {
    NameCodeBuffer buf;
    buf.fill(-7);
    EncodeName(text, places, buf);
    return std::vector<int>(buf.begin(), buf.begin() + places);
}

TEST(ChannelsNameAlphabet, HasTheNinetyOneSymbols) {
    const QStringList& t = ValidCharTbl();
    // A wrong size stops the test here, since the indexing below would run past the end of a
    // shorter list.
    ASSERT_EQ(t.size(), kValidCharCount);
    EXPECT_EQ(t[0], "0");
    EXPECT_EQ(t[10], "A");
    EXPECT_EQ(t[36], "a");
    EXPECT_EQ(t[61], "z");
    EXPECT_EQ(t[62], " ");
    EXPECT_EQ(t[63], "!");
    EXPECT_EQ(t[81], "?");
    EXPECT_EQ(t[82], "[");
    EXPECT_EQ(t[83], " ");  // a second space, not a backslash
    EXPECT_EQ(t[88], "}");
    EXPECT_EQ(t[89], QString(QChar(0x2192)));
    EXPECT_EQ(t[90], QString(QChar(0x2190)));
    for (const char* absent : {"\"", "'", "@", "\\", "^", "`", "~"})
        EXPECT_FALSE(t.contains(QString::fromLatin1(absent)));
}

TEST(ChannelsNameCodec, EncodesNames) {
    struct Case {
        QString text;
        std::vector<int> codes;
    };
    // A dropped character still uses up one of the seven places: "中A" gives code 10, five spaces
    // and one 255. Empty text gives 255 throughout and so stays distinct from a single space.
    const Case cases[] = {
        {"AB", {10, 11, 62, 62, 62, 62, 62}},
        {"", {255, 255, 255, 255, 255, 255, 255}},
        {" ", {62, 62, 62, 62, 62, 62, 62}},
        {"A~B", {10, 11, 62, 62, 62, 62, 255}},  // tilde dropped, one 255 closes the field
        {"ABCDEFGHIJ", {10, 11, 12, 13, 14, 15, 16}},
        {"a", {36, 62, 62, 62, 62, 62, 62}},
        {QString(QChar(0x2192)) + QChar(0x2190), {89, 90, 62, 62, 62, 62, 62}},
        {QStringLiteral("中A"), {10, 62, 62, 62, 62, 62, 255}},
    };
    for (const Case& c : cases) EXPECT_EQ(encoded(c.text), c.codes) << c.text.toStdString();
}

TEST(ChannelsNameCodec, EncoderKeepsPositionsBeyondPlacesAndStopsAtThirtyOne) {
    NameCodeBuffer buf;
    buf.fill(-7);
    EncodeName(QStringLiteral("AB"), 3, buf);
    EXPECT_EQ(buf[2], 62);
    EXPECT_EQ(buf[3], -7);
    EncodeName(QString(40, u'A'), 40, buf);
    EXPECT_EQ(buf[30], 10);
    // Upper case starts at index 10 and lower case at 36, so Z is 10 + 25 = 35 and z is 36 + 25 =
    // 61.
    ChNameCharSol(QStringLiteral("Z"), 7);
    EXPECT_EQ(ChNameCode()[0], 35);
    PhoneBookCharToSave(QStringLiteral("z"), 7);
    EXPECT_EQ(PhoneBookNameCode()[0], 61);
}

TEST(ChannelsNameCodec, DecodesNames) {
    struct Case {
        std::array<uint8_t, 7> bytes;
        const char* text;
    };
    // 0x5B is 91, one past the last table index. Bytes without a table code read as spaces after a
    // valid one, but a name made up of nothing else decodes to empty text.
    const Case cases[] = {
        {{10, 11, 62, 62, 62, 62, 62}, "AB     "},        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
        {{62, 62, 62, 62, 62, 62, 62}, "       "},        {{10, 0x5B, 0xFF, 83, 11, 0xFF, 0xFF}, "A   B  "},
        {{0x5B, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeName(c.bytes), QString::fromLatin1(c.text));
    // Code 83 decodes to a space and a space encodes as 62, so decoding and encoding again can
    // change the stored byte.
    EXPECT_EQ(encoded(DecodeName(std::array<uint8_t, 7>{83, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}))[0], 62);
}

class ChannelsTextFields : public ::testing::Test {
protected:
    void SetUp() override { FlashImage().fill(0xAA); }
    std::vector<uint8_t> at(std::size_t addr, std::size_t n = 7) const {
        return {FlashImage().begin() + addr, FlashImage().begin() + addr + n};
    }
};

TEST_F(ChannelsTextFields, PowerOnMessagesStoreBothAndShowTrimmed) {
    PowerOnMsgToSave(FlashImage(), QStringLiteral("AB"), QString());
    EXPECT_EQ(at(kPowerOnMsg1Addr), (std::vector<uint8_t>{10, 11, 62, 62, 62, 62, 62}));
    EXPECT_EQ(at(kPowerOnMsg2Addr), (std::vector<uint8_t>(7, 0xFF)));
    EXPECT_EQ(FlashImage()[kPowerOnMsg2Addr + 7], 0xAA);
    EXPECT_EQ(ShowPowerOnMsg(FlashImage()), std::make_pair(QStringLiteral("AB"), QString()));
}

TEST_F(ChannelsTextFields, DigitCodes) {
    PowerOnCodeToSave(FlashImage(), QStringLiteral("12a3456"));
    EXPECT_EQ(at(kPowerOnCodeAddr), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 0xFF}));
    EXPECT_EQ(ShowPowerOnCode(FlashImage()), "123456");
    FullResetCodeToSave(FlashImage(), QStringLiteral("98765432"));  // only the first 7 count
    EXPECT_EQ(at(kFullResetCodeAddr), (std::vector<uint8_t>{9, 8, 7, 6, 5, 4, 3}));
    PowerOnCodeToSave(FlashImage(), QString());
    EXPECT_EQ(at(kPowerOnCodeAddr), (std::vector<uint8_t>(7, 0xFF)));
    EXPECT_EQ(ShowPowerOnCode(FlashImage()), "");

    // The two decoders treat a gap differently: the power-on code skips 0xFF and reads on, the
    // full reset code ends at the first one.
    const std::array<uint8_t, 7> gap{1, 0xFF, 2, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(DecodePowerOnCode(gap), "12");
    EXPECT_EQ(DecodeFullResetCode(gap), "1");
}

TEST_F(ChannelsTextFields, PhoneBookEntries) {
    // The bytes are ASCII. 255 and the lower-case 97 are left out while the space is kept, so the
    // first eight bytes give six characters.
    const std::array<uint8_t, 16> number{49,  255, 50,  97,  42,  35,  32,  70,
                                         255, 255, 255, 255, 255, 255, 255, 255};
    std::copy(number.begin(), number.end(), FlashImage().begin() + PhoneBookNumberAddr(25));
    EXPECT_EQ(PhoneBookCallIdShow(FlashImage(), 25), "12*# F");
    const std::array<uint8_t, 7> name{10, 36, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::copy(name.begin(), name.end(), FlashImage().begin() + PhoneBookNameAddr(2));
    EXPECT_EQ(PhoneBookNameShow(FlashImage(), 2), "Aa     ");
    EXPECT_EQ(PhoneBookNameShow(FlashImage(), 26), "");
}

TEST(ChannelsKeypadCodec, TextToAsciiAndBack) {
    TextToAscii(QStringLiteral("12ab*#"));
    AsciiBuffer want;
    want.fill(255);
    const int head[] = {49, 50, 65, 66, 42, 35};
    std::copy(std::begin(head), std::end(head), want.begin());
    EXPECT_EQ(AsciiBuf(), want);

    // A text without a usable character still clears the codes left by the call before.
    TextToAscii(QStringLiteral("x"));
    want.fill(255);
    EXPECT_EQ(AsciiBuf(), want);

    TextToAscii(QStringLiteral("0123456789ABCDEF0123"));
    EXPECT_EQ(AsciiBuf()[15], 70);

    AsciiBuf().fill(255);
    AsciiBuf()[0] = 49;
    AsciiBuf()[2] = 50;
    AsciiBuf()[3] = 97;
    AsciiToTxt();
    EXPECT_EQ(AsciiBufText(), "12");
}

TEST(ChannelsKeypadCodec, DelInvalidChar) {
    // Here f comes out as #, whereas TextToAscii above keeps F as 70.
    EXPECT_EQ(DelInvalidChar(QStringLiteral("1a-e f#")), "1A* ##");
    EXPECT_EQ(DelInvalidChar(QStringLiteral("bBcCdD*Ff")), "BBCCDD*##");
    EXPECT_EQ(DelInvalidChar(QStringLiteral("xyz中")), "");
}

}  // namespace
}  // namespace k6
