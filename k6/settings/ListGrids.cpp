/*
 * Builds the editable settings lists and moves their cells to and from the flash image. A
 * confirmed entry goes from the delegate's setModelData into the table item, then through
 * AfterEdit to the write-back of its grid, which stores it through FlashView(). Rows are 0-based
 * inside Qt but 1-based in cellText, setCellText, AfterEdit and the write-backs, while column
 * numbers are the same in both. The write-backs do nothing while SettingsData().loading() is true.
 * A command that reads the image has to call CommitOpenEditors first, because text in an open
 * editor has not reached the image yet.
 */
#include "k6/settings/ListGrids.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "k6/channels/NameCodec.h"
#include "k6/link/Images.h"
#include "k6/platform/GridEditors.h"
#include "k6/platform/Twips.h"
#include "k6/settings/SettingsState.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

constexpr qreal kGridFontPoints = 10.0;
constexpr int kRadioRowTwips = 260, kPhoneBookRowTwips = 280, kTwoToneRowTwips = 260;
constexpr int kFrameMargin = 6;

// The number of elements here sets the number of columns, and element 0 describes the label
// column. Grid and delegate keep only spans of these arrays, so the arrays need static storage.
constexpr ListGridColumn kRadioColumns[] = {{CellEditor::None}, {CellEditor::List, &RadioChList}};
constexpr ListGridColumn kPhoneBookColumns[] = {{CellEditor::None}, {CellEditor::Text}, {CellEditor::Text}};
// The two-tone load and write-back loop over columns 1 to 5, so this array has to keep six
// elements.
constexpr ListGridColumn kTwoToneColumns[] = {
    {CellEditor::None},
    {CellEditor::Text},
    {CellEditor::List, &TwoToneTimeList},
    {CellEditor::Text},
    {CellEditor::List, &TwoToneTimeList},
    {CellEditor::List, &TwoToneIntervalList},
};

// Opens a list or a text box over the cell by the column's editor. A pick from the opened list
// ends the edit at once, as the grid's drop-down does; arrow keys and typing only move in it.
// The committed entry goes to AfterEdit with the cell the editor was opened for: by the time
// the view has handled Tab or a click, its current cell is another one.
class CellDelegate : public QStyledItemDelegate {
public:
    // The grid is the delegate's parent and so deletes it; a view does not take ownership of its
    // delegate.
    CellDelegate(std::span<const ListGridColumn> columns, SettingsListGrid* grid)
        : QStyledItemDelegate(grid), columns_(columns), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // The grid takes its column count from the same span, so a column of the model has its
        // element here.
        const ListGridColumn& column = columns_[static_cast<std::size_t>(index.column())];
        if (column.editor != CellEditor::List)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* list = new GridListEditor(parent);
        list->addItems(column.list());
        // createEditor is const, but emitting the delegate's signals needs a non-const object.
        auto* self = const_cast<CellDelegate*>(this);
        connect(list, &GridListEditor::picked, self, [self, list] {
            // The commit has to come before the close, since the view finds the cell through the
            // editor that is still open.
            emit self->commitData(list);
            emit self->closeEditor(list, QAbstractItemDelegate::NoHint);
        });
        return list;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            // A cell text that is not in the list gives -1, so the list opens without a choice,
            // and setModelData then leaves the cell as it is.
            list->setCurrentIndex(static_cast<int>(list->findText(index.data().toString())));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            if (list->currentIndex() < 0) return;  // nothing chosen: no edit
            model->setData(index, list->currentText());
        } else {
            QStyledItemDelegate::setModelData(editor, model, index);
        }
        // The model already holds the new text here, which the write-backs need because they read
        // it through cellText. Model row 0 goes out as entry 1.
        emit grid_->AfterEdit(index.row() + 1, index.column());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Once the edit has been ended here the base filter is skipped, and false still lets the
        // event reach the editor.
        if (EndEditOnLeaving(*this, watched, event)) return false;
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    std::span<const ListGridColumn> columns_;
    SettingsListGrid* grid_;
};

// A frame that already has a grid layout keeps it with its margins and contents; the margins are
// set only for a layout made here.
void putIntoFrame(QGroupBox* frame, QWidget* grid, int row, int col) {
    auto* layout = qobject_cast<QGridLayout*>(frame->layout());
    if (!layout) {
        layout = new QGridLayout(frame);
        layout->setContentsMargins(kFrameMargin, kFrameMargin, kFrameMargin, kFrameMargin);
    }
    grid->setParent(frame);
    // Row span -1 stretches the cell to the layout's bottom edge, and the alignment holds the
    // fixed-size grid in its top left corner.
    layout->addWidget(grid, row, col, -1, 1, Qt::AlignTop | Qt::AlignLeft);
}

}  // namespace

// Only family and size are replaced; weight, style and the rest carry over from the fallback.
QFont ListGridFont(const QFont& fallback) {
    QFont f = fallback;
    // The grids' own face where the system has it, the window's face where it has not.
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), fallback.family()});
    f.setPointSizeF(kGridFontPoints);
    return f;
}

