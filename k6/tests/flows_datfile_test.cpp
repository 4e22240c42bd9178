#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

#include "k6/link/DatFile.h"
#include "k6/link/Images.h"
#include "k6/state/ProgramState.h"
#include "k6/tests/ScriptedDialogs.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void PutFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every byte of the image set to a value of its own, so a shifted or swapped byte shows.
void FillImagePattern(uint32_t seed) {
    std::mt19937 gen(seed);
    for (uint8_t& b : FlashImage()) b = static_cast<uint8_t>(gen());
}

class DatFileFixture : public ::testing::Test, public DatFileReadListener {
protected:
    void DatFileRead() override { ++afterReadCalls; }
    void SetUp() override {
        CurrentLanguage() = kLangEnglish;
        InitSoftFaceTexts();
        SetDatFileReadListener(this);
    }
    void TearDown() override {
        SetDatFileReadListener(nullptr);
        State().reset();
    }
    QString path(const char* name = "radio.NDat") const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    int afterReadCalls = 0;
};

TEST(DatFileFormat, IdentityTablesGiveTheDocumentedBytes) {
    DatData allFF;
    allFF.fill(0xFF);
    const QByteArray file = EncodeDatFile(allFF, IdentityDatPermutations());
    ASSERT_EQ(file.size(), kDatFileBytes);
    EXPECT_EQ(file.left(24).toHex(' '),
              QByteArray("ff ff 00 00 01 01 02 02 03 03 04 00 04 05 05 06 06 07 07 08 08 09 09 01"));
    EXPECT_EQ(file.mid(kDatPairBlock, 8).toHex(' '), QByteArray("00 00 01 01 02 02 03 03"));

    // A row-0 byte 0x04 at data position 10 (pair 5, key 5) decodes to 0xFF.
    const std::optional<DatData> back = DecodeDatFile(file);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)[10], 0xFF);
    EXPECT_EQ(*back, allFF);
}

// Tables that differ from their inverses, so a table used the wrong way round shows:
// P0[v] = v + 1, P1[v] = v + 0x10, P2[a] = a + 3 (mod 256). Expected bytes worked by hand.
TEST(DatFileFormat, RotatedTablesGiveTheHandWorkedBytes) {
    DatPermutations perms;
    for (int v = 0; v < 256; ++v) {
        perms.p0[v] = static_cast<uint8_t>(v + 1);
        perms.p1[v] = static_cast<uint8_t>(v + 0x10);
        perms.p2[v] = static_cast<uint8_t>(v + 3);
    }
    FlashBytes image{};
    image[0xC802] = 0x80;  // pair 1
    image[0xC803] = 0xFF;
    image[0xCA00] = 0x10;  // pair 256: the key starts again at 0
    image[0xCA01] = 0x20;
    image[0xF800] = 0x42;  // first byte of page 62, pair 5120, key 0
    image[0xFBFF] = 0x07;  // last byte of the file's data, pair 5631, key 255
    const QByteArray file = EncodeDatFile(GatherDatData(image), perms);
    ASSERT_EQ(file.size(), kDatFileBytes);

    EXPECT_EQ(file.left(24).toHex(' '),
              QByteArray("04 0d 85 0d 06 0f 07 10 08 11 09 01 12 0a 13 0b 14 0c 15 0d 16 0e 17 02"));
    struct Byte {
        int offset, value;
    };
    const Byte bytes[] = {
        {12 * 46 + 6, 0x14},                     // data byte 512 in row 46: P2[0] + P0[0x10]
        {12 * 46 + 7, 0x2D},                     // data byte 513: Q2[0] + P1[0x20]
        {12 * 930 + 10, 0x46},                   // data byte 10240: P2[0] + P0[0x42]
        {12 * 1023 + 10, 0x13},                  // data byte 11263: Q2[255] + P1[0x07]
        {12 * 256 + 11, 0x10},                   // T(256) = P1[0]
        {12 * 512 + 11, 0xFF},                   // T(512) = Q0[0]
        {12 * 768 + 11, 0xF0},                   // T(768) = Q1[0]
        {12 * 1023 + 11, 0xEF},                  // T(1023) = Q1[255]
        {0x3000, 0x03},                          // P2[0], Q2[0]
        {0x3001, 0xFD},         {0x31FE, 0x02},  // P2[255], Q2[255]
        {0x31FF, 0xFC},
    };
    for (const Byte& b : bytes)
        EXPECT_EQ(static_cast<uint8_t>(file[b.offset]), b.value) << "offset " << b.offset;

    const std::optional<DatData> back = DecodeDatFile(file);
    ASSERT_TRUE(back);
    FlashBytes decoded{};
    StoreDatData(decoded, *back);
    EXPECT_EQ(decoded, image);
}

