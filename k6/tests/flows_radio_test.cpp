#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <thread>

#include "k6/alignment/frmAdjMode.h"
#include "k6/alignment/frmVitualKey.h"
#include "k6/channels/ChannelMemory.h"
#include "k6/link/ComDriver.h"
#include "k6/link/ComFrames.h"
#include "k6/link/FlashTransfer.h"
#include "k6/link/Images.h"
#include "k6/link/LinkTexts.h"
#include "k6/link/Profile.h"
#include "k6/link/RadioConstants.h"
#include "k6/link/RdWrFlows.h"
#include "k6/link/SoftUpdate.h"
#include "k6/link/SoftVersionTable.h"
#include "k6/link/modCommun.h"
#include "k6/platform/IniFile.h"
#include "k6/service/CarriedSoft.h"
#include "k6/service/FlashSoft.h"
#include "k6/service/IntelHex.h"
#include "k6/service/frmFlashSoft.h"
#include "k6/shell/ShellState.h"
#include "k6/shell/frmCommun.h"
#include "k6/state/ProgramState.h"
#include "k6/tests/ImageBytes.h"
#include "k6/tests/ScriptedDialogs.h"
#include "k6/tests/Waits.h"
#include "k6/tests/link_fakes.h"
#include "k6/tests/soft_fixtures.h"
#include "k6/texts/SoftFaceText.h"
#include "sim/k6radio/PlausibleRadio.h"
#include "sim/k6radio/RadioEmulator.h"
#include "sim/pty/PtyPair.h"

