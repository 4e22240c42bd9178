/*
 * Pins, with literal values, how stored bytes become list entries and go back to bytes for the
 * side-key lists and the volume levels. The side-key tests fetch a list by name, decode a byte
 * into an entry plus an optional byte to write back, and encode an entry into a byte or nothing.
 * The volume tests run both modes: one takes the entry from a step sequence, the other uses the
 * byte as the number itself. Entry texts depend on a global language, which has to be set before
 * the texts are built.
 */
#include <gtest/gtest.h>

#include <optional>

#include "k6/settings/SideKeys.h"
#include "k6/settings/VolumeLevels.h"
#include "k6/settings/VolumeSeq.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

// Compares names by content, since == on two char pointers would compare addresses. An unknown
// name records a failure and yields the first list, so the caller still has a valid reference.
const SideKeyList& sideKey(const char* name) {
    for (const SideKeyList& l : SideKeyLists())
        if (QLatin1StringView(l.name) == QLatin1StringView(name)) return l;
    ADD_FAILURE() << name;
    return SideKeyLists().front();
}

TEST(SideKeyRules, TableAddressesAndSizes) {
    const std::tuple<const char*, int, int> rows[] = {
        {"listSk1Short", 0xEC24, 16},
        {"listSk1Long", 0xEC25, 18},
        {"listSk2Short", 0xEC26, 16},
        {"listSk2Long", 0xEC27, 18},
    };
    // Has to stop the test on a mismatch, because the loop below indexes the table by position,
    // which also pins the order of its rows.
    ASSERT_EQ(SideKeyLists().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& [name, addr, entries] = rows[i];
        const SideKeyList& l = SideKeyLists()[i];
        EXPECT_STREQ(l.name, name);
        EXPECT_EQ(l.addr, addr) << name;
        EXPECT_EQ(l.entries, entries) << name;
    }
}

TEST(SideKeyRules, LoadCheckedEntryAndRewrite) {
    struct Case {
        const char* list;
        uint8_t byte;
        int entry;
        // Empty when the loaded byte can stay as it is, otherwise the byte that replaces it.
        std::optional<uint8_t> write;
    };
    // A byte is valid up to entries - 1. In a 16-entry list 15 stays, while 16 shows entry 0 and
    // asks for 0 to be written; in an 18-entry list the same 16 is entry 16.
    const Case cases[] = {
        {"listSk1Short", 0, 0, std::nullopt},
        {"listSk1Short", 15, 15, std::nullopt},
        {"listSk1Short", 16, 0, 0},
        {"listSk2Short", 17, 0, 0},
        {"listSk1Long", 17, 17, std::nullopt},
        {"listSk1Long", 18, 0, 0},
        {"listSk2Long", 0xFF, 0, 0},
        {"listSk2Long", 16, 16, std::nullopt},
    };
    for (const Case& c : cases) {
        const SideKeyLoad load = DecodeSideKey(sideKey(c.list), c.byte);
        EXPECT_EQ(load.entry, c.entry) << c.list << " " << int(c.byte);
        EXPECT_EQ(load.write, c.write) << c.list << " " << int(c.byte);
    }
}

TEST(SideKeyRules, ClickStoresTheCurrentEntryOnly) {
    // No selection (-1) and an entry one past the end (16 of 16) give no byte at all, so nothing
    // would be stored for them.
    const std::tuple<const char*, int, std::optional<uint8_t>> cases[] = {
        {"listSk2Long", 5, 5},
        {"listSk2Long", 17, 17},
        {"listSk1Short", 15, 15},
        {"listSk1Short", -1, std::nullopt},
        {"listSk1Short", 16, std::nullopt},
    };
    for (const auto& [list, current, byte] : cases)
        EXPECT_EQ(EncodeSideKey(sideKey(list), current), byte) << list << " " << current;
}

TEST(SideKeyRules, EntryTextsInEachLanguage) {
    CurrentLanguage() = kLangSimplifiedChinese;
    InitSoftFaceTexts();
    EXPECT_EQ(SideKeyEntries(sideKey("listSk1Short")).front(), QStringLiteral("1--关闭"));
    CurrentLanguage() = kLangEnglish;
    InitSoftFaceTexts();
    const QStringList shortKeys = SideKeyEntries(sideKey("listSk2Short"));
    const QStringList longKeys = SideKeyEntries(sideKey("listSk2Long"));
    // Both sizes are asserted first because the checks below index into the lists.
    ASSERT_EQ(shortKeys.size(), 16);
    ASSERT_EQ(longKeys.size(), 18);
    EXPECT_EQ(shortKeys[7], "8--Emergency Alarm    ");
    EXPECT_EQ(shortKeys.back(), "16--Squelch Off");
    EXPECT_EQ(longKeys[16], "17--Squelch Off Momentary");
    EXPECT_EQ(longKeys.back(), "18--1750Hz");
}

