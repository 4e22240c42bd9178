#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>

namespace q4 {

// Moves the focus on from `from` as the Tab key does, through the window's tab order.
inline void FocusNext(QWidget* from) {
    from->setFocus();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(from->window(), &tab);
}

// For a box's FocusIn: selects its whole text once the focus has settled (the click that brought
// the focus would place the cursor and drop a selection made at once).
inline void SelectTextOnFocus(QLineEdit* box) {
    QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
}

}  // namespace q4