// ---- SettingsListGrid

SettingsListGrid::SettingsListGrid(const GridHeadTable& head, int entries, int rowHeightTwips,
                                   std::span<const ListGridColumn> columns, QWidget* parent)
    : QTableWidget(parent), columns_(columns) {
    // The header table holds a block for each language: one string with the titles joined by '|',
    // then the column widths in twips. With b as the block's start, a six-column grid reads its
    // widths from b + 1 to b + 6.
    const int b = GridHeadBlock(CurrentLanguage());
    const QStringList titles = head[static_cast<std::size_t>(b)].split(QLatin1Char('|'));
    const int cols = static_cast<int>(columns.size());
    setColumnCount(cols);
    setRowCount(entries);
    verticalHeader()->hide();
    // Lowered so that the style's own minimum cannot make the rows higher than the height asked
    // for.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(Twips(rowHeightTwips));
    horizontalHeader()->setFixedHeight(Twips(rowHeightTwips));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);  // a bold title would not fit its column
    setFont(ListGridFont(font()));
    horizontalHeader()->setFont(font());
    for (int c = 0; c < cols; ++c) {
        // A title string with too few parts leaves the remaining columns with an empty title.
        auto* title = new QTableWidgetItem(c < titles.size() ? titles[c] : QString());
        setHorizontalHeaderItem(c, title);
        setColumnWidth(c, Twips(head[static_cast<std::size_t>(b + 1 + c)].toInt()));
    }
    // Each cell gets its item now, because setCellText skips a cell that has none and a loaded
    // text would be lost.
    for (int r = 0; r < entries; ++r)
        for (int c = 0; c < cols; ++c) {
            auto* cell = new QTableWidgetItem(c == 0 ? QString::number(r + 1) : QString());
            cell->setTextAlignment(Qt::AlignCenter);
            if (columns[static_cast<std::size_t>(c)].editor == CellEditor::None) {
                // With only ItemIsEnabled left, the label can be neither selected nor edited but
                // is not drawn greyed.
                cell->setFlags(Qt::ItemIsEnabled);
                cell->setBackground(palette().button());
            }
            setItem(r, c, cell);
        }
    setItemDelegate(new CellDelegate(columns, this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Column 1 is the first one after the entry numbers.
    setCurrentCell(0, 1);
}

// Entry 1 reads model row 0. A cell outside the grid gives an empty string, which a caller cannot
// tell from an empty cell.
QString SettingsListGrid::cellText(int r, int c) const {
    const QTableWidgetItem* it = item(r - 1, c);
    return it ? it->text() : QString();
}

void SettingsListGrid::setCellText(int r, int c, const QString& text) {
    // This bypasses the delegate, so AfterEdit is not emitted and a write-back can refresh its own
    // row without being called again.
    if (QTableWidgetItem* it = item(r - 1, c)) it->setText(text);
}

int SettingsListGrid::naturalWidth() const {
    // The scroll bar is counted even while it is not shown. With a frame of 1, a bar of 17 and
    // columns of 40 and 100, the width is 2 + 17 + 140 = 159.
    int w = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < columnCount(); ++c) w += columnWidth(c);
    return w;
}

void SettingsListGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Tab and Shift+Tab end the entry and move to the next cell without opening its editor:
    // an editor the user has not typed into must not store its cell when a command commits it.
    if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) {
        QTableWidget::closeEditor(editor, hint);
        return;
    }
    // Passing the hint on would make the base class open the next cell's editor.
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // The step is taken from the current index, which is still the edited cell at this point.
    const QModelIndex next =
        moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
    if (next.isValid()) setCurrentIndex(next);
}

