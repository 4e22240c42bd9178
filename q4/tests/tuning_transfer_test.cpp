// The tuning transfer end to end against the radio emulator on a pseudo-terminal.
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>

#include "q4/core/AppState.h"
#include "q4/core/CloneProtocol.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/tests/EmulatorFixture.h"
#include "q4/tests/ScriptedDialogs.h"
#include "q4/tuning/AdvCloneMachine.h"
#include "q4/tuning/TuningBlocks.h"
#include "sim/q4radio/Q4Radio.h"

namespace q4 {
namespace {

// The emulator fixture, its frames and faults, the radio's band record.
using namespace test;

const QString kRetryQuestion = QStringLiteral("Check Connection. Retry or Cancel?");
const QString kBandQuestion = QStringLiteral("FrequencyRange has been changed!Go on?");

// Turns a job's blocks into the byte addresses it may change. A block number times the record size
// is its start, so block 0x81 covers 0x810 to 0x81F.
std::set<int> JobAddresses(uint8_t job) {
    std::set<int> out;
    for (int block : TuningBlockList(job))
        for (int i = 0; i < kTuningBlockLength; ++i) out.insert(block * kRecordSize + i);
    return out;
}

// By default the fault strikes once and at any address. A times of -1 keeps it active for the
// whole run, as the tests with a frame that stays unanswered need.
FaultRule Rule(Fault fault, Frame on, int address = -1, int times = 1) {
    FaultRule r{fault, on};
    r.address = address;
    r.times = times;
    return r;
}

TEST(TuningBlocks, ListsPerJob) {
    // The band-limit blocks are not in ascending order: 0xD0 goes first, and the wire tests below
    // expect the same order.
    EXPECT_EQ(TuningBlockList(kJobReadBandLimits), (std::vector<int>{0xD0, 0x81, 0x82}));
    EXPECT_EQ(TuningBlockList(kJobWriteBandLimits), (std::vector<int>{0xD0, 0x81, 0x82}));
    std::vector<int> tuning;
    // Eighteen blocks from 0xEE to 0xFF make one run of 0x120 bytes, from 0xEE0 to 0xFFF.
    for (int b = 0xEE; b <= 0xFF; ++b) tuning.push_back(b);
    EXPECT_EQ(TuningBlockList(kJobReadTuning), tuning);
    EXPECT_EQ(TuningBlockList(kJobWriteTuning), tuning);
    // After a job's last block the next step is the end state and not a further block number.
    EXPECT_EQ(NextTuningBlock(kJobReadBandLimits, 0x82), kCloneEndState);
    EXPECT_EQ(NextTuningBlock(kJobWriteTuning, 0xFF), kCloneEndState);
}

class TuningTransfer : public test::EmulatorFixture {
protected:
    void SetUp() override {
        // gtest calls only this override, so the base fixture has to be set up from here, before
        // the radio and image are filled.
        EmulatorFixture::SetUp();
        FillRadio(1);
        FillImage();
        // The image's band limits are the radio's, in the 12 bytes a write compares.
        for (int i = 0; i < 12; ++i)
            RadioImage()[kBandLimitRecord + i] = static_cast<uint8_t>(kRadioBands[i]);
        // The image's own limits differ from the radio's, so a band-limit read shows.
        BandMin() = {410, 410, 140, 140};
        BandMax() = {480, 480, 170, 170};
        // Taken after the last change to the image, so that a modified image in a test comes from
        // the transfer and not from this preparation.
        SaveImageSnapshot();
    }

    // Runs one job to its unload; true on success.
    bool Transfer(uint8_t job) {
        // Each job gets a new machine, and it stays a member after the run so that tests can still
        // read its resend count. The spy is renewed with it, so its signals are those of the
        // latest job.
        machine = std::make_unique<AdvCloneMachine>();
        machine->CloneTunStatus = job;
        committed = std::make_unique<QSignalSpy>(machine.get(), &AdvCloneMachine::readCommitted);
        // The signal carries the whole log so far, so keeping the last one is enough to check both
        // its beginning and its end.
        QObject::connect(machine.get(), &AdvCloneMachine::logShown,
                         [this](const QString& log) { shownLog = log; });
        // In debug mode the run stays open after its end until the user closes its window.
        QObject::connect(machine.get(), &AdvCloneMachine::endStepDone, [this] {
            if (DebugMode() == -1) machine->Unload();
        });
        return RunToUnload(radio, *machine);
    }

