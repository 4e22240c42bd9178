#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <array>

#include "q4/channels/ChannelFields.h"
#include "q4/channels/ChannelRecord.h"

namespace q4 {

// The cell texts of the channel grid. Model row r is channel r + 1 and model column c is grid
// column c + 1; the header row and the label column (grid column 0) are the headers. The texts are
// part of the editor's state: an empty RX cell marks an empty channel, an empty TX cell a channel
// without a transmit frequency, an empty Decode cell a channel being created.
class ChannelGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ChannelGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Cells by channel 1-256 and grid column 1-14.
    QString cell(int n, int column) const;
    void setCell(int n, int column, const QString& text);
    bool isCellEmpty(int n, int column) const { return cell(n, column).isEmpty(); }
    // Empties columns 1-14 of row n.
    void clearRow(int n);

    QModelIndex indexOf(int n, int column) const { return index(n - 1, column - 1); }
    static int channelOf(const QModelIndex& index) { return index.row() + 1; }
    static int gridColumnOf(const QModelIndex& index) { return index.column() + 1; }

    // Rebuilds every row from RadioImage, normalising the image as it reads.
    void refreshFromImage();
    // The header texts follow the current language.
    void retranslate();

private:
    std::array<std::array<QString, kGridColumnCount - 1>, kChannelCount> cells_;
};

// The texts of columns 1-14 of channel n, read from RadioImage. An empty channel's record becomes
// 16 x 0xFF and gives empty texts; a channel without TX gets 0xFF in bytes 4-7 and 10-11; name
// bytes outside space..'z' become spaces.
std::array<QString, kGridColumnCount> ReadChannelRow(int n);

}  // namespace q4
