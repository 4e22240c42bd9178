// The clone transfer end to end against the radio emulator on a pseudo-terminal.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <set>

#include "q4/core/AppState.h"
#include "q4/core/CloneMachine.h"
#include "q4/core/DeadlineTimer.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/platform/SerialPort.h"
#include "q4/shell/frmClone.h"
#include "q4/shell/frmMain.h"
#include "q4/tests/EmulatorFixture.h"
#include "q4/tests/ScriptedDialogs.h"
#include "q4/tests/StubPanes.h"
#include "q4/tests/Waits.h"
#include "q4/tuning/TuningWindowHost.h"
#include "q4/tuning/frmAdv.h"
#include "sim/q4radio/Q4Radio.h"

namespace q4 {
namespace {

// The emulator fixture, its frames and faults, the radio's band record.
using namespace test;

constexpr int kReadArea = kCloneReadRecordCount * kRecordSize;

std::set<int> WrittenAddresses() {
    std::set<int> out;
    for (const CloneBlock& b : CloneBlockList(TransferDirection::Write))
        for (int a = b.address(); a < b.address() + b.length; ++a) out.insert(a);
    return out;
}

// Lines of the log that report progress.
QStringList ProgressLines(const QString& log) {
    QStringList out;
    for (const QString& line : log.split(QStringLiteral("\r\n")))
        if (line.startsWith(Text(1604))) out << line;
    return out;
}

// The clone machine with a look into its port, to see a reply wait there untaken.
class WatchedMachine : public CloneMachine {
public:
    qint64 bytesWaiting() const { return MSComm1.bytesAvailable(); }
};

class CloneTransfer : public test::EmulatorFixture {
protected:
    void SetUp() override {
        EmulatorFixture::SetUp();
        FillRadio(0);
        radio.setModel('0');
        FillImage();
        // The UHF limits agree with the radio, the VHF ones do not: a write compares only the former.
        for (int i = 0; i < 8; ++i) RadioImage()[kBandLimitRecord + i] = static_cast<uint8_t>(kRadioBands[i]);
        ModelCode() = kModelSimple;
        SaveImageSnapshot();
    }
    void TearDown() override {
        EmulatorFixture::TearDown();
        if (HasFailure() && machine)
            std::fprintf(stderr, "program log:\n%s\n", qPrintable(machine->cloneLog()));
    }

    // Runs one Read or Write command's transfer to its unload; true on success.
    bool Transfer(TransferDirection direction) {
        machine = std::make_unique<WatchedMachine>();
        machine->direction = direction;
        QObject::connect(machine.get(), &CloneMachine::comStatusChanged,
                         [this](const QString& text) { panel = text; });
        return RunToUnload(radio, *machine);
    }

    std::vector<Frame> Kinds() const {
        std::vector<Frame> out;
        for (const auto& f : radio.frameLog()) out.push_back(f.kind);
        return out;
    }