    // The wire as frame kinds, read and write frames with their address.
    QStringList Wire() const {
        QStringList out;
        // Only reads and writes have an address to show: command, address high byte, address low
        // byte and length. A read of block 0x81 appears as "52 08 10 10".
        for (const auto& f : radio.frameLog()) {
            if (f.kind == Frame::Read || f.kind == Frame::Write)
                out << f.received.left(4).toHex(' ').toUpper();
            else
                out << QString::fromLatin1(sim::FrameName(f.kind));
        }
        return out;
    }
    // The radio after a write: the job's bytes are the image's, all others as before.
    void ExpectRadioHoldsJob(uint8_t job, const QByteArray& radioBefore) const {
        // The set is built once, because the loop below asks it about every byte of the radio's
        // memory.
        const std::set<int> written = JobAddresses(job);
        const QByteArray after = radio.memory();
        // The casts matter where char is signed: a byte such as 0xF0 would otherwise compare as a
        // negative number. The assertion ends this helper at the first wrong byte, but the calling
        // test goes on.
        for (int a = 0; a < sim::Q4Radio::kMemorySize; ++a)
            ASSERT_EQ(uint8_t(after[a]), written.count(a) ? RadioImage()[a] : uint8_t(radioBefore[a])) << a;
    }

    std::unique_ptr<AdvCloneMachine> machine;
    std::unique_ptr<QSignalSpy> committed;
    QString shownLog;
};

TEST_F(TuningTransfer, BandLimitReadMovesThreeRecordsAndLoadsTheLimits) {
    const ImageBytes before = RadioImage();
    ASSERT_TRUE(Transfer(kJobReadBandLimits));

    // The PC acknowledges the identification and each block it has read, and a successful run
    // closes with two end frames.
    EXPECT_EQ(Wire(), (QStringList{"handshake", "identification", "acknowledgement", "52 0D 00 10",
                                   "acknowledgement", "52 08 10 10", "acknowledgement", "52 08 20 10",
                                   "acknowledgement", "end", "end"}));
    const std::set<int> moved = JobAddresses(kJobReadBandLimits);
    const QByteArray radioMemory = radio.memory();
    // Moved records must match the radio and all other bytes the old image, so a block landing at
    // a wrong address fails here even if its data are right.
    for (int a = 0; a < kImageSize; ++a)
        ASSERT_EQ(RadioImage()[a], moved.count(a) ? uint8_t(radioMemory[a]) : before[a]) << a;
    // SetUp put 410 and 140 in these limits, so the values here can only come from the record just
    // read.
    EXPECT_EQ(BandMin(), (BandLimits{400, 400, 136, 136}));
    EXPECT_EQ(BandMax(), (BandLimits{470, 470, 174, 174}));
    // A read changes the working image and leaves the saved copy alone, and that difference is
    // what marks the image as modified.
    EXPECT_EQ(SavedImage(), before);
    EXPECT_TRUE(IsImageModified());
    ASSERT_EQ(committed->size(), 1);
    // The commit signal comes once per run, not once per block, and its argument is the job.
    EXPECT_EQ(committed->first().first().toUInt(), kJobReadBandLimits);
    EXPECT_EQ(machine->resendCount(), 0);
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
}

TEST_F(TuningTransfer, TuningReadMovesEighteenRecordsInOrder) {
    const ImageBytes before = RadioImage();
    const BandLimits minBefore = BandMin();
    ASSERT_TRUE(Transfer(kJobReadTuning));

    QStringList expected{"handshake", "identification", "acknowledgement"};
    for (int block = 0xEE; block <= 0xFF; ++block)
        expected << QStringLiteral("52 %1 %2 10")
                        .arg(block >> 4, 2, 16, QLatin1Char('0'))
                        .arg((block & 0xF) << 4, 2, 16, QLatin1Char('0'))
                        .toUpper()
                 << "acknowledgement";
    expected << "end"
             << "end";
    EXPECT_EQ(Wire(), expected);
    EXPECT_EQ(ImageBytesAt(0xEE0, 0x120), radio.memory(0xEE0, 0x120));
    // The image is unchanged before 0xEE0 and from 0x1000 on, and the band limits stay as they
    // were, because this job does not read their records.
    EXPECT_TRUE(std::equal(RadioImage().begin(), RadioImage().begin() + 0xEE0, before.begin()));
    EXPECT_TRUE(std::equal(RadioImage().begin() + 0x1000, RadioImage().end(), before.begin() + 0x1000));
    EXPECT_EQ(BandMin(), minBefore);
    EXPECT_TRUE(IsImageModified());
    EXPECT_EQ(committed->size(), 1);
}

TEST_F(TuningTransfer, AnyReadHeaderIsAcceptedAndOnlyTheDataLand) {
    // The reply starts with four bytes that do not repeat the request. The run accepts them
    // without a resend, so just the 16 data bytes count.
    radio.setReadHeader(QByteArray::fromHex("00FF1506"));
    ASSERT_TRUE(Transfer(kJobReadTuning));
    EXPECT_EQ(ImageBytesAt(0xEE0, 0x120), radio.memory(0xEE0, 0x120));
    EXPECT_EQ(machine->resendCount(), 0);
}

TEST_F(TuningTransfer, WritesSendTheJobsBlocksBackToBackAndChangeNothingElse) {
    for (uint8_t job : {kJobWriteBandLimits, kJobWriteTuning}) {
        SCOPED_TRACE(job);
        // Both jobs run against the same radio, so the log is emptied, and the memory copied
        // again, before each one. The second job starts from what the first has written.
        radio.clearLog();
        const QByteArray radioBefore = radio.memory();
        const ImageBytes imageBefore = RadioImage();
        ASSERT_TRUE(Transfer(job));

        QStringList expected{"handshake", "identification", "acknowledgement"};
        for (int block : TuningBlockList(job)) {
            // The expected header comes from the same frame builder the protocol offers, cut to
            // its first four bytes. No acknowledgement stands between the blocks in the list,
            // unlike in a read.
            const QByteArray head =
                WriteBlockFrame(block * 16, std::span<const uint8_t>(RadioImage()).subspan(block * 16, 16));
            expected << head.left(4).toHex(' ').toUpper();
        }
        expected << "end"
                 << "end";
        EXPECT_EQ(Wire(), expected);
        for (const auto& f : Frames(Frame::Write)) {
            // The address is sent high byte first. Each byte is made unsigned before it is
            // widened, or one above 0x7F would spoil the result where char is signed.
            const int address = (uint8_t(f.received[1]) << 8) | uint8_t(f.received[2]);
            // Everything after the header equals the 16 image bytes, so the frame ends with its
            // data and nothing follows them.
            EXPECT_EQ(f.received.mid(4), ImageBytesAt(address, 16));
        }
        ExpectRadioHoldsJob(job, radioBefore);
        EXPECT_EQ(RadioImage(), imageBefore);
        EXPECT_TRUE(committed->isEmpty());
        EXPECT_TRUE(dialogs.shownTexts.isEmpty());
    }
}

// Both writes compare the identification's first 12 bytes with the image's band limits.
struct IdentCase {
    const char* name;
    uint8_t job;
    // Must lie within the twelve compared bytes, 0 to 11, or the case would test byte 11 alone,
    // which the test changes as well.
    int differingByte;
    MsgResult answer;
};
// The case's name instead of a byte dump when a case fails or is listed.
void PrintTo(const IdentCase& c, std::ostream* os) {
    *os << c.name;
}

class TuningIdent : public TuningTransfer, public ::testing::WithParamInterface<IdentCase> {};

TEST_P(TuningIdent, AsksOnceAndOkWritesAllWhileCancelWritesNothing) {
    const IdentCase& c = GetParam();
    QByteArray ident = kRadioBands;
    // XOR with a value other than zero is bound to change the byte, whatever the band record
    // holds.
    ident[c.differingByte] = static_cast<char>(ident[c.differingByte] ^ 0x11);
    ident[11] = static_cast<char>(ident[11] ^ 0x22);  // a second difference asks no second time
    radio.setIdentOverride(ident);
    const QByteArray radioBefore = radio.memory();
    // One answer is lined up for the one question expected; the check of the shown texts below
    // proves that no second one came.
    dialogs.msgAnswers = {c.answer};
    const bool writes = c.answer == MsgResult::Ok;
    EXPECT_EQ(Transfer(c.job), writes);

    EXPECT_EQ(dialogs.shownTexts, QStringList{kBandQuestion});
    EXPECT_EQ(dialogs.shownTitles, QStringList{QStringLiteral("Warning")});
    EXPECT_EQ(Count(Frame::Write), writes ? int(TuningBlockList(c.job).size()) : 0);
    // A refused write still says goodbye to the radio, with one end frame instead of the two after
    // a complete run.
    EXPECT_EQ(Count(Frame::End), writes ? 2 : 1);
    if (writes)
        ExpectRadioHoldsJob(c.job, radioBefore);
    else
        EXPECT_EQ(radio.memory(), radioBefore);
    EXPECT_EQ(machine->resendCount(), 0);
    EXPECT_TRUE(committed->isEmpty());
}

// Both write jobs are run with both answers, and the changed byte differs from case to case, so
// the comparison is probed at several places in the twelve bytes.
const IdentCase kIdentCases[] = {
    {"BandLimitWriteOk", kJobWriteBandLimits, 0, MsgResult::Ok},
    {"BandLimitWriteCancel", kJobWriteBandLimits, 9, MsgResult::Cancel},
    {"TuningWriteOk", kJobWriteTuning, 4, MsgResult::Ok},
    {"TuningWriteCancel", kJobWriteTuning, 10, MsgResult::Cancel},
};

// The name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Answers, TuningIdent, ::testing::ValuesIn(kIdentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TuningTransfer, ReadsAndBytesBeyondTheTwelfthAskNothing) {
    QByteArray ident = kRadioBands;
    // The limit of the comparison: byte 12 is the first one not looked at. Byte 0 is compared, but
    // only by a write, so the read that follows asks nothing.
    ident[12] = 0x55;  // TX VHF upper limit: outside the compared bytes
    ident[0] = 0x41;
    radio.setIdentOverride(ident);
    ASSERT_TRUE(Transfer(kJobReadBandLimits));
    // Byte 0 has to be right again before the write, or the question would appear. Byte 12 stays
    // different.
    ident[0] = kRadioBands[0];
    radio.setIdentOverride(ident);
    ASSERT_TRUE(Transfer(kJobWriteBandLimits));
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
}

// Faults met by silent resends, seven per run whatever frame they hit.
struct FaultCase {
    const char* name;
    uint8_t job;
    std::vector<FaultRule> rules;
    // The sum of the times of all rules, since one fault costs one resend. Above seven the run
    // would stop with a question.
    int resends;
};
// The case's name instead of a byte dump when a case fails or is listed.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class TuningFault : public TuningTransfer, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(TuningFault, CostsOneResendEach) {
    const FaultCase& c = GetParam();
    for (const FaultRule& r : c.rules) radio.addFault(r);
    const QByteArray radioBefore = radio.memory();
    ASSERT_TRUE(Transfer(c.job));
    EXPECT_EQ(machine->resendCount(), c.resends);
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
    // A read is checked in the image and a write in the radio's memory, to show that a resent
    // frame left the right data behind and not just the right count.
    if (TuningJobReads(c.job))
        for (int block : TuningBlockList(c.job))
            EXPECT_EQ(ImageBytesAt(block * 16, 16), radio.memory(block * 16, 16));
    else
        ExpectRadioHoldsJob(c.job, radioBefore);
}

