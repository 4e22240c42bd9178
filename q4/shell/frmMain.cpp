/*
 * Builds the main window, brings it to its starting state and routes its commands. The constructor
 * creates menus, toolbar, panes and status bar, mostly without texts; the channel editor then
 * registers as panes_, and Load sets the state, probes the ports, makes a default image and
 * applies the language. The grid and the panel are reached through panes_, so steps for them are
 * skipped while it is null. Toolbar buttons commit an open editor and then trigger the matching
 * menu item, and closeEvent is the one way out, with the save question and the storing of the
 * language.
 */
#include "q4/shell/frmMain.h"

#include "q4/platform/QtTranslations.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>
#include <future>
#include <utility>

#include "q4/core/AppState.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/platform/Dialogs.h"
#include "q4/platform/SerialPort.h"
#include "q4/platform/Twips.h"
#include "q4/shell/frmAbout.h"
#include "q4/shell/frmClone.h"

// The pictures sit in a static library: nothing would pull their object file into the program.
static void InitToolbarPictures() {
    // Stands outside namespace q4 because Q_INIT_RESOURCE declares a function that has to be in
    // the global namespace.
    Q_INIT_RESOURCE(q4toolbar);
}

namespace q4 {
namespace {

frmMain* gMainWindow = nullptr;

constexpr int kTextSaveBeforeExit = 1111;
constexpr int kTextModelType = 1308;
constexpr int kTextModelSimple = 1731;
constexpr int kTextModelTwoFiveTone = 1732;

const QString kTitle = QStringLiteral("Q4");
constexpr int kPortCount = 4;
// The whole time spent on one port after it has opened, with the wait for the write included.
constexpr int kProbeWaitMs = 200;
const QString kProbeSettings = QStringLiteral("19200,N,8,1");
const QByteArray kProbeBytes = QByteArrayLiteral("ATI1\r");

// Captions of the menus and items, by text id.
struct MenuCaption {
    // A pointer to a member instead of a widget lets the table be constexpr; ApplyLanguage
    // resolves it on its own window.
    QMenu* frmMain::*menu;
    int id;
};
constexpr MenuCaption kMenuCaptions[] = {
    {&frmMain::mnuFile, 1000},    {&frmMain::mnuModel, 1007},    {&frmMain::mnuEdit, 1009},
    {&frmMain::mnuProgram, 1015}, {&frmMain::mnuTransfer, 1057}, {&frmMain::mnuSet, 1021},
    {&frmMain::mnuSet_COM, 1022}, {&frmMain::mnuSet_Lan, 1023},  {&frmMain::mnuView, 1061},
    {&frmMain::mnuHelp, 1024},
};

struct ItemCaption {
    QAction* frmMain::*item;
    int id;
};
// Items are created with an empty text, so a new one needs a row here to get a caption.
// mnuProgram_OptFeatures and mnuEdit_Insert are absent and keep the fixed captions given when they
// are built.
constexpr ItemCaption kItemCaptions[] = {
    {&frmMain::mnuFile_New, 1001},          {&frmMain::mnuFile_Open, 1002},
    {&frmMain::mnuFile_Save, 1003},         {&frmMain::mnuFile_SaveAs, 1004},
    {&frmMain::mnuFile_Exit, 1006},         {&frmMain::mnuModel_Info, 1008},
    {&frmMain::mnuEdit_Copy, 1037},         {&frmMain::mnuEdit_Paste, 1038},
    {&frmMain::mnuEdit_Clear, 1039},        {&frmMain::mnuEdit_Delete, 1065},
    {&frmMain::mnuProgram_OPSign, 1010},    {&frmMain::mnuProgram_Advanced, 1054},
    {&frmMain::mnuProgram_Deviation, 1042}, {&frmMain::mnuProgram_KeyAssign, 1011},
    {&frmMain::mnuProgram_ANI, 1033},       {&frmMain::mnuProgram_Debug, 1690},
    {&frmMain::mnuProgram_EmbMsg, 1014},    {&frmMain::mnuTransfer_Read, 1016},
    {&frmMain::mnuTransfer_Write, 1017},    {&frmMain::mnuSet_GUI, 1058},
    {&frmMain::mnuSet_SingleClick, 1059},   {&frmMain::mnuSet_Manual, 1060},
    {&frmMain::mnuSet_LanE, 1035},          {&frmMain::mnuSet_LanC, 1036},
    {&frmMain::mnuView_Buttons, 1062},      {&frmMain::mnuView_Status, 1063},
    {&frmMain::mnuView_Columns, 1064},      {&frmMain::mnuHelp_About, 1026},
};

// Toolbar buttons in order; an empty key is a separator. The tool tip comes from the text id.
// The picture is the style's own where one fits, else one of the program's resources.
struct ToolButtonSpec {
    const char* key;
    int tipId;
    QStyle::StandardPixmap standardPicture;
    const char* picture;  // resource path, where the style has no picture that fits
};
// A filler for rows where standardPicture is not read: those with a resource path, and the
// separators.
constexpr QStyle::StandardPixmap kOwnPicture = QStyle::SP_CustomBase;
// The key is the button's object name and its place in toolButtons_, so it must be unique; other
// code finds the button by it.
constexpr ToolButtonSpec kToolButtons[] = {
    {"New", 1027, QStyle::SP_FileIcon, nullptr},
    {"Open", 1028, QStyle::SP_DialogOpenButton, nullptr},
    {"Save", 1029, QStyle::SP_DialogSaveButton, nullptr},
    {"", 0, kOwnPicture, nullptr},
    {"Copy", 1037, kOwnPicture, ":/toolbar/copy.png"},
    {"Paste", 1038, kOwnPicture, ":/toolbar/paste.png"},
    {"Clear", 1039, kOwnPicture, ":/toolbar/clear.png"},
    {"", 0, kOwnPicture, nullptr},
    {"MoveUp", 1711, kOwnPicture, ":/toolbar/move-up.png"},
    {"MoveDown", 1712, kOwnPicture, ":/toolbar/move-down.png"},
    {"Insert", 1713, kOwnPicture, ":/toolbar/insert.png"},
    {"Delete", 1714, kOwnPicture, ":/toolbar/delete.png"},
    {"", 0, kOwnPicture, nullptr},
    {"Read", 1031, kOwnPicture, ":/toolbar/read.png"},
    {"Write", 1032, kOwnPicture, ":/toolbar/write.png"},
    {"", 0, kOwnPicture, nullptr},
    {"About", 1034, QStyle::SP_MessageBoxInformation, nullptr},
};

// A caption as a tool tip shows it: the access-key marks dropped, a doubled one kept as "&".
QString WithoutAccessKeys(const QString& caption) {
    QString plain;
    // "&Save" becomes "Save" and "A && B" becomes "A & B": at the first mark of a pair, ++i steps
    // to the second, which is kept, and the loop goes on behind it. A single mark at the very end
    // is dropped.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) plain += caption[++i];
            continue;
        }
        plain += caption[i];
    }
    return plain;
}

