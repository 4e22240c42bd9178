#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "k6/alignment/frmAdjMode.h"
#include "k6/alignment/frmAdjMore.h"
#include "k6/link/ComFrames.h"
#include "k6/link/FlashTransfer.h"
#include "k6/link/Images.h"
#include "k6/link/LinkState.h"
#include "k6/link/LinkTexts.h"
#include "k6/link/Profile.h"
#include "k6/link/RdWrFlows.h"
#include "k6/state/ProgramState.h"
#include "k6/state/SharedState.h"
#include "k6/tests/ImageBytes.h"
#include "k6/tests/ScriptedDialogs.h"
#include "k6/tests/link_fakes.h"
#include "k6/texts/SoftFaceText.h"
#include "sim/k6radio/PlausibleRadio.h"
#include "sim/k6radio/RadioEmulator.h"

namespace k6 {
namespace {

using test::ImagePage;
using test::RandomBytes;

constexpr int kPort = 14;

bool Factory(int p) {
    return std::find(kFactoryPageSet.begin(), kFactoryPageSet.end(), p) != kFactoryPageSet.end();
}

std::vector<uint8_t> CommandsOf(const emu::RadioEmulator& radio) {
    std::vector<uint8_t> out;
    for (const emu::RadioFrame& f : radio.log()) out.push_back(f.command);
    return out;
}

// The alignment window against the radio emulator over a pty.
class AdjModeRadio : public ::testing::Test {
protected:
    void SetUp() override {
        CurrentLanguage() = kLangEnglish;
        InitSoftFaceTexts();
        InitComCode();
        BuildPageScrTables();
        SettingsFilePath() = dir.filePath(QStringLiteral("tovrand.def"));
        WriteProfileString(QStringLiteral("Config"), QStringLiteral("ProductionRoot"), dir.filePath("prod"),
                           SettingsFilePath());
        ASSERT_TRUE(radio.start());
        emu::FillPlausibleRadio(radio);
        qputenv("K6_COM14", radio.slaveName().toLocal8Bit());
        Link().CurrentPort = kPort;
        comm.setSettings(QStringLiteral("9600,n,8,2"));
        AdjModeData().reset();
        w = &AdjModeWindow();
        w->show();
        radio.clearLog();
    }
    void TearDown() override {
        AdjModeData().reset();
        AdjMoreWindow().hide();
        radio.stop();
        qunsetenv("K6_COM14");
        State().reset();
    }
    std::vector<uint8_t> commands() const { return CommandsOf(radio); }
    // A user's choice in power combo i, recording whether the combo was enabled while the
    // message loop ran during the send.
    void choosePower(int i, int value) {
        QComboBox* box = w->cboPwrAdj[i];
        enabledDuringSend.reset();
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (!enabledDuringSend) enabledDuringSend = box->isEnabled();
        });
        probe.start(0);
        box->setCurrentIndex(value);
        emit box->activated(value);
    }

    QTemporaryDir dir;
    emu::RadioEmulator radio;
    MSComm comm;
    test::FakeHost host{comm};
    test::ScriptedDialogs dialogs;
    frmAdjMode* w = nullptr;
    std::optional<bool> enabledDuringSend;
};

TEST_F(AdjModeRadio, LiveValueGoesOutInItsOwnSession) {
    w->chkOnlineAdj->setChecked(true);
    struct Case {
        int combo;
        int value;
        const char* payload;  // selector word and value of the control frame
    };
    for (const Case& c : {Case{20, 200, "2a2ac8"}, Case{0, 5, "dcdc05"}, Case{50, 0, "2a2a00"}}) {
        radio.clearLog();
        choosePower(c.combo, c.value);
        EXPECT_EQ(FlashImage()[0xF800 + c.combo], c.value) << c.payload;
        EXPECT_EQ(Link().ComErr, kFalse) << c.payload;
        const std::vector<uint8_t> cmds = commands();
        ASSERT_GE(cmds.size(), 3u) << c.payload;
        EXPECT_EQ(cmds[0], emu::kHello) << c.payload;
        EXPECT_EQ(cmds[1], emu::kEnter) << c.payload;
        EXPECT_EQ(cmds[2], emu::kControl) << c.payload;
        EXPECT_EQ(radio.log()[2].bytes.mid(9, 3).toHex(), QByteArray(c.payload));
        EXPECT_EQ(enabledDuringSend, std::optional<bool>(false)) << c.payload;
        EXPECT_TRUE(w->cboPwrAdj[c.combo]->isEnabled()) << c.payload;
    }
}

