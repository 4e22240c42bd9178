/*
 * Runs the link's identification, memory, flash and RAM transfers against a radio emulator on a
 * pseudo-terminal and compares what arrives on each side. The fixture starts the emulator, names
 * its terminal as the serial port and supplies a recording host, message sink and dialogs. A test
 * loads the emulator or the program's images, ticks pages or sets list positions on the host, and
 * then makes one blocking call that takes its input from that shared state. Results are read back
 * from the link state, the images, the host's status texts and the emulator's frame log. The last
 * test does the same through the main window instead of the fixture.
 */
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "k6/link/ComDriver.h"
#include "k6/link/ComFrames.h"
#include "k6/link/FlashTransfer.h"
#include "k6/link/Images.h"
#include "k6/link/Profile.h"
#include "k6/link/RadioConstants.h"
#include "k6/link/RamTransfer.h"
#include "k6/service/frmMain.h"
#include "k6/state/ProgramState.h"
#include "k6/tests/ImageBytes.h"
#include "k6/tests/ScriptedDialogs.h"
#include "k6/tests/Waits.h"
#include "k6/tests/link_fakes.h"
#include "k6/texts/SoftFaceText.h"
#include "sim/k6radio/PlausibleRadio.h"
#include "sim/k6radio/RadioEmulator.h"

namespace k6 {
namespace {

using test::ImagePage;
using test::RandomBytes;

// The fixture writes this number out again in the variable name K6_COM16, so changing one means
// changing the other.
constexpr int kPort = 16;
// Nine pages, with 58 left out between 57 and 59. The gap shows that a transfer follows the ticks
// and not a range, and the progress percentages expected below depend on the count of nine.
const std::vector<int> kUserPages{50, 51, 52, 53, 54, 55, 56, 57, 59};

// The real serial control, keeping each block the link hands it: what the program sent, whether
// or not the radio's thread read it before the next attempt cleared the port.
class SentKeepingComm : public MSComm {
public:
    void output(const QByteArray& bytes) override {
        sent.append(bytes);
        MSComm::output(bytes);
    }
    QList<QByteArray> sent;
};

// The link against the radio emulator over a pty, through the real serial control.
class RadioLink : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, though TearDown still does. The
    // terminal's name is only asked for once the emulator has started.
    void SetUp() override {
        CurrentLanguage() = kLangEnglish;
        InitSoftFaceTexts();
        InitComCode();
        BuildPageScrTables();
        ASSERT_TRUE(radio.start());
        emu::FillPlausibleRadio(radio);
        qputenv("K6_COM16", radio.slaveName().toLocal8Bit());
        Link().CurrentPort = kPort;
        comm.setSettings(QStringLiteral("9600,n,8,2"));
    }
    void TearDown() override {
        radio.stop();
        qunsetenv("K6_COM16");
        State().reset();
    }
    // Only adds ticks. Each test gets a new fixture, and with it a new host, so ticks do not carry
    // over from one test to the next.
    void tick(const std::vector<int>& pages) {
        for (int p : pages) host.ticked[p] = true;
    }
    // Copies the matching frames in log order, so at(0) is the first one sent and back() the
    // latest. The log keeps growing through a test unless clearLog() is called, and counts taken
    // late include earlier transfers.
    std::vector<emu::RadioFrame> framesOf(uint8_t command) {
        std::vector<emu::RadioFrame> out;
        for (const emu::RadioFrame& f : radio.log())
            if (f.command == command) out.push_back(f);
        return out;
    }

