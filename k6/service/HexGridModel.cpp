/*
 * Serves one memory image to Qt views. A view's index becomes an address in addressOf(), and
 * data() answers from two arrays that run parallel to the image, one with painted bytes and one
 * with text colours. Image bytes reach the cells through paint(), so a change made in the image
 * stays invisible until its range is painted. setData() takes the opposite path and stores one
 * typed byte in both the image and its cell. Range changes are announced by changedRows(), without
 * which a view would keep its old drawing.
 */
#include "k6/service/HexGridModel.h"

#include <QBrush>

#include <algorithm>

#include "k6/service/HexGridText.h"

namespace k6 {

QColor CellColourRgb(CellColour colour) {
    switch (colour) {
        case CellColour::Black:
            return QColor(0, 0, 0);
        case CellColour::Red:
            return QColor(255, 0, 0);
        case CellColour::Magenta:
            return QColor(245, 50, 210);
        case CellColour::Blue:
            return QColor(0, 0, 255);
        case CellColour::Orange:
            return QColor(245, 115, 10);
    }
    // Reached only for a value outside the enumerators, which a cast can produce; it then counts
    // as black.
    return QColor(0, 0, 0);
}

CellColour ColumnGroupColour(std::size_t address) {
    static constexpr CellColour kGroups[] = {CellColour::Red, CellColour::Magenta, CellColour::Blue,
                                             CellColour::Orange};
    // The remainder is the column and the division its group of four: address 0x1A gives 26 % 16 =
    // 10, then 10 / 4 = 2, which is Blue.
    return kGroups[(address % 16) / 4];
}

// Both arrays get their length from the image here and are never resized, so an address accepted
// by image_.contains() is used as their index without another check. The edit bounds are both
// inclusive.
HexGridModel::HexGridModel(ImageView image, std::size_t editFirst, std::size_t editLast, QObject* parent)
    : QAbstractTableModel(parent),
      image_(image),
      editFirst_(editFirst),
      editLast_(editLast),
      cells_(image.size(), kEmpty),
      colours_(image.size(), CellColour::Black) {}

int HexGridModel::rowCount(const QModelIndex& parent) const {
    // Rounds up so that a partly filled last row counts: 20 bytes give (20 + 15) / 16 = 2 rows.
    // Cells have no children, hence 0 below a valid parent.
    return parent.isValid() ? 0 : static_cast<int>((image_.size() + kColumns - 1) / kColumns);
}

int HexGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QModelIndex HexGridModel::indexOf(std::size_t address) const {
    if (!image_.contains(address)) return {};
    return index(static_cast<int>(address / kColumns), static_cast<int>(address % kColumns));
}

std::optional<std::size_t> HexGridModel::addressOf(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this) return std::nullopt;
    const std::size_t a =
        static_cast<std::size_t>(index.row()) * kColumns + static_cast<std::size_t>(index.column());
    // When the image size is no multiple of 16, the last row has cells past the image end. Their
    // indexes are valid for Qt but get no address, and so no data and no flags.
    if (!image_.contains(a)) return std::nullopt;
    return a;
}

QString HexGridModel::text(std::size_t address) const {
    // kEmpty is -1, outside the byte range, so a painted 0 shows as "00" while an unpainted cell
    // shows nothing.
    if (!image_.contains(address) || cells_[address] == kEmpty) return {};
    return HexByteText(static_cast<uint8_t>(cells_[address]));
}

CellColour HexGridModel::colour(std::size_t address) const {
    return image_.contains(address) ? colours_[address] : CellColour::Black;
}

QVariant HexGridModel::data(const QModelIndex& index, int role) const {
    const auto a = addressOf(index);
    if (!a) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return text(*a);
        case Qt::ForegroundRole:
            return QBrush(CellColourRgb(colours_[*a]));
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        case Qt::ToolTipRole:
            return toolTip_.isEmpty() ? QVariant() : QVariant(toolTip_);
        default:
            return {};
    }
}

QVariant HexGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) return QString::number(section, 16).toUpper();
    // A row is labelled with the address of its first cell: row 18 gives 18 * 16 = 288, shown as
    // "0120".
    return QStringLiteral("%1").arg(section * kColumns, 4, 16, QLatin1Char('0')).toUpper();
}

Qt::ItemFlags HexGridModel::flags(const QModelIndex& index) const {
    const auto a = addressOf(index);
    if (!a) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (*a >= editFirst_ && *a <= editLast_) f |= Qt::ItemIsEditable;
    return f;
}

bool HexGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const auto a = addressOf(index);
    // setData() can be called without asking flags() first, so the edit range is tested here too.
    if (role != Qt::EditRole || !a || *a < editFirst_ || *a > editLast_) return false;
    const std::optional<uint8_t> byte = CellTextValue(value.toString());
    // The image comes first: if the text is refused or the write fails, the cell keeps its old
    // byte and no signal goes out.
    if (!byte || !image_.setU8(*a, *byte)) return false;
    cells_[*a] = *byte;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    // Sent last, so a slot that reads the image or the cell already finds the new byte.
    emit edited(static_cast<int>(*a));
    return true;
}

// Reports whole rows because an address range is seldom a rectangle: 0x1E to 0x21 becomes rows 1
// and 2 in full. Both addresses must lie in the grid, with first not above last.
void HexGridModel::changedRows(std::size_t first, std::size_t last, const QList<int>& roles) {
    emit dataChanged(index(static_cast<int>(first / kColumns), 0),
                     index(static_cast<int>(last / kColumns), kColumns - 1), roles);
}

void HexGridModel::paint(long first, long last) {
    if (image_.size() == 0) return;
    // Signed arithmetic lets a caller pass bounds beyond either end: -5 to 3 paints 0 to 3, and a
    // range wholly outside leaves lo above hi.
    const long lo = std::max(first, 0L);
    const long hi = std::min(last, static_cast<long>(image_.size()) - 1);
    if (lo > hi) return;
    for (long a = lo; a <= hi; ++a) cells_[a] = image_.u8(static_cast<std::size_t>(a));
    changedRows(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi), {Qt::DisplayRole, Qt::EditRole});
}

void HexGridModel::resetColours() {
    std::fill(colours_.begin(), colours_.end(), CellColour::Black);
    if (!colours_.empty()) changedRows(0, colours_.size() - 1, {Qt::ForegroundRole});
}

std::optional<std::size_t> HexGridModel::colourByColumnGroup(long first, long count) {
    if (count <= 0 || image_.size() == 0) return std::nullopt;
    const long lo = std::max(first, 0L);
    // The end is worked out from the unclipped start, so clipping never lengthens the range: first
    // -2 with count 5 colours 0 to 2.
    const long hi = std::min(first + count - 1, static_cast<long>(image_.size()) - 1);
    if (lo > hi) return std::nullopt;
    for (long a = lo; a <= hi; ++a) colours_[a] = ColumnGroupColour(static_cast<std::size_t>(a));
    changedRows(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi), {Qt::ForegroundRole});
    return static_cast<std::size_t>(hi);
}

void HexGridModel::setColour(const std::vector<std::size_t>& addresses, CellColour colour) {
    // The bounds start inverted, so lo <= hi holds only after an address was accepted; an empty
    // list announces nothing. The addresses may come in any order and repeat, since one span from
    // lowest to highest is reported.
    std::size_t lo = SIZE_MAX, hi = 0;
    for (std::size_t a : addresses) {
        if (!image_.contains(a)) continue;
        colours_[a] = colour;
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    if (lo <= hi) changedRows(lo, hi, {Qt::ForegroundRole});
}

}  // namespace k6
