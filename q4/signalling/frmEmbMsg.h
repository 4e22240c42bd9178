#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace q4 {

// The embedded-message window: the 16-character text of 0xD10-0xD1F, written only by OK.
class frmEmbMsg : public QDialog {
    Q_OBJECT
public:
    explicit frmEmbMsg(QWidget* parent = nullptr);

    void CmdOk_Click();

    QLineEdit* txtMsg;
    QPushButton* CmdOk;
    QPushButton* CmdCancel;
};

}  // namespace q4
