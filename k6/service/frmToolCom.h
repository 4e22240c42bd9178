#pragma once

#include <QDialog>

#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace k6 {

// The port dialog: the sixteen ports, those that fail to open greyed out, the current one
// ticked. OK makes the ticked port current and stores it; Cancel keeps the port it opened with.
class frmToolCom : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPorts = 16;

    explicit frmToolCom(QWidget* owner = nullptr);

    // Texts, probe of every port and the current port ticked; runs once, from the constructor.
    void Form_Load();
    void cmdOk_Click();
    void cmdCancel_Click();

    int rememberedPort() const { return rememberedPort_; }

    QGroupBox* fraToolCom = nullptr;
    QLabel* lblToolCom = nullptr;
    std::array<QRadioButton*, kPorts> COM1{};
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void reject() override;

private:
    void InitFace();
    QButtonGroup* group_ = nullptr;
    int rememberedPort_ = 1;
};

// Shows the dialog modally (owned by the memory-editor window when it exists); every showing
// starts afresh.
void ShowToolComDialog(QWidget* owner = nullptr);

}  // namespace k6
