#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <optional>

#include "q4/core/RadioImage.h"

namespace q4 {

// Grid places count the fixed header row and column: grid row r (1-1024) is record r - 1,
// grid column c (1-16) is byte c - 1 of it.
constexpr int kMemoryGridRows = kRecordCount + 1;
constexpr int kMemoryGridColumns = kRecordSize + 1;
// Enter at the last byte wraps to the next record only above this grid row.
constexpr int kMemoryWrapRowLimit = 128;

// The two upper-case hex digits a cell shows.
QString MemoryCellText(uint8_t value);
// An editor text made whole: empty -> "FF", one digit c -> "0c".
QString CompleteMemoryEntry(const QString& text);
// The byte of a cell's two digits; nullopt when they are not hex.
std::optional<uint8_t> MemoryCellByte(const QString& text);
// The address shown for a grid cell: the record in hex without leading zeros, then the byte digit.
QString MemoryAddressText(int gridRow, int gridColumn);

struct MemoryCell {
    int row;
    int column;
};
// Where Enter leaves the cursor after editing a cell.
MemoryCell MemoryCellAfterEnter(MemoryCell cell);

// The map window's copy of the image as a 1024 x 16 model; its headers stand for the grid's
// fixed row and column. Nothing reaches the image before WriteBack.
class MemoryMapModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MemoryMapModel(const ImageBytes& image, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    uint8_t Byte(int address) const { return copy_[address]; }
    // Writes every byte of the copy into the image.
    void WriteBack(ImageBytes& image) const { image = copy_; }

private:
    ImageBytes copy_;
};

}  // namespace q4
