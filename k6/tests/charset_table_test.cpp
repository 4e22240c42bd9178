/*
 * Checks the table that maps radio character codes to characters, the conversions of single
 * characters both ways, and the two-byte text fields built on them. RuleEntry states the table's
 * contents independently, and the cases compare the built table and the decoder with it. The table
 * is shared state that must be built before use, so the fixture builds it before each case.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "k6/charset/CharCodeTable.h"

namespace k6 {
namespace {

// The entry that a code must hold, written from the table's rule; "" for an empty entry.
QString RuleEntry(int code) {
    // Codes 34 and 127 hold a space instead of their ASCII character, so neither the double quote
    // nor 0x7F has an entry of its own.
    if (code <= 32 || code == 34 || code == 127) return QStringLiteral(" ");
    if (code < 127) return QString(QChar(static_cast<char16_t>(code)));
    if (code < 1000) return {};
    return QString(QChar(static_cast<char16_t>(0x4E00 + code - 1000)));
}

class CharCodes : public ::testing::Test {
protected:
    void SetUp() override { BuildCharCodeTable(); }
};

TEST_F(CharCodes, EveryEntryFollowsTheRule) {
    const auto& table = CharCodeTable();
    int filled = 0;
    int spaces = 0;
    for (int code = 0; code <= kCharCodeLast; ++code) {
        const QString& entry = table[static_cast<size_t>(code)];
        ASSERT_EQ(entry, RuleEntry(code)) << code;
        if (!entry.isEmpty()) ++filled;
        if (entry == u" ") ++spaces;
    }
    // The filled entries are 128 for codes 0 to 127 plus 20902 for codes 1000 to 21901. The spaces
    // are the 33 codes 0 to 32 plus 34 and 127.
    EXPECT_EQ(filled, 21030);
    EXPECT_EQ(spaces, 35);
}

TEST_F(CharCodes, SeamsOfTheFillSteps) {
    const auto& table = CharCodeTable();
    // After 127 comes the empty stretch up to 999. From 3371 on, the listed codes lie 2500 apart,
    // and the characters must run on across each of them without a gap or a repeat.
    for (int last : {127, 3371, 5871, 8371, 10871, 13371, 15871, 18371, 20871}) {
        if (last == 127) {
            EXPECT_EQ(table[127], u" ");
            EXPECT_TRUE(table[128].isEmpty());
            EXPECT_TRUE(table[999].isEmpty());
            EXPECT_EQ(table[1000], u"一");
            continue;
        }
        const size_t at = static_cast<size_t>(last);
        ASSERT_EQ(table[at].size(), 1);
        ASSERT_EQ(table[at + 1].size(), 1);
        EXPECT_EQ(table[at + 1].at(0).unicode(), table[at].at(0).unicode() + 1) << last;
    }
    // 13371 - 1000 is 0x3053, and 0x4E00 + 0x3053 is 0x7E53.
    EXPECT_EQ(table[13371], QString(QChar(0x7E53)));
    EXPECT_EQ(table[13372], u"織");
    EXPECT_EQ(table[21901], u"龥");
}

// Every UTF-16 unit encodes as the lowest index whose entry equals it, found by a plain search.
TEST_F(CharCodes, EncodeIsTheLowestMatchingCodeForEveryUnit) {
    const auto& table = CharCodeTable();
    // The entries are reduced to plain numbers once, because the search below may walk the whole
    // table for each of the 65536 units.
    std::vector<int> entryUnit(kCharCodeCount, -1);  // -1: empty entry
    for (int code = 0; code <= kCharCodeLast; ++code) {
        const QString& entry = table[static_cast<size_t>(code)];
        ASSERT_LE(entry.size(), 1);
        if (entry.size() == 1) entryUnit[static_cast<size_t>(code)] = entry.at(0).unicode();
    }
    for (int unit = 0; unit < 0x10000; ++unit) {
        int expected = kNoCharCode;
        for (int code = 0; code <= kCharCodeLast; ++code) {
            if (entryUnit[static_cast<size_t>(code)] == unit) {
                expected = code;
                break;
            }
        }
        ASSERT_EQ(EncodeRadioChar(QChar(static_cast<char16_t>(unit))), expected) << "unit " << unit;
    }
}

TEST_F(CharCodes, CharacterAndCodeCases) {
    struct Case {
        char16_t ch;
        RadioCharCode code;
    };
    // A space encodes as 0, the lowest of the codes that hold one. A unit without an entry gives
    // kNoCharCode, as do the neighbours just outside the ideograph range, 0x4DFF and 0x9FA6.
    const Case cases[] = {
        {u' ', 0},
        {u'!', 33},
        {u'"', kNoCharCode},
        {u'#', 35},
        {u'~', 126},
        {u'A', 65},
        {u'a', 97},
        {u'\t', kNoCharCode},
        {0x7F, kNoCharCode},
        {0x4E00, 1000},
        {0x9FA5, 21901},
        {0x4DFF, kNoCharCode},
        {0x9FA6, kNoCharCode},
        {0x00E9, kNoCharCode},
        {0xD83D, kNoCharCode},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeRadioChar(QChar(c.ch)), c.code) << int(c.ch);
    }
    EXPECT_EQ(DecodeRadioChar(0), u" ");
    EXPECT_EQ(DecodeRadioChar(34), u" ");
    EXPECT_EQ(DecodeRadioChar(33), u"!");
    EXPECT_EQ(DecodeRadioChar(65), u"A");
    EXPECT_EQ(DecodeRadioChar(97), u"a");
    EXPECT_EQ(DecodeRadioChar(1000), u"一");
    EXPECT_EQ(DecodeRadioChar(21901), u"龥");
}

TEST_F(CharCodes, DecodeOfEveryValue) {
    for (int value = 0; value < 0x10000; ++value) {
        // Values above the last code must decode to empty text and not read beyond the table.
        const QString expected = value <= kCharCodeLast ? RuleEntry(value) : QString();
        ASSERT_EQ(DecodeRadioChar(static_cast<RadioCharCode>(value)), expected) << value;
    }
}

TEST_F(CharCodes, UpperIdeographsConvertBothWays) {
    for (int code = 13372; code <= kCharCodeLast; ++code) {
        const QString ch = DecodeRadioChar(static_cast<RadioCharCode>(code));
        ASSERT_EQ(ch.size(), 1) << code;
        ASSERT_EQ(EncodeRadioChar(ch.at(0)), code);
    }
}

TEST_F(CharCodes, FieldsAreLowByteFirst) {
    // 0x558E is 21902, one past the last code, and adds nothing to the text, so "H" and "i" end up
    // side by side.
    const std::array<uint8_t, 6> hi = {72, 0, 0x8E, 0x55, 105, 0};
    EXPECT_EQ(DecodeRadioText(hi), u"Hi");
    const std::array<uint8_t, 6> edges = {0xE8, 0x03, 0x8D, 0x55, 0xFF, 0xFF};
    EXPECT_EQ(DecodeRadioText(edges), u"一龥");
    const std::array<uint8_t, 4> unused = {200, 0, 0xE7, 0x03};  // codes 200 and 999
    EXPECT_EQ(DecodeRadioText(unused), u"");

    std::array<uint8_t, 12> field;
    field.fill(0xAA);
    // The quote has no code and is stored as 21902, which the decoder leaves out again. The
    // positions after the text become zero, so nothing of the 0xAA filling remains.
    EncodeRadioText(QStringLiteral("一\"a"), field);
    EXPECT_EQ(field, (std::array<uint8_t, 12>{0xE8, 0x03, 0x8E, 0x55, 97, 0, 0, 0, 0, 0, 0, 0}));

    EncodeRadioText(QStringLiteral("ABCDEFGH"), field);  // six positions: G and H are not stored
    EXPECT_EQ(field, (std::array<uint8_t, 12>{65, 0, 66, 0, 67, 0, 68, 0, 69, 0, 70, 0}));

    std::array<uint8_t, 32> message;
    message.fill(0xFF);
    EncodeRadioText(QString(), message);
    for (uint8_t b : message) EXPECT_EQ(b, 0);
    // Zero is the code of a space, so an empty text stored in 32 bytes reads back as sixteen
    // spaces, not as empty.
    EXPECT_EQ(DecodeRadioText(message), QString(16, u' '));
}

TEST_F(CharCodes, BuildingAgainGivesTheSameTable) {
    // This is a copy, so it keeps the first result while the table is built a second time.
    const CharCodeEntries before = CharCodeTable();
    BuildCharCodeTable();
    EXPECT_EQ(CharCodeTable(), before);
    EXPECT_EQ(EncodeRadioChar(QChar(u' ')), 0);
}

}  // namespace
}  // namespace k6
