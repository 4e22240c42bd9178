#pragma once

#include <QDialog>
#include <QPointer>

#include <array>

#include "k6/alignment/AdjModeRules.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace k6 {

// The production-line window: choose a model, read or write radio after radio by hand or by
// timer, keep production files per model, edit a handful of alignment bytes and the power
// table, and open the other factory tools behind the access code. Every control writes the
// FLASH image the moment the user changes it.
class frmAdjMode : public QDialog {
    Q_OBJECT
public:
    explicit frmAdjMode(QWidget* owner = nullptr);
    ~frmAdjMode() override;

    // Settings, folders and lists, as each opening does.
    void Form_Load();
    // The read and write flows in factory mode; a press during another transfer starts nothing.
    void cmdRead_Click();
    void cmdWrite_Click();
    void cmdReadDat_Click();
    void cmdSaveDat_Click();
    void chkAutoWr_Click();
    void tmrAutoWr_Timer();
    void txtWrInterval_DblClick();
    void cmdAdjPwr_Click();
    void chkBps_Click();
    void chkAutoShowFlash_Click();
    void tmrMarquee_Timer();
    // A user's choice in a power combo: stores it and, under "在线调试", sends it at once.
    void cboPwrAdj_Click(int i);
    // The factory-code buttons, by their row of the button table.
    void codeButton_Click(int row);

    // Makes the production folders; false (after telling the user) when one cannot be made.
    bool GenerateDatFolder();
    void InitCompanyList();

    // The image's alignment bytes into this window's controls. Each control that changes
    // writes its byte back in its own form; nothing is sent to the radio.
    void ShowAdjModeData();

    // The window's height in twips.
    int heightTwips() const;

    // Controls, named as the rest of the program knows them.
    QComboBox* cboModel = nullptr;
    std::array<QRadioButton*, 4> optRwSort{};  // entries 2 and 3 exist
    QPushButton* cmdWrite = nullptr;
    QPushButton* cmdRead = nullptr;
    QCheckBox* chkExitTryCom = nullptr;
    QLineEdit* txtWrRightCnt = nullptr;
    QPushButton* cmdZero = nullptr;
    QCheckBox* chkAutoWr = nullptr;
    QLineEdit* txtWrInterval = nullptr;
    QTimer* tmrAutoWr = nullptr;
    QPushButton* cmdReadDat = nullptr;
    QPushButton* cmdSaveDat = nullptr;
    QLabel* lblFileName = nullptr;
    QPushButton* cmdPort = nullptr;
    QPushButton* cmdAdjPwr = nullptr;
    QPushButton* cmdReset24C08 = nullptr;
    QCheckBox* chkNoWrFreAdj = nullptr;
    QCheckBox* chkCom9600 = nullptr;
    QComboBox* cboMenuSort = nullptr;

    std::array<QComboBox*, kPwrAdjCount> cboPwrAdj{};
    QCheckBox* chkOnlineAdj = nullptr;
    QComboBox* cboCryFre = nullptr;
    QCheckBox* chkRadioFre = nullptr;
    QCheckBox* chkBps = nullptr;
    QCheckBox* chkBpsHlPara = nullptr;
    std::array<QComboBox*, 3> cboFreBand{};
    QComboBox* cboCompanName = nullptr;
    QCheckBox* chkAutoShowFlash = nullptr;
    QTimer* tmrAutoShowFlash = nullptr;
    QLabel* lblShowCompanyTag = nullptr;
    QTimer* tmrMarquee = nullptr;
    QGroupBox* fraOption = nullptr;
    QGroupBox* fraPwrAdj = nullptr;
    // The factory-code buttons in the order of the button table.
    std::array<QPushButton*, 5> codeButtons{};

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildReadWriteArea();
    QWidget* buildOptionArea();
    QWidget* buildPowerArea();
    void storeOption(QObject* control);
    void storePwrAdj(int i);
    void setPwrAdj(int i, int value);
    void setHeightTwips(int twips);
    void runProductionDialog(bool save);

    QWidget* body_ = nullptr;
    QString dialogDir_;  // the file dialog's folder, kept where a model names none
};

// What the alignment window keeps between openings, and the window while it is open.
struct AdjModeState {
    int marqueePos = 0;
    QPointer<frmAdjMode> window;
    void reset();
};
AdjModeState& AdjModeData();

// The window, created hidden (and loaded) on first use and again after it was closed.
frmAdjMode& AdjModeWindow();
bool AdjModeWindowExists();
// Shows the window, bringing it forward when it is open already.
void ShowAdjModeWindow();
// Makes this window's controls part of every alignment load from the image.
void InstallAdjModeLoadSteps();

}  // namespace k6
