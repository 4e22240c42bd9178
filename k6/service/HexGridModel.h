#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "k6/link/ImageView.h"

namespace k6 {

// Text colours of the hex grids.
enum class CellColour : uint8_t { Black, Red, Magenta, Blue, Orange };
QColor CellColourRgb(CellColour colour);
// The colour of a transferred cell by its column group (address mod 16: 0-3, 4-7, 8-11, 12-15).
CellColour ColumnGroupColour(std::size_t address);

// One memory image as a hex grid: 16 bytes a row, one cell per address. A cell holds the text
// last painted into it (empty until then) and a text colour. Only cells of the edit range are
// editable; an edit is taken back into the image for that one cell alone, so a cell painted
// long ago never writes its older value over a newer image byte.
class HexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 16;

    HexGridModel(ImageView image, std::size_t editFirst, std::size_t editLast, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edit: refused (false, nothing changes) outside the edit range or for a value above 0xFF.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    std::size_t size() const { return image_.size(); }
    QModelIndex indexOf(std::size_t address) const;
    std::optional<std::size_t> addressOf(const QModelIndex& index) const;
    QString text(std::size_t address) const;
    CellColour colour(std::size_t address) const;

    // Paints image bytes first..last into their cells; addresses outside the image are skipped.
    void paint(long first, long last);
    // Every cell's text colour back to black.
    void resetColours();
    // Colours first..first+count-1 by column group; the last address coloured, if any.
    std::optional<std::size_t> colourByColumnGroup(long first, long count);
    void setColour(const std::vector<std::size_t>& addresses, CellColour colour);
    // The grid's one tool-tip text, shown over any cell.
    void setToolTipText(const QString& text) { toolTip_ = text; }
    const QString& toolTipText() const { return toolTip_; }

signals:
    // A user's edit was taken back into the image at this address.
    void edited(int address);

private:
    static constexpr int16_t kEmpty = -1;
    void changedRows(std::size_t first, std::size_t last, const QList<int>& roles);

    ImageView image_;
    std::size_t editFirst_, editLast_;
    std::vector<int16_t> cells_;  // painted byte, or kEmpty
    std::vector<CellColour> colours_;
    QString toolTip_;
};

}  // namespace k6
