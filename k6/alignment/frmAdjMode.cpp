/*
 * Runs the alignment window: radio transfers, production files, option bytes and the power table.
 * The constructor builds three areas from top to bottom, then Form_Load fills the lists. User
 * changes go through storeOption and cboPwrAdj_Click into the FLASH image, and a power value is
 * also sent to the radio while chkOnlineAdj is ticked. In the other direction ShowAdjModeData sets
 * the controls from the image and calls the stores by hand. TransferBusy keeps the transfer
 * handlers from overlapping, and the window pointer and marquee position live in AdjModeState.
 */
#include "k6/alignment/frmAdjMode.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "k6/alignment/AccessCodes.h"
#include "k6/alignment/AdjModeRules.h"
#include "k6/alignment/ShowAdjData.h"
#include "k6/alignment/frmAdjMore.h"
#include "k6/alignment/frmInputCode.h"
#include "k6/alignment/frmVitualKey.h"
#include "k6/link/ComDriver.h"
#include "k6/link/DatFile.h"
#include "k6/link/Images.h"
#include "k6/link/LinkHost.h"
#include "k6/link/LinkState.h"
#include "k6/link/Profile.h"
#include "k6/link/RdWrFlows.h"
#include "k6/link/WriteRules.h"
#include "k6/platform/Dialogs.h"
#include "k6/platform/Twips.h"
#include "k6/platform/WindowPlace.h"
#include "k6/service/MemEditorHost.h"
#include "k6/service/ProductionRoot.h"
#include "k6/service/frmFlashSoft.h"
#include "k6/service/frmMain.h"
#include "k6/service/frmToolCom.h"
#include "k6/state/ExitOrder.h"
#include "k6/state/ProgramState.h"

