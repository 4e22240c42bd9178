#include "k6/shell/frmSplash.h"

#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "k6/channels/NameCodec.h"
#include "k6/charset/CharCodeTable.h"
#include "k6/link/Profile.h"
#include "k6/platform/Twips.h"
#include "k6/shell/DefaultFiles.h"
#include "k6/shell/ShellState.h"
#include "k6/shell/mdifrmMain.h"
#include "k6/state/ExitOrder.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint) {
    JoinExitOrder(*this, ExitRank::frmSplash);
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Splash"));
    setFixedSize(TwipsSize(5985, 4500));
    picture = new QLabel(this);
    picture->setAlignment(Qt::AlignCenter);
    picture->setScaledContents(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);

    tmrSoftInit = new QTimer(this);
    tmrSoftInit->setSingleShot(true);
    tmrSoftInit->setInterval(200);
    connect(tmrSoftInit, &QTimer::timeout, this, &frmSplash::tmrSoftInit_Timer);
}

bool frmSplash::Form_Load() {
    // The first measuring of a text reads the system's font list, the largest single step of the
    // start; it is read meanwhile, while the settings are read and the main window builds its
    // menus and toolbar.
    fontList_ = std::async(std::launch::async, [] { QFontDatabase::families(); });
    SettingsFilePath() = ProgramFile(kSettingsFileName);
    if (!HandleFirstRun(systemLocale)) {
        fontList_.wait();  // the program ends now: no thread is left running into its exit
        return false;
    }
    ports_.emplace(PortListSnapshot::Listing::StartNow);

    ReadCurrentLanguage();
    // The picture's file is read and decoded on a worker thread (the first picture also loads
    // the image plugins) while the tables and the main window are built.
    std::future<QImage> picture =
        std::async(std::launch::async,
                   [file = ProgramFile(SplashPictureFileName(CurrentLanguage()))] { return QImage(file); });
    // The tables need no window and no font: they are built before the main window, whose status
    // bar is the first to measure a text, while the font list is read.
    GetValidCharTbl();
    InitSoftFaceTexts();
    ReadUiFontName();
    BuildCharCodeTable();

    mainWindow_ = new mdifrmMain;
    showPicture(picture.get());
    mainWindow_->CheckLanguageItem(CurrentLanguage());

    // The window is topmost from its creation (WindowStaysOnTopHint).
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    tmrSoftInit->stop();
    tmrSoftInit->setInterval(kSoftInitDelayMs);
    tmrSoftInit->start();
    return true;
}

void frmSplash::showPicture(QImage file) {
    // The built-in picture stays when the language's file is missing or no picture. The decoded
    // image becomes the pixmap in place, without a second copy.
    picture->setPixmap(
        QPixmap::fromImage(file.isNull() ? MakeSplashPicture(CurrentLanguage()) : std::move(file)));
}

void frmSplash::tmrSoftInit_Timer() {
    tmrSoftInit->stop();
    if (fontList_.valid()) fontList_.wait();
    if (mainWindow_) mainWindow_->SoftInit(this);
    ports_.reset();
}

}  // namespace k6
