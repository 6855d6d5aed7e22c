#pragma once

#include <QKeySequence>

#include <cstdint>

class QMenu;
class QToolBar;
class QWidget;

namespace shell {

// The keys desktop players expect for a command; none for commands without one.
QList<QKeySequence> ShortcutsOf(int32_t command);

// Gives the first toolbar or popup item of each such command its keys (shown in the menus)
// and lets them work from anywhere in the window, also while the popup is closed or the
// toolbar hidden. Commands the package has no item for get no keys.
void AssignShortcuts(QWidget& window, QToolBar& toolbar, QMenu& popup);

} // namespace shell