// The last case uses up the whole allowance: 1 silent handshake and twice 3 silent blocks make 7,
// and the run still succeeds. A surplus byte counts as a failure too, even though the expected
// data came before it.
const FaultCase kFaultCases[] = {
    {"NakOnAWriteBlock", kJobWriteTuning, {Rule(Fault::Nak, Frame::Write, 0xF00)}, 1},
    {"NakOnTheAcknowledgement", kJobReadBandLimits, {Rule(Fault::Nak, Frame::Ack)}, 1},
    {"SurplusByteAfterAReadBlock", kJobReadTuning, {Rule(Fault::Extra, Frame::Read, 0xEF0)}, 1},
    {"SurplusByteAfterTheHandshake", kJobWriteBandLimits, {Rule(Fault::Extra, Frame::Handshake)}, 1},
    {"ShortIdentification", kJobReadTuning, {Rule(Fault::Short, Frame::Ident)}, 1},
    {"NakOnTheHandshake", kJobReadTuning, {Rule(Fault::Nak, Frame::Handshake)}, 1},
    {"OneSilentHandshakeAndSixSilentBlocksShareTheSeven",
     kJobReadTuning,
     {Rule(Fault::Silent, Frame::Handshake), Rule(Fault::Silent, Frame::Read, 0xF00, 3),
      Rule(Fault::Silent, Frame::Read, 0xFF0, 3)},
     7},
};

