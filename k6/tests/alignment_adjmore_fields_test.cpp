/*
 * Checks the code that moves single settings between a 64 KiB image and plain integers, with one
 * AdjField per setting. StoreAdjField packs a value into its bytes and LoadAdjField unpacks it;
 * both work through an ImageView, and a load may itself rewrite a byte that is out of form. Where
 * several indices of one name make up a byte or word together, a sibling callback supplies the
 * values of the others. The tests build their images locally, except the one for StoreAdjMore,
 * which works on the shared flash image and so resets it before and after.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "k6/alignment/AdjMoreFields.h"
#include "k6/alignment/AdjMoreState.h"
#include "k6/link/Images.h"

namespace k6 {
namespace {

using Image = std::array<uint8_t, 0x10000>;

// The name and index must be in the field table, since the result is a reference to the entry that
// the lookup finds.
const AdjField& Field(const char* name, int index = 0) {
    const AdjField* f = FindAdjField(name, index);
    EXPECT_NE(f, nullptr) << name << "(" << index << ")";
    return *f;
}

// The bytes a field may touch when written.
std::vector<int> Footprint(const AdjField& f) {
    // A codec that writes two bytes must be listed here: the default claims one byte, and the
    // range check in EveryFieldFitsItsBits would then never look at the second.
    switch (f.codec) {
        case AdjCodec::PgaSplit:
        case AdjCodec::ThresholdOdd:
        case AdjCodec::Reg5A:
        case AdjCodec::DigGain:
        case AdjCodec::MindBaseCry:
        case AdjCodec::AfcOff:
            return {f.addr, f.addr + 1};
        default:
            return {f.addr};
    }
}

// A byte missing from `after` must keep its starting value. A row may also list an unchanged byte
// to make the point, as cboVoiceGainTx41H does with 0xE81C.
struct StoreCase {
    const char* name;
    int index;
    int value;
    std::map<int, uint8_t> before;  // other bytes start at 0xFF
    std::map<int, uint8_t> after;
};

// One row per field: each writes into bytes whose other bits are set, and those bits stay.
TEST(AdjMoreStoreTest, EveryFieldKeepsTheOtherBits) {
    // Values are split as the bytes demand. For cboPgaGain0AH, 21 is 16 + 5: the 16 becomes bit 7
    // of 0xE81B and the 5 the high nibble of 0xE81C, so 0x0A turns into 0x5A. An odd
    // cboSqlThreshold puts its lowest bit in bit 7 of the first byte and the rest in the second,
    // so 5 gives 0x80 and 0x02. A menu row stores the entry less one, and both 0 and -1 store
    // 0xFF.
    const StoreCase cases[] = {
        {"hscWideDev134174", 0, 0x12, {}, {{0xE800, 0x12}}},
        {"hscWideDev134174", 1, 5, {}, {{0xE801, 0xE5}}},
        {"hscNarrowDev134174", 0, 200, {}, {{0xE802, 200}}},
        {"hscNarrowDev134174", 1, 0, {}, {{0xE803, 0xE0}}},
        {"hscWideDev200260", 1, 31, {{0xE805, 0x20}}, {{0xE805, 0x3F}}},
        {"hscNarrowDev400520", 0, 7, {}, {{0xE80A, 7}}},
        {"hscNarrowDev400520", 1, 1, {}, {{0xE80B, 0xE1}}},
        {"cboCdVoiSub", 0, 7, {{0xE801, 0x05}}, {{0xE801, 0xE5}}},
        {"cboCdVoiSub", 5, 2, {}, {{0xE80B, 0x5F}}},
        {"cboRxResp42L", 0, 0x11, {}, {{0xE817, 0x11}}},
        {"cboRxResp42H", 0, 0x22, {}, {{0xE818, 0x22}}},
        {"cboRxResp43L", 0, 0x33, {}, {{0xE819, 0x33}}},
        {"cboRxResp43H", 0, 0x44, {}, {{0xE81A, 0x44}}},
        {"cboVoiceGainTx41H", 0, 0, {}, {{0xE81B, 0x80}, {0xE81C, 0xFF}}},
        {"cboPgaGain0AH", 0, 21, {{0xE81B, 0x00}, {0xE81C, 0x0A}}, {{0xE81B, 0x80}, {0xE81C, 0x5A}}},
        {"cboPgaGain0AH", 0, 3, {}, {{0xE81B, 0x7F}, {0xE81C, 0x3F}}},
        {"cboGainTx44H", 0, 10, {}, {{0xE81B, 0xFF}, {0xE81C, 0xFA}}},
        {"chkEnableSqlCacl", 3, 0, {}, {{0xE81E, 0xF7}}},
        {"cboSqlThreshold", 0, 6, {{0xE820, 0x80}, {0xE821, 0x02}}, {{0xE820, 0x86}, {0xE821, 0x02}}},
        {"cboSqlThreshold", 1, 5, {{0xE820, 0x06}, {0xE821, 0x00}}, {{0xE820, 0x86}, {0xE821, 0x02}}},
        {"cboSqlThreshold", 17, 4, {}, {{0xE830, 0x7F}, {0xE831, 0x02}}},
        {"cboSqlThreshold", 16, 0, {}, {{0xE830, 0x80}}},
        {"cboReg5A", 0, 1, {}, {{0xE832, 0xF9}, {0xE833, 0x7F}}},
        {"cboSoftMuteGain", 0, 2, {}, {{0xE840, 0xFA}}},
        {"chkSoftMute", 0, 0, {}, {{0xE840, 0xF7}}},
        {"cboMuteTime", 0, 3, {}, {{0xE840, 0x3F}}},
        {"cboReg34_Agc_Thd", 0, 4, {}, {{0xE841, 0xE4}, {0xE842, 0xFF}}},
        {"cboReg34_Dig_Gain", 0, 13, {}, {{0xE841, 0xBF}, {0xE842, 0xFD}}},
        {"cboReg34_Over_Th_Sel", 0, 2, {}, {{0xE842, 0xEB}}},
        {"chkReg34_Limit_Sel", 0, 0, {}, {{0xE842, 0xDF}}},
        {"chkReg34_Tone_Step_Dr", 0, 0, {}, {{0xE842, 0xBF}}},
        {"chkReg34_Interval_Dr", 0, 0, {}, {{0xE842, 0x7F}}},
        {"chkOffMindBaseCry", 0, 1, {}, {{0xE843, 0x00}, {0xE844, 0x00}}},
        {"chkOffMindBaseCry", 0, 0, {}, {{0xE843, 0x28}, {0xE844, 0x2A}}},
        {"chkOffAfcFunc", 0, 1, {}, {{0xE845, 0x20}, {0xE846, 0x73}}},
        {"chkOffAfcFunc", 0, 0, {}, {{0xE845, 0x20}, {0xE846, 0x53}}},
        {"cboReg65H_Weak_Wide", 0, 2, {}, {{0xE847, 0xFF}, {0xE848, 0xAF}}},
        {"cboReg65H_Strong_Wide", 0, 0, {}, {{0xE848, 0xF1}}},
        {"cboReg65H_Weak_Narr", 0, 0, {}, {{0xE849, 0xFF}, {0xE84A, 0x8F}}},
        {"cboReg65H_Strong_Narr", 0, 5, {}, {{0xE84A, 0xFB}}},
        {"cboVoiceGainRx41H", 0, 14, {}, {{0xE84B, 0x8E}}},
        {"cboRda1846SPwrOutput", 0, 15, {}, {{0xE900, 15}}},
        {"cboRda1846SPwrOutput", 2, 3, {}, {{0xE902, 3}}},
        {"cboBatVoltPara", 0, 0x40, {}, {{0xE907, 0x40}}},
        {"cboBatVoltPara", 16, 0x41, {}, {{0xE917, 0x41}}},
        {"cboTimeTone", 3, 9, {}, {{0xE92E, 9}}},
        {"cboSqlWide", 0, 1, {}, {{0xF840, 1}}},
        {"cboSqlWide", 30, 2, {}, {{0xF85E, 2}}},
        {"cboSqlNarrow", 0, 3, {}, {{0xF860, 3}}},
        {"cboSqlNarrow", 30, 4, {}, {{0xF87E, 4}}},
        {"vsfgGridMenu", 1, 0, {{0xEA80, 5}}, {{0xEA80, 0xFF}}},
        {"vsfgGridMenu", 99, 3, {}, {{0xEAE2, 2}}},
        {"vsfgGridMenu", 2, -1, {{0xEA81, 5}}, {{0xEA81, 0xFF}}},
    };
    // Siblings of the packed fields answer as their bytes read, so only the stored field moves.
    for (const StoreCase& c : cases) {
        Image img;
        img.fill(0xFF);
        for (const auto& [a, v] : c.before) img[a] = v;
        // Copied after the `before` bytes are in place, so the scan below compares with the image
        // the store really started from.
        const Image start = img;
        const ImageView view(img);
        const AdjField& f = Field(c.name, c.index);
        auto sibling = [&](int i) { return LoadAdjField(*FindAdjField(c.name, i), view); };
        EXPECT_TRUE(StoreAdjField(f, c.value, view, sibling)) << c.name << c.index;
        for (const auto& [a, v] : c.after)
            EXPECT_EQ(img[a], v) << c.name << "(" << c.index << ") = " << c.value << " at 0x" << std::hex
                                 << a;
        // The scan covers the whole address space, not just the neighbours, so a store through a
        // wrong address is caught wherever it lands.
        for (int a = 0; a < 0x10000; ++a)
            if (!c.after.count(a)) {
                EXPECT_EQ(img[a], start[a]) << c.name << " touched 0x" << std::hex << a;
            }
    }
}

TEST(AdjMoreStoreTest, PackedAndCoupledFields) {
    Image img{};
    const ImageView view(img);
    // 5AH: all five fields make the word, and nothing is written while one has no selection.
    std::array<int, 5> reg5a{1, 2, 3, 4, 5};
    // Reads the array instead of the image, because -1 for a box without a selection cannot be
    // expressed in the packed bits. The capture is by reference, so the later change to reg5a[4]
    // is seen.
    auto sib5a = [&](int i) { return reg5a[i]; };
    ASSERT_TRUE(StoreAdjField(Field("cboReg5A", 2), 3, view, sib5a));
    // Each value takes three bits, index 0 lowest: 1 + (2 << 3) + (3 << 6) + (4 << 9) + (5 << 12)
    // is 0x58D1, stored low byte first.
    EXPECT_EQ(img[0xE832], 0xD1);
    EXPECT_EQ(img[0xE833], 0x58);
    reg5a[4] = -1;
    // A marker that differs from the 0x58 written above, so that a store which rewrote the old
    // word would show up.
    img[0xE833] = 0xFF;
    EXPECT_FALSE(StoreAdjField(Field("cboReg5A", 0), 6, view, sib5a));
    EXPECT_EQ(img[0xE832], 0xD1);
    EXPECT_EQ(img[0xE833], 0xFF);

    // The enable byte is the sum of all eight boxes.
    std::array<int, 8> boxes{1, 0, 1, 0, 0, 0, 0, 1};
    img[0xE81E] = 0x7E;
    // Boxes 0, 2 and 7 are set, which gives 1 + 4 + 128 = 0x85. The old 0x7E has other bits set,
    // so this also proves that the byte is rebuilt from the siblings and not merged with what it
    // held.
    ASSERT_TRUE(StoreAdjField(Field("chkEnableSqlCacl", 2), 1, view, [&](int i) { return boxes[i]; }));
    EXPECT_EQ(img[0xE81E], 0x85);

    // The odd threshold clears bits 14-15 of its word.
    img[0xE822] = 0x00;
    img[0xE823] = 0xC0;
    // 127 is 63 * 2 + 1: the 1 sets bit 7 of the low byte, and 63 fills the high byte as 0x3F,
    // where 0xC0 stood before.
    ASSERT_TRUE(StoreAdjField(Field("cboSqlThreshold", 3), 127, view));
    EXPECT_EQ(img[0xE822], 0x80);
    EXPECT_EQ(img[0xE823], 0x3F);

    // Values the control cannot hold write nothing.
    img[0xE81C] = 0x12;
    // The field has four bits, so 15 is its largest value. A 16 let through would spill into the
    // high nibble, which belongs to cboPgaGain0AH.
    EXPECT_FALSE(StoreAdjField(Field("cboGainTx44H"), 16, view));
    EXPECT_FALSE(StoreAdjField(Field("cboGainTx44H"), -1, view));
    EXPECT_EQ(img[0xE81C], 0x12);

    // The defaults write their words.
    StoreReg34Default(view);
    StoreReg65Default(view);
    // The low byte comes first, so the word is 0x2986. Read back as fields it holds
    // cboReg34_Agc_Thd 6, cboReg34_Dig_Gain 12 and cboReg34_Over_Th_Sel 2.
    EXPECT_EQ(img[0xE841], 0x86);
    EXPECT_EQ(img[0xE842], 0x29);
    EXPECT_EQ(img[0xE847], 0x8A);
    EXPECT_EQ(img[0xE848], 0x24);
    EXPECT_EQ(img[0xE849], 0x94);
    EXPECT_EQ(img[0xE84A], 0x24);
}

TEST(AdjMoreLoadTest, ValuesAndNormalisations) {
    Image img;
    img.fill(0xFF);
    const ImageView view(img);
    // One byte serves two fields: the low five bits give hscWideDev134174(1) = 5 and the top three
    // give cboCdVoiSub(0) = 7.
    img[0xE801] = 0xE5;
    img[0xE81B] = 0x80;
    img[0xE81C] = 0x5A;
    img[0xE820] = 0x86;
    img[0xE821] = 0x02;
    img[0xE832] = 0xD1;
    img[0xE833] = 0x58;
    // cboReg34_Dig_Gain crosses the byte border: the top three bits of 0xA4 are 5 and the low two
    // bits of 0x01 count eights, so it reads 5 + 8 = 13. The low five bits of 0xA4 are
    // cboReg34_Agc_Thd = 4.
    img[0xE841] = 0xA4;
    img[0xE842] = 0x01;
    img[0xE843] = 0;
    img[0xE844] = 0;
    img[0xE845] = 0x20;
    img[0xE846] = 0x73;
    img[0xE84B] = 0x00;
    img[0xE900] = 0xFF;
    img[0xE901] = 0x07;
    const std::pair<const char*, std::pair<int, int>> cases[] = {
        {"hscWideDev134174", {1, 5}},      {"cboCdVoiSub", {0, 7}},          {"cboPgaGain0AH", {0, 21}},
        {"cboGainTx44H", {0, 10}},         {"cboVoiceGainTx41H", {0, 0}},    {"cboSqlThreshold", {0, 6}},
        {"cboSqlThreshold", {1, 5}},       {"cboReg34_Dig_Gain", {0, 13}},   {"cboReg34_Agc_Thd", {0, 4}},
        {"chkOffMindBaseCry", {0, 1}},     {"chkOffAfcFunc", {0, 1}},        {"cboVoiceGainRx41H", {0, 14}},
        {"cboRda1846SPwrOutput", {0, 15}}, {"cboRda1846SPwrOutput", {1, 7}},
    };
    for (const auto& [name, iv] : cases)
        EXPECT_EQ(LoadAdjField(Field(name, iv.first), view), iv.second) << name;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(LoadAdjField(Field("cboReg5A", i), view), i + 1);
    // Loading has written here. The 0x00 in 0xE84B was shown as 14 and replaced by 0x8E, and 0xFF
    // in 0xE900 was cut to 0x0F, while 0x07 was in range and stays.
    EXPECT_EQ(img[0xE84B], 0x8E);
    EXPECT_EQ(img[0xE900], 0x0F);
    EXPECT_EQ(img[0xE901], 0x07);

    // A real zero has bit 7 set, and that is what tells it from the 0x00 replaced above.
    img[0xE84B] = 0x80;
    EXPECT_EQ(LoadAdjField(Field("cboVoiceGainRx41H"), view), 0);
    EXPECT_EQ(img[0xE84B], 0x80);
    // 0xE844 still holds 0, so changing the first byte of the pair is enough to clear the box.
    img[0xE843] = 0x28;
    img[0xE846] = 0x53;
    EXPECT_EQ(LoadAdjField(Field("chkOffMindBaseCry"), view), 0);
    EXPECT_EQ(LoadAdjField(Field("chkOffAfcFunc"), view), 0);

    // Menu rows: with no menu names every cell is empty and the bytes stay.
    img[0xEA80] = 0x03;
    EXPECT_EQ(LoadAdjField(Field("vsfgGridMenu", 1), view), -1);
    EXPECT_EQ(img[0xEA80], 0x03);
    // The last argument is the number of menu names. Byte 0x03 means entry 4, which exists with
    // four names but not with three.
    EXPECT_EQ(LoadAdjField(Field("vsfgGridMenu", 1), view, 4), 4);
    EXPECT_EQ(LoadAdjField(Field("vsfgGridMenu", 1), view, 3), -1);
}

// Loading any image and storing every value again changes only what no control can show.
TEST(AdjMoreLoadTest, StoringTheLoadedValuesChangesNoOtherByte) {
    // The fixed seed makes each run use the same images, so a failing round can be repeated.
    std::mt19937 rng(28);
    for (int round = 0; round < 40; ++round) {
        Image img;
        if (round == 0)
            img.fill(0x00);
        else if (round == 1)
            img.fill(0xFF);
        else
            for (auto& b : img) b = static_cast<uint8_t>(rng());
        const ImageView view(img);
        std::map<std::pair<std::string, int>, int> shown;
        for (const AdjField& f : AdjMoreFields()) shown[{f.name, f.index}] = LoadAdjField(f, view);
        // Taken after the loads, so the bytes that loading itself puts in form do not count as
        // changes made by storing.
        const Image loaded = img;
        for (const AdjField& f : AdjMoreFields()) {
            const int v = shown[{f.name, f.index}];
            if (f.codec == AdjCodec::MenuRow) continue;  // only a user's edit writes a row
            auto sib = [&](int i) { return shown[{f.name, i}]; };
            ASSERT_TRUE(StoreAdjField(f, v, view, sib)) << f.name << f.index;
        }
        for (int a = 0; a < 0x10000; ++a) {
            if (img[a] == loaded[a]) continue;
            // The two check boxes over 0xE843 to 0xE846 show one bit for a whole word and store
            // one of two fixed words, so any other content is lost. In the 5AH word and the odd
            // thresholds it is the unused top bits, which sit in the high byte.
            const bool known =
                (a >= 0xE843 && a <= 0xE846) || a == 0xE833 || (a >= 0xE821 && a <= 0xE831 && a % 2 == 1);
            EXPECT_TRUE(known) << "round " << round << " changed 0x" << std::hex << a;
        }
        // A store of any value loads back as that value.
        for (const AdjField& f : AdjMoreFields()) {
            // The remainder keeps the value within 0 to count - 1, the range that a control can
            // hold.
            const int v = static_cast<int>(rng() % f.count);
            // Reads the image and not `shown`, because earlier passes of this loop have already
            // stored new values in the siblings.
            auto sib = [&](int i) { return LoadAdjField(*FindAdjField(f.name, i), view); };
            ASSERT_TRUE(StoreAdjField(f, v, view, sib));
            // A name count of 255 keeps the stored menu entries from reading as unnamed. Entry 0
            // is stored as 0xFF and therefore comes back as -1.
            const int back = LoadAdjField(f, view, 255);
            if (f.codec == AdjCodec::MenuRow)
                EXPECT_EQ(back, v == 0 ? -1 : v) << f.name << f.index;
            else
                EXPECT_EQ(back, v) << f.name << f.index;
        }
    }
}

// StoreAdjMore must refuse while AdjMoreFilling is -1, or the signals raised by filling the
// controls would write back to the image being loaded. The same store is tried twice, so the flag
// alone decides the outcome.
TEST(AdjMoreStateTest, NothingIsWrittenWhileFilling) {
    ResetImages();
    AdjMoreData().reset();
    const AdjField& f = Field("cboRxResp42L");
    FlashImage()[0xE817] = 0x10;
    AdjMoreData().AdjMoreFilling = -1;
    EXPECT_FALSE(StoreAdjMore(f, 0x20));
    EXPECT_EQ(FlashImage()[0xE817], 0x10);
    AdjMoreData().reset();
    EXPECT_TRUE(StoreAdjMore(f, 0x20));
    EXPECT_EQ(FlashImage()[0xE817], 0x20);
    ResetImages();
}

TEST(AdjMoreFieldsTest, EveryFieldFitsItsBits) {
    for (const AdjField& f : AdjMoreFields()) {
        // Of two rows with the same name and index the lookup can return only one, so the other
        // fails here.
        EXPECT_EQ(FindAdjField(f.name, f.index), &f) << "duplicate " << f.name << f.index;
        if (f.codec == AdjCodec::Bits) {
            // A plain bit field must offer exactly the values its width can hold, for example 8
            // for three bits; more would overflow into neighbouring bits, fewer would leave stored
            // values that cannot be shown.
            EXPECT_EQ(f.count, 1 << f.width) << f.name << f.index;
        }
        for (int a : Footprint(f))
            EXPECT_TRUE((a >= 0xE800 && a < 0xEC00) || (a >= 0xF840 && a < 0xF87F)) << f.name;
    }
}

}  // namespace
}  // namespace k6
