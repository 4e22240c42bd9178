#pragma once

#include <QWidget>

#include <array>
#include <memory>

#include "k6/link/LinkHost.h"
#include "k6/platform/MSComm.h"
#include "k6/service/IntelHex.h"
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

class HexGridModel;

// The memory-editor window, built the first time the user opens the memory editor (FrmMain()).
// It shows and edits what the memory editor (MemEditorHost) keeps without it: the link's
// controls and the three grids; its LinkHost calls go to that editor, so the link sees the same
// controls whether or not the window is built.
class frmMain : public QWidget, public LinkHost, public MemEditorPanel {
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

    // Marks the FLASH bytes changed since the last run: the cells around them repainted, the
    // changed ones red, the last one current with its tip.
    void ShowFlashChanges();
    // Tips of the three grids; row and column count the header row and column as 0.
    void GridFlashCellTipHint(int row, int col);
    void GridInRamCellTipHint(int row, int col);
    void GridExtRamCellTipHint(int row, int col);

    // Makes <production root>/测试模式 when missing; reports a folder that cannot be made.
    bool GenerateDatFolder();
    // Loads HexLines into FlashImage up to the limit; with chkSoftShowGrid ticked paints and
    // colours the loaded range and reloads the alignment controls. A refused load changes
    // nothing.
    HexCheck LoadHexLines(long limit);
    void cmdReadDat_Click();
    void cmdPartFill_Click();
    // Brings the grid of one image to the front (0 FLASH, 1 IN RAM, 2 EXT RAM).
    void showDataTab(int tab);

    HexGridModel& gridModel(int grid) const;

    // LinkHost
    MSComm& comCommun() override { return host_->comCommun(); }
    void selectBaudEntry(int index) override;
    void setBpsText(const QString& text) override;
    void setComStatusText(const QString& text) override;
    bool stopComTicked() const override;
    void setStopComTicked(bool ticked) override;
    void setStopComVisible(bool visible) override;
    bool pageTicked(int page) const override;
    void setPageTicked(int page, bool ticked) override;
    void setPageEnabled(int page, bool enabled) override;
    void setPageColor(int page, const QColor& color) override;
    void setButtonEnabled(LinkButton button, bool enabled) override;
    int ramListIndex(RamList list) const override;
    void countWriteRight() override;
    void rearmAutoWrite() override;
    bool softShowGrid() const override;
    GridMark gridColorMode(int grid) const override;
    void MarkGridCells(GridMark mode, int grid, int first, int count) override;
    void ShowFlashBytes(int first, int last) override;
    void showFlashGridRow(int row) override;
    void ShowInRamBytes(int first, int last) override;
    void ShowExtRamBytes(int first, int last) override;
    void CacheInRamGridTexts() override;
    void CacheExtRamGridTexts() override;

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
