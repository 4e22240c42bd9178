/*
 * Runs one tuning transfer in a dialog that owns the machine doing the work and displays its log.
 * Start sets the machine going; its finished signal marks the window as unloaded, closes it if it
 * is visible and schedules its deletion. Until that mark is set, a close request is refused and
 * turned into a request to the machine to unload.
 */
#include "q4/tuning/frmAdvClone.h"

#include <QCloseEvent>
#include <QFont>
#include <QPlainTextEdit>

#include "q4/core/AppState.h"
#include "q4/platform/Dialogs.h"
#include "q4/platform/Twips.h"

namespace q4 {
namespace {

constexpr int kWindowWidth = 6015;  // twips
constexpr int kWindowHeight = 4335;

}  // namespace

frmAdvClone::frmAdvClone(QWidget* owner) : QDialog(owner) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Tuning transfer"));
    setFixedSize(TwipsSize(kWindowWidth, kWindowHeight));
    Text1 = new QPlainTextEdit(this);
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setFont(QFont(QStringLiteral("Times New Roman"), 8));
    Text1->setGeometry(TwipsRect(0, 0, kWindowWidth, kWindowHeight));

    connect(&machine, &AdvCloneMachine::logShown, Text1, &QPlainTextEdit::setPlainText);
    connect(&machine, &AdvCloneMachine::finished, this, [this] {
        // Set before done() so that a close event from here on is accepted. Deletion is deferred
        // because this runs inside a signal of machine, which is a member of the window being
        // deleted.
        unloaded_ = true;
        if (isVisible()) done(QDialog::Accepted);
        deleteLater();
    });
    if (DebugMode() != -1) Text1->hide();
}

void frmAdvClone::Start() {
    machine.TransferDatas();
    if (DebugMode() == -1) ShowModal(*this);
}

void frmAdvClone::closeEvent(QCloseEvent* event) {
    if (unloaded_) {
        event->accept();
        return;
    }
    // Closing the window is its unload: 'E' to the radio, then the port closes.
    event->ignore();
    machine.Unload();
}

}  // namespace q4