namespace k6 {
namespace {

using test::ImageBytes;
using test::ImagePage;
using test::RandomBytes;

constexpr int kPort = 15;
constexpr int kDataFirst = 50 * 1024;

void SetImage(int address, const QByteArray& bytes) {
    std::copy(bytes.begin(), bytes.end(), FlashImage().begin() + address);
}
// Registers `image` (every address) as the carried version 10 of code 102.
void CarryAsVersion10(const QTemporaryDir& dir, const QByteArray& image, const char* name = "v10.hex") {
    const QString path = dir.filePath(QLatin1String(name));
    ASSERT_TRUE(test::WriteHexFile(path, test::HexRecordsOf(image, {{0, kFlashSize - 1}})));
    RegisterCarriedSoft(102, 10, path);
}
bool InSet(const auto& set, int p) {
    return std::find(set.begin(), set.end(), p) != set.end();
}

// Stands in for the radio-software window while it lives.
class FakeSoftVersionWindow : public SoftVersionWindow {
public:
    explicit FakeSoftVersionWindow(bool ticked = false) : ticked_(ticked) { SetSoftVersionWindow(this); }
    ~FakeSoftVersionWindow() override { SetSoftVersionWindow(nullptr); }
    bool wrSelectSoftVer() const override { return ticked_; }
    void showNewestVersion(int code) override { shown << code; }
    QList<int> shown;

private:
    bool ticked_;
};

// The read and write flows and the progress window against the radio emulator over a pty.
class FlowsRadio : public ::testing::Test {
protected:
    void SetUp() override {
        CurrentLanguage() = kLangEnglish;
        InitSoftFaceTexts();
        InitComCode();
        BuildPageScrTables();
        ClearSoftVersionTables();
        InitSoftVersionTable();
        SettingsFilePath() = dir.filePath(QStringLiteral("tovrand.def"));
        // A test bench: the carried stand-in software may reach the emulator.
        WriteProfileString(QStringLiteral("Soft"), QStringLiteral("AllowStandInSoft"), QStringLiteral("1"),
                           SettingsFilePath());
        ASSERT_TRUE(radio.start());
        emu::FillPlausibleRadio(radio);
        qputenv("K6_COM15", radio.slaveName().toLocal8Bit());
        SetSoftLoader(&CarriedSoftLoader());
        Link().CurrentPort = kPort;
        comm.setSettings(QStringLiteral("9600,n,8,2"));
    }
    void TearDown() override {
        State().reset();
        radio.stop();
        qunsetenv("K6_COM15");
    }
    std::vector<emu::RadioFrame> framesOf(uint8_t command) const {
        std::vector<emu::RadioFrame> out;
        for (const emu::RadioFrame& f : radio.log())
            if (f.command == command && f.rejected.isEmpty()) out.push_back(f);
        return out;
    }
    std::vector<int> pagesWritten() const {
        std::vector<int> pages;
        for (const emu::RadioFrame& f : radio.log())
            if ((f.command == emu::kWriteDataPage || f.command == emu::kWriteCodePage) &&
                f.rejected.isEmpty())
                pages.push_back(f.page);
        return pages;
    }
    // The progress window opened as the main window opens it, with its button clicked.
    frmCommun& runCommun(CommunMode mode) {
        frmCommun& w = FrmCommun();
        w.PrepareFor(mode);
        w.show();
        (mode == CommunMode::Read ? w.cmdRead : w.cmdWrite)->click();
        return w;
    }
    void expectClosedAfterRun(const frmCommun& w) {
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(w.cmdRead->isEnabled());
        EXPECT_TRUE(w.cmdWrite->isEnabled());
        EXPECT_EQ(w.prgCommunicate->value(), 0);
        EXPECT_TRUE(w.lblComStatus->text().isEmpty());
        EXPECT_TRUE(w.chkStopCom->isHidden());
        EXPECT_TRUE(w.imgGreen->isHidden());
        EXPECT_EQ(Flows().ComBusy, kFalse);
        EXPECT_EQ(Link().UserRdWrMode, kFalse);
        EXPECT_FALSE(TransferBusy());
    }
    int answered(uint8_t command) const {
        const auto frames = framesOf(command);
        return static_cast<int>(
            std::count_if(frames.begin(), frames.end(), [](const emu::RadioFrame& f) { return f.replied; }));
    }
    bool radioWentSilent() const {
        const auto log = radio.log();
        return std::any_of(log.begin(), log.end(),
                           [](const emu::RadioFrame& f) { return f.fault == QLatin1String("silent"); });
    }
    // The radio falls silent after `silentAfterFrames` frames of `countFramesOf` (0: of every
    // command), with the replies to the first `lostHelloReplies` hellos lost on the way.
    struct Silence {
        uint8_t countFramesOf;
        int silentAfterFrames;
        int lostHelloReplies;
    };
    // Runs the progress window against a radio that falls silent and ticks its Stop box at the
    // first offer after the radio has gone silent. The link offers the box at every failed frame,
    // and on a busy machine a slow reply fails one too, so the offer alone does not say that the
    // radio stopped answering. The Stop must end the run: no frame goes out after the click. A run
    // that goes on is ended through the link's own stop request at the first failed frame the
    // radio logged after the click, so the test fails then rather than after the link's last try.
    frmCommun& runStoppedOnceSilent(CommunMode mode, const Silence& silence) {
        radio.clearLog();
        dialogs.shownTexts.clear();
        dialogs.shownTitles.clear();
        emu::RadioFaults faults;
        faults.command = emu::kHello;
        faults.dropFirstReplies = silence.lostHelloReplies;
        faults.countFramesOf = silence.countFramesOf;
        faults.silentAfterFrames = silence.silentAfterFrames;
        radio.setFaults(faults);

        bool stopPressed = false;
        std::optional<std::size_t> loggedAtStop;
        bool wentOn = false;
        QObject during;  // its end drops what is still queued for it
        QObject::connect(
            &CommunSignals(), &CommunNotifier::stopBoxWanted, &during,
            [&] {
                if (loggedAtStop) {
                    if (!wentOn && radio.log().size() > *loggedAtStop) {
                        wentOn = true;
                        SetExitTryCom(true);
                    }
                    return;
                }
                if (stopPressed || !radioWentSilent() || !FrmCommunLoaded() ||
                    FrmCommun().chkStopCom->isHidden())
                    return;
                FrmCommun().chkStopCom->click();
                stopPressed = true;
                // The program waits in the click as in any handler of the user's, so every frame
                // the radio logs after the marker went out after the click.
                const testing::AssertionResult heard = radioHeardAll();
                EXPECT_TRUE(heard) << "at the Stop";
                if (heard) loggedAtStop = radio.log().size();
            },
            Qt::QueuedConnection);

        frmCommun& w = runCommun(mode);

        EXPECT_TRUE(stopPressed);
        EXPECT_FALSE(wentOn) << "the run went on after the Stop until the test stopped the link itself";
        EXPECT_TRUE(radioHeardAll()) << "after the run";
        if (loggedAtStop) {
            EXPECT_EQ(radio.log().size(), *loggedAtStop) << "frames went out after the Stop";
        }
        return w;
    }
    // Puts a marker behind every byte the program has sent and waits until the radio has taken it:
    // by then the radio has logged every frame the program sent before. No window message runs in
    // the wait, so a program that is running sends nothing meanwhile.
    testing::AssertionResult radioHeardAll() {
        const int marker = radio.sendMarker();
        QElapsedTimer waited;
        waited.start();
        while (radio.markersTaken() < marker) {
            if (waited.elapsed() > test::kWaitBoundMs)
                return testing::AssertionFailure() << "the radio never took marker " << marker;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return testing::AssertionSuccess();
    }

    QTemporaryDir dir;
    emu::RadioEmulator radio;
    MSComm comm;
    test::FakeHost host{comm};
    test::ScriptedDialogs dialogs;
};

TEST_F(FlowsRadio, ReadThroughTheProgressWindowTakesExactlyTheUserPages) {
    const QByteArray radioData = radio.flash(kDataFirst, 14 * 1024);
    const QByteArray old = RandomBytes(kFlashSize);
    SetImage(0, old);

    frmCommun& w = runCommun(CommunMode::Read);

    for (int p = 0; p < kPageCount; ++p) {
        const bool read = InSet(kUserPageSet, p);
        EXPECT_EQ(ImagePage(p), read ? radioData.mid((p - 50) * 1024, 1024) : old.mid(p * 1024, 1024)) << p;
        EXPECT_EQ(host.ticked[p], read) << p;
    }
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
    expectClosedAfterRun(w);
    // The closing command ends the session once; the channel table now holds the radio's channels.
    const auto controls = framesOf(emu::kControl);
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0].subCode, 0x22);
    EXPECT_EQ(ChannelMemory().row(1)[kColRx], 14'652'000);
    EXPECT_FALSE(FlashChangedSinceSnapshot()) << "read data count as saved: no save question follows";
}

TEST_F(FlowsRadio, WriteThroughTheProgressWindowSendsTheUserPagesWithTheForcedBytes) {
    const QByteArray radioBefore = radio.flash();
    SetImage(kDataFirst, RandomBytes(14 * 1024));
    IicDatToChInfo();  // the channel table follows the image, as after a load
    WriteProfileString(QStringLiteral("Soft"), QStringLiteral("Update"), QStringLiteral("0"),
                       SettingsFilePath());

    frmCommun& w = runCommun(CommunMode::Write);
    EXPECT_EQ(Flows().AutoUpdateSoft, kFalse);
    EXPECT_TRUE(dialogs.shownTexts.isEmpty()) << dialogs.shownTexts.join(QLatin1Char('|')).toStdString();
    expectClosedAfterRun(w);

    EXPECT_EQ(pagesWritten(), std::vector<int>(kUserPageSet.begin(), kUserPageSet.end()));
    const QByteArray after = radio.flash();
    for (int p = 0; p < kPageCount; ++p)
        EXPECT_EQ(after.mid(p * 1024, 1024),
                  InSet(kUserPageSet, p) ? ImagePage(p) : radioBefore.mid(p * 1024, 1024))
            << p;
    EXPECT_EQ(static_cast<uint8_t>(after[0xEC58]), 0x0A);
    EXPECT_EQ(static_cast<uint8_t>(after[0xEC99]), 0xFF);
    // Page 58 stays in the image: a user write does not send it.
    EXPECT_EQ(ImageBytes(0xE951, 10).toHex(), QByteArray("8f909192939495969798"));
    EXPECT_EQ(ImageBytes(0xE960, 16), ImageBytes(0xE700, 16));
    const auto controls = framesOf(emu::kControl);
    ASSERT_FALSE(controls.empty());
    EXPECT_EQ(controls.back().subCode, 0x11);
    EXPECT_FALSE(FlashChangedSinceSnapshot()) << "written data count as saved";
}

// The radio answers three page reads and then nothing; the user stops the read once it is silent.
// A hello reply lost on the way does to the link what a reply late on a busy machine does: the
// hello goes again, and the Stop box is offered before the radio has fallen silent.
TEST_F(FlowsRadio, StoppedReadLeavesTheImageAsItWasAndSaysSo) {
    struct Case {
        const char* what;
        int lostHelloReplies;
    };
    for (const Case& c : {Case{"every reply in time", 0}, Case{"the first hello's reply lost", 1}}) {
        SCOPED_TRACE(c.what);
        const QByteArray old = RandomBytes(kFlashSize);
        SetImage(0, old);

        frmCommun& w = runStoppedOnceSilent(CommunMode::Read, {emu::kReadDataPage, 3, c.lostHelloReplies});

        EXPECT_EQ(answered(emu::kReadDataPage), 3) << "three pages had come before the radio fell silent";
        EXPECT_EQ(ImageBytes(0, kFlashSize), old);
        EXPECT_TRUE(FlashChangedSinceSnapshot()) << "a failed read leaves unsaved data unsaved";
        EXPECT_EQ(dialogs.shownTexts, QStringList{SoftFaceText(166)});
        EXPECT_EQ(dialogs.shownTitles, QStringList{SoftFaceText(70)});
        expectClosedAfterRun(w);
        EXPECT_EQ(Link().ExitTryCom, kFalse);
        EXPECT_TRUE(framesOf(emu::kControl).empty()) << "no end of session after a failed read";
    }
}

// A write stopped while the radio is silent: at the identification nothing reaches the radio;
// later the pages stop, also after a hello whose reply was lost as a late one would be. Either
// way the failure is shown, and the bytes forced before the write and the band-limit copy stay
// in the image.
TEST_F(FlowsRadio, StoppedWriteIsReportedAsFailed) {
    struct Case {
        const char* what;
        Silence silence;
        int failureText;
    };
    const Case cases[] = {
        {"radio never answers", {0, 0, 0}, 78},
        {"radio falls silent during the pages", {emu::kWriteDataPage, 2, 0}, 173},
        {"radio falls silent during the pages after a lost hello reply", {emu::kWriteDataPage, 2, 1}, 173},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetImage(kDataFirst, RandomBytes(14 * 1024));
        IicDatToChInfo();

        frmCommun& w = runStoppedOnceSilent(CommunMode::Write, c.silence);

        EXPECT_EQ(dialogs.shownTexts, QStringList{SoftFaceText(c.failureText)});
        if (c.silence.countFramesOf == 0) {
            EXPECT_TRUE(pagesWritten().empty());
        } else {
            EXPECT_EQ(answered(emu::kWriteDataPage), c.silence.silentAfterFrames);
        }
        EXPECT_EQ(FlashImage()[0xEC58], 0x0A);
        EXPECT_EQ(FlashImage()[0xEC99], 0xFF);
        EXPECT_EQ(ImageBytes(0xE951, 10).toHex(), QByteArray("8f909192939495969798"));
        EXPECT_EQ(ImageBytes(0xE960, 16), ImageBytes(0xE700, 16));
        expectClosedAfterRun(w);
    }
}

TEST_F(FlowsRadio, RefusedRadioChangesNothingAndShowsOneMessage) {
    radio.setRadioId(QByteArray::fromHex("10400668660000000066"));  // date past the threshold, flag clear
    const QByteArray old = RandomBytes(kFlashSize);
    SetImage(0, old);

    frmCommun& w = runCommun(CommunMode::Read);

    EXPECT_EQ(ImageBytes(0, kFlashSize), old);
    EXPECT_EQ(dialogs.shownTexts, QStringList{SoftFaceText(69)});
    EXPECT_TRUE(framesOf(emu::kReadDataPage).empty());
    expectClosedAfterRun(w);
}

// Why a port would not open, and a device that makes it so.
enum class Cause { NoDevice, PlainFile, NullDevice, NoAccess, InUse };
enum class Transfer { Read, Write, LiveValue, KeypadPress };

struct CauseRow {
    Cause cause;
    const char* what;
    // By language (simplified Chinese, traditional Chinese, English); %1 the port with its device.
    std::array<const char*, 3> told;
};
const CauseRow kCauses[] = {
    {Cause::NoDevice,
     "no device",
     {"无法打开%1：设备不存在。请检查连接线，或选择其他端口。",
      "無法開啟%1：裝置不存在。請檢查連接線，或選擇其他通訊埠。",
      "Cannot open %1: no such device. Check the cable, or choose another port."}},
    {Cause::PlainFile,
     "a plain file",
     {"%1不是串口：请选择其他端口。", "%1不是序列埠：請選擇其他通訊埠。",
      "%1 is not a serial port: choose another port."}},
    {Cause::NullDevice,
     "the null device",
     {"%1不是串口：请选择其他端口。", "%1不是序列埠：請選擇其他通訊埠。",
      "%1 is not a serial port: choose another port."}},
    // The pty is the user's own and its group is given no rights: joining that group (root's or
    // any other) would not help.
    {Cause::NoAccess,
     "no access",
     {"无权访问%1：请向管理员申请它的读写权限。", "無權存取%1：請向管理員申請它的讀寫權限。",
      "No access to %1: ask the administrator for read and write rights to it."}},
    {Cause::InUse,
     "in use",
     {"%1正被其他程序占用：请关闭该程序或选择其他端口。",
      "%1正被其他程式佔用：請關閉該程式或選擇其他通訊埠。",
      "%1 is in use by another program: close that program or choose another port."}},
};

// Every transfer through a port that will not open: the reason once, in the user's language,
// naming the port and its device, then the port dialog; no second message and no success text.
class PortWillNotOpen : public FlowsRadio {
protected:
    void SetUp() override {
        FlowsRadio::SetUp();
        // The alignment window makes its production folder when it opens; keep that in the test's.
        WriteProfileString(QStringLiteral("Config"), QStringLiteral("ProductionRoot"),
                           dir.filePath(QStringLiteral("prod")), SettingsFilePath());
    }
    void TearDown() override {
        if (holder.state() != QProcess::NotRunning) {
            holder.closeWriteChannel();
            holder.waitForFinished(test::kWaitBoundMs);
        }
        FlowsRadio::TearDown();
    }

