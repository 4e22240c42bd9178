#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace k6 {

inline const QColor kGroupAColor{0, 0, 255};    // labels of channels 1..128, A Group button
inline const QColor kGroupBColor{255, 0, 255};  // labels of channels 129..256, B Group button

// What the channel grid shows. Row r (1..rows) is channel r and column c (1..cols) a data
// column; row 0 holds the captions and column 0 the channel labels, which the grid's headers
// show. The accessors take these grid coordinates; the model's indexes are the view's, channel r
// column c at row r - 1, column c - 1.
//
// A cell is a text and a text colour; a row has at most one background, its highlight. A row
// no write has reached keeps no cells at all: it reads as its label in its group's colour and
// empty cells in the colour they were built with, as the 256 rows of a start-up grid all are.
class ChGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A grid of empty cells in cellColor under the captions (captions[c] heads column c), with
    // the labels "1 A".."128 A", "1 B".. in the group colours; announced as one reset.
    void reset(int rows, int cols, const QStringList& captions, const QColor& cellColor);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    bool hasCell(int r, int c) const;

    // Outside the grid a text reads empty and a colour as none; writes there are ignored. A
    // write that changes nothing is not announced.
    QString text(int r, int c) const;
    void setText(int r, int c, const QString& text);
    std::optional<QColor> foreColor(int r, int c) const;
    void setForeColor(int r, int c, const QColor& color);
    // The background of channel r's label and cells.
    std::optional<QColor> rowBackground(int r) const;
    void setRowBackground(int r, const QColor& color);
    void clearRowBackgrounds();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The edit delegate's store: the display text, as typed.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Cell {
        QString text;
        QRgb fore = 0;
        bool foreSet = false;
    };
    // Grid row r's cells 0..cols_, made at the row's first change.
    Cell* writableRow(int r);
    Cell cellAt(int r, int c) const;
    QVariant roleData(int r, int c, int role) const;
    void announce(int r, int c, const QList<int>& roles);

    int rows_ = 0;
    int cols_ = 0;
    QRgb cellColor_ = 0;
    std::vector<std::unique_ptr<Cell[]>> cells_;      // by grid row 0..rows_, null: never written
    std::vector<std::optional<QRgb>> rowBackground_;  // by grid row 0..rows_
};

}  // namespace k6
