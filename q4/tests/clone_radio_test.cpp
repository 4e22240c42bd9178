// The radio emulator itself, spoken to byte by byte: the end-to-end transfer tests rely on it
// answering like a radio and refusing what a radio would refuse.
#include <QElapsedTimer>
#include <QSerialPort>

#include <gtest/gtest.h>

#include "q4/core/CloneHandshake.h"
#include "q4/tests/EmulatorFixture.h"
#include "q4/tests/Waits.h"
#include "sim/q4radio/Q4Radio.h"

namespace {

using Frame = sim::Q4Radio::Frame;
// Only ends a wait for bytes or a log entry that never come: on a busy machine the radio's thread
// may answer late, so no quiet spell stands for "complete" or "nothing".
using q4::test::kEventLimitMs;

class RadioLine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(radio.start());
        port.setPortName(radio.portName());
        ASSERT_TRUE(port.open(QIODevice::ReadWrite));
    }

    void send(const QByteArray& bytes) {
        port.write(bytes);
        ASSERT_TRUE(port.waitForBytesWritten(kEventLimitMs));
    }
    // Reads until `expected` bytes are in; bytes beyond them stay for the next read.
    QByteArray receive(int expected) {
        QByteArray got;
        QElapsedTimer t;
        t.start();
        while (got.size() < expected && t.elapsed() < kEventLimitMs) {
            if (port.bytesAvailable() == 0)
                port.waitForReadyRead(static_cast<int>(kEventLimitMs - t.elapsed()));
            got += port.read(expected - got.size());
        }
        return got;
    }
    QByteArray exchange(const QByteArray& bytes, int expected) {
        send(bytes);
        return receive(expected);
    }
    bool bytesWaiting() { return port.bytesAvailable() > 0 || port.waitForReadyRead(0); }
    // Waits until the radio has logged `entries` frames in all.
    testing::AssertionResult logged(std::size_t entries) {
        return q4::test::Eventually([&] { return radio.frameLog().size() >= entries; });
    }
    // True when the radio took the frame in and answers nothing: its log shows it with no reply
    // (an entry is logged before its reply is queued) and no byte has come.
    bool unanswered(const QByteArray& frame) {
        const std::size_t before = radio.frameLog().size();
        send(frame);
        if (!logged(before + 1)) return false;
        return radio.frameLog().back().reply.isEmpty() && !bytesWaiting();
    }
    QByteArray handshake() { return QByteArray(q4::kCloneHandshake, q4::kCloneHandshakeLength); }

    sim::Q4Radio radio;
    QSerialPort port;
};

QByteArray Bytes(std::initializer_list<int> list) {
    QByteArray out;
    for (int b : list) out.append(static_cast<char>(b));
    return out;
}

TEST_F(RadioLine, AnswersOnlyInProgrammingModeAndLeavesItOnEnd) {
    radio.setModel('2');
    EXPECT_TRUE(unanswered(Bytes({0x02})));
    EXPECT_EQ(exchange(QByteArray("xy") + handshake(), 2), Bytes({0x06, '2'}));
    EXPECT_TRUE(radio.inProgrammingMode());
    EXPECT_EQ(exchange(Bytes({0x06}), 1), Bytes({0x06}));
    EXPECT_TRUE(unanswered(Bytes({'E'})));
    EXPECT_FALSE(radio.inProgrammingMode());
    EXPECT_TRUE(unanswered(Bytes({'R', 0, 0, 4})));

    const auto log = radio.frameLog();
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].kind, Frame::Ident);
    EXPECT_TRUE(log[0].ignored);
    EXPECT_EQ(log[1].kind, Frame::Junk);
    EXPECT_EQ(log[2].kind, Frame::Handshake);
    EXPECT_EQ(log[4].kind, Frame::End);
    EXPECT_TRUE(log[5].ignored);
}

TEST_F(RadioLine, BlocksOfAnyLengthWithinTheMemoryOnly) {
    radio.setMemory(0x0D00, Bytes({0x40, 0x00, 0x49, 0x00}));
    exchange(handshake(), 2);
    EXPECT_EQ(exchange(Bytes({0x02}), 16).left(4), Bytes({0x40, 0x00, 0x49, 0x00}));

    EXPECT_EQ(exchange(Bytes({'W', 0x3F, 0xFD, 3, 1, 2, 3}), 1), Bytes({0x06}));
    EXPECT_EQ(radio.memory(0x3FFD, 3), Bytes({1, 2, 3}));
    EXPECT_EQ(exchange(Bytes({'R', 0x3F, 0xFE, 2}), 6), Bytes({'W', 0x3F, 0xFE, 2, 2, 3}));
    EXPECT_TRUE(unanswered(Bytes({'R', 0x3F, 0xFE, 16})));
    EXPECT_TRUE(unanswered(Bytes({'W', 0x3F, 0xFF, 2, 9, 9})));
    EXPECT_EQ(radio.memory(0x3FFD, 3), Bytes({1, 2, 3}));
    // The refused frames were taken whole: the next frame is still understood.
    EXPECT_EQ(exchange(Bytes({0x06}), 1), Bytes({0x06}));

    const auto log = radio.frameLog();
    ASSERT_GE(log.size(), 6u);
    EXPECT_TRUE(log[4].ignored);
    EXPECT_TRUE(log[5].ignored);
}

