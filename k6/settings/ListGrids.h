#pragma once

#include <QTableWidget>

#include <span>

#include "k6/settings/ListGridRules.h"

class QGroupBox;

namespace k6 {

// How the user changes a column's cells.
enum class CellEditor { None, Text, List };
struct ListGridColumn {
    CellEditor editor;
    const QStringList& (*list)() = nullptr;  // CellEditor::List only
};

// The font of the list grids: "宋体" at 10 points, or the fallback's face where the system has
// no such face.
QFont ListGridFont(const QFont& fallback);

// A settings list in the manner of the channel grid: a header row and a label column of entry
// numbers, centred cells, titles and widths from the grid's header table in the language of
// the start-up, and in-place editors by column. AfterEdit follows an entry the user confirmed
// (Return, Tab, a pick from a list, leaving the cell) and names the cell that was edited; an
// edit given up with Esc, or a list left without a choice, is no edit.
class SettingsListGrid : public QTableWidget {
    Q_OBJECT
public:
    SettingsListGrid(const GridHeadTable& head, int entries, int rowHeightTwips,
                     std::span<const ListGridColumn> columns, QWidget* parent = nullptr);

    // Cells by entry (1-based) and column (1-based; column 0 holds the entry numbers).
    QString cellText(int r, int c) const;
    void setCellText(int r, int c, const QString& text);
    // The width the grid needs to show every column whole.
    int naturalWidth() const;
    // Stores the entry of a cell still being edited and closes its editor, as Return does.
    void CommitOpenEditor();

signals:
    void AfterEdit(int r, int c);

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    std::span<const ListGridColumn> columns_;
};

// The three list grids of the settings pages: FM presets (vsfgGridRadio), phone book
// (vsfgGridPhoneBook) and the two-tone decode list (vsfgGridTwoTone(0); member 1 sits in the
// hidden frame without behaviour). Each edit writes only the row it changed.
class SettingsListGrids : public QObject {
    Q_OBJECT
public:
    // Builds the grids into their frames: radio, phone book, two-tone list and the hidden
    // two-tone encode frame.
    SettingsListGrids(QGroupBox* radioFrame, QGroupBox* phoneBookFrame, QGroupBox* twoToneFrame,
                      QGroupBox* hiddenTwoToneFrame, QObject* owner);

    // The load steps (run while OptLoading is -1).
    void ShowPhoneBook();
    void ShowTwoTone();
    void ShowRadioCh();

    // Entries still open in any of the grids, stored before a command uses the image.
    void CommitOpenEditors();

    // The write-backs.
    void vsfgGridRadio_AfterEdit(int r, int c);
    void vsfgGridPhoneBook_AfterEdit(int r, int c);
    void vsfgGridTwoTone_AfterEdit(int r, int c);

    SettingsListGrid* vsfgGridRadio = nullptr;
    SettingsListGrid* vsfgGridPhoneBook = nullptr;
    std::array<SettingsListGrid*, 2> vsfgGridTwoTone{};
};

}  // namespace k6
