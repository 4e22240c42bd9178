// Times the tuning transfer's four jobs against the radio emulator held to 9600 baud 8N1, and
// sets each against the floor the line and the protocol's own waits allow.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

#include "q4/core/AppState.h"
#include "q4/core/CloneProtocol.h"
#include "q4/core/RadioImage.h"
#include "q4/platform/Dialogs.h"
#include "q4/tuning/AdvCloneMachine.h"
#include "q4/tuning/TuningBlocks.h"
#include "sim/q4radio/Q4Radio.h"

namespace {

using q4::AdvCloneMachine;

constexpr double kByteSeconds = 10.0 / 9600.0;  // start bit, 8 data bits, stop bit
constexpr int kPort = 1;

// Bytes on the line and the waits the protocol prescribes: per answered frame the send timer
// and the wait before a reply is taken; after the end frame the send timer and its wait, then
// the unload's wait after the second 'E' (both 'E' bytes go out within those waits).
double FloorSeconds(uint8_t job) {
    constexpr double ms = 1e-3;
    const bool read = q4::TuningJobReads(job);
    long bytes = q4::kCloneHandshakeLength + q4::kHandshakeReplyLength;
    bytes += 1 + q4::kIdentReplyLength;
    bytes += 1 + q4::kAckReplyLength;
    int answered = 3;
    for (size_t i = 0; i < q4::TuningBlockList(job).size(); ++i) {
        if (read) {
            bytes += 4 + q4::ReadReplyLength(q4::kTuningBlockLength) + 1 + q4::kAckReplyLength;
            answered += 2;
        } else {
            bytes += 4 + q4::kTuningBlockLength + q4::kWriteReplyLength;
            answered += 1;
        }
    }
    const double perFrameWaits =
        answered * (AdvCloneMachine::kSendIntervalMs + AdvCloneMachine::kReplySettleMs) * ms;
    const double endWaits =
        (AdvCloneMachine::kSendIntervalMs + AdvCloneMachine::kEndWaitMs + AdvCloneMachine::kUnloadEndWaitMs) *
        ms;
    return bytes * kByteSeconds + perFrameWaits + endWaits;
}

// A question means the run went wrong: say so and answer Cancel instead of waiting for a user.
class NoQuestions : public q4::DialogHandler {
public:
    q4::MsgResult msgBox(QWidget*, const QString& text, q4::MsgButtons, q4::MsgIcon,
                         const QString&) override {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
        return q4::MsgResult::Cancel;
    }
    std::optional<QString> inputBox(QWidget*, const QString&, const QString&, const QString&, bool) override {
        return std::nullopt;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
};

struct Run {
    bool ok = false;
    double seconds = 0;
};

Run Transfer(uint8_t job) {
    AdvCloneMachine machine;
    machine.CloneTunStatus = job;
    Run run;
    QEventLoop loop;
    QObject::connect(&machine, &AdvCloneMachine::finished, &loop, [&](bool success) {
        run.ok = success;
        loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    machine.TransferDatas();
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    run.seconds = clock.nsecsElapsed() / 1e9;
    return run;
}

void Report(const char* name, const Run& run, double floor) {
    std::printf("%-20s %s  measured %6.3f s   floor %6.3f s   ratio %.4f\n", name,
                run.ok ? "ok    " : "FAILED", run.seconds, floor, run.seconds / floor);
}

QByteArray ImageBytes(int address, int length) {
    return QByteArray(reinterpret_cast<const char*>(q4::RadioImage().data()) + address, length);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    NoQuestions noQuestions;
    q4::SetDialogHandler(&noQuestions);

    sim::Q4Radio radio;
    radio.setPaced(true);
    QByteArray memory(sim::Q4Radio::kMemorySize, '\0');
    for (int a = 0; a < memory.size(); ++a) memory[a] = static_cast<char>((a * 31 + 7) & 0xFF);
    memory.replace(q4::kBandLimitRecord, 16, QByteArray::fromHex("40004700400047001360174013601740"));
    radio.setMemory(0, memory);
    if (!radio.start()) {
        std::fprintf(stderr, "cannot open a pseudo-terminal\n");
        return 1;
    }
    qputenv("Q4_COM1", radio.portName().toLocal8Bit());
    q4::ComPortNumber() = kPort;
    q4::DebugMode() = 0;
    q4::RadioImage().fill(0);

    std::printf("Q4 tuning transfer at 9600 baud 8N1 against the paced emulator\n");
    bool allOk = true;
    double measured = 0;
    double floor = 0;
    struct Job {
        const char* name;
        uint8_t job;
    };
    for (const Job& j :
         {Job{"read band limits", q4::kJobReadBandLimits}, Job{"read tuning", q4::kJobReadTuning},
          Job{"write band limits", q4::kJobWriteBandLimits}, Job{"write tuning", q4::kJobWriteTuning}}) {
        if (!q4::TuningJobReads(j.job)) {
            // So the write changes the radio; the band-limit record stays the radio's, so no
            // question is asked.
            for (int block : q4::TuningBlockList(j.job))
                for (int i = 0; i < 16; ++i) q4::RadioImage()[block * 16 + i] ^= 0x5A;
            for (int i = 0; i < 16; ++i)
                q4::RadioImage()[q4::kBandLimitRecord + i] =
                    static_cast<uint8_t>(memory[q4::kBandLimitRecord + i]);
        }
        const Run run = Transfer(j.job);
        const double f = FloorSeconds(j.job);
        Report(j.name, run, f);
        bool exact = true;
        for (int block : q4::TuningBlockList(j.job))
            exact = exact && ImageBytes(block * 16, 16) == radio.memory(block * 16, 16);
        if (!exact) std::printf("%s: data DIFFER\n", j.name);
        allOk = allOk && run.ok && exact;
        measured += run.seconds;
        floor += f;
    }
    Report("all four", Run{allOk, measured}, floor);
    q4::SetDialogHandler(nullptr);
    return allOk ? 0 : 1;
}