QAction* AddItem(QMenu* menu, const QKeySequence& shortcut = {}) {
    // The text stays empty until ApplyLanguage fills it in.
    QAction* action = menu->addAction(QString());
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

// A hidden item still exists as a member, so the caption table and other code can use it like the
// visible ones.
QAction* AddHiddenItem(QMenu* menu, const QString& designCaption = {}) {
    QAction* action = menu->addAction(designCaption);
    action->setVisible(false);
    return action;
}

// The registry may hold the language as text or as a number (a DWORD on Windows).
QString StoredLanguageText(const QVariant& value) {
    // A number is turned into hexadecimal text with the prefix "&h", so ParseLanguageValue is
    // handed text in either case: 1033 gives "&h409" and 26 gives "&h1A". Text, as closeEvent
    // stores it, passes unchanged, and a missing value becomes an empty string.
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return QStringLiteral("&h") + QString::number(value.toULongLong(), 16).toUpper();
        default:
            return value.toString();
    }
}

}  // namespace

frmMain* MainWindow() {
    // Null before a window is constructed and after it has been destroyed.
    return gMainWindow;
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent), probePorts_(PortList::ListedInBackground()) {
    gMainWindow = this;
    // The first measuring of a text reads the system's font list, the largest single step of the
    // start. It is read on a worker thread while the menus and the toolbar are built (Qt's font
    // database is thread-safe); the panes are the first to measure a text.
    auto fontList = std::async(std::launch::async, [] { QFontDatabase::families(); });
    // The menus come before the toolbar, whose buttons are connected to menu items, and the
    // commands are connected once all widgets exist.
    BuildMenus();
    BuildToolbar();
    // Must stay ahead of BuildPanes, or the panes could start measuring while the list is still
    // being read. wait() does not rethrow an exception from the worker.
    fontList.wait();
    BuildPanes();
    BuildStatusBar();
    ConnectFileCommands();
    ConnectCommands();
}