TEST(DatFileFormat, StoredTablesArePermutationsWithTheirInverses) {
    DatData data{};
    const DatPermutations perms = RandomDatPermutations();
    const QByteArray file = EncodeDatFile(data, perms);
    auto tableByte = [&](int row) {
        return static_cast<uint8_t>(file[kDatRowBytes * row + kDatRowDataBytes]);
    };
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(tableByte(v), perms.p0[v]);
        EXPECT_EQ(tableByte(256 + v), perms.p1[v]);
        EXPECT_EQ(tableByte(512 + tableByte(v)), v) << "Q0 inverts P0 at " << v;
        EXPECT_EQ(tableByte(768 + tableByte(256 + v)), v) << "Q1 inverts P1 at " << v;
        const auto p2 = static_cast<uint8_t>(file[kDatPairBlock + 2 * v]);
        EXPECT_EQ(p2, perms.p2[v]);
        EXPECT_EQ(static_cast<uint8_t>(file[kDatPairBlock + 2 * p2 + 1]), v) << "Q2 inverts P2 at " << v;
    }
}

TEST(DatFileFormat, PermutationsDifferFromFileToFile) {
    // One generator drawn on, not reseeded per draw: no two of many draws coincide.
    std::vector<DatPermutations> drawn;
    for (int i = 0; i < 20; ++i) drawn.push_back(RandomDatPermutations());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_NE(drawn[i].p0, drawn[i].p1);
        EXPECT_NE(drawn[i].p1, drawn[i].p2);
        for (std::size_t j = i + 1; j < drawn.size(); ++j) EXPECT_NE(drawn[i].p0, drawn[j].p0);
    }
}

TEST_F(DatFileFixture, WriteAndReadBackRestoresBothDataAreasOnly) {
    FillImagePattern(1);
    const FlashBytes written = FlashImage();
    ASSERT_EQ(WriteDatFile(path()), DatFileResult::Ok);
    EXPECT_EQ(QFileInfo(path()).size(), kDatFileBytes);

    FillImagePattern(2);
    const FlashBytes other = FlashImage();
    ASSERT_EQ(ReadDatFile(path()), DatFileResult::Ok);
    EXPECT_EQ(afterReadCalls, 1);
    for (int a = 0; a < kFlashSize; ++a) {
        const bool inFile = (a >= 0xC800 && a < 0xF000) || (a >= 0xF800 && a < 0xFC00);
        ASSERT_EQ(FlashImage()[a], inFile ? written[a] : other[a]) << "address " << std::hex << a;
    }
}

TEST_F(DatFileFixture, TwoSavesOfOneImageDiffer) {
    FillImagePattern(3);
    ASSERT_EQ(WriteDatFile(path("a.NDat")), DatFileResult::Ok);
    ASSERT_EQ(WriteDatFile(path("b.NDat")), DatFileResult::Ok);
    const QByteArray a = FileBytes(path("a.NDat")), b = FileBytes(path("b.NDat"));
    EXPECT_EQ(a.size(), kDatFileBytes);
    EXPECT_EQ(b.size(), kDatFileBytes);
    EXPECT_NE(a, b);
    EXPECT_EQ(DecodeDatFile(a), DecodeDatFile(b));
}

TEST_F(DatFileFixture, BadFilesAreRefusedAndChangeNothing) {
    FillImagePattern(4);
    ASSERT_EQ(WriteDatFile(path()), DatFileResult::Ok);
    const QByteArray good = FileBytes(path());

    QByteArray swappedTable = good;  // Q0 no longer inverts P0
    std::swap(swappedTable[kDatRowBytes * 512 + kDatRowDataBytes],
              swappedTable[kDatRowBytes * 513 + kDatRowDataBytes]);
    QByteArray badPair = good;  // P2 and Q2 disagree
    badPair[kDatPairBlock + 1] = static_cast<char>(static_cast<uint8_t>(badPair[kDatPairBlock + 1]) ^ 0x01);

    struct Case {
        const char* name;
        std::optional<QByteArray> bytes;  // nullopt: no file at all
    };
    const Case cases[] = {
        {"missing", std::nullopt},
        {"empty", QByteArray()},
        {"short", good.left(kDatFileBytes - 1)},
        {"long", good + QByteArray(1, '\0')},
        {"all zeros", QByteArray(kDatFileBytes, '\0')},
        {"text", QByteArray(kDatFileBytes, 'x')},
        {"table swapped", swappedTable},
        {"pair block", badPair},
    };
    FillImagePattern(5);
    const FlashBytes before = FlashImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = path("bad.NDat");
        QFile::remove(p);
        if (c.bytes) PutFile(p, *c.bytes);
        EXPECT_EQ(ReadDatFile(p), DatFileResult::WrongFileType);
        EXPECT_EQ(FlashImage(), before);
        EXPECT_EQ(QFileInfo::exists(p), c.bytes.has_value()) << "reading must not create a file";
    }
    EXPECT_EQ(ReadDatFile(dir.path()), DatFileResult::WrongFileType) << "a folder";
    EXPECT_EQ(afterReadCalls, 0);
}

