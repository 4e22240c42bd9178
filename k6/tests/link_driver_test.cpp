#include <gtest/gtest.h>

#include <algorithm>

#include "k6/link/ComDriver.h"
#include "k6/link/ComFrames.h"
#include "k6/link/FlashTransfer.h"
#include "k6/link/Images.h"
#include "k6/link/RamTransfer.h"
#include "k6/tests/ScriptedDialogs.h"
#include "k6/tests/link_fakes.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

using test::FakeComm;
using test::LinkBench;

// The retry rules with a scripted peer and a fake clock: no real waiting.
class ComDriver : public ::testing::Test {
protected:
    void SetUp() override {
        CurrentLanguage() = kLangEnglish;
        InitSoftFaceTexts();
        InitComCode();
        BuildPageScrTables();
    }
    LinkBench b;
    // The hello reply, sent only from the given attempt on (1-based; 0 never).
    void helloAnswersFrom(int attempt) {
        b.comm.peer = [this, attempt](const QByteArray&, qint64 now) {
            ++frames;
            std::vector<FakeComm::Arrival> out;
            if (attempt > 0 && frames >= attempt)
                out.push_back({now + 5, QByteArray::fromHex("5a1347929c24")});
            return out;
        };
    }
    QString hello() const {
        return ComCode().TxCodeTable[0] + ComCode().RxCodeTable[0] + QStringLiteral("EN");
    }
    int frames = 0;
};

TEST_F(ComDriver, AnswerAtTheThirdAttempt) {
    helloAnswersFrom(3);
    ComProcSeq(hello());
    EXPECT_EQ(Link().ComErr, kFalse);
    EXPECT_EQ(Link().ComTryCnt, 2);
    EXPECT_FALSE(b.host.stopVisible);  // the "Stop Com" box shows from the third failure on
    EXPECT_EQ(b.host.statusTexts, QStringList{QStringLiteral("Communication success")});
    EXPECT_EQ(Link().ComRunning, kFalse);
    EXPECT_FALSE(b.comm.portOpen());
    EXPECT_TRUE(b.host.buttons[LinkButton::WriteFlash]);
}

TEST_F(ComDriver, SilentRadioFailsAfter25AttemptsAndSaysSo) {
    helloAnswersFrom(0);
    ComProcSeq(hello());
    EXPECT_EQ(Link().ComErr, kTrue);
    EXPECT_EQ(frames, 25);
    EXPECT_TRUE(b.host.statusTexts.contains(QStringLiteral("Try Times 6")));
    EXPECT_TRUE(b.host.statusTexts.contains(QStringLiteral("Try Times 25")));
    EXPECT_FALSE(b.host.statusTexts.contains(QStringLiteral("Try Times 5")));
    EXPECT_EQ(b.host.statusTexts.last(), QStringLiteral("Communication failed"));
    EXPECT_FALSE(b.host.stopVisible);  // hidden again at the end
    EXPECT_GT(b.commun.stopShown, 0);
    EXPECT_EQ(Link().ComRunning, kFalse);
}

TEST_F(ComDriver, StopRequestsEndTheAttemptsAtOnce) {
    helloAnswersFrom(0);
    b.clock.onEvents = [this] {
        if (frames == 2) Link().ExitTryCom = kTrue;
    };
    ComProcSeq(hello());
    EXPECT_EQ(Link().ComErr, kTrue);
    EXPECT_EQ(frames, 2);

    // The "Stop Com" box, once shown after the third failure, ends them too.
    ResetLinkState();
    frames = 0;
    b.clock.onEvents = [this] {
        if (b.host.stopVisible) b.host.stopTicked = true;
    };
    ComProcSeq(hello());
    EXPECT_EQ(frames, 4);  // ticked during the fourth attempt, which ends at its next poll
    EXPECT_EQ(Link().ComErr, kTrue);
    EXPECT_FALSE(b.host.stopTicked);  // unticked at the end

    // With ExitTryCom set before the probe nothing is sent.
    ResetLinkState();
    frames = 0;
    b.clock.onEvents = nullptr;
    Link().ExitTryCom = kTrue;
    ComProbeRadio();
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(Link().ComErr, kTrue);
}

TEST_F(ComDriver, StopComBoxEndsTheWholeProbe) {
    helloAnswersFrom(0);
    b.clock.onEvents = [this] {
        if (b.host.stopVisible) b.host.stopTicked = true;
    };
    ComProbeRadio();
    EXPECT_EQ(Link().ComErr, kTrue);
    EXPECT_EQ(frames, 4);  // no further run of hellos after the stop
    EXPECT_EQ(Link().ComProbing, kFalse);

    // A later probe that nobody stops runs again as usual.
    frames = 0;
    b.clock.onEvents = nullptr;
    helloAnswersFrom(2);
    ComProbeRadio();
    EXPECT_EQ(Link().ComErr, kFalse);
}

