/*
 * Maps command numbers to standard key sequences and binds them to the tagged menu actions.
 * Collect walks toolbar and popup actions depth first and keeps those carrying a command number,
 * so toolbar items come before popup items and a submenu's items follow its own action.
 * AssignShortcuts first drops the window-level copies of earlier tagged actions. It then gives
 * keys to the first collected action of each command and adds that action to the window, so the
 * keys work while its menu is closed.
 */
#include "shell/MenuShortcuts.h"

#include "shell/CommandDispatcher.h"
#include "shell/MenuBuilder.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include <set>

namespace shell {

namespace {

void Collect(const QList<QAction*>& actions, std::vector<QAction*>& items)
{
    for (QAction* action : actions) {
        if (action->property(kCommandProperty).isValid())
            items.push_back(action);
        if (QMenu* submenu = action->menu())
            Collect(submenu->actions(), items);
    }
}

} // namespace

QList<QKeySequence> ShortcutsOf(int32_t command)
{
    // The board's own keys (A, D, Escape and the arrows) are left alone.
    using package::TCommandId;
    switch (static_cast<TCommandId>(command)) {
    case TCommandId::NewGame: return {QKeySequence::New};
    case TCommandId::OpenGame: return {QKeySequence::Open};
    case TCommandId::SaveGame: return {QKeySequence::Save};
    case TCommandId::Help: return {QKeySequence(Qt::Key_F1)};
    case TCommandId::Pause: return {QKeySequence(Qt::Key_P), QKeySequence(Qt::Key_Pause)};
    case TCommandId::Hint: return {QKeySequence(Qt::Key_H)};
    case TCommandId::Exit: return {QKeySequence(Qt::CTRL | Qt::Key_Q)};
    default: return {};
    }
}

void AssignShortcuts(QWidget& window, QToolBar& toolbar, QMenu& popup)
{
    // The items of the last game's menus are on their way out.
    for (QAction* action : window.actions())
        if (action->property(kCommandProperty).isValid())
            window.removeAction(action);
    std::vector<QAction*> items;
    Collect(toolbar.actions(), items);
    Collect(popup.actions(), items);
    std::set<int32_t> bound;
    for (QAction* action : items) {
        const int32_t command = action->property(kCommandProperty).toInt();
        const QList<QKeySequence> keys = ShortcutsOf(command);
        // The set binds each command once: if both the toolbar and the popup hold NewGame, only
        // the toolbar's action gets the New keys.
        if (keys.isEmpty() || !bound.insert(command).second)
            continue;
        action->setShortcuts(keys);
        if (!window.actions().contains(action))
            window.addAction(action);
    }
}

} // namespace shell
