#include "k6/shell/mdifrmMain.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <exception>
#include <utility>

#include "k6/alignment/AccessCodes.h"
#include "k6/alignment/frmAdjMode.h"
#include "k6/alignment/frmInputCode.h"
#include "k6/channels/BandLimits.h"
#include "k6/channels/ChGrid.h"
#include "k6/channels/ChannelMemory.h"
#include "k6/channels/ChannelViews.h"
#include "k6/channels/frmChMem.h"
#include "k6/channels/frmCustomFre.h"
#include "k6/link/DatFile.h"
#include "k6/link/Images.h"
#include "k6/link/LinkState.h"
#include "k6/link/PortChoice.h"
#include "k6/link/Profile.h"
#include "k6/link/ReportError.h"
#include "k6/platform/Dialogs.h"
#include "k6/platform/PortName.h"
#include "k6/platform/Twips.h"
#include "k6/service/FlashSoft.h"
#include "k6/service/MemEditorData.h"
#include "k6/service/MemEditorHost.h"
#include "k6/service/frmMain.h"
#include "k6/service/frmToolCom.h"
#include "k6/settings/ListGrids.h"
#include "k6/settings/SettingsNormalise.h"
#include "k6/settings/SettingsPages.h"
#include "k6/settings/SettingsState.h"
#include "k6/settings/SettingsUplinks.h"
#include "k6/shell/ShellState.h"
#include "k6/shell/frmAboutSoft.h"
#include "k6/shell/frmCommun.h"
#include "k6/state/ExitOrder.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

// Texts of the interface table.
constexpr int kTextCaption = 16;
constexpr int kTextLanguageChanged = 68;
constexpr int kTextNotice = 70;
constexpr int kTextExitQuestion = 73;
constexpr int kTextClearQuestion = 74;
constexpr int kTextSaveQuestion = 82;
constexpr int kTextFileName = 85;
constexpr int kTextShippedFile = 87;
constexpr int kTextReady = 94;
constexpr int kTextLocked = 116;

// Toolbar buttons and menu items, set again at every change of language.
constexpr int kTextToolNew = 0;
constexpr int kTextToolOpen = 1;
constexpr int kTextToolSave = 2;
constexpr int kTextToolRead = 3;
constexpr int kTextToolWrite = 4;
constexpr int kTextToolPort = 5;
constexpr int kTextToolHelp = 6;
constexpr int kTextToolExit = 7;
constexpr int kTextToolPrint = 8;
constexpr int kTextMenuFile = 20;
constexpr int kTextMenuNew = 21;
constexpr int kTextMenuOpen = 22;
constexpr int kTextMenuSave = 23;
constexpr int kTextMenuSaveAs = 24;
constexpr int kTextMenuExit = 25;
constexpr int kTextMenuProgram = 26;
constexpr int kTextMenuRead = 27;
constexpr int kTextMenuWrite = 28;
constexpr int kTextMenuOption = 29;
constexpr int kTextMenuOptionalFeature = 30;
constexpr int kTextMenuSettings = 31;
constexpr int kTextMenuPort = 32;
constexpr int kTextMenuLanguage = 33;
constexpr int kTextMenuSimplified = 34;
constexpr int kTextMenuEnglish = 35;
constexpr int kTextMenuHelp = 36;
constexpr int kTextMenuHelpTopic = 37;
constexpr int kTextMenuAbout = 38;
constexpr int kTextMenuModel = 39;
constexpr int kTextMenuTestMode = 40;
constexpr int kTextMenuTestFrequency = 41;
constexpr int kTextMenuBatchTestData = 42;
constexpr int kTextMenuPrint = 43;
constexpr int kTextMenuAdditionalRange = 44;
constexpr int kTextMenuDtmf = 45;
constexpr int kTextMenuKeyAssignment = 46;
constexpr int kTextMenuLockChannels = 47;
constexpr int kTextMenuAutoReadWrite = 48;
constexpr int kTextMenuRadioVersion = 49;
constexpr int kTextMenuTraditional = 57;
constexpr int kTextMenuLockFace = 58;

const QString kLanguageChangedTitle = QStringLiteral("Message");
const QString kDatFilter = QStringLiteral("NData File(*.NDat)");
const QString kDatSuffix = QStringLiteral("NDat");
const QString kComPrefix = QStringLiteral("COM");
constexpr qint16 kBaud9600Entry = 6;  // the baud list's "9600"

// Window sizes in twips: as designed, and the working size start-up gives the frame.
constexpr int kDesignWidth = 4680;
constexpr int kDesignHeight = 3090;
constexpr int kWorkWidth = 13215;
constexpr int kWorkHeight = 9590;

// The area of FlashImage that New keeps across the template: band limits and the model byte.
constexpr std::size_t kKeptFirst = kBandLimitBase;
constexpr std::size_t kKeptLast = kModelByteAddr;