TEST_F(AdjModeRadio, NothingGoesOutOfflineOrDuringAnotherTransfer) {
    choosePower(20, 200);
    EXPECT_TRUE(radio.log().empty());
    EXPECT_NE(enabledDuringSend, std::optional<bool>(false));
    EXPECT_EQ(FlashImage()[0xF814], 200);

    w->chkOnlineAdj->setChecked(true);
    Link().ComRunning = kTrue;
    choosePower(21, 99);
    Link().ComRunning = kFalse;
    EXPECT_TRUE(radio.log().empty());
    EXPECT_EQ(FlashImage()[0xF815], 99);  // stored all the same, check word too
    EXPECT_EQ(FlashImage()[0xF833] | FlashImage()[0xF834] << 8, 0x5A5A + 200 + 99);
    EXPECT_TRUE(w->cboPwrAdj[21]->isEnabled());
}

TEST_F(AdjModeRadio, ComboComesBackEnabledWhenTheRadioIsSilent) {
    w->chkOnlineAdj->setChecked(true);
    {
        test::ScaledClock fast(100);
        emu::RadioFaults faults;
        faults.silentAfterFrames = 0;
        radio.setFaults(faults);
        choosePower(7, 33);
    }
    EXPECT_EQ(Link().ComErr, kTrue);
    EXPECT_EQ(Link().ComTryCnt, 25);  // a silent radio gets every attempt
    EXPECT_EQ(enabledDuringSend, std::optional<bool>(false));
    EXPECT_TRUE(w->cboPwrAdj[7]->isEnabled());
    EXPECT_EQ(FlashImage()[0xF807], 33);
    EXPECT_EQ(dialogs.shownTexts, QStringList{QStringLiteral("Communication failed")});
}

// A pulled cable: the port reports its device gone, so the link stops at once instead of
// running all its attempts, and says in the user's language which port went.
TEST_F(AdjModeRadio, PulledCableEndsTheLiveValueAtOnceNamingThePort) {
    struct Case {
        int language;
        const char* told;  // %1 the radio's device
        int value;
    };
    const Case cases[] = {
        {kLangSimplifiedChinese, "通信失败\nCOM14 (%1)已断开：请检查连接线。", 40},
        {kLangTraditionalChinese, "通訊失敗\nCOM14 (%1)已斷線：請檢查連接線。", 41},
        {kLangEnglish, "Communication failed\nCOM14 (%1) is gone: check the cable.", 42},
    };
    w->chkOnlineAdj->setChecked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language);
        CurrentLanguage() = c.language;
        InitSoftFaceTexts();
        // A pulled cable leaves its radio without a line for good: each language gets its own.
        emu::RadioEmulator pulled;
        ASSERT_TRUE(pulled.start());
        emu::FillPlausibleRadio(pulled);
        qputenv("K6_COM14", pulled.slaveName().toLocal8Bit());
        emu::RadioFaults faults;
        faults.countFramesOf = emu::kEnter;
        faults.cablePulledAfterFrames = 0;  // the hello is answered, then the line goes
        pulled.setFaults(faults);
        dialogs.shownTexts.clear();
        host.statusTexts.clear();
        QTimer::singleShot(0, w, [this, &c] { choosePower(9, c.value); });
        ASSERT_TRUE(QTest::qWaitFor([this] { return !dialogs.shownTexts.isEmpty(); }, 20000));

        EXPECT_EQ(dialogs.shownTexts, QStringList{QString::fromUtf8(c.told).arg(pulled.slaveName())});
        EXPECT_EQ(Link().ComErr, kTrue);
        EXPECT_EQ(host.statusTexts.last(), SoftFaceText(kTextComFailed));
        EXPECT_TRUE(w->cboPwrAdj[9]->isEnabled());
        EXPECT_EQ(FlashImage()[0xF809], c.value);
        EXPECT_FALSE(comm.portOpen());
        // No attempt after the one the cable went in. Every attempt begins with a hello; one that a
        // busy machine answered too late for the link is tried again before it.
        const std::vector<uint8_t> cmds = CommandsOf(pulled);
        ASSERT_FALSE(cmds.empty());
        EXPECT_EQ(cmds.back(), emu::kEnter);
        EXPECT_EQ(std::count(cmds.begin(), cmds.end(), emu::kEnter), 1);
        EXPECT_EQ(Link().ComTryCnt, std::count(cmds.begin(), cmds.end(), emu::kHello));
    }
}