    // Points the port at a device that will not open for the cause; empty when it cannot be made.
    QString deviceFor(Cause cause) {
        switch (cause) {
            case Cause::NoDevice:
                return dir.filePath(QStringLiteral("absent/ttyUSB0"));
            case Cause::PlainFile: {
                QFile f(dir.filePath(QStringLiteral("plain")));
                if (!f.open(QIODevice::WriteOnly) || f.write("not a serial port") < 0) return {};
                return f.fileName();
            }
            case Cause::NullDevice:
                return QStringLiteral("/dev/null");
            case Cause::NoAccess:
                if (!lockedPty.isOpen() || !QFile::setPermissions(lockedPty.slaveName(), {})) return {};
                return lockedPty.slaveName();
            case Cause::InUse:
                if (!heldPty.isOpen()) return {};
                holder.start(QStringLiteral(SIM_PORTHOLDER), {heldPty.slaveName()});
                if (!holder.waitForReadyRead(test::kWaitBoundMs) ||
                    holder.readAllStandardOutput().trimmed() != "held")
                    return {};
                return heldPty.slaveName();
        }
        return {};
    }

    void runTransfer(Transfer transfer) {
        switch (transfer) {
            case Transfer::Read:
            case Transfer::Write: {
                const bool read = transfer == Transfer::Read;
                const QByteArray old = RandomBytes(kFlashSize);
                SetImage(0, old);
                frmCommun& w = runCommun(read ? CommunMode::Read : CommunMode::Write);
                if (read) {
                    EXPECT_EQ(ImageBytes(0, kFlashSize), old);
                }
                expectClosedAfterRun(w);
                return;
            }
            case Transfer::LiveValue: {
                frmAdjMode& w = AdjModeWindow();
                w.show();
                w.chkOnlineAdj->setChecked(true);
                QComboBox* box = w.cboPwrAdj[8];
                box->setCurrentIndex(34);
                emit box->activated(34);
                EXPECT_EQ(FlashImage()[0xF808], 34);
                EXPECT_TRUE(box->isEnabled());
                return;
            }
            case Transfer::KeypadPress: {
                ShowVirtualKeypad(nullptr);
                frmVitualKey* w = VirtualKeypadWindow();
                ASSERT_NE(w, nullptr);
                w->cmdKeyMa[1]->click();
                EXPECT_TRUE(w->isEnabled());
                return;
            }
        }
    }

