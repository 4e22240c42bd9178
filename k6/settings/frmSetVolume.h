#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace k6 {

// The volume-level dialog: the volume codes of levels 1-10 of the radio's volume-level table,
// whether the radio uses the table, and the program's volume mode, in which the lists show
// either steps of the volume code table or the codes themselves. Every change is written at
// once; there is nothing to cancel. Each opening is a new dialog that loads itself.
class frmSetVolume : public QDialog {
    Q_OBJECT
public:
    explicit frmSetVolume(QWidget* parent = nullptr);

    // The ten lists select the stored codes in the mode the mode box shows.
    void SeqVolumeDatToSeq();

    // Events.
    void cboVolumeDat_Click(int level);
    void chkVolumeIic_Click();
    void chkVolMode_Click();
    void cmdDefault_Click();

    QGroupBox* fraMain = nullptr;
    std::array<QLabel*, 11> lblVolumeLevel{};   // levels 1..10
    std::array<QComboBox*, 11> cboVolumeDat{};  // levels 1..10
    QPushButton* cmdDefault = nullptr;
    QCheckBox* chkVolumeIic = nullptr;
    QCheckBox* chkVolMode = nullptr;
    QPushButton* cmdOk = nullptr;

private:
    void InitFace();
    int mode() const;
};

// Opens the dialog modally over `owner` and returns when it has closed.
void ShowSetVolume(QWidget* owner);

}  // namespace k6