    emu::RadioEmulator radio;
    SentKeepingComm comm;
    // Built from comm, so comm has to be declared before it. Members are destroyed in reverse
    // order, which lets the control outlive the host.
    test::FakeHost host{comm};
    test::RecordingCommun commun;
    test::ScriptedDialogs dialogs;
};

// Runs each way to pass or be refused through one emulator. The flag in RAM is expected to be read
// only when neither the mode, the date nor the dealer marker has settled the matter.
TEST_F(RadioLink, IdentificationPassesAndRefuses) {
    const QByteArray lateId = QByteArray::fromHex("10400668660000000066");  // date byte 0x40 > threshold
    const QByteArray dealer(reinterpret_cast<const char*>(kDealerMarker.data()), 6);
    struct Case {
        const char* what;
        qint16 userMode;
        QByteArray id;
        QByteArray marker;
        uint8_t firmFlag;
        bool passes;
        bool readsFlag;
    };
    const Case cases[] = {
        {"supported date", kTrue, emu::PlausibleRadioId(), QByteArray(6, '\xFF'), 0x00, true, false},
        {"late radio, flag clear", kTrue, lateId, QByteArray(6, '\xFF'), 0x00, false, true},
        {"late radio, flag set", kTrue, lateId, QByteArray(6, '\xFF'), 0xFF, true, true},
        {"late radio with dealer marker", kTrue, lateId, dealer, 0x00, true, false},
        {"factory mode", kFalse, lateId, QByteArray(6, '\xFF'), 0x00, true, false},
    };
    for (const Case& c : cases) {
        // The reset makes every row start from the same link state, so port and mode are set again
        // after it. Without clearing the log and the texts, a row could pass on what an earlier
        // one left.
        ResetLinkState();
        Link().CurrentPort = kPort;
        Link().UserRdWrMode = c.userMode;
        radio.setRadioId(c.id);
        radio.setMarker(c.marker);
        radio.setFirmFlag(c.firmFlag);
        radio.clearLog();
        dialogs.shownTexts.clear();
        commun.texts.clear();

        ComIdentifyRadio();
        EXPECT_EQ(Link().ComErr, c.passes ? kFalse : kTrue) << c.what;
        bool flagRead = false;
        // The flag is recognised by its address, 0x00F1, because other RAM reads may be in the log
        // as well.
        for (const emu::RadioFrame& f : framesOf(emu::kReadRam)) flagRead = flagRead || f.address == 0x00F1;
        EXPECT_EQ(flagRead, c.readsFlag) << c.what;
        if (c.passes) {
            EXPECT_TRUE(dialogs.shownTexts.isEmpty()) << c.what;
            // The identity fills bytes 0 to 9 of the buffer and the marker bytes 12 to 17, hence
            // 18 bytes. Bytes 10 and 11 are not compared.
            const QByteArray kept(reinterpret_cast<const char*>(Link().RxDatBuf.data()), 18);
            EXPECT_EQ(kept.left(10), c.id) << c.what;  // RadioId stays in place after the flag read
            EXPECT_EQ(kept.mid(12, 6), c.marker) << c.what;
        } else {
            EXPECT_EQ(dialogs.shownTexts, QStringList{SoftFaceText(69)}) << c.what;
            EXPECT_EQ(dialogs.shownTitles, QStringList{QStringLiteral("Notice")}) << c.what;
            EXPECT_TRUE(commun.texts.contains(SoftFaceText(69))) << c.what;
        }
        // The port has to be closed again after a refusal as well as after a pass.
        EXPECT_FALSE(comm.portOpen()) << c.what;
        dialogs.shownTitles.clear();
    }
}

TEST_F(RadioLink, MemoryReadAndLiveAdjustment) {
    radio.setExtRam(0x0100, QByteArray::fromHex("a1b2c3d4"));
    // Address and length go in as hexadecimal text, so "0100" reaches the bytes placed at 0x0100
    // and "0004" asks for the four of them.
    ComReadMemory(QStringLiteral("85"), QStringLiteral("0100"), QStringLiteral("0004"), 4);
    ASSERT_EQ(Link().ComErr, kFalse);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(Link().RxDatBuf.data()), 4),
              QByteArray::fromHex("a1b2c3d4"));
    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Communication success"));

    struct Case {
        qint16 fineTune;
        uint8_t value;
        const char* payload;
    };
    // The adjusted value is the third payload byte: 0x42 gives dcdc42 with fine tuning on, and 7
    // gives 2a2a07 with it off. The log is cleared for each row so that exactly two control frames
    // are expected, the value and then the end of the session.
    for (const Case& c : {Case{1, 0x42, "dcdc42"}, Case{0, 7, "2a2a07"}}) {
        radio.clearLog();
        ComSendAdjValue(c.fineTune, c.value);
        ASSERT_EQ(Link().ComErr, kFalse) << c.payload;
        const std::vector<emu::RadioFrame> control = framesOf(emu::kControl);
        ASSERT_EQ(control.size(), 2u) << c.payload;
        EXPECT_EQ(control[0].bytes.mid(9, 3), QByteArray::fromHex(c.payload));
        EXPECT_EQ(control[1].bytes.mid(9, 3),
                  QByteArray(reinterpret_cast<const char*>(kEndSessionPayload.data()), 3));  // session ended
        // Holds only if the log has frames and the closing frame carries no rejection text, which
        // means that the emulator accepted it.
        EXPECT_FALSE(radio.log().empty() || !control[1].rejected.isEmpty());
    }
}