    void expectToldOnceEverywhere(const CauseRow& row) {
        SCOPED_TRACE(row.what);
        const QString device = deviceFor(row.cause);
        ASSERT_FALSE(device.isEmpty());
        qputenv("K6_COM15", device.toLocal8Bit());
        const QString port = QStringLiteral("COM15 (%1)").arg(device);
        test::FakePortDialog portDialog;
        const int languages[] = {kLangSimplifiedChinese, kLangTraditionalChinese, kLangEnglish};
        for (std::size_t l = 0; l < std::size(languages); ++l) {
            CurrentLanguage() = languages[l];
            InitSoftFaceTexts();
            QString told = QString::fromUtf8(row.told[l]);
            told = told.arg(port);
            for (Transfer transfer :
                 {Transfer::Read, Transfer::Write, Transfer::LiveValue, Transfer::KeypadPress}) {
                SCOPED_TRACE(testing::Message()
                             << "language " << languages[l] << ", transfer " << static_cast<int>(transfer));
                ResetFrmCommun();
                dialogs.shownTexts.clear();
                host.statusTexts.clear();
                portDialog.shown = 0;
                Link().ComErr = kFalse;

                runTransfer(transfer);

                EXPECT_EQ(dialogs.shownTexts, QStringList{told});
                EXPECT_EQ(portDialog.shown, 1);
                EXPECT_EQ(Link().ComErr, kTrue);
                for (int success : {kTextComSuccess, kTextReadOk, kTextWriteOk})
                    EXPECT_FALSE(host.statusTexts.contains(SoftFaceText(success))) << success;
            }
        }
    }

    sim::PtyPair heldPty;
    sim::PtyPair lockedPty;
    QProcess holder;
};

TEST_F(PortWillNotOpen, EveryTransferSaysWhyOnce) {
    for (const CauseRow& row : kCauses)
        if (row.cause != Cause::NoAccess) expectToldOnceEverywhere(row);
}

// Rights do not stop the superuser, so only a user without them meets this refusal.
TEST_F(PortWillNotOpen, EveryTransferSaysWhyOnceWithoutRightsToThePort) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may open any device; run as a user without rights";
    for (const CauseRow& row : kCauses)
        if (row.cause == Cause::NoAccess) expectToldOnceEverywhere(row);
}