// Resending a live value is harmless, so a damaged reply to it is tried again.
TEST_F(AdjModeRadio, DamagedReplyToALiveValueIsTriedAgain) {
    w->chkOnlineAdj->setChecked(true);
    emu::RadioFaults faults;
    faults.command = emu::kControl;
    faults.corruptReply = 0;
    faults.corruptOffset = 999;
    radio.setFaults(faults);
    choosePower(10, 41);
    EXPECT_EQ(Link().ComErr, kFalse);
    EXPECT_EQ(Link().ComTryCnt, 1);
    int valueFrames = 0;
    for (const emu::RadioFrame& f : radio.log())
        if (f.command == emu::kControl && f.bytes.mid(9, 3) == QByteArray::fromHex("2a2a29")) ++valueFrames;
    EXPECT_EQ(valueFrames, 2);
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
}

TEST_F(AdjModeRadio, ReadTakesTheFactoryPagesAndLeavesTheControls) {
    const QByteArray radioData = RandomBytes(14 * 1024);
    radio.setFlash(50 * 1024, radioData);
    const QByteArray old = RandomBytes(kFlashSize);
    std::copy(old.begin(), old.end(), FlashImage().begin());
    w->cboPwrAdj[3]->setCurrentIndex(12);

    w->cmdRead->click();  // disabled until the read option is chosen
    EXPECT_TRUE(radio.log().empty());
    w->optRwSort[2]->click();
    w->cmdRead->click();
    ASSERT_EQ(Link().ComErr, kFalse);
    for (int p = 0; p < kPageCount; ++p)
        EXPECT_EQ(ImagePage(p), Factory(p) ? radioData.mid((p - 50) * 1024, 1024) : old.mid(p * 1024, 1024))
            << p;
    EXPECT_EQ(w->cboPwrAdj[3]->currentIndex(), 12);
    EXPECT_EQ(w->txtWrRightCnt->text(), QStringLiteral("0"));
}

TEST_F(AdjModeRadio, WriteAndAutoWriteTicksSendTheFactoryPagesAndCount) {
    const QByteArray before = radio.flash();
    const QByteArray data = RandomBytes(14 * 1024);
    std::copy(data.begin(), data.end(), FlashImage().begin() + 50 * 1024);

    w->optRwSort[2]->click();
    w->tmrAutoWr_Timer();  // the read option: a tick does nothing
    EXPECT_TRUE(radio.log().empty());

    w->optRwSort[3]->click();
    w->cmdWrite->click();
    ASSERT_EQ(Link().ComErr, kFalse) << dialogs.shownTexts.join('|').toStdString();
    const QByteArray after = radio.flash();
    for (int p = 0; p < kPageCount; ++p)
        EXPECT_EQ(after.mid(p * 1024, 1024), Factory(p) ? ImagePage(p) : before.mid(p * 1024, 1024)) << p;
    EXPECT_EQ(w->txtWrRightCnt->text(), QStringLiteral("1"));

    radio.clearLog();
    Link().ComRunning = kTrue;  // another transfer under way: the tick starts nothing
    w->tmrAutoWr_Timer();
    Link().ComRunning = kFalse;
    EXPECT_TRUE(radio.log().empty());
    w->tmrAutoWr_Timer();
    EXPECT_FALSE(radio.log().empty());
    EXPECT_EQ(w->txtWrRightCnt->text(), QStringLiteral("2"));

    // A radio that does not answer is not written and not counted.
    test::ScaledClock fast(100);
    emu::RadioFaults faults;
    faults.silentAfterFrames = 0;
    radio.setFaults(faults);
    w->tmrAutoWr_Timer();
    EXPECT_EQ(Link().ComErr, kTrue);
    EXPECT_EQ(w->txtWrRightCnt->text(), QStringLiteral("2"));
    w->cmdZero->click();
    EXPECT_EQ(w->txtWrRightCnt->text(), QStringLiteral("0"));
}

}  // namespace
// An alignment window still on its way out after a confirmed exit writes nothing to the radio.
TEST_F(AdjModeRadio, WriteAndAutoWriteTickAfterTheExitWasConfirmedSendNothing) {
    const QByteArray before = radio.flash();
    const QByteArray data = RandomBytes(14 * 1024);
    std::copy(data.begin(), data.end(), FlashImage().begin() + 50 * 1024);
    w->optRwSort[3]->click();
    Shell().AppClosing = 1;
    w->cmdWrite->click();
    w->tmrAutoWr_Timer();
    EXPECT_TRUE(radio.log().empty());
    EXPECT_EQ(radio.flash(), before);
    EXPECT_EQ(w->txtWrRightCnt->text(), QStringLiteral("0"));
}

}  // namespace k6
