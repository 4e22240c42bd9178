/*
 * Shows the radio image as a grid of hex bytes and lets the user overtype single cells. Edits go
 * into a MemoryMapModel made from the image, and cmdOK_Click writes the model back. One line edit
 * serves all cells: EditMemoryCell lays it over a cell and notes the place and old text, then
 * FinishEdit or CancelEdit closes it. The event filter turns keys, clicks and loss of focus into
 * these calls. Methods here count rows and columns from 1, while model indexes count from 0, hence
 * the many subtractions of 1.
 */
#include "q4/signalling/frmMemoryMap.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "q4/channels/KeyFilter.h"
#include "q4/core/RadioImage.h"
#include "q4/platform/Keys.h"
#include "q4/signalling/MemoryMap.h"

namespace q4 {
namespace {

const QString kHexDigits = QStringLiteral("0123456789ABCDEF");

// The keypad's separator key (virtual-key code 108) arrives as a comma from the keypad.
bool IsSeparatorKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Comma && (key->modifiers() & Qt::KeypadModifier);
}

// A key that opens the editor with its digit: 0-9 (main keys or keypad) and A-F in either case.
QChar HexDigitOf(const QKeyEvent* key) {
    // Going by the text instead of the key code covers main keys, keypad and both cases at once.
    // Keys without text, such as arrows, give a null QChar, which callers read as "not a digit".
    const QString text = key->text();
    if (text.size() != 1) return {};
    const QChar c = text[0].toUpper();
    return kHexDigits.contains(c) ? c : QChar();
}

}  // namespace

frmMemoryMap::frmMemoryMap(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon());
    setWindowTitle(QStringLiteral("Memory Map"));

    model = new MemoryMapModel(RadioImage(), this);
    msgMemory = new QTableView(this);
    msgMemory->setModel(model);
    msgMemory->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view's own editor must stay shut, since txtMemory does the editing and the event filter
    // decides when it opens.
    msgMemory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msgMemory->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    msgMemory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const QFontMetrics fm = msgMemory->fontMetrics();
    const int byteWidth = fm.horizontalAdvance(QStringLiteral("WW")) + 10;
    const int rowHeight = fm.height() + 6;
    msgMemory->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    msgMemory->horizontalHeader()->setDefaultSectionSize(byteWidth);
    msgMemory->horizontalHeader()->setMinimumSectionSize(byteWidth);
    msgMemory->horizontalHeader()->setFixedHeight(rowHeight);
    msgMemory->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    msgMemory->verticalHeader()->setDefaultSectionSize(rowHeight);
    msgMemory->verticalHeader()->setMinimumSectionSize(rowHeight);
    msgMemory->verticalHeader()->setFixedWidth(2 * byteWidth);
    msgMemory->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The address column is two byte widths wide, and the height holds the heading plus
    // kRecordSize rows, so the grid shows a square block of bytes and scrolls for the rest.
    msgMemory->setFixedSize(2 * byteWidth + kRecordSize * byteWidth +
                                msgMemory->verticalScrollBar()->sizeHint().width() +
                                2 * msgMemory->frameWidth(),
                            (kRecordSize + 1) * rowHeight + 2 * msgMemory->frameWidth());

    // As a child of the viewport, the editor shares its coordinates, so the rectangle from
    // visualRect can be used unchanged.
    txtMemory = new QLineEdit(msgMemory->viewport());
    txtMemory->setAlignment(Qt::AlignCenter);
    txtMemory->setFrame(false);
    KeyFilter::Install(txtMemory, kHexDigits, true, 2);
    // IsEditing takes "not hidden" to mean an open edit, so the editor has to be hidden explicitly
    // from the start.
    txtMemory->hide();

    lblAddr = new QLabel(QStringLiteral("0000"), this);
    Label1 = new QLabel(QStringLiteral("="), this);
    LblValue = new QLabel(this);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    for (QPushButton* b : {cmdOK, cmdCancel}) b->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmMemoryMap::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblAddr);
    bottom->addWidget(Label1);
    bottom->addWidget(LblValue);
    bottom->addStretch();
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdCancel);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(msgMemory);
    whole->addLayout(bottom);

    SetCurrentCell(1, 1);
    // The address label keeps its first text until the user moves.
    connect(msgMemory->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &frmMemoryMap::CellEntered);
    // Both filters are needed: key presses arrive at the table itself, mouse events at its
    // viewport.
    msgMemory->installEventFilter(this);
    msgMemory->viewport()->installEventFilter(this);
    txtMemory->installEventFilter(this);
    // Scrolling moves the cell from under the editor: the edit is dropped.
    for (QScrollBar* bar : {msgMemory->verticalScrollBar(), msgMemory->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (IsEditing()) CancelEdit();
        });
    setFixedSize(sizeHint());
}

void frmMemoryMap::SetCurrentCell(int row, int column) {
    const QModelIndex index = model->index(row - 1, column - 1);
    msgMemory->setCurrentIndex(index);
    msgMemory->scrollTo(index);
}

int frmMemoryMap::CurrentRow() const {
    // Without a current cell the index row is -1, so the result is 0, which is no valid grid row.
    return msgMemory->currentIndex().row() + 1;
}