TEST_F(RadioLine, FaultKnobsShapeTheReplies) {
    using Fault = sim::Q4Radio::Fault;
    radio.addFault({Fault::Nak, Frame::Ack});
    radio.addFault({Fault::Extra, Frame::Ack, -1, 1, 1, 0, 0, Bytes({0xAA, 0xBB})});
    radio.addFault({Fault::Short, Frame::Read, 0x0040, 0, 1, 0, 2});
    radio.setIdentOverride(Bytes({1, 2, 3}));
    exchange(handshake(), 2);
    EXPECT_EQ(exchange(Bytes({0x02}), 16), Bytes({1, 2, 3}) + QByteArray(13, '\xFF'));
    EXPECT_EQ(exchange(Bytes({0x06}), 1), Bytes({0x15}));
    EXPECT_EQ(exchange(Bytes({0x06}), 3), Bytes({0x06, 0xAA, 0xBB}));
    EXPECT_EQ(exchange(Bytes({0x06}), 1), Bytes({0x06}));
    EXPECT_EQ(exchange(Bytes({'R', 0x00, 0x00, 4}), 8).size(), 8);
    const QByteArray block40 = Bytes({'W', 0x00, 0x40, 4}) + radio.memory(0x40, 4);
    EXPECT_EQ(exchange(Bytes({'R', 0x00, 0x40, 4}), 6), block40.left(6));
    EXPECT_EQ(radio.frameLog().back().reply, block40.left(6));
    // The short reply left nothing behind: the next one comes whole and first.
    EXPECT_EQ(exchange(Bytes({'R', 0x00, 0x40, 4}), 8), block40);

    radio.clearFaults();
    radio.setSilentAfterBlocks(1);
    EXPECT_EQ(exchange(Bytes({'W', 0, 0, 1, 7}), 1), Bytes({0x06}));
    EXPECT_TRUE(unanswered(Bytes({'W', 0, 0, 1, 8})));
    EXPECT_TRUE(unanswered(Bytes({0x06})));
    EXPECT_EQ(radio.memory(0, 1), Bytes({7}));
}

// While a reply is held back the radio goes on taking in frames, two in one write as well, and
// answers them right behind the held reply, in one piece: the program sees them as a radio on a
// line would send them, whatever the scheduling between the two.
TEST_F(RadioLine, FramesThatComeWhileAReplyIsHeldAreTakenInAndAnsweredRightBehindIt) {
    using Fault = sim::Q4Radio::Fault;
    exchange(handshake(), 2);
    sim::Q4Radio::FaultRule late{Fault::Late, Frame::Write, 0x0100};
    late.lateMs = 2000;
    radio.addFault(late);
    QElapsedTimer held;
    held.start();
    send(Bytes({'W', 0x01, 0x00, 1, 0x11}));
    ASSERT_TRUE(logged(2));  // the held frame is in: the next ones come while its reply waits
    send(Bytes({'W', 0x02, 0x00, 1, 0x22, 'R', 0x02, 0x00, 1}));

    ASSERT_TRUE(logged(4));
    EXPECT_EQ(radio.frameLog().size(), 4u);
    EXPECT_EQ(radio.memory(0x0200, 1), Bytes({0x22}));
    // Checked from below only: a slow test thread may come here after the reply is due.
    if (bytesWaiting()) {
        EXPECT_GE(held.elapsed(), late.lateMs) << "the held reply came early";
    }

    ASSERT_TRUE(bytesWaiting() || port.waitForReadyRead(kEventLimitMs));
    EXPECT_GE(held.elapsed(), late.lateMs);
    EXPECT_EQ(port.readAll(), Bytes({0x06, 0x06, 'W', 0x02, 0x00, 1, 0x22}));
}

TEST_F(RadioLine, AReplyLateUntilTheNextFrameComesWithThatFramesReply) {
    using Fault = sim::Q4Radio::Fault;
    exchange(handshake(), 2);
    radio.addFault({Fault::LateUntilNextFrame, Frame::Ack});
    send(Bytes({0x06}));
    ASSERT_TRUE(logged(2));
    EXPECT_EQ(radio.frameLog().size(), 2u);
    EXPECT_FALSE(bytesWaiting()) << "held until the next frame";
    send(Bytes({0x06}));
    ASSERT_TRUE(bytesWaiting() || port.waitForReadyRead(kEventLimitMs));
    EXPECT_EQ(port.readAll(), Bytes({0x06, 0x06}));
}

