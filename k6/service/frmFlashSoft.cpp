/*
 * Shows the window in which a model and software version are chosen and loaded, the boot area is
 * checked and a HEX file is converted. Choosing a model stores it, refills the version list and
 * selects the last entry, whose handler loads the code area. The position in the model list is
 * itself the software code passed to the table functions. One window exists at a time, held in the
 * program state: FrmFlashSoft builds it on demand and runs Form_Load once, after the constructor
 * has made the controls.
 */
#include "k6/service/frmFlashSoft.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

#include "k6/link/LinkTexts.h"
#include "k6/link/Profile.h"
#include "k6/link/RdWrFlows.h"
#include "k6/link/SoftVersionTable.h"
#include "k6/platform/Dialogs.h"
#include "k6/service/FlashSoft.h"
#include "k6/service/SoftConvert.h"
#include "k6/state/ExitOrder.h"
#include "k6/state/OneWindow.h"
#include "k6/state/ProgramState.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

// The slot is a QPointer, so it also reads as null once the window has been destroyed elsewhere.
QPointer<frmFlashSoft>& instance() {
    return State().part<OneWindow<frmFlashSoft>>().window;
}

const QString kSoftFileAddrKey = QStringLiteral("SoftFileAddr");

const QString kCheckCaption = QStringLiteral("校验引导程序");
const QString kCheckingCaption = QStringLiteral("校验中,请稍等...");

int ReadSoftIndex(const QString& key) {
    return ReadProfileNumber(kSoftSection, key, QStringLiteral("0"), kProfileBuffer, SettingsFilePath());
}
void WriteSoftIndex(const QString& key, int index) {
    WriteProfileString(kSoftSection, key, QString::number(index), SettingsFilePath());
}

QLineEdit* ReadOnlyBox() {
    auto* box = new QLineEdit;
    box->setReadOnly(true);
    return box;
}

}  // namespace

