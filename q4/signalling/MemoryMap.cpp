/*
 * Backs a hex editor grid with a private copy of the image. The model serves each byte as two hex
 * digits through data, and setData parses such digits back into the copy. The free functions work
 * in grid coordinates that start at 1, while model indexes start at 0, so the two must not be
 * mixed.
 */
#include "q4/signalling/MemoryMap.h"

namespace q4 {

QString MemoryCellText(uint8_t value) {
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QString CompleteMemoryEntry(const QString& text) {
    if (text.isEmpty()) return QStringLiteral("FF");
    if (text.size() == 1) return QLatin1Char('0') + text;
    return text;
}

std::optional<uint8_t> MemoryCellByte(const QString& text) {
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    // The length test turns down "F" and "0FF" although both parse, so a one-digit entry has to
    // pass through CompleteMemoryEntry first.
    if (!ok || text.size() != 2 || value > 0xFF) return std::nullopt;
    return static_cast<uint8_t>(value);
}

QString MemoryAddressText(int gridRow, int gridColumn) {
    // Grid row 17, column 11 gives "10" and "A", shown as "10A".
    return QString::number(gridRow - 1, 16).toUpper() + QString::number(gridColumn - 1, 16).toUpper();
}

MemoryCell MemoryCellAfterEnter(MemoryCell cell) {
    // From row 5, column 16 the cursor goes to row 6, column 1; from row 128, column 16 it stays
    // put.
    if (cell.column < kRecordSize) return {cell.row, cell.column + 1};
    if (cell.row < kMemoryWrapRowLimit) return {cell.row + 1, 1};
    return cell;
}

MemoryMapModel::MemoryMapModel(const ImageBytes& image, QObject* parent)
    : QAbstractTableModel(parent), copy_(image) {}

int MemoryMapModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kRecordCount;
}

int MemoryMapModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kRecordSize;
}

QVariant MemoryMapModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return MemoryCellText(copy_[index.row() * kRecordSize + index.column()]);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

bool MemoryMapModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const std::optional<uint8_t> byte = MemoryCellByte(value.toString());
    if (!byte) return false;
    // Records lie end to end in the copy: row 2, column 3 is byte 35.
    copy_[index.row() * kRecordSize + index.column()] = *byte;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant MemoryMapModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role != Qt::DisplayRole) return {};
    // Records down the side, byte digits across; both in upper-case hex.
    Q_UNUSED(orientation);
    return QString::number(section, 16).toUpper();
}

Qt::ItemFlags MemoryMapModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Without ItemIsEditable the stock views open no editor of their own, so edits have to arrive
    // through setData.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace q4
