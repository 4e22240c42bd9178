#pragma once

#include <QString>

class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace q4 {

// The option pages' small grids: headers hidden, one cell selected at a time, no scroll bars,
// rows as high as a line of text with a little room.
QTableWidget* NewOptionGrid(QWidget* parent, int rows, int columns);

// The item of a cell, made centred when the cell has none yet.
QTableWidgetItem* GridItem(QTableWidget* grid, int row, int col);

// A heading or row-number cell: shown on the button colour, never selected or edited.
void SetFixedCell(QTableWidget* grid, int row, int col, const QString& text);

}  // namespace q4