QString helpFileName(int language) {
    switch (language) {
        case kLangSimplifiedChinese:
            return QStringLiteral("ChsHelp.CHM");
        case kLangTraditionalChinese:
            return QStringLiteral("ChtHelp.CHM");
        default:
            return QStringLiteral("EngHelp.CHM");
    }
}

QString helpMissingText(int language) {
    switch (language) {
        case kLangSimplifiedChinese:
            return QStringLiteral("找不到帮助文件：");
        case kLangTraditionalChinese:
            return QStringLiteral("找不到說明檔案：");
        default:
            return QStringLiteral("The help file is missing: ");
    }
}

bool askYesNo(int text) {
    return MsgBox(SoftFaceText(text), MsgButtons::YesNo, MsgIcon::Question, SoftFaceText(kTextNotice)) ==
           MsgResult::Yes;
}

// Keeps the window's centre while it takes a new size.
void resizeAroundCentre(QWidget* w, const QSize& size) {
    const QRect old = w->geometry();
    w->setGeometry(old.left() - (size.width() - old.width()) / 2,
                   old.top() - (size.height() - old.height()) / 2, size.width(), size.height());
}

}  // namespace

// The settings pages' way to the shell's Open command and to the factory path.
class ShellSettingsUplinks : public SettingsUplinks {
public:
    explicit ShellSettingsUplinks(mdifrmMain& main) : main_(main) {}
    void OpenFile(const QString& path) override { main_.RestoreDefaultFile(path); }
    QString ProgramFile(const QString& name) override { return k6::ProgramFile(name); }
    // What was typed leaves InputCode with this answer, so it stays for the one comparison only.
    QString PromptAccessCode() override {
        ShowInputCodePrompt(nullptr);
        return std::exchange(InputCode(), QString());
    }
    QString FactoryCode() override { return AccessCodeValue(AccessCode::Factory); }
    void ShowAlignmentWindow() override { ShowAdjModeWindow(); }

private:
    mdifrmMain& main_;
};

// The port choice shows the chosen port in status panel 2.
class ShellPortPanel : public PortPanel {
public:
    explicit ShellPortPanel(mdifrmMain& main) : main_(main) {}
    void ShowPort(const QString&) override { main_.setStatusCom(Link().CurrentPort); }

private:
    mdifrmMain& main_;
};