TEST_F(DatFileFixture, FailedSaveKeepsWhatWasThereAndIsReported) {
    FillImagePattern(6);
    ASSERT_EQ(WriteDatFile(path()), DatFileResult::Ok);
    const QByteArray old = FileBytes(path());
    FillImagePattern(7);

    // A folder where the file should go: the replacement cannot take its place.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.NDat")));
    EXPECT_EQ(WriteDatFile(path("taken.NDat")), DatFileResult::SaveFailed);
    EXPECT_TRUE(QFileInfo(path("taken.NDat")).isDir());
    EXPECT_EQ(WriteDatFile(dir.filePath(QStringLiteral("no/such/folder/x.NDat"))), DatFileResult::SaveFailed);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("radio.NDat")}))
        << "no partial or temporary file is left behind";

    // A folder without write access (not enforced for a superuser).
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const DatFileResult r = WriteDatFile(path());
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (r != DatFileResult::Ok) {
        EXPECT_EQ(r, DatFileResult::SaveFailed);
        EXPECT_EQ(FileBytes(path()), old);
    }

    test::ScriptedDialogs dialogs;
    ShowDatFileError(DatFileResult::SaveFailed);
    ShowDatFileError(DatFileResult::WrongFileType);
    ShowDatFileError(DatFileResult::Ok);
    EXPECT_EQ(dialogs.shownTexts, QStringList({SoftFaceText(86), SoftFaceText(83)}));
    EXPECT_EQ(dialogs.shownTitles, QStringList({SoftFaceText(70), SoftFaceText(70)}));
}

// Random and mutated files: the reader never crashes, refuses what is not a data file without
// touching the image, and takes what it accepts exactly as coded: re-coding the image with the
// file's own tables gives the file back byte for byte.
TEST_F(DatFileFixture, FuzzedFilesAreRefusedOrTakenExactly) {
    FillImagePattern(8);
    ASSERT_EQ(WriteDatFile(path()), DatFileResult::Ok);
    const QByteArray good = FileBytes(path());
    std::mt19937 gen(20261216);
    auto byte = [&] { return static_cast<char>(gen() & 0xFF); };

    int accepted = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray f;
        switch (round % 5) {
            case 0: {  // random bytes of a random length around the right one
                const int len = kDatFileBytes + static_cast<int>(gen() % 64) - 32;
                for (int i = 0; i < len; ++i) f.append(byte());
                break;
            }
            case 1:  // random bytes of the right length
                for (int i = 0; i < kDatFileBytes; ++i) f.append(byte());
                break;
            case 2:  // a few bytes of a good file changed anywhere
            case 3: {
                f = good;
                const int n = 1 + static_cast<int>(gen() % 4);
                for (int i = 0; i < n; ++i) f[static_cast<int>(gen() % kDatFileBytes)] = byte();
                break;
            }
            case 4:  // a good file cut or extended
                f = good.left(static_cast<int>(gen() % kDatFileBytes));
                if (gen() % 2) f = good + QByteArray(1 + static_cast<int>(gen() % 16), byte());
                break;
        }
        PutFile(path("fuzz.NDat"), f);
        FillImagePattern(1000 + round);
        const FlashBytes before = FlashImage();
        const DatFileResult r = ReadDatFile(path("fuzz.NDat"));
        const std::optional<DatPermutations> perms = DatFilePermutations(f);
        if (r == DatFileResult::Ok) {
            ++accepted;
            ASSERT_TRUE(perms);
            ASSERT_EQ(EncodeDatFile(GatherDatData(FlashImage()), *perms), f) << "round " << round;
            FlashBytes outside = FlashImage();
            StoreDatData(outside, GatherDatData(before));
            ASSERT_EQ(outside, before) << "bytes outside the data areas changed, round " << round;
        } else {
            ++refused;
            ASSERT_EQ(r, DatFileResult::WrongFileType);
            ASSERT_FALSE(perms);
            ASSERT_EQ(FlashImage(), before) << "round " << round;
        }
    }
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace k6
