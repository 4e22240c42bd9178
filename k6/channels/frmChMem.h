#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace k6 {

class ChGrid;

// The channel window: the one document window of the main frame, always maximised, closed
// only by the program's exit. A tab strip holds the channel page (model list, band boxes, the
// channel grid with its floating tone box) and the four settings pages; every control of a
// page sits in that page's frame fraSysSet(i), which the interface lock disables as a whole.
class frmChMem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageCount = 5;
    static constexpr int kBandBoxes = 4;
    static constexpr int kFrequencyVariants = 15;

    // Load: the window's controls and captions.
    explicit frmChMem(QWidget* parent = nullptr);
    ~frmChMem() override;

    // Captions of the window's controls in the current language.
    void InitFace();
    // The channel page's set-up: caption, tone list, grid definition, empty channels, the
    // grid's colours as the lock restores them, the model list.
    void InitChMem();
    void ChInfoModel();

    // ---- Channel grid (grid coordinates: row r is channel r, column c the channel column c)
    // cancel is set when the cell may not be edited.
    void vsfgGridCh_BeforeEdit(int r, int c, bool& cancel);
    void vsfgGridCh_AfterEdit(int r, int c);
    // A click on grid cell (mr, mc); 0 or less for a heading or no cell.
    void vsfgGridCh_Click(int mr, int mc);
    void vsfgGridCh_DblClick();
    void ChNameEdit(int r);

    // ---- Floating tone box
    // Commits a pending tone edit: the entry normalised into the channel's tone text, the
    // grid and the image. Does nothing when no tone edit is pending.
    void cboGridChCtdcs_LostFocus();
    // Stores what is still being typed in a grid cell, so commands that save or send the
    // channels (toolbar, shortcuts) never leave an entry behind in an open editor.
    void CommitGridEntry();
    // Applies a band box whose typed value has not been applied yet, as leaving it does.
    void CommitBandEntry();
    // Every entry still pending in the window (grid cell, tone box, band box), stored before a
    // command uses the image.
    void CommitPendingEntries();
    void cboGridChCtdcs_GotFocus();
    int ToneEditRow() const { return toneEditRow_; }
    int ToneEditCol() const { return toneEditCol_; }

    // The lock's look: selection colour equal to the back colour and every page frame disabled.
    void ShowLocked(bool locked);

    // The grid's edit mode: 0 off, 1 keyboard, 2 keyboard and mouse.
    int editMode() const { return editMode_; }

    // ---- What the window lends the settings pages, which it hosts but does not build
    // The frame fraSysSet(page) that fills tab `page` (0-4); tabs 1-4 hold the settings pages.
    QWidget* pageFrame(int page) const;
    // The frame fraNoVisiable, never shown: settings controls no user reaches stand in it.
    QWidget* hiddenFrame() const;
    // Makes cmdPc(index), a settings button that stands on a settings page or in the hidden
    // frame (2 and 3), on `parent` with its caption; its clicks come as settingsButtonClicked.
    QPushButton* addSettingsButton(int index, QWidget* parent);
    // cmdPc(index), 0-4; 2 and 3 exist once the settings pages are built.
    QPushButton* settingsButton(int index) const;
    // The channel groups that Delete Group Channel empties: the boxes chkDelChA and chkDelChB.
    bool deleteGroupA() const;
    bool deleteGroupB() const;
    void setDeleteGroups(bool groupA, bool groupB);

    // Controls, named as the rest of the program knows them.
    QTabWidget* sstabSetMode = nullptr;
    std::array<QGroupBox*, 2> fraPc{};
    QLabel* lblModel = nullptr;
    QComboBox* cboModel = nullptr;
    std::array<QRadioButton*, 2> optFreBand{};
    std::array<QLabel*, 2> lblBandFre{};
    std::array<QLineEdit*, kBandBoxes> txtFreBand{};
    ChGrid* vsfgGridCh = nullptr;
    QComboBox* cboGridChCtdcs = nullptr;
    QComboBox* cboFrequency = nullptr;
    QLabel* lblFrequency = nullptr;
    QPushButton* cmdPrintChannel = nullptr;

    QColor ChGridBackColor;
    QColor ChGridSelColor;

    // Used by the grid's editor: the drop-down list of the cell being edited (empty: free
    // text), and a press arriving this soon after a click opened an editor is a double click.
    const QStringList& editComboList() const { return editComboList_; }
    bool pressIsDoubleClick() const;
    // An edit committed by the editor; AfterEdit runs once the editor has closed (or, at the
    // latest, before the next click is handled, as the grid finishes an edit before a click).
    void queueAfterEdit(int r, int c);
    void flushAfterEdit();
    void editorDoubleClicked();

signals:
    // A click on the settings button cmdPc(index).
    void settingsButtonClicked(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildChannelPage(QWidget* page);
    void cboModel_Click();
    void txtFreBand_Change(int i);
    void txtFreBand_LostFocus(int i);
    void optFreBand_Click(int i);
    void setEditMode(int mode);
    void openEditor(int r, int c);
    void openToneBox(int r, int c);
    // Hides the box and forgets a pending entry, so that nothing old is stored later.
    void dropToneBox();
    void showToneInBox(const QString& tone);
    void gridScrolled();
    void emptyChannelRow(int r);
    void removeTxSide(int r);
    void resetRowColors();
    void highlightRow(int r);
    void setSelectionColor(const QColor& color);
    void keepMaximised();

    // The settings pages' places and the channel page's settings buttons; the window lends
    // them through the methods above.
    std::array<QWidget*, kPageCount> fraSysSet{};
    QFrame* fraNoVisiable = nullptr;
    std::array<QPushButton*, 5> cmdPc{};  // 0, 1 and 4 on the channel page
    QCheckBox* chkDelChA = nullptr;
    QCheckBox* chkDelChB = nullptr;

    int toneEditRow_ = 0;
    int toneEditCol_ = 0;
    int editMode_ = 0;
    QStringList editComboList_;
    std::optional<std::pair<int, int>> pendingAfterEdit_;
    QElapsedTimer clickOpenedEditor_;
    bool committingTone_ = false;
    std::array<bool, kBandBoxes> bandEdited_{};
};

}  // namespace k6
