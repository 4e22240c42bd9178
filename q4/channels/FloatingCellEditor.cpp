#include "q4/channels/FloatingCellEditor.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>

#include "q4/channels/KeyFilter.h"
#include "q4/platform/Keys.h"

namespace q4 {

FloatingCellEditor::FloatingCellEditor(QTableWidget* grid, Kind kind, int fixedRows, int fixedCols)
    : QObject(grid),
      grid_(grid),
      viewport_(grid->viewport()),
      kind_(kind),
      fixedRows_(fixedRows),
      fixedCols_(fixedCols) {
    // Editing belongs to the floating editor alone; the grid's own delegates stay shut.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QWidget* host = viewport_;
    if (kind_ == Kind::Text) {
        text_ = new QLineEdit(host);
        text_->setFrame(false);
        text_->installEventFilter(this);
    } else {
        list_ = new QComboBox(host);
        list_->setEditable(false);
        list_->installEventFilter(this);
    }
    Editor()->hide();
    grid_->installEventFilter(this);
    viewport_->installEventFilter(this);
}

QWidget* FloatingCellEditor::Editor() const {
    if (text_) return text_;
    return list_;
}

void FloatingCellEditor::SetKeyFilter(const QString& allowed, bool upperCase, int maxLength,
                                      const QString& openKeys) {
    if (!text_) return;
    if (!filter_) filter_ = KeyFilter::Install(text_, allowed, upperCase, maxLength);
    filter_->SetAllowed(allowed);
    filter_->SetMaxLength(maxLength);
    openKeys_ = openKeys.isEmpty() ? allowed : openKeys;
    openKeysUpper_ = upperCase;
}

void FloatingCellEditor::SetListItems(const QStringList& items) {
    if (!list_) return;
    list_->clear();
    list_->addItems(items);
}

void FloatingCellEditor::SetEditableColumns(QList<int> columns) {
    columns_ = std::move(columns);
}

bool FloatingCellEditor::IsOpen() const {
    return Editor()->isVisible();
}

bool FloatingCellEditor::Editable(int row, int col) const {
    if (row < fixedRows_ || col < fixedCols_ || row >= grid_->rowCount() || col >= grid_->columnCount())
        return false;
    if (const QTableWidgetItem* item = grid_->item(row, col); item && !(item->flags() & Qt::ItemIsEditable))
        return false;
    return columns_.isEmpty() || columns_.contains(col);
}

QString FloatingCellEditor::EditorText() const {
    if (text_) return text_->text();
    return list_->currentText();
}

void FloatingCellEditor::SetEditorText(const QString& text) {
    if (text_) {
        text_->setText(text);
        return;
    }
    list_->setCurrentIndex(list_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

bool FloatingCellEditor::OpenAt(int row, int col) {
    if (!Editable(row, col)) return false;
    if (IsOpen()) Commit();
    row_ = row;
    col_ = col;
    QTableWidgetItem* item = grid_->item(row, col);
    oldText_ = item ? item->text() : QString();
    if (item) grid_->scrollToItem(item);
    const QRect cell = grid_->visualRect(grid_->model()->index(row, col));
    QWidget* editor = Editor();
    editor->setGeometry(cell);
    SetEditorText(oldText_);
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
    if (text_) text_->selectAll();
    return true;
}

bool FloatingCellEditor::Open() {
    return OpenAt(grid_->currentRow(), grid_->currentColumn());
}

bool FloatingCellEditor::OpenWith(QChar c) {
    if (!Open()) return false;
    if (text_) {
        // The opening key may lie outside the editor's own set (a call-list entry opens on
        // any hexadecimal digit); the filter only meets what is typed after it.
        text_->setText(QString(c));
        text_->setCursorPosition(1);
    }
    return true;
}

void FloatingCellEditor::Hide() {
    closing_ = true;
    // The grid takes the focus first: a focused editor that hides hands the focus on as Tab
    // would, and the grid's Tab moves its current cell.
    grid_->setFocus(Qt::OtherFocusReason);
    Editor()->hide();
    closing_ = false;
}

void FloatingCellEditor::Commit() {
    if (!IsOpen()) return;
    const int row = row_, col = col_;
    const QString text = EditorText();
    QTableWidgetItem* item = grid_->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        grid_->setItem(row, col, item);
    }
    item->setText(text);
    Hide();
    emit committed(row, col, oldText_);
}

void FloatingCellEditor::Cancel() {
    if (!IsOpen()) return;
    if (QTableWidgetItem* item = grid_->item(row_, col_)) item->setText(oldText_);
    Hide();
}

bool FloatingCellEditor::GridKey(QKeyEvent* key) {
    if (IsEnter(key->key())) {
        emit gridEnterPressed(grid_->currentRow(), grid_->currentColumn());
        return true;
    }
    const QString typed = key->text();
    if (typed.size() != 1 || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    QChar c = typed.front();
    if (kind_ == Kind::Text) {
        if (openKeysUpper_ && c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = c.toUpper();
        if (!openKeys_.contains(c)) return false;
        OpenWith(c);
        return true;
    }
    return false;
}

bool FloatingCellEditor::EditorKey(QKeyEvent* key) {
    if (IsEnter(key->key())) {
        const int row = row_, col = col_;
        Commit();
        emit enterCommitted(row, col);
        return true;
    }
    switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // A text box has no use for them; passed on, they would move the grid's current
            // cell under the open editor.
            return kind_ == Kind::Text;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
            // The grid's own Tab would move its current cell under the open editor; Tab leaves
            // the editor for the next control, which ends the edit as any move away does.
            Commit();
            MoveFocusOn(key->key() == Qt::Key_Tab);
            return true;
        case Qt::Key_Escape:
            if (escapeKeepsOpen_) {
                SetEditorText(oldText_);
                if (text_) text_->selectAll();
            } else {
                Cancel();
            }
            return true;
        default:
            return false;
    }
}

void FloatingCellEditor::MoveFocusOn(bool forward) {
    QWidget* next = grid_;
    for (;;) {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        if (!next || next == grid_) return;
        const bool takesTab = (next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
        if (takesTab && next->isVisible() && next->isEnabled() && next->window() == grid_->window() &&
            !grid_->isAncestorOf(next))
            break;
    }
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool FloatingCellEditor::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == Editor()) {
        if (type == QEvent::KeyPress) return EditorKey(static_cast<QKeyEvent*>(event));
        // Esc and Enter must not reach the window's shortcuts or default button either.
        if (type == QEvent::ShortcutOverride) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k == Qt::Key_Escape || IsEnter(k)) {
                event->accept();
                return false;
            }
        }
        if (type == QEvent::FocusOut && !closing_ && IsOpen()) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A popup (the list's own drop-down, a context menu) or another window taking the
            // focus for a while is no move to another control.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) Commit();
        }
        return false;
    }
    if (watched == grid_ && type == QEvent::KeyPress && !IsOpen())
        return GridKey(static_cast<QKeyEvent*>(event));
    // Compared by the pointer kept at the start: a grid being destroyed still sends its
    // viewport's last events, and must not be asked for anything.
    if (watched == viewport_ && type == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QModelIndex at = grid_->indexAt(mouse->position().toPoint());
            if (at.isValid() && at.row() == grid_->currentRow() && at.column() == grid_->currentColumn())
                OpenAt(at.row(), at.column());
        }
    }
    return false;
}

}  // namespace q4
