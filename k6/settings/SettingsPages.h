#pragma once

#include <QObject>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace k6 {

class FitToEntriesWhenShown;
class OptionBinder;
class SettingsListGrids;
class SideKeyListBoxes;
class TextBoxes;
class frmChMem;

// The four settings pages of the channel window (tabs 1-4) and the settings controls of its
// hidden frame. Built once when the channel window loads: controls, captions, choice lists.
// Every refresh of the views loads them from the image (InitOpt); each user change is written
// into the image at once.
class SettingsPages : public QObject {
    Q_OBJECT
public:
    static constexpr int kComboCount = 77;  // cboPc(0..76)
    static constexpr int kCheckCount = 39;  // chkPc(0..38)
    static constexpr int kTextCount = 12;   // txtPc(0..11)
    static constexpr int kFrameCount = 20;  // fraPc(0..19)

    // Builds the controls into the window's page frames, sets the captions and the lists,
    // and hooks the load into the window's refresh.
    explicit SettingsPages(frmChMem& window);
    ~SettingsPages() override;

    // Captions of the pages' controls; the channel window captions its tabs, its own frames and
    // every settings button (cmdPc), those on the pages included, when it makes them.
    void InitFace();
    void SetOptList();
    void InitOpt();

    // Events.
    void cmdPc_Click(int index);
    void cboVoxCmpDat_Click(int level);

    // Controls, named as the rest of the program knows them.
    std::array<QComboBox*, kComboCount> cboPc{};
    std::array<QLabel*, kComboCount> lblPc{};
    std::array<QCheckBox*, kCheckCount> chkPc{};
    std::array<QLineEdit*, kTextCount> txtPc{};
    std::array<QLabel*, kTextCount> lblPcTxt{};
    std::array<QGroupBox*, kFrameCount> fraPc{};  // 0 and 1 are the channel page's own: null here
    std::array<QLabel*, 4> lblKeySk{};
    std::array<QComboBox*, 11> cboVoxCmpDat{};  // levels 1..10
    std::array<QLabel*, 10> lblVoxCmpLevel{};

    frmChMem& window() const { return window_; }
    SettingsListGrids& listGrids() const { return *listGrids_; }
    // The text boxes' fields, the autodial list and the read/write-code controls.
    TextBoxes& textBoxes() const { return *texts_; }
    // The four side-key lists.
    SideKeyListBoxes& sideKeys() const { return *sideKeys_; }

private:
    class Hooks;
    void buildControls();
    void placeControls();
    QWidget* pageContent(int page);
    void buildVoxLevelRow();
    void buildKeyAssign();

    // The load, step by step.
    void loadOptionCombos();
    void loadCheckBoxes();
    void loadVoxLevels();
    void loadSideKeys();
    void loadPhoneBook();
    void loadTwoTone();
    void loadRadioCh();
    void loadKeypadCodes();
    void loadAutodialList();
    void loadMessagesAndCodes();

    // Fields with rules of their own.
    void loadCtcssAll();
    void storeCtcssAll();
    void enableRxDistanceAlarm();
    void followDigitTime();
    void applyVoxDefaults();
    void restoreDefaults();
    void deleteGroupChannels();
    void showVolumeDialog();
    void factoryPrompt();

    frmChMem& window_;
    std::unique_ptr<Hooks> hooks_;
    FitToEntriesWhenShown* fitWhenShown_;
    std::unique_ptr<OptionBinder> binder_;
    SettingsListGrids* listGrids_ = nullptr;
    TextBoxes* texts_ = nullptr;
    SideKeyListBoxes* sideKeys_ = nullptr;
    std::array<QWidget*, 5> pageContent_{};
    QWidget* twoToneSide_ = nullptr;
    bool applyingVoxDefaults_ = false;
};

}  // namespace k6
