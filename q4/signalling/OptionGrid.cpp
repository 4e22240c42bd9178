/*
 * Gives the option pages one way to build and fill their small tables. Cells are made on demand by
 * GridItem, which SetFixedCell uses before styling a cell.
 */
#include "q4/signalling/OptionGrid.h"

#include <QHeaderView>
#include <QTableWidget>

namespace q4 {

QTableWidget* NewOptionGrid(QWidget* parent, int rows, int columns) {
    auto* grid = new QTableWidget(rows, columns, parent);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int rowHeight = grid->fontMetrics().height() + 6;
    // The minimum is set to the same height, as a header's minimum would otherwise bound the rows
    // from below.
    grid->verticalHeader()->setMinimumSectionSize(rowHeight);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    return grid;
}

QTableWidgetItem* GridItem(QTableWidget* grid, int row, int col) {
    QTableWidgetItem* item = grid->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        grid->setItem(row, col, item);
    }
    return item;
}

void SetFixedCell(QTableWidget* grid, int row, int col, const QString& text) {
    QTableWidgetItem* item = GridItem(grid, row, col);
    item->setText(text);
    // Enabled alone drops the selectable and editable flags, but the cell can still become
    // current.
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(grid->palette().color(QPalette::Button));
}

}  // namespace q4
