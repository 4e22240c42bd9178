// Timed run, not a test: the programmer's FLASH read and write of the user page set against the
// radio emulator held to a real line rate. Prints the measured time, the wire-time floor and
// their ratio.
//
//   bench_k6_transfer_bench [9600|19200]

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "k6/link/ComFrames.h"
#include "k6/link/FlashTransfer.h"
#include "k6/link/Images.h"
#include "k6/link/LinkHost.h"
#include "k6/link/LinkState.h"
#include "k6/platform/MSComm.h"
#include "sim/k6radio/PlausibleRadio.h"
#include "sim/k6radio/RadioEmulator.h"

namespace {

constexpr int kBitsPerByte = 11;
constexpr std::array<int, 9> kUserPages{50, 51, 52, 53, 54, 55, 56, 57, 59};
// The transfer's own wait at its end before closing the port: DelayNms(1) (at least 3 ms) and a
// 1 ms sleep.
constexpr double kEndWaitMs = 4.0;

// A serial control whose output queue drains at the line rate, as a real port's does; on a
// pseudo-terminal the queue would be empty at once and the reply wait would start while the
// frame is still on the line.
class LineComm : public k6::MSComm {
public:
    using Clock = std::chrono::steady_clock;

    void output(const QByteArray& bytes) override {
        MSComm::output(bytes);
        lineFree_ = std::max(Clock::now(), lineFree_) + bytes.size() * byteTime();
    }
    int outBufferCount() override {
        const auto left = lineFree_ - Clock::now();
        const int onLine = left > Clock::duration::zero() ? static_cast<int>(left / byteTime()) + 1 : 0;
        return MSComm::outBufferCount() + onLine;
    }
    void clearOutBuffer() override {
        MSComm::clearOutBuffer();
        lineFree_ = std::min(lineFree_, Clock::now());
    }

private:
    Clock::duration byteTime() const {
        const int baud = std::max(1, k6::ParseCommSettings(settings()).baud);
        return std::chrono::nanoseconds(1'000'000'000LL * kBitsPerByte / baud);
    }
    Clock::time_point lineFree_{};
};

// The memory editor's part in a transfer, reduced to its page boxes and baud list.
class BenchHost : public k6::LinkHost {
public:
    LineComm comm;
    std::array<bool, 64> ticked{};

