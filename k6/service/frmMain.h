#pragma once

#include <QWidget>

#include <array>

#include "k6/service/MemEditorHost.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTabWidget;
class QTimer;

namespace k6 {

// The memory-editor window, built the first time the user opens the memory editor (FrmMain()).
// It shows and edits what the memory editor (MemEditorHost) keeps without it: the link's
// controls and the three grids. The link talks to that editor (MemEditor()), which tells the
// window through MemEditorPanel, so the link sees the same controls whether or not the window is
// built.
class frmMain : public QWidget, public MemEditorPanel {
    Q_OBJECT
public:
    static constexpr int kPageCount = 64;

    explicit frmMain(MemEditorHost& host, QWidget* parent = nullptr);
    ~frmMain() override;

    // The port button names the port in use.
    void ShowCurrentPort();

    // Click actions of the transfer buttons (also called directly by the read and write flows).
    void cmdWriteFlash_Click();
    void cmdReadFlash_Click();
    void cmdWrInRam_Click();
    void cmdRdInRam_Click();
    void cmdWrExtRam_Click();
    void cmdRdExtRam_Click();

    // Makes <production root>/测试模式 when missing; reports a folder that cannot be made.
    bool GenerateDatFolder();
    void cmdReadDat_Click();
    void cmdPartFill_Click();
    // Brings the grid of one image to the front (0 FLASH, 1 IN RAM, 2 EXT RAM).
    void showDataTab(int tab);

    // MemEditorPanel
    void showBaudEntry() override;
    void showBpsText() override;
    void showComStatusText() override;
    void showStopCom() override;
    void showPage(int page) override;
    void showButtonEnabled(LinkButton button) override;
    void showWriteRightCount() override;
    void showGridFocus(int grid, bool scroll) override;
    void showAddrNote() override;
    void rearmAutoWrite() override;
    bool gridEditing(int grid) const override;

    // Controls, named as the rest of the program knows them.
    std::array<QCheckBox*, kPageCount> chkFlashPage{};
    QComboBox* cboComBps = nullptr;
    QCheckBox* chkStopCom = nullptr;
    QLabel* lblComStatus = nullptr;
    QLabel* lblBpsDat = nullptr;
    QLabel* lblFileName = nullptr;
    QLineEdit* txtWrRightCnt = nullptr;
    QLineEdit* txtWrInterval = nullptr;
    QCheckBox* chkAutoWr = nullptr;
    QTimer* tmrAutoWr = nullptr;
    QPushButton* cmdWriteFlash = nullptr;
    QPushButton* cmdReadFlash = nullptr;
    QPushButton* cmdZero = nullptr;
    QPushButton* cmdFlashPageAll = nullptr;
    QPushButton* cmdReadDat = nullptr;
    QPushButton* cmdSaveDat = nullptr;
    QComboBox* cboFlashPage = nullptr;
    QPushButton* cmdClrFlashPage = nullptr;
    QPushButton* cmdWrInRam = nullptr;
    QPushButton* cmdRdInRam = nullptr;
    QPushButton* cmdWrExtRam = nullptr;
    QPushButton* cmdRdExtRam = nullptr;
    QComboBox* cboWrInRamFir = nullptr;
    QComboBox* cboWrInRamLast = nullptr;
    QComboBox* cboRdInRamFir = nullptr;
    QComboBox* cboRdInRamLast = nullptr;
    QComboBox* cboWrExtRamFir = nullptr;
    QComboBox* cboWrExtRamLast = nullptr;
    QComboBox* cboRdExtRamFir = nullptr;
    QComboBox* cboRdExtRamLast = nullptr;
    std::array<QCheckBox*, 2> chkInitInExtRamAddr{};
    QCheckBox* chkSoftShowGrid = nullptr;
    QCheckBox* chkGridFlashColor = nullptr;
    QCheckBox* chkGridInRamColor = nullptr;
    QCheckBox* chkGridExtRamColor = nullptr;
    QPushButton* cmdPort = nullptr;
    QPushButton* cmdPartFill = nullptr;
    QPlainTextEdit* txtAddrNote = nullptr;
    QTabWidget* sstabData = nullptr;
    QTableView* vsfgGridFlash = nullptr;
    QTableView* vsfgGridInRam = nullptr;
    QTableView* vsfgGridExtRam = nullptr;
    std::array<QComboBox*, 3> cboNoteAddr{};
    QTabWidget* sstabCtl = nullptr;

    // Fills the eight RAM range lists (either chkInitInExtRamAddr box).
    void FillRamRangeLists();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildFlashTab();
    QWidget* buildRamTab(bool external);
    QWidget* buildControlTab();
    void cmdFlashPageAll_Click();
    void chkAutoWr_Click();
    void tmrAutoWr_Timer();
    void applyAutoWriteInterval();
    void keepFirstNotAfterLast(QComboBox* first, QComboBox* last, bool firstChanged);
    QTableView* buildGrid(int grid);
    QTableView* gridView(int grid) const;
    // Shows every control as the memory editor holds it (once, when the window is built) and
    // from then on writes the user's changes back.
    void showHostControls();
    void keepUserChanges();
    // Lets go of the memory editor: the window is closing and the editor unloads.
    void detachFromHost();

    MemEditorHost* host_;
};

// The memory-editor window, built (loading the memory editor when it is not loaded) the first
// time it is asked for, and again after it was closed.
frmMain& FrmMain();
// Whether the window exists now.
bool FrmMainLoaded();
// Destroys the window and unloads the memory editor, so the next use loads it anew; for tests.
void ResetFrmMain();

// Connects the link's port probe, port dialog and carried-software table to the memory editor's
// load step; start-up calls it once before the editor's first use.
void InstallLinkServices();

}  // namespace k6