int frmMemoryMap::CurrentColumn() const {
    return msgMemory->currentIndex().column() + 1;
}

QString frmMemoryMap::CellText(int row, int column) const {
    return model->index(row - 1, column - 1).data().toString();
}

bool frmMemoryMap::IsEditing() const {
    // isHidden reflects the editor's own state. isVisible would also be false whenever the dialog
    // itself is not on screen, even with an edit open.
    return !txtMemory->isHidden();
}

void frmMemoryMap::CellEntered() {
    const int row = CurrentRow(), column = CurrentColumn();
    lblAddr->setText(MemoryAddressText(row, column));
    // The label gives the byte in decimal: a cell reading 1F shows 31. The offset counts whole
    // rows first, so row 2, column 1 is byte kRecordSize.
    LblValue->setText(QString::number(model->Byte((row - 1) * kRecordSize + column - 1)));
}

void frmMemoryMap::EditMemoryCell(int row, int column) {
    // Selecting comes first because it may scroll. Done later, the scroll would leave visualRect
    // out of date and make the scroll bar handler drop the new edit.
    SetCurrentCell(row, column);
    const QModelIndex index = model->index(row - 1, column - 1);
    txtMemory->setGeometry(msgMemory->visualRect(index));
    MemoryOldText = index.data().toString();
    // The current cell can move while the editor is open, so the edit remembers its own place and
    // is stored there.
    editRow_ = row;
    editColumn_ = column;
    txtMemory->setText(MemoryOldText);
    txtMemory->show();
    txtMemory->selectAll();
    txtMemory->setFocus();
}

void frmMemoryMap::HideEditor() {
    // Moving the focus sends the editor a FocusOut, which normally stores the text. The flag stops
    // that, otherwise a cancelled edit would be saved and FinishEdit would run again inside
    // itself.
    hiding_ = true;
    // The grid takes the focus first: a focused editor that hides hands the focus on as Tab
    // would, and the grid's Tab moves its current cell.
    msgMemory->setFocus();
    txtMemory->hide();
    hiding_ = false;
}

void frmMemoryMap::FinishEdit() {
    const QString text = CompleteMemoryEntry(txtMemory->text());
    HideEditor();
    model->setData(model->index(editRow_ - 1, editColumn_ - 1), text);
    // Storing a byte does not change the current cell, so no currentChanged signal refreshes the
    // labels. If the user has moved to another cell, the labels belong to that one and are left
    // alone.
    if (CurrentRow() == editRow_ && CurrentColumn() == editColumn_) CellEntered();
}

void frmMemoryMap::CancelEdit() {
    HideEditor();
    model->setData(model->index(editRow_ - 1, editColumn_ - 1), MemoryOldText);
}

// Returning true swallows an event, and whatever is not handled here goes on to QDialog and then
// to the watched widget.
bool frmMemoryMap::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == txtMemory) {
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (IsEnter(key)) {
                FinishEdit();
                // The next cell is worked out from the edited place. HideEditor has already given
                // the grid the focus, so another Enter opens the editor on that next cell.
                const MemoryCell next = MemoryCellAfterEnter({editRow_, editColumn_});
                SetCurrentCell(next.row, next.column);
                return true;
            }
            if (key == Qt::Key_Escape) {
                CancelEdit();
                return true;  // Esc with an editor open never closes the window
            }
            // The editor has no use for them; passed on, they would move (and scroll) the grid
            // under the open editor, which drops the edit.
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
                return true;
        } else if (type == QEvent::FocusOut && !hiding_ && IsEditing()) {
            // Leaving the editor by Tab or by a click elsewhere keeps what was typed; Esc and
            // scrolling are the ways that discard it.
            FinishEdit();
        }
        return QDialog::eventFilter(watched, event);
    }
    if (watched == msgMemory && type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnter(key->key()) || IsSeparatorKey(key)) {
            EditMemoryCell(CurrentRow(), CurrentColumn());
            return true;
        }
        const QChar digit = HexDigitOf(key);
        // Alt+F can still carry the text "f", so shortcuts are told apart by their modifiers.
        if (!digit.isNull() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            EditMemoryCell(CurrentRow(), CurrentColumn());
            // The typed digit replaces the old text, and the cursor stands behind it: typing a and
            // then 5 on the grid leaves A5. MemoryOldText still holds the former byte for Esc.
            txtMemory->setText(QString(digit));
            txtMemory->setCursorPosition(1);
            return true;
        }
    }
    // The press before this release has moved the focus to the grid and so ended any edit in
    // another cell. A click past the last cell has no valid index and opens nothing.
    if (watched == msgMemory->viewport() && type == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = msgMemory->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && index.isValid()) {
            EditMemoryCell(index.row() + 1, index.column() + 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmMemoryMap::cmdOK_Click() {
    // WriteBack copies the model, so text that is still only in the editor has to be stored first
    // or it would be lost.
    if (IsEditing()) FinishEdit();
    model->WriteBack(RadioImage());
    accept();
}

}  // namespace q4
