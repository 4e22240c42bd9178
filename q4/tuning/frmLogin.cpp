/*
 * Asks for the tuning access code and, on a match, runs the tuning window from inside the OK
 * handler. The typed text is compared with the code from TuningAccessCode at each press of OK; a
 * mismatch shows a message and leaves the dialog open for another try. After a match the dialog
 * only hides, and it is accepted once the tuning window has closed.
 */
#include "q4/tuning/frmLogin.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "q4/core/AppState.h"
#include "q4/core/StringTable.h"
#include "q4/platform/Dialogs.h"
#include "q4/platform/Keys.h"
#include "q4/platform/Twips.h"
#include "q4/tuning/frmAdv.h"

namespace q4 {
namespace {

constexpr int kCodeLength = 6;
constexpr int kTextLogin = 1704;
constexpr int kTextPassword = 1705;
constexpr int kTextOk = 1102;
constexpr int kTextCancel = 1103;
constexpr int kTextWrongPassword = 1721;

}  // namespace

QString TuningAccessCode() {
    // Read anew on each call, so a changed setting counts from the next press of OK. The default
    // is used when the settings hold no such value.
    const QSettings settings(QString::fromLatin1(kSettingsOrganisation),
                             QString::fromLatin1(kSettingsApplication));
    return settings
        .value(QLatin1String(kTuningAccessCodeValue), QString::fromLatin1(kDefaultTuningAccessCode))
        .toString();
}

frmLogin::frmLogin(QWidget* owner, TuningWindowHost* host) : QDialog(owner), host_(host) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon());
    setFixedSize(TwipsSize(4200, 1800));
    setWindowTitle(Text(kTextLogin));
    lblLabels = new QLabel(Text(kTextPassword), this);
    lblLabels->setGeometry(TwipsRect(240, 300, 1200, 315));
    txtPassword = new QLineEdit(this);
    txtPassword->setGeometry(TwipsRect(1440, 240, 2400, 375));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(kCodeLength);
    txtPassword->installEventFilter(this);
    CmdOk = new QPushButton(Text(kTextOk), this);
    CmdOk->setGeometry(TwipsRect(1440, 1080, 1095, 375));
    CmdCancel = new QPushButton(Text(kTextCancel), this);
    CmdCancel->setGeometry(TwipsRect(2745, 1080, 1095, 375));
    // Enter in the box only moves to OK; the code is checked when OK itself is pressed.
    CmdOk->setDefault(false);
    CmdCancel->setAutoDefault(false);
    connect(CmdOk, &QPushButton::clicked, this, &frmLogin::CmdOk_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &frmLogin::CmdCancel_Click);
    txtPassword->setFocus();
}

void frmLogin::CmdOk_Click() {
    if (txtPassword->text() != TuningAccessCode()) {
        MsgBox(Text(kTextWrongPassword), MsgButtons::Ok, MsgIcon::None, Text(kTextLogin), this);
        txtPassword->setFocus();
        txtPassword->selectAll();
        return;
    }
    LoginSucceeded = true;
    hide();
    // A local object with this dialog as its owner: ShowModal has to block until the window is
    // closed, because adv is destroyed when the handler returns. That is also why accept() comes
    // last.
    frmAdv adv(host_, this);
    ShowModal(adv);
    accept();
}

void frmLogin::CmdCancel_Click() {
    LoginSucceeded = false;
    reject();
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtPassword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (IsEnter(key)) {
            CmdOk->setFocus();
            // Consumed here, because Enter passed on to QDialog could press an auto-default button
            // at once.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace q4
