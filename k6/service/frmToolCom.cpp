#include "k6/service/frmToolCom.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "k6/link/LinkState.h"
#include "k6/link/PortChoice.h"
#include "k6/platform/Dialogs.h"
#include "k6/platform/PortName.h"
#include "k6/platform/Twips.h"
#include "k6/service/frmMain.h"
#include "k6/state/ExitOrder.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

// Texts of the interface table.
constexpr int kTextCaption = 60;    // "Communication Port"
constexpr int kTextFrame = 61;      // "Set"
constexpr int kTextPortLabel = 62;  // "Communication Port"
constexpr int kTextOk = 63;
constexpr int kTextCancel = 64;

// Wide enough for "COM16" in the fonts Linux substitutes for the dialog's font.
constexpr int kColumnsX[] = {210, 1230, 2250, 3270};
constexpr int kRowsY[] = {600, 960, 1320, 1680};
constexpr int kOptionW = 1005, kOptionH = 285;

}  // namespace

frmToolCom::frmToolCom(QWidget* owner) : QDialog(owner) {
    JoinExitOrder(*this, ExitRank::frmToolCom);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(TwipsSize(4590, 2790));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 10));

    fraToolCom = new QGroupBox(this);
    fraToolCom->setGeometry(TwipsRect(120, 60, 4335, 2100));
    lblToolCom = new QLabel(fraToolCom);
    lblToolCom->setAlignment(Qt::AlignCenter);
    lblToolCom->setGeometry(TwipsRect(120, 270, 4095, 255));
    group_ = new QButtonGroup(this);
    for (int i = 0; i < kPorts; ++i) {
        COM1[i] = new QRadioButton(QStringLiteral("COM%1").arg(i + 1), fraToolCom);
        COM1[i]->setGeometry(TwipsRect(kColumnsX[i % 4], kRowsY[i / 4], kOptionW, kOptionH));
        group_->addButton(COM1[i], i);
    }
    cmdOk = new QPushButton(this);
    cmdOk->setGeometry(TwipsRect(1020, 2250, 1100, 375));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdCancel->setGeometry(TwipsRect(2460, 2250, 1100, 375));
    connect(cmdOk, &QPushButton::clicked, this, &frmToolCom::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmToolCom::cmdCancel_Click);

    Form_Load();
}

void frmToolCom::InitFace() {
    setWindowTitle(SoftFaceText(kTextCaption));
    fraToolCom->setTitle(SoftFaceText(kTextFrame));
    lblToolCom->setText(SoftFaceText(kTextPortLabel));
    cmdOk->setText(SoftFaceText(kTextOk));
    cmdCancel->setText(SoftFaceText(kTextCancel));
}

void frmToolCom::Form_Load() {
    InitFace();
    const PortListSnapshot ports;
    ProbeAllPorts();
    // The numbers are the program's own on Linux: each tells the device it stands for.
    for (int i = 0; i < kPorts; ++i) COM1[i]->setToolTip(PortDeviceName(i + 1));
    // An exclusive group cannot untick its checked button; lift it while the ticks are set.
    group_->setExclusive(false);
    for (int i = 0; i < kPorts; ++i) {
        const bool failed = PortStatus(i + 1) == kPortFailed;
        COM1[i]->setEnabled(!failed);
        COM1[i]->setChecked(false);
    }
    rememberedPort_ = Link().CurrentPort;
    if (rememberedPort_ >= kPortFirst && rememberedPort_ <= kPortLast)
        COM1[rememberedPort_ - 1]->setChecked(true);
    group_->setExclusive(true);
}

void frmToolCom::cmdOk_Click() {
    int chosen = Link().CurrentPort;
    for (int i = 0; i < kPorts; ++i) {
        if (!COM1[i]->isChecked()) continue;
        chosen = i + 1;
        break;
    }
    // Also when a failed open brought the dialog up: the transfer goes on on this port, and the
    // main window's panel must name it.
    ChoosePort(chosen);
    if (FrmMainLoaded()) FrmMain().ShowCurrentPort();
    done(QDialog::Accepted);
}

void frmToolCom::cmdCancel_Click() {
    Link().CurrentPort = rememberedPort_;
    done(QDialog::Rejected);
}

void frmToolCom::reject() {
    cmdCancel_Click();
}

void ShowToolComDialog(QWidget* owner) {
    if (!owner && FrmMainLoaded()) owner = &FrmMain();
    // Without the memory editor open, the window the user works in holds the dialog, so it
    // opens over it rather than wherever the window manager puts an ownerless one.
    if (!owner) owner = QApplication::activeWindow();
    frmToolCom dialog(owner);
    ShowModal(dialog);
}

}  // namespace k6
