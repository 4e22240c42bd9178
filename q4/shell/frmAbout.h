#pragma once

#include <QDialog>

class QLabel;
class QFrame;
class QPushButton;

namespace q4 {

// The about box: program name, version and release date in the current language.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner = nullptr);

    QLabel* lblAbout;
    QFrame* Image1;
    QPushButton* CmdOk;
};

// The label's lines, joined by line breaks.
QString AboutText();

}  // namespace q4
