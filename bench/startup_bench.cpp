// Timed run, not a test: how long each program takes from the start of its process until its
// main window is shown, beside a bare Qt main window holding one table. Every start is a fresh
// child process of this executable under Qt's offscreen platform, so library loading, the
// platform plugin and fonts count for each alike. Prints the medians and each program's ratio to
// the bare window; the waits the programs must make (K6's start-up picture waits 10 ms before the
// main window's initialisation, Q4 holds each probe port it opens for 200 ms) are left out of the
// ratio and shown apart.
//
//   bench_startup_bench [rounds]

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "k6/shell/ShellState.h"
#include "k6/shell/frmSplash.h"
#include "k6/shell/mdifrmMain.h"
#include "q4/shell/ChannelEditor.h"
#include "q4/shell/frmMain.h"

namespace {

constexpr int kQ4ProbeWaitMs = 200;

// Ends the child as soon as the event loop has taken the events that showing the window posted,
// without running the programs' exit paths (questions, settings writes).
void ReportShownAndExit(int prescribedWaitMs) {
    QTimer::singleShot(0, [prescribedWaitMs] {
        std::printf("shown %d\n", prescribedWaitMs);
        std::fflush(stdout);
        std::_Exit(0);
    });
}

class OnEvent : public QObject {
public:
    OnEvent(QEvent::Type type, std::function<void()> action) : type_(type), action_(std::move(action)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == type_ && action_) std::exchange(action_, nullptr)();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> action_;
};

int ChildBare(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* table = new QTableWidget(257, 15, &window);
    window.setCentralWidget(table);
    window.show();
    ReportShownAndExit(0);
    return app.exec();
}

// As the program's own start: the splash form loads, its timer runs the main window's
// initialisation, and that ends by closing the splash with the main window shown.
int ChildK6(int argc, char** argv, const QString& folder) {
    QApplication app(argc, argv);
    k6::ProgramFolder() = folder;
    auto* splash = new k6::frmSplash;
    if (!splash->Form_Load()) {
        std::fprintf(stderr, "k6 ended at its first run: no settings file in %s\n", qPrintable(folder));
        return 1;
    }
    OnEvent splashHidden(QEvent::Hide, [splash] {
        if (splash->mainWindow() && splash->mainWindow()->isVisible())
            ReportShownAndExit(k6::frmSplash::kSoftInitDelayMs);
    });
    splash->installEventFilter(&splashHidden);
    splash->show();
    return app.exec();
}

int ChildQ4(int argc, char** argv) {
    QApplication app(argc, argv);
    q4::frmMain window;
    q4::InstallChannelEditor(window);
    window.Load();
    window.show();
    const int opened = static_cast<int>(std::count_if(window.mnuSet_COMx.begin(), window.mnuSet_COMx.end(),
                                                      [](const QAction* a) { return a->isEnabled(); }));
    ReportShownAndExit(opened * kQ4ProbeWaitMs);
    return app.exec();
}

struct Start {
    double ms = 0;
    double prescribedMs = 0;
};

// One child start: milliseconds from the spawn to its "shown" line.
std::optional<Start> TimeChild(const QStringList& args) {
    QProcess child;
    child.setStandardErrorFile(QProcess::nullDevice());  // the platform plugin's notices
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), args);
    QByteArray out;
    while (!out.contains('\n') && child.waitForReadyRead(30000)) out += child.readAllStandardOutput();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    child.waitForFinished(10000);
    if (!out.startsWith("shown ")) return std::nullopt;
    return Start{ms, out.mid(6).trimmed().toDouble()};
}

// A fresh program folder for each K6 start: the program writes its settings file as it starts.
bool CopyK6Folder(const QString& from, const QString& to) {
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        if (name == QLatin1String("k6") || name.startsWith(QLatin1String("k6_")) ||
            name.endsWith(QLatin1String(".a")))
            continue;
        QFile::remove(to + QLatin1Char('/') + name);
        if (!QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name)) return false;
    }
    return true;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && qstrcmp(argv[1], "--child") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qstrcmp(argv[2], "bare") == 0) return ChildBare(argc, argv);
        if (qstrcmp(argv[2], "k6") == 0 && argc > 3)
            return ChildK6(argc, argv, QString::fromLocal8Bit(argv[3]));
        if (qstrcmp(argv[2], "q4") == 0) return ChildQ4(argc, argv);
        return 2;
    }

    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    // The build writes K6's settings, template and pictures beside the k6 executable.
    const QString k6Build =
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../k6")).absolutePath();
    QTemporaryDir k6Folder;
    if (!k6Folder.isValid()) return 1;

    std::vector<double> bare, k6, q4;
    double k6Prescribed = 0;
    double q4Prescribed = 0;
    for (int r = 0; r < rounds; ++r) {
        if (!CopyK6Folder(k6Build, k6Folder.path())) {
            std::fprintf(stderr, "cannot copy the K6 program folder %s\n", qPrintable(k6Build));
            return 1;
        }
        const auto b = TimeChild({QStringLiteral("--child"), QStringLiteral("bare")});
        const auto k = TimeChild({QStringLiteral("--child"), QStringLiteral("k6"), k6Folder.path()});
        const auto q = TimeChild({QStringLiteral("--child"), QStringLiteral("q4")});
        if (!b || !k || !q) {
            std::fprintf(stderr, "a child did not show its window\n");
            return 1;
        }
        bare.push_back(b->ms);
        k6.push_back(k->ms - k->prescribedMs);
        k6Prescribed = k->prescribedMs;
        q4.push_back(q->ms - q->prescribedMs);
        q4Prescribed = q->prescribedMs;
    }
    const double bareMs = Median(bare);
    std::printf("start until the main window is shown, median of %d\n", rounds);
    std::printf("  bare window + table  %7.1f ms\n", bareMs);
    std::printf("  K6                   %7.1f ms  %.2fx  (without %.0f ms of start-up picture delay)\n",
                Median(k6), Median(k6) / bareMs, k6Prescribed);
    std::printf("  Q4                   %7.1f ms  %.2fx  (without %.0f ms of probe-port waits)\n", Median(q4),
                Median(q4) / bareMs, q4Prescribed);
    return 0;
}
