/*
 * Backs the channel grid's view with sparse storage: a grid row gets its own array of cells only
 * at its first change, and until then its contents are worked out on demand. Reads of text and
 * text colour, whether through the accessors or through data and headerData, end in cellAt. Writes
 * check for a real change, take the row from writableRow, then let announce choose the signal.
 * Grid coordinates reserve row 0 and column 0 for headers, so crossing to a view index shifts by
 * one. Until reset has sized the storage, no cell exists and writes do nothing.
 */
#include "k6/channels/ChGridModel.h"

#include <QBrush>

#include "k6/channels/ChRecordCodec.h"

#include <algorithm>

namespace k6 {
namespace {

// Cells, captions and labels alike.
constexpr Qt::Alignment kCenter = Qt::AlignCenter;

// As a table item's default flags: editing itself is governed by the view's triggers.
constexpr Qt::ItemFlags kCellFlags = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled |
                                     Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsUserCheckable;

// Without checkIndex's warnings: views ask about invalid indexes in their ordinary work.
bool isCell(const ChGridModel* model, const QModelIndex& index) {
    // An index left over from a larger grid, or one of another model, fails here, so data, setData
    // and flags need no range test of their own.
    return index.isValid() && index.model() == model && index.row() < model->rows() &&
           index.column() < model->cols();
}

// Numbering restarts in the second group: row 128 reads "128 A" and row 129 reads "1 B".
QString channelLabel(int r) {
    return r <= kChGroupSize ? QStringLiteral("%1 A").arg(r) : QStringLiteral("%1 B").arg(r - kChGroupSize);
}

}  // namespace

void ChGridModel::reset(int rows, int cols, const QStringList& captions, const QColor& cellColor) {
    beginResetModel();
    rows_ = std::max(0, rows);
    cols_ = std::max(0, cols);
    cellColor_ = cellColor.rgba();
    // Emptied before resizing, because resize alone would keep old row arrays whose length fits
    // the previous column count.
    cells_.clear();
    cells_.resize(static_cast<std::size_t>(rows_) + 1);
    rowBackground_.assign(static_cast<std::size_t>(rows_) + 1, std::nullopt);
    // The caption row is made at once: left null, cellAt would treat row 0 as a channel and give
    // it a label.
    Cell* head = writableRow(0);
    for (int c = 1; c <= cols_; ++c) head[c].text = c < captions.size() ? captions[c] : QString();
    endResetModel();
}

// Bounds are inclusive because the headers take index 0. The corner (0, 0) belongs to neither
// header and is refused, which also keeps announce from signalling section -1.
bool ChGridModel::hasCell(int r, int c) const {
    return r >= 0 && c >= 0 && r <= rows_ && c <= cols_ && (r > 0 || c > 0);
}

// Returns a copy, so a read never creates a row. An unwritten row 130 gives "2 B" in the B colour
// at column 0 and an empty text in cellColor_ elsewhere.
ChGridModel::Cell ChGridModel::cellAt(int r, int c) const {
    if (!hasCell(r, c)) return {};
    if (const Cell* row = cells_[static_cast<std::size_t>(r)].get()) return row[c];
    if (c == 0) return {channelLabel(r), (r <= kChGroupSize ? kGroupAColor : kGroupBColor).rgba(), true};
    return {QString(), cellColor_, true};
}

// Requires r within 0..rows_, which the callers check first. The pointer covers cols_ + 1 cells
// and holds until the next reset.
ChGridModel::Cell* ChGridModel::writableRow(int r) {
    std::unique_ptr<Cell[]>& row = cells_[static_cast<std::size_t>(r)];
    if (!row) {
        auto made = std::make_unique<Cell[]>(static_cast<std::size_t>(cols_) + 1);
        if (r > 0)
            for (int c = 0; c <= cols_; ++c) made[static_cast<std::size_t>(c)] = cellAt(r, c);
        // Installed only after the fill: cellAt must still find the slot null to supply the label
        // and colours, or it would copy the blank new cells onto themselves.
        row = std::move(made);
    }
    return row.get();
}

void ChGridModel::announce(int r, int c, const QList<int>& roles) {
    if (r == 0)
        emit headerDataChanged(Qt::Horizontal, c - 1, c - 1);
    else if (c == 0)
        emit headerDataChanged(Qt::Vertical, r - 1, r - 1);
    else
        emit dataChanged(index(r - 1, c - 1), index(r - 1, c - 1), roles);
}

QString ChGridModel::text(int r, int c) const {
    return cellAt(r, c).text;
}

void ChGridModel::setText(int r, int c, const QString& text) {
    // Comparing before writing also saves memory: putting an empty text into an unwritten row
    // leaves it without an array.
    if (!hasCell(r, c) || cellAt(r, c).text == text) return;
    writableRow(r)[c].text = text;
    announce(r, c, {Qt::DisplayRole, Qt::EditRole});
}

std::optional<QColor> ChGridModel::foreColor(int r, int c) const {
    const Cell cell = cellAt(r, c);
    // The flag is needed because 0 is itself a valid QRgb, so the number alone could not mean "no
    // colour".
    if (!cell.foreSet) return std::nullopt;
    return QColor::fromRgba(cell.fore);
}

void ChGridModel::setForeColor(int r, int c, const QColor& color) {
    if (!hasCell(r, c)) return;
    if (const Cell cell = cellAt(r, c); cell.foreSet && cell.fore == color.rgba()) return;
    Cell& cell = writableRow(r)[c];
    cell.fore = color.rgba();
    cell.foreSet = true;
    announce(r, c, {Qt::ForegroundRole});
}

std::optional<QColor> ChGridModel::rowBackground(int r) const {
    if (r < 1 || r > rows_) return std::nullopt;
    const std::optional<QRgb>& back = rowBackground_[static_cast<std::size_t>(r)];
    if (!back) return std::nullopt;
    return QColor::fromRgba(*back);
}

// Highlights live apart from the cells, so colouring a row does not allocate its array.
void ChGridModel::setRowBackground(int r, const QColor& color) {
    if (r < 1 || r > rows_) return;
    std::optional<QRgb>& back = rowBackground_[static_cast<std::size_t>(r)];
    // An empty optional equals no colour, so a first highlight always passes this test.
    if (back == color.rgba()) return;
    back = color.rgba();
    emit headerDataChanged(Qt::Vertical, r - 1, r - 1);
    // Without columns, cols_ - 1 would ask for an index at column -1.
    if (cols_ > 0) emit dataChanged(index(r - 1, 0), index(r - 1, cols_ - 1), {Qt::BackgroundRole});
}

void ChGridModel::clearRowBackgrounds() {
    for (int r = 1; r <= rows_; ++r) {
        std::optional<QRgb>& back = rowBackground_[static_cast<std::size_t>(r)];
        if (!back) continue;
        back.reset();
        emit headerDataChanged(Qt::Vertical, r - 1, r - 1);
        if (cols_ > 0) emit dataChanged(index(r - 1, 0), index(r - 1, cols_ - 1), {Qt::BackgroundRole});
    }
}

int ChGridModel::rowCount(const QModelIndex& parent) const {
    // Table cells have no children, so a valid parent has to report zero.
    return parent.isValid() ? 0 : rows_;
}

int ChGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols_;
}

