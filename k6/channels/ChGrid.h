#pragma once

#include <QColor>
#include <QTableView>

#include "k6/channels/ChGridModel.h"

#include <optional>

namespace k6 {

struct ChInfoDefinition;

// Colours of the channel grid; start-up sets them from the band boxes and [Setting] DefColor.
struct ChGridColorSet {
    QColor vhfFre{0, 0, 255};   // VhfFreColor: frequencies in the VHF acceptance range
    QColor uhfFre{192, 64, 0};  // UhfFreColor: every other frequency
    QColor gridDef{0, 0, 0};    // GridDefColor: text of an emptied cell
};
ChGridColorSet& ChGridColors();
// A Windows colour number (0x00BBGGRR) held as decimal text; nullopt when it is none.
std::optional<QColor> ColorFromColorNumberText(const QString& text);

inline const QColor kGridOuterColor{247, 247, 247};

// The channel grid vsfgGridCh, a view of its own ChGridModel. Row r (1..row count) is channel r
// and column i (1..N) shows ChTable column i; row 0 is the header and column 0 the labels. The
// accessors take these grid coordinates; cells outside the grid read as empty and ignore writes.
class ChGrid : public QTableView {
    Q_OBJECT
public:
    explicit ChGrid(QWidget* parent = nullptr);

    int channelRows() const { return cells_->rows(); }
    int dataCols() const { return cells_->cols(); }
    bool hasCell(int r, int c) const;

    QString cellText(int r, int c) const;
    void setCellText(int r, int c, const QString& text);
    QColor cellForeColor(int r, int c) const;
    void setCellForeColor(int r, int c, const QColor& color);
    // Empty text in the given colour, as setCellText with "" and setCellForeColor do.
    void emptyCell(int r, int c, const QColor& color);

    // Builds rows, labels, captions, widths and alignment from a definition (SetChGrid).
    void build(const ChInfoDefinition& def);

    // Channel r's cell in column c (both from 1) as the view's index; invalid for the header,
    // the labels and places outside the grid.
    QModelIndex cellIndex(int r, int c) const;
    // Where that cell shows in the viewport; empty when it is no cell.
    QRect cellRect(int r, int c) const { return visualRect(cellIndex(r, c)); }
    // Channel r's label and cells on the given background (a row highlight), or back on none.
    void setRowBackground(int r, const QColor& color);
    void clearRowBackgrounds();

    // The current cell in grid coordinates; no cell is current after setting the header, a
    // label or a place outside the grid, and then both read 0.
    void setCurrentGridCell(int r, int c);
    int currentGridRow() const { return currentIndex().row() + 1; }
    int currentGridColumn() const { return currentIndex().column() + 1; }

private:
    ChGridModel* cells_;
};

// Hides the floating tone box of the channel window, if one shows.
void HideToneBox();
void SetChannelGrid(ChGrid* grid);
ChGrid* ChannelGrid();

// Units of 10 Hz as MHz without trailing zeros: 14652500 → "146.525", 43000000 → "430".
QString FreqMHzText(qint32 units);

// The grid procedures of the channel memory; each works on the registered grid.
void ChInfoInitFace(QWidget* channelWindow);  // window caption (text 382), grid's outer colour
void SetChGrid();                             // builds the grid from ChInfo()
void ShowChTblGrid();                         // decodes the image, fills every channel row
void ChParaShow(int r);
void RxFreShow(int r);
void TxFreShow(int r);
void CtdcsDecShow(int r);
void CtdcsEncShow(int r);
void ChNameCharShow(int ch);  // the channel's name codes into its name cell
// Band boxes and limits from the image, the channel grid, then the settings pages.
void SoftDisplay();
// Empties channel ch (1..256) in table, image and grid and hides the tone box.
void DelOneChannel(int ch);
// Empties channels 1..128 when groupA is -1 and 129..256 when groupB is -1.
void InitChTable(int groupA, int groupB);

}  // namespace k6
