#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <map>

#include "q4/signalling/OptionBinder.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace q4 {

class FloatingCellEditor;
class FiveTonePage;
class TwoTonePage;

// A page of the dialog that lives in its own files (the 2-tone and 5-tone pages).
class OptionPage {
public:
    virtual ~OptionPage() = default;
    virtual void Load() = 0;
    virtual void Save() = 0;
    // While the page is shown: false refuses a node change, Save and Reset (it has already told
    // the user why).
    virtual bool CanLeave() { return true; }
    // A click on any page frame: the page ends its open editors.
    virtual void FrameClicked() {}
};

// The optional-features dialog: a page tree, seven pages over the image's radio-wide options and
// Save, Reset and Close. It works on RadioImage in place; only Save writes.
class FrmOpSign : public QDialog {
    Q_OBJECT
public:
    enum Page { kCommonSet = 0, kDtmf = 1, kMsk = 2, kTwoTone = 3, kFiveTone = 4, kFunction = 5, kPttId = 6 };
    static constexpr int kPageCount = 7;

    explicit FrmOpSign(QWidget* parent = nullptr);
    ~FrmOpSign() override;

    // Pages 3 and 4 come from their own files; an installed page is loaded at once.
    void InstallPage(int page, OptionPage* handler);

    void LoadOptionPage(int page);
    void SaveOptionPage(int page);
    void TreeOPS_NodeClick(QTreeWidgetItem* node);
    // Selects the tree node with this key as the user would.
    void SelectNode(const QString& key);
    void CmdOps_Click(int index);
    void FraOp_Click(int index);

    int ShownPage = -1;

    QTreeWidget* TreeOPS;
    QGroupBox* FraOPS;
    std::array<QFrame*, kPageCount> FraOp{};
    std::array<QPushButton*, 3> CmdOps{};

    // Common Set
    std::array<QLabel*, 3> LblOPSet{};
    std::array<QLineEdit*, 2> TxtOPSet{};
    std::array<QToolButton*, 2> UDOpSetUp{};
    std::array<QToolButton*, 2> UDOpSetDown{};
    QComboBox* CboOPSet;
    QCheckBox* ChkOPSet;
    // Function Setting and PTT ID Setting
    QComboBox *cboSqLevel, *cboTot, *cboScanModes, *CboChord, *cboBattSave, *cboBeepTone, *cboRogerTone,
        *cboLocalRoger, *cboLamp, *cboChDis, *cboCh1, *cboVoxLevel, *cboVoxDelay, *cboMsgMode, *CboPttID;
    QLineEdit* txtPoweronmsg;
    QCheckBox *chkOp, *chkRecStop, *ChkRelay, *ChkManual, *ChkTOTPenalty, *ChkPTTID;
    std::array<QCheckBox*, 2> chkSet{};
    QLineEdit *TxtPtt1, *TxtPtt2;
    // DTMF
    QTableWidget* GridDTMF;
    FloatingCellEditor* TxtDTMF;
    std::array<QComboBox*, 3> CboDTMFd{};
    std::array<QLineEdit*, 2> TxtDTMFd{};
    // MSK
    QTableWidget* GridMSK;
    FloatingCellEditor* MskCellEditor;  // TxtMSK(1), the call list's floating editor
    QLineEdit* TxtMSK0;                 // TxtMSK(0), the own ID
    // 2-Tone and 5-Tone, pages in their own files
    TwoTonePage* TwoTone = nullptr;
    FiveTonePage* FiveTone = nullptr;

    // Page handlers (image <-> page).
    void LoadCommonSet();
    void SaveCommonSet();
    void LoadFunctionSet();
    void SaveFunctionSet();
    void LoadDtmfSet();
    void SaveDtmfSet();
    void LoadMskSet();
    void SaveMskSet();

    void TxtOPSet_Validate(int index);
    void UDOpSet_Click(int index, bool up);
    void cboMsgMode_Click();
    void CboPttID_Click();
    void CboDTMFd_Click();

signals:
    // Save: the Manual setting now stored (the main window's menu mark follows it).
    void manualMarkChanged(bool checked);
    // Save: the channel panel's ID code takes this many digits (3 Selective Call, 10 Code Squelch).
    void signalIdLengthChanged(int maxLength);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct KeyRule {
        std::function<void()> enter;
        std::function<void()> escape;       // unset: Esc goes on to the dialog (which closes)
        bool dropTyped = false;             // every typed character is discarded
        std::function<void(bool up)> step;  // the Up and Down arrow keys
    };
    void SetKeyRule(QWidget* w, KeyRule rule);
    void NextCodeRow(QTableWidget* grid, int row);  // Enter in a code grid's row
    void FocusSave();
    bool GateOpen();

    void BuildCommonSet(QFrame* page);
    void BuildFunctionSet(QFrame* page);
    void BuildPttId(QFrame* page);
    void BuildDtmf(QFrame* page);
    void BuildMsk(QFrame* page);
    QTableWidget* BuildCodeGrid(QWidget* parent, int headerRight);
    void ShowMessageFromImage();
    void SetPttBoxLengths();

    OptionBinder binder_;
    std::array<OptionPage*, kPageCount> installed_{};
    std::map<QObject*, KeyRule> keyRules_;
    std::map<QString, QTreeWidgetItem*> nodes_;
};

}  // namespace q4
