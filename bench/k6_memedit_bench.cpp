// Timed run, not a test: the memory editor's work that must never make the window stutter
// (the alignment window refreshes once a second). Prints each time in ms against a 50 ms aim,
// and the resident memory the open editor adds against a 20 MB aim; then the refusal of a 30 MB
// HEX file of blank lines, against a second and 5 MB of peak memory.
//
//   QT_QPA_PLATFORM=offscreen bench_k6_memedit_bench

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>
#include <cstdio>

#include "k6/link/Images.h"
#include "k6/link/Profile.h"
#include "k6/service/HexGridModel.h"
#include "k6/service/IntelHex.h"
#include "k6/service/MemEditorData.h"
#include "k6/service/SoftConvert.h"
#include "k6/service/frmMain.h"

namespace {

constexpr double kAimMs = 50.0;
constexpr double kAimMb = 20.0;
constexpr long kCarriedImageLast = 0xC7FF;  // the carried software's area

double residentMb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0) : 0;
}

// Starts the process's peak resident memory afresh from what it holds now (Linux).
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// The most the process has held resident since the last resetPeak.
double peakMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

template <typename F>
double timedMs(F&& work) {
    QElapsedTimer t;
    t.start();
    work();
    QCoreApplication::processEvents();  // the repaint the change causes belongs to it
    return t.nsecsElapsed() / 1e6;
}

void report(const char* what, double ms) {
    std::printf("%-48s %8.2f ms  (aim <= %.0f ms)%s\n", what, ms, kAimMs, ms <= kAimMs ? "" : "  OVER");
}

// Times `refuse` (true when the file was refused) and the peak memory it adds, against a second
// and 5 MB.
template <typename F>
void reportRefusal(const char* what, const char* memoryWhat, F&& refuse) {
    resetPeak();
    const double peakBefore = residentMb();
    QElapsedTimer t;
    t.start();
    const bool refused = refuse();
    const double ms = t.nsecsElapsed() / 1e6;
    const double grown = peakMb() - peakBefore;
    std::printf("%-48s %8.2f ms  (aim <= 1000 ms)%s%s\n", what, ms, ms <= 1000 ? "" : "  OVER",
                refused ? "" : "  NOT REFUSED");
    std::printf("%-48s %8.2f MB  (aim <= 5 MB)%s\n", memoryWhat, grown, grown <= 5 ? "" : "  OVER");
}

QStringList carriedImageLines() {
    QStringList lines;
    for (long a = 0; a <= kCarriedImageLast; a += 16) {
        QByteArray rec;
        rec.append(char(16)).append(char(a >> 8)).append(char(a & 0xFF)).append(char(0));
        for (int i = 0; i < 16; ++i) rec.append(char((a + i) * 13));
        uint8_t sum = 0;
        for (char c : rec) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
        rec.append(char(-sum));
        lines << QLatin1Char(':') + QString::fromLatin1(rec.toHex().toUpper());
    }
    lines << k6::kHexEndLine;
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    k6::SettingsFilePath() = dir.filePath(QStringLiteral("tovrand.def"));

    QWidget plain;
    plain.show();
    QCoreApplication::processEvents();
    const double before = residentMb();

    k6::frmMain& w = k6::FrmMain();
    k6::MemEditorHost& editor = k6::MemEditor();
    w.show();
    QCoreApplication::processEvents();
    const double idle = residentMb();

    for (auto& b : k6::FlashImage()) b = 0x5A;
    report("first ShowFlashChanges, 64 KiB all non-zero", timedMs([&] { editor.ShowFlashChanges(); }));
    report("ShowFlashChanges, nothing changed", timedMs([&] { editor.ShowFlashChanges(); }));
    k6::HexGridModel& flash = editor.gridModel(k6::kGridFlash);
    report("one FLASH cell edit",
           timedMs([&] { flash.setData(flash.indexOf(0xE000), QStringLiteral("12"), Qt::EditRole); }));

    k6::HexLines() = carriedImageLines();
    w.chkSoftShowGrid->setChecked(true);
    w.chkGridFlashColor->setChecked(true);
    bool loaded = false;
    report("HEX load of the carried image size (0-C7FF)",
           timedMs([&] { loaded = editor.LoadHexLines(kCarriedImageLast).ok(); }));
    if (!loaded) std::printf("  the HEX load was refused\n");

    // A file no HEX reader should take long to refuse: 30 MB of blank lines.
    {
        const QString blank = dir.filePath(QStringLiteral("blank.Hex"));
        QFile f(blank);
        if (f.open(QIODevice::WriteOnly)) {
            const QByteArray block(1024 * 1024, '\n');
            for (int i = 0; i < 30; ++i) f.write(block);
            f.close();
        }
        reportRefusal("30 MB file of blank lines refused", "peak memory added refusing it",
                      [&] { return k6::ReadHexFile(blank).ok() && !k6::LoadHexLines(0xFFFF).ok(); });
        reportRefusal("the converter refusing it", "peak memory added converting it", [&] {
            return !k6::ConvertSoftFile(blank, dir.filePath(QStringLiteral("out.txt"))).ok();
        });
    }

    const double added = idle - before;
    std::printf("%-48s %8.2f MB  (aim <= %.0f MB)%s\n", "memory the open editor adds", added, kAimMb,
                added <= kAimMb ? "" : "  OVER");
    k6::ResetFrmMain();
    return 0;
}
