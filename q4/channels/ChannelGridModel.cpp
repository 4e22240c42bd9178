/*
 * Holds the cell texts that the table view shows and rebuilds them from the radio image.
 * ReadChannelRow turns one record into texts and tidies the record on the way; refreshFromImage
 * does this for the whole grid and then notifies the view. Setting or clearing cells changes texts
 * only, so the caller must update the record itself. Channels and grid columns count from 1 here,
 * while model indexes count from 0.
 */
#include "q4/channels/ChannelGridModel.h"

#include <algorithm>

#include "q4/channels/ChannelTexts.h"
#include "q4/channels/ToneCodes.h"

namespace q4 {
namespace {

constexpr int kModelColumns = kGridColumnCount - 1;
const QString kMoreText = QStringLiteral(">>");

std::span<const uint8_t, 4> Bcd(std::span<uint8_t, kChannelRecordSize> rec, int at) {
    return std::span<const uint8_t, 4>(rec.data() + at, 4);
}

}  // namespace

std::array<QString, kGridColumnCount> ReadChannelRow(int n) {
    std::array<QString, kGridColumnCount> row;
    row[kColLabel] = ChannelLabel(n);
    auto rec = ChannelRecordBytes(n);
    const Frequency10Hz rx = ReadFrequencyBcd(Bcd(rec, kRecRxFreq));
    // The RX frequency alone decides whether a channel exists: without one, whatever else the
    // record holds is erased and just the label is returned.
    if (rx.isNone()) {
        EraseChannelRecord(n);
        return row;
    }
    row[kColRxFreq] = FormatFrequency(rx);
    row[kColDecode] = DecodeToneCode(rec[kRecDecodeTone], rec[kRecDecodeTone + 1]);
    const Frequency10Hz tx = ReadFrequencyBcd(Bcd(rec, kRecTxFreq));
    if (!tx.isNone()) {
        row[kColTxFreq] = FormatFrequency(tx);
        row[kColEncode] = DecodeToneCode(rec[kRecEncodeTone], rec[kRecEncodeTone + 1]);
    } else {
        // Leftover TX or tone bytes are overwritten, so the record agrees with the blank TX and
        // Encode cells.
        std::fill_n(rec.begin() + kRecTxFreq, 4, uint8_t{0xFF});
        rec[kRecEncodeTone] = rec[kRecEncodeTone + 1] = 0xFF;
    }
    // The Name column lies inside this range but has no option field, so the lookup skips it and
    // it is filled separately below.
    for (int column = kColTxPower; column <= kColScrambler; ++column)
        if (const ChannelField* field = FieldOfColumn(column)) row[column] = FieldText(*field, n);
    row[kColName] = GetChannelName(n);
    row[kColMore] = kMoreText;
    return row;
}

ChannelGridModel::ChannelGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int ChannelGridModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent must report 0.
    return parent.isValid() ? 0 : kChannelCount;
}

int ChannelGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kModelColumns;
}

QVariant ChannelGridModel::data(const QModelIndex& index, int role) const {
    // Rejects an index that is out of range or belongs to another model before it is used on the
    // array.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    if (role == Qt::DisplayRole) return cells_[index.row()][index.column()];
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

QVariant ChannelGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical)
        return section >= 0 && section < kChannelCount ? ChannelLabel(section + 1) : QVariant();
    if (section < 0 || section >= kModelColumns) return {};
    // Section 0 is the RX column; adding 1 skips the label column's text at the front of the list.
    return ChannelGridHeaderTexts().value(section + 1);
}

Qt::ItemFlags ChannelGridModel::flags(const QModelIndex& index) const {
    // Cells are edited only through the floating editors.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QString ChannelGridModel::cell(int n, int column) const {
    // Outside the grid the answer is an empty text, so isCellEmpty reports true there.
    if (n < 1 || n > kChannelCount || column < 1 || column >= kGridColumnCount) return {};
    return cells_[n - 1][column - 1];
}

void ChannelGridModel::setCell(int n, int column, const QString& text) {
    if (n < 1 || n > kChannelCount || column < 1 || column >= kGridColumnCount) return;
    QString& c = cells_[n - 1][column - 1];
    // An unchanged text sends no signal, which spares the view needless updates.
    if (c == text) return;
    c = text;
    const QModelIndex i = indexOf(n, column);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

void ChannelGridModel::clearRow(int n) {
    // Runs through setCell, so the view is told about each cell that really held a text.
    for (int column = 1; column < kGridColumnCount; ++column) setCell(n, column, {});
}

void ChannelGridModel::refreshFromImage() {
    for (int n = 1; n <= kChannelCount; ++n) {
        const auto row = ReadChannelRow(n);
        // The row has 15 entries with the label first; skipping it leaves the 14 that fit the
        // stored row.
        std::copy(row.begin() + 1, row.end(), cells_[n - 1].begin());
    }
    // The cells are written directly, without setCell, so this one signal for the whole grid is
    // what makes the view update.
    emit dataChanged(index(0, 0), index(kChannelCount - 1, kModelColumns - 1), {Qt::DisplayRole});
}

void ChannelGridModel::retranslate() {
    // Header texts are fetched on demand, so the signal is enough for them. Cell texts stay in the
    // language they were written in until they are set again or the grid is refreshed.
    emit headerDataChanged(Qt::Horizontal, 0, kModelColumns - 1);
}

}  // namespace q4
