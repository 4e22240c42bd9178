#pragma once

#include <QDialog>

#include "q4/tuning/AdvCloneMachine.h"

class QCloseEvent;
class QPlainTextEdit;

namespace q4 {

// The tuning transfer's window. Outside debug mode it is never shown and deletes itself once
// its run has unloaded; in debug mode it is shown modally with the hex log, starts the run
// itself and stays open after the end until the user closes it.
class frmAdvClone : public QDialog {
    Q_OBJECT
public:
    explicit frmAdvClone(QWidget* owner = nullptr);

    // Runs machine.CloneTunStatus's job: hidden, or in debug mode shown modally with its log
    // (then this returns once the user has closed the window). Connect to the machine first.
    void Start();

    AdvCloneMachine machine;
    QPlainTextEdit* Text1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool unloaded_ = false;
};

}  // namespace q4