void SettingsListGrid::CommitOpenEditor() {
    if (state() != QAbstractItemView::EditingState) return;
    // For a cell being edited, indexWidget returns the delegate's editor.
    QWidget* editor = indexWidget(currentIndex());
    if (!editor) return;
    // Runs the delegate's setModelData, so AfterEdit and a connected write-back have finished
    // before the editor closes.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// ---- SettingsListGrids

SettingsListGrids::SettingsListGrids(QGroupBox* radioFrame, QGroupBox* phoneBookFrame,
                                     QGroupBox* twoToneFrame, QGroupBox* hiddenTwoToneFrame, QObject* owner)
    : QObject(owner) {
    vsfgGridTwoTone[0] =
        new SettingsListGrid(TwoToneHead(), kTwoToneCount, kTwoToneRowTwips, kTwoToneColumns);
    vsfgGridTwoTone[1] =
        new SettingsListGrid(TwoToneHead(), kTwoToneCount, kTwoToneRowTwips, kTwoToneColumns);
    vsfgGridRadio = new SettingsListGrid(RadioChHead(), kRadioChCount, kRadioRowTwips, kRadioColumns);
    vsfgGridPhoneBook =
        new SettingsListGrid(PhoneBookHead(), kPhoneBookEntries, kPhoneBookRowTwips, kPhoneBookColumns);
    // The grids' sizes on their pages; never narrower than their columns.
    const auto size = [](SettingsListGrid* grid, int widthTwips, int heightTwips) {
        // If Twips(widthTwips) gives 500 but columns, frame and bar need 520, the grid becomes 520
        // wide.
        grid->setFixedSize(std::max(grid->naturalWidth(), Twips(widthTwips)), Twips(heightTwips));
    };
    size(vsfgGridTwoTone[0], 7500, 6720);
    size(vsfgGridTwoTone[1], 7500, 6720);
    size(vsfgGridRadio, 2130, 2370);
    size(vsfgGridPhoneBook, 4470, 6900);
    putIntoFrame(twoToneFrame, vsfgGridTwoTone[0], 0, 0);
    putIntoFrame(hiddenTwoToneFrame, vsfgGridTwoTone[1], 0, 0);
    // Column 100 lies to the right of any lower column the frame's layout already uses.
    putIntoFrame(radioFrame, vsfgGridRadio, 0, 100);
    putIntoFrame(phoneBookFrame, vsfgGridPhoneBook, 0, 0);
    // Grid 1 also gets no AfterEdit connection, and ShowTwoTone and CommitOpenEditors work on grid
    // 0 alone.
    vsfgGridTwoTone[1]->setEditTriggers(QAbstractItemView::NoEditTriggers);

    connect(vsfgGridRadio, &SettingsListGrid::AfterEdit, this, &SettingsListGrids::vsfgGridRadio_AfterEdit);
    connect(vsfgGridPhoneBook, &SettingsListGrid::AfterEdit, this,
            &SettingsListGrids::vsfgGridPhoneBook_AfterEdit);
    connect(vsfgGridTwoTone[0], &SettingsListGrid::AfterEdit, this,
            &SettingsListGrids::vsfgGridTwoTone_AfterEdit);
}

void SettingsListGrids::CommitOpenEditors() {
    for (SettingsListGrid* grid : {vsfgGridRadio, vsfgGridPhoneBook, vsfgGridTwoTone[0]})
        grid->CommitOpenEditor();
}

void SettingsListGrids::ShowPhoneBook() {
    const ImageView flash = FlashView();
    for (int r = 1; r <= kPhoneBookEntries; ++r) {
        vsfgGridPhoneBook->setCellText(r, 1, PhoneBookCallIdShow(flash, r));
        vsfgGridPhoneBook->setCellText(r, 2, PhoneBookNameShow(flash, r));
    }
}

void SettingsListGrids::ShowTwoTone() {
    for (int r = 1; r <= kTwoToneCount; ++r) {
        const TwoToneCells cells = LoadTwoToneEntry(FlashView(), r);
        // Element c belongs to column c; element 0 is passed over because that column shows the
        // entry number.
        for (int c = 1; c <= 5; ++c)
            vsfgGridTwoTone[0]->setCellText(r, c, cells[static_cast<std::size_t>(c)]);
    }
}

void SettingsListGrids::ShowRadioCh() {
    for (int r = 1; r <= kRadioChCount; ++r) vsfgGridRadio->setCellText(r, 1, RadioChText(FlashView(), r));
}

void SettingsListGrids::vsfgGridRadio_AfterEdit(int r, int c) {
    // Without the range test, a row outside the list would read as empty text and be stored.
    if (SettingsData().loading() || c != 1 || r < 1 || r > kRadioChCount) return;
    StoreRadioCh(FlashView(), r, vsfgGridRadio->cellText(r, 1));
    ShowSettingsBytes();
}

void SettingsListGrids::vsfgGridPhoneBook_AfterEdit(int r, int c) {
    if (SettingsData().loading() || r < 1 || r > kPhoneBookEntries) return;
    const ImageView flash = FlashView();
    if (c == 1) {
        StorePhoneBookCallId(FlashView(), r, vsfgGridPhoneBook->cellText(r, 1));
        // The cell is filled again from the image, so the user sees the call ID as stored and not
        // as typed.
        vsfgGridPhoneBook->setCellText(r, 1, PhoneBookCallIdShow(flash, r));
    } else if (c == 2) {
        StorePhoneBookName(FlashView(), r, vsfgGridPhoneBook->cellText(r, 2));
        vsfgGridPhoneBook->setCellText(r, 2, PhoneBookNameShow(flash, r));
    }
    ShowSettingsBytes();
}

// The column does not matter: the row is gathered and stored as a whole, whichever of its cells
// changed.
void SettingsListGrids::vsfgGridTwoTone_AfterEdit(int r, int) {
    if (SettingsData().loading() || r < 1 || r > kTwoToneCount) return;
    SettingsListGrid* grid = vsfgGridTwoTone[0];
    TwoToneCells cells;
    for (int c = 1; c <= 5; ++c) cells[static_cast<std::size_t>(c)] = grid->cellText(r, c);
    StoreTwoToneEntry(FlashView(), r, cells);
    // Putting the cells back after the store shows any change made to them there.
    for (int c = 1; c <= 5; ++c) grid->setCellText(r, c, cells[static_cast<std::size_t>(c)]);
    ShowSettingsBytes();
}

}  // namespace k6