frmMain::~frmMain() {
    // A later window may have taken the pointer over; then it is left alone.
    if (gMainWindow == this) gMainWindow = nullptr;
}

// Titles and texts are mostly left empty here, to be set by ApplyLanguage. Check marks are set by
// the handlers too, because a click flips a checkable item before its handler runs.
void frmMain::BuildMenus() {
    QMenuBar* bar = menuBar();

    mnuFile = bar->addMenu(QString());
    mnuFile_New = AddItem(mnuFile, QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuFile_Open = AddItem(mnuFile, QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFile_Save = AddItem(mnuFile, QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFile_SaveAs = AddItem(mnuFile, QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuFile->addSeparator();
    mnuFile_Exit = AddItem(mnuFile, QKeySequence(Qt::CTRL | Qt::Key_X));

    mnuModel = bar->addMenu(QString());
    // Hiding the menu's own action takes the whole menu off the bar.
    mnuModel->menuAction()->setVisible(false);
    mnuModel_Info = AddHiddenItem(mnuModel);
    mnuModel_Info->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));

    mnuEdit = bar->addMenu(QString());
    mnuEdit->menuAction()->setVisible(false);  // shown by the start-up
    mnuEdit_Copy = AddItem(mnuEdit, QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuEdit_Paste = AddItem(mnuEdit, QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuEdit->addSeparator()->setVisible(false);
    mnuEdit_Clear = AddItem(mnuEdit, QKeySequence(Qt::CTRL | Qt::Key_D));
    mnuEdit_Delete = AddItem(mnuEdit);
    mnuEdit_Insert = AddHiddenItem(mnuEdit, QStringLiteral("&Insert"));
    mnuEdit_Insert->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));

    mnuProgram = bar->addMenu(QString());
    mnuProgram_OptFeatures = AddHiddenItem(mnuProgram, QStringLiteral("&Optional Features"));
    mnuProgram_OPSign = AddItem(mnuProgram);
    mnuProgram_KeyAssign = AddHiddenItem(mnuProgram);
    mnuProgram_Debug = AddHiddenItem(mnuProgram);
    mnuProgram_Advanced = AddItem(mnuProgram);
    mnuProgram_Deviation = AddHiddenItem(mnuProgram);
    mnuProgram->addSeparator();
    mnuProgram_ANI = AddItem(mnuProgram);
    mnuProgram->addSeparator();
    mnuProgram_EmbMsg = AddItem(mnuProgram);

    mnuTransfer = bar->addMenu(QString());
    mnuTransfer_Read = AddItem(mnuTransfer, QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuTransfer_Write = AddItem(mnuTransfer, QKeySequence(Qt::CTRL | Qt::Key_W));
    // The handlers of Read and Write are connected here, so the toolbar buttons that trigger these
    // items start the same transfers.
    connect(mnuTransfer_Read, &QAction::triggered, this, [this] { TransferReadCommand(*this); });
    connect(mnuTransfer_Write, &QAction::triggered, this, [this] { TransferWriteCommand(*this); });

    mnuSet = bar->addMenu(QString());
    mnuSet_GUI = AddItem(mnuSet);
    mnuSet_GUI->setCheckable(true);
    mnuSet_SingleClick = AddItem(mnuSet);
    mnuSet_SingleClick->setCheckable(true);
    mnuSet_Manual = AddItem(mnuSet);
    mnuSet_Manual->setCheckable(true);
    mnuSet->addSeparator();
    mnuSet_COM = mnuSet->addMenu(QString());
    // The array counts from 0 and the port numbers from 1, so the handler is given n, not i.
    for (int i = 0; i < kPortCount; ++i) {
        const int n = i + 1;
        mnuSet_COMx[i] = mnuSet_COM->addAction(QStringLiteral("COM%1").arg(n));
        mnuSet_COMx[i]->setCheckable(true);
        connect(mnuSet_COMx[i], &QAction::triggered, this, [this, n] { mnuSet_COM_Click(n); });
    }
    mnuSet_Lan = mnuSet->addMenu(QString());
    mnuSet_LanE = AddItem(mnuSet_Lan);
    // The two languages form no action group; ApplyLanguage sets both marks, so exactly one is on
    // for index 0 or 1.
    mnuSet_LanE->setCheckable(true);
    mnuSet_LanC = AddItem(mnuSet_Lan);
    mnuSet_LanC->setCheckable(true);
    connect(mnuSet_LanE, &QAction::triggered, this, &frmMain::mnuSet_LanE_Click);
    connect(mnuSet_LanC, &QAction::triggered, this, &frmMain::mnuSet_LanC_Click);

    mnuView = bar->addMenu(QString());
    mnuView_Status = AddItem(mnuView);
    mnuView_Status->setCheckable(true);
    mnuView_Buttons = AddItem(mnuView);
    mnuView_Buttons->setCheckable(true);
    mnuView_Columns = AddItem(mnuView);

    mnuHelp = bar->addMenu(QString());
    mnuHelp_About = AddItem(mnuHelp);
    connect(mnuHelp_About, &QAction::triggered, this, &frmMain::mnuHelp_About_Click);

    // F1 is the controls' context help; the help file is not shipped, and saying so beats
    // a key that silently does nothing.
    auto* contextHelp = new QAction(this);
    contextHelp->setShortcut(QKeySequence::HelpContents);
    // Lets the key work while another window of the program is active, not just this one.
    contextHelp->setShortcutContext(Qt::ApplicationShortcut);
    // A shortcut needs its action to belong to a widget; this one is in no menu, so the window
    // takes it.
    addAction(contextHelp);
    connect(contextHelp, &QAction::triggered, this, &frmMain::ShowContextHelp);

    // Exit closes the window; the save question runs in closeEvent for every way of closing.
    connect(mnuFile_Exit, &QAction::triggered, this, [this] {
        CommitPendingEdit();
        close();
    });
}

void frmMain::BuildToolbar() {
    // The resources have to be registered before the icons below are loaded from them.
    InitToolbarPictures();
    tlbActions = addToolBar(QString());
    tlbActions->setMovable(false);
    tlbActions->setFixedHeight(Twips(420));
    for (const ToolButtonSpec& entry : kToolButtons) {
        // Separators have no key and are not entered in toolButtons_, so lookups must skip them.
        if (entry.key[0] == '\0') {
            tlbActions->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(entry.key);
        QAction* button = tlbActions->addAction(key);
        button->setObjectName(key);
        button->setIcon(entry.picture ? QIcon(QString::fromLatin1(entry.picture))
                                      : style()->standardIcon(entry.standardPicture));
        toolButtons_[key] = button;
        // Connected before any command, so an open editor's value counts before the command acts.
        connect(button, &QAction::triggered, this, &frmMain::CommitPendingEdit);
    }
    // Buttons that run a menu item's command.
    const std::pair<const char*, QAction * frmMain::*> forwards[] = {
        {"New", &frmMain::mnuFile_New},       {"Open", &frmMain::mnuFile_Open},
        {"Save", &frmMain::mnuFile_Save},     {"Copy", &frmMain::mnuEdit_Copy},
        {"Paste", &frmMain::mnuEdit_Paste},   {"Clear", &frmMain::mnuEdit_Clear},
        {"Read", &frmMain::mnuTransfer_Read}, {"Write", &frmMain::mnuTransfer_Write},
        {"About", &frmMain::mnuHelp_About},
    };
    // MoveUp, MoveDown, Insert and Delete are not forwarded; the channel editor connects them
    // itself. at() throws for a key that is not in the button table, so a mistyped one shows at
    // start-up.
    for (const auto& [key, item] : forwards) {
        QAction* target = this->*item;
        connect(toolButtons_.at(QString::fromLatin1(key)), &QAction::triggered, target, &QAction::trigger);
    }

    auto* modelBox = new QWidget(tlbActions);
    auto* modelLayout = new QHBoxLayout(modelBox);
    modelLayout->setContentsMargins(Twips(120), 0, 0, 0);
    LblModel = new QLabel(modelBox);
    modelLayout->addWidget(LblModel);
    // Radio buttons with one parent exclude each other, so no button group is needed. Index 0 is
    // the simple model, 1 is DTMF, and 2, hidden at the start, is the two/five-tone one.
    for (int i = 0; i < 3; ++i) {
        OptModel[i] = new QRadioButton(modelBox);
        modelLayout->addWidget(OptModel[i]);
    }
    OptModel[1]->setText(QStringLiteral("DTMF"));
    OptModel[2]->setVisible(false);
    tlbActions->addWidget(modelBox);
}

QAction* frmMain::ToolButton(const QString& key) const {
    // An unknown key gives null instead of an exception; callers unsure of a key must check for
    // it.
    const auto it = toolButtons_.find(key);
    return it == toolButtons_.end() ? nullptr : it->second;
}

void frmMain::BuildPanes() {
    Picture1 = new QWidget(this);
    auto* layout = new QVBoxLayout(Picture1);
    layout->setContentsMargins(0, 0, 0, 0);

    ImgSplitVertical = new QSplitter(Qt::Horizontal, Picture1);
    // A splitter takes its children in the order of their creation: the buttons are index 0 and
    // the inner splitter index 1, and inside that the grid is 0 and the status pane 1. The stretch
    // factors and sizes in InitLayout rely on this.
    PicButtons = new QWidget(ImgSplitVertical);
    ImgSplitHorizontal = new QSplitter(Qt::Vertical, ImgSplitVertical);
    picMain = new QWidget(ImgSplitHorizontal);
    auto* gridLayout = new QVBoxLayout(picMain);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    PicStatus = new QWidget(ImgSplitHorizontal);
    auto* statusLayout = new QVBoxLayout(PicStatus);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    TxtStatus = new QPlainTextEdit(PicStatus);
    TxtStatus->setReadOnly(true);
    TxtStatus->setFrameShape(QFrame::NoFrame);
    statusLayout->addWidget(TxtStatus);
    for (QSplitter* splitter : {ImgSplitVertical, ImgSplitHorizontal}) {
        splitter->setHandleWidth(Twips(60));
        splitter->setChildrenCollapsible(true);
    }
    layout->addWidget(ImgSplitVertical);

    // Deliberately in no layout: as a sibling of the splitter it can lie over the panes instead of
    // taking room beside them, so its size is not managed by the layout here.
    PicGUI = new QWidget(Picture1);
    // The panel stands in for the grid and the channel buttons: it paints its own background,
    // so nothing of them shows through it.
    PicGUI->setAutoFillBackground(true);
    PicGUI->hide();
    setCentralWidget(Picture1);
}

void frmMain::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("staDateTime"));
    staDate = new QLabel(bar);
    staTime = new QLabel(bar);
    staComStatus = new QLabel(bar);
    // The stretch factors 1, 1 and 2 give half of the shared width to the transfer status; the
    // port is a permanent widget at the right end.
    bar->addWidget(staDate, 1);
    bar->addWidget(staTime, 1);
    bar->addWidget(staComStatus, 2);
    staPort = new QLabel(bar);
    bar->addPermanentWidget(staPort);
    auto updateClock = [this] {
        const QDateTime now = QDateTime::currentDateTime();
        staDate->setText(QLocale::system().toString(now.date(), QLocale::ShortFormat));
        staTime->setText(QLocale::system().toString(now.time(), QLocale::ShortFormat));
    };
    // Run once at once, or date and time would stay blank for the first second.
    updateClock();
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, updateClock);
    clock->start(1000);
}

void frmMain::SetChannelGrid(QWidget* grid) {
    // Remembered so that Load can give it the focus. Adding it to the layout makes it a child of
    // picMain, which then owns it.
    channelGrid_ = grid;
    picMain->layout()->addWidget(grid);
}

// The caller chooses the listing: Load passes the one its probes used, so the label agrees with
// the menu's tool tips.
void frmMain::ShowChosenPort(const PortList& ports) {
    const int n = ComPortNumber();
    staPort->setText(PortWithDevice(n, ports.deviceName(n)));
}

void frmMain::SetComStatus(const QString& text) {
    staComStatus->setText(text);
}
QString frmMain::ComStatus() const {
    return staComStatus->text();
}

void frmMain::CommitPendingEdit() {
    // Does nothing until panes are set, so commands may call it unconditionally.
    if (panes_) panes_->CommitPendingEdit();
}

void frmMain::RefreshChannelGrid() {
    if (panes_) panes_->RefreshChannelGrid();
}

// Expects the channel editor to be installed already. The order counts: state and language first,
// then grid, ports and panel, then the image, its display and its snapshot. A std::exception on
// the way is shown to the user and makes the result false.
bool frmMain::Load() {
    try {
        // Program-wide state: nothing copied, no debug log, the stored language, port 1.
        ChannelCopied = false;
        DebugMode() = 0;
        {
            QSettings settings(QString::fromLatin1(kSettingsOrganisation),
                               QString::fromLatin1(kSettingsApplication));
            SetLanguageIndex(
                ParseLanguageValue(StoredLanguageText(settings.value(QLatin1String(kLanguageValueName)))));
        }
        // The port is not read from the settings; a start always begins with port 1.
        ComPortNumber() = 1;

        // In-place editors, grid geometry and column state.
        if (panes_) panes_->SetupChannelGrid();

        // Edit menu; nothing copied yet; single-click editing on.
        mnuEdit->menuAction()->setVisible(true);
        // Both ways to paste are off until a channel has been copied and EnablePaste is called.
        mnuEdit_Paste->setEnabled(false);
        ToolButton(QStringLiteral("Paste"))->setEnabled(false);
        // setChecked() does not emit triggered, so this sets the mark without running the handler
        // that would flip the editing state.
        mnuSet_SingleClick->setChecked(true);

        // The ports that exist; the probes block for up to 0.8 s before the window shows.
        const PortList ports = std::exchange(probePorts_, PortList());
        // The ports share the listing begun in the constructor, so the first lookup that needs it
        // waits just for what is left of it. The exchange leaves an empty list in the member.
        for (int n = 1; n <= kPortCount; ++n) {
            // A port that does not open gets a disabled item, which mnuSet_COM_Click refuses as
            // well.
            mnuSet_COMx[n - 1]->setEnabled(CheckPort(n, ports));
            // On Linux the numbering is the program's own: each item tells its device.
            mnuSet_COMx[n - 1]->setToolTip(ports.deviceName(n));
        }
        // Qt menus do not show the tool tips of their items unless told to.
        mnuSet_COM->setToolTipsVisible(true);

        InitLayout();
        if (panes_) panes_->SetupChannelPanel();
        // A default image from the default band limits, shown in the stored language; the
        // snapshot comes after the grid refresh, so bytes the refresh writes back are no change.
        SetDefaultBandLimits();
        LoadDefaultImage();
        // The language comes before the refresh, since the cells are filled with texts in that
        // language.
        ApplyLanguage();
        RefreshChannelGrid();
        SaveImageSnapshot();
        for (int n = 1; n <= kPortCount; ++n) mnuSet_COMx[n - 1]->setChecked(ComPortNumber() == n);
        ShowChosenPort(ports);
        // The tuning window's item stays hidden; its gesture on the status bar opens the login.
        mnuProgram_Advanced->setVisible(false);
        DataFileName() = kUntitled;
        // ApplyLanguage has already set a title, but before the file name was reset, so it is
        // built again.
        setWindowTitle(BuildCaption());
        // The program's folder with one trailing separator, and the help file beside it.
        AppFolder() = QCoreApplication::applicationDirPath();
        // The path normally comes without a trailing slash; a root directory already ends in one
        // and must not get a second.
        if (!AppFolder().endsWith(QLatin1Char('/'))) AppFolder() += QLatin1Char('/');
        HelpFile() = AppFolder() + QStringLiteral("Q4Help_e.chm");
        // Without a channel grid there is nothing to focus, and loading still succeeds.
        if (channelGrid_) channelGrid_->setFocus();
        return true;
    } catch (const std::exception& e) {
        // what() yields plain bytes, which are read in the system's local encoding.
        MsgBox(QString::fromLocal8Bit(e.what()), MsgButtons::Ok, MsgIcon::Exclamation, kTitle, this);
        return false;
    }
}

void frmMain::InitLayout() {
    constexpr int kButtonPaneWidth = 2000;  // twips
    constexpr int kGridPaneHeight = 6000;
    constexpr int kWindowHeight = 8790;
    constexpr int kBarsHeight = 750;  // toolbar and status bar
    // 800 pixels, used when no screen is reported; the window is then not moved either.
    int width = Twips(12000);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Three quarters of the usable width: 1440 of 1920 pixels.
        width = screen->availableGeometry().width() * 3 / 4;
        const QRect available = screen->availableGeometry();
        // move() takes the top left corner, so half the size is subtracted from the centre: for a
        // width of 1440, that is 720 to the left and 293 up, the height being 8790 / 15 = 586.
        move(available.center() - QPoint(width / 2, Twips(kWindowHeight) / 2));
    }
    resize(width, Twips(kWindowHeight));
    mnuView_Status->setChecked(true);
    mnuView_Buttons->setChecked(true);
    // The panes beside and below the grid keep their size when the window is resized.
    ImgSplitVertical->setStretchFactor(0, 0);
    ImgSplitVertical->setStretchFactor(1, 1);
    ImgSplitHorizontal->setStretchFactor(0, 1);
    ImgSplitHorizontal->setStretchFactor(1, 0);
    // The 60 twips are the splitter handle, 4 pixels. With a width of 1440 the buttons get 133 and
    // the rest 1440 - 137 = 1303, which with the handle adds up again. max() keeps a very narrow
    // screen from giving a negative size.
    ImgSplitVertical->setSizes({Twips(kButtonPaneWidth), std::max(0, width - Twips(kButtonPaneWidth + 60))});
    // (8790 - 750) / 15 = 536 pixels for grid and status pane: 400 for the grid, 4 for the handle
    // and 132 for the status.
    const int paneHeight = std::max(0, Twips(kWindowHeight - kBarsHeight));
    ImgSplitHorizontal->setSizes(
        {Twips(kGridPaneHeight), std::max(0, paneHeight - Twips(kGridPaneHeight + 60))});
    TxtStatus->clear();
}