TEST(VolumeLevelRules, ModeOfAStoredValue) {
    // Of these values only 1 selects mode 2; larger and negative ones fall back to mode 1.
    const std::pair<int, int> cases[] = {
        {0, kVolumeMode1}, {1, kVolumeMode2}, {2, kVolumeMode1}, {5, kVolumeMode1}, {-1, kVolumeMode1}};
    for (const auto& [stored, mode] : cases) EXPECT_EQ(VolumeModeOf(stored), mode) << stored;
}

TEST(VolumeLevelRules, EntriesAndCodesInBothModes) {
    struct Case {
        int mode;
        uint8_t code;
        int entry;
    };
    // In mode 1 the entry is the code's place in the step sequence, where 0x10 comes before 0x0A:
    // they are entries 10 and 11. In mode 2 the entry equals the code, so 0x10 is 16.
    const Case cases[] = {
        {kVolumeMode1, 0x00, 0},   {kVolumeMode1, 0x10, 10},  {kVolumeMode1, 0x0A, 11},
        {kVolumeMode1, 0xD0, 117}, {kVolumeMode1, 0xFF, 255}, {kVolumeMode1, 69, 63},
        {kVolumeMode2, 0x10, 16},  {kVolumeMode2, 0x0A, 10},  {kVolumeMode2, 0xFF, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VolumeLevelEntry(c.mode, c.code), c.entry) << c.mode << " " << int(c.code);
        EXPECT_EQ(VolumeLevelCode(c.mode, c.entry), c.code) << c.mode << " " << c.entry;
    }
    for (int mode : {kVolumeMode1, kVolumeMode2}) {
        EXPECT_EQ(VolumeLevelCode(mode, -1), std::nullopt);
        EXPECT_EQ(VolumeLevelCode(mode, 256), std::nullopt);
        // A full round trip over the byte range shows that no two codes share an entry in either
        // mode.
        for (int b = 0; b < 256; ++b)
            EXPECT_EQ(VolumeLevelCode(mode, VolumeLevelEntry(mode, static_cast<uint8_t>(b))), b) << mode;
    }
}

TEST(VolumeLevelRules, DefaultsAndTheirSteps) {
    // The mode 1 defaults are checked by their step, which rises with the level; the raw codes do
    // not show that order.
    const std::array<int, 11> mode1Steps{0, 63, 111, 143, 159, 175, 191, 207, 223, 239, 252};
    const auto& mode1 = VolumeLevelDefaults(kVolumeMode1);
    for (std::size_t i = 0; i < mode1.size(); ++i) EXPECT_EQ(GetVolumeSeqIndex(mode1[i]), mode1Steps[i]) << i;
    EXPECT_EQ(mode1[1], 69);
    EXPECT_EQ(mode1[10], 253);
    const std::array<uint8_t, 11> mode2{108, 68, 60, 54, 48, 40, 32, 24, 16, 8, 0};
    EXPECT_EQ(VolumeLevelDefaults(kVolumeMode2), mode2);
    // Mode 2's defaults seen in mode 1.
    const std::array<int, 10> asSteps{58, 105, 54, 30, 45, 23, 27, 10, 8, 0};
    // Starts at level 1, hence the i - 1. For example level 8 is 16 in mode 2, which is 0x10 and
    // so step 10 in mode 1.
    for (std::size_t i = 1; i < mode2.size(); ++i)
        EXPECT_EQ(VolumeLevelEntry(kVolumeMode1, mode2[i]), asSteps[i - 1]) << i;
}

TEST(VolumeLevelRules, FlagAndCaptions) {
    const std::pair<uint8_t, bool> flags[] = {{0x5A, true}, {0xFF, false}, {0x00, false}, {0x5B, false}};
    for (const auto& [flag, inUse] : flags) EXPECT_EQ(VolumeTableInUse(flag), inUse) << int(flag);
    EXPECT_EQ(VolumeInUseFlag(true), 0x5A);
    EXPECT_EQ(VolumeInUseFlag(false), 0xFF);
    // The number is padded to two columns, so captions for one and two digits have the same
    // length.
    EXPECT_EQ(VolumeLevelCaption("Volume", 1, "Level"), "Volume  1 Level");
    EXPECT_EQ(VolumeLevelCaption("Volume", 9, "Level"), "Volume  9 Level");
    EXPECT_EQ(VolumeLevelCaption("Volume", 10, "Level"), "Volume 10 Level");
}

}  // namespace
}  // namespace k6