    std::unique_ptr<WatchedMachine> machine;
    QString panel;
};

TEST_F(CloneTransfer, ReadBringsRecords0To767InExactlyAndCountsAsModified) {
    radio.setModel('1');
    const ImageBytes before = RadioImage();
    ASSERT_TRUE(Transfer(TransferDirection::Read));

    EXPECT_EQ(ImageBytesAt(0, kReadArea), radio.memory(0, kReadArea));
    EXPECT_TRUE(std::equal(RadioImage().begin() + kReadArea, RadioImage().end(), before.begin() + kReadArea));
    EXPECT_EQ(ModelCode(), '1');
    EXPECT_EQ(BandMin(), (BandLimits{400, 400, 136, 136}));
    EXPECT_EQ(BandMax(), (BandLimits{470, 470, 174, 174}));
    EXPECT_EQ(SavedImage(), before);
    EXPECT_TRUE(IsImageModified());

    std::vector<Frame> expected{Frame::Handshake, Frame::Ident, Frame::Ack};
    expected.insert(expected.end(), 192, Frame::Read);
    expected.insert(expected.end(), {Frame::End, Frame::End});
    EXPECT_EQ(Kinds(), expected);
    const auto reads = Frames(Frame::Read);
    for (size_t i = 0; i < reads.size(); ++i)
        EXPECT_EQ(reads[i].received, ReadBlockFrame(0x40 * int(i), 0x40));
    EXPECT_EQ(reads.back().received, QByteArray::fromHex("522FC040"));
    EXPECT_EQ(Frames(Frame::Handshake).front().received, QByteArray(kCloneHandshake));

    QStringList percents;
    for (int p = 0; p <= 100; p += 10) percents << Text(1604) + QString::number(p) + QStringLiteral("%");
    EXPECT_EQ(ProgressLines(machine->cloneLog()), percents);
    EXPECT_TRUE(
        machine->cloneLog().startsWith(QStringLiteral("Opening Port...\r\nTransfering data blocks...\r\n")));
    EXPECT_TRUE(machine->cloneLog().endsWith(QStringLiteral("Reading completed!\r\nPort Closed.\r\n")));
    EXPECT_EQ(panel, QStringLiteral("Complete."));
    EXPECT_EQ(machine->resendCount(), 0);
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
}

TEST_F(CloneTransfer, WriteSendsTheBlockListAndTheRadioThenHoldsTheImageThere) {
    const QByteArray radioBefore = radio.memory();
    const ImageBytes imageBefore = RadioImage();
    ASSERT_TRUE(Transfer(TransferDirection::Write));

    const auto writes = Frames(Frame::Write);
    const auto blocks = CloneBlockList(TransferDirection::Write);
    ASSERT_EQ(writes.size(), blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        const QByteArray data = ImageBytesAt(blocks[i].address(), blocks[i].length);
        EXPECT_EQ(writes[i].received, WriteBlockFrame(blocks[i].address(),
                                                      std::span(reinterpret_cast<const uint8_t*>(data.data()),
                                                                size_t(data.size()))));
    }
    const std::set<int> written = WrittenAddresses();
    const QByteArray radioAfter = radio.memory();
    for (int a = 0; a < sim::Q4Radio::kMemorySize; ++a) {
        const uint8_t expected = written.count(a) ? RadioImage()[a] : static_cast<uint8_t>(radioBefore[a]);
        ASSERT_EQ(static_cast<uint8_t>(radioAfter[a]), expected) << "address " << a;
    }
    EXPECT_EQ(RadioImage(), imageBefore);
    EXPECT_EQ(Count(Frame::End), 2);
    EXPECT_EQ(ProgressLines(machine->cloneLog()).size(), 11);
    EXPECT_TRUE(machine->cloneLog().endsWith(QStringLiteral("Writing completed!\r\nPort Closed.\r\n")));
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
}

// One fault of each kind, met by silent resends of the very frame it hit.
struct FaultCase {
    const char* name;
    TransferDirection direction;
    FaultRule rule;
    int resends;
};

class CloneFault : public CloneTransfer, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(CloneFault, IsMetBySilentResendsOfTheSameFrame) {
    const FaultCase& c = GetParam();
    radio.addFault(c.rule);
    const QByteArray radioBefore = radio.memory();
    ASSERT_TRUE(Transfer(c.direction));
    EXPECT_EQ(machine->resendCount(), c.resends);
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());

    int hits = 0;
    QByteArray first;
    for (const auto& f : Frames(c.rule.on)) {
        const bool block = c.rule.on == Frame::Read || c.rule.on == Frame::Write;
        if (block && c.rule.address != ((static_cast<uint8_t>(f.received[1]) << 8) | uint8_t(f.received[2])))
            continue;
        if (first.isEmpty()) first = f.received;
        EXPECT_EQ(f.received, first);
        ++hits;
    }
    EXPECT_EQ(hits, 1 + c.resends);

