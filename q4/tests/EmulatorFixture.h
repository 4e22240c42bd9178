#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "q4/core/AppState.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/tests/ScriptedDialogs.h"
#include "q4/tests/Waits.h"
#include "sim/q4radio/Q4Radio.h"

namespace q4::test {

using Frame = sim::Q4Radio::Frame;
using Fault = sim::Q4Radio::Fault;
using FaultRule = sim::Q4Radio::FaultRule;

// Band record of the radio: UHF 400-470, VHF 136-174 (2-byte BCD of MHz x 10).
inline const QByteArray kRadioBands = QByteArray::fromHex("40004700400047001360174013601740");

inline QByteArray ImageBytesAt(int address, int length) {
    return QByteArray(reinterpret_cast<const char*>(RadioImage().data()) + address, length);
}

// A busy machine stretches a transfer many times over, so a wait for its end is bounded by
// the radio falling silent: it gives up once no frame has come for kRadioSilentLimitMs, far
// beyond any pause a transfer makes (a reply's time-out, a question), or after
// kTransferLimitMs in all.
constexpr int kRadioSilentLimitMs = 20000;
constexpr int kTransferLimitMs = 240000;

// Runs the event loop until done() holds, while frames keep reaching the radio.
template <typename Done>
testing::AssertionResult AwaitTransfer(const sim::Q4Radio& radio, Done done) {
    if (done()) return testing::AssertionSuccess();
    QElapsedTimer all;
    QElapsedTimer silent;
    all.start();
    silent.start();
    std::size_t frames = radio.frameLog().size();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        const std::size_t now = radio.frameLog().size();
        if (now != frames) silent.restart();
        frames = now;
        if (done() || silent.elapsed() > kRadioSilentLimitMs || all.elapsed() > kTransferLimitMs) loop.quit();
    });
    poll.start(5);
    loop.exec();
    if (done()) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "the transfer did not end: " << frames << " frames in " << all.elapsed()
           << " ms, none in the last " << silent.elapsed() << " ms";
}

// Returns once the radio's log holds every frame the program has handed to its port so far:
// one pass of the event loop lets the port write out what it holds, and a marker written into
// the line behind those bytes must then reach the radio. So a count of the log read after it
// is final, and "nothing more was sent" needs no quiet time.
inline testing::AssertionResult RadioHasTakenAllSent(sim::Q4Radio& radio) {
    QCoreApplication::processEvents();
    const int marker = radio.sendMarker();
    return Eventually([&] { return radio.markersTaken() >= marker; });
}

// Starts the run the machine was set up for (a clone or a tuning transfer) and waits for its
// unload, and then for the radio to log all the program sent: the radio's thread may take the
// unload's 'E' after the port has closed. True when the run ended in success.
template <typename Machine>
bool RunToUnload(sim::Q4Radio& radio, Machine& machine) {
    QSignalSpy done(&machine, &Machine::finished);
    machine.TransferDatas();
    EXPECT_TRUE(AwaitTransfer(radio, [&done] { return !done.isEmpty(); }));
    EXPECT_TRUE(RadioHasTakenAllSent(radio));
    return !done.isEmpty() && done.first().first().toBool();
}

// The radio emulator on a pseudo-terminal behind port 3, English texts, no debug mode, the
// program's settings in a folder of their own (tests run in parallel processes), and on a failure
// what crossed the line, for a failure that only shows on a busy machine.
class EmulatorFixture : public ::testing::Test {
protected:
    static constexpr int kPort = 3;

    void SetUp() override {
        ASSERT_TRUE(settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        ASSERT_TRUE(radio.start());
        qputenv("Q4_COM3", radio.portName().toLocal8Bit());
        ComPortNumber() = kPort;
        DebugMode() = 0;
        SetLanguageIndex(0);
    }
    void TearDown() override {
        qunsetenv("Q4_COM3");
        DebugMode() = 0;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        if (HasFailure()) {
            for (const auto& f : radio.frameLog())
                std::fprintf(stderr, "radio: %-15s %s -> %s %s\n", sim::FrameName(f.kind),
                             f.received.left(8).toHex(' ').constData(),
                             f.reply.left(8).toHex(' ').constData(), qPrintable(f.note));
        }
    }

    // The radio's memory: a pattern that differs from the image's (`shift` sets it apart per
    // suite), with the band record above.
    void FillRadio(int shift) {
        QByteArray memory(sim::Q4Radio::kMemorySize, '\0');
        for (int a = 0; a < memory.size(); ++a)
            memory[a] = static_cast<char>((a * 7 + a / 251 + shift) & 0xFF);
        memory.replace(kBandLimitRecord, kRadioBands.size(), kRadioBands);
        radio.setMemory(0, memory);
    }
    static void FillImage() {
        for (int a = 0; a < kImageSize; ++a) RadioImage()[a] = static_cast<uint8_t>((a * 13 + 5) & 0xFF);
    }

    std::vector<sim::Q4Radio::LoggedFrame> Frames(Frame kind) const {
        std::vector<sim::Q4Radio::LoggedFrame> out;
        for (const auto& f : radio.frameLog())
            if (f.kind == kind) out.push_back(f);
        return out;
    }
    // Frames of a kind, or of a kind for one address.
    int Count(Frame kind, int address = -1) const {
        int n = 0;
        for (const auto& f : Frames(kind)) {
            if (address < 0) {
                ++n;
                continue;
            }
            // Only 'R' and 'W' frames carry an address; the one-byte 'E' frame has none to read.
            if (f.received.size() < 3) continue;
            const int a = (static_cast<uint8_t>(f.received[1]) << 8) | static_cast<uint8_t>(f.received[2]);
            if (a == address) ++n;
        }
        return n;
    }

    QTemporaryDir settingsDir;
    sim::Q4Radio radio;
    ScriptedDialogs dialogs;
};

}  // namespace q4::test