TEST_F(ComDriver, ProbeOfAPortThatWillNotOpenAsksOnceUnlessAnotherPortIsChosen) {
    test::ScriptedDialogs messages;
    test::FakePortDialog dialog;
    b.comm.openFails = true;
    ComProbeRadio();
    EXPECT_EQ(Link().ComErr, kTrue);
    EXPECT_EQ(dialog.shown, 1);  // the same port again would only fail again
    EXPECT_EQ(messages.shownTexts.size(), 1);

    // The user picks another port in the dialog: the probe goes on there.
    dialog.shown = 0;
    helloAnswersFrom(1);
    dialog.userAction = [&] {
        Link().CurrentPort = 5;
        b.comm.openFails = false;
    };
    b.comm.openFails = true;
    ComProbeRadio();
    EXPECT_EQ(Link().ComErr, kFalse);
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(messages.shownTexts.size(), 2);
    EXPECT_EQ(b.comm.commPort(), 5);
}

TEST_F(ComDriver, PortThatWillNotOpen) {
    test::ScriptedDialogs messages;
    b.comm.openFails = true;
    ComProcSeq(hello());
    EXPECT_EQ(Link().ComErr, kTrue);
    EXPECT_TRUE(b.host.statusTexts.isEmpty());
    EXPECT_EQ(Link().ComRunning, kFalse);
    EXPECT_EQ(messages.shownTexts.size(), 1);

    Link().BaudIndex = 8;
    ComWriteFlash();
    EXPECT_EQ(Link().ComErr, kTrue);
    EXPECT_EQ(b.host.baudEntry, 8);  // the write re-applies its baud even so
    EXPECT_EQ(messages.shownTexts.size(), 2);
}

TEST_F(ComDriver, ProbeUsesNineHundredBaudAndTheShortBudget) {
    b.comm.setSettings(QStringLiteral("19200,n,8,2"));
    helloAnswersFrom(30);  // the second run of 25 attempts gets the answer
    ComProbeRadio();
    EXPECT_EQ(Link().ComErr, kFalse);
    EXPECT_EQ(b.comm.settings(), QStringLiteral("9600,n,8,2"));
    EXPECT_EQ(Link().ComProbing, kFalse);
    EXPECT_LT(b.clock.now, 1000 + 30 * 100);  // 10 polls of 5 ms per attempt, not 250
}

TEST_F(ComDriver, RamBlockThatIsNotChosenIsRefused) {
    ComReadExtRam();  // lists empty
    EXPECT_EQ(Link().ComErr, kTrue);
    EXPECT_TRUE(b.comm.sent.isEmpty());
    EXPECT_EQ(b.comm.openCount, 0);
    b.host.lists[RamList::WrInRamFir] = 10;
    b.host.lists[RamList::WrInRamLast] = 5;
    ComWriteInRam();
    EXPECT_EQ(Link().ComErr, kTrue);
    EXPECT_TRUE(b.comm.sent.isEmpty());
}

// A peer that answers hello, enter and RAM reads of external RAM, except reads at `deafAt`.
std::vector<FakeComm::Arrival> RamPeer(const QByteArray& sent, qint64 now, int deafAt, uint8_t fill) {
    const int command = static_cast<uint8_t>(sent.at(1));
    QByteArray reply = QByteArray::fromHex(
        ComCode().RxCodeTable[CommandIndex(static_cast<uint8_t>(command))].mid(2).toLatin1());
    if (command == kCmdReadRam) {
        const int address = static_cast<uint8_t>(sent.at(7)) << 8 | static_cast<uint8_t>(sent.at(8));
        const int length = static_cast<uint8_t>(sent.at(9)) << 8 | static_cast<uint8_t>(sent.at(10));
        if (address == deafAt) return {};
        reply += sent.mid(6, 5) + QByteArray(length, static_cast<char>(fill)) + QByteArray(2, '\0');
    }
    return {{now + 5, reply}};
}

TEST_F(ComDriver, SplitRamReadThatFailsLeavesTheWholeBlockAsItWas) {
    ExtRamImage().fill(0x11);
    b.host.lists[RamList::RdExtRamFir] = 0;
    b.host.lists[RamList::RdExtRamLast] = 2815;
    b.comm.peer = [](const QByteArray& sent, qint64 now) {
        return RamPeer(sent, now, kRamReadChunkMax, 0xEE);
    };
    ComReadExtRam();
    EXPECT_EQ(Link().ComErr, kTrue);
    EXPECT_EQ(Link().ComTryCnt, 25);
    EXPECT_TRUE(std::all_of(ExtRamImage().begin(), ExtRamImage().end(), [](uint8_t v) { return v == 0x11; }));
    EXPECT_TRUE(b.host.shownRam.empty());
    EXPECT_EQ(b.host.extRamCaches, 0);

    // The same block read whole lands in one piece, shown and marked over the whole block.
    b.comm.peer = [](const QByteArray& sent, qint64 now) { return RamPeer(sent, now, -1, 0xEE); };
    ComReadExtRam();
    EXPECT_EQ(Link().ComErr, kFalse);
    EXPECT_TRUE(std::all_of(ExtRamImage().begin(), ExtRamImage().end(), [](uint8_t v) { return v == 0xEE; }));
    EXPECT_EQ(b.host.statusTexts.last(), QStringLiteral("Read Successful"));
    EXPECT_EQ(b.host.extRamCaches, 1);
}

}  // namespace
}  // namespace k6
