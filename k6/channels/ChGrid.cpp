/*
 * Shows the channel table in a grid view and empties channels. The grid is a registered one:
 * SetChannelGrid stores it, and the show procedures fetch it through ChannelGrid() and draw
 * nothing when there is none. A full refresh runs from the FLASH image into ChannelMemory and from
 * there, cell by cell, into the grid. The band limits must be current before frequencies are
 * drawn, because they pick the text colour.
 */
#include "k6/channels/ChGrid.h"
#include "k6/channels/ChannelViews.h"

#include <QHeaderView>
#include <QPointer>

#include "k6/channels/ChInfoDef.h"
#include "k6/channels/ChannelMemory.h"
#include "k6/channels/NameCodec.h"
#include "k6/link/Images.h"
#include "k6/link/LinkHost.h"
#include "k6/link/ReportError.h"
#include "k6/platform/Twips.h"
#include "k6/state/ProgramState.h"
#include "k6/texts/SoftFaceText.h"

#include <algorithm>

namespace k6 {
namespace {

constexpr int kTextChannelWindowCaption = 382;
constexpr qreal kGridFontPoints = 10.0;

// The QPointer turns null when the grid is destroyed, so ChannelGrid() then gives nullptr and the
// procedures below skip their drawing.
struct GridState {
    QPointer<ChGrid> grid;
    ChGridColorSet colors;
};

GridState& state() {
    return State().part<GridState>();
}

QFont gridFont(QFont f) {
    f.setPointSizeF(kGridFontPoints);
    return f;
}

// The grid's row labels and captions have a fixed width and height once the grid is built. The
// table asks its headers for their size hint at every change of its geometry, and a header
// answers by measuring up to 200 of its labels; a fixed side makes that answer irrelevant, so it
// is given without the measuring.
class FixedSideHeader : public QHeaderView {
public:
    // QTableView switches on clicking and highlighting only for the headers it creates itself; one
    // put in by hand has to do so here.
    FixedSideHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {
        // As the table's own headers.
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    // Minimum equal to maximum is the mark that setFixedWidth and setFixedHeight leave, so the
    // shortcut takes effect with build(); until then the normal measuring answers.
    QSize sizeHint() const override {
        if (orientation() == Qt::Vertical && minimumWidth() == maximumWidth()) return {minimumWidth(), 0};
        if (orientation() == Qt::Horizontal && minimumHeight() == maximumHeight())
            return {0, minimumHeight()};
        return QHeaderView::sizeHint();
    }
};

}  // namespace

ChGridColorSet& ChGridColors() {
    return state().colors;
}

// Red sits in the lowest byte: "16711680" is 0xFF0000 and gives pure blue. Blank text, a negative
// number or one above 0xFFFFFF gives nullopt.
std::optional<QColor> ColorFromColorNumberText(const QString& text) {
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok || n < 0 || n > 0xFFFFFF) return std::nullopt;
    return QColor(static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF),
                  static_cast<int>((n >> 16) & 0xFF));
}

// ---- ChGrid

