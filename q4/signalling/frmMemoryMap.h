#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace q4 {

class MemoryMapModel;

// The hidden hex view of the whole image: edits a copy, OK writes all of it back.
class frmMemoryMap : public QDialog {
    Q_OBJECT
public:
    explicit frmMemoryMap(QWidget* parent = nullptr);

    // Grid places as the user sees them: row 1 and column 1 are the first data cell.
    void EditMemoryCell(int row, int column);
    void SetCurrentCell(int row, int column);
    int CurrentRow() const;
    int CurrentColumn() const;
    QString CellText(int row, int column) const;
    bool IsEditing() const;

    void cmdOK_Click();

    QTableView* msgMemory;
    MemoryMapModel* model;
    QLineEdit* txtMemory;
    QLabel* lblAddr;
    QLabel* Label1;
    QLabel* LblValue;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CellEntered();
    // Leaves the editor keeping its text (completed to two digits).
    void FinishEdit();
    void CancelEdit();
    void HideEditor();

    QString MemoryOldText;
    int editRow_ = 0;
    int editColumn_ = 0;
    bool hiding_ = false;
};

}  // namespace q4
