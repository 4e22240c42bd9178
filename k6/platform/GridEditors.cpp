/*
 * Tells a pick from a grid's drop-down list apart from mere movement in it, and settles what
 * happens to an in-place editor's entry on focus loss or hiding. One flag, set as the list closes,
 * serves the first. For the second, EndEditOnLeaving turns the verdict of EditorLeavingBy into
 * delegate signals.
 */
#include "k6/platform/GridEditors.h"

#include <QAbstractItemDelegate>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QWheelEvent>

#include <utility>

namespace k6 {

GridListEditor::GridListEditor(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, [this](int) {
        // Reading the flag also resets it, so one closing yields at most one pick.
        if (!std::exchange(listClosing_, false)) return;
        emit picked();
    });
}

void GridListEditor::hidePopup() {
    listClosing_ = true;
    QComboBox::hidePopup();
}

void GridListEditor::keyPressEvent(QKeyEvent* event) {
    // A list dismissed without a choice leaves the flag set; uncleared, the next arrow key would
    // count as a pick.
    listClosing_ = false;
    QComboBox::keyPressEvent(event);
}

void GridListEditor::wheelEvent(QWheelEvent* event) {
    listClosing_ = false;
    QComboBox::wheelEvent(event);
}

EditorLeaving EditorLeavingBy(const QWidget* editor, const QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::FocusOut && type != QEvent::Hide) return EditorLeaving::None;
    // A document window of an MDI area closes its own widget before the frame around it.
    const auto isDocument = [](const QWidget* w) {
        return qobject_cast<const QMdiSubWindow*>(w) || qobject_cast<const QMdiSubWindow*>(w->parentWidget());
    };
    // A hidden tab page is neither window nor document, so its Hide ends in Keep.
    for (const QWidget* w = editor; w; w = w->parentWidget())
        if ((w->isWindow() || isDocument(w)) && !w->isVisible()) return EditorLeaving::GiveUp;
    // Hidden with its page: the focus may stay behind in the hidden editor, so nothing else
    // would end the edit.
    return type == QEvent::Hide ? EditorLeaving::Keep : EditorLeaving::None;
}

bool EndEditOnLeaving(QAbstractItemDelegate& delegate, QObject* watched, const QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(watched);
    if (!editor) return false;
    switch (EditorLeavingBy(editor, event)) {
        case EditorLeaving::GiveUp:
            emit delegate.closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            return true;
        case EditorLeaving::Keep:
            // Commit first: closing lets the view discard the editor.
            emit delegate.commitData(editor);
            emit delegate.closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        case EditorLeaving::None:
            break;
    }
    return false;
}

}  // namespace k6