TEST_F(RadioLink, ReadOfTheUserPagesBringsThemByteForByte) {
    // Fills all 14 pages from 50 to 63, the unticked ones too, so that a page read without a tick
    // would show up as random bytes where zeros are expected.
    const QByteArray data = RandomBytes(14 * 1024);
    radio.setFlash(50 * 1024, data);
    tick(kUserPages);
    ComReadFlash();
    ASSERT_EQ(Link().ComErr, kFalse);
    for (int p = 50; p < 64; ++p) {
        const bool read = std::find(kUserPages.begin(), kUserPages.end(), p) != kUserPages.end();
        // Page p starts at (p - 50) * 1024 in the data; page 52, for example, is at 2048. Pages
        // without a tick must still be zero in the image.
        EXPECT_EQ(ImagePage(p), read ? data.mid((p - 50) * 1024, 1024) : QByteArray(1024, '\0')) << p;
    }
    EXPECT_EQ(Link().ComPercent, 100);
    EXPECT_EQ(framesOf(emu::kReadDataPage).size(), kUserPages.size());
    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Read Successful"));
    EXPECT_TRUE(host.statusTexts.contains(QStringLiteral("Reading...10 %")));  // 1 of 10
    EXPECT_EQ(host.colors[50], QColor(255, 0, 255));
    EXPECT_EQ(host.colors[0], QColor(255, 255, 0));
    EXPECT_EQ(Link().ComRunning, kFalse);
}

TEST_F(RadioLink, WriteOfDataPagesUsesTheDataCommandAndClosesWithHello) {
    const QByteArray data = RandomBytes(14 * 1024);
    std::copy(data.begin(), data.end(), FlashImage().begin() + 50 * 1024);
    tick(kUserPages);
    Link().BaudIndex = kBaudEntry9600;
    ComWriteFlash();
    ASSERT_EQ(Link().ComErr, kFalse);
    for (int p : kUserPages) EXPECT_EQ(radio.flash(p * 1024, 1024), ImagePage(p)) << p;
    // Page 58 has random bytes in the image but no tick, so the radio's copy must stay at 0xFF.
    EXPECT_EQ(radio.flash(58 * 1024, 1024), QByteArray(1024, '\xFF'));

    std::vector<uint8_t> commands;
    for (const emu::RadioFrame& f : radio.log()) commands.push_back(f.command);
    // The whole conversation is compared in order: hello, enter, nine data pages, a second hello
    // and one control frame, 13 frames in all. An extra retry would fail this too.
    std::vector<uint8_t> expected{emu::kHello, emu::kEnter};
    expected.insert(expected.end(), kUserPages.size(), emu::kWriteDataPage);
    expected.insert(expected.end(), {emu::kHello, emu::kControl});
    EXPECT_EQ(commands, expected);
    EXPECT_EQ(framesOf(emu::kControl).at(0).subCode, 0x11);

    QStringList progress;
    for (const QString& s : host.statusTexts)
        if (s.startsWith(QStringLiteral("Writing..."))) progress << s.mid(10);
    // The figures fit eleven steps for nine pages: 1 of 11 is 9 %, 10 of 11 is 90.9 and shows as
    // 91 %, and the last is 100 %.
    EXPECT_EQ(progress.first(), QStringLiteral("9 %"));
    EXPECT_EQ(progress.at(progress.size() - 2), QStringLiteral("91 %"));
    EXPECT_EQ(progress.last(), QStringLiteral("100 %"));
    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Write Successful"));
    EXPECT_EQ(host.writeRightCount, 1);
    EXPECT_EQ(host.baudEntry, kBaudEntry9600);
    EXPECT_TRUE(host.enabled[0] && host.enabled[63]);  // locked boxes free again
}

TEST_F(RadioLink, WriteWithSoftwarePagesSkipsTheBootAreaAndClosesWithSubCode00) {
    const QByteArray data = RandomBytes(64 * 1024);
    std::copy(data.begin(), data.end(), FlashImage().begin());
    // Pages 0 and 3 are ticked but must not be sent, while 6 is the lowest one expected. Page 62
    // lies between two software pages and must still go out with the data command.
    tick({0, 3, 6, 10, 49, 62, 63});
    ComWriteFlash();
    ASSERT_EQ(Link().ComErr, kFalse);
    std::vector<std::pair<uint8_t, int>> pages;
    // Frames that carry no page have a negative page number and are left out, which leaves just
    // the page writes in the order sent.
    for (const emu::RadioFrame& f : radio.log())
        if (f.page >= 0) pages.push_back({f.command, f.page});
    const std::vector<std::pair<uint8_t, int>> expected{{emu::kWriteCodePage, 6},
                                                        {emu::kWriteCodePage, 10},
                                                        {emu::kWriteCodePage, 49},
                                                        {emu::kWriteDataPage, 62},
                                                        {emu::kWriteCodePage, 63}};
    EXPECT_EQ(pages, expected);
    EXPECT_EQ(radio.flash(0, 1024), QByteArray(1024, '\xFF'));  // boot pages never sent
    const std::vector<emu::RadioFrame> log = radio.log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back().command, emu::kControl);
    EXPECT_EQ(log.back().subCode, 0x00);
    // A write of data pages alone puts a second hello before the closing control frame. Here there
    // must be none, and the sub-code is 0x00 instead of 0x11.
    EXPECT_NE(log[log.size() - 2].command, emu::kHello);
    EXPECT_LE(Link().ComPercent, 100);
    for (int p : {6, 10, 49, 62, 63}) EXPECT_EQ(radio.flash(p * 1024, 1024), ImagePage(p)) << p;
}