mdifrmMain::mdifrmMain(QWidget* parent)
    : QMainWindow(parent),
      settingsUplinks_(std::make_unique<ShellSettingsUplinks>(*this)),
      portPanel_(std::make_unique<ShellPortPanel>(*this)) {
    SetSettingsUplinks(settingsUplinks_.get());
    setObjectName(QStringLiteral("mdifrmMain"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    mdiArea = new QMdiArea(this);
    mdiArea->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdiArea);
    buildMenus();
    buildToolBar();
    buildStatusBar();

    tmrChLock = new QTimer(this);
    tmrChLock->setInterval(kLockCheckMs);
    connect(tmrChLock, &QTimer::timeout, this, &mdifrmMain::tmrChLock_Timer);
    tmrChLock->start();
    tmrChLockBlink = new QTimer(this);
    tmrChLockBlink->setInterval(kLockBlinkMs);
    connect(tmrChLockBlink, &QTimer::timeout, this, &mdifrmMain::tmrChLockBlink_Timer);

    SetPortPanel(portPanel_.get());
    connect(&ChannelViewSignals(), &ChannelViews::optionsReload, this, &mdifrmMain::optionsReloaded);

    resize(TwipsSize(kDesignWidth, kDesignHeight));
}

mdifrmMain::~mdifrmMain() {
    // The channel window goes after this destructor; its end must not write these members.
    if (channelWindow_) channelWindow_->disconnect(this);
    if (Uplinks() == settingsUplinks_.get()) SetSettingsUplinks(nullptr);
    SetPortPanel(nullptr);
}

// ---- Building the window

void mdifrmMain::buildMenus() {
    QMenuBar* bar = menuBar();
    auto item = [](QMenu* menu, const QKeySequence& key = {}) {
        QAction* a = menu->addAction(QString());
        if (!key.isEmpty()) a->setShortcut(key);
        return a;
    };
    auto hiddenSeparator = [](QMenu* menu) {
        QAction* s = menu->addSeparator();
        s->setVisible(false);
        return s;
    };

    mnuFile = bar->addMenu(QString());
    mnuFileNew = item(mnuFile, QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuFileOpen = item(mnuFile, QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileSave = item(mnuFile, QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFileSaveAs = item(mnuFile);
    sepPrintFile = hiddenSeparator(mnuFile);
    mnuPrintFile = item(mnuFile, QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuPrintFile->setVisible(false);
    mnuFile->addSeparator();  // ListSeparator5
    mnuExit = item(mnuFile);

    mnuProgram = bar->addMenu(QString());
    mnuReadFre = item(mnuProgram, QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuWriteFre = item(mnuProgram, QKeySequence(Qt::CTRL | Qt::Key_W));
    hiddenSeparator(mnuProgram);  // sepBatchRw
    mnuReadWriteFre = item(mnuProgram, QKeySequence(Qt::Key_F2));
    hiddenSeparator(mnuProgram);  // sepAddFre
    mnuAddFre = item(mnuProgram, QKeySequence(Qt::Key_F7));
    hiddenSeparator(mnuProgram);  // sepTestMode
    mnuTestMode = item(mnuProgram, QKeySequence(Qt::CTRL | Qt::Key_T));
    mnuTestFre = item(mnuProgram);
    hiddenSeparator(mnuProgram);  // sepBatchTestVal
    mnuBatchTestVal = item(mnuProgram, QKeySequence(Qt::CTRL | Qt::Key_B));
    for (QAction* a : {mnuReadWriteFre, mnuAddFre, mnuTestMode, mnuTestFre, mnuBatchTestVal})
        a->setVisible(false);

    // The option menu is hidden as a whole; its lock item stays the twin of the settings one.
    mnuOption = bar->addMenu(QString());
    mnuModel = item(mnuOption, QKeySequence(Qt::CTRL | Qt::Key_M));
    mnuOption->addSeparator();  // sepOptFunc
    mnuFunc = item(mnuOption, QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuOption->addSeparator();  // sepOptOthers
    mnuDtmf = item(mnuOption);
    mnuKeySet = item(mnuOption);
    mnuOption->addSeparator();  // sepMcuVer
    mnuMcuVer = item(mnuOption);
    mnuOption->addSeparator();  // sepLockCh
    mnuChLock = item(mnuOption, QKeySequence(Qt::CTRL | Qt::Key_L));
    mnuChLock->setCheckable(true);
    mnuOption->menuAction()->setVisible(false);

    mnuSet = bar->addMenu(QString());
    mnuCommunicate = item(mnuSet);
    mnuSet->addSeparator();  // ListSeparator55
    mnuLockFace = item(mnuSet);
    mnuLockFace->setCheckable(true);
    mnuSet->addSeparator();  // ListSeparator15
    mnuLangSetting = mnuSet->addMenu(QString());
    mnuLangSel0 = item(mnuLangSetting);
    mnuLangSel2 = item(mnuLangSetting);
    mnuLangSel1 = item(mnuLangSetting);
    languageGroup_ = new QActionGroup(this);
    languageGroup_->setExclusive(true);
    for (QAction* a : {mnuLangSel0, mnuLangSel1, mnuLangSel2}) {
        a->setCheckable(true);
        languageGroup_->addAction(a);
    }

    mnuView = bar->addMenu(QString());
    mnuView->addAction(QString());  // mnuTreeView
    mnuView->addAction(QString());  // mnuShowErr
    mnuView->menuAction()->setVisible(false);
    mnuWindow = bar->addMenu(QString());
    mnuWindow->addAction(QString());
    mnuWindow->menuAction()->setVisible(false);

    mnuHelp = bar->addMenu(QString());
    mnuHelpTopic = item(mnuHelp, QKeySequence(Qt::Key_F1));
    mnuHelpTopic->setVisible(false);
    hiddenSeparator(mnuHelp);  // sepHelpTopic
    mnuAboutSoft = item(mnuHelp);

    // The option menu is hidden, so its Ctrl+L lives on the window itself.
    addAction(mnuChLock);

    connect(mnuFileNew, &QAction::triggered, this, &mdifrmMain::NewFile);
    connect(mnuFileOpen, &QAction::triggered, this, [this] { OpenFile(QString()); });
    connect(mnuFileSave, &QAction::triggered, this, [this] {
        commitPendingEdits();
        SaveFile();
    });
    connect(mnuFileSaveAs, &QAction::triggered, this, [this] {
        commitPendingEdits();
        SaveAsFile();
    });
    connect(mnuExit, &QAction::triggered, this, [this] { ExitSoft(true); });
    connect(mnuReadFre, &QAction::triggered, this, &mdifrmMain::ReadCommand);
    connect(mnuWriteFre, &QAction::triggered, this, &mdifrmMain::WriteCommand);
    connect(mnuReadWriteFre, &QAction::triggered, this, [this] {
        // As the window stands: no button or flag is set first.
        frmCommun& w = FrmCommun();
        if (w.parentWidget() != this) w.setParent(this, w.windowFlags());
        ShowModal(w);
    });
    connect(mnuCommunicate, &QAction::triggered, this, &mdifrmMain::PortCommand);
    connect(mnuLockFace, &QAction::triggered, this, [this] { lockItemClicked(mnuLockFace); });
    connect(mnuChLock, &QAction::triggered, this, [this] { lockItemClicked(mnuChLock); });
    connect(mnuLangSel0, &QAction::triggered, this, [this] { languageItemClicked(kLangSimplifiedChinese); });
    connect(mnuLangSel1, &QAction::triggered, this, [this] { languageItemClicked(kLangTraditionalChinese); });
    connect(mnuLangSel2, &QAction::triggered, this, [this] { languageItemClicked(kLangEnglish); });
    connect(mnuHelpTopic, &QAction::triggered, this, &mdifrmMain::Help);
    connect(mnuAboutSoft, &QAction::triggered, this, &mdifrmMain::AboutCommand);
}

void mdifrmMain::buildToolBar() {
    tlbMdiFrmMain = addToolBar(QString());
    tlbMdiFrmMain->setObjectName(QStringLiteral("tlbMdiFrmMain"));
    tlbMdiFrmMain->setMovable(false);
    tlbMdiFrmMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tlbMdiFrmMain->setIconSize(QSize(24, 24));
    const QStyle* st = style();
    struct Button {
        const char* key;  // nullptr: a separator
        QStyle::StandardPixmap icon;
        bool shown;
    };
    // New | Open Save | Read Write | Port | Exit, with Print and Help hidden.
    const Button buttons[] = {
        {nullptr, {}, true},
        {"FileNew", QStyle::SP_FileIcon, true},
        {nullptr, {}, true},
        {"FileOpen", QStyle::SP_DialogOpenButton, true},
        {"FileSave", QStyle::SP_DialogSaveButton, true},
        {nullptr, {}, true},
        {"Read", QStyle::SP_ArrowUp, true},
        {"Write", QStyle::SP_ArrowDown, true},
        {nullptr, {}, true},
        {"Com", QStyle::SP_ComputerIcon, true},
        {nullptr, {}, false},
        {"Print", QStyle::SP_CustomBase, false},
        {nullptr, {}, true},
        {"Help", QStyle::SP_CustomBase, false},
        {nullptr, {}, false},
        {"Exit", QStyle::SP_DialogCloseButton, true},
        {nullptr, {}, true},
    };
    for (const Button& b : buttons) {
        QAction* a = nullptr;
        if (!b.key) {
            a = tlbMdiFrmMain->addSeparator();
        } else {
            const QString key = QString::fromLatin1(b.key);
            a = tlbMdiFrmMain->addAction(QString());
            a->setData(key);
            if (b.icon != QStyle::SP_CustomBase) a->setIcon(st->standardIcon(b.icon));
            connect(a, &QAction::triggered, this, [this, key] { tlbMdiFrmMain_ButtonClick(key); });
        }
        a->setVisible(b.shown);
    }
}

void mdifrmMain::buildStatusBar() {
    statusNotice = new QLabel(this);
    statusCom = new QLabel(this);
    statusComDevice = new QLabel(this);
    statusAddress = new QLabel(this);
    statusNotice->setObjectName(QStringLiteral("statusNotice"));
    statusCom->setObjectName(QStringLiteral("statusCom"));
    statusComDevice->setObjectName(QStringLiteral("statusComDevice"));
    statusAddress->setObjectName(QStringLiteral("statusAddress"));
    statusNotice->setMinimumWidth(Twips(2000));
    statusCom->setMinimumWidth(Twips(1000));
    statusBar()->addWidget(statusNotice);
    statusBar()->addWidget(statusCom);
    statusBar()->addWidget(statusComDevice);
    statusBar()->addWidget(statusAddress, 1);
}

QAction* mdifrmMain::toolButton(const QString& key) const {
    for (QAction* a : tlbMdiFrmMain->actions())
        if (a->data().toString() == key) return a;
    return nullptr;
}

QString mdifrmMain::statusNoticeText() const {
    return statusNotice->text();
}
QString mdifrmMain::statusComText() const {
    return statusCom->text();
}
QString mdifrmMain::statusComDeviceText() const {
    return statusComDevice->text();
}
QString mdifrmMain::statusAddressText() const {
    return statusAddress->text();
}

frmCustomFre* mdifrmMain::newCustomFreDialog() {
    auto* dialog = new frmCustomFre(this);
    connect(dialog, &frmCustomFre::newFileStarted, this, [this](const QString& path) {
        setStatusAddress(path);
        NewFileSol();
    });
    return dialog;
}

void mdifrmMain::setStatusAddress(const QString& path) {
    statusAddress->setText(SoftFaceText(kTextFileName) + path);
}

void mdifrmMain::setStatusCom(int port) {
    const QString com = kComPrefix + QString::number(port);
    statusCom->setText(com);
    // On Linux the numbering is the program's own, so the device is told beside it; where the
    // system itself names ports COMn there is nothing to add.
    const QString device = PortDeviceName(port);
    statusComDevice->setText(device == com ? QString() : device);
    statusComDevice->setVisible(!statusComDevice->text().isEmpty());
}

frmChMem& mdifrmMain::channelWindow() {
    if (!channelWindow_) {
        channelWindow_ = new frmChMem;
        // The settings pages are built when a settings tab first shows, or when a button of the
        // channel page that they serve is first pressed.
        connect(channelWindow_->sstabSetMode, &QTabWidget::currentChanged, this,
                &mdifrmMain::settingsTabShown);
        connect(channelWindow_, &frmChMem::settingsButtonClicked, this,
                &mdifrmMain::channelPageButtonClicked);
        channelSubWindow_ = mdiArea->addSubWindow(channelWindow_);
        channelSubWindow_->setAttribute(Qt::WA_DeleteOnClose);
        // The channel window closes through its frame, which asks the window itself first.
        JoinExitOrder(*channelSubWindow_, ExitRank::frmChMem);
        // The child's system menu would claim Ctrl+W (Close on some desktops) and leave the
        // frame's Write shortcut ambiguous; the channel window never closes on its own anyway.
        if (QMenu* system = channelSubWindow_->systemMenu())
            for (QAction* a : system->actions()) a->setShortcuts({});
        connect(channelWindow_, &QObject::destroyed, this, [this] {
            channelWindow_ = nullptr;
            settingsPages_ = nullptr;
            channelSubWindow_ = nullptr;
        });
    }
    return *channelWindow_;
}

SettingsPages& mdifrmMain::settingsPages() {
    frmChMem& window = channelWindow();
    if (!settingsPages_) {
        settingsPages_ = new SettingsPages(window);
        settingsPages_->InitOpt();
    }
    return *settingsPages_;
}

bool mdifrmMain::settingsPagesBuilt() const {
    return settingsPages_ != nullptr;
}

void mdifrmMain::settingsTabShown(int index) {
    if (index != 0) settingsPages();
}

// Until the pages exist, a press of one of their channel-page buttons builds them and is passed
// on; from then on the pages hear the buttons themselves (those on the pages come with them).
void mdifrmMain::channelPageButtonClicked(int index) {
    if (settingsPages_) return;
    settingsPages().cmdPc_Click(index);
}

// While the settings pages are not built, their load's writes into the image still happen at
// every refresh of the views.
void mdifrmMain::optionsReloaded() {
    if (!settingsPages_) NormaliseSettingsImage();
}

// ---- Start-up

void mdifrmMain::CheckLanguageItem(int language) {
    mnuLangSel0->setChecked(language == kLangSimplifiedChinese);
    mnuLangSel1->setChecked(language == kLangTraditionalChinese);
    mnuLangSel2->setChecked(language == kLangEnglish);
}

void mdifrmMain::SoftInit(QWidget* splash) {
    // Whatever happens below, the start-up picture does not stay on the screen.
    auto closeSplash = qScopeGuard([this, splash] {
        if (!isVisible()) show();
        if (splash) {
            splash->hide();
            splash->close();
        }
    });
    try {
        // The memory editor's load and the probe below both look up port numbers; one listing
        // of the system's ports serves both.
        const PortListSnapshot ports;
        LinkState& L = Link();
        L.CurrentPort = ReadConfigPort();
        // The first use of the serial control loads the memory editor (without its window, which
        // is built when the user opens it); its load ends by showing this window at its design size.
        InstallLinkServices();
        MemEditor();
        if (!isVisible()) {
            if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
            show();
        }
        ProbeConfiguredPort();

        L.BaudIndex = kBaud9600Entry;
        const QString defColor = ReadProfileString(QStringLiteral("Setting"), QStringLiteral("DefColor"),
                                                   QStringLiteral("0"), 30, SettingsFilePath());
        ChGridColors().gridDef = ColorFromColorNumberText(defColor).value_or(QColor(Qt::black));

        frmChMem& channels = channelWindow();
        ChGridColors().vhfFre = channels.txtFreBand[0]->palette().color(QPalette::Text);
        ChGridColors().uhfFre = channels.txtFreBand[2]->palette().color(QPalette::Text);

        LoadBandBoxesFromSettings();
        FreBandSol(0);
        WriteProfileString(kSoftSection, QStringLiteral("Update"), QStringLiteral("0"), SettingsFilePath());

        Shell().CurrentFilePath = Shell().DefaultFilePath;
        setStatusAddress(Shell().CurrentFilePath);

        GenerateDatFolder();
        SetSoftFace();
        channels.InitChMem();
        InitSettingsAtStartUp();
        channelSubWindow_->showMaximized();

        const bool locked = ReadChannelLock();
        mnuChLock->setChecked(locked);
        mnuLockFace->setChecked(locked);
        LockFaceOperate(mnuChLock->isChecked());

        ChannelMemory().clearNames();
        NewFileSol();

        resizeAroundCentre(this, TwipsSize(kWorkWidth, kWorkHeight));
        show();
    } catch (const std::exception&) {
        ReportError(QStringLiteral("mdifrmMain->SoftInit"));
    }
}

void mdifrmMain::SetSoftFace() {
    const std::pair<QAction*, int> items[] = {
        {mnuFile->menuAction(), kTextMenuFile},
        {mnuFileNew, kTextMenuNew},
        {mnuFileOpen, kTextMenuOpen},
        {mnuFileSave, kTextMenuSave},
        {mnuFileSaveAs, kTextMenuSaveAs},
        {mnuPrintFile, kTextMenuPrint},
        {mnuExit, kTextMenuExit},
        {mnuProgram->menuAction(), kTextMenuProgram},
        {mnuReadFre, kTextMenuRead},
        {mnuWriteFre, kTextMenuWrite},
        {mnuReadWriteFre, kTextMenuAutoReadWrite},
        {mnuAddFre, kTextMenuAdditionalRange},
        {mnuTestMode, kTextMenuTestMode},
        {mnuTestFre, kTextMenuTestFrequency},
        {mnuBatchTestVal, kTextMenuBatchTestData},
        {mnuOption->menuAction(), kTextMenuOption},
        {mnuModel, kTextMenuModel},
        {mnuFunc, kTextMenuOptionalFeature},
        {mnuDtmf, kTextMenuDtmf},
        {mnuKeySet, kTextMenuKeyAssignment},
        {mnuMcuVer, kTextMenuRadioVersion},
        {mnuChLock, kTextMenuLockChannels},
        {mnuSet->menuAction(), kTextMenuSettings},
        {mnuLockFace, kTextMenuLockFace},
        {mnuCommunicate, kTextMenuPort},
        {mnuLangSetting->menuAction(), kTextMenuLanguage},
        {mnuLangSel0, kTextMenuSimplified},
        {mnuLangSel1, kTextMenuTraditional},
        {mnuLangSel2, kTextMenuEnglish},
        {mnuHelp->menuAction(), kTextMenuHelp},
        {mnuHelpTopic, kTextMenuHelpTopic},
        {mnuAboutSoft, kTextMenuAbout},
    };
    for (const auto& [action, text] : items) action->setText(SoftFaceText(text));

    const std::pair<const char*, int> buttons[] = {
        {"FileNew", kTextToolNew}, {"FileOpen", kTextToolOpen}, {"FileSave", kTextToolSave},
        {"Read", kTextToolRead},   {"Write", kTextToolWrite},   {"Com", kTextToolPort},
        {"Print", kTextToolPrint}, {"Help", kTextToolHelp},     {"Exit", kTextToolExit}};
    for (const auto& [key, text] : buttons)
        if (QAction* a = toolButton(QString::fromLatin1(key))) a->setText(SoftFaceText(text));

    setWindowTitle(SoftFaceText(kTextCaption));
    statusNotice->setText(SoftFaceText(kTextReady));
    setStatusCom(Link().CurrentPort);
    setStatusAddress(Shell().CurrentFilePath);
}

// ---- Toolbar and simple commands

void mdifrmMain::tlbMdiFrmMain_ButtonClick(const QString& key) {
    if (key == QLatin1String("FileNew")) {
        NewFile();
    } else if (key == QLatin1String("FileOpen")) {
        OpenFile(QString());
    } else if (key == QLatin1String("FileSave")) {
        commitPendingEdits();
        SaveFile();
    } else if (key == QLatin1String("Read")) {
        ReadCommand();
    } else if (key == QLatin1String("Write")) {
        WriteCommand();
    } else if (key == QLatin1String("Com")) {
        PortCommand();
    } else if (key == QLatin1String("Help")) {
        Help();
    } else if (key == QLatin1String("Exit")) {
        ExitSoft(true);
    }
}

void mdifrmMain::commitPendingEdits() {
    if (!channelWindow_) return;
    // The settings lists first: applying a band box redraws every view from the image.
    if (settingsPages_) settingsPages_->listGrids().CommitOpenEditors();
    channelWindow_->CommitPendingEntries();
}

void mdifrmMain::ReadCommand() {
    ShowCommun(CommunMode::Read, this);
}

void mdifrmMain::WriteCommand() {
    commitPendingEdits();
    ShowCommun(CommunMode::Write, this);
}

void mdifrmMain::PortCommand() {
    ShowToolComDialog(this);
    setStatusCom(Link().CurrentPort);
}

void mdifrmMain::Help() {
    int& language = CurrentLanguage();
    if (language < kLangSimplifiedChinese || language > kLangEnglish) language = kLangEnglish;
    const QString file = ProgramFile(helpFileName(language));
    // The help files are not shipped; say so rather than do nothing.
    if (!QFileInfo::exists(file)) {
        MsgBox(helpMissingText(language) + QDir::toNativeSeparators(file), MsgButtons::Ok,
               MsgIcon::Exclamation, SoftFaceText(kTextNotice), this);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void mdifrmMain::AboutCommand() {
    // Application-modal without an owner; it closes itself with its button.
    auto* about = new frmAboutSoft;
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setWindowModality(Qt::ApplicationModal);
    about->show();
}

void mdifrmMain::ExitSoft(bool) {
    close();
}

// ---- File commands

QString mdifrmMain::dialogFolder() const {
    const QFileInfo current(Shell().CurrentFilePath);
    return Shell().CurrentFilePath.isEmpty() ? ProgramFolder() : current.absolutePath();
}

// The template and the factory defaults come with the program: New and Restore Default Setting
// read them, so nothing may write over them.
bool mdifrmMain::isShippedFile(const QString& path) const {
    const QFileInfo file(path);
    return file == QFileInfo(ProgramFile(kTemplateFileName)) ||
           file == QFileInfo(ProgramFile(kDefRadioSetFileName));
}

// After Restore Default Setting the current file is a shipped one; saving starts in the data
// folder instead of beside it.
QString mdifrmMain::saveFolder() const {
    if (!isShippedFile(Shell().CurrentFilePath)) return dialogFolder();
    return QDir(ProgramFolder()).filePath(kDataFolderName);
}

void mdifrmMain::NewFile() {
    ShellState& S = Shell();
    S.MsgBoxAnswer = askYesNo(kTextClearQuestion) ? kMsgYes : kMsgNo;
    if (S.MsgBoxAnswer != kMsgYes) return;
    S.CurrentFilePath = S.DefaultFilePath;
    setStatusAddress(S.CurrentFilePath);
    NewFileSol();
}

void mdifrmMain::NewFileSol() {
    std::array<uint8_t, kKeptLast - kKeptFirst + 1> kept{};
    FlashView().read(kKeptFirst, kept);
    InitTempArray();
    FlashView().write(kKeptFirst, kept);
    HideToneBox();
    SoftDisplay();
    SaveFlashSnapshot();
}

void mdifrmMain::InitTempArray() {
    if (ReadDatFile(ProgramFile(kTemplateFileName)) != DatFileResult::Ok)
        ReportError(QStringLiteral("mdifrmMain->InitTempArray"));
}

void mdifrmMain::OpenFile(const QString& path) {
    QString file = path;
    if (file.isEmpty()) {
        file = GetOpenFileName(QString(), dialogFolder(), kDatFilter, this);
        if (file.isEmpty()) return;
        // Opening replaces every channel and setting: the same question as New.
        if (!askYesNo(kTextClearQuestion)) return;
    }
    const DatFileResult result = ReadDatFile(file);
    if (result != DatFileResult::Ok) {
        ReportError(QStringLiteral("mdifrmMain->OpenFile"));
        ShowDatFileError(result);
        return;
    }
    SoftDisplay();
    SaveFlashSnapshot();
    Shell().CurrentFilePath = file;
    setStatusAddress(file);
}

void mdifrmMain::RestoreDefaultFile(const QString& path) {
    // It replaces every channel and setting as Open does: unsaved changes get Open's question.
    commitPendingEdits();
    if (FlashChangedSinceSnapshot() && !askYesNo(kTextClearQuestion)) return;
    OpenFile(path);
}

void mdifrmMain::SaveFile() {
    activateWindow();
    ShellState& S = Shell();
    S.MsgBoxAnswer = askYesNo(kTextSaveQuestion) ? kMsgYes : kMsgNo;
    if (S.MsgBoxAnswer == kMsgYes) SaveAsFile();
}

void mdifrmMain::SaveAsFile() {
    const QString file = GetSaveFileName(QString(), saveFolder(), kDatFilter, kDatSuffix, this);
    if (file.isEmpty()) return;
    if (isShippedFile(file)) {
        // Refused as a failed save is: nothing written, the current file stays.
        MsgBox(SoftFaceText(kTextShippedFile), MsgButtons::Ok, MsgIcon::Exclamation,
               SoftFaceText(kTextNotice), this);
        return;
    }
    ChInfoToIicDat();
    const DatFileResult result = WriteDatFile(file);
    if (result != DatFileResult::Ok) {
        // The previous file stays the current one.
        ReportError(QStringLiteral("mdifrmMain->SaveAsFile"));
        ShowDatFileError(result);
        return;
    }
    SaveFlashSnapshot();
    Shell().CurrentFilePath = file;
    setStatusAddress(file);
}

bool mdifrmMain::SaveChangesFirst() {
    commitPendingEdits();
    if (!FlashChangedSinceSnapshot()) return true;
    if (!askYesNo(kTextSaveQuestion)) return true;
    SaveAsFile();
    return !FlashChangedSinceSnapshot();
}

void mdifrmMain::GenerateDatFolder() {
    ShellState& S = Shell();
    const QDir program(ProgramFolder());
    if (!program.exists(kDataFolderName) && !program.mkpath(kDataFolderName))
        ReportError(QStringLiteral("mdifrmMain->GenerateDatFolder"));
    S.DefaultFilePath = QDir(program.filePath(kDataFolderName)).filePath(kDefaultDatFileName);
    S.CurrentFilePath = S.DefaultFilePath;
    setStatusAddress(S.CurrentFilePath);
}

// ---- Interface lock

void mdifrmMain::LockFaceOperate(bool lock) {
    Shell().ChLockState = lock ? kShowLock : kShowNo;
    statusNotice->setText(SoftFaceText(lock ? kTextLocked : kTextReady));
    if (lock)
        tmrChLockBlink->start();
    else
        tmrChLockBlink->stop();
    if (channelWindow_) channelWindow_->ShowLocked(lock);
}

void mdifrmMain::lockItemClicked(QAction* item) {
    // The item's own toggle has already moved its mark; its twin follows.
    const bool lock = item->isChecked();
    mnuLockFace->setChecked(lock);
    mnuChLock->setChecked(lock);
    LockFaceOperate(lock);
    WriteProfileString(QStringLiteral("Setting"), QStringLiteral("ChannelLock"), Shell().ChLockState,
                       SettingsFilePath());
}

void mdifrmMain::tmrChLock_Timer() {
    if (mnuChLock->isChecked() && statusNotice->text() == SoftFaceText(kTextReady)) {
        statusNotice->setText(SoftFaceText(kTextLocked));
        tmrChLockBlink->start();
    }
}

void mdifrmMain::tmrChLockBlink_Timer() {
    if (!mnuChLock->isChecked()) return;
    int& phase = Shell().LockBlinkPhase;
    phase = (phase + 1) % 2;
    const QString shown = statusNotice->text();
    if (shown == SoftFaceText(kTextLocked) || shown == SoftFaceText(kTextReady) || shown.isEmpty())
        statusNotice->setText(SoftFaceText(phase == 0 ? kTextReady : kTextLocked));
}

// ---- Language

void mdifrmMain::languageItemClicked(int language) {
    // Once the exit is confirmed this program is ending: a second switch would start a second one.
    if (CurrentLanguage() == language || Shell().AppClosing == 1) return;
    // The restart would drop unsaved channels and settings: they are offered for saving first.
    if (!SaveChangesFirst()) {
        CheckLanguageItem(CurrentLanguage());
        return;
    }
    CheckLanguageItem(language);
    CurrentLanguage() = language;
    SwiLangFace(language);
}

void mdifrmMain::SwiLangFace(int language) {
    WriteProfileString(QStringLiteral("Setting"), QStringLiteral("Language"), QString::number(language),
                       SettingsFilePath());
    MsgBox(SoftFaceText(kTextLanguageChanged), MsgButtons::Ok, MsgIcon::Question, kLanguageChangedTitle,
           this);
    // The new instance starts only once this one is really ending: while a transfer holds the
    // port the close is refused, and neither a second instance nor a later silent exit may follow.
    Shell().ExitWithoutPrompt = true;
    if (close()) {
        emit restartWanted();
    } else {
        Shell().ExitWithoutPrompt = false;
    }
}

// ---- Exit

void mdifrmMain::closeEvent(QCloseEvent* event) {
    ShellState& S = Shell();
    if (S.AppClosing == 1) {
        event->accept();
        return;
    }
    // The memory editor cannot close while its transfer holds the port: the exit waits for it.
    if (Link().ComRunning == kTrue) {
        event->ignore();
        return;
    }
    if (!S.ExitWithoutPrompt && !SaveChangesFirst()) {
        event->ignore();
        return;
    }
    const bool yes = S.ExitWithoutPrompt || askYesNo(kTextExitQuestion);
    if (!yes) {
        event->ignore();
        return;
    }
    S.AppClosing = 1;
    closeProgramWindows();
    event->accept();
}

void mdifrmMain::closeProgramWindows() {
    for (const QPointer<QWidget>& window : WindowsInExitOrder())
        if (window) window->close();
    // A window that never joined the order must not outlive the exit either.
    QList<QPointer<QWidget>> strays;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != this && top->isVisible()) strays << top;
    for (const QPointer<QWidget>& window : strays)
        if (window && window->isVisible()) window->close();
}

}  // namespace k6
