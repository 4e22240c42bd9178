// Times a full clone read and write against the radio emulator held to 9600 baud 8N1, and
// sets each against the floor the line and the protocol's own waits allow.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

#include "q4/core/AppState.h"
#include "q4/core/CloneMachine.h"
#include "q4/core/RadioImage.h"
#include "q4/platform/Dialogs.h"
#include "sim/q4radio/Q4Radio.h"

namespace {

using q4::CloneMachine;
using q4::TransferDirection;

constexpr double kByteSeconds = 10.0 / 9600.0;  // start bit, 8 data bits, stop bit
constexpr int kPort = 1;

// Bytes on the line and the waits the protocol prescribes: per answered frame the send timer
// and the wait before a reply is taken; after the end frame its wait, then the unload's wait
// after the second 'E' (both 'E' bytes go out within those waits).
double FloorSeconds(TransferDirection direction) {
    constexpr double ms = 1e-3;
    long bytes = q4::kCloneHandshakeLength + q4::kHandshakeReplyLength;
    bytes += 1 + q4::kIdentReplyLength;
    bytes += 1 + q4::kAckReplyLength;
    int answered = 3;
    for (const q4::CloneBlock& b : q4::CloneBlockList(direction)) {
        bytes += direction == TransferDirection::Read ? 4 + q4::ReadReplyLength(b.length)
                                                      : 4 + b.length + q4::kWriteReplyLength;
        ++answered;
    }
    const double perFrameWaits =
        answered * (CloneMachine::kSendIntervalMs + CloneMachine::kReplySettleMs) * ms;
    const double endWaits =
        (CloneMachine::kSendIntervalMs + CloneMachine::kEndWaitMs + CloneMachine::kUnloadEndWaitMs) * ms;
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

Run Transfer(TransferDirection direction) {
    CloneMachine machine;
    machine.direction = direction;
    Run run;
    QEventLoop loop;
    QObject::connect(&machine, &CloneMachine::finished, &loop, [&](bool success) {
        run.ok = success;
        loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    machine.TransferDatas();
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    run.seconds = clock.nsecsElapsed() / 1e9;
    return run;
}

void Report(const char* name, const Run& run, double floor) {
    std::printf("%-6s %s  measured %7.3f s   floor %7.3f s   ratio %.4f\n", name,
                run.ok ? "ok    " : "FAILED", run.seconds, floor, run.seconds / floor);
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
    radio.setModel('0');
    if (!radio.start()) {
        std::fprintf(stderr, "cannot open a pseudo-terminal\n");
        return 1;
    }
    qputenv("Q4_COM1", radio.portName().toLocal8Bit());
    q4::ComPortNumber() = kPort;
    q4::DebugMode() = 0;
    q4::ModelCode() = q4::kModelSimple;
    q4::RadioImage().fill(0);

    std::printf("Q4 clone transfer at 9600 baud 8N1 against the paced emulator\n");
    const Run read = Transfer(TransferDirection::Read);
    const bool readExact =
        QByteArray(reinterpret_cast<const char*>(q4::RadioImage().data()), 0x3000) == radio.memory(0, 0x3000);
    // So the write changes the radio; the band limits stay the radio's, so no question is asked.
    for (int a = 0; a < 0x3000; ++a) q4::RadioImage()[a] ^= 0x5A;
    for (int i = 0; i < 16; ++i)
        q4::RadioImage()[q4::kBandLimitRecord + i] = static_cast<uint8_t>(memory[q4::kBandLimitRecord + i]);
    const Run write = Transfer(TransferDirection::Write);
    const double readFloor = FloorSeconds(TransferDirection::Read);
    const double writeFloor = FloorSeconds(TransferDirection::Write);
    Report("read", read, readFloor);
    Report("write", write, writeFloor);
    Report("both", Run{read.ok && write.ok, read.seconds + write.seconds}, readFloor + writeFloor);
    std::printf("read data %s\n", readExact ? "exact" : "DIFFER");
    const bool writeExact =
        radio.memory(0, 0x0D00) == QByteArray(reinterpret_cast<const char*>(q4::RadioImage().data()), 0x0D00);
    std::printf("written data %s\n", writeExact ? "exact" : "DIFFER");
    q4::SetDialogHandler(nullptr);
    return read.ok && write.ok && readExact && writeExact ? 0 : 1;
}