namespace k6 {

namespace {

const QString kTitle = QStringLiteral("1846S对讲机批写软件 V1.0        2013.01.08");
const QString kMarqueeText = QStringLiteral("1846S对讲机批写软件 -- 生产调试");
constexpr int kWidthTwips = 9330;
constexpr int kRefreshMs = 1000;
constexpr int kPwrComboTwips = 840;
constexpr int kPwrComboHeightTwips = 300;

void BringForward(QWidget& w) {
    w.show();
    w.raise();
    w.activateWindow();
}

// A tool window that is not on show opens centred on the window that asked for it; one on show
// stays where the user put it.
void BringForward(QWidget& w, QWidget* owner) {
    if (!w.isVisible()) CentreOnOwner(w, owner);
    BringForward(w);
}

void OpenParameterPage(QWidget* owner) {
    frmAdjMore& page = AdjMoreWindow();
    // Sized while hidden, before BringForward centres it, since the centre depends on the final
    // size.
    if (!page.isVisible()) page.SizeToContent();
    BringForward(page, owner);
}
void OpenMemoryEditor(QWidget* owner) {
    BringForward(FrmMain(), owner);
}
void OpenSoftWindow(QWidget* owner) {
    BringForward(FrmFlashSoft(), owner);
}

// The buttons that open the other factory tools: the factory code, with its suffix, unlocks
// the action; "S" asks for no code, and "自动调试" asks but opens nothing.
struct CodeButtonRow {
    const char* caption;
    bool asksCode;
    const char* suffix;
    void (*open)(QWidget* owner);
};
// Rows are addressed by the constants below, which also index codeButtons, so a moved row must
// move its constant too.
constexpr CodeButtonRow kCodeButtons[] = {
    {"调静噪", true, "", OpenParameterPage},  // cmdAdjDevSql
    {"K", true, "KEY", ShowVirtualKeypad},    // cmdKey
    {"F", true, "FLASH", OpenMemoryEditor},   // cmdFlash
    {"自动调试", true, "", nullptr},          // cmdAutoTest
    {"S", false, "", OpenSoftWindow},         // cmdSoft
};
constexpr int kAdjDevSqlRow = 0, kKeyRow = 1, kFlashRow = 2, kAutoTestRow = 3, kSoftRow = 4;

// The list position is the two-bit value stored in the image, so the order is fixed.
const char* const kCryFreTexts[] = {"12.8MHz", "13.0MHz", "25.6MHz", "26.0MHz"};
const char* const kFreBandLabels[] = {"通道134-174", "通道200-260", "通道400-520"};

QLabel* Label(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

QComboBox* PwrCombo(QWidget* parent) {
    auto* box = new QComboBox(parent);
    // 256 entries make the list position equal the stored byte; -1 below leaves the box without a
    // choice until an image is loaded.
    for (int v = 0; v < 256; ++v) box->addItem(QString::number(v));
    box->setCurrentIndex(-1);
    box->setMaxVisibleItems(16);
    box->setFixedSize(Twips(kPwrComboTwips), Twips(kPwrComboHeightTwips));
    return box;
}

}  // namespace

// Deletes the window before forgetting it and restarts the marquee. delete accepts a null pointer,
// so a window that is already gone needs no test.
void AdjModeState::reset() {
    delete window.data();
    window = nullptr;
    marqueePos = 0;
}

AdjModeState& AdjModeData() {
    return State().part<AdjModeState>();
}

frmAdjMode::frmAdjMode(QWidget* owner) : QDialog(owner, Qt::Window) {
    JoinExitOrder(*this, ExitRank::frmAdjMode);
    // Closing destroys the dialog, so the next AdjModeWindow() call has to build another. The
    // controls' contents go with it, while marqueePos survives in the program state.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(kTitle);

    // body_ is a plain child outside any layout of the dialog, so a lower window cuts off its
    // bottom instead of squeezing it. That is how the collapsed height hides the option and power
    // areas.
    body_ = new QWidget(this);
    auto* layout = new QVBoxLayout(body_);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(2);
    QWidget* top = buildReadWriteArea();
    // Collapsed, the window shows exactly this area.
    top->setFixedHeight(Twips(kAdjModeCollapsedTwips) - layout->contentsMargins().top() - layout->spacing());
    layout->addWidget(top);
    // Must follow buildReadWriteArea, which creates two of the codeButtons; buildOptionArea
    // creates the other three and connects all five.
    layout->addWidget(buildOptionArea());
    layout->addWidget(buildPowerArea());
    layout->addStretch(1);
    const QSize need = body_->sizeHint();
    const int width = std::max(Twips(kWidthTwips), need.width());
    body_->resize(width, std::max(need.height(), Twips(kAdjModeExpandedTwips)));
    // The first size leaves no control cut off, whatever the font.
    resize(width, std::max(Twips(kAdjModeStartTwips), need.height()));
    // Comes after the resize, so rect() gives the centre of the final size.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    tmrAutoWr = new QTimer(this);
    connect(tmrAutoWr, &QTimer::timeout, this, &frmAdjMode::tmrAutoWr_Timer);
    tmrAutoShowFlash = new QTimer(this);
    tmrAutoShowFlash->setInterval(kRefreshMs);
    connect(tmrAutoShowFlash, &QTimer::timeout, this, [] { MemEditor().ShowFlashChanges(); });
    tmrMarquee = new QTimer(this);
    tmrMarquee->setInterval(kMarqueeStepMs);
    connect(tmrMarquee, &QTimer::timeout, this, &frmAdjMode::tmrMarquee_Timer);
    // Shows the text as far as an earlier window had got, without waiting for the first tick.
    lblShowCompanyTag->setText(kMarqueeText.left(AdjModeData().marqueePos));
    tmrMarquee->start();

    // Last, since it fills controls made by the builders above.
    Form_Load();
}

frmAdjMode::~frmAdjMode() = default;

// Builds the area that stays visible when collapsed. cmdWrite and cmdRead start disabled, and each
// radio button enables one and disables the other, so a transfer needs a chosen direction.
// Automatic writing tests cmdWrite's enabled state and so follows the same choice.
QWidget* frmAdjMode::buildReadWriteArea() {
    auto* area = new QWidget(body_);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(1);

    auto* fraType = new QGroupBox(QStringLiteral("请选择类型"), area);
    auto* typeRow = new QHBoxLayout(fraType);
    typeRow->setContentsMargins(6, 2, 6, 2);
    typeRow->addWidget(Label(QStringLiteral("选择机型"), fraType));
    cboModel = new QComboBox(fraType);
    cboModel->setMinimumContentsLength(16);
    typeRow->addWidget(cboModel, 1);
    grid->addWidget(fraType, 0, 0, 1, 3);

    auto* modes = new QVBoxLayout;
    optRwSort[2] = new QRadioButton(QStringLiteral("读取-->调试数据和信道内容"), area);
    optRwSort[3] = new QRadioButton(QStringLiteral("写入-->调试数据和信道内容"), area);
    modes->addWidget(optRwSort[2]);
    modes->addWidget(optRwSort[3]);
    grid->addLayout(modes, 1, 0, 1, 2);

    cmdWrite = new QPushButton(QStringLiteral("写入"), area);
    cmdWrite->setDefault(true);
    cmdWrite->setEnabled(false);
    QFont big = cmdWrite->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    cmdWrite->setFont(big);
    cmdWrite->setMinimumSize(Twips(2200), Twips(900));
    grid->addWidget(cmdWrite, 0, 3, 2, 1);
    cmdRead = new QPushButton(QStringLiteral("R"), area);
    cmdRead->setEnabled(false);
    cmdRead->setFixedWidth(Twips(450));
    grid->addWidget(cmdRead, 0, 4, 2, 1, Qt::AlignBottom);

    auto* counts = new QHBoxLayout;
    chkExitTryCom = new QCheckBox(QStringLiteral("退出尝试"), area);
    counts->addWidget(chkExitTryCom);
    counts->addWidget(Label(QStringLiteral("写入正确的次数"), area));
    txtWrRightCnt = new QLineEdit(QStringLiteral("0"), area);
    txtWrRightCnt->setFixedWidth(Twips(900));
    counts->addWidget(txtWrRightCnt);
    cmdZero = new QPushButton(QStringLiteral("清零"), area);
    counts->addWidget(cmdZero);
    counts->addStretch(1);
    grid->addLayout(counts, 2, 0, 1, 3);

    auto* fraAutoWr = new QGroupBox(QStringLiteral("自动写入设置"), area);
    auto* autoRow = new QHBoxLayout(fraAutoWr);
    autoRow->setContentsMargins(6, 2, 6, 2);
    chkAutoWr = new QCheckBox(QStringLiteral("自动写入"), fraAutoWr);
    autoRow->addWidget(chkAutoWr);
    autoRow->addWidget(Label(QStringLiteral("间隔[ms]"), fraAutoWr));
    txtWrInterval = new QLineEdit(fraAutoWr);
    txtWrInterval->setFixedWidth(Twips(900));
    // QLineEdit has no double-click signal, so eventFilter picks the event up.
    txtWrInterval->installEventFilter(this);
    autoRow->addWidget(txtWrInterval);
    grid->addWidget(fraAutoWr, 2, 3, 2, 2);

    auto* files = new QHBoxLayout;
    cmdReadDat = new QPushButton(QStringLiteral("读取文件"), area);
    cmdSaveDat = new QPushButton(QStringLiteral("S"), area);
    cmdSaveDat->setFixedWidth(Twips(450));
    files->addWidget(cmdReadDat);
    files->addWidget(cmdSaveDat);
    files->addWidget(Label(QStringLiteral("文件名:"), area));
    lblFileName = new QLabel(area);
    // The ignored width keeps a long path from widening the window.
    lblFileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    files->addWidget(lblFileName, 1);
    grid->addLayout(files, 3, 0, 1, 3);

    auto* tools = new QHBoxLayout;
    cmdPort = new QPushButton(QStringLiteral("端口"), area);
    tools->addWidget(cmdPort);
    for (int row : {kAdjDevSqlRow, kAutoTestRow}) {
        codeButtons[row] = new QPushButton(QString::fromUtf8(kCodeButtons[row].caption), area);
        tools->addWidget(codeButtons[row]);
    }
    cmdAdjPwr = new QPushButton(QStringLiteral("调功率"), area);
    tools->addWidget(cmdAdjPwr);
    cmdReset24C08 = new QPushButton(QStringLiteral("复位24C64"), area);
    tools->addWidget(cmdReset24C08);
    chkCom9600 = new QCheckBox(QStringLiteral("9600BPS"), area);
    tools->addWidget(chkCom9600);
    chkNoWrFreAdj = new QCheckBox(QStringLiteral("不写入频率微调"), area);
    tools->addWidget(chkNoWrFreAdj);
    tools->addStretch(1);
    grid->addLayout(tools, 4, 0, 1, 5);

    // The model-information frame is never filled, nor the status label beside it.
    auto* fraInfo = new QGroupBox(QStringLiteral("机型信息"), area);
    auto* infoRows = new QVBoxLayout(fraInfo);
    for (int k = 0; k < 2; ++k) infoRows->addWidget(new QLabel(fraInfo));
    grid->addWidget(fraInfo, 0, 5, 4, 1);
    grid->addWidget(new QLabel(area), 4, 5);
    grid->setColumnStretch(2, 1);
    // The marquee runs in the free band under the tool buttons; under the options it looked like
    // a stray label and took a row the power frames need.
    lblShowCompanyTag = new QLabel(area);
    lblShowCompanyTag->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblShowCompanyTag->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(lblShowCompanyTag, 5, 0, 1, 5);
    grid->setRowStretch(6, 1);

    connect(optRwSort[2], &QRadioButton::clicked, this, [this] {
        cmdRead->setEnabled(true);
        cmdWrite->setEnabled(false);
    });
    connect(optRwSort[3], &QRadioButton::clicked, this, [this] {
        cmdWrite->setEnabled(true);
        cmdRead->setEnabled(false);
    });
    connect(cmdWrite, &QPushButton::clicked, this, &frmAdjMode::cmdWrite_Click);
    connect(cmdRead, &QPushButton::clicked, this, &frmAdjMode::cmdRead_Click);
    connect(chkExitTryCom, &QCheckBox::clicked, this, [](bool ticked) { SetExitTryCom(ticked); });
    connect(cmdZero, &QPushButton::clicked, this, [this] { txtWrRightCnt->setText(QStringLiteral("0")); });
    connect(chkAutoWr, &QCheckBox::clicked, this, &frmAdjMode::chkAutoWr_Click);
    connect(cmdReadDat, &QPushButton::clicked, this, &frmAdjMode::cmdReadDat_Click);
    connect(cmdSaveDat, &QPushButton::clicked, this, &frmAdjMode::cmdSaveDat_Click);
    connect(cmdPort, &QPushButton::clicked, this, [this] { ShowToolComDialog(this); });
    connect(cmdAdjPwr, &QPushButton::clicked, this, &frmAdjMode::cmdAdjPwr_Click);
    return area;
}

QWidget* frmAdjMode::buildOptionArea() {
    fraOption = new QGroupBox(QStringLiteral("可选项"), body_);
    auto* grid = new QGridLayout(fraOption);
    grid->setContentsMargins(4, 1, 4, 1);
    grid->setVerticalSpacing(1);

    grid->addWidget(Label(QStringLiteral("频率微调"), fraOption), 0, 0);
    // Combo 0 of the power table sits here, apart from the 50 levels in buildPowerArea.
    cboPwrAdj[kPwrFineTune] = PwrCombo(fraOption);
    grid->addWidget(cboPwrAdj[kPwrFineTune], 0, 1);
    chkOnlineAdj = new QCheckBox(QStringLiteral("在线调试"), fraOption);
    grid->addWidget(chkOnlineAdj, 0, 2);
    grid->addWidget(Label(QStringLiteral("晶体频率"), fraOption), 0, 3);
    cboCryFre = new QComboBox(fraOption);
    for (const char* t : kCryFreTexts) cboCryFre->addItem(QString::fromLatin1(t));
    cboCryFre->setCurrentIndex(-1);
    cboCryFre->setToolTip(QStringLiteral("晶体频率选择,在MV375中,默认的晶体频率为26MHz"));
    grid->addWidget(cboCryFre, 0, 4);
    chkRadioFre = new QCheckBox(QStringLiteral("收音机:32.768KHz"), fraOption);
    grid->addWidget(chkRadioFre, 0, 5, 1, 2);
    chkBps = new QCheckBox(QStringLiteral("高速"), fraOption);
    grid->addWidget(chkBps, 0, 7);
    chkBpsHlPara = new QCheckBox(QStringLiteral("高速参数"), fraOption);
    grid->addWidget(chkBpsHlPara, 0, 8);

    for (int j = 0; j < kFreBandCount; ++j) {
        grid->addWidget(Label(QString::fromUtf8(kFreBandLabels[j]), fraOption), 1, 2 * j);
        cboFreBand[j] = new QComboBox(fraOption);
        cboFreBand[j]->addItems({QStringLiteral("VHF段"), QStringLiteral("UHF段")});
        cboFreBand[j]->setCurrentIndex(-1);
        grid->addWidget(cboFreBand[j], 1, 2 * j + 1);
    }
    grid->addWidget(Label(QStringLiteral("名字"), fraOption), 1, 6);
    cboCompanName = new QComboBox(fraOption);
    // InitCompanyList replaces these entries in Form_Load; sizing by minimum length keeps long
    // names from widening the grid.
    cboCompanName->addItems({QStringLiteral("无"), QStringLiteral("中文"), QStringLiteral("英文")});
    cboCompanName->setMinimumContentsLength(8);
    cboCompanName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    grid->addWidget(cboCompanName, 1, 7, 1, 2);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(2);
    for (int row : {kFlashRow, kKeyRow, kSoftRow}) {
        codeButtons[row] = new QPushButton(QString::fromUtf8(kCodeButtons[row].caption), fraOption);
        codeButtons[row]->setFixedWidth(Twips(450));
        tools->addWidget(codeButtons[row]);
    }
    chkAutoShowFlash = new QCheckBox(QStringLiteral("刷"), fraOption);
    tools->addWidget(chkAutoShowFlash);
    grid->addLayout(tools, 0, 9, 1, 2);
    grid->addWidget(Label(QStringLiteral("菜单"), fraOption), 1, 9);
    cboMenuSort = new QComboBox(fraOption);
    cboMenuSort->setMinimumContentsLength(4);
    grid->addWidget(cboMenuSort, 1, 10);

    for (int row = 0; row < static_cast<int>(codeButtons.size()); ++row)
        connect(codeButtons[row], &QPushButton::clicked, this, [this, row] { codeButton_Click(row); });
    connect(cboPwrAdj[kPwrFineTune], &QComboBox::activated, this, [this] { cboPwrAdj_Click(kPwrFineTune); });
    connect(chkBps, &QCheckBox::clicked, this, &frmAdjMode::chkBps_Click);
    connect(chkAutoShowFlash, &QCheckBox::clicked, this, &frmAdjMode::chkAutoShowFlash_Click);
    // activated and clicked fire for the user's choice, not for setCurrentIndex or setChecked, so
    // ShowAdjModeData calls storeOption itself after setting a control. The downcast is valid
    // because the five objects are combo boxes.
    for (QObject* c : std::initializer_list<QObject*>{cboCryFre, cboCompanName, cboFreBand[0], cboFreBand[1],
                                                      cboFreBand[2]})
        connect(static_cast<QComboBox*>(c), &QComboBox::activated, this, [this, c] { storeOption(c); });
    for (QCheckBox* c : {chkRadioFre, chkBpsHlPara})
        connect(c, &QCheckBox::clicked, this, [this, c] { storeOption(c); });
    return fraOption;
}

// Creates combos 1 to 50 from kPwrBands: 13, 5 and 7 columns of two combos each. ShowAdjModeData
// walks all 51 slots without a null test, so the bands must go on covering each index.
QWidget* frmAdjMode::buildPowerArea() {
    fraPwrAdj = new QGroupBox(QStringLiteral("功率调节"), body_);
    auto* grid = new QGridLayout(fraPwrAdj);
    // A bottom margin, so the frame's lower edge shows under its last row of bands.
    grid->setContentsMargins(4, 0, 4, 4);
    grid->setSpacing(1);
    int frameRow = 0, frameCol = 0;
    for (const PwrBand& band : kPwrBands) {
        auto* frame = new QGroupBox(QString::fromLatin1(band.title), fraPwrAdj);
        auto* cells = new QGridLayout(frame);
        cells->setContentsMargins(4, 0, 4, 0);
        cells->setSpacing(1);
        cells->addWidget(Label(QStringLiteral("高功"), frame), 1, 0);
        cells->addWidget(Label(QStringLiteral("低功"), frame), 2, 0);
        for (int c = 0; c < band.columns; ++c) {
            auto* head = Label(QString::number(band.firstMHz + 10 * c), frame);
            head->setAlignment(Qt::AlignCenter);
            cells->addWidget(head, 0, c + 1);
            for (const auto& [row, first] : {std::pair{1, band.highFirst}, std::pair{2, band.lowFirst}}) {
                // In the 134 MHz band, column 2 is headed 154 and holds combo 34 above combo 29.
                const int i = first + c;
                cboPwrAdj[i] = PwrCombo(frame);
                cells->addWidget(cboPwrAdj[i], row, c + 1);
                connect(cboPwrAdj[i], &QComboBox::activated, this, [this, i] { cboPwrAdj_Click(i); });
            }
        }
        // The widest band takes a row of its own; the two narrow ones share the next.
        const int span = band.columns > 7 ? 2 : 1;
        grid->addWidget(frame, frameRow, frameCol, 1, span, Qt::AlignLeft);
        frameCol += span;
        if (frameCol >= 2) {
            frameCol = 0;
            ++frameRow;
        }
    }
    // An empty stretched column takes the spare width, which keeps the frames together at the
    // left.
    grid->setColumnStretch(2, 1);
    return fraPwrAdj;
}

// Fills the lists from the settings file and prepares the parameter page's own lists. A failed
// folder step has already shown its message, so loading goes on.
void frmAdjMode::Form_Load() {
    cboModel->clear();
    cboModel->addItems(ReadModelList());
    // Needs the count of the filled list: a LastSel outside it gives -1, which clears the
    // selection addItems made.
    cboModel->setCurrentIndex(ReadLastSel(cboModel->count()));
    txtWrInterval->setText(ReadProfileString(QStringLiteral("Config"), QStringLiteral("AutoWrInterval"),
                                             QStringLiteral("3000"), 15, SettingsFilePath()));
    GenerateDatFolder();
    InitCompanyList();
    frmAdjMore& page = AdjMoreWindow();
    page.InitPwrOutputList();
    page.InitMenuGrid();
}

// Makes the production root first, then the series folders below it, and stops at the first
// failure with a message. runProductionDialog calls it again before each dialog and uses the
// result to choose the start folder.
bool frmAdjMode::GenerateDatFolder() {
    const QDir root(ProductionRoot());
    QStringList folders{root.path()};
    for (const char* series : kSeriesFolders) folders << root.filePath(QString::fromUtf8(series));
    for (const QString& folder : folders) {
        if (MakeFolder(folder)) continue;
        MsgBox(QStringLiteral("无法建立文件夹：") + QDir::toNativeSeparators(folder), MsgButtons::Ok,
               MsgIcon::Exclamation, windowTitle(), this);
        return false;
    }
    return true;
}

// List position k is company byte k, so no entry may be skipped or sorted. addItems selects the
// first entry; -1 undoes that until an image is loaded.
void frmAdjMode::InitCompanyList() {
    cboCompanName->clear();
    cboCompanName->addItems(ReadCompanyList());
    cboCompanName->setCurrentIndex(-1);
}

// ---- Reading and writing the radio

void frmAdjMode::cmdRead_Click() {
    // Drops a click that arrives while a transfer is running.
    if (TransferBusy()) return;
    ReadFlow();
}

void frmAdjMode::cmdWrite_Click() {
    if (TransferBusy()) return;
    // Counts successful writes only, going on from the text the box holds.
    if (WriteFlow()) txtWrRightCnt->setText(NextWriteCount(txtWrRightCnt->text()));
}

void frmAdjMode::chkAutoWr_Click() {
    // Stopped first, so text without a usable interval leaves automatic writing off even with the
    // box ticked. Editing the text does not affect a running timer until the box is clicked again.
    tmrAutoWr->stop();
    const std::optional<int> ms = AutoWriteInterval(txtWrInterval->text());
    if (!ms) return;
    tmrAutoWr->setInterval(*ms);
    if (chkAutoWr->isChecked()) tmrAutoWr->start();
}

void frmAdjMode::tmrAutoWr_Timer() {
    // A tick that finds writing disabled or a transfer running is skipped, not made up for later.
    if (cmdWrite->isEnabled() && !TransferBusy()) cmdWrite_Click();
}

void frmAdjMode::txtWrInterval_DblClick() {
    // Saves what the rule leaves in the box, so text of 5 ms is written to the settings as 2500. A
    // running timer keeps its interval.
    txtWrInterval->setText(IntervalAfterDoubleClick(txtWrInterval->text()));
    WriteProfileString(QStringLiteral("Config"), QStringLiteral("AutoWrInterval"), txtWrInterval->text(),
                       SettingsFilePath());
}

bool frmAdjMode::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtWrInterval && event->type() == QEvent::MouseButtonDblClick) {
        txtWrInterval_DblClick();
        // Consumes the event, so the line edit does not also select the word.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Production files

void frmAdjMode::runProductionDialog(bool save) {
    // The folders are made anew before each dialog. A failure points dialogDir_ at the home
    // folder; otherwise a model with a series sets it. Position 18, for example, opens the 1846系列
    // folder for Dat6i19 files, while position 150 has no series and stays with the folder set
    // before.
    const bool folders = GenerateDatFolder();
    const ProductionPlace place = ProductionPlaceFor(cboModel->currentIndex());
    if (!folders)
        dialogDir_ = QDir::homePath();
    else if (place.series)
        dialogDir_ = QDir(ProductionRoot()).filePath(*place.series);
    const QString dir = dialogDir_.isEmpty() ? QDir::homePath() : dialogDir_;
    const QString filter = ProductionFilter(place.extension);
    const QString path = save
                             ? GetSaveFileName(QStringLiteral("保存文件"), dir, filter, place.extension, this)
                             : GetOpenFileName(QStringLiteral("读取文件"), dir, filter, this);
    // An empty path means the dialog was cancelled; the label goes on naming the last file read or
    // saved without an error.
    if (path.isEmpty()) return;
    const DatFileResult result = save ? WriteDatFile(path) : ReadDatFile(path);
    if (result != DatFileResult::Ok) {
        ShowDatFileError(result);
        return;
    }
    lblFileName->setText(QDir::toNativeSeparators(path));
}

void frmAdjMode::cmdReadDat_Click() {
    runProductionDialog(false);
}

void frmAdjMode::cmdSaveDat_Click() {
    runProductionDialog(true);
}

// ---- Window and link

int frmAdjMode::heightTwips() const {
    return height() * kTwipsPerPixel;
}

void frmAdjMode::setHeightTwips(int twips) {
    resize(width(), Twips(twips));
}

void frmAdjMode::cmdAdjPwr_Click() {
    // At 6885 twips a press collapses the window to 3315 and the next expands it to 7395; a window
    // dragged to 5000 expands.
    setHeightTwips(CollapseToggle(heightTwips()));
}

void frmAdjMode::chkBps_Click() {
    SetHighBaud(chkBps->isChecked());
}

void frmAdjMode::chkAutoShowFlash_Click() {
    if (chkAutoShowFlash->isChecked())
        tmrAutoShowFlash->start(kRefreshMs);
    else
        tmrAutoShowFlash->stop();
}

void frmAdjMode::tmrMarquee_Timer() {
    // Each tick sets the interval up to the next one, which is how the full text stays on show
    // longer than its parts.
    const MarqueeStep step = NextMarquee(AdjModeData().marqueePos, static_cast<int>(kMarqueeText.size()));
    AdjModeData().marqueePos = step.position;
    tmrMarquee->setInterval(step.intervalMs);
    lblShowCompanyTag->setText(kMarqueeText.left(step.position));
}

// Esc means nothing here; the window closes by its close box.
void frmAdjMode::keyPressEvent(QKeyEvent* event) {
    // QDialog would call reject() on Esc and close the window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- Factory-code buttons

void frmAdjMode::codeButton_Click(int row) {
    const CodeButtonRow& b = kCodeButtons[row];
    if (b.asksCode) {
        // The prompt must have returned, with its text in InputCode, before the comparison below.
        // TakeInputCodeMatch wipes that text, so each press asks again, and a wrong code ends the
        // click without a message.
        ShowInputCodePrompt(this);
        if (!TakeInputCodeMatch(AccessCode::Factory, QString::fromLatin1(b.suffix))) return;
    }
    if (b.open) b.open(this);
}

// ---- Option bytes and the power table

void frmAdjMode::storeOption(QObject* control) {
    // Identifies the control by its pointer and writes just that control's bits or byte. A combo
    // without a selection writes nothing, since -1 would otherwise be narrowed into an ordinary
    // value.
    const ImageView image = FlashView();
    if (control == cboCryFre) {
        // Index 3, 26.0MHz, sets bits 6 and 7; the other bits stay, among them the one chkRadioFre
        // stores in the same byte.
        if (cboCryFre->currentIndex() >= 0)
            image.setBits(kCryFreAddr, kCryFreLo, 2, cboCryFre->currentIndex());
    } else if (control == chkRadioFre) {
        image.setBits(kCryFreAddr, kRadioFreBit, 1, chkRadioFre->isChecked() ? 1 : 0);
    } else if (control == chkBpsHlPara) {
        image.setU8(kBpsHlParaAddr, chkBpsHlPara->isChecked() ? kBpsHlParaTicked : kBpsHlParaClear);
    } else if (control == cboCompanName) {
        if (cboCompanName->currentIndex() >= 0)
            image.setU8(kCompanyAddr, static_cast<uint8_t>(cboCompanName->currentIndex()));
    } else {
        for (int j = 0; j < kFreBandCount; ++j)
            if (control == cboFreBand[j] && cboFreBand[j]->currentIndex() >= 0)
                image.setU8(kFreBandAddr + j, FreBandByte(j, cboFreBand[j]->currentIndex()));
    }
}

// Needs a selected entry, because -1 would be stored as 255: cboPwrAdj_Click tests for it and
// setPwrAdj selects a byte value first. The range shown runs to 0xF834 since the check word
// changes along with the combo's byte.
void frmAdjMode::storePwrAdj(int i) {
    StorePwrAdj(FlashView(), i, static_cast<uint8_t>(cboPwrAdj[i]->currentIndex()));
    TheLinkHost().ShowFlashBytes(kPwrAdjAddr, kPwrAdjLastAddr);
}

void frmAdjMode::cboPwrAdj_Click(int i) {
    QComboBox* box = cboPwrAdj[i];
    if (box->currentIndex() < 0) return;
    storePwrAdj(i);
    // One transfer at a time: a choice during another one is stored, not sent.
    if (!chkOnlineAdj->isChecked() || TransferBusy()) return;
    // Disabled during the send so that the user cannot change the value meanwhile. Disabling takes
    // the keyboard focus away, hence setFocus afterwards.
    box->setEnabled(false);
    ComSendAdjValue(i == kPwrFineTune ? kTrue : kFalse, static_cast<uint8_t>(box->currentIndex()));
    box->setEnabled(true);
    box->setFocus();
    SayIfGivenUp();
}

// A control set here runs its store as the user's change would, so each byte goes back in the
// control's own form; a power combo stores only when its choice changed, and never sends.
void frmAdjMode::ShowAdjModeData() {
    const ImageView image = FlashView();
    // A company byte beyond the list, such as 255 against 251 names, leaves both the choice and
    // the byte as they were.
    if (const int company = image.u8(kCompanyAddr); company <= cboCompanName->count() - 1) {
        cboCompanName->setCurrentIndex(company);
        storeOption(cboCompanName);
    }
    // This option is not taken from the image: each load resets it to its unticked value, 150.
    image.setU8(kBpsHlParaAddr, kBpsHlParaClear);
    // setChecked does not emit clicked, so the handler is called by hand to turn high baud off on
    // the link as well.
    if (chkBps->isChecked()) {
        chkBps->setChecked(false);
        chkBps_Click();
    }
    chkBpsHlPara->setChecked(false);
    storeOption(chkBpsHlPara);
    for (int i = 0; i < kPwrAdjCount; ++i) setPwrAdj(i, image.u8(kPwrAdjAddr + i));
    chkRadioFre->setChecked(image.tryBits(kCryFreAddr, kRadioFreBit, 1).value_or(0) != 0);
    storeOption(chkRadioFre);
    for (int j = 0; j < kFreBandCount; ++j) {
        // A byte other than 150 or 255 is normalised here: 7 on band 1 shows position 1 and is
        // stored back as 255.
        cboFreBand[j]->setCurrentIndex(FreBandPosition(j, image.u8(kFreBandAddr + j)));
        storeOption(cboFreBand[j]);
    }
    // The shift leaves 0 to 3, so it always names an entry; 0x82 gives 2, 25.6MHz.
    cboCryFre->setCurrentIndex(image.u8(kCryFreAddr) >> kCryFreLo);
    storeOption(cboCryFre);
}

void frmAdjMode::setPwrAdj(int i, int value) {
    // An unchanged choice skips the store, so a load in which no combo changes leaves the check
    // word as the image had it.
    if (cboPwrAdj[i]->currentIndex() == value) return;
    cboPwrAdj[i]->setCurrentIndex(value);
    storePwrAdj(i);
}

// ---- The one window

frmAdjMode& AdjModeWindow() {
    AdjModeState& s = AdjModeData();
    // Creates the window, still hidden, on first use or after a close has destroyed the previous
    // one. It gets no owner here, so AdjModeState::reset is what deletes one that is still open.
    if (!s.window) s.window = new frmAdjMode;
    return *s.window;
}

bool AdjModeWindowExists() {
    return !AdjModeData().window.isNull();
}

void ShowAdjModeWindow() {
    BringForward(AdjModeWindow());
}

namespace {
class AdjModeLoad : public AlignmentWindowLoad {
public:
    // Creates the window if needed, so a data file read can build it without showing it.
    void LoadAlignmentWindow() override { AdjModeWindow().ShowAdjModeData(); }
};
}  // namespace

void InstallAdjModeLoadSteps() {
    // Static, so that it outlives its installation.
    static AdjModeLoad load;
    SetAlignmentWindowLoad(&load);
}

}  // namespace k6
