/*
 * Keeps weak pointers to the actions that have a shortcut, and tells whether a key press matches
 * one that is live at that moment.
 */
#include "q4/channels/MenuShortcuts.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

namespace q4 {
namespace {

bool Live(const QAction* action) {
    if (!action->isEnabled() || !action->isVisible()) return false;
    // One hidden menu is enough to rule the action out, even if another menu that holds it is
    // shown.
    for (const QObject* owner : action->associatedObjects())
        if (const auto* menu = qobject_cast<const QMenu*>(owner); menu && !menu->menuAction()->isVisible())
            return false;
    return true;
}

}  // namespace

void MenuShortcuts::Set(const QList<QAction*>& actions) {
    actions_.clear();
    for (QAction* action : actions)
        if (!action->shortcut().isEmpty()) actions_.emplace_back(action);
}

bool MenuShortcuts::Runs(const QKeyEvent* key) const {
    const QKeySequence typed(key->keyCombination());
    for (const QPointer<QAction>& action : actions_)
        if (action && action->shortcut().matches(typed) == QKeySequence::ExactMatch && Live(action))
            return true;
    return false;
}

}  // namespace q4