ChGrid::ChGrid(QWidget* parent) : QTableView(parent), cells_(new ChGridModel(this)) {
    // The headers before the model, which each of them would otherwise take up again.
    setVerticalHeader(new FixedSideHeader(Qt::Vertical, this));
    setHorizontalHeader(new FixedSideHeader(Qt::Horizontal, this));
    setModel(cells_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Without this the style's own minimum could stretch rows and columns that the definition
    // makes smaller.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
}

bool ChGrid::hasCell(int r, int c) const {
    return cells_->hasCell(r, c);
}

QString ChGrid::cellText(int r, int c) const {
    return cells_->text(r, c);
}

void ChGrid::setCellText(int r, int c, const QString& text) {
    cells_->setText(r, c, text);
}

void ChGrid::emptyCell(int r, int c, const QColor& color) {
    cells_->setText(r, c, QString());
    cells_->setForeColor(r, c, color);
}

QColor ChGrid::cellForeColor(int r, int c) const {
    if (!cells_->hasCell(r, c)) return {};
    return cells_->foreColor(r, c).value_or(palette().color(QPalette::Text));
}

void ChGrid::setCellForeColor(int r, int c, const QColor& color) {
    cells_->setForeColor(r, c, color);
}

// Grid coordinates count the header and the labels as 0, the model does not: channel 5, column 2
// is index(4, 1).
QModelIndex ChGrid::cellIndex(int r, int c) const {
    return r >= 1 && c >= 1 ? cells_->index(r - 1, c - 1) : QModelIndex();
}

void ChGrid::setRowBackground(int r, const QColor& color) {
    cells_->setRowBackground(r, color);
}

void ChGrid::clearRowBackgrounds() {
    cells_->clearRowBackgrounds();
}

// An invalid index clears the current cell; its row and column of -1 then read back as 0.
void ChGrid::setCurrentGridCell(int r, int c) {
    setCurrentIndex(cellIndex(r, c));
}

// colWidths[0] belongs to the label column and colWidths[c] to data column c, which is section c -
// 1 of the header. The counts are clamped so that a definition cannot ask for more than
// kChannelCount rows or kChTableLastCol columns.
void ChGrid::build(const ChInfoDefinition& def) {
    const int rows = std::clamp(def.rowCount, 0, kChannelCount);
    const int cols = std::clamp(def.colCount, 0, kChTableLastCol);
    // Header sizes before the rows: each of them on a grid that already has its 256 rows lays
    // out the row labels again.
    verticalHeader()->setFixedWidth(std::max(1, Twips(def.colWidths[0])));
    horizontalHeader()->setFixedHeight(std::max(1, Twips(def.rowHeight)));
    verticalHeader()->setDefaultSectionSize(std::max(1, Twips(def.rowHeight)));
    // The cells start as emptied cells (text colour GridDefColor), which is how the start-up's
    // emptying of every channel leaves them.
    cells_->reset(rows, cols, def.captions(), ChGridColors().gridDef);
    // The headers lay their sections out anew on the reset: the widths come after it.
    for (int c = 1; c <= cols; ++c) setColumnWidth(c - 1, Twips(def.colWidths[static_cast<std::size_t>(c)]));
    viewport()->update();
    // A grid without cells has nothing to make current.
    if (rows > 0 && cols > 0) setCurrentGridCell(1, 1);
    setFont(gridFont(font()));
}

// ---- grid procedures

void HideToneBox() {
    emit ChannelViewSignals().toneBoxDropped();
}
void SetChannelGrid(ChGrid* grid) {
    state().grid = grid;
}
ChGrid* ChannelGrid() {
    return state().grid.data();
}

// The fraction is padded to five digits before its zeros are cut: 14600500 leaves 500, padded
// "00500", cut "005", giving "146.005". Unpadded it would read "146.5". Widening before the
// negation keeps the lowest qint32 from overflowing.
QString FreqMHzText(qint32 units) {
    const bool negative = units < 0;
    const qint64 magnitude = negative ? -static_cast<qint64>(units) : units;
    QString frac = QStringLiteral("%1").arg(magnitude % kUnitsPerMHz, 5, 10, QLatin1Char('0'));
    while (frac.endsWith(u'0')) frac.chop(1);
    QString text = QString::number(magnitude / kUnitsPerMHz);
    if (!frac.isEmpty()) text += u'.' + frac;
    return negative ? u'-' + text : text;
}

void ChInfoInitFace(QWidget* channelWindow) {
    if (channelWindow) channelWindow->setWindowTitle(SoftFaceText(kTextChannelWindowCaption));
    if (ChGrid* g = ChannelGrid()) {
        QPalette p = g->palette();
        p.setColor(QPalette::Window, kGridOuterColor);
        g->setPalette(p);
    }
}

void SetChGrid() {
    if (ChGrid* g = ChannelGrid()) g->build(ChInfo());
}

namespace {

// Whatever VHF does not accept gets the UHF colour, whether it lies in a band or not. With VH at
// 174 MHz the last VHF value is 17399750.
const QColor& bandColor(qint32 f) {
    return FreBandLimit().vhfAccepts(f) ? ChGridColors().vhfFre : ChGridColors().uhfFre;
}

}  // namespace

// Fills the option columns and the name from channel r's table row. The stored value is widened
// before the descriptor offset is added, so that a very large value cannot overflow in the sum.
void ChParaShow(int r) {
    ChGrid* g = ChannelGrid();
    if (!g || r < 1 || r > kChannelCount) return;
    const ChInfoDefinition& def = ChInfo();
    const auto& row = ChannelMemory().row(r);
    for (int i = kColFirstOption; i <= def.colCount; ++i) {
        if (i == kColName) {
            ChNameCharShow(r);
            continue;
        }
        // A value beyond the value texts shows whatever that descriptor row holds ("" when absent).
        const qint64 descRow =
            static_cast<qint64>(row[static_cast<std::size_t>(i)]) + kChInfoDescRowFirstText;
        g->setCellText(r, i,
                       descRow < kChInfoDescRows ? def.descriptor(i, static_cast<int>(descRow)) : QString());
    }
}

// Meant for channels that have a receive frequency: kNoFreq would come out as "-0.00001", so
// ShowChTblGrid blanks such rows itself and skips this call.
void RxFreShow(int r) {
    ChGrid* g = ChannelGrid();
    if (!g || r < 1 || r > kChannelCount) return;
    const qint32 f = ChannelMemory().row(r)[kColRx];
    g->setCellText(r, kColRx, FreqMHzText(f));
    g->setCellForeColor(r, kColRx, bandColor(f));
}

void TxFreShow(int r) {
    ChGrid* g = ChannelGrid();
    if (!g || r < 1 || r > kChannelCount) return;
    const qint32 f = ChannelMemory().row(r)[kColTx];
    if (f == kNoFreq) {
        g->setCellText(r, kColTx, QString());
        return;
    }
    g->setCellText(r, kColTx, FreqMHzText(f));
    g->setCellForeColor(r, kColTx, bandColor(f));
}

void CtdcsDecShow(int r) {
    ChGrid* g = ChannelGrid();
    if (!g || r < 1 || r > kChannelCount) return;
    g->setCellText(r, kColRxTone, ChannelMemory().rxTone(r));
}

// Depends on the transmit frequency as well as on the tone, so the cell needs redrawing after
// either changes.
void CtdcsEncShow(int r) {
    ChGrid* g = ChannelGrid();
    if (!g || r < 1 || r > kChannelCount) return;
    const bool noTx = ChannelMemory().row(r)[kColTx] == kNoFreq;
    g->setCellText(r, kColTxTone, noTx ? QString() : ChannelMemory().txTone(r));
}

void ChNameCharShow(int ch) {
    ChGrid* g = ChannelGrid();
    if (!g || ch < 1 || ch > kChTableRows) return;
    g->setCellText(ch, kColName, DecodeName(ChannelMemory().chNameDat[static_cast<std::size_t>(ch - 1)]));
}

// The signal goes out before table and cells change. The decode runs even without a grid, which
// keeps ChannelMemory in step with the image.
void ShowChTblGrid() {
    emit ChannelViewSignals().gridReloading();
    IicDatToChInfo();
    ChGrid* g = ChannelGrid();
    if (!g) return;
    const ChInfoDefinition& def = ChInfo();
    const int rows = std::min(def.rowCount, kChannelCount);
    for (int r = 1; r <= rows; ++r) {
        if (ChannelMemory().row(r)[kColRx] == kNoFreq) {
            for (int i = 1; i <= def.colCount; ++i) g->setCellText(r, i, QString());
            continue;
        }
        ChParaShow(r);
        RxFreShow(r);
        TxFreShow(r);
        CtdcsDecShow(r);
        CtdcsEncShow(r);
    }
}

// ShowFreRange has to come first: bandColor reads the limits it applies, and the rows would
// otherwise be coloured by the previous ones.
void SoftDisplay() {
    ShowFreRange();
    ShowChTblGrid();
    emit ChannelViewSignals().optionsReload();
}

// Clears the channel's table row, its record and name slot in the image, and its grid cells.
// Leaving the image untouched would bring the channel back at the next ShowChTblGrid, which
// decodes the image again.
void DelOneChannel(int ch) {
    if (ch < 1 || ch > kChannelCount) {
        ReportError(QStringLiteral("modChMem->DelOneChannel"));
        return;
    }
    auto& row = ChannelMemory().row(ch);
    row[kColTouched] = 1;
    row[kColRx] = kNoFreq;
    row[kColTx] = kNoFreq;

    FlashView().fill(ChRecordAddr(ch), kChRecordSize, ImageView::kErased);
    FlashView().fill(ChNameSlotAddr(ch), kChNameSlotSize, ImageView::kErased);
    // The second argument is the address of the last byte itself, hence the - 1.
    ShowFlashEdits(static_cast<int>(ChRecordAddr(ch)),
                   static_cast<int>(ChRecordAddr(ch) + kChRecordSize - 1));
    ShowFlashEdits(static_cast<int>(ChNameSlotAddr(ch)),
                   static_cast<int>(ChNameSlotAddr(ch) + kChNameSlotSize - 1));

    if (ChGrid* g = ChannelGrid())
        for (int i = 1; i <= ChInfo().colCount; ++i) g->emptyCell(ch, i, ChGridColors().gridDef);
    HideToneBox();
}

// Only -1 empties a group; another value leaves its channels alone, and both groups can be emptied
// in one call.
void InitChTable(int groupA, int groupB) {
    constexpr int kDeleteGroup = -1;
    if (groupA == kDeleteGroup)
        for (int ch = 1; ch <= kChGroupSize; ++ch) DelOneChannel(ch);
    if (groupB == kDeleteGroup)
        for (int ch = kChGroupSize + 1; ch <= kChannelCount; ++ch) DelOneChannel(ch);
}

}  // namespace k6
