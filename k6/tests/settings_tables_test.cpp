/*
 * Checks the tables that tie option bytes to combo boxes, check boxes and their lists, and the
 * 256-step volume sequence that one combo row uses as its codec. The cases fetch a row by index,
 * decode a byte into what the control shows plus perhaps a byte to write back, and encode a choice
 * on top of the byte's present value, because some rows own only a few of its bits. The fixture
 * builds the English texts before each test, since list entries are compared with literal strings.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "k6/settings/OptionTables.h"
#include "k6/settings/VolumeSeq.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

class OptionTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The language is a global that another test may have left on a different value, and the
        // texts have to be built after it is set.
        CurrentLanguage() = kLangEnglish;
        InitSoftFaceTexts();
    }
    // A row the table lacks ends the one case with a failure, not the whole run with a crash.
    static const ComboField& combo(int index) {
        const ComboField* f = FindComboField(index);
        // GoogleTest catches the exception by default and reports it against the running test.
        if (!f) throw std::invalid_argument("no table row for cboPc" + std::to_string(index));
        return *f;
    }
    static const CheckField& check(int index) {
        const CheckField* f = FindCheckField(index);
        if (!f) throw std::invalid_argument("no table row for chkPc" + std::to_string(index));
        return *f;
    }
};

TEST(VolumeSeqTest, StepOfEachCode) {
    // The steps do not follow the numeric order of the codes: 0x09 is step 9, 0x10 is step 10 and
    // 0x0A is step 11. Codes outside a byte (256 and -1) give step 0, the same as code 0, so a
    // result of 0 does not prove the code was valid.
    const std::pair<int, int> cases[] = {{0x00, 0},   {0x09, 9},   {0x10, 10},  {0x0A, 11},  {0x0F, 21},
                                         {0x20, 23},  {0x45, 63},  {0x80, 67},  {0xD1, 115}, {0xD0, 117},
                                         {0xFD, 252}, {0xFE, 254}, {0xFF, 255}, {256, 0},    {-1, 0}};
    for (const auto& [code, step] : cases) EXPECT_EQ(GetVolumeSeqIndex(code), step) << code;
    EXPECT_EQ(VolumeSeq[10], 0x10);
    EXPECT_EQ(VolumeSeq[11], 0x0A);
    EXPECT_EQ(VolumeSeq[255], 0xFF);
}

TEST(VolumeSeqTest, IsAPermutationBothWays) {
    std::set<int> seen(VolumeSeq.begin(), VolumeSeq.end());
    EXPECT_EQ(seen.size(), 256u);
    // The two loops check both directions, code to step to code and step to code to step, so the
    // index function is the exact inverse of the table.
    for (int b = 0; b < 256; ++b) EXPECT_EQ(VolumeSeq[static_cast<std::size_t>(GetVolumeSeqIndex(b))], b);
    for (int p = 0; p < 256; ++p) EXPECT_EQ(GetVolumeSeqIndex(VolumeSeq[static_cast<std::size_t>(p)]), p);
}

TEST_F(OptionTablesTest, ComboLoadClamps) {
    struct Case {
        int combo;
        uint8_t byte;
        int entry;
        std::optional<uint8_t> write;
    };
    // Each row has its own last index and its own replacement. Row 4 accepts 20 unchanged, but 21
    // shows entry 2 and asks for 2 to be written; row 61 sends 129 to 0 instead. The written byte
    // equals the entry shown, so the next load finds a valid value.
    const Case cases[] = {
        {4, 21, 2, 2},
        {4, 20, 20, std::nullopt},
        {8, 10, 5, 5},
        {15, 10, 4, 4},
        {16, 6, 2, 2},
        {13, 8, 4, 4},
        {71, 5, 4, 4},
        {72, 11, 7, 7},
        {25, 251, 30, 30},
        {21, 26, 3, 3},
        {22, 26, 3, 3},
        {61, 129, 0, 0},
        {14, 25, 0, 0},
        {20, 3, 0, 0},
        {24, 0xFF, 0, 0},
        {5, 11, 0, 0},
        {6, 3, 0, 0},
        {7, 6, 0, 0},
        {9, 9, 0, 0},
        {23, 11, 0, 0},
        {62, 128, 128, std::nullopt},
    };
    for (const Case& c : cases) {
        const ComboLoad load = DecodeCombo(combo(c.combo), c.byte);
        EXPECT_EQ(load.entry, c.entry) << "cboPc" << c.combo << " byte " << int(c.byte);
        EXPECT_EQ(load.write, c.write) << "cboPc" << c.combo << " byte " << int(c.byte);
    }
}

TEST_F(OptionTablesTest, GroupWorkModesInSharedBits) {
    // Load: both groups from one byte, never written.
    const std::tuple<uint8_t, int, int> loads[] = {
        {0x00, 2, 2}, {0x03, 1, 2}, {0x0A, 0, 0}, {0x0F, 1, 1}, {0x06, 0, 1}};
    for (const auto& [byte, a, b] : loads) {
        EXPECT_EQ(DecodeCombo(combo(11), byte).entry, a) << int(byte);
        EXPECT_EQ(DecodeCombo(combo(12), byte).entry, b) << int(byte);
        EXPECT_FALSE(DecodeCombo(combo(11), byte).write);
    }
    // Store: the group's two bits only.
    EXPECT_EQ(EncodeCombo(combo(11), 0, 0xF1), 0xF2);  // "CH" for A
    EXPECT_EQ(EncodeCombo(combo(12), 2, 0xFF), 0xF3);  // "CH+Frequency" for B
    EXPECT_EQ(EncodeCombo(combo(12), 1, 0x00), 0x04);
    // Entry 1 is stored as bit value 1, although 3 also loads as entry 1, so storing the entry a
    // load showed may change the bits.
    EXPECT_EQ(EncodeCombo(combo(11), 1, 0xFC), 0xFD);
}

TEST_F(OptionTablesTest, MenuSortAndMicVolumeCodes) {
    // Bytes 1 and 2 have entries of their own; the others tried show entry 1 and stay in place,
    // because the load asks for no write.
    const std::pair<uint8_t, int> sorts[] = {{1, 0}, {2, 2}, {0, 1}, {7, 1}, {0xFF, 1}};
    for (const auto& [byte, entry] : sorts) {
        EXPECT_EQ(DecodeCombo(combo(76), byte).entry, entry) << int(byte);
        EXPECT_FALSE(DecodeCombo(combo(76), byte).write);
    }
    // Entries 0 and 1 are stored swapped, as 1 and 0, while 2 stays 2. The old value 7 leaves no
    // trace, so this row owns the whole byte.
    EXPECT_EQ(EncodeCombo(combo(76), 0, 7), 1);
    EXPECT_EQ(EncodeCombo(combo(76), 1, 7), 0);
    EXPECT_EQ(EncodeCombo(combo(76), 2, 7), 2);

    // The byte goes through the volume sequence: 0x10 is entry 10, and entry 11 is stored as 0x0A.
    EXPECT_EQ(DecodeCombo(combo(75), 0x10).entry, 10);
    EXPECT_FALSE(DecodeCombo(combo(75), 0x10).write);
    EXPECT_EQ(EncodeCombo(combo(75), 11, 0), 0x0A);
}

TEST_F(OptionTablesTest, NoSelectionOrOversizedEntryWritesNothing) {
    // Holds each table row to this rule unless its codec is Own. Cast to a byte, 256 would turn
    // into 0 and store a different choice, so it has to be refused before any cast.
    for (const ComboField& f : ComboFields()) {
        if (f.codec == ComboCodec::Own) continue;
        EXPECT_FALSE(EncodeCombo(f, -1, 0x55)) << "cboPc" << f.index;
        EXPECT_FALSE(EncodeCombo(f, 256, 0x55)) << "cboPc" << f.index;
    }
}

TEST_F(OptionTablesTest, CheckBoxes) {
    struct Case {
        int box;
        uint8_t byte;
        bool checked;
        std::optional<uint8_t> write;
    };
    // Box 2 is normalised: 7 shows checked and is rewritten to 1. Boxes 32 and 34 also treat a
    // nonzero byte as checked but leave it alone. The last five rows read single bits of 0x21, in
    // which only bits 0 and 5 are set.
    const Case loads[] = {
        {2, 7, true, 1},
        {2, 1, true, std::nullopt},
        {2, 0, false, std::nullopt},
        {32, 7, true, std::nullopt},
        {34, 0xFF, true, std::nullopt},
        {5, 0x21, true, std::nullopt},
        {7, 0x21, true, std::nullopt},
        {6, 0x21, false, std::nullopt},
        {11, 0x21, false, std::nullopt},
        {12, 0x21, false, std::nullopt},
    };
    for (const Case& c : loads) {
        const CheckLoad load = DecodeCheck(check(c.box), c.byte);
        EXPECT_EQ(load.checked, c.checked) << "chkPc" << c.box;
        EXPECT_EQ(load.write, c.write) << "chkPc" << c.box;
    }
    // 0xEC9A = 0x21: clearing chkPc(5) gives 0x01, then checking chkPc(12) 0x81.
    const uint8_t afterClear = EncodeCheck(check(5), false, 0x21);
    EXPECT_EQ(afterClear, 0x01);
    // The second store starts from the result of the first, so bit 0, which neither box owns,
    // survives both.
    EXPECT_EQ(EncodeCheck(check(12), true, afterClear), 0x81);
    // Box 2 owns its whole byte: unchecking 7 gives 0, not 6.
    EXPECT_EQ(EncodeCheck(check(2), false, 7), 0);
    EXPECT_EQ(EncodeCheck(check(32), true, 0), 1);
}

TEST_F(OptionTablesTest, VoxLevelRules) {
    // The level is scaled so that 170 is 2200 mV, rounded to the nearest: 120 * 2200 / 170 is
    // 1552.9 and shows as 1553, while 80 gives 1035.3 and shows as 1035.
    EXPECT_EQ(VoxLevelToolTip(120), QStringLiteral("1553mv"));
    EXPECT_EQ(VoxLevelToolTip(170), QStringLiteral("2200mv"));
    EXPECT_EQ(VoxLevelToolTip(160), QStringLiteral("2071mv"));
    EXPECT_EQ(VoxLevelToolTip(80), QStringLiteral("1035mv"));
    EXPECT_EQ(VoxLevelToolTip(0), QStringLiteral("0mv"));
    // Defaults are called for when the first level is 0 or below or the second is 255; 1 and 254
    // are still accepted.
    EXPECT_TRUE(VoxLevelsNeedDefaults(0, 80));
    EXPECT_TRUE(VoxLevelsNeedDefaults(-1, 80));
    EXPECT_TRUE(VoxLevelsNeedDefaults(170, 255));
    EXPECT_FALSE(VoxLevelsNeedDefaults(1, 254));
    EXPECT_TRUE(CtcssAllChecked(0x99));
    EXPECT_FALSE(CtcssAllChecked(0xFF));
    EXPECT_EQ(CtcssAllCompanion(true), 5);
    EXPECT_EQ(CtcssAllCompanion(false), 15);
}

TEST_F(OptionTablesTest, ListsAsTheRadioShowsThem) {
    const auto entries = [](int index) { return FindComboField(index)->entries(); };
    EXPECT_EQ(entries(4).size(), 21);
    // This is the entry that row 4 falls back to when its byte is out of range.
    EXPECT_EQ(entries(4)[2], QStringLiteral("60s"));
    EXPECT_EQ(entries(4)[20], QStringLiteral("600s"));
    EXPECT_EQ(entries(9)[1], QStringLiteral("Auto 5"));
    EXPECT_EQ(entries(9)[8], QStringLiteral("Auto+Save 30"));
    EXPECT_EQ(entries(61)[1], QStringLiteral("A  1"));
    EXPECT_EQ(entries(62)[128], QStringLiteral("B  128"));
    EXPECT_EQ(entries(23)[10], QStringLiteral("1 - 10"));
    EXPECT_EQ(entries(15)[4], QStringLiteral("5"));
    EXPECT_EQ(entries(7)[1], QStringLiteral("Tone-1"));
    EXPECT_EQ(entries(14)[24], QStringLiteral("24Hour"));
    // Indexes 0 to 250, which is why byte 251 counts as out of range for this row in the clamp
    // test.
    EXPECT_EQ(entries(25).size(), 251);
    // Every index row's last index is an entry of its list.
    for (const ComboField& f : ComboFields())
        if (f.codec == ComboCodec::Index && f.entries) {
            // Loads clamp against lastIndex, so a list shorter than that would let a valid byte
            // select an entry that does not exist.
            EXPECT_EQ(f.entries().size(), f.lastIndex + 1) << "cboPc" << f.index;
            // A replacement beyond lastIndex would itself be out of range at the next load.
            EXPECT_LE(f.replacement, f.lastIndex) << "cboPc" << f.index;
        }
}

}  // namespace
}  // namespace k6
