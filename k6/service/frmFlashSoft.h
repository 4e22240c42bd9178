#pragma once

#include <QWidget>

#include "k6/link/RdWrFlows.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace k6 {

// The radio-software window "软件": choose a model and a version (which loads it into the
// software area of FlashImage), make the chosen version the newest for the write flow, compare
// the boot areas of a model's versions, and convert a HEX file into carried-software source.
// While it exists it is the write flow's software-version window.
class frmFlashSoft : public QWidget, public SoftVersionWindow {
    Q_OBJECT
public:
    explicit frmFlashSoft(QWidget* parent = nullptr);
    ~frmFlashSoft() override;

    // Event handlers, named as the rest of the program knows them. The Click handlers run the
    // control's action for its current state; a selection made in code calls them explicitly.
    void Form_Load();
    void cboModelSelect_Click();
    void cboSoftVer_Click();
    void chkWrSelectSoftVer_Click();
    void cmdChkLeadSoftVer_Click();
    void cboSoftFileAddr_Click();
    void cmdSoftConvert_Click();

    // What the write flow asks of the window: the box, and showing a code with its newest
    // version (the flow loads that version itself).
    bool wrSelectSoftVer() const override;
    void showNewestVersion(int code) override;

    QGroupBox* fraMain = nullptr;
    QComboBox* cboModelSelect = nullptr;
    QComboBox* cboSoftVer = nullptr;
    QLineEdit* txtSoftSpecial = nullptr;
    QPushButton* cmdChkLeadSoftVer = nullptr;
    QCheckBox* chkWrSelectSoftVer = nullptr;

    QGroupBox* fraSoftConvert = nullptr;
    QComboBox* cboSoftFileAddr = nullptr;
    QComboBox* cboSaveAddr = nullptr;
    QLineEdit* txtSoftCode = nullptr;
    QLineEdit* txtSoftVersion = nullptr;
    QLineEdit* txtSoftDay = nullptr;
    QLineEdit* txtSoftSpe = nullptr;
    QPushButton* cmdSoftConvert = nullptr;

private:
    void InitModelList();
    void fillVersionList(int code);
    void selectVersion(int index);
    void reportLoadFailure(const QString& why);
};

// The window, created (and loaded) on first use; it stays loaded.
frmFlashSoft& FrmFlashSoft();
bool FrmFlashSoftLoaded();
// Closes and deletes the window; for tests.
void ResetFrmFlashSoft();

}  // namespace k6