// A port counts as present when it opens with the probe settings. Nothing reads an answer to the
// bytes sent, so a port with no device attached passes too. The call blocks the window's thread
// for the length of the wait.
bool frmMain::CheckPort(int n, const PortList& ports) {
    if (!OpenSerialPort(MSComm1, n, kProbeSettings, nullptr, ports)) return false;
    QElapsedTimer waited;
    // Started before the write, so the wait for the write counts against the 200 ms: if it takes
    // 30, the sleep is 170, and if it takes them all, there is no sleep.
    waited.start();
    MSComm1.write(kProbeBytes);
    MSComm1.waitForBytesWritten(kProbeWaitMs);
    const qint64 left = kProbeWaitMs - waited.elapsed();
    if (left > 0) QThread::msleep(static_cast<unsigned long>(left));
    // The same port object serves all probes and has to be closed before it can open the next
    // number.
    MSComm1.close();
    return true;
}

void frmMain::mnuSet_COM_Click(int n) {
    CommitPendingEdit();
    if (n < 1 || n > kPortCount || !mnuSet_COMx[n - 1]->isEnabled()) return;
    ComPortNumber() = static_cast<uint8_t>(n);
    // Sets all marks anew, because a click on the port already chosen would otherwise have cleared
    // its mark.
    for (int i = 1; i <= kPortCount; ++i) mnuSet_COMx[i - 1]->setChecked(i == n);
    // A fresh list instead of the one from start-up, so a device plugged in since then is named
    // too.
    ShowChosenPort(PortList());
}

