/*
 * Sets program-wide values and a part of its own away from their defaults, resets once through
 * State(), and compares what each accessor returns with its default. A second test asks for
 * channel blocks with numbers outside 1 to kChannelCount and shows that writing to them never
 * reaches the radio image. Both work on the same global state, which the accessors hand out by
 * reference.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "q4/channels/ChannelEditState.h"
#include "q4/channels/ChannelRecord.h"
#include "q4/core/ProgramState.h"

namespace q4 {
namespace {

// The defaults are neither zero nor empty, so a reset that merely cleared the part would fail the
// checks on 7 and "start".
struct SubsystemState {
    int count = 7;
    QString text = QStringLiteral("start");
};

TEST(ProgramState, OneResetRestoresEveryProgramWideValueAndEveryPart) {
    RadioView().setU8(0x1000, 0x12);
    SavedImage()[5] = 0x34;
    ModelCode() = kModelTwoFiveTone;
    BandMin()[kRxUhf] = 410;
    BandMax()[kTxVhf] = 170;
    DebugMode() = -1;
    ComPortNumber() = 3;
    DataFileName() = QStringLiteral("/tmp/a.dat");
    AppFolder() = QStringLiteral("/opt/q4/");
    HelpFile() = QStringLiteral("/opt/q4/help");
    ChannelState().currentChannel = 200;
    SubsystemState& part = State().part<SubsystemState>();
    part.count = 1;
    part.text = QStringLiteral("changed");

    State().reset();

    EXPECT_TRUE(std::all_of(RadioImage().begin(), RadioImage().end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(SavedImage()[5], 0);
    EXPECT_EQ(ModelCode(), kModelSimple);
    EXPECT_EQ(BandMin(), kDefaultBandMin);
    EXPECT_EQ(BandMax(), kDefaultBandMax);
    EXPECT_EQ(DebugMode(), 0);
    EXPECT_EQ(ComPortNumber(), 1);
    EXPECT_EQ(DataFileName(), kUntitled);
    EXPECT_TRUE(AppFolder().isEmpty());
    EXPECT_TRUE(HelpFile().isEmpty());
    EXPECT_EQ(ChannelState().currentChannel, 1);
    // A reference taken before the reset still reaches the part, now at its defaults.
    EXPECT_EQ(&part, &State().part<SubsystemState>());
    EXPECT_EQ(part.count, 7);
    EXPECT_EQ(part.text, QStringLiteral("start"));
}

TEST(ProgramState, ChannelBlocksOutsideTheChannelsLeaveTheImageAlone) {
    RadioImage().fill(0x00);
    for (int n : {0, -1, kChannelCount + 1}) {
        // The image is all 0x00 here, so a block of 0xFF cannot be a view of image bytes.
        auto record = ChannelRecordBytes(n);
        EXPECT_TRUE(std::all_of(record.begin(), record.end(), [](uint8_t b) { return b == 0xFF; })) << n;
        std::fill(record.begin(), record.end(), 0x55);
        auto id = SignalIdBytes(n);
        std::fill(id.begin(), id.end(), 0x55);
        EXPECT_FALSE(SetChannelName(n, QStringLiteral("ABC"))) << n;
    }
    // One stray 0x55 from the writes above would show here.
    EXPECT_TRUE(std::all_of(RadioImage().begin(), RadioImage().end(), [](uint8_t b) { return b == 0; }));
    // The first and last valid channels do point straight into the image.
    EXPECT_EQ(ChannelRecordBytes(1).data(), RadioImage().data() + ChannelRecordAddress(1));
    EXPECT_EQ(ChannelRecordBytes(kChannelCount).data(),
              RadioImage().data() + ChannelRecordAddress(kChannelCount));
}

}  // namespace
}  // namespace q4