INSTANTIATE_TEST_SUITE_P(Knobs, TuningFault, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TuningTransfer, AnEighthFailureAsksRetryOrCancelAndRetryStartsAgainWithSevenMore) {
    // The handshake stays unanswered for good, so each round fails and the two answers decide how
    // many rounds there are.
    radio.addFault(Rule(Fault::Silent, Frame::Handshake, -1, -1));
    dialogs.msgAnswers = {MsgResult::Retry, MsgResult::Cancel};
    const ImageBytes before = RadioImage();
    EXPECT_FALSE(Transfer(kJobReadBandLimits));
    EXPECT_EQ(dialogs.shownTexts, QStringList(2, kRetryQuestion));
    EXPECT_EQ(dialogs.shownTitles, QStringList(2, QStringLiteral("Error")));
    // One first try and seven resends make 8 handshakes a round. Retry grants a new round with its
    // own seven, and Cancel ends the second: 16 in all.
    EXPECT_EQ(Count(Frame::Handshake), 16);
    EXPECT_EQ(Count(Frame::Ident), 0);
    EXPECT_EQ(RadioImage(), before);
    EXPECT_TRUE(committed->isEmpty());
}

TEST_F(TuningTransfer, FailuresSpreadOverARunShareTheSevenResends) {
    radio.addFault(Rule(Fault::Silent, Frame::Handshake));
    radio.addFault(Rule(Fault::Silent, Frame::Read, 0xD00, 4));
    // The handshake and block 0xD0 have used 1 + 4 = 5 resends, so two are left here. The third
    // failure of this block is the eighth of the run and brings the question, though no single
    // frame failed more than four times.
    radio.addFault(Rule(Fault::Silent, Frame::Read, 0x820, 3));
    dialogs.msgAnswers = {MsgResult::Cancel};
    EXPECT_FALSE(Transfer(kJobReadBandLimits));
    EXPECT_EQ(dialogs.shownTexts, QStringList{kRetryQuestion});
    EXPECT_EQ(machine->resendCount(), 7);
}