// On the real clock: each attempt waits its full poll budget, so an answer from a radio thread
// that runs late on a busy machine still counts, and only the lost or damaged replies fail.
TEST_F(RadioLink, LostAndDamagedRepliesAreRetried) {
    const QByteArray data = RandomBytes(14 * 1024);
    radio.setFlash(50 * 1024, data);
    tick(kUserPages);

    emu::RadioFaults faults;
    faults.command = emu::kReadDataPage;
    faults.dropFirstReplies = 2;
    radio.setFaults(faults);
    ComReadFlash();
    EXPECT_EQ(Link().ComErr, kFalse);
    // Two lost replies cost two retries. The count is looked at after the whole read, so the pages
    // that followed without trouble have not cleared it.
    EXPECT_EQ(Link().ComTryCnt, 2);

    // Empties the images so that pages from the first read cannot satisfy the comparison at the
    // end. The faults are cleared as well, or the dropped replies would be added to the damaged
    // one.
    ResetImages();
    faults = {};
    faults.command = emu::kReadDataPage;
    faults.corruptReply = 3;
    faults.corruptOffset = 500;  // inside the page: only the page check can tell
    radio.setFaults(faults);
    ComReadFlash();
    EXPECT_EQ(Link().ComErr, kFalse);
    EXPECT_EQ(Link().ComTryCnt, 1);
    for (int p : kUserPages) EXPECT_EQ(ImagePage(p), data.mid((p - 50) * 1024, 1024)) << p;
}

TEST_F(RadioLink, SilentRadioFailsAfter25AttemptsAndSaysSo) {
    // Shortens the waits, since all 25 attempts have to run out before the read gives up. It is
    // local, so the other tests keep the real clock.
    test::ScaledClock fast(100);
    emu::RadioFaults faults;
    faults.silentAfterFrames = 0;
    radio.setFaults(faults);
    tick({50});
    ComReadFlash();
    EXPECT_EQ(Link().ComErr, kTrue);
    EXPECT_EQ(Link().ComTryCnt, 25);
    // A hello per attempt and nothing else, counted as the program sent them. Each attempt first
    // clears the port's buffers, which drops a hello the radio's thread has not read yet; the fast
    // clock leaves an attempt a few milliseconds, so on a busy machine fewer may reach the radio.
    // The last one stays on the line, though the radio's thread may take it in only after the
    // read has given up.
    ASSERT_TRUE(test::Eventually([this] { return !radio.log().empty(); }, test::kWaitBoundMs));
    const std::vector<emu::RadioFrame> log = radio.log();
    EXPECT_LE(log.size(), 25u);
    for (const emu::RadioFrame& f : log) EXPECT_EQ(f.command, emu::kHello);
    // Exactly 25 is asked of what the program sent, while the emulator's log is only held to at
    // most 25. Each sent block must equal the hello the radio received, byte for byte.
    EXPECT_EQ(comm.sent.size(), 25);
    for (const QByteArray& frame : comm.sent) EXPECT_EQ(frame.toHex(), log.front().bytes.toHex());
    EXPECT_TRUE(host.statusTexts.contains(QStringLiteral("Try To Read..... 6")));
    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Read Failed"));
    EXPECT_FALSE(comm.portOpen());
}

TEST_F(RadioLink, StopEndsATransferAtOnce) {
    emu::RadioFaults faults;
    faults.silentAfterFrames = 0;
    radio.setFaults(faults);
    tick(kUserPages);
    // Stop once the first hello has reached the radio, however late either side runs.
    QTimer stopOnceHeard;
    // Runs on the same thread while ComWriteFlash is still on the stack, so it depends on the
    // transfer processing events as it waits. The flag is set only from there, after the first
    // frame is logged.
    QObject::connect(&stopOnceHeard, &QTimer::timeout, [this] {
        if (!radio.log().empty()) Link().ExitTryCom = kTrue;
    });
    stopOnceHeard.start(5);
    ComWriteFlash();
    EXPECT_EQ(Link().ComErr, kTrue);
    // A second frame would mean that another attempt was made after the stop was asked for.
    EXPECT_EQ(radio.log().size(), 1u);
    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Write Fail"));
    EXPECT_EQ(Link().ComRunning, kFalse);
}

