#pragma once

#include <QDialog>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace k6 {

// The custom frequency range dialog: a lower and an upper limit between 120 and 520 MHz. OK
// starts a new data file (newFileStarted, which the main window answers) and keeps the accepted
// range in CustomFreRange.
class frmCustomFre : public QDialog {
    Q_OBJECT
public:
    explicit frmCustomFre(QWidget* owner);

    // The last accepted limits as typed; they outlive the dialog, so the next opening shows them.
    static QString& mstrFreMin();
    static QString& mstrFreMax();

    void InitFace();
    void cmdOk_Click();
    void cmdCancel_Click();

    QGroupBox* fraCustomFre = nullptr;
    QLabel* lblFreMin = nullptr;
    QLabel* lblFreMax = nullptr;
    QLineEdit* txtFreMin = nullptr;
    QLineEdit* txtFreMax = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

signals:
    // OK made `path` the current file; the owner shows it and starts the new data.
    void newFileStarted(const QString& path);
};

}  // namespace k6