TEST_F(FlowsRadio, WriteThatCannotWriteFails) {
    struct Case {
        const char* what;
        QByteArray radioId;
        QString softPath;  // the carried version 10 of code 102, when not the program's own
    };
    QByteArray wrongId = RandomBytes(kFlashSize);
    wrongId.replace(0x1C20, 5, QByteArray::fromHex("1136066866"));  // not the ID its table gives
    CarryAsVersion10(dir, wrongId, "wrong-id.hex");
    const QString wrongIdPath = dir.filePath(QStringLiteral("wrong-id.hex"));
    const Case cases[] = {
        {"software code outside the tables", QByteArray::fromHex("10360668660000000050"), QString()},
        {"update due but the software cannot be read", QByteArray::fromHex("10360568660000000066"),
         dir.filePath(QStringLiteral("missing.hex"))},
        {"update due but the software's ID disagrees with its table",
         QByteArray::fromHex("10360568660000000066"), wrongIdPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.softPath.isEmpty()) RegisterCarriedSoft(102, 10, c.softPath);
        radio.setRadioId(c.radioId);
        radio.clearLog();
        dialogs.shownTexts.clear();
        SetImage(kDataFirst, RandomBytes(14 * 1024));
        IicDatToChInfo();
        Flows().AutoUpdateSoft = kTrue;
        Link().UserRdWrMode = kTrue;
        EXPECT_FALSE(WriteFlow());
        Link().UserRdWrMode = kFalse;
        EXPECT_EQ(Link().ComErr, kTrue);
        EXPECT_TRUE(pagesWritten().empty());
        EXPECT_EQ(host.statusTexts.last(), SoftFaceText(173));
    }
}

TEST_F(FlowsRadio, FirmwareUpdateWritesTheSoftwareAndKeepsTheData) {
    radio.setRadioId(QByteArray::fromHex("10360568660000000066"));  // 103605 is older than 103606
    const QByteArray data = RandomBytes(14 * 1024);
    SetImage(kDataFirst, data);
    QByteArray loaded = RandomBytes(kFlashSize);
    loaded[0xE907] = 0x30;  // the loaded software keeps the old alignment data
    loaded.replace(0x1C20, 5, QByteArray::fromHex("1036066866"));
    CarryAsVersion10(dir, loaded);
    FakeSoftVersionWindow window;
    Flows().AutoUpdateSoft = kTrue;

    ASSERT_TRUE(WriteFlow()) << "factory mode";
    EXPECT_EQ(window.shown, QList<int>{102});
    std::vector<int> expected;
    for (int p = kSoftPageFirst; p <= kSoftPageLast; ++p) expected.push_back(p);
    for (int p : kFactoryPageSet) expected.push_back(p);
    EXPECT_EQ(pagesWritten(), expected);
    const QByteArray after = radio.flash();
    EXPECT_EQ(after.mid(7 * 1024, 43 * 1024), loaded.mid(7 * 1024, 43 * 1024));
    EXPECT_EQ(after.mid(0xC800, 0x2000), data.left(0x2000));  // channels as before the load
    QByteArray alignment = data.mid(0x2000, 0x400);      // kept: the loaded 0xE907 is 0x30, not below 0x21
    alignment.replace(0x160, 16, data.mid(0x1F00, 16));  // with the band limits copied to 0xE960
    EXPECT_EQ(after.mid(0xE800, 0x400), alignment);
    EXPECT_EQ(after.mid(0xEC00, 0x400), data.mid(0x2400, 0x400));
    EXPECT_EQ(after.mid(0xF800, 0x400), data.mid(0x3000, 0x400));
    EXPECT_EQ(framesOf(emu::kControl).back().subCode, 0x00);
}

// The second transfers are asked for from the event loop the flow runs, after each status the
// flow shows, as a user's click would come.
TEST_F(FlowsRadio, NoSecondTransferWhileAFlowRuns) {
    bool secondWrite = true, secondRead = true;
    int checks = 0;
    QObject during;  // its end drops what is still queued for it
    QObject::connect(
        &CommunSignals(), &CommunNotifier::comStatusChanged, &during,
        [&] {
            if (!Flows().flowRunning) return;
            ++checks;
            secondWrite = secondWrite && WriteFlow();
            secondRead = secondRead && ReadFlow();
        },
        Qt::QueuedConnection);
    Link().UserRdWrMode = kTrue;
    EXPECT_TRUE(ReadFlow());
    EXPECT_GT(checks, 0);
    EXPECT_FALSE(secondWrite);
    EXPECT_FALSE(secondRead);
    EXPECT_TRUE(pagesWritten().empty());
    EXPECT_EQ(framesOf(emu::kReadDataPage).size(), kUserPageSet.size());
}

TEST_F(FlowsRadio, FactoryReadTakesTheFactoryPages) {
    const QByteArray radioData = RandomBytes(14 * 1024);
    radio.setFlash(kDataFirst, radioData);
    ASSERT_TRUE(ReadFlow());
    for (int p = 0; p < kPageCount; ++p) {
        const bool read = InSet(kFactoryPageSet, p);
        EXPECT_EQ(host.ticked[p], read) << p;
        if (read) {
            EXPECT_EQ(ImagePage(p), radioData.mid((p - 50) * 1024, 1024)) << p;
        }
    }
    EXPECT_EQ(Link().ComErr, kFalse);
}