    if (c.direction == TransferDirection::Read) {
        EXPECT_EQ(ImageBytesAt(0, kReadArea), radio.memory(0, kReadArea));
    } else {
        const std::set<int> written = WrittenAddresses();
        const QByteArray after = radio.memory();
        for (int a = 0; a < sim::Q4Radio::kMemorySize; ++a)
            ASSERT_EQ(uint8_t(after[a]), written.count(a) ? RadioImage()[a] : uint8_t(radioBefore[a])) << a;
    }
}

FaultRule Rule(Fault fault, Frame on, int address = -1) {
    FaultRule r{fault, on};
    r.address = address;
    return r;
}

// Test listings name a case, not its bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// A reply that comes only after the time-out, held by the radio until the resend is in, is taken
// as the reply to the resend; the resend's own reply comes right behind it as surplus bytes, so
// it takes one more resend.
const FaultCase kFaultCases[] = {
    {"NakToAWriteBlock", TransferDirection::Write, Rule(Fault::Nak, Frame::Write, 0x0400), 1},
    {"NakToTheHandshake", TransferDirection::Read, Rule(Fault::Nak, Frame::Handshake), 1},
    {"NakToTheAcknowledgement", TransferDirection::Write, Rule(Fault::Nak, Frame::Ack), 1},
    {"ExtraBytesAfterTheAcknowledgement", TransferDirection::Read, Rule(Fault::Extra, Frame::Ack), 1},
    {"ExtraBytesAfterAReadBlock", TransferDirection::Read, Rule(Fault::Extra, Frame::Read, 0x0100), 1},
    {"ExtraBytesAfterAWriteBlock", TransferDirection::Write, Rule(Fault::Extra, Frame::Write, 0x2C00), 1},
    {"ShortReadBlock", TransferDirection::Read, Rule(Fault::Short, Frame::Read, 0x1000), 1},
    {"ShortIdentification", TransferDirection::Write, Rule(Fault::Short, Frame::Ident), 1},
    {"LateWriteBlock", TransferDirection::Write, Rule(Fault::LateUntilNextFrame, Frame::Write, 0x2000), 2},
};

INSTANTIATE_TEST_SUITE_P(Knobs, CloneFault, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloneTransfer, SevenResendsPerCommandThenRetryOrCancelAndRetryAsksAtOnce) {
    FaultRule rule = Rule(Fault::Nak, Frame::Write, 0x0800);
    rule.times = -1;
    radio.addFault(rule);
    const QByteArray radioBefore = radio.memory();
    dialogs.msgAnswers = {MsgResult::Retry, MsgResult::Cancel};
    EXPECT_FALSE(Transfer(TransferDirection::Write));

    EXPECT_EQ(dialogs.shownTexts, QStringList(2, QStringLiteral("Check Connection. Retry or Cancel?")));
    EXPECT_EQ(dialogs.shownTitles, QStringList(2, QStringLiteral("Error")));
    EXPECT_EQ(Count(Frame::Write, 0x0800), 8 + 1);
    EXPECT_EQ(Count(Frame::Handshake), 2);
    EXPECT_EQ(radio.memory(0, 0x0800), ImageBytesAt(0, 0x0800));
    EXPECT_EQ(radio.memory(0x0800, 0x40), radioBefore.mid(0x0800, 0x40));
    EXPECT_EQ(panel, QStringLiteral("Error!"));
    EXPECT_TRUE(machine->cloneLog().endsWith(
        QStringLiteral("ERROR:Timeout while waiting for data blocks.\r\nPort Closed.\r\n")));
    EXPECT_EQ(Count(Frame::End), 1);
}

// Keeps each message box open while the event loop runs on, as a real box does while the
// user reads it.
class SlowDialogs : public test::ScriptedDialogs {
public:
    std::function<void()> whileOpen;
    MsgResult msgBox(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                     const QString& title) override {
        if (whileOpen) whileOpen();
        return ScriptedDialogs::msgBox(parent, text, buttons, icon, title);
    }
};

TEST_F(CloneTransfer, AReplyThatComesWhileRetryOrCancelIsOpenMovesNothing) {
    // The block goes unanswered seven times; the answer to the last resend is held until the
    // question is on the screen.
    FaultRule silent = Rule(Fault::Silent, Frame::Write, 0x0800);
    silent.times = 7;
    FaultRule held = Rule(Fault::Held, Frame::Write, 0x0800);
    held.skip = 7;
    radio.addFault(silent);
    radio.addFault(held);
    SlowDialogs slow;
    bool arrived = false;
    int16_t stateAtQuestion = 0;
    int16_t stateAtAnswer = 0;
    qint64 waitingAtAnswer = 0;
    size_t framesAtQuestion = 0;
    size_t framesAtAnswer = 0;
    slow.whileOpen = [&] {
        stateAtQuestion = machine->cloneState();
        // The question comes on the program's time-out; a busy radio thread may not have taken
        // the last resend in by then.
        EXPECT_TRUE(RadioHasTakenAllSent(radio));
        framesAtQuestion = radio.frameLog().size();
        radio.releaseHeldReplies();
        arrived = bool(test::Eventually([&] { return machine->bytesWaiting() > 0; }));
        // Whatever a taken reply sets off in the program (its settle time, then the next
        // frame) falls due before this timer, started once the reply is in the port, fires.
        DeadlineTimer after;
        bool fired = false;
        QObject::connect(&after, &DeadlineTimer::timeout, [&fired] { fired = true; });
        after.start(std::chrono::milliseconds(CloneLink::kReplySettleMs + CloneLink::kSendIntervalMs));
        EXPECT_TRUE(test::Eventually([&fired] { return fired; }));
        stateAtAnswer = machine->cloneState();
        waitingAtAnswer = machine->bytesWaiting();
        EXPECT_TRUE(RadioHasTakenAllSent(radio));
        framesAtAnswer = radio.frameLog().size();
    };
    slow.msgAnswers = {MsgResult::Cancel};
    EXPECT_FALSE(Transfer(TransferDirection::Write));

    EXPECT_EQ(slow.shownTexts, QStringList{QStringLiteral("Check Connection. Retry or Cancel?")});
    EXPECT_TRUE(arrived) << "the held reply never reached the program's port";
    EXPECT_EQ(stateAtAnswer, stateAtQuestion);
    EXPECT_EQ(waitingAtAnswer, 1) << "the reply was taken";
    EXPECT_EQ(framesAtAnswer, framesAtQuestion);
    EXPECT_EQ(Count(Frame::Write, 0x0800), 8);
    EXPECT_EQ(Count(Frame::Write, 0x0840), 0);
    EXPECT_EQ(Count(Frame::End), 1);
    EXPECT_EQ(panel, QStringLiteral("Error!"));
}

TEST_F(CloneTransfer, AFailedReadLeavesImageModelAndSnapshotAsTheyWere) {
    radio.setModel('2');
    // The eleventh block goes unanswered, however often any block before it was resent.
    FaultRule silent = Rule(Fault::Silent, Frame::Read, 10 * 0x40);
    silent.times = -1;
    radio.addFault(silent);
    RadioImage()[0x1000] ^= 0xFF;  // an unsaved edit
    const ImageBytes before = RadioImage();
    const ImageBytes savedBefore = SavedImage();
    EXPECT_FALSE(Transfer(TransferDirection::Read));

    EXPECT_EQ(dialogs.shownTexts, QStringList{QStringLiteral("Check Connection. Retry or Cancel?")});
    EXPECT_EQ(Count(Frame::Read, 10 * 0x40), 8);
    EXPECT_EQ(RadioImage(), before);
    EXPECT_EQ(SavedImage(), savedBefore);
    EXPECT_TRUE(IsImageModified());
    EXPECT_EQ(ModelCode(), kModelSimple);
}

TEST_F(CloneTransfer, AModelCharacterOutsideTheKnownOnesIsABadReply) {
    radio.setModel('7');
    const ImageBytes before = RadioImage();
    EXPECT_FALSE(Transfer(TransferDirection::Read));
    EXPECT_EQ(Count(Frame::Handshake), 8);
    EXPECT_EQ(Count(Frame::Ident), 0);
    EXPECT_EQ(dialogs.shownTexts.size(), 1);
    EXPECT_EQ(RadioImage(), before);
    EXPECT_EQ(ModelCode(), kModelSimple);
}

// The write's two questions: OK at the model question and Cancel at the band-range question
// stop the transfer before any block; the other answer writes every block.
struct QuestionCase {
    const char* name;
    char radioModel;
    bool identDiffers;
    MsgResult answer;
    const char* question;
    bool writes;
};

class CloneQuestion : public CloneTransfer, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(CloneQuestion, DecidesWhetherTheWriteGoesOn) {
    const QuestionCase& c = GetParam();
    radio.setModel(c.radioModel);
    if (c.identDiffers) {
        QByteArray ident = kRadioBands;
        ident[2] = 0x48;
        ident[5] = 0x01;
        radio.setIdentOverride(ident);
    }
    dialogs.msgAnswers = {c.answer};
    EXPECT_EQ(Transfer(TransferDirection::Write), c.writes);
    EXPECT_EQ(dialogs.shownTexts, QStringList{QString::fromUtf8(c.question)});
    EXPECT_EQ(dialogs.shownTitles, QStringList{QStringLiteral("Warning")});
    EXPECT_EQ(Count(Frame::Write), c.writes ? 188 : 0);
    EXPECT_EQ(Count(Frame::End), c.writes ? 2 : 1);
    EXPECT_EQ(machine->resendCount(), 0);
    EXPECT_EQ(panel, c.writes ? QStringLiteral("Complete.") : QStringLiteral("Error!"));
}

void PrintTo(const QuestionCase& c, std::ostream* os) {
    *os << c.name;
}

const QuestionCase kQuestionCases[] = {
    {"OtherModelCancelGoesOn", '1', false, MsgResult::Cancel, "Model type is wrong.", true},
    {"OtherModelOkStops", '1', false, MsgResult::Ok, "Model type is wrong.", false},
    {"OtherBandsOkGoesOn", '0', true, MsgResult::Ok, "FrequencyRange has been changed!Go on?", true},
    {"OtherBandsCancelStops", '0', true, MsgResult::Cancel, "FrequencyRange has been changed!Go on?", false},
};

INSTANTIATE_TEST_SUITE_P(Answers, CloneQuestion, ::testing::ValuesIn(kQuestionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Presses a key on (or closes) the next real message box as soon as it shows.
void DismissNextMessageBox(bool close) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, close] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll->stop();
        poll->deleteLater();
        if (close)
            box->close();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    poll->start(10);
}

TEST_F(CloneTransfer, EscapeOrClosingTheModelQuestionStopsTheWrite) {
    SetDialogHandler(nullptr);  // the real box, dismissed by key or close
    radio.setModel('2');
    for (bool close : {false, true}) {
        radio.clearLog();
        DismissNextMessageBox(close);
        EXPECT_FALSE(Transfer(TransferDirection::Write)) << "close " << close;
        EXPECT_EQ(Count(Frame::Write), 0) << "close " << close;
    }
    SetDialogHandler(&dialogs);
}

TEST_F(CloneTransfer, DebugModeLogsEveryFrameAndWaitsForTheWindowToClose) {
    DebugMode() = -1;
    machine = std::make_unique<WatchedMachine>();
    machine->direction = TransferDirection::Read;
    QSignalSpy ended(machine.get(), &CloneMachine::endStepDone);
    QSignalSpy done(machine.get(), &CloneMachine::finished);
    machine->TransferDatas();
    ASSERT_TRUE(AwaitTransfer(radio, [&ended] { return !ended.isEmpty(); }));
    // An unload would have sent its 'E' by now, and the port would be closing.
    ASSERT_TRUE(RadioHasTakenAllSent(radio));
    EXPECT_EQ(Count(Frame::End), 1);
    EXPECT_TRUE(machine->running());
    EXPECT_TRUE(done.isEmpty());

    const QString log = machine->cloneLog();
    EXPECT_TRUE(
        log.contains(QStringLiteral("PC       : &H50  &H51  &H34  &H50  &H52  &H4F  &H47  \r\n"
                                    "RADIO: &H06  &H30  \r\n")));
    EXPECT_TRUE(log.contains(
        QStringLiteral("PC       : &H52  &H2F  &HC0  &H40  \r\nRADIO: &H57  &H2F  &HC0  &H40  ")));
    EXPECT_TRUE(log.contains(QStringLiteral("PC       : &H45  \r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("           Complete!! \r\n\r\n\r\nReading completed!\r\n")));

    machine->Unload();
    ASSERT_TRUE(AwaitTransfer(radio, [&done] { return !done.isEmpty(); }));
    ASSERT_TRUE(RadioHasTakenAllSent(radio));
    EXPECT_TRUE(done.first().first().toBool());
    EXPECT_EQ(Count(Frame::End), 2);
}

TEST_F(CloneTransfer, APortThatCannotOpenIsReportedAndTheMainWindowComesBack) {
    qputenv("Q4_COM3", "/dev/q4-no-such-port");
    machine = std::make_unique<WatchedMachine>();
    QSignalSpy enabled(machine.get(), &CloneMachine::mainWindowEnabled);
    QSignalSpy done(machine.get(), &CloneMachine::finished);
    machine->TransferDatas();
    ASSERT_TRUE(done.wait(test::kEventLimitMs));
    EXPECT_FALSE(done.first().first().toBool());
    EXPECT_EQ(dialogs.shownTexts,
              QStringList{QStringLiteral("Cannot open COM3 (/dev/q4-no-such-port): no such device. Check the "
                                         "cable, or choose another port.")});
    EXPECT_EQ(dialogs.shownTitles, QStringList{QStringLiteral("Error")});
    ASSERT_EQ(enabled.size(), 2);
    EXPECT_FALSE(enabled.at(0).first().toBool());
    EXPECT_TRUE(enabled.at(1).first().toBool());
}

TEST_F(CloneTransfer, TheHandshakeFromTheSettingsIsTheOneSent) {
    QSettings settings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
    ASSERT_TRUE(settings.fileName().startsWith(settingsDir.path()));
    settings.setValue(QLatin1String(kCloneHandshakeSettingsKey), QStringLiteral("ZK-7 Go"));
    settings.sync();
    radio.setHandshake("ZK-7 Go");
    const bool ok = Transfer(TransferDirection::Read);
    settings.remove(QLatin1String(kCloneHandshakeSettingsKey));
    EXPECT_TRUE(ok);
    ASSERT_EQ(Frames(Frame::Handshake).size(), 1u);
    EXPECT_EQ(Frames(Frame::Handshake).front().received, QByteArray("ZK-7 Go"));
}

TEST(ClonePercent, RoundsHalvesToEvenThenCutsToTens) {
    struct Case {
        int value, maximum, percent;
    };
    const Case cases[] = {{0, 198, 0},     {1, 198, 0},     {20, 198, 10},  {192, 198, 90},
                          {198, 198, 100}, {188, 188, 100}, {187, 188, 90}, {1, 8, 10},
                          {5, 200, 0},     {39, 200, 20},   {0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ClonePercent(c.value, c.maximum), c.percent) << c.value << "/" << c.maximum;
}

// The Transfer menu of a started main window, against the radio on port 3.
class CloneFromMainWindow : public CloneTransfer {
protected:
    void SetUp() override {
        CloneTransfer::SetUp();
        for (int n : {1, 2, 4})
            qputenv(QStringLiteral("Q4_COM%1").arg(n).toLatin1().constData(), "/dev/q4-no-such-port");
        window = std::make_unique<frmMain>();
        panes.refreshChannelGrid = [this] { ++refreshes; };
        window->SetPanes(&panes);
        ASSERT_TRUE(window->Load());
        window->show();
        window->mnuSet_COM_Click(kPort);
        ASSERT_EQ(ComPortNumber(), kPort);
        SetUp2();
    }
    // The image as the test wants it, after Load built the default one, and the radio's log
    // without the probe Load sent to each port.
    void SetUp2() {
        refreshes = 0;
        ASSERT_TRUE(RadioHasTakenAllSent(radio));
        radio.clearLog();
        radio.setModel('2');
        RadioImage().fill(0x33);
        SaveImageSnapshot();
    }
    void TearDown() override {
        // A transfer window a failed case left open would run on, and ask its questions, in
        // the next case.
        std::vector<QPointer<frmClone>> left;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* clone = qobject_cast<frmClone*>(w)) left.emplace_back(clone);
        for (const QPointer<frmClone>& clone : left) delete clone.data();
        window.reset();
        for (int n : {1, 2, 4}) qunsetenv(QStringLiteral("Q4_COM%1").arg(n).toLatin1().constData());
        CloneTransfer::TearDown();
    }
    // Until the transfer has given the main window back, and the radio has logged all it sent.
    testing::AssertionResult WaitEnabled() {
        if (testing::AssertionResult r = AwaitTransfer(radio, [this] { return window->isEnabled(); }); !r)
            return r;
        return RadioHasTakenAllSent(radio);
    }

    test::StubPanes panes;
    std::unique_ptr<frmMain> window;
    int refreshes = 0;
};

TEST_F(CloneFromMainWindow, ReadFromTheMenuFillsTheImageAndRefreshesTheWindow) {
    dialogs.msgAnswers = {MsgResult::Ok};
    window->mnuTransfer_Read->trigger();
    EXPECT_EQ(dialogs.shownTexts,
              QStringList{QStringLiteral("Read data from radio\nDo you wish to continue?")});
    EXPECT_EQ(dialogs.shownTitles, QStringList{QStringLiteral("Q4")});
    EXPECT_FALSE(window->isEnabled());
    ASSERT_TRUE(WaitEnabled());

    EXPECT_EQ(ImageBytesAt(0, kReadArea), radio.memory(0, kReadArea));
    EXPECT_EQ(ModelCode(), '2');
    EXPECT_TRUE(IsImageModified());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(window->windowTitle(), BuildCaption());
    EXPECT_EQ(window->ComStatus(), QStringLiteral("Complete."));
    EXPECT_TRUE(window->TxtStatus->toPlainText().contains(QStringLiteral("Reading completed!")));
    EXPECT_EQ(Count(Frame::End), 2);
    EXPECT_TRUE(test::Eventually([] {
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<frmClone*>(w)) return false;
        return true;
    }));
}

TEST_F(CloneFromMainWindow, CancelAtTheWriteQuestionSendsNothing) {
    dialogs.msgAnswers = {MsgResult::Cancel};
    window->mnuTransfer_Write->trigger();
    EXPECT_EQ(dialogs.shownTexts,
              QStringList{QStringLiteral("Write data to radio.\nDo you wish to continue?")});
    for (QWidget* w : QApplication::allWidgets()) EXPECT_EQ(qobject_cast<frmClone*>(w), nullptr);
    EXPECT_TRUE(window->isEnabled());
    ASSERT_TRUE(RadioHasTakenAllSent(radio));
    EXPECT_TRUE(radio.frameLog().empty());
}

TEST_F(CloneFromMainWindow, InDebugModeTheWindowStaysOpenUntilClosedAndItsUnloadSendsE) {
    DebugMode() = -1;
    radio.setModel('0');
    ModelCode() = kModelSimple;
    for (int i = 0; i < kRadioBands.size(); ++i) RadioImage()[kBandLimitRecord + i] = uint8_t(kRadioBands[i]);
    dialogs.msgAnswers = {MsgResult::Ok};
    window->mnuTransfer_Write->trigger();
    frmClone* clone = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<frmClone*>(w)) clone = c;
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->isVisible());
    EXPECT_TRUE(clone->Text1->isVisible());
    QPointer<frmClone> alive(clone);
    ASSERT_TRUE(AwaitTransfer(radio, [&alive] {
        return alive && alive->Text1->toPlainText().contains(QStringLiteral("Complete!!"));
    }));
    // An unload would have sent its 'E' by now, and the port would be closing.
    ASSERT_TRUE(RadioHasTakenAllSent(radio));
    EXPECT_EQ(Count(Frame::End), 1);
    ASSERT_TRUE(alive);
    EXPECT_TRUE(clone->machine.running());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(clone->prgPercent->value(), clone->prgPercent->maximum());
    EXPECT_EQ(clone->lblPercent->text(), Text(1604) + QStringLiteral("100"));

    clone->close();
    ASSERT_TRUE(WaitEnabled());
    EXPECT_EQ(Count(Frame::End), 2);
    EXPECT_TRUE(test::Eventually([&alive] { return alive.isNull(); }));
}

// Why the transfers' port will not open: the device named is absent, a plain file, the null
// device, a device the user may not open, or the emulator's port held by another program. Root
// opens any device, so a refusal of rights is also stood in for, with the facts the system would
// give: once where joining the device's group would help, once where the user is in it already.
// A pseudo-terminal takes the transfers' line settings, so a port that refuses them is stood in
// for the same way.
enum class PortCause {
    NoDevice,
    PlainFile,
    NullDevice,
    NoAccess,
    RefusedJoinGroup,
    RefusedAskAdmin,
    InUse,
    SettingsRefused
};

struct PortCauseRow {
    PortCause cause;
    const char* name;
    // %1 the port with its device, %2 what only the device tells (its group, the settings it refused).
    const char* english;
    const char* chinese;
};

const char kAskAdminEnglish[] = "No access to %1: ask the administrator for read and write rights to it.";
const char kAskAdminChinese[] = "无权访问%1：请向管理员申请对它的读写权限。";

const PortCauseRow kPortCauses[] = {
    {PortCause::NoDevice, "NoDevice",
     "Cannot open %1: no such device. Check the cable, or choose another port.",
     "无法打开%1：设备不存在。请检查连接线，或选择其他端口。"},
    {PortCause::PlainFile, "PlainFile", "%1 is not a serial port: choose another port.",
     "%1不是串口：请选择其他端口。"},
    {PortCause::NullDevice, "NullDevice", "%1 is not a serial port: choose another port.",
     "%1不是串口：请选择其他端口。"},
    // The device's rights taken from everyone, its group's too: joining it would not help.
    {PortCause::NoAccess, "NoAccess", kAskAdminEnglish, kAskAdminChinese},
    {PortCause::RefusedJoinGroup, "RefusedJoinGroup",
     "No access to %1: add your user to the group '%2' (sudo usermod -aG %2 $USER) and log in again.",
     "无权访问%1：请将您的用户加入组“%2”（sudo usermod -aG %2 $USER）后重新登录。"},
    {PortCause::RefusedAskAdmin, "RefusedAskAdmin", kAskAdminEnglish, kAskAdminChinese},
    {PortCause::InUse, "InUse", "%1 is in use by another program: close that program or choose another port.",
     "%1正被其他程序占用：请关闭该程序或选择其他端口。"},
    {PortCause::SettingsRefused, "SettingsRefused", "Cannot apply \"%2\" to %1: choose another port.",
     "无法将设置“%2”应用于%1：请选择其他端口。"},
};

void PrintTo(const PortCauseRow& row, std::ostream* out) {
    *out << row.name;
}

// Each transfer the user can start, from the window that starts it.
enum class Job { CloneRead, CloneWrite, BandLimitRead, BandLimitWrite, TuningRead, TuningWrite };

class PortFailure : public CloneFromMainWindow, public testing::WithParamInterface<PortCauseRow> {
protected:
    class NoNewFile : public TuningWindowHost {
    public:
        bool NewDataFile() override { return false; }
    };