// Held until the test releases it, a reply waits however many frames come behind it, and then
// leaves with their replies.
TEST_F(RadioLine, AHeldReplyComesOnlyWhenReleasedWithThoseQueuedBehindIt) {
    using Fault = sim::Q4Radio::Fault;
    exchange(handshake(), 2);
    radio.addFault({Fault::Held, Frame::Ack});
    send(Bytes({0x06}));
    send(Bytes({0x06}));
    ASSERT_TRUE(q4::test::RadioHasTakenAllSent(radio));
    EXPECT_EQ(radio.frameLog().size(), 3u);
    EXPECT_FALSE(bytesWaiting()) << "held past the next frame";
    radio.releaseHeldReplies();
    EXPECT_EQ(receive(2), Bytes({0x06, 0x06}));
}

// A release made before the held reply is queued waits for it, as when the program asks its
// question before the radio's thread has taken the frame in; it is used up by that reply, so the
// next held reply waits for a release of its own.
TEST_F(RadioLine, AReleaseMadeBeforeTheReplyIsHeldReleasesItOnceItComes) {
    using Fault = sim::Q4Radio::Fault;
    radio.addFault({Fault::Held, Frame::Ack, -1, 0, 2});
    radio.releaseHeldReplies();
    // Once the handshake's reply is in, the radio has looked for a held reply and found none.
    EXPECT_EQ(exchange(handshake(), 2), Bytes({0x06, '0'}));
    EXPECT_EQ(exchange(Bytes({0x06}), 1), Bytes({0x06})) << "the release was lost";

    send(Bytes({0x06}));
    ASSERT_TRUE(q4::test::RadioHasTakenAllSent(radio));
    EXPECT_EQ(radio.frameLog().size(), 3u);
    EXPECT_FALSE(bytesWaiting()) << "one release sent two held replies";
    radio.releaseHeldReplies();
    EXPECT_EQ(receive(1), Bytes({0x06}));
}

// A marker written behind the program's bytes reaches the radio after all of them, frames and
// junk alike, and leaves no entry of its own, also where the radio reads it together with the
// junk behind it.
TEST_F(RadioLine, AMarkerComesAfterEverythingSentBeforeItAndIsNotLogged) {
    radio.setModel('2');
    port.write(handshake() + Bytes({0x02, 0x55, 0x06}));
    ASSERT_TRUE(port.waitForBytesWritten(kEventLimitMs));
    const int first = radio.sendMarker();
    port.write(Bytes({0x55, 0x06}));
    ASSERT_TRUE(port.waitForBytesWritten(kEventLimitMs));
    const int second = radio.sendMarker();
    EXPECT_EQ(second, first + 1);
    ASSERT_TRUE(q4::test::Eventually([&] { return radio.markersTaken() >= second; }));

    const auto log = radio.frameLog();
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].kind, Frame::Handshake);
    EXPECT_EQ(log[1].kind, Frame::Ident);
    EXPECT_EQ(log[2].received, Bytes({0x55}));
    EXPECT_EQ(log[3].kind, Frame::Ack);
    EXPECT_EQ(log[4].received, Bytes({0x55}));
    EXPECT_EQ(log[5].kind, Frame::Ack);
    EXPECT_EQ(radio.markersTaken(), second);
}

TEST_F(RadioLine, AnIncompleteFrameIsDroppedAfterTheLineFallsQuiet) {
    exchange(handshake(), 2);
    send(Bytes({'W', 0, 0, 4, 1}));
    ASSERT_TRUE(logged(2));
    EXPECT_FALSE(bytesWaiting());
    EXPECT_EQ(exchange(Bytes({0x06}), 1), Bytes({0x06}));
    const auto log = radio.frameLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].kind, Frame::Junk);
    EXPECT_EQ(log[1].received, Bytes({'W', 0, 0, 4, 1}));
}

}  // namespace

namespace {

// The tuning transfer's shape: 16-byte blocks, an acknowledgement exchange after each read
// block, and an identification whose first 12 bytes are the radio's band limits.
TEST_F(RadioLine, ServesSixteenByteBlocksWithAcknowledgementsBetween) {
    const QByteArray bands = QByteArray::fromHex("40004900400049001360174013601740");
    radio.setMemory(0x0D00, bands);
    radio.setMemory(0x0810, QByteArray(16, '\x11'));
    exchange(handshake(), 2);
    EXPECT_EQ(exchange(Bytes({0x02}), 16), bands);
    EXPECT_EQ(exchange(Bytes({0x06}), 1), Bytes({0x06}));
    for (int block : {0xD0, 0x81, 0x82}) {
        const QByteArray reply = exchange(Bytes({'R', block >> 4, (block << 4) & 0xFF, 0x10}), 20);
        ASSERT_EQ(reply.size(), 20);
        EXPECT_EQ(reply.mid(4), radio.memory(block * 16, 16));
        EXPECT_EQ(exchange(Bytes({0x06}), 1), Bytes({0x06}));
    }
    const QByteArray tuning(16, '\x5C');
    EXPECT_EQ(exchange(Bytes({'W', 0x0E, 0xE0, 0x10}) + tuning, 1), Bytes({0x06}));
    EXPECT_EQ(radio.memory(0x0EE0, 16), tuning);
}

}  // namespace
