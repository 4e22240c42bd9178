/*
 * Shows and drives one transfer between the program and the radio. A menu command commits open
 * edits, asks the user, then creates the window, ties it to the main window, sets the direction
 * and starts the machine. The machine reports through signals, which fill this window and the main
 * window's status pane. Its finished signal ends the window's life.
 */
#include "q4/shell/frmClone.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "q4/core/AppState.h"
#include "q4/core/StringTable.h"
#include "q4/platform/Dialogs.h"
#include "q4/platform/Twips.h"
#include "q4/shell/frmMain.h"

namespace q4 {
namespace {

// The window is 281 by 344 pixels. Without the log, 5160 - 3495 = 1665 twips or 111 pixels remain,
// enough for the label and the bar, which ends at 975 twips.
constexpr int kWindowWidth = 4215;  // twips
constexpr int kWindowHeight = 5160;
constexpr int kLogHeight = 3495;  // the log box fills the bottom
constexpr int kMargin = 240;
constexpr int kLabelTop = 240;
constexpr int kLabelHeight = 255;
constexpr int kBarTop = 600;
constexpr int kBarHeight = 375;

constexpr int kTxtReadQuestion = 1633;
constexpr int kTxtWriteQuestion = 1603;
constexpr int kTxtContinue = 1602;
const QString kTitle = QStringLiteral("Q4");

}  // namespace

frmClone::frmClone(QWidget* owner) : QDialog(owner) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(TwipsSize(kWindowWidth, kWindowHeight));

    lblPercent = new QLabel(this);
    lblPercent->setGeometry(TwipsRect(kMargin, kLabelTop, kWindowWidth - 2 * kMargin, kLabelHeight));
    prgPercent = new QProgressBar(this);
    prgPercent->setGeometry(TwipsRect(kMargin, kBarTop, kWindowWidth - 2 * kMargin, kBarHeight));
    prgPercent->setTextVisible(false);
    Text1 = new QPlainTextEdit(this);
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setFont(QFont(QStringLiteral("Times New Roman"), 8));
    Text1->setGeometry(TwipsRect(0, kWindowHeight - kLogHeight, kWindowWidth, kLogHeight));

    connect(&machine, &CloneMachine::captionChanged, this, &QWidget::setWindowTitle);
    connect(&machine, &CloneMachine::percentTextChanged, lblPercent, &QLabel::setText);
    // The maximum is set first because QProgressBar ignores a value outside its range: 300 would
    // be dropped while the maximum was still 100.
    connect(&machine, &CloneMachine::progressChanged, this, [this](int value, int maximum) {
        prgPercent->setMaximum(maximum);
        prgPercent->setValue(value);
    });
    connect(&machine, &CloneMachine::endLogChanged, Text1, &QPlainTextEdit::setPlainText);
    // The flag lets closeEvent accept from now on. Deletion is deferred because the machine is a
    // member of this window and is still emitting the signal.
    connect(&machine, &CloneMachine::finished, this, [this] {
        unloaded_ = true;
        hide();
        deleteLater();
    });

    if (DebugMode() == -1) {
        // Modeless and on its own, so the log stays readable after the main window's end.
        setParent(nullptr, windowFlags());
        // Has to follow setParent(), which leaves a widget hidden.
        show();
    } else {
        Text1->hide();
        setFixedSize(TwipsSize(kWindowWidth, kWindowHeight - kLogHeight));
    }
}

// Must be called before the transfer starts, or its first signals would miss the main window. With
// the main window as context, the connections end when it is destroyed.
void frmClone::AttachMainWindow(frmMain& main) {
    connect(&machine, &CloneMachine::logChanged, &main, [&main](const QString& log) {
        // The log arrives whole and replaces the text, so the cursor is moved to the end to keep
        // the newest line in view.
        main.TxtStatus->setPlainText(log);
        main.TxtStatus->moveCursor(QTextCursor::End);
    });
    connect(&machine, &CloneMachine::comStatusChanged, &main, &frmMain::SetComStatus);
    connect(&machine, &CloneMachine::mainWindowEnabled, &main, &QWidget::setEnabled);
    // Reading replaces the image, so the grid and the caption are renewed once the read is
    // committed.
    connect(&machine, &CloneMachine::readCommitted, &main, [&main] {
        main.RefreshChannelGrid();
        main.setWindowTitle(BuildCaption());
    });
}

void frmClone::closeEvent(QCloseEvent* event) {
    // Closing takes two passes: the first is ignored and starts the unload, and the finished
    // signal then hides and deletes the window.
    if (unloaded_) {
        event->accept();
        return;
    }
    // Closing the window is its unload: 'E' to the radio, then the port closes.
    event->ignore();
    machine.Unload();
}

namespace {

void StartTransfer(frmMain& main, TransferDirection direction) {
    // Nobody keeps this pointer; the window deletes itself after its transfer. The direction must
    // be set before the start.
    auto* window = new frmClone(&main);
    window->AttachMainWindow(main);
    window->machine.direction = direction;
    window->TransferDatas();
}

}  // namespace

void TransferReadCommand(frmMain& main) {
    // Ends an open edit before the question, so no editor stays open over cells that the read will
    // replace.
    main.CommitPendingEdit();
    const QString question = Text(kTxtReadQuestion) + QStringLiteral("\n") + Text(kTxtContinue);
    if (MsgBox(question, MsgButtons::OkCancel, MsgIcon::Question, kTitle, &main) != MsgResult::Ok) return;
    StartTransfer(main, TransferDirection::Read);
}

void TransferWriteCommand(frmMain& main) {
    // An open editor loses the focus and so commits before the image is sent.
    main.TxtStatus->setFocus();
    main.CommitPendingEdit();
    const QString question = Text(kTxtWriteQuestion) + QStringLiteral("\n") + Text(kTxtContinue);
    // Any answer but Ok, such as closing the question, ends the command before a window is created
    // or a byte is sent.
    if (MsgBox(question, MsgButtons::OkCancel, MsgIcon::Question, kTitle, &main) != MsgResult::Ok) return;
    StartTransfer(main, TransferDirection::Write);
}

}  // namespace q4
