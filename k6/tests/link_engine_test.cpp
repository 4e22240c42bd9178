/*
 * Checks the engine that carries out serial scripts: text in which TX starts bytes to send, RX the
 * reply expected, VA a kept byte, and EN the end. ConvComCode takes the script apart and
 * ProtocolCom then runs it against a scripted peer on a fake clock, so waits of seconds cost no
 * real time. Tokens, kept bytes, error and stop flags all live in the state behind Link(), so a
 * test that runs several cases calls ResetLinkState between them. The last part opens ports and
 * compares the messages shown in three languages; one of its tests uses a real pseudo-terminal in
 * place of the fake.
 */
#include <gtest/gtest.h>

#include <array>

#include "k6/link/LinkHost.h"
#include "k6/link/LinkState.h"
#include "k6/link/modCommun.h"
#include "k6/tests/ScriptedDialogs.h"
#include "k6/tests/link_fakes.h"
#include "k6/texts/SoftFaceText.h"
#include "sim/pty/PtyPair.h"

namespace k6 {
namespace {

using test::FakeComm;
using test::LinkBench;

QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

// A peer that answers every block with one fixed reply after `delayMs`.
auto Answer(const QByteArray& reply, qint64 delayMs = 10) {
    // Captured by value, because the peer is called later, when a temporary passed as the reply is
    // gone.
    return [reply, delayMs](const QByteArray&, qint64 now) {
        return std::vector<FakeComm::Arrival>{{now + delayMs, reply}};
    };
}

TEST(ComEngineText, SumsAndHexTexts) {
    struct Case {
        const char* text;
        uint8_t hi, lo;
    };
    const Case sums[] = {
        {"TX5A31", 0x5B, 0x30},  // 0x5AA5 + 0x5A + 0x31
        {"", 0x5A, 0xA5},
        {"5ATX31TX", 0x5B, 0x30},  // "TX" counts nowhere
    };
    for (const Case& c : sums) {
        // CalcComSum returns nothing here; it leaves the 16-bit sum in Link() as a high and a low
        // byte. An empty text gives the starting value 0x5AA5.
        CalcComSum(QString::fromLatin1(c.text));
        EXPECT_EQ(Link().ComSumHi, c.hi) << c.text;
        EXPECT_EQ(Link().ComSumLo, c.lo) << c.text;
    }
    // The sum wraps modulo 65536: 0x5AA5 + 166 * 0xFF = 0xFFFF, one more 0x01 gives 0x0000.
    QString wrap = QStringLiteral("TX");
    for (int i = 0; i < 166; ++i) wrap += QStringLiteral("FF");
    CalcComSum(wrap + QStringLiteral("01"));
    EXPECT_EQ(Link().ComSumHi, 0x00);
    EXPECT_EQ(Link().ComSumLo, 0x00);

    EXPECT_EQ(ByteToHex2(0), QStringLiteral("00"));
    EXPECT_EQ(ByteToHex2(5), QStringLiteral("05"));
    EXPECT_EQ(ByteToHex2(0xA0), QStringLiteral("A0"));
    EXPECT_EQ(ByteToHex2(255), QStringLiteral("FF"));
    EXPECT_EQ(TokenValue(QStringLiteral("5a")), 0x5A);
    // Reading stops at the first character that is not a hex digit, so "5G" counts as 5 and "RX"
    // as 0.
    EXPECT_EQ(TokenValue(QStringLiteral("5G")), 0x05);
    EXPECT_EQ(TokenValue(QStringLiteral("RX")), 0x00);
    EXPECT_EQ(TokenValue(QStringLiteral("F")), 0x0F);
}

TEST(ComEngineText, PollBudgetByFailedAttempts) {
    // The pairs follow 250 + 10 * attempts, with 50 more for those at 3, 9, 20, 23 and 24: 23
    // attempts give 250 + 230 + 50 = 530, while 25 fall back to 250 + 250 = 500.
    const std::pair<int, int> cases[] = {{0, 250},  {1, 260},  {2, 270},  {3, 330},  {9, 390},  {10, 350},
                                         {12, 370}, {19, 440}, {20, 500}, {23, 530}, {24, 540}, {25, 500}};
    for (auto [attempts, budget] : cases) EXPECT_EQ(ReplyPollBudget(attempts, false), budget) << attempts;
    // Probing sets the budget to 10 polls whatever the number of failed attempts.
    EXPECT_EQ(ReplyPollBudget(0, true), 10);
    EXPECT_EQ(ReplyPollBudget(23, true), 10);
}

class ComEngine : public ::testing::Test {
protected:
    LinkBench b;
    void run(const QString& script) {
        // Has to come first: ProtocolCom takes no script and works on the tokens left in the
        // shared state.
        ConvComCode(script);
        ProtocolCom();
    }
};

TEST_F(ComEngine, EnOnlySendsNothingAndKeepsComErr) {
    // Set beforehand to show that a script without frames leaves the flag alone instead of
    // reporting success, though the settings text is still shown.
    Link().ComErr = kTrue;
    run(QStringLiteral("EN"));
    EXPECT_TRUE(b.comm.sent.isEmpty());
    EXPECT_EQ(Link().ComErr, kTrue);
    EXPECT_EQ(b.host.bpsText, QStringLiteral("9600,n,8,2"));
}

TEST_F(ComEngine, FrameWithoutReplyIsSentWithoutWaiting) {
    const qint64 start = b.clock.now;
    run(QStringLiteral("TX5A3174EN"));
    ASSERT_EQ(b.comm.sent.size(), 1);
    EXPECT_EQ(b.comm.sent[0], Hex("5a3174"));
    EXPECT_EQ(Link().ComErr, kFalse);
    // Without an RX part there is no reply to poll for, so the fake clock must not have moved.
    EXPECT_EQ(b.clock.now, start);
}

TEST_F(ComEngine, KeepsVariableBytesAndSendsThemOn) {
    int frame = 0;
    b.comm.peer = [&](const QByteArray&, qint64 now) {
        ++frame;
        const QByteArray reply = frame == 1 ? Hex("5a13c1c2c3ee") : Hex("5a23");  // extra byte 0xEE ignored
        return std::vector<FakeComm::Arrival>{{now + 20, reply}};
    };
    // Both directions draw on one run of positions. The first reply fills positions 1 to 3, the VA
    // tokens of the second frame move on to 4 to 6, which still hold zero, and so 5a32 is followed
    // by three zero bytes rather than by c1c2c3.
    run(QStringLiteral("TX5A31RX5A13VAVAVATX5A32VAVAVARX5A23EN"));
    EXPECT_EQ(Link().ComErr, kFalse);
    ASSERT_EQ(b.comm.sent.size(), 2);
    EXPECT_EQ(b.comm.sent[1], Hex("5a32000000"));  // VA in a send part takes the next kept positions
    EXPECT_EQ(Link().RxDatBuf[0], 0xC1);
    EXPECT_EQ(Link().RxDatBuf[1], 0xC2);
    EXPECT_EQ(Link().RxDatBuf[2], 0xC3);
    // The next free position, counted from 1: six VA tokens were used, so it stands at 7, while
    // RxDatBuf is indexed from 0.
    EXPECT_EQ(Link().ComVaPos, 7);
}

TEST_F(ComEngine, VaInSendPartSendsTheKeptByte) {
    // Put there before the run, which shows that starting a script sets the position back to the
    // first byte but does not clear the buffer.
    Link().RxDatBuf[0] = 0x77;
    run(QStringLiteral("TX5AVA01EN"));
    ASSERT_EQ(b.comm.sent.size(), 1);
    EXPECT_EQ(b.comm.sent[0], Hex("5a7701"));
}

TEST_F(ComEngine, MismatchStopsTheRunAndShowsTheStopBox) {
    b.comm.peer = Answer(Hex("5a11aa00bb"));
    // The first VA takes any byte, here 0x5A; the fixed 5A after it then meets 0x11 and the
    // comparison ends there, although the reply has the right length.
    run(QStringLiteral("TX31RXVA5AVAVAVATX32EN"));
    EXPECT_EQ(Link().ComErr, kTrue);
    EXPECT_EQ(b.comm.sent.size(), 1);  // the second frame is never sent
    EXPECT_EQ(Link().RxDatBuf[0], 0x5A);
    EXPECT_EQ(Link().ComVaPos, 2);  // positions after the mismatch stay unstored
    EXPECT_EQ(b.commun.stopShown, 1);
}

// Replies that arrive at a given poll: one poll is DelayNms(1) (3 ms) and a 2 ms sleep.
TEST_F(ComEngine, ReplyWaitFollowsThePollRules) {
    struct Case {
        const char* what;
        qint16 tryCnt;
        qint16 probing;
        std::vector<std::pair<int, QByteArray>> arrivals;  // at poll, bytes
        qint16 expectedErr;
    };
    const QByteArray whole = Hex("5a13a1a2");
    // In the two cases around poll 100 the reply comes in two parts. A first byte at poll 99 with
    // the rest at 100 passes, and the same pair one poll later fails, although a reply arriving
    // whole may come as late as poll 250. Four single bytes, 40 polls apart, also pass, with the
    // last at poll 160.
    const Case cases[] = {
        {"whole at the last poll of 250", 0, 0, {{250, whole}}, kFalse},
        {"whole one poll too late", 0, 0, {{251, whole}}, kTrue},
        {"budget grows with attempts", 23, 0, {{530, whole}}, kFalse},
        {"first bytes at poll 100 survive", 0, 0, {{99, whole.left(1)}, {100, whole.mid(1)}}, kFalse},
        {"first bytes at poll 101 fail", 0, 0, {{100, whole.left(1)}, {101, whole.mid(1)}}, kTrue},
        {"pieces keep the wait alive",
         0,
         0,
         {{40, whole.left(1)}, {80, whole.mid(1, 1)}, {120, whole.mid(2, 1)}, {160, whole.mid(3)}},
         kFalse},
        {"probing waits 10 polls", 0, kTrue, {{10, whole}}, kFalse},
        {"probing fails at 11", 7, kTrue, {{11, whole}}, kTrue},
    };
    for (const Case& c : cases) {
        // Comes before the two assignments so that it cannot undo them, and clears the error and
        // kept bytes of the case before.
        ResetLinkState();
        Link().ComTryCnt = c.tryCnt;
        Link().ComProbing = c.probing;
        b.comm.peer = [&c](const QByteArray&, qint64 now) {
            std::vector<FakeComm::Arrival> out;
            // Turns a poll number into a time at 5 ms per poll: poll 250 is 1250 ms after the
            // frame was sent, and poll 251 is 1255 ms.
            for (const auto& [poll, bytes] : c.arrivals) out.push_back({now + 5 * poll, bytes});
            return out;
        };
        run(QStringLiteral("TX31RX5A13VAVAEN"));
        EXPECT_EQ(Link().ComErr, c.expectedErr) << c.what;
        if (c.expectedErr == kFalse) {
            // The last byte of the reply, so it is right only if the whole reply was taken in.
            EXPECT_EQ(Link().RxDatBuf[1], 0xA2) << c.what;
        }
    }
}

TEST_F(ComEngine, StopRequestsEndTheRunBeforeTheNextFrame) {
    // ExitTryCom set before the run: nothing is sent.
    Link().ExitTryCom = kTrue;
    b.comm.peer = Answer(Hex("5a13"), 0);
    run(QStringLiteral("TX31RX5A13EN"));
    EXPECT_TRUE(b.comm.sent.isEmpty());
    EXPECT_EQ(Link().ComErr, kTrue);

    // Set while the first reply comes in whole: that reply counts, nothing more goes out.
    ResetLinkState();
    b.comm.sent.clear();
    b.comm.peer = [](const QByteArray&, qint64 now) {
        // Set while the frame is being sent, with the reply due at the same moment, so the request
        // is already pending when the bytes are read.
        Link().ExitTryCom = kTrue;
        return std::vector<FakeComm::Arrival>{{now, Hex("5a13")}};
    };
    run(QStringLiteral("TX31RX5A13TX32RX5A23EN"));
    EXPECT_EQ(b.comm.sent.size(), 1);
    EXPECT_EQ(Link().ComErr, kTrue);

    // Set while bytes are missing: the wait ends at the next poll.
    ResetLinkState();
    b.comm.sent.clear();
    // 1000 ms lies within the 250 polls of 5 ms, or 1250 ms, that a first attempt waits. Without
    // the stop this reply would arrive in time, so the error can only come from the request.
    b.comm.peer = Answer(Hex("5a13"), 1000);
    const qint64 start = b.clock.now;
    b.clock.onEvents = [&] {
        if (b.clock.now - start >= 50) Link().ExitTryCom = kTrue;
    };
    run(QStringLiteral("TX31RX5A13EN"));
    EXPECT_EQ(Link().ComErr, kTrue);
    // The request comes at about 50 ms; the margin leaves room for a few polls of 5 ms but not for
    // waiting until the reply.
    EXPECT_LT(b.clock.now - start, 70);

    // The "Stop Com" box ends the wait the same way.
    ResetLinkState();
    // Must go before the next part: 50 ms have long passed on the clock, so the callback would set
    // ExitTryCom again and hide whether the ticked box alone stops the run.
    b.clock.onEvents = nullptr;
    b.host.stopTicked = true;
    b.comm.sent.clear();
    run(QStringLiteral("TX31RX5A13EN"));
    EXPECT_TRUE(b.comm.sent.isEmpty());
    EXPECT_EQ(Link().ComErr, kTrue);
}

TEST_F(ComEngine, ScriptsOverTheLimitsAreRefusedUnsent) {
    // Builds one frame without its EN, so that frames can be joined into a longer script. With no
    // reply tokens the RX is left out as well, and the frame needs no peer to answer it.
    const auto frame = [](int sendBytes, int replyTokens, const QString& replyToken) {
        QString s = QStringLiteral("TX");
        for (int i = 0; i < sendBytes; ++i) s += QStringLiteral("00");
        if (replyTokens > 0) s += QStringLiteral("RX");
        for (int i = 0; i < replyTokens; ++i) s += replyToken;
        return s;
    };
    struct Case {
        const char* what;
        QString script;
        bool refused;
    };
    // The first two cases lie on either side of the limit for one frame. Their scripts have 3006
    // and 3008 characters, well under 4000, so the number of bytes decides and not the length of
    // the text.
    const Case cases[] = {
        {"1501 send bytes fit", frame(1501, 0, {}) + QStringLiteral("EN"), false},
        {"1502 send bytes", frame(1502, 0, {}) + QStringLiteral("EN"), true},
        {"1502 expected tokens", frame(1, 1502, QStringLiteral("00")) + QStringLiteral("EN"), true},
        {"2001 kept bytes",
         frame(1, 1000, QStringLiteral("VA")) + frame(1, 1001, QStringLiteral("VA")) + QStringLiteral("EN"),
         true},
        {"over 4000 characters", QString(4002, QLatin1Char('0')), true},
    };
    for (const Case& c : cases) {
        ResetLinkState();
        b.comm.sent.clear();
        run(c.script);
        // Covers both outcomes: a refused script must send nothing at all, not even a first frame
        // that would fit, and an accepted one must send.
        EXPECT_EQ(b.comm.sent.isEmpty(), c.refused) << c.what;
        if (c.refused) {
            EXPECT_EQ(Link().ComErr, kTrue) << c.what;
        }
    }
}

TEST_F(ComEngine, ShorterScriptEndsAtItsOwnEn) {
    run(QStringLiteral("TX01TX02TX03EN"));
    b.comm.sent.clear();
    run(QStringLiteral("TX09EN"));  // tokens of the longer script stay behind its "EN"
    ASSERT_EQ(b.comm.sent.size(), 1);
    EXPECT_EQ(b.comm.sent[0], Hex("09"));
}

TEST_F(ComEngine, OutputThatNeverDrainsFailsTheFrame) {
    b.comm.stuckOutput = true;
    // The reply would match, so the failure comes from the output that does not drain and not from
    // a silent peer.
    b.comm.peer = Answer(Hex("5a13"));
    const qint64 start = b.clock.now;
    run(QStringLiteral("TX5A31RX5A13TX5A32EN"));
    EXPECT_EQ(Link().ComErr, kTrue);
    EXPECT_EQ(b.comm.sent.size(), 1);
    // With 8 data bits and 2 stop bits a byte takes 11 bits on the line, so the two bytes of the
    // frame take 22 / 9600 s, about 2.3 ms.
    EXPECT_LT(b.clock.now - start, 1100);  // 2 x 2.3 ms on the line at 9600 baud, and a second
}

TEST_F(ComEngine, ReservedFrequencyTokensAreSkipped) {
    // RF and the three tokens after it put nothing on the line, and the run goes on with the TX
    // that follows.
    run(QStringLiteral("RF010203TX07EN"));
    ASSERT_EQ(b.comm.sent.size(), 1);
    EXPECT_EQ(b.comm.sent[0], Hex("07"));
}

TEST_F(ComEngine, DelayWaitsTwoMillisecondsMore) {
    for (int n : {0, 1, 10}) {
        const qint64 start = b.clock.now;
        DelayNms(n);
        // Even a delay of 0 takes 2 ms. The poll times used above rest on this: DelayNms(1) takes
        // 3 ms, and with the 2 ms sleep a poll takes 5 ms.
        EXPECT_EQ(b.clock.now - start, n + 2) << n;
    }
}

TEST_F(ComEngine, OpenComUsesTheCurrentPortOrShowsTheDialog) {
    test::ScriptedDialogs messages;
    test::FakePortDialog dialog;
    Link().CurrentPort = 7;
    OpenCom();
    EXPECT_EQ(Link().ComOpenFailed, kFalse);
    EXPECT_EQ(b.comm.commPort(), 7);
    EXPECT_TRUE(b.comm.portOpen());
    CloseCom();
    EXPECT_FALSE(b.comm.portOpen());

    // Whatever kept the port closed is told once, in the user's language, naming the port and its
    // device, before the dialog; the system's own words stand where no kind says more, and a
    // failure without them still gives a reason.
    qputenv("K6_COM7", "/dev/ttyUSB7");
    using Kind = PortOpenFailure::Kind;
    struct Case {
        const char* what;
        // The kind, the group that would give access, and the system's own words, in that order.
        PortOpenFailure failure;
        // In the same order as the languages array below, which shares its index.
        std::array<const char*, 3> told;  // simplified Chinese, traditional Chinese, English
    };
    // The system's words are given in most cases but must show up only for Kind::Other; the other
    // kinds have a sentence of their own. NoAccess has two, depending on whether a group is named.
    const Case cases[] = {
        {"no such device",
         {Kind::NoDevice, {}, "No such file or directory"},
         {"无法打开COM7 (/dev/ttyUSB7)：设备不存在。请检查连接线，或选择其他端口。",
          "無法開啟COM7 (/dev/ttyUSB7)：裝置不存在。請檢查連接線，或選擇其他通訊埠。",
          "Cannot open COM7 (/dev/ttyUSB7): no such device. Check the cable, or choose another port."}},
        {"not a serial port",
         {Kind::NotSerialPort, {}, "Inappropriate ioctl for device"},
         {"COM7 (/dev/ttyUSB7)不是串口：请选择其他端口。",
          "COM7 (/dev/ttyUSB7)不是序列埠：請選擇其他通訊埠。",
          "COM7 (/dev/ttyUSB7) is not a serial port: choose another port."}},
        {"no rights, a group to join",
         {Kind::NoAccess, "dialout", "Permission denied"},
         {"无权访问COM7 (/dev/ttyUSB7)：请把你的用户加入“dialout”组（sudo usermod -aG dialout "
          "$USER），然后重新登录。",
          "無權存取COM7 (/dev/ttyUSB7)：請把你的使用者加入「dialout」群組（sudo usermod -aG dialout "
          "$USER），然後重新登入。",
          "No access to COM7 (/dev/ttyUSB7): add your user to the group 'dialout' (sudo usermod -aG dialout "
          "$USER) and log in again."}},
        {"no rights, nobody to join",
         {Kind::NoAccess, {}, "Permission denied"},
         {"无权访问COM7 (/dev/ttyUSB7)：请向管理员申请它的读写权限。",
          "無權存取COM7 (/dev/ttyUSB7)：請向管理員申請它的讀寫權限。",
          "No access to COM7 (/dev/ttyUSB7): ask the administrator for read and write rights to it."}},
        {"in use",
         {Kind::InUse, {}, "Permission error while locking the device"},
         {"COM7 (/dev/ttyUSB7)正被其他程序占用：请关闭该程序或选择其他端口。",
          "COM7 (/dev/ttyUSB7)正被其他程式佔用：請關閉該程式或選擇其他通訊埠。",
          "COM7 (/dev/ttyUSB7) is in use by another program: close that program or choose another port."}},
        {"settings refused",
         {Kind::SettingsRefused, {}, "Unsupported operation"},
         {"COM7 (/dev/ttyUSB7)不接受设置“19200,n,8,2”：请选择其他端口。",
          "COM7 (/dev/ttyUSB7)不接受設定「19200,n,8,2」：請選擇其他通訊埠。",
          "COM7 (/dev/ttyUSB7) does not take the settings \"19200,n,8,2\": choose another port."}},
        {"anything else",
         {Kind::Other, {}, "Input/output error"},
         {"无法打开COM7 (/dev/ttyUSB7)：Input/output error",
          "無法開啟COM7 (/dev/ttyUSB7)：Input/output error",
          "Cannot open COM7 (/dev/ttyUSB7): Input/output error"}},
        {"anything else, without the system's words",
         {Kind::Other, {}, {}},
         {"无法打开COM7 (/dev/ttyUSB7)，系统未说明原因：请选择其他端口。",
          "無法開啟COM7 (/dev/ttyUSB7)，系統未說明原因：請選擇其他通訊埠。",
          "Cannot open COM7 (/dev/ttyUSB7), and the system gives no reason: choose another port."}},
        {"no kind at all",
         {Kind::None, {}, {}},
         {"无法打开COM7 (/dev/ttyUSB7)，系统未说明原因：请选择其他端口。",
          "無法開啟COM7 (/dev/ttyUSB7)，系統未說明原因：請選擇其他通訊埠。",
          "Cannot open COM7 (/dev/ttyUSB7), and the system gives no reason: choose another port."}},
    };
    // The message for refused settings quotes the settings in force, so they must be set before
    // that case runs.
    ASSERT_TRUE(b.comm.setSettings(QStringLiteral("19200,n,8,2")));
    b.comm.openFails = true;
    const int languages[] = {kLangSimplifiedChinese, kLangTraditionalChinese, kLangEnglish};
    for (std::size_t l = 0; l < std::size(languages); ++l) {
        CurrentLanguage() = languages[l];
        // Loads the texts again after the change of language; without it the messages would still
        // be those of the language before.
        InitSoftFaceTexts();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", language " << languages[l]);
            messages.shownTexts.clear();
            dialog.shown = 0;
            // -1 means the dialog never ran its action, which differs from 0, a dialog shown
            // before any message.
            qsizetype toldBeforeDialog = -1;
            // Counts the messages at the moment the dialog appears, which proves the order and not
            // just that both were shown. It is set anew for each case because it refers to a
            // variable of this pass.
            dialog.userAction = [&] { toldBeforeDialog = messages.shownTexts.size(); };
            b.comm.openFailureGiven = c.failure;
            OpenCom();
            EXPECT_EQ(Link().ComOpenFailed, kTrue);
            EXPECT_TRUE(Link().ComOpenFailureTold);
            EXPECT_EQ(dialog.shown, 1);
            EXPECT_EQ(toldBeforeDialog, 1);
            EXPECT_EQ(messages.shownTexts, QStringList{QString::fromUtf8(c.told[l])});
        }
    }
    qunsetenv("K6_COM7");