    void TearDown() override {
        if (holder.state() != QProcess::NotRunning) {
            holder.closeWriteChannel();
            holder.waitForFinished(test::kEventLimitMs);
        }
        if (!lockedDevice.isEmpty()) QFile::setPermissions(lockedDevice, lockedPermissions);
        SetOpenRefusal(std::nullopt);
        tuning.reset();
        CloneFromMainWindow::TearDown();
    }

    // Puts the cause behind port 3; returns the device and what only it tells.
    void Arrange(PortCause cause, QString* device, QString* told) {
        switch (cause) {
            case PortCause::NoDevice:
                *device = scratch.filePath(QStringLiteral("absent/ttyUSB0"));
                break;
            case PortCause::PlainFile: {
                *device = scratch.filePath(QStringLiteral("ttyUSB0"));
                QFile file(*device);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("not a port");
                break;
            }
            case PortCause::NullDevice:
                *device = QStringLiteral("/dev/null");
                break;
            case PortCause::NoAccess:
                *device = radio.portName();
                lockedDevice = *device;
                lockedPermissions = QFile::permissions(*device);
                ASSERT_TRUE(QFile::setPermissions(*device, QFileDevice::Permissions()));
                break;
            case PortCause::RefusedJoinGroup:
            case PortCause::RefusedAskAdmin: {
                *device = radio.portName();
                PortOpenFacts refusal;
                refusal.userHasAccess = false;
                refusal.group = QStringLiteral("dialout");
                refusal.groupMayReadWrite = true;
                refusal.userInGroup = cause == PortCause::RefusedAskAdmin;
                if (!refusal.userInGroup) *told = refusal.group;
                SetOpenRefusal(refusal);
                break;
            }
            case PortCause::InUse:
                *device = radio.portName();
                holder.start(QStringLiteral(SIM_PORTHOLDER), {*device});
                ASSERT_TRUE(holder.waitForReadyRead(test::kEventLimitMs))
                    << holder.readAllStandardError().toStdString();
                ASSERT_EQ(holder.readAllStandardOutput().trimmed(), QByteArray("held"));
                break;
            case PortCause::SettingsRefused: {
                *device = radio.portName();
                PortOpenFacts refusal;
                refusal.refusedSettings = QString::fromLatin1(kCloneLineSettings);
                *told = refusal.refusedSettings;
                SetOpenRefusal(refusal);
                break;
            }
        }
        qputenv("Q4_COM3", device->toLocal8Bit());
    }

