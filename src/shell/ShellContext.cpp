/*
 * Finds the Qt widget behind the graphic engine's paint surface, or null while there is no
 * surface.
 */
#include "shell/ShellContext.h"

#include "gui/PzGR32GraphicEngine.h"

#include <QWidget>

namespace shell {

QWidget* BoardWidgetOf(gui::TPzGR32GraphicEngine& engine)
{
    platform::TPzSurface* surface = engine.PaintBox();
    return surface ? qobject_cast<QWidget*>(surface->Control()) : nullptr;
}

} // namespace shell
