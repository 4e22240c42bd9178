/*
 * Checks how five software id bytes become text, when such a text calls for an update, and how the
 * table of known software versions is filled and searched. The first two tests run plain functions
 * over lists of cases. The third works on tables that outlive it, so it clears them before it
 * starts and leaves them freshly registered at its end.
 */
#include <gtest/gtest.h>

#include <array>

#include "k6/link/SoftUpdate.h"
#include "k6/link/SoftVersionTable.h"

namespace k6 {
namespace {

// The text shows the bytes as hex digits, but the limits apply to their values: 0x63 is version 99
// and passes as "63", while 0x64 is 100 and turns the whole text to zeros. The month is the low
// half of the second byte, so 0x3C is month 12 and 0x3D is refused.
TEST(SoftUpdate, RadioIdText) {
    struct Case {
        std::array<uint8_t, 5> id;
        bool firmFlag;
        const char* text;
    };
    const Case cases[] = {
        {{0x10, 0x36, 0x06, 0x68, 0x66}, false, "1036066866"},
        {{0x10, 0x36, 0x06, 0x68, 0x66}, true, "0000000000"},   // the radio asks for software
        {{0x63, 0x25, 0x01, 0x00, 0x66}, false, "6325010066"},  // lowest and highest plausible values
        {{0x10, 0x3C, 0x1F, 0xAB, 0x66}, false, "103C1FAB66"},
        {{0x64, 0x36, 0x06, 0x68, 0x66}, false, "0000000000"},  // version 100
        {{0x10, 0x24, 0x06, 0x68, 0x66}, false, "0000000000"},  // year below 0x25
        {{0x10, 0x30, 0x06, 0x68, 0x66}, false, "0000000000"},  // month 0
        {{0x10, 0x3D, 0x06, 0x68, 0x66}, false, "0000000000"},  // month 13
        {{0x10, 0x36, 0x00, 0x68, 0x66}, false, "0000000000"},  // day 0
        {{0x10, 0x36, 0x20, 0x68, 0x66}, false, "0000000000"},  // day 32
    };
    for (const Case& c : cases) EXPECT_EQ(RadioSoftIdText(c.id, c.firmFlag), QLatin1String(c.text)) << c.text;
    // Four bytes are one too few, and give the "no id" text instead of a shortened one.
    EXPECT_EQ(RadioSoftIdText(std::span<const uint8_t>(cases[0].id).first(4), false), kNoSoftIdText);
}

// Only the first six digits decide. 103606 against 103606 is no update even when the last four
// differ, and an unknown radio needs one only if the newest text holds a real version.
TEST(SoftUpdate, Decision) {
    struct Case {
        const char* radio;
        const char* newest;
        bool update;
    };
    const Case cases[] = {
        {"1036066866", "1036066866", false},  // the newest already
        {"1036056866", "1036066866", true},   // 103605 below 103606
        {"0000000000", "1036066866", true},   // unknown radio software
        {"0000000000", "0000000000", false},
        {"1036076866", "1036066866", false},  // newer than the newest
        {"1036061111", "1036066866", false},  // same date, other tail
        {"1036066866", "", false},            // code without versions
        {"0000000000", "", false},
        {"1036066866", "zz", false},  // a malformed newest text counts as 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoftUpdateNeeded(QLatin1String(c.radio), QLatin1String(c.newest)), c.update)
            << c.radio << " vs " << c.newest;
}

TEST(SoftVersionTables, RegisteredContentAndNewestRow) {
    ClearSoftVersionTables();
    // Row 1 is the answer when a code has no version rows, since versions start at row 2.
    EXPECT_EQ(NewestSoftRow(102), 1);
    InitSoftVersionTable();
    EXPECT_EQ(SoftVersionTable(102, 0), QStringLiteral("K6"));
    EXPECT_EQ(SoftVersionTable(102, 1), QStringLiteral("102"));
    EXPECT_EQ(SoftVersionTable(102, 2), QStringLiteral("10"));
    EXPECT_EQ(SoftIdTable(102, 2), QStringLiteral("1036066866"));
    EXPECT_EQ(NewestSoftRow(102), 2);
    for (int code = kSoftCodeFirst; code <= kSoftCodeLast; ++code) {
        if (code == 102) continue;
        for (int row = 0; row < kSoftRowCount; ++row) EXPECT_TRUE(SoftVersionTable(code, row).isEmpty());
        EXPECT_EQ(NewestSoftRow(code), 1);
    }
    EXPECT_TRUE(SoftVersionTable(99, 0).isEmpty());
    EXPECT_TRUE(SoftVersionTable(126, 0).isEmpty());
    EXPECT_TRUE(SoftIdTable(102, 31).isEmpty());

    // Rows written later are kept by a new registration; the registered rows come back.
    SetSoftVersionTable(102, 3, QStringLiteral("11"));
    // Row 2 is emptied to show that registering restores it, while row 3, which registration does
    // not write, survives and becomes the newest.
    SetSoftVersionTable(102, 2, QString());
    SetSoftVersionTable(99, 2, QStringLiteral("ignored"));
    InitSoftVersionTable();
    EXPECT_EQ(NewestSoftRow(102), 3);
    for (int row = 2; row < kSoftRowCount; ++row) SetSoftVersionTable(103, row, QStringLiteral("v"));
    EXPECT_EQ(NewestSoftRow(103), 30);
    ClearSoftVersionTables();
    InitSoftVersionTable();
}

}  // namespace
}  // namespace k6
