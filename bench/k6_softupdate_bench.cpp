// Timed run, not a test: a firmware-update write of the user's data (the write flow with the
// auto-update box ticked, against a radio that reports older software) to the radio emulator
// held to 9600 baud. The flow identifies the radio, loads the carried software, and sends pages
// 7-49 and the user pages. Prints the measured time, the wire-time floor (every byte the radio
// saw and sent, at the line rate) and their ratio.
//
//   bench_k6_softupdate_bench

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

#include "k6/link/ComFrames.h"
#include "k6/link/FlashTransfer.h"
#include "k6/link/Images.h"
#include "k6/link/LinkHost.h"
#include "k6/link/LinkState.h"
#include "k6/link/Profile.h"
#include "k6/link/RdWrFlows.h"
#include "k6/link/SoftVersionTable.h"
#include "k6/platform/MSComm.h"
#include "k6/service/FlashSoft.h"
#include "sim/k6radio/PlausibleRadio.h"
#include "sim/k6radio/RadioEmulator.h"

namespace {

constexpr int kBitsPerByte = 11;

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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    constexpr int kBaud = 9600;

    k6::emu::RadioEmulator radio;
    k6::emu::FillPlausibleRadio(radio);
    radio.setRadioId(QByteArray::fromHex("09350501666666666666"));
    radio.setFirmFlag(0x00);
    radio.setLineRate(kBaud);
    if (!radio.start()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    qputenv("K6_COM1", radio.slaveName().toLocal8Bit());

    BenchHost host;
    k6::SetLinkHost(&host);
    k6::ResetLinkState();
    k6::ResetFlowState();
    k6::SetSoftLoader(&k6::CarriedSoftLoader());
    // A test bench: the carried stand-in software may reach the emulator.
    QTemporaryDir settingsDir;
    k6::SettingsFilePath() = settingsDir.filePath(QStringLiteral("tovrand.def"));
    k6::WriteProfileString(QStringLiteral("Soft"), QStringLiteral("AllowStandInSoft"), QStringLiteral("1"),
                           k6::SettingsFilePath());
    k6::Link().CurrentPort = 1;
    host.selectBaudEntry(k6::kBaudEntry9600);
    k6::InitComCode();
    k6::BuildPageScrTables();
    k6::InitSoftVersionTable();
    for (int a = 0xC800; a < k6::kFlashSize; ++a)
        k6::FlashImage()[a] = static_cast<uint8_t>(QRandomGenerator::global()->generate());

    k6::Flows().AutoUpdateSoft = k6::kTrue;
    k6::Link().UserRdWrMode = k6::kTrue;
    QElapsedTimer t;
    t.start();
    const bool flowOk = k6::WriteFlow();
    const qint64 ms = t.elapsed();
    k6::Link().UserRdWrMode = k6::kFalse;

    int codePages = 0, dataPages = 0;
    long long lineBytes = 0;
    for (const auto& f : radio.log()) {
        lineBytes += f.bytes.size() + f.replyLength;
        if (f.command == k6::emu::kWriteCodePage) ++codePages;
        if (f.command == k6::emu::kWriteDataPage) ++dataPages;
    }
    bool same = true;
    for (int p = 7; p <= 63; ++p) {
        if (!host.ticked[p]) continue;
        const QByteArray mine(reinterpret_cast<const char*>(k6::FlashImage().data()) + p * k6::kPageSize,
                              k6::kPageSize);
        same = same && mine == radio.flash(p * k6::kPageSize, k6::kPageSize);
    }
    const bool ok = flowOk && same && codePages == 43;
    const double floorMs = lineBytes * kBitsPerByte * 1000.0 / kBaud;
    std::printf(
        "firmware update at %d baud: %s  %zu frames (%d software pages, %d data pages)  %lld bytes  "
        "failed attempts %d  measured %8.1f ms  floor %8.1f ms  ratio %.3f\n",
        kBaud, ok ? "ok" : "FAIL", radio.log().size(), codePages, dataPages, lineBytes, k6::Link().ComTryCnt,
        static_cast<double>(ms), floorMs, ms / floorMs);

    k6::SetLinkHost(nullptr);
    radio.stop();
    return ok ? 0 : 1;
}
