#pragma once

#include <QObject>

#include <array>

#include "q4/signalling/FrmOpSign.h"
#include "q4/signalling/TwoTone.h"

class QFrame;
class QTabWidget;
class QTableWidget;

namespace q4 {

class FloatingCellEditor;

// The 2-tone page: an encode grid of ten entries and a decode grid of eight on two tabs. Edits
// stay in the cells until the dialog's Save; each grid has its floating editor, opened by a
// click or a digit, which keeps every entry consistent as it commits.
class TwoTonePage : public QObject, public OptionPage {
    Q_OBJECT
public:
    explicit TwoTonePage(QFrame* page);

    void Load() override;  // LoadTwoToneSet
    void Save() override;  // SaveTwoToneSet

    // Opens the editor over the current cell of a grid, after the column rule.
    void EditTwoToneCell(int grid);

    QTabWidget* Tab2T;
    std::array<QTableWidget*, 2> Grid2Tone{};
    std::array<FloatingCellEditor*, 2> Txt2T{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TwoToneRow Row(int grid, int row) const;
    void SetRow(int grid, int row, const TwoToneRow& cells);
    void Committed(int grid, int row, int col, const QString& old);
    void EnterMove(int grid, bool editorOpen, int row, int col);
    void CommitOpenEditors();
    int GridOf(QObject* watched) const;
};

}  // namespace q4