TEST_F(FlowsRadio, FirmwareUpdateDecision) {
    struct Case {
        const char* what;
        const char* radioId;
        uint8_t firmFlag;
        bool autoUpdate;
        bool wrSelect;
        bool registered;
        bool update;
    };
    const Case cases[] = {
        {"radio has the newest", "10360668660000000066", 0x00, true, false, true, false},
        {"radio is older", "10360568660000000066", 0x00, true, false, true, true},
        {"radio asks for software", "10360668660000000066", 0xFF, true, false, true, true},
        {"implausible date", "10300668660000000066", 0x00, true, false, true, true},
        {"radio is newer", "10360768660000000066", 0x00, true, false, true, false},
        {"selected version forced", "10360668660000000066", 0x00, true, true, true, true},
        {"auto-update off", "10360568660000000066", 0x00, false, true, true, false},
        {"code without versions", "10360568660000000066", 0x00, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        radio.setRadioId(QByteArray::fromHex(c.radioId));
        radio.setFirmFlag(c.firmFlag);
        radio.clearLog();
        ClearSoftVersionTables();
        if (c.registered) InitSoftVersionTable();
        FakeSoftVersionWindow window(c.wrSelect);
        Flows().AutoUpdateSoft = c.autoUpdate ? kTrue : kFalse;
        ASSERT_TRUE(WriteFlow());
        const std::vector<int> pages = pagesWritten();
        const auto soft = std::count_if(pages.begin(), pages.end(), [](int p) { return p >= 7 && p <= 49; });
        EXPECT_EQ(soft, c.update ? 43 : 0);
        EXPECT_EQ(pages.size(), kFactoryPageSet.size() + static_cast<std::size_t>(soft));
        EXPECT_EQ(!window.shown.isEmpty(), c.update);
        for (int p = 7; p <= 49; ++p) EXPECT_EQ(host.ticked[p], c.update) << p;
    }
}

TEST_F(FlowsRadio, LoadedSoftwareWithLowBatteryThresholdBringsItsOwnAlignment) {
    radio.setRadioId(QByteArray::fromHex("10360568660000000066"));
    const QByteArray data = RandomBytes(14 * 1024);
    SetImage(kDataFirst, data);
    QByteArray loaded = RandomBytes(kFlashSize);
    loaded[0xE907] = 0x20;
    loaded.replace(0x1C20, 5, QByteArray::fromHex("1036066866"));
    CarryAsVersion10(dir, loaded);
    Flows().AutoUpdateSoft = kTrue;
    ASSERT_TRUE(WriteFlow());
    const QByteArray after = radio.flash();
    EXPECT_EQ(after.mid(0xC800, 0x2000), data.left(0x2000));
    EXPECT_EQ(after.mid(0xEC00, 0x400), data.mid(0x2400, 0x400));
    EXPECT_EQ(after.mid(0xE800, 0x400), loaded.mid(0xE800, 0x400));
    EXPECT_EQ(after.mid(0xF800, 0x400), loaded.mid(0xF800, 0x400));
}

TEST_F(FlowsRadio, ProgressWindowStaysWhileItRuns) {
    WriteProfileString(QStringLiteral("Soft"), QStringLiteral("Update"), QStringLiteral("0"),
                       SettingsFilePath());
    frmCommun& w = FrmCommun();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Communicate"));
    EXPECT_EQ(w.cmdRead->text(), QStringLiteral("&Read"));
    EXPECT_EQ(w.chkStopCom->text(), QStringLiteral("Stop Communication"));
    int closeTries = 0;
    bool stayed = true, lightOn = true, buttonOff = true;
    // The user tries to close it from the event loop the run keeps going, after each status shown.
    QObject during;  // its end drops what is still queued for it
    QObject::connect(
        &CommunSignals(), &CommunNotifier::comStatusChanged, &during,
        [&] {
            if (Flows().ComBusy != kTrue) return;
            ++closeTries;
            w.close();
            QTest::keyClick(&w, Qt::Key_Escape);
            stayed = stayed && w.isVisible() && FrmCommunLoaded();
            if (!Flows().flowRunning) return;
            lightOn = lightOn && !w.imgGreen->isHidden();
            buttonOff = buttonOff && !w.cmdRead->isEnabled();
        },
        Qt::QueuedConnection);
    runCommun(CommunMode::Read);
    EXPECT_GT(closeTries, 0);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(lightOn);
    EXPECT_TRUE(buttonOff);
    expectClosedAfterRun(w);

    // Idle, it closes and is unloaded; the next use loads it afresh.
    w.show();
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FrmCommunLoaded());
}

TEST_F(FlowsRadio, ProgressWindowTakesTheLanguagesFontAndShowsEveryControlWhole) {
    WriteProfileString(QStringLiteral("Setting"), QStringLiteral("EngFont"), QStringLiteral("DejaVu Serif"),
                       SettingsFilePath());
    WriteProfileString(QStringLiteral("Setting"), QStringLiteral("ChsFont"),
                       QStringLiteral("WenQuanYi Micro Hei"), SettingsFilePath());
    struct Case {
        int language;
        const char* family;
    };
    const Case cases[] = {{kLangEnglish, "DejaVu Serif"},
                          {kLangSimplifiedChinese, "WenQuanYi Micro Hei"},
                          {kLangTraditionalChinese, "DejaVu Serif"}};
    for (const Case& c : cases) {
        CurrentLanguage() = c.language;
        InitSoftFaceTexts();
        ReadUiFontName();
        ResetFrmCommun();
        frmCommun& w = FrmCommun();
        w.PrepareFor(CommunMode::Write);
        w.chkStopCom->show();
        w.show();
        const QString family = QString::fromUtf8(c.family);
        for (const QWidget* part :
             {static_cast<const QWidget*>(&w), static_cast<const QWidget*>(w.fraOne),
              static_cast<const QWidget*>(w.cmdRead), static_cast<const QWidget*>(w.cmdWrite)})
            EXPECT_EQ(part->font().family(), family) << c.language;
        EXPECT_DOUBLE_EQ(w.font().pointSizeF(), 9.75);
        EXPECT_TRUE(w.cmdWrite->font().bold());
        EXPECT_DOUBLE_EQ(w.cmdWrite->font().pointSizeF(), 12);
        EXPECT_EQ(w.chkStopCom->font().family(), QStringLiteral("MS Serif"));
        EXPECT_EQ(w.size(), QSize(5865 / 15, 1980 / 15));

        // The window cuts off the frame's lower edge; what it shows holds every control's text
        // and the whole auto-update box.
        const QRect shown = w.rect().intersected(w.fraOne->geometry());
        const auto inWindow = [&](const QWidget* x) { return QRect(x->mapTo(&w, QPoint(0, 0)), x->size()); };
        EXPECT_TRUE(shown.contains(inWindow(w.chkAutoUpdate))) << c.language;
        EXPECT_GT(inWindow(w.chkAutoUpdate).right(), shown.right() - 20);
        EXPECT_GT(inWindow(w.chkAutoUpdate).bottom(), shown.bottom() - 20);
        const QFontMetrics writeFont(w.cmdWrite->font());
        const QRect writeShown = inWindow(w.cmdWrite).intersected(shown);
        EXPECT_GE(writeShown.width(), writeFont.horizontalAdvance(w.cmdWrite->text().remove(u'&')))
            << c.language;
        EXPECT_GE(writeShown.height(), writeFont.height()) << c.language;
        const QFontMetrics stopFont(w.chkStopCom->font());
        const QRect stopShown = inWindow(w.chkStopCom).intersected(shown);
        const int indicator = w.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w.chkStopCom) +
                              w.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w.chkStopCom);
        EXPECT_GE(stopShown.width(), indicator + stopFont.horizontalAdvance(w.chkStopCom->text()))
            << c.language;
        EXPECT_GE(stopShown.height(), stopFont.height()) << c.language;
        w.hide();
    }
}

