/*
 * Shows the encode and decode entries in two tabbed grids and edits them through one floating
 * editor per grid. Load fills the cells from the image. A click or digit goes through eventFilter
 * and EditTwoToneCell to open the editor, whose commit reaches Committed, which rewrites the row
 * by the rules of CommitTwoTone; Save then writes the cells back. Index 0 is encode and 1 is
 * decode in the grids, editors and constant tables alike.
 */
#include "q4/signalling/TwoTonePage.h"
#include "q4/signalling/OptionGrid.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include "q4/channels/FloatingCellEditor.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/platform/Twips.h"

namespace q4 {
namespace {

constexpr int kColumns = 4;

// A header cell: fixed text, string-table text, fixed text ("A", "Tone", "[Hz]").
struct Head {
    const char* before;
    int id;
    const char* after;
};
constexpr Head kHeads[2][kColumns] = {
    {{"", 1048, ""}, {"A", 1695, "[Hz]"}, {"B", 1695, "[Hz]"}, {"", 1696, ""}},
    {{"", 1048, ""}, {"A", 1695, "[Hz]"}, {"B", 1695, "[Hz]"}, {"", 1698, "[Hz]"}},
};
constexpr int kTabCaptions[2] = {1212, 1211};
constexpr int kEntries[2] = {kTwoToneEncodeEntries, kTwoToneDecodeEntries};

TwoToneGrid Kind(int grid) {
    return grid == 0 ? TwoToneGrid::Encode : TwoToneGrid::Decode;
}

QTableWidget* BuildGrid(QWidget* parent, int grid) {
    // Row 0 holds the headings, so entry r sits in grid row r, while its label counts from 0:
    // entry 1 is labelled "0".
    const int rows = kEntries[grid] + 1;
    QTableWidget* table = NewOptionGrid(parent, rows, kColumns);
    const int rowHeight = table->verticalHeader()->defaultSectionSize();
    auto fixedCell = [&](int row, int col, const QString& text) { SetFixedCell(table, row, col, text); };
    for (int c = 0; c < kColumns; ++c) {
        const Head& h = kHeads[grid][c];
        fixedCell(0, c, QString::fromLatin1(h.before) + Text(h.id) + QString::fromLatin1(h.after));
    }
    for (int r = 1; r < rows; ++r) {
        fixedCell(r, 0, QString::number(r - 1));
        for (int c = 1; c < kColumns; ++c) GridItem(table, r, c);
    }
    // The grid is as tall as its rows; the label column takes a tenth, the others three tenths
    // each, unless a heading of this language needs more.
    const int frame = 2 * table->frameWidth();
    const int inner = Twips(5325) - frame;
    const QFontMetrics fm = table->fontMetrics();
    const int pad = 12;
    const int label = std::max(inner / 10, fm.horizontalAdvance(table->item(0, 0)->text()) + pad);
    int data = (inner - label) / 3;
    // The data columns share one width, that of the widest heading if it exceeds a third of the
    // space left.
    for (int c = 1; c < kColumns; ++c)
        data = std::max(data, fm.horizontalAdvance(table->item(0, c)->text()) + pad);
    table->setColumnWidth(0, label);
    for (int c = 1; c < kColumns; ++c) table->setColumnWidth(c, data);
    // The scroll bars are off, so the fixed size must take in every row and column or cells would
    // be out of reach.
    table->setFixedSize(label + 3 * data + frame, rowHeight * rows + frame);
    table->setCurrentCell(1, 1);
    return table;
}

}  // namespace

TwoTonePage::TwoTonePage(QFrame* page) : QObject(page) {
    Tab2T = new QTabWidget(page);
    for (int g = 0; g < 2; ++g) {
        auto* tab = new QWidget;
        Tab2T->addTab(tab, Text(kTabCaptions[g]));
        Grid2Tone[g] = BuildGrid(tab, g);
    }
    // The grids sit a little below the tabs; the tab control grows where they need more room.
    const int tabBar = Tab2T->tabBar()->sizeHint().height();
    const int top = std::max(Twips(120), Twips(480) - tabBar);
    const QSize need = Grid2Tone[0]->size().expandedTo(Grid2Tone[1]->size());
    const int margin = Twips(240);
    Tab2T->setGeometry(Twips(480), Twips(240), std::max(Twips(5775), margin + need.width() + margin + 4),
                       std::max(Twips(4095), tabBar + top + need.height() + margin));
    for (int g = 0; g < 2; ++g) {
        Grid2Tone[g]->move(margin, top);
        Txt2T[g] = new FloatingCellEditor(Grid2Tone[g], FloatingCellEditor::Kind::Text);
        // Installed after the editor's own filters, so the column rule runs before it opens.
        Grid2Tone[g]->installEventFilter(this);
        // Mouse events arrive at the viewport and keys at the table itself, so both are watched.
        Grid2Tone[g]->viewport()->installEventFilter(this);
        connect(Txt2T[g], &FloatingCellEditor::committed, this,
                [this, g](int row, int col, const QString& old) { Committed(g, row, col, old); });
        connect(Txt2T[g], &FloatingCellEditor::enterCommitted, this,
                [this, g](int row, int col) { EnterMove(g, true, row, col); });
        connect(Txt2T[g], &FloatingCellEditor::gridEnterPressed, this,
                [this, g](int row, int col) { EnterMove(g, false, row, col); });
    }
    // Choosing the other tab is leaving the editor: what it holds is committed first.
    connect(Tab2T->tabBar(), &QTabBar::tabBarClicked, this, [this] { CommitOpenEditors(); });
}

int TwoTonePage::GridOf(QObject* watched) const {
    for (int g = 0; g < 2; ++g)
        if (watched == Grid2Tone[g] || watched == Grid2Tone[g]->viewport()) return g;
    return -1;
}

TwoToneRow TwoTonePage::Row(int grid, int row) const {
    TwoToneRow cells;
    for (int c = 0; c < 3; ++c)
        if (const QTableWidgetItem* item = Grid2Tone[grid]->item(row, c + 1)) cells[c] = item->text();
    return cells;
}

void TwoTonePage::SetRow(int grid, int row, const TwoToneRow& cells) {
    for (int c = 0; c < 3; ++c) GridItem(Grid2Tone[grid], row, c + 1)->setText(cells[c]);
}

void TwoTonePage::Load() {
    // Done first, so that a text typed before the load cannot be committed over the new cells.
    for (FloatingCellEditor* editor : Txt2T)
        if (editor->IsOpen()) editor->Cancel();
    const ImageView image = RadioView();
    for (int r = 1; r <= kTwoToneEncodeEntries; ++r) SetRow(0, r, LoadEncodeRow(image, r));
    for (int r = 1; r <= kTwoToneDecodeEntries; ++r) SetRow(1, r, LoadDecodeRow(image, r));
}

void TwoTonePage::Save() {
    // Row reads the cells, not the text box, so an open edit has to be committed before storing.
    CommitOpenEditors();
    const ImageView image = RadioView();
    // Every entry is written, edited or not, so tones that loading moved to a limit and gaps it
    // cleared are stored that way.
    for (int r = 1; r <= kTwoToneEncodeEntries; ++r) StoreEncodeRow(image, r, Row(0, r));
    for (int r = 1; r <= kTwoToneDecodeEntries; ++r) StoreDecodeRow(image, r, Row(1, r));
}

void TwoTonePage::CommitOpenEditors() {
    for (FloatingCellEditor* editor : Txt2T)
        if (editor->IsOpen()) editor->Commit();
}

void TwoTonePage::EditTwoToneCell(int grid) {
    QTableWidget* table = Grid2Tone[grid];
    const int row = table->currentRow();
    const int col = table->currentColumn();
    // Covers the heading row, the label column and a grid with no current cell, where both are -1.
    if (row < 1 || col < 1) return;
    const int opens = OpenColumn(Kind(grid), Row(grid, row), col);
    if (opens != col) {
        // Open takes no position and works on the current cell, so that cell moves first; the
        // filter and length below follow opens rather than col.
        table->setCurrentCell(row, opens);
        table->setFocus(Qt::OtherFocusReason);
    }
    Txt2T[grid]->SetKeyFilter(EditorKeys(Kind(grid), opens), false, EditorMaxLength(Kind(grid), opens));
    Txt2T[grid]->Open();
    // "-" is no text to edit; left empty it stays "-".
    if (Txt2T[grid]->OldText() == kNoTone) Txt2T[grid]->TextBox()->clear();
}

void TwoTonePage::Committed(int grid, int row, int col, const QString& old) {
    // By now the cell holds the new text, so cells[col - 1] is the typed one and old comes from
    // the editor. The whole row is written back because a commit may change the neighbouring
    // cells.
    const TwoToneRow cells = Row(grid, row);
    SetRow(grid, row, CommitTwoTone(Kind(grid), cells, col, cells[col - 1], old));
}

void TwoTonePage::EnterMove(int grid, bool editorOpen, int row, int col) {
    QTableWidget* table = Grid2Tone[grid];
    const GridCell to = TwoToneEnterMove(Kind(grid), editorOpen, {row, col}, table->rowCount() - 1);
    table->setCurrentCell(to.row, to.col);
    table->setFocus(Qt::OtherFocusReason);
}

bool TwoTonePage::eventFilter(QObject* watched, QEvent* event) {
    const int g = GridOf(watched);
    if (g < 0) return false;
    QTableWidget* table = Grid2Tone[g];
    // The press has already moved the current cell, so the release acts on that cell rather than
    // on the event's position.
    if (event->type() == QEvent::MouseButtonRelease && watched == table->viewport()) {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        // Each index is raised to at least 1: a click on heading (0, 2) goes to (1, 2), and no
        // editor opens.
        if (table->currentRow() < 1 || table->currentColumn() < 1) {
            // The label row and column are never current.
            table->setCurrentCell(std::max(table->currentRow(), 1), std::max(table->currentColumn(), 1));
            return true;
        }
        EditTwoToneCell(g);
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == table && !Txt2T[g]->IsOpen()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        // Keys such as the arrows and Enter carry no printable character and, like Ctrl and Alt
        // combinations, go on to the other filters and the table.
        if (typed.size() != 1 || !typed.front().isPrint() ||
            key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        // Digits open the editor with that digit; other characters do nothing on the grid.
        const QChar c = typed.front();
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            EditTwoToneCell(g);
            // EditTwoToneCell opens nothing when a heading is current, so the digit is entered
            // only into an open editor, where it replaces the text.
            if (Txt2T[g]->IsOpen()) {
                Txt2T[g]->TextBox()->setText(QString(c));
                Txt2T[g]->TextBox()->setCursorPosition(1);
            }
        }
        // Taking the key here keeps the table from starting its own search or cell editing.
        return true;
    }
    return false;
}

}  // namespace q4
