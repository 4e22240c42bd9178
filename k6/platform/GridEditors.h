#pragma once

#include <QComboBox>

class QAbstractItemDelegate;

namespace k6 {

// The drop-down list a grid opens over a cell. Arrow keys, the wheel and typed letters move
// within the list without ending the edit, as in any drop-down list; an entry picked from the
// opened list (by the mouse, or Return there) is a choice made and raises `picked`. Return,
// Tab and leaving the cell are the grid delegate's to handle; Esc gives the edit up.
class GridListEditor : public QComboBox {
    Q_OBJECT
public:
    explicit GridListEditor(QWidget* parent = nullptr);

    void hidePopup() override;

signals:
    void picked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Set while the opened list closes: the `activated` that follows is a pick from it. A key
    // or the wheel on the closed list clears it, since their `activated` picks nothing.
    bool listClosing_ = false;
};

// What becomes of an in-place editor's entry when the editor loses the focus or is hidden
// without a key of its own: the window holding it has gone (closed, or hidden as a whole), so
// the entry is not confirmed and is given up; or the user moved on (another cell, another page
// of a tab strip), so it is kept as leaving the cell keeps it; or the event ends nothing.
enum class EditorLeaving { None, GiveUp, Keep };
EditorLeaving EditorLeavingBy(const QWidget* editor, const QEvent* event);

// Ends the delegate's edit as EditorLeavingBy tells for an event on its editor; true when the
// event ended it (the delegate's own filter then has nothing left to do).
bool EndEditOnLeaving(QAbstractItemDelegate& delegate, QObject* watched, const QEvent* event);

}  // namespace k6