frmFlashSoft::frmFlashSoft(QWidget* parent) : QWidget(parent) {
    JoinExitOrder(*this, ExitRank::frmFlashSoft);
    setWindowTitle(QStringLiteral("软件"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    fraMain = new QGroupBox(QStringLiteral("软件版本"));
    cboModelSelect = new QComboBox;
    cboSoftVer = new QComboBox;
    txtSoftSpecial = ReadOnlyBox();
    cmdChkLeadSoftVer = new QPushButton(kCheckCaption);
    chkWrSelectSoftVer = new QCheckBox(QStringLiteral("写入选择的软件版本"));
    auto* mainForm = new QFormLayout(fraMain);
    mainForm->addRow(QStringLiteral("机型选择"), cboModelSelect);
    mainForm->addRow(QStringLiteral("软件版本"), cboSoftVer);
    mainForm->addRow(QStringLiteral("软件特征"), txtSoftSpecial);
    mainForm->addRow(cmdChkLeadSoftVer);
    mainForm->addRow(chkWrSelectSoftVer);

    fraSoftConvert = new QGroupBox(QStringLiteral("软件转化"));
    cboSoftFileAddr = new QComboBox;
    cboSoftFileAddr->addItems(SoftConvertFiles());
    // Sizing by a fixed minimum of characters keeps long paths from widening the window, whose
    // layout follows the size hints and cannot be resized by the user.
    cboSoftFileAddr->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboSoftFileAddr->setMinimumContentsLength(40);
    cboSaveAddr = new QComboBox;
    cboSaveAddr->setEditable(true);
    cboSaveAddr->setEditText(SoftConvertSavePath());
    cboSaveAddr->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboSaveAddr->setMinimumContentsLength(40);
    txtSoftCode = ReadOnlyBox();
    txtSoftVersion = ReadOnlyBox();
    txtSoftDay = ReadOnlyBox();
    txtSoftSpe = ReadOnlyBox();
    cmdSoftConvert = new QPushButton(QStringLiteral("软件转化"));
    auto* convertForm = new QFormLayout(fraSoftConvert);
    convertForm->addRow(QStringLiteral("软件路径"), cboSoftFileAddr);
    convertForm->addRow(QStringLiteral("保存路径"), cboSaveAddr);
    convertForm->addRow(QStringLiteral("软件代号"), txtSoftCode);
    convertForm->addRow(QStringLiteral("软件版本"), txtSoftVersion);
    convertForm->addRow(QStringLiteral("软件时间"), txtSoftDay);
    convertForm->addRow(QStringLiteral("软件特征"), txtSoftSpe);
    convertForm->addRow(cmdSoftConvert);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraMain);
    layout->addWidget(fraSoftConvert);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // QComboBox::activated fires only for the user's choices, not for setCurrentIndex. Code that
    // changes a selection must therefore call the handler itself when its effects are wanted.
    connect(cboModelSelect, &QComboBox::activated, this, &frmFlashSoft::cboModelSelect_Click);
    connect(cboSoftVer, &QComboBox::activated, this, &frmFlashSoft::cboSoftVer_Click);
    connect(chkWrSelectSoftVer, &QCheckBox::clicked, this, &frmFlashSoft::chkWrSelectSoftVer_Click);
    connect(cmdChkLeadSoftVer, &QPushButton::clicked, this, &frmFlashSoft::cmdChkLeadSoftVer_Click);
    connect(cboSoftFileAddr, &QComboBox::activated, this, &frmFlashSoft::cboSoftFileAddr_Click);
    connect(cmdSoftConvert, &QPushButton::clicked, this, &frmFlashSoft::cmdSoftConvert_Click);

    // Registered last, when all controls exist, because the link code can reach the window from
    // here on.
    SetSoftVersionWindow(this);
}

frmFlashSoft::~frmFlashSoft() {
    // Each slot is cleared only if it still names this window, so a late destruction cannot drop a
    // newer one.
    if (InstalledSoftVersionWindow() == this) SetSoftVersionWindow(nullptr);
    if (instance() == this) instance() = nullptr;
}

// The model list must be filled first, since the click handler reads its selection and goes on to
// load the last version. A stored file index outside the list, for instance after the list became
// shorter, leaves no file selected.
void frmFlashSoft::Form_Load() {
    InitModelList();
    cboModelSelect_Click();
    const int fileIndex = ReadSoftIndex(kSoftFileAddrKey);
    const QSignalBlocker block(cboSoftFileAddr);
    if (fileIndex >= 0 && fileIndex < cboSoftFileAddr->count()) {
        cboSoftFileAddr->setCurrentIndex(fileIndex);
        cboSoftFileAddr_Click();
    } else {
        cboSoftFileAddr->setCurrentIndex(-1);
    }
}

void frmFlashSoft::InitModelList() {
    const QSignalBlocker block(cboModelSelect);
    cboModelSelect->clear();
    cboModelSelect->addItems(SoftModelListTexts());
    const int index = StoredModelSelect();
    // A stored index outside the list becomes -1; the text is then empty and cboModelSelect_Click
    // does nothing.
    cboModelSelect->setCurrentIndex(index >= 0 && index < cboModelSelect->count() ? index : -1);
}

void frmFlashSoft::cboModelSelect_Click() {
    const int code = cboModelSelect->currentIndex();
    // An entry without text is a code that has no model. Returning here keeps the stored choice
    // and the version list as they were.
    if (code < kSoftCodeFirst || cboModelSelect->currentText().isEmpty()) return;
    StoreModelSelect(code);
    fillVersionList(code);
    // The last entry is the newest version. An empty list gives -1, which selectVersion ignores.
    selectVersion(cboSoftVer->count() - 1);
}

void frmFlashSoft::fillVersionList(int code) {
    const QSignalBlocker block(cboSoftVer);
    cboSoftVer->clear();
    const QStringList names = SoftVersionNames(code);
    for (int k = 0; k < names.size(); ++k) cboSoftVer->addItem(names[k], k);
}

void frmFlashSoft::selectVersion(int index) {
    if (index < 0) return;
    {
        const QSignalBlocker block(cboSoftVer);
        cboSoftVer->setCurrentIndex(index);
    }
    // Called directly because setting the index does not emit activated; without this the list
    // would show a version that was never loaded.
    cboSoftVer_Click();
}

void frmFlashSoft::cboSoftVer_Click() {
    if (cboSoftVer->currentIndex() < 0) return;
    const SoftLoadResult r =
        LoadSoftCodeArea(cboModelSelect->currentIndex(), cboSoftVer->currentText().toInt());
    // The special text and the load result are independent: the box can be updated even when the
    // load fails and a message follows.
    if (r.special) txtSoftSpecial->setText(*r.special);
    if (!r.ok) reportLoadFailure(r.why);
}

void frmFlashSoft::chkWrSelectSoftVer_Click() {
    if (!chkWrSelectSoftVer->isChecked()) {
        // Clearing the tick sets the table up anew; the cut made below is not undone row by row.
        InitSoftVersionTable();
    } else {
        // Versions newer than the one chosen are dropped: the list's entry k is version row
        // kSoftFirstVersionRow + k.
        const int code = cboModelSelect->currentIndex();
        const int chosenRow = kSoftFirstVersionRow + cboSoftVer->currentIndex();
        for (int row = chosenRow + 1; row < kSoftRowCount; ++row) SetSoftVersionTable(code, row, QString());
    }
    // Refills the list from the changed table and loads its last entry. With entry 2 of 0-4
    // chosen, the rows of entries 3 and 4 are emptied, so the chosen version becomes the last one
    // and stays selected.
    cboModelSelect_Click();
}

void frmFlashSoft::cmdChkLeadSoftVer_Click() {
    const int code = cboModelSelect->currentIndex();
    QStringList names;
    for (int k = 0; k < cboSoftVer->count(); ++k) names << cboSoftVer->itemText(k);
    if (names.size() <= 1) {
        // This branch relies on BootAreaCheck giving a caption whenever there are fewer than two
        // names, and asks for no reason.
        cmdChkLeadSoftVer->setText(*BootAreaCheck(code, names, nullptr));
        return;
    }
    cmdChkLeadSoftVer->setText(kCheckingCaption);
    // Paints at once: the check runs in this handler, so a normal update would wait until it is
    // over and the caption would never be seen.
    cmdChkLeadSoftVer->repaint();
    QString why;
    const std::optional<QString> caption = BootAreaCheck(code, names, &why);
    // Without a result the button returns to its normal caption. The last version is then selected
    // and loaded again in either case, before a failure is reported.
    cmdChkLeadSoftVer->setText(caption.value_or(kCheckCaption));
    selectVersion(cboSoftVer->count() - 1);
    if (!caption) reportLoadFailure(why);
}

void frmFlashSoft::cboSoftFileAddr_Click() {
    WriteSoftIndex(kSoftFileAddrKey, cboSoftFileAddr->currentIndex());
}

void frmFlashSoft::cmdSoftConvert_Click() {
    const QString out = cboSaveAddr->currentText();
    const SoftConvertResult r = ConvertSoftFile(cboSoftFileAddr->currentText(), out);
    // Filled before the error test, because a file can pass its record checks and still fail
    // later, for example for want of a model name. Without an identity the boxes keep their
    // earlier contents.
    if (r.identity) {
        txtSoftCode->setText(r.identity->code);
        txtSoftVersion->setText(r.identity->version);
        txtSoftDay->setText(r.identity->day);
        txtSoftSpe->setText(r.identity->special);
    }
    if (!r.ok()) {
        MsgBox(r.error, MsgButtons::Ok, MsgIcon::Exclamation, SoftFaceText(kTextNotice), this);
        return;
    }
    // The conversion has already succeeded here, so a failure to open the file gets its own
    // message saying that it was written.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(out)))
        MsgBox(QStringLiteral("已写入, 但没有程序可以打开文件: %1").arg(QDir::toNativeSeparators(out)),
               MsgButtons::Ok, MsgIcon::Exclamation, SoftFaceText(kTextNotice), this);
}

bool frmFlashSoft::wrSelectSoftVer() const {
    return chkWrSelectSoftVer->isChecked();
}

// Brings the lists and the special text in line with the newest version without calling the click
// handlers, which would load the code area again.
void frmFlashSoft::showNewestVersion(int code) {
    {
        const QSignalBlocker block(cboModelSelect);
        cboModelSelect->setCurrentIndex(code);
    }
    // An index outside the list leaves the box at another index, so comparing it with the code
    // catches codes that the list lacks.
    if (cboModelSelect->currentIndex() != code || cboModelSelect->currentText().isEmpty()) return;
    // What the model handler records, short of loading: the flow has loaded the version itself.
    StoreModelSelect(code);
    fillVersionList(code);
    {
        const QSignalBlocker block(cboSoftVer);
        cboSoftVer->setCurrentIndex(cboSoftVer->count() - 1);
    }
    if (cboSoftVer->currentIndex() < 0) return;
    if (const std::optional<QString> special = SoftSpecialText(code, cboSoftVer->currentText().toInt()))
        txtSoftSpecial->setText(*special);
}

void frmFlashSoft::reportLoadFailure(const QString& why) {
    MsgBox(why, MsgButtons::Ok, MsgIcon::Exclamation, SoftFaceText(kTextNotice), this);
}

frmFlashSoft& FrmFlashSoft() {
    if (!instance()) {
        // The slot is set before Form_Load runs, so a call to FrmFlashSoft during loading finds
        // this window and does not build a second one.
        instance() = new frmFlashSoft;
        instance()->Form_Load();
    }
    return *instance();
}

bool FrmFlashSoftLoaded() {
    return instance() != nullptr;
}

void ResetFrmFlashSoft() {
    frmFlashSoft* old = instance();
    // Emptied before the delete, so the window already counts as unloaded while its destructor
    // runs. With no window the delete has no effect.
    instance() = nullptr;
    delete old;
}

}  // namespace k6
