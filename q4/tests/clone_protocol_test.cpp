#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

#include "q4/core/AppState.h"
#include "q4/core/CloneProtocol.h"

namespace q4 {
namespace {

TEST(CloneBlocks, ReadCoversRecords0To767InOrder) {
    const auto blocks = CloneBlockList(TransferDirection::Read);
    ASSERT_EQ(blocks.size(), 192u);
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].record, static_cast<int>(4 * i));
        EXPECT_EQ(blocks[i].length, 64);
    }
    EXPECT_EQ(ReadBlockFrame(blocks.back().address(), blocks.back().length), QByteArray::fromHex("522FC040"));
}

TEST(CloneBlocks, WriteSkipsTheBandLimitAndTuningRecords) {
    const auto blocks = CloneBlockList(TransferDirection::Write);
    ASSERT_EQ(blocks.size(), 188u);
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
    EXPECT_EQ(frame.size(), 52);
    EXPECT_EQ(frame.left(4), QByteArray::fromHex("570D1030"));
}

TEST(CloneHandshake, SettingsOverrideOnlyWithAUsableText) {
    struct Case {
        const char* stored;
        bool usable;
    };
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
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings settings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
    ASSERT_TRUE(settings.fileName().startsWith(dir.path())) << settings.fileName().toStdString();
    for (const Case& c : cases) {
        settings.setValue(QLatin1String(kCloneHandshakeSettingsKey), QString::fromLatin1(c.stored));
        const QByteArray expected = c.usable ? QByteArray(c.stored) : QByteArray(kCloneHandshake);
        EXPECT_EQ(CloneHandshakeText(), expected) << c.stored;
    }
    settings.remove(QLatin1String(kCloneHandshakeSettingsKey));
    EXPECT_EQ(CloneHandshakeText(), QByteArray(kCloneHandshake));
    EXPECT_TRUE(IsUsableCloneHandshake(QByteArray(kCloneHandshake)));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

}  // namespace
}  // namespace q4