// Shared by cells and headers, which is how a highlight reaches a channel's label too; captions
// get none, as rowBackground refuses row 0.
QVariant ChGridModel::roleData(int r, int c, int role) const {
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return text(r, c);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(kCenter);
        case Qt::ForegroundRole:
            if (const auto color = foreColor(r, c)) return QBrush(*color);
            return {};
        case Qt::BackgroundRole:
            if (const auto color = rowBackground(r)) return QBrush(*color);
            return {};
        default:
            return {};
    }
}

QVariant ChGridModel::data(const QModelIndex& index, int role) const {
    if (!isCell(this, index)) return {};
    return roleData(index.row() + 1, index.column() + 1, role);
}

bool ChGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!isCell(this, index)) return false;
    if (role != Qt::EditRole && role != Qt::DisplayRole) return false;
    setText(index.row() + 1, index.column() + 1, value.toString());
    // True even when the text was already the same; setText then simply emits nothing.
    return true;
}

QVariant ChGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical section 4 becomes grid cell (5, 0) and horizontal section 4 becomes (0, 5).
    const int r = orientation == Qt::Vertical ? section + 1 : 0;
    const int c = orientation == Qt::Horizontal ? section + 1 : 0;
    if (section < 0 || !hasCell(r, c)) return {};
    return roleData(r, c, role);
}

Qt::ItemFlags ChGridModel::flags(const QModelIndex& index) const {
    if (!isCell(this, index)) return {};
    return kCellFlags;
}

}  // namespace k6
