#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace q4 {

class KeyFilter;

// One floating editor per grid: a text box or a drop-down list laid exactly over the current
// cell. A left-button release on the grid, or a typed character of the opening set, opens it
// with the cell's text selected (a typed character replaces it) and remembers the old text.
// Enter writes the text into the cell and emits enterCommitted, so the owner moves on; Esc puts
// the old text back and never reaches the window (a dialog would close on it); the focus
// leaving the editor for another control of the window writes the text into the cell.
// Cells in the fixed rows and columns are not edited.
class FloatingCellEditor : public QObject {
    Q_OBJECT
public:
    enum class Kind { Text, List };

    FloatingCellEditor(QTableWidget* grid, Kind kind, int fixedRows = 1, int fixedCols = 1);

    // Text kind: the characters the editor takes from typed keys and from a paste, and its length. openKeys
    // are the characters that open the editor from the grid; empty means the editor's own set.
    void SetKeyFilter(const QString& allowed, bool upperCase, int maxLength, const QString& openKeys = {});
    // List kind: the entries of the drop-down list.
    void SetListItems(const QStringList& items);
    // Columns that open the editor; all non-fixed columns when never called. A cell whose item
    // is not flagged editable never opens.
    void SetEditableColumns(QList<int> columns);
    // Esc puts the old text back into the editor and leaves it open, instead of closing it.
    void SetEscapeKeepsOpen(bool keep) { escapeKeepsOpen_ = keep; }

    bool IsOpen() const;
    // Opens over the current cell with its text selected; false when the cell is fixed.
    bool Open();
    // Opens and replaces the text by the character (whatever the editor's own filter says).
    bool OpenWith(QChar c);
    // Writes the editor's text into its cell, hides it and gives the grid the focus.
    void Commit();
    // Puts the old text back, hides the editor and gives the grid the focus.
    void Cancel();

    QLineEdit* TextBox() const { return text_; }
    QComboBox* List() const { return list_; }
    QWidget* Editor() const;
    QTableWidget* Grid() const { return grid_; }
    // The text the cell had when the editor opened.
    QString OldText() const { return oldText_; }
    int Row() const { return row_; }
    int Column() const { return col_; }

signals:
    // The cell holds the editor's text (Enter, focus leaving, Commit).
    void committed(int row, int col, const QString& oldText);
    // After a commit made by Enter: the owner moves on.
    void enterCommitted(int row, int col);
    // Enter on the grid itself while no editor is open.
    void gridEnterPressed(int row, int col);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Editable(int row, int col) const;
    QString EditorText() const;
    void SetEditorText(const QString& text);
    bool OpenAt(int row, int col);
    void Hide();
    bool GridKey(QKeyEvent* key);
    bool EditorKey(QKeyEvent* key);
    // Gives the focus to the next (or previous) control after the grid, as Tab does.
    void MoveFocusOn(bool forward);

    QTableWidget* grid_;
    QWidget* viewport_;
    Kind kind_;
    int fixedRows_;
    int fixedCols_;
    QList<int> columns_;
    QLineEdit* text_ = nullptr;
    QComboBox* list_ = nullptr;
    KeyFilter* filter_ = nullptr;
    QString openKeys_;
    bool openKeysUpper_ = false;
    QString oldText_;
    int row_ = -1;
    int col_ = -1;
    bool closing_ = false;
    bool escapeKeepsOpen_ = false;
};

}  // namespace q4