TEST_F(TuningTransfer, ACancelledPartialReadLeavesImageAndLimitsAsTheyWere) {
    for (uint8_t job : {kJobReadBandLimits, kJobReadTuning}) {
        SCOPED_TRACE(job);
        radio.clearFaults();
        // The job's third block goes unanswered, however often a block before it was resent.
        const int third = TuningBlockList(job).at(2) * kRecordSize;
        // By then two blocks have arrived correctly. This makes the case a partial read: 0x820 is
        // the failing address for the band limits and 0xF00 for the tuning data.
        radio.addFault(Rule(Fault::Silent, Frame::Read, third, -1));
        dialogs.msgAnswers = {MsgResult::Cancel};
        const ImageBytes before = RadioImage();
        const BandLimits minBefore = BandMin();
        const BandLimits maxBefore = BandMax();
        EXPECT_FALSE(Transfer(job));
        EXPECT_EQ(Count(Frame::Read, third), 1 + 7);
        // The blocks already received must not show in the image or the limits: a read takes
        // effect as a whole at its end or not at all.
        EXPECT_EQ(RadioImage(), before);
        EXPECT_EQ(BandMin(), minBefore);
        EXPECT_EQ(BandMax(), maxBefore);
        EXPECT_TRUE(committed->isEmpty());
    }
}

TEST_F(TuningTransfer, DebugLogShowsEveryFrameAndEndsCompleteOrWithTheErrorBlock) {
    // Must be set before the transfer starts. It turns on the log and also keeps the run open at
    // its end, which Transfer answers by unloading the machine.
    DebugMode() = -1;
    ASSERT_TRUE(Transfer(kJobReadBandLimits));
    // The log has each byte as &H and two hex digits followed by two spaces, and the spaces before
    // the line end belong to the compared text.
    EXPECT_TRUE(shownLog.startsWith(QStringLiteral("PC       : &H50  &H51  &H34  ")));
    EXPECT_TRUE(shownLog.contains(QStringLiteral("RADIO: &H06  &H30  \r\n")));
    EXPECT_TRUE(shownLog.contains(QStringLiteral("PC       : &H52  &H0D  &H00  &H10  \r\n")));
    EXPECT_TRUE(shownLog.endsWith(QStringLiteral("PC       : &H45  \r\n           Complete!! \r\n\r\n\r\n")));

    radio.addFault(Rule(Fault::Silent, Frame::Handshake, -1, -1));
    dialogs.msgAnswers = {MsgResult::Cancel};
    EXPECT_FALSE(Transfer(kJobReadBandLimits));
    // The block is compared to the letter, with its Chinese lines and line ends. The two adjacent
    // literals join to "0  0", the two buffer counts.
    const QString errorBlock = QStringLiteral(
        "           Error!! \r\n当前步（加开头两次应答共）：-2\r\n发送器状态：False\r\n缓冲期数据个数：0  "
        "0\r\n"
        "最近端口事件代码= 0\r\n\r\n");
    EXPECT_TRUE(shownLog.endsWith(errorBlock)) << qPrintable(shownLog.right(200));
    // Each failed handshake adds its own error block, the one first try and the seven resends
    // alike, which makes eight.
    EXPECT_EQ(shownLog.count(QStringLiteral("Error!! ")), 8);
}

}  // namespace
}  // namespace q4