    k6::MSComm& comCommun() override { return comm; }
    void selectBaudEntry(int index) override {
        comm.setSettings(index == k6::kBaudEntry19200 ? QStringLiteral("19200,n,8,2")
                                                      : QStringLiteral("9600,n,8,2"));
    }
    void setBpsText(const QString&) override {}
    void setComStatusText(const QString&) override {}
    bool stopComTicked() const override { return false; }
    void setStopComTicked(bool) override {}
    void setStopComVisible(bool) override {}
    bool pageTicked(int page) const override { return ticked[page]; }
    void setPageTicked(int page, bool on) override { ticked[page] = on; }
    void setPageEnabled(int, bool) override {}
    void setPageColor(int, const QColor&) override {}
    void setButtonEnabled(k6::LinkButton, bool) override {}
    int ramListIndex(k6::RamList) const override { return 0; }
    void countWriteRight() override {}
    void rearmAutoWrite() override {}
    bool softShowGrid() const override { return false; }
    k6::GridMark gridColorMode(int) const override { return k6::GridMark::Plain; }
    void MarkGridCells(k6::GridMark, int, int, int) override {}
    void ShowFlashBytes(int, int) override {}
    void showFlashGridRow(int) override {}
    void ShowInRamBytes(int, int) override {}
    void ShowExtRamBytes(int, int) override {}
    void CacheInRamGridTexts() override {}
    void CacheExtRamGridTexts() override {}
};

// Bytes on the line, both directions, of one session without a retry: hello and enter
// programming, the pages, and for the write the closing hello and control word (data pages only).
constexpr int kSessionStartBytes = (6 + 6) + (9 + 6);
constexpr int kReadBytes = kSessionStartBytes + static_cast<int>(kUserPages.size()) * (12 + 1037);
constexpr int kWriteBytes =
    kSessionStartBytes + static_cast<int>(kUserPages.size()) * (1034 + 8) + (6 + 6) + (14 + 6);

// What the radio saw matches the session above: as many bytes each way, nothing retried.
long long LoggedBytes(const std::vector<k6::emu::RadioFrame>& log) {
    long long bytes = 0;
    for (const auto& f : log) bytes += f.bytes.size() + f.replyLength;
    return bytes;
}

bool Report(const char* what, bool ok, qint64 measuredMs, int wireBytes,
            const std::vector<k6::emu::RadioFrame>& log, int baud) {
    const double floorMs = wireBytes * kBitsPerByte * 1000.0 / baud + kEndWaitMs;
    std::printf(
        "%-6s %s  %2zu frames  %5d bytes  failed attempts %d  measured %8.1f ms  floor %8.1f ms  ratio "
        "%.3f\n",
        what, ok ? "ok  " : "FAIL", log.size(), wireBytes, k6::Link().ComTryCnt,
        static_cast<double>(measuredMs), floorMs, measuredMs / floorMs);
    if (LoggedBytes(log) != wireBytes)
        std::printf("       the radio saw %lld bytes, not the %d of one clean session\n", LoggedBytes(log),
                    wireBytes);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int baud = argc > 1 ? std::atoi(argv[1]) : 9600;
    if (baud != 9600 && baud != 19200) {
        std::fprintf(stderr, "usage: %s [9600|19200]\n", argv[0]);
        return 2;
    }

    k6::emu::RadioEmulator radio;
    k6::emu::FillPlausibleRadio(radio);
    radio.setLineRate(baud);
    if (!radio.start()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    qputenv("K6_COM1", radio.slaveName().toLocal8Bit());

    BenchHost host;
    k6::SetLinkHost(&host);
    k6::ResetLinkState();
    k6::Link().CurrentPort = 1;
    k6::Link().BaudIndex = baud == 19200 ? k6::kBaudEntry19200 : k6::kBaudEntry9600;
    host.selectBaudEntry(k6::Link().BaudIndex);
    k6::InitComCode();
    k6::BuildPageScrTables();
    for (int p : kUserPages) host.ticked[p] = true;
    std::printf("user page set (pages 50-57, 59) at %d baud, 8 data bits, 2 stop bits\n", baud);

    QElapsedTimer t;
    t.start();
    k6::ComReadFlash();
    qint64 ms = t.elapsed();
    bool readOk = k6::Link().ComErr == k6::kFalse;
    for (int p : kUserPages) {
        const QByteArray mine(reinterpret_cast<const char*>(k6::FlashImage().data()) + p * k6::kPageSize,
                              k6::kPageSize);
        readOk = readOk && mine == radio.flash(p * k6::kPageSize, k6::kPageSize);
    }
    bool ok = Report("read", readOk, ms, kReadBytes, radio.log(), baud);

    for (int p : kUserPages)
        for (int i = 0; i < k6::kPageSize; ++i)
            k6::FlashImage()[p * k6::kPageSize + i] =
                static_cast<uint8_t>(QRandomGenerator::global()->generate());
    radio.clearLog();
    t.restart();
    k6::ComWriteFlash();
    ms = t.elapsed();
    bool writeOk = k6::Link().ComErr == k6::kFalse;
    for (int p : kUserPages) {
        const QByteArray mine(reinterpret_cast<const char*>(k6::FlashImage().data()) + p * k6::kPageSize,
                              k6::kPageSize);
        writeOk = writeOk && mine == radio.flash(p * k6::kPageSize, k6::kPageSize);
    }
    ok = Report("write", writeOk, ms, kWriteBytes, radio.log(), baud) && ok;

    k6::SetLinkHost(nullptr);
    radio.stop();
    return ok ? 0 : 1;
}
