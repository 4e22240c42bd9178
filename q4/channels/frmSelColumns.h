#pragma once

#include <QDialog>

#include <array>

#include "q4/channels/ChannelFields.h"

class QCheckBox;
class QPushButton;

namespace q4 {

// The visible-columns chooser: one box per grid column; OK stores boxes 2-13 into
// GridColumnVisible (columns 1 and 14 always stay visible).
class frmSelColumns : public QDialog {
    Q_OBJECT
public:
    explicit frmSelColumns(QWidget* owner = nullptr);

    void Command1_Click();  // Select All
    void Command2_Click();  // Inverse
    void CmdOk_Click();
    void CmdCancel_Click();

    std::array<QCheckBox*, kGridColumnCount> ColumnSel;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* CmdOk;
    QPushButton* CmdCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace q4