TEST_F(FlowsRadio, AutoUpdateBoxFollowsTheSettingAndTheOpener) {
    {
        frmCommun& w = FrmCommun();  // [Soft] Update absent: allowed
        EXPECT_TRUE(w.chkAutoUpdate->isChecked());
        EXPECT_EQ(Flows().AutoUpdateSoft, kTrue);
        w.chkAutoUpdate->click();
        EXPECT_EQ(Flows().AutoUpdateSoft, kFalse);
        EXPECT_EQ(IniReadValue(SettingsFilePath(), QStringLiteral("Soft"), QStringLiteral("Update")),
                  QStringLiteral("0"));

        w.PrepareFor(CommunMode::Read);
        EXPECT_TRUE(w.chkAutoUpdate->isHidden());
        EXPECT_TRUE(w.cmdWrite->isHidden());
        EXPECT_FALSE(w.cmdRead->isHidden());
        QTest::mouseDClick(w.fraOne, Qt::LeftButton);
        EXPECT_FALSE(w.chkAutoUpdate->isHidden());
        w.chkAutoUpdate->click();
        EXPECT_EQ(Flows().AutoUpdateSoft, kTrue);
        EXPECT_EQ(IniReadValue(SettingsFilePath(), QStringLiteral("Soft"), QStringLiteral("Update")),
                  QStringLiteral("1"));

        Link().ExitTryCom = kTrue;
        w.chkStopCom->setChecked(true);
        w.PrepareFor(CommunMode::Write);
        EXPECT_FALSE(w.chkAutoUpdate->isHidden());
        EXPECT_TRUE(w.cmdRead->isHidden());
        EXPECT_FALSE(w.chkStopCom->isChecked());
        EXPECT_EQ(Link().ExitTryCom, kFalse);
        w.chkStopCom->click();
        EXPECT_EQ(Link().ExitTryCom, kTrue);
    }
    ResetFrmCommun();
    WriteProfileString(QStringLiteral("Soft"), QStringLiteral("Update"), QStringLiteral("0"),
                       SettingsFilePath());
    EXPECT_FALSE(FrmCommun().chkAutoUpdate->isChecked());
    EXPECT_EQ(Flows().AutoUpdateSoft, kFalse);
}

TEST_F(FlowsRadio, AlignmentBoxesSetTheStopRequestAndTheBaudRate) {
    SetHighBaud(true);
    EXPECT_EQ(Link().BaudIndex, 8);
    EXPECT_EQ(host.baudEntry, 8);
    EXPECT_EQ(comm.settings(), QStringLiteral("19200,n,8,2"));
    SetHighBaud(false);
    EXPECT_EQ(Link().BaudIndex, 6);
    EXPECT_EQ(comm.settings(), QStringLiteral("9600,n,8,2"));
    SetExitTryCom(true);
    EXPECT_EQ(Link().ExitTryCom, kTrue);
    SetExitTryCom(false);
    EXPECT_EQ(Link().ExitTryCom, kFalse);
}

}  // namespace
}  // namespace k6

