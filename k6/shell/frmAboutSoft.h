#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace k6 {

// The about box: the software's name, version and release date in the current language.
class frmAboutSoft : public QDialog {
    Q_OBJECT
public:
    explicit frmAboutSoft(QWidget* parent = nullptr);

    // Texts of the current language, then the caption font.
    void InitFace();

    QGroupBox* fraMain = nullptr;
    QGroupBox* fraAboutSoft = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblUseRange = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblRelease = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblRights = nullptr;
    QPushButton* cmdOk = nullptr;
};

}  // namespace k6