TEST_F(RadioLink, RamBlocksLandBothWays) {
    // Internal RAM 0x30-0xFF out and back.
    const QByteArray in = RandomBytes(256);
    std::copy(in.begin(), in.end(), InRamImage().begin());
    // List positions count from address 0x30: 0 stands for 0x30 and 207 for 0xFF. That makes 208
    // bytes, the length 0xD0 expected in the frame.
    host.lists[RamList::WrInRamFir] = 0;
    host.lists[RamList::WrInRamLast] = 207;
    ComWriteInRam();
    ASSERT_EQ(Link().ComErr, kFalse);
    EXPECT_EQ(radio.inRam(0x30, 208), in.mid(0x30));
    EXPECT_EQ(framesOf(emu::kWriteRam).at(0).address, 0x30);
    EXPECT_EQ(framesOf(emu::kWriteRam).at(0).length, 0xD0);
    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Write Successful"));

    // The whole external RAM, more than one frame carries, both ways.
    const QByteArray ext = RandomBytes(2816);
    std::copy(ext.begin(), ext.end(), ExtRamImage().begin());
    host.lists[RamList::WrExtRamFir] = 0;
    host.lists[RamList::WrExtRamLast] = 2815;
    ComWriteExtRam();
    ASSERT_EQ(Link().ComErr, kFalse);
    EXPECT_EQ(radio.extRam(), ext);
    // The log was not cleared after the internal RAM write, so its single frame is counted here
    // too. The 2816 external bytes take the other two.
    EXPECT_EQ(framesOf(emu::kWriteRam).size(), 3u);  // 208 bytes, then 1488 + 1328

    const QByteArray fresh = RandomBytes(2816);
    radio.setExtRam(0, fresh);
    host.lists[RamList::RdExtRamFir] = 0;
    host.lists[RamList::RdExtRamLast] = 2815;
    ComReadExtRam();
    ASSERT_EQ(Link().ComErr, kFalse);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(ExtRamImage().data()), 2816), fresh);
    EXPECT_EQ(host.extRamCaches, 1);
    for (const QString& s : host.statusTexts) {
        if (s.startsWith(QStringLiteral("Reading..."))) {
            // Cuts the ten characters of "Reading..." and the closing " %", so "Reading...10 %"
            // leaves 10. A block split over several frames must not push the figure past 100.
            EXPECT_LE(s.mid(10).chopped(2).toInt(), 100) << s.toStdString();
        }
    }

    // One byte of internal RAM.
    radio.setInRam(0x80, QByteArray(1, '\x5C'));
    // Position 0x50 plus the base 0x30 is address 0x80. Equal first and last positions mean one
    // byte, not none.
    host.lists[RamList::RdInRamFir] = 0x50;
    host.lists[RamList::RdInRamLast] = 0x50;
    ComReadInRam();
    ASSERT_EQ(Link().ComErr, kFalse);
    EXPECT_EQ(InRamImage()[0x80], 0x5C);
    EXPECT_EQ(framesOf(emu::kReadRam).back().length, 1);
    EXPECT_EQ(host.inRamCaches, 1);
}

// The memory editor's read button runs the page read on the window's own serial control.
TEST(RadioLinkWindow, ReadButtonReadsTheTickedPages) {
    QTemporaryDir dir;
    SettingsFilePath() = dir.filePath(QStringLiteral("tovrand.def"));
    emu::RadioEmulator radio;
    ASSERT_TRUE(radio.start());
    const QByteArray data = RandomBytes(1024);
    radio.setFlash(55 * 1024, data);
    qputenv("K6_COM13", radio.slaveName().toLocal8Bit());
    // The port number and its device are in place before the window is asked for, so the click can
    // find the emulator as port 13.
    WriteProfileString(QStringLiteral("Config"), QStringLiteral("COM"), QStringLiteral("13"),
                       SettingsFilePath());

    frmMain& w = FrmMain();
    MemEditor().setPageTicked(55, true);
    w.cmdReadFlash->click();
    EXPECT_EQ(Link().ComErr, kFalse);
    EXPECT_EQ(ImagePage(55), data);
    EXPECT_TRUE(w.cmdReadFlash->isEnabled());

    radio.stop();
    qunsetenv("K6_COM13");
    State().reset();
}

}  // namespace
}  // namespace k6
