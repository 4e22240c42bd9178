#include "k6/alignment/frmInputCode.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "k6/alignment/AccessCodes.h"
#include "k6/platform/Dialogs.h"
#include "k6/platform/Twips.h"
#include "k6/state/ExitOrder.h"

namespace k6 {

frmInputCode::frmInputCode(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    JoinExitOrder(*this, ExitRank::frmInputCode);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("输入密码"));
    resize(TwipsSize(3795, 915));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请输入密码"), this));
    txtInputCode = new QLineEdit(this);
    txtInputCode->setEchoMode(QLineEdit::Password);
    txtInputCode->setMaxLength(kMaxLength);
    txtInputCode->setStyleSheet(QStringLiteral("lineedit-password-character: 35"));  // '#'
    layout->addWidget(txtInputCode, 1);

    tmrAutoExit = new QTimer(this);
    tmrAutoExit->setSingleShot(true);
    connect(tmrAutoExit, &QTimer::timeout, this, &frmInputCode::tmrAutoExit_Timer);
    connect(txtInputCode, &QLineEdit::textChanged, this, [this](const QString& text) {
        InputCode() = text.toUpper();
        tmrAutoExit->start(kNextWaitMs);
    });

    InputCode().clear();
    tmrAutoExit->start(kFirstWaitMs);
}

void frmInputCode::tmrAutoExit_Timer() {
    tmrAutoExit->stop();
    close();
}

// Enter and Esc mean nothing here: the prompt ends only by its timer or its close box.
void frmInputCode::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ShowInputCodePrompt(QWidget* owner) {
    // Owned here, so a prompt that a test answers without showing it does not outlive the call.
    frmInputCode prompt(owner);
    prompt.setAttribute(Qt::WA_DeleteOnClose, false);
    ShowModal(prompt);
}

}  // namespace k6
