#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace q4 {

class FloatingCellEditor;

// The FM preset window: a grid copy of the 25 presets and the start preset, written back by OK.
class frmRadio : public QDialog {
    Q_OBJECT
public:
    explicit frmRadio(QWidget* parent = nullptr);

    // Grid place of preset k (0-24): row and frequency column.
    static int PresetRow(int k) { return k % 10 + 1; }
    static int PresetColumn(int k) { return 2 * (k / 10) + 1; }

    void Command1_Click();

    QComboBox* cboRadioCh;
    QTableWidget* MSRadioGrid;
    FloatingCellEditor* txtRadio;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Committed(int row, int col);
    void MoveOn(int row, int col);

    QStringList loaded_;  // each preset's cell text as loaded: OK rewrites only changed presets
};

}  // namespace q4