void frmMain::mnuSet_LanE_Click() {
    // Commits while the old language is still in force, so text in an open editor is read in the
    // language it was entered in.
    CommitPendingEdit();
    SetLanguageIndex(0);
    ApplyLanguage();
    // Renews the cells, whose texts would otherwise stay in the previous language.
    RefreshChannelGrid();
}

void frmMain::mnuSet_LanC_Click() {
    // The same steps as for the other language, with index 1; the choice reaches the settings when
    // the window closes.
    CommitPendingEdit();
    SetLanguageIndex(1);
    ApplyLanguage();
    RefreshChannelGrid();
}

// Can be run again at any language change, because it replaces texts and creates no widgets.
void frmMain::ApplyLanguage() {
    // Index 1 selects the Chinese texts of Qt's own dialogs; any other index falls back to
    // English.
    InstallQtTranslations(LanguageIndex() == 1 ? QStringLiteral("zh_CN") : QStringLiteral("en"));
    mnuSet_LanE->setChecked(LanguageIndex() == 0);
    mnuSet_LanC->setChecked(LanguageIndex() == 1);
    setWindowTitle(BuildCaption());
    for (const MenuCaption& c : kMenuCaptions) (this->*c.menu)->setTitle(Text(c.id));
    for (const ItemCaption& c : kItemCaptions) (this->*c.item)->setText(Text(c.id));
    for (const ToolButtonSpec& entry : kToolButtons) {
        if (entry.key[0] == '\0') continue;
        QAction* button = toolButtons_.at(QString::fromLatin1(entry.key));
        // The action's text keeps its access-key marks, while the tool tip would show them as
        // plain "&" and so gets a cleaned copy.
        button->setText(Text(entry.tipId));
        button->setToolTip(WithoutAccessKeys(Text(entry.tipId)));
    }
    // Command buttons, panel, in-place editors and grid header belong to the channel editor.
    if (panes_) panes_->ApplyLanguage();
    LblModel->setText(Text(kTextModelType) + QLatin1Char(':'));
    // OptModel[1] is not renewed, as its text "DTMF" is the same in both languages.
    OptModel[0]->setText(Text(kTextModelSimple));
    OptModel[2]->setText(Text(kTextModelTwoFiveTone));
}