    void Start(Job run) {
        const bool limits = run == Job::BandLimitRead || run == Job::BandLimitWrite;
        switch (run) {
            case Job::CloneRead:
                window->mnuTransfer_Read->trigger();
                return;
            case Job::CloneWrite:
                window->mnuTransfer_Write->trigger();
                return;
            default:
                break;
        }
        tuning = std::make_unique<frmAdv>(&host);
        tuning->show();
        tuning->TreeAdv_NodeClick(limits ? QStringLiteral("A") : QStringLiteral("B0"));
        const bool read = run == Job::BandLimitRead || run == Job::TuningRead;
        // The band-limit page's Read and Write, and band 0's.
        tuning->CmdAdv[limits ? (read ? 10 : 11) : (read ? 4 : 5)]->click();
    }
    // Until the run has given its window back, and the radio has logged all it sent.
    testing::AssertionResult WaitEnded(Job run) {
        const bool clone = run == Job::CloneRead || run == Job::CloneWrite;
        if (testing::AssertionResult r = AwaitTransfer(
                radio, [&] { return clone ? window->isEnabled() : !tuning->TransferRunning(); });
            !r)
            return r;
        return RadioHasTakenAllSent(radio);
    }

    QTemporaryDir scratch;
    QProcess holder;
    QString lockedDevice;
    QFileDevice::Permissions lockedPermissions;
    NoNewFile host;
    std::unique_ptr<frmAdv> tuning;
};

// Whatever keeps the port shut, each transfer says why once, in the user's language, naming the
// port with its device; it sends nothing, leaves the image as it was and tells no success.
TEST_P(PortFailure, EachTransferSaysWhyOnceInTheUsersLanguage) {
    const PortCauseRow& row = GetParam();
    // Root may open any device, whatever its rights.
    if (row.cause == PortCause::NoAccess && ::geteuid() == 0) GTEST_SKIP() << "root is never refused access";
    QString device, told;
    ASSERT_NO_FATAL_FAILURE(Arrange(row.cause, &device, &told));
    const QString port = QStringLiteral("COM3 (%1)").arg(device);

    for (Job run : {Job::CloneRead, Job::CloneWrite, Job::BandLimitRead, Job::BandLimitWrite, Job::TuningRead,
                    Job::TuningWrite}) {
        for (int language : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "transfer " << int(run) << " language " << language);
            const bool clone = run == Job::CloneRead || run == Job::CloneWrite;
            SetLanguageIndex(language);
            dialogs.shownTexts.clear();
            dialogs.shownTitles.clear();
            dialogs.msgAnswers = {MsgResult::Ok};
            window->TxtStatus->clear();
            window->SetComStatus(QString());
            const ImageBytes before = RadioImage();
            const QString text = QString::fromUtf8(language == 0 ? row.english : row.chinese);
            const QString expected = told.isEmpty() ? text.arg(port) : text.arg(port, told);

            Start(run);
            ASSERT_TRUE(WaitEnded(run));

            // The clone's question comes first; after it only the one failure.
            ASSERT_EQ(dialogs.shownTexts.size(), clone ? 2 : 1)
                << dialogs.shownTexts.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(dialogs.shownTexts.last().toStdString(), expected.toStdString());
            EXPECT_EQ(dialogs.shownTitles.last(), clone ? QStringLiteral("Error") : QString());
            EXPECT_EQ(RadioImage(), before);
            EXPECT_EQ(refreshes, 0);
            for (int done : {1608, 1609}) EXPECT_FALSE(window->TxtStatus->toPlainText().contains(Text(done)));
            EXPECT_NE(window->ComStatus(), Text(1724));
            EXPECT_TRUE(radio.frameLog().empty());
        }
    }
    SetLanguageIndex(0);
}

INSTANTIATE_TEST_SUITE_P(Causes, PortFailure, testing::ValuesIn(kPortCauses),
                         [](const testing::TestParamInfo<PortCauseRow>& info) { return info.param.name; });

}  // namespace
}  // namespace q4
