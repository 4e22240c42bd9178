/*
 * Starts the program, or with --write-defaults writes its default files and exits with 0 on
 * success and 1 on failure. In normal use the splash window loads first and supplies the main
 * window, and the event loop starts only when that load succeeds.
 */
#include <QApplication>
#include <QDir>
#include <QProcess>

#include <cstdio>
#include <memory>

#include "k6/alignment/ShowAdjData.h"
#include "k6/shell/DefaultFiles.h"
#include "k6/shell/frmSplash.h"
#include "k6/shell/mdifrmMain.h"

namespace {

// "k6 --write-defaults FOLDER": the build writes the template, the factory defaults and the
// start-up pictures beside the program with the program's own writers, then the program ends.
int WriteDefaults(int argc, char** argv) {
    // Set before QApplication, which picks its platform plugin when constructed; a value already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QCoreApplication::applicationDirPath();
    if (!QDir().mkpath(folder)) return 1;
    const bool ok = k6::WriteDefaultDataFiles(folder) && k6::WriteSplashPictures(folder);
    if (!ok) std::fprintf(stderr, "k6: could not write the default files into %s\n", qPrintable(folder));
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], "--write-defaults") == 0) return WriteDefaults(argc, argv);

    QApplication app(argc, argv);
    k6::InstallShowAdjData();
    auto* splash = new k6::frmSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    if (!splash->Form_Load()) {
        delete splash;
        return 0;
    }
    // Declared after app, so the main window is destroyed while the application object still
    // exists.
    std::unique_ptr<k6::mdifrmMain> mainWindow(splash->mainWindow());
    QObject::connect(mainWindow.get(), &k6::mdifrmMain::restartWanted, &app,
                     [] { QProcess::startDetached(QCoreApplication::applicationFilePath(), {}); });
    splash->show();
    return app.exec();
}
