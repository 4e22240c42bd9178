#pragma once

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace k6 {

class frmMain;

// The part-fill dialog: one value into an address range of one image. Modeless, owned by the
// memory editor, whose grid of the target image it brings to the front and repaints.
class frmPartFill : public QDialog {
    Q_OBJECT
public:
    explicit frmPartFill(frmMain* owner);

    void cmdFillData_Click();

    QLineEdit* txtFillData = nullptr;
    QComboBox* cboFillData = nullptr;
    QLineEdit* txtStartAddr = nullptr;
    QLineEdit* txtEndAddr = nullptr;
    std::array<QRadioButton*, 3> optGridFlashRam{};
    QPushButton* cmdFillData = nullptr;

private:
    void optGridFlashRam_Click(int index);
    int target() const;

    frmMain* owner_;
};

}  // namespace k6
