/*
 * Checks the data file at three levels: the plain form, its compressed stream, and reading and
 * writing it on disk. The plain form is a 16-byte header followed by the 0x4000 image bytes, 16400
 * in all. A generated sample image goes through the build and encode functions, comes back through
 * their counterparts, and damaged variants must be refused. The disk tests also check that an
 * older file is fully replaced and that a failed read leaves the caller's image as it was.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "q4/core/Eliminator.h"
#include "q4/core/RadioImageFile.h"

namespace q4 {
namespace {

// An image with the look of real data: mostly 0xFF, channel-like records, counters.
ImageBytes sampleImage() {
    ImageBytes image;
    image.fill(0xFF);
    // The fixed seed gives the same image on every call and every run.
    QRandomGenerator rng(4104);
    for (int ch = 0; ch < 40; ++ch) {
        const int base = 0x1000 + 16 * ch;
        const uint8_t rx[4] = {0x44, uint8_t(0x60 + ch % 10), 0x25, 0x00};
        // Writes the same four bytes at offsets 0 and 4 of the 16-byte record. For ch = 12 the
        // base is 0x10C0 and both copies read 44 62 25 00; offsets 8 to 11 keep the 0xFF fill.
        for (int b = 0; b < 4; ++b) image[base + b] = image[base + 4 + b] = rx[b];
        image[base + 12] = 0x04;
        image[base + 13] = 0x00;
        image[base + 14] = 0x46;
        image[base + 15] = uint8_t(rng.bounded(256));
    }
    for (int a = 0x0EE0; a < 0x0F00; ++a) image[a] = uint8_t(rng.bounded(16));
    // Marks the last image byte, so a plain form that is cut short or shifted at the end is
    // noticed.
    image[0x3FFF] = 0x12;
    return image;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    // A failed ASSERT returns from this helper only, and the calling test goes on. The file is
    // flushed and closed when f goes out of scope, before the caller reads it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DataFile, PlainFormHoldsSignatureFillAndImageInAddressOrder) {
    ImageBytes image = sampleImage();
    const QByteArray plain = BuildRadioImageFile(image);
    // 16 + 0x4000 = 16400. The check is fatal because the lines below index up to plain[16 +
    // 0x3FFF], the last byte.
    ASSERT_EQ(plain.size(), 16400);
    EXPECT_EQ(plain.left(16), QByteArray("NWQFEO") + QByteArray(10, char(0xFF)));
    EXPECT_EQ(uint8_t(plain[16 + 0x1000]), image[0x1000]);
    EXPECT_EQ(uint8_t(plain[16 + 0x3FFF]), 0x12);
    EXPECT_EQ(ParseRadioImageFile(plain), image);
}

TEST(DataFile, OnlyAFullLengthFileWithTheSignatureIsAccepted) {
    const QByteArray good = BuildRadioImageFile(sampleImage());
    QByteArray otherFill = good;
    // Swaps ten bytes for ten, so the length stays 16400 and only the fill differs.
    otherFill.replace(6, 10, QByteArray(10, '\0'));
    struct Case {
        const char* what;
        QByteArray plain;
        bool accepted;
    } cases[] = {
        {"as built", good, true},
        {"the ten fill bytes are not examined", otherFill, true},
        {"one byte short", good.left(16399), false},
        {"one byte long", good + QByteArray(1, '\0'), false},
        {"lower-case signature", QByteArray("nwqfeo") + good.mid(6), false},
        {"another signature", QByteArray("NWQFEX") + good.mid(6), false},
        {"empty", QByteArray(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRadioImageFile(c.plain).has_value(), c.accepted) << c.what;
}

TEST(DataFile, CompressedFileRoundTripsAndRefusesForeignBytes) {
    const ImageBytes image = sampleImage();
    const std::optional<QByteArray> stream = EncodeDataFile(image);
    ASSERT_TRUE(stream);
    EXPECT_LT(stream->size(), 16400);
    // The second argument is the largest output allowed, here exactly the plain length.
    EXPECT_EQ(EliminatorDecode(*stream, 16400), BuildRadioImageFile(image));
    EXPECT_EQ(DecodeDataFile(*stream), image);

    QByteArray wrongSignature = BuildRadioImageFile(image);
    // Six letters replace six, so the length stays right and the signature alone causes the
    // refusal.
    wrongSignature.replace(0, 6, "ABCDEF");
    const QByteArray foreign[] = {
        *EliminatorEncode(wrongSignature),                          // right length, other signature
        BuildRadioImageFile(image),                                 // plain, uncompressed image
        *EliminatorEncode(BuildRadioImageFile(image).left(16399)),  // one byte short when decoded
        QByteArray("[Setting]\r\nLanguage=1\r\n"),                  // another program's file
        stream->left(stream->size() / 2),
    };
    for (const QByteArray& bytes : foreign) EXPECT_EQ(DecodeDataFile(bytes), std::nullopt);
}

TEST(DataFile, DiskWriteReplacesTheWholeFileAndReadsBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Shop.dat");
    writeBytes(path, QByteArray(100000, 'x'));  // an older, longer file

    const ImageBytes image = sampleImage();
    QString error;
    ASSERT_TRUE(WriteDataFile(path, image, &error)) << error.toStdString();
    // The stream is shorter than 16400 bytes, so leftovers of the 100000 old bytes would make this
    // comparison fail.
    EXPECT_EQ(readBytes(path), *EncodeDataFile(image));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Shop.dat"});  // no temporary left

    ImageBytes loaded{};
    EXPECT_EQ(ReadDataFile(path, loaded), DataFileRead::Ok);
    EXPECT_EQ(loaded, image);
}

TEST(DataFile, DiskFailuresAreToldApartAndLeaveTheImageAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    EXPECT_FALSE(WriteDataFile(dir.filePath("no/such/folder/x.dat"), sampleImage(), &error));
    EXPECT_FALSE(error.isEmpty());

    writeBytes(dir.filePath("empty.dat"), QByteArray());
    writeBytes(dir.filePath("plain.dat"), BuildRadioImageFile(sampleImage()));
    // One byte more than the longest stream accepted for 16400 bytes of output. It counts as a bad
    // format, whereas an empty file counts as unreadable, just like a missing one.
    writeBytes(dir.filePath("huge.dat"), QByteArray(EliminatorStreamLimit(16400) + 1, char(0xFF)));
    struct Case {
        const char* file;
        DataFileRead result;
    } cases[] = {
        {"missing.dat", DataFileRead::Unreadable},
        {"empty.dat", DataFileRead::Unreadable},
        {"plain.dat", DataFileRead::BadFormat},
        {"huge.dat", DataFileRead::BadFormat},
    };
    for (const Case& c : cases) {
        ImageBytes image;
        // No sample byte at address 0 is 0x5A (it is 0xFF there), so a load that wrote the image
        // before refusing the file would show.
        image.fill(0x5A);
        EXPECT_EQ(ReadDataFile(dir.filePath(c.file), image), c.result) << c.file;
        EXPECT_EQ(image[0], 0x5A) << c.file;
    }
}

}  // namespace
}  // namespace q4
