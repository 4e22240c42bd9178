/*
 * Tests the built-in software for code 102, version 10, first as hex lines, then against the
 * generator's output, then staged over a flash image of random bytes. The last test covers
 * versions that cannot be staged because they are unregistered, damaged or absent. It registers
 * files of its own and has to drop them again at the end.
 */
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "k6/channels/BandLimits.h"
#include "k6/service/CarriedSoft.h"
#include "k6/service/IntelHex.h"
#include "k6/tests/TestRandom.h"
#include "tools/k6softgen/StandInSoft.h"

namespace k6 {
namespace {

// In ":101C2000..." column 1 with 2 digits gives 16 data bytes, and column 3 with 4 digits gives
// address 0x1C20. Text that is not hex comes back as 0, because no ok flag is passed.
int Field(const QString& line, int at, int digits) {
    return line.mid(at, digits).toInt(nullptr, 16);
}

// The carried stand-in for code 102, version 10, against the layout the write flow and the
// software window rely on.
TEST(CarriedSoft, StandInHasTheAgreedShape) {
    const std::optional<QStringList> lines = CarriedSoftLines(102, 10);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 3735);
    EXPECT_EQ(lines->last(), QStringLiteral(":00000001FF"));

    // A run starts where an address differs from the end of the record before: 16 bytes at 0x0100
    // are continued at 0x0110, but 0x0120 starts a new run. With prevEnd at -1 the first record
    // starts one too.
    int full = 0, shorter = 0, runs = 0, bytes = 0, high = 0, highBytes = 0, prevEnd = -1, prevAddr = -1;
    for (int i = 0; i < 3734; ++i) {
        const QString& l = (*lines)[i];
        const int n = Field(l, 1, 2), a = Field(l, 3, 4);
        ASSERT_EQ(l.mid(7, 2), QStringLiteral("00")) << i;
        ASSERT_GT(a, prevAddr) << i;
        if (a != prevEnd) ++runs;
        prevAddr = a;
        prevEnd = a + n;
        bytes += n;
        (n == 16 ? full : shorter) += 1;
        if (a > 0xC7FF) {
            ++high;
            highBytes += n;
        }
    }
    EXPECT_EQ(full, 3593);
    EXPECT_EQ(shorter, 141);
    EXPECT_EQ(runs, 18);
    EXPECT_EQ(bytes, 58613);
    EXPECT_EQ(high, 782);
    EXPECT_EQ(highBytes, 12315);
    EXPECT_TRUE((*lines)[348].startsWith(QStringLiteral(":101C2000103606686")));
    EXPECT_EQ(SoftIdLineText(*lines, 3500), QStringLiteral("1036066866"));

    FlashBytes image{};
    EXPECT_TRUE(StageHexLines(*lines, ImageView(image), 0xFFFF).ok()) << "every record and check byte";
}

// The code area is the generator's output; the data pages follow the program's own new-radio
// defaults, so they are checked for what a fresh radio needs rather than byte by byte.
TEST(CarriedSoft, CodeAreaIsTheGeneratorsOutput) {
    const QStringList generated = k6tools::MakeStandInSoftLines();
    const QStringList carried = CarriedSoftLines(102, 10).value_or(QStringList());
    ASSERT_EQ(generated.size(), carried.size());
    for (qsizetype i = 0; i < carried.size(); ++i) {
        // Whole lines are compared, so the length, address and check byte must agree along with
        // the data.
        if (Field(carried[i], 3, 4) < 0xC800) {
            ASSERT_EQ(carried[i], generated[i]) << i;
        }
    }
}

TEST(CarriedSoft, StagedImageKeepsUncoveredDataAndHoldsAFreshRadiosDefaults) {
    FlashBytes base;
    // Random bytes let a kept byte be told from a staged one.
    for (uint8_t& b : base) b = static_cast<uint8_t>(test::Random().bounded(256));
    QString why;
    const std::optional<FlashBytes> staged = StageSoftVersion(102, 10, base, &why);
    ASSERT_TRUE(staged) << why.toStdString();
    FlashBytes img = *staged;

    EXPECT_EQ(ImageSoftIdText(img), QStringLiteral("1036066866"));
    for (int a : {0x0003, 0x0028, 0x00A2, 0x09FF, 0x12E9, 0x94A9, 0xC728, 0xC7FF})
        EXPECT_EQ(img[a], 0xA5) << a;
    for (int a : {0xE78E, 0xE7FF, 0xE850, 0xE892, 0xEC61, 0xEFFF, 0xF880, 0xFBFF})
        EXPECT_EQ(img[a], base[a]) << "not covered, kept " << a;

    for (int a = 0xC800; a < 0xE000; ++a) ASSERT_EQ(img[a], 0xFF) << "empty channels and names " << a;
    EXPECT_TRUE(ReadBandLimits(img));
    EXPECT_GE(img[0xE907], 0x21);
    EXPECT_EQ(img[0xE890], 150);
    for (int a = 0xE900; a <= 0xE902; ++a) EXPECT_LE(img[a], 15);
    EXPECT_GE(img[0xE84B], 0x80);
    for (int a = 0xE95D; a <= 0xE95F; ++a) EXPECT_TRUE(img[a] == 150 || img[a] == 255);
    for (int a = 0xEA80; a <= 0xEAE2; ++a) EXPECT_EQ(img[a], 0xFF);
    // The sum over 51 bytes starts at 0x5A5A and is stored low byte first. Even 51 bytes of 0xFF
    // give 0x5A5A + 0x32CD = 0x8D27, so it fits in 16 bits.
    unsigned sum = 0x5A5A;
    for (int a = 0xF800; a <= 0xF832; ++a) sum += img[a];
    EXPECT_EQ(img[0xF833], sum & 0xFF);
    EXPECT_EQ(img[0xF834], (sum >> 8) & 0xFF);
}

TEST(CarriedSoft, VersionsThatCannotBeHad) {
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.hex"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes 04, 01, 02, 03 and 04 add up to 0x0E, so the matching check byte would be F2.
    f.write(":0400000001020304F1\r\n:00000001FF\r\n");  // wrong check byte
    f.close();
    RegisterCarriedSoft(102, 12, bad);
    RegisterCarriedSoft(102, 13, dir.filePath(QStringLiteral("missing.hex")));

    const FlashBytes base{};
    for (int version : {11, 12, 13}) {
        SCOPED_TRACE(version);
        QString why;
        EXPECT_FALSE(StageSoftVersion(102, version, base, &why));
        EXPECT_FALSE(why.isEmpty());
        HexLines() = QStringList{QStringLiteral("stale")};
        // Loading takes the lines as they are, so damaged version 12 loads, while staging checks
        // the records and refuses it.
        EXPECT_EQ(LoadSoftLines(102, version), version == 12);
    }
    ResetCarriedSoft();
    EXPECT_FALSE(CarriedSoftLines(102, 12));
    EXPECT_TRUE(LoadSoftLines(102, 10));
    EXPECT_EQ(HexLines().size(), 3735);
}

}  // namespace
}  // namespace k6
