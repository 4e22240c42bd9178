#pragma once

#include <QDialog>

#include "q4/core/CloneMachine.h"

class QCloseEvent;
class QLabel;
class QPlainTextEdit;
class QProgressBar;

namespace q4 {

class frmMain;

// The transfer window. Outside debug mode it stays hidden and the user follows the transfer
// in the main window's status pane; in debug mode it shows the hex log and stays open after
// the end until the user closes it. It deletes itself once its transfer has unloaded.
class frmClone : public QDialog {
    Q_OBJECT
public:
    // `owner` centres the window; in debug mode it is shown without one.
    explicit frmClone(QWidget* owner = nullptr);

    // Ties the transfer to the main window: its status pane, its "ComStatus" panel, its
    // Enabled state and, after a read, its grid and caption.
    void AttachMainWindow(frmMain& main);
    void TransferDatas() { machine.TransferDatas(); }

    CloneMachine machine;
    QProgressBar* prgPercent;
    QLabel* lblPercent;
    QPlainTextEdit* Text1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool unloaded_ = false;
};

// Transfer > Read from Radio and Transfer > Write to Radio.
void TransferReadCommand(frmMain& main);
void TransferWriteCommand(frmMain& main);

}  // namespace q4