void frmMain::ShowContextHelp() {
    const QString file = HelpFile();
    // Checked from left to right, so the system is asked to open just a file that exists. If it
    // cannot, the message below appears as for a missing file.
    if (!file.isEmpty() && QFileInfo::exists(file) && QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        return;
    MsgBox(QStringLiteral("Help file not found: %1").arg(QDir::toNativeSeparators(file)), MsgButtons::Ok,
           MsgIcon::Exclamation, kTitle, this);
}

void frmMain::mnuHelp_About_Click() {
    CommitPendingEdit();
    // Built anew for each call, so it shows the language in force and needs no update when that
    // changes.
    frmAbout about(this);
    ShowModal(about);
}

bool frmMain::QueryClose() {
    // Must come before the comparison, or a value still in an open editor would not count as a
    // change and could be lost without a question.
    CommitPendingEdit();
    if (!IsImageModified()) return true;
    switch (MsgBox(Text(kTextSaveBeforeExit), MsgButtons::YesNoCancel, MsgIcon::Exclamation, kTitle, this)) {
        case MsgResult::Yes:
            // Closing after a save that did not happen would lose the data.
            return mnuFile_Save_Click();
        case MsgResult::No:
            return true;
        // Cancel, or closing the question itself, keeps the program open.
        default:
            return false;
    }
}

void frmMain::closeEvent(QCloseEvent* event) {
    // A refused close leaves everything as it was: nothing is stored and the port is not touched.
    if (!QueryClose()) {
        event->ignore();
        return;
    }
    QSettings settings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
    // Written once the close is certain. The index is stored as text, "0" or "1", which
    // StoredLanguageText passes on unchanged at the next start.
    settings.setValue(QLatin1String(kLanguageValueName), QString::number(LanguageIndex()));
    if (MSComm1.isOpen()) MSComm1.close();
    event->accept();
}

}  // namespace q4
