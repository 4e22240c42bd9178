#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <array>
#include <cstdint>

#include "q4/tuning/TuningBlocks.h"
#include "q4/tuning/TuningRules.h"
#include "q4/tuning/frmAdvClone.h"

class QComboBox;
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
class TuningWindowHost;

// The advanced tuning window: a page tree on the left, on the right the band-limit page, the
// (unreachable) gain page and the band pages of the tuning tables. Pages edit RadioImage when
// applied; Read and Write move the band limits or the tuning area through the tuning transfer.
class frmAdv : public QDialog {
    Q_OBJECT
public:
    enum class Page { FreqSet, Analogue, Band0, Band1, Band2, Band3 };

    explicit frmAdv(TuningWindowHost* host, QWidget* owner = nullptr);
    ~frmAdv() override;

    // The job of the next tuning transfer (TuningJob).
    uint8_t CloneTunStatus = kJobReadBandLimits;
    bool AdvModified = false;
    Page AdvPage = Page::FreqSet;

    void RefreshAdvAll();
    // The save question for the page shown; false when the user cancelled (the command ends).
    bool ConfirmAdvApply();
    void CommitAdvEditors();
    void StartAdvTransfer();
    // Node handling for the tree's selected node with this key.
    void TreeAdv_NodeClick(const QString& key);
    void CmdAdv_Click(int index);
    bool TransferRunning() const { return transferRunning_; }
    frmAdvClone* TransferWindow() const { return transfer_; }

    // Band-limit page.
    void RefreshFreqSet();
    // False when the user kept the old data at the new-file question.
    bool ApplyFreqSet();
    // Gain page.
    void RefreshAnalogSet();
    void ApplyAnalogSet();
    // Band pages.
    void RefreshDevDatas();
    void ApplyDevDatas();

    // Splitter drag, in twips of the window's client area.
    void MoveSplitter(int left);

    QWidget* PicTree;
    QTreeWidget* TreeAdv;
    QWidget* ImgSplit;
    QWidget* PicSet;
    QWidget* PicDev;
    QGroupBox* fraFreq;
    QGroupBox* fraAnalogue;
    // One frame per band page, and a fourth one that no node reaches: it is kept because the
    // Read, Write and Apply buttons CmdAdv 12, 13 and 15 stand on it (CmdAdv's numbering stays)
    // and TreeAdv_NodeClick("B3") shows it.
    std::array<QGroupBox*, kTuningBandCount + 1> Frame1{};
    std::array<QPushButton*, 19> CmdAdv{};
    QLabel* Label2;

    QTableWidget* GridFreqSet;
    FloatingCellEditor* TxtFreqSet;
    std::array<QString, 5> FreqSetMinText;  // rows 1-4
    std::array<QString, 5> FreqSetMaxText;

    std::array<QGroupBox*, 4> Frame2{};
    std::array<QComboBox*, kGainStepLists> Cboinput{};
    std::array<QComboBox*, kGainStepLists> Cbooutput{};
    std::array<QLineEdit*, kGainFineCount> Text1{};
    std::array<QWidget*, kGainFineCount> UpDown1{};

    std::array<QTableWidget*, kTuningBandCount> TunGrid{};
    std::array<QTableWidget*, kTuningBandCount> QTDevGrid{};
    std::array<FloatingCellEditor*, kTuningBandCount> TxtTun{};
    std::array<FloatingCellEditor*, kTuningBandCount> TxtTun2{};
    std::array<QLineEdit*, kTuningBandCount> TxtVoiceSWW{};
    std::array<QLineEdit*, kTuningBandCount> TxtVoiceSWN{};
    std::array<QLabel*, kTuningBandCount> LblVoiceSWW{};
    std::array<QLabel*, kTuningBandCount> LblVoiceSWN{};
    QString TunOldText;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void BuildTree();
    void BuildButtons();
    QPushButton* ApplyButton(int band) const;  // the Apply button of a band page
    void FitStatusLabel();
    void SetupFreqSet();
    void SetupAnalogSet();
    void SetupDevPages();
    void SetupBandPage(int b);
    void ShowPage(Page page);
    QTreeWidgetItem* Node(const QString& key) const;
    void SelectNode(const QString& key);
    QString PageKey(Page page) const;
    bool BandPageShown() const;

    // Keys and focus of the pages' boxes and lists; true when the event is consumed.
    bool PageEvent(QObject* watched, QEvent* event);
    void FreqSetCommitted(int row, int col, const QString& oldText);
    void FreqSetEnter(int row, int col);
    void GainBoxLeft(int i);
    void GainBoxStep(int i, bool up);
    void TunCommitted(QTableWidget* grid, int row, int col, const QString& oldText);
    void TunEnter(int b, int row, int col);
    void DevEnter(int b, int row, int col);
    void VoiceSwingLeft(QLineEdit* box);
    void SetTunCell(QTableWidget* grid, int row, int col, int value);
    void SetTransferRunning(bool running);
    void TransferEnded();

    TuningWindowHost* host_;
    QPointer<frmAdvClone> transfer_;
    bool transferRunning_ = false;
    bool splitDragging_ = false;
    bool nodeGuard_ = false;
};

}  // namespace q4
