#pragma once

#include <QList>
#include <QPointer>

#include <vector>

class QAction;
class QKeyEvent;

namespace q4 {

// The window's menu items that have a shortcut. The channel editor's text boxes let these come
// before their own editing keys (Ctrl+X is File > Exit, not Cut).
class MenuShortcuts {
public:
    void Set(const QList<QAction*>& actions);
    // True when the key runs an item the user can reach now: enabled, and shown in a shown menu.
    bool Runs(const QKeyEvent* key) const;

private:
    std::vector<QPointer<QAction>> actions_;
};

}  // namespace q4