namespace k6 {
namespace {

// The carried stand-in software reaching a radio that reports older software, end to end.
TEST_F(FlowsRadio, FirmwareUpdateFromTheCarriedSoftware) {
    radio.setRadioId(QByteArray::fromHex("09350501666666666666"));
    radio.setFirmFlag(0x00);
    const QByteArray data = RandomBytes(14 * 1024);
    SetImage(kDataFirst, data);
    FlashImage()[0x1C20] = 0x99;  // an edit of the software area in the grid is not what goes out
    Flows().AutoUpdateSoft = kTrue;

    ASSERT_TRUE(WriteFlow());
    std::vector<int> soft;
    for (const emu::RadioFrame& f : framesOf(emu::kWriteCodePage)) soft.push_back(f.page);
    std::vector<int> expected;
    for (int p = 7; p <= 49; ++p) expected.push_back(p);
    EXPECT_EQ(soft, expected) << "pages 7-49 with the code-page command, none of 0-6";

    FlashBytes carried{};
    ASSERT_TRUE(StageHexLines(CarriedSoftLines(102, 10).value(), ImageView(carried), 0xC7FF).ok());
    const QByteArray flash = radio.flash();
    EXPECT_EQ(flash.mid(0x1C00, 0xC800 - 0x1C00),
              QByteArray(reinterpret_cast<const char*>(carried.data()) + 0x1C00, 0xC800 - 0x1C00));
    EXPECT_EQ(flash.mid(0xC800, 0x2000), data.left(0x2000)) << "the user's channels";
    EXPECT_EQ(flash.mid(0xEC00, 0x400), data.mid(0x2400, 0x400)) << "the user's settings";
    EXPECT_EQ(framesOf(emu::kControl).back().subCode, 0x00);

    ComIdentifyRadio();
    ASSERT_EQ(Link().ComErr, kFalse);
    EXPECT_EQ(RadioSoftIdText(std::span<const uint8_t>(Link().RxDatBuf).first(5), false),
              QStringLiteral("1036066866"));
    radio.clearLog();
    ASSERT_TRUE(WriteFlow());
    EXPECT_TRUE(framesOf(emu::kWriteCodePage).empty()) << "the radio has the newest software now";
}

// The stand-in reaches a radio only where [Soft] AllowStandInSoft says so; a refused write
// sends nothing, leaves the image as it was and tells the user why in one message.
TEST_F(FlowsRadio, StandInSoftwareReachesTheRadioOnlyWhereAllowed) {
    struct Case {
        std::string what;
        const char* allow;  // nullptr: the key is absent
        bool realEntry;     // the newest version registered as real software instead
        bool forced;        // the window's "write the selected version" box ticked
        const char* radioId;
        bool updated;
    };
    const char* const older = "09350501666666666666";
    std::vector<Case> cases = {
        {"key absent, version forced", nullptr, false, true, "10360668660000000066", false},
        {"key absent, real software", nullptr, true, false, older, true},
    };
    for (const test::StandInAllowCase& a : test::kStandInAllowCases)
        cases.push_back({"radio older, " + a.what(), a.text, false, false, older, a.allowed});
    FlashBytes carried{};
    ASSERT_TRUE(StageHexLines(CarriedSoftLines(102, 10).value(), ImageView(carried), 0xFFFF).ok());
    const QByteArray carriedBytes(reinterpret_cast<const char*>(carried.data()), kFlashSize);
    const QString realPath = dir.filePath(QStringLiteral("real.hex"));
    ASSERT_TRUE(test::WriteHexFile(realPath, test::HexRecordsOf(carriedBytes, {{0, kFlashSize - 1}})));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetCarriedSoft();
        if (c.realEntry) RegisterCarriedSoft(102, 10, realPath, CarriedKind::Real);
        ASSERT_TRUE(test::PutSettingsFile(SettingsFilePath(),
                                          "[Soft]\r\nUpdate=1\r\n" + test::StandInAllowLine(c.allow)));
        radio.setRadioId(QByteArray::fromHex(c.radioId));
        radio.setFirmFlag(0x00);
        radio.clearLog();
        dialogs.shownTexts.clear();
        SetImage(0, RandomBytes(kFlashSize));
        IicDatToChInfo();
        const QByteArray softAreaBefore = ImageBytes(0, 0xC800);
        FakeSoftVersionWindow window(c.forced);

        frmCommun& w = runCommun(CommunMode::Write);
        expectClosedAfterRun(w);

        if (c.updated) {
            EXPECT_TRUE(dialogs.shownTexts.isEmpty())
                << dialogs.shownTexts.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(framesOf(emu::kWriteCodePage).size(), 43u);
            EXPECT_EQ(radio.flash(0x1C00, 0xC800 - 0x1C00), carriedBytes.mid(0x1C00, 0xC800 - 0x1C00));
            EXPECT_EQ(window.shown, QList<int>{102});
        } else {
            EXPECT_EQ(dialogs.shownTexts, QStringList{SoftFaceText(kTextStandInSoftRefused)});
            EXPECT_TRUE(dialogs.shownTexts[0].contains(QLatin1String("AllowStandInSoft")));
            EXPECT_TRUE(pagesWritten().empty()) << "not a page, software or data";
            EXPECT_TRUE(framesOf(emu::kControl).empty()) << "no session that writes was begun";
            EXPECT_EQ(ImageBytes(0, 0xC800), softAreaBefore) << "the image keeps its software area";
            EXPECT_TRUE(window.shown.isEmpty()) << "the window names no version that was not loaded";
        }
    }
}

// An update the write flow loads leaves the software window showing it, as choosing the model
// there would: the model, its newest version, the software ID and [Soft] ModelSelect, whether the
// window was open during the write or opens afterwards. A refused update leaves both as they were.
TEST_F(FlowsRadio, FirmwareUpdateLeavesTheSoftwareWindowShowingIt) {
    struct Case {
        const char* what;
        bool allowed;
        bool openBefore;  // the window was open during the write
    };
    const Case cases[] = {
        {"update loaded, window open", true, true},
        {"update loaded, window opened afterwards", true, false},
        {"update refused, window open", false, true},
        {"update refused, window opened afterwards", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFrmFlashSoft();
        QFile::remove(SettingsFilePath());
        if (c.allowed)
            WriteProfileString(QStringLiteral("Soft"), QStringLiteral("AllowStandInSoft"),
                               QStringLiteral("1"), SettingsFilePath());
        if (c.openBefore) {
            const frmFlashSoft& w = FrmFlashSoft();  // first start: entry 0, nothing loaded
            ASSERT_EQ(w.cboModelSelect->currentIndex(), 0);
        }
        radio.setRadioId(QByteArray::fromHex("09350501666666666666"));
        radio.setFirmFlag(0x00);
        radio.clearLog();
        dialogs.shownTexts.clear();
        Flows().AutoUpdateSoft = kTrue;

        EXPECT_EQ(WriteFlow(), c.allowed);
        EXPECT_EQ(FrmFlashSoftLoaded(), c.openBefore) << "the flow opens no window";
        const QString modelSelect = IniReadString(SettingsFilePath(), QStringLiteral("Soft"),
                                                  QStringLiteral("ModelSelect"), QStringLiteral("<none>"));
        const frmFlashSoft& w = FrmFlashSoft();
        if (c.allowed) {
            EXPECT_EQ(modelSelect, QStringLiteral("102"));
            EXPECT_EQ(w.cboModelSelect->currentIndex(), 102);
            EXPECT_EQ(w.cboModelSelect->currentText(), SoftVersionTable(102, kSoftModelRow));
            EXPECT_EQ(w.cboSoftVer->count(), 1);
            EXPECT_EQ(w.cboSoftVer->currentText(), QStringLiteral("10"));
            EXPECT_EQ(w.txtSoftSpecial->text(), QStringLiteral("1036066866"));
            EXPECT_TRUE(dialogs.shownTexts.isEmpty());
        } else {
            EXPECT_EQ(modelSelect, QStringLiteral("<none>"));
            EXPECT_EQ(w.cboModelSelect->currentIndex(), 0);
            EXPECT_EQ(w.cboSoftVer->count(), 0);
            EXPECT_TRUE(w.txtSoftSpecial->text().isEmpty());
        }
    }
    ResetFrmFlashSoft();
}

}  // namespace
}  // namespace k6
