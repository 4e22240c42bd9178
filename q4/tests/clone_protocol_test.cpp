/*
 * Checks the clone protocol's building blocks without a port: the block lists for both directions,
 * the frames made from them, the storing of read replies and the choice of handshake text. The
 * block cases use only local data, while the handshake case redirects the process-wide settings
 * path and has to put it back.
 */
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

#include "q4/core/AppState.h"
#include "q4/core/CloneMachine.h"
#include "q4/core/CloneProtocol.h"

namespace q4 {
namespace {

TEST(CloneBlocks, ReadCoversRecords0To767InOrder) {
    const auto blocks = CloneBlockList(TransferDirection::Read);
    // 192 blocks of 64 bytes, four 16-byte records each, make 768 records. The last starts at
    // record 764, address 0x2FC0, hence the frame 'R', 2F C0, 40.
    ASSERT_EQ(blocks.size(), 192u);
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].record, static_cast<int>(4 * i));
        EXPECT_EQ(blocks[i].length, 64);
    }
    EXPECT_EQ(ReadBlockFrame(blocks.back().address(), blocks.back().length), QByteArray::fromHex("522FC040"));
}

TEST(CloneBlocks, WriteSkipsTheBandLimitAndTuningRecords) {
    const auto blocks = CloneBlockList(TransferDirection::Write);
    // Four blocks fewer than a read: 0x0F00 to 0x0FFF is left out whole, while the block at 0x0D00
    // only loses its first 16 bytes.
    ASSERT_EQ(blocks.size(), 188u);
    // Counting writes for each address catches overlaps as well as gaps.
    std::array<int, 0x3000> writes{};
    for (const CloneBlock& b : blocks) {
        for (int a = b.address(); a < b.address() + b.length; ++a) ++writes[a];
    }
    for (int a = 0; a < 0x3000; ++a) {
        const bool skipped = (a >= 0x0D00 && a <= 0x0D0F) || (a >= 0x0F00 && a <= 0x0FFF);
        ASSERT_EQ(writes[a], skipped ? 0 : 1) << "address " << a;
    }
    const auto shortBlock =
        std::find_if(blocks.begin(), blocks.end(), [](auto& b) { return b.length != 64; });
    ASSERT_NE(shortBlock, blocks.end());
    EXPECT_EQ(shortBlock->address(), 0x0D10);
    EXPECT_EQ(shortBlock->length, 48);
    std::array<uint8_t, 48> data{};
    const QByteArray frame = WriteBlockFrame(shortBlock->address(), data);
    // Four header bytes ('W', address 0D 10, length 0x30) and 48 data bytes.
    EXPECT_EQ(frame.size(), 52);
    EXPECT_EQ(frame.left(4), QByteArray::fromHex("570D1030"));
}

// A read reply's data lands in its block, and a reply that would not fit the image (a block
// number past the end, a reply shorter than its header, too much data) writes nothing.
TEST(CloneBlocks, ReadReplyDataLandsInItsBlockOrNowhere) {
    // Rising data values show where each byte landed. The header is mere filler, so storing does
    // not depend on its content.
    const auto reply = [](int dataBytes) {
        QByteArray r(kReadReplyHeaderLength, 'h');
        for (int i = 0; i < dataBytes; ++i) r.append(static_cast<char>(0x10 + i));
        return r;
    };
    ImageBytes image{};
    // A fill value that is not in the reply data exposes writes outside the block.
    image.fill(0xEE);
    ASSERT_TRUE(StoreReadBlock(image, 2, reply(kRecordSize)));
    EXPECT_EQ(image[2 * kRecordSize - 1], 0xEE);
    EXPECT_EQ(image[2 * kRecordSize], 0x10);
    EXPECT_EQ(image[3 * kRecordSize - 1], 0x10 + kRecordSize - 1);
    EXPECT_EQ(image[3 * kRecordSize], 0xEE);

    const ImageBytes before = image;
    const struct {
        const char* why;
        int block;
        QByteArray reply;
    } refused[] = {
        {"block past the end", kRecordCount, reply(kRecordSize)},
        {"negative block", -1, reply(kRecordSize)},
        {"shorter than its header", 0, QByteArray(kReadReplyHeaderLength - 1, 'h')},
        {"last block with too much data", kRecordCount - 1, reply(kRecordSize + 1)},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(StoreReadBlock(image, c.block, c.reply)) << c.why;
        EXPECT_EQ(image, before) << c.why;
    }
}

TEST(CloneHandshake, SettingsOverrideOnlyWithAUsableText) {
    struct Case {
        const char* stored;
        bool usable;
    };
    // A usable text has seven characters, no control character and no first byte that starts a
    // frame (R, W, E or 0x06). The 0x06 literal is split because a hex escape would swallow the
    // hex digits ABCDEF after it.
    const Case cases[] = {
        {"ABCDEFG", true},
        {"ABCDEF", false},
        {"ABCDEFGH", false},
        {"RABCDEF", false},
        {"WABCDEF", false},
        {"EABCDEF", false},
        {"\x06"
         "ABCDEF",
         false},
        {"ABC\tEFG", false},
    };
    QTemporaryDir dir;  // a settings folder of its own: tests run in parallel processes
    ASSERT_TRUE(dir.isValid());
    // Must come before the QSettings object is made, since its file is chosen at construction.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings settings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
    // Stops the case before it could write to the user's real settings.
    ASSERT_TRUE(settings.fileName().startsWith(dir.path())) << settings.fileName().toStdString();
    for (const Case& c : cases) {
        settings.setValue(QLatin1String(kCloneHandshakeSettingsKey), QString::fromLatin1(c.stored));
        // An unusable text is not repaired or cut: the built-in handshake is sent instead.
        const QByteArray expected = c.usable ? QByteArray(c.stored) : QByteArray(kCloneHandshake);
        EXPECT_EQ(CloneHandshakeText(), expected) << c.stored;
    }
    settings.remove(QLatin1String(kCloneHandshakeSettingsKey));
    EXPECT_EQ(CloneHandshakeText(), QByteArray(kCloneHandshake));
    EXPECT_TRUE(IsUsableCloneHandshake(QByteArray(kCloneHandshake)));
    // The path holds for the whole process, and the temporary folder is deleted when this case
    // ends.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

}  // namespace
}  // namespace q4
