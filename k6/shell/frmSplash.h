#pragma once

#include <QLocale>
#include <QWidget>

#include <future>
#include <optional>

#include "k6/platform/PortName.h"

class QImage;
class QLabel;
class QTimer;

namespace k6 {

class mdifrmMain;

// The start-up window: a frameless topmost picture shown while the program gets ready. Its load
// step settles the settings file, the first-run marker, the language and the program-wide tables,
// and arms the one-shot timer whose tick runs the main window's SoftInit.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSoftInitDelayMs = 10;

    explicit frmSplash(QWidget* parent = nullptr);

    // The load step. False when the program is to end now (first run: the settings file was
    // created); the main window is then not created.
    bool Form_Load();

    // The locale whose language a first run takes; the system's unless a test sets another.
    QLocale systemLocale = QLocale::system();

    // The main window the load step created (hidden); owned by the caller from then on.
    mdifrmMain* mainWindow() const { return mainWindow_; }

    QLabel* picture = nullptr;
    QTimer* tmrSoftInit = nullptr;

private:
    void tmrSoftInit_Timer();
    void showPicture(QImage file);
    mdifrmMain* mainWindow_ = nullptr;
    // The main window's start probes the configured port; the system's ports are listed meanwhile.
    std::optional<PortListSnapshot> ports_;
    std::future<void> fontList_;  // the system's font list, read on a worker thread
};

}  // namespace k6
