#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace q4 {

class TuningWindowHost;

// The access code of the tuning window is a setting of the installation (registry value
// kTuningAccessCodeValue); kDefaultTuningAccessCode stands in while none is stored.
constexpr const char* kTuningAccessCodeValue = "TuningAccessCode";
constexpr const char* kDefaultTuningAccessCode = "527463";
QString TuningAccessCode();

// The login in front of the tuning window: a masked box for the access code, OK and Cancel. The
// right code opens the tuning window modally, owned by the login.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    // `host` is the main window's side of the tuning window (it may be null in tests).
    explicit frmLogin(QWidget* owner = nullptr, TuningWindowHost* host = nullptr);

    // True after the right code, false after Cancel.
    bool LoginSucceeded = false;

    void CmdOk_Click();
    void CmdCancel_Click();

    QLabel* lblLabels;
    QLineEdit* txtPassword;
    QPushButton* CmdOk;
    QPushButton* CmdCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TuningWindowHost* host_;
};

}  // namespace q4
