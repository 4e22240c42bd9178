#pragma once

#include <QDialog>

class QLineEdit;
class QTimer;

namespace k6 {

// The access prompt: a masked box and no buttons. It closes itself 2500 ms after opening when
// nothing is typed and 1000 ms after each change; what was typed is left in InputCode.
class frmInputCode : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFirstWaitMs = 2500;
    static constexpr int kNextWaitMs = 1000;
    static constexpr int kMaxLength = 100;

    explicit frmInputCode(QWidget* owner = nullptr);

    void tmrAutoExit_Timer();

    QLineEdit* txtInputCode = nullptr;
    QTimer* tmrAutoExit = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Shows the prompt modally; the caller then compares InputCode.
void ShowInputCodePrompt(QWidget* owner);

}  // namespace k6
