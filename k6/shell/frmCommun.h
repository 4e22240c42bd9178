#pragma once

#include <QDialog>

#include "k6/link/modCommun.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace k6 {

enum class CommunMode { Read, Write };

// A status text as the narrow status label lays it out: the texts join words with a comma or an
// exclamation mark and no blank ("Communicating,wait a minute"), so a line may also break after
// those marks.
QString StatusLineBreaks(const QString& text);

// The progress window of the user's Read and Write: one of its two buttons shows, and runs the
// read or write flow in user mode with a light, a progress bar and the link's status texts; the
// window hides itself when the run ends. It cannot be closed while a run is under way.
class frmCommun : public QDialog {
    Q_OBJECT
public:
    explicit frmCommun(QWidget* owner = nullptr);
    ~frmCommun() override;

    // The opener's set-up: only the mode's button shows (the auto-update box only for a write),
    // the bar at 0, the Stop box unticked and the link's stop request cleared.
    void PrepareFor(CommunMode mode);

    // Runs of the two buttons.
    void cmdRead_Click();
    void cmdWrite_Click();
    void chkStopCom_Click();
    void chkAutoUpdate_Click();
    void fraOne_DblClick();
    void tmrLigGrint_Timer();

    // What the link tells the window through its CommunNotifier: status texts and the Stop box.
    void comStatusChanged(const QString& text);
    void showStopBox();

    QGroupBox* fraOne = nullptr;
    QProgressBar* prgCommunicate = nullptr;
    QLabel* lblComStatus = nullptr;
    QLabel* imgGreen = nullptr;
    QPushButton* cmdRead = nullptr;
    QPushButton* cmdWrite = nullptr;
    QCheckBox* chkStopCom = nullptr;
    QCheckBox* chkAutoUpdate = nullptr;
    QTimer* tmrLigGrint = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void InitFace();
    void setStatus(const QString& text);
    void run(CommunMode mode);
    QString failureText(CommunMode mode) const;
};

// The window, created on first use and again after it was closed.
frmCommun& FrmCommun();
bool FrmCommunLoaded();
// Destroys the window; for tests.
void ResetFrmCommun();

// Opens the window modally for a read or a write, owned by `owner`; returns when the run ends
// or the user closes the window.
void ShowCommun(CommunMode mode, QWidget* owner);

}  // namespace k6
