/*
 * Keeps a record of what covers the main window. It filters show, hide and window-state events for
 * the whole application and re-measures whenever a top-level window gets one. Measure starts from
 * the covers set for the other process, adds whether the main window is out of sight, then sorts
 * each other visible window that lies over the game into modal or not. Recheck calls the listener
 * only when the record changed, passing the old and the new record.
 */
#include "shell/CoverWatch.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace shell {

namespace {

// Windows that lie over the game: not menus, tool tips or the borderless tool windows that
// decorate it (the toolbar curtain).
bool LiesOver(const QWidget& window)
{
    // Menus, tool tips, tool windows and the desktop never count, so opening a menu or fading the
    // curtain fires nothing.
    switch (window.windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Tool:
    case Qt::Desktop:
        return false;
    default: return true;
    }
}

} // namespace

TCoverWatch::TCoverWatch(QWidget& main, TListener listener) : main_(main), listener_(std::move(listener))
{
    qApp->installEventFilter(this);
    // The first record is taken without calling the listener; only later changes are reported.
    covers_ = Measure();
}

TCoverWatch::~TCoverWatch()
{
    qApp->removeEventFilter(this);
}

TCoverWatch::TCovers TCoverWatch::Measure() const
{
    TCovers covers = outside_;
    covers.hidden = !main_.isVisible() || main_.isMinimized();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == &main_ || !window->isVisible() || !LiesOver(*window))
            continue;
        if (window->isModal())
            covers.modal = true;
        else
            covers.window = true;
    }
    return covers;
}

void TCoverWatch::Recheck()
{
    const TCovers now = Measure();
    if (now == covers_)
        return;
    const TCovers before = covers_;
    covers_ = now;
    listener_(before, now);
}

void TCoverWatch::SetOutside(const TCovers& outside)
{
    outside_ = outside;
    // Only the main window's own state can make it hidden; Measure sets that flag, so an outside
    // value is ignored.
    outside_.hidden = false;
    Recheck();
}

bool TCoverWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            Recheck();
        break;
    default: break;
    }
    // Returning false lets every event reach its target; the filter only watches.
    return false;
}

} // namespace shell