    b.comm.openFails = false;
    // A successful open must clear both flags, which the failures above left set.
    OpenCom();
    EXPECT_EQ(Link().ComOpenFailed, kFalse);
    EXPECT_FALSE(Link().ComOpenFailureTold);
}

// A real port that refuses the settings asked of it (a pseudo-terminal keeps no parity): told in
// each language as a refused setting that names the settings, with the port left closed and the
// dialog offered.
TEST_F(ComEngine, RefusedSettingOfARealPortIsToldInTheUsersLanguage) {
    // Declared before the port, so it is destroyed after it and the device outlives its user.
    sim::PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    qputenv("K6_COM7", pty.slaveName().toLocal8Bit());
    MSComm comm;
    // Accepted, because the port is still closed and the text is only stored; the device refuses
    // the parity when OpenCom applies it.
    ASSERT_TRUE(comm.setSettings(QStringLiteral("9600,e,8,2")));
    // Puts the real port in the place of the bench's fake for this test.
    SetComCommun(&comm);
    test::ScriptedDialogs messages;
    test::FakePortDialog dialog;
    Link().CurrentPort = 7;
    const QString port = QStringLiteral("COM7 (%1)").arg(pty.slaveName());
    const std::pair<int, const char*> cases[] = {
        {kLangSimplifiedChinese, "%1不接受设置“9600,e,8,2”：请选择其他端口。"},
        {kLangTraditionalChinese, "%1不接受設定「9600,e,8,2」：請選擇其他通訊埠。"},
        {kLangEnglish, "%1 does not take the settings \"9600,e,8,2\": choose another port."},
    };
    for (const auto& [language, told] : cases) {
        SCOPED_TRACE(testing::Message() << "language " << language);
        CurrentLanguage() = language;
        InitSoftFaceTexts();
        messages.shownTexts.clear();
        dialog.shown = 0;
        OpenCom();
        EXPECT_EQ(Link().ComOpenFailed, kTrue);
        EXPECT_EQ(comm.openFailure().kind, PortOpenFailure::Kind::SettingsRefused);
        EXPECT_FALSE(comm.portOpen());
        EXPECT_EQ(dialog.shown, 1);
        // The expected text holds %1 where the port and its device go, since the name of the
        // pseudo-terminal is known only at run time.
        EXPECT_EQ(messages.shownTexts, QStringList{QString::fromUtf8(told).arg(port)});
    }
    // The port is a local variable, so the link must let go of it before the test returns and
    // destroys it.
    SetComCommun(nullptr);
    qunsetenv("K6_COM7");
}

TEST_F(ComEngine, StatusGoesToBothLabels) {
    // One call has to reach both the host and the second window, each exactly once.
    ShowComStatus(QStringLiteral("Reading... 50 %"));
    EXPECT_EQ(b.host.statusTexts, QStringList{QStringLiteral("Reading... 50 %")});
    EXPECT_EQ(b.commun.texts, QStringList{QStringLiteral("Reading... 50 %")});
}

}  // namespace
}  // namespace k6
