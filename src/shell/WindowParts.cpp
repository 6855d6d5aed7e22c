#include "shell/WindowParts.h"

#include <QLayout>
#include <QMainWindow>

namespace shell {

void LayOutNow(QMainWindow& window)
{
    // Styled sizes (the toolbar theme's padding) count only once the widgets are polished.
    window.ensurePolished();
    for (QWidget* child : window.findChildren<QWidget*>())
        child->ensurePolished();
    // Every layout afresh: a hidden window gets no resize events that would redo them.
    window.layout()->invalidate();
    window.layout()->activate();
    window.centralWidget()->layout()->invalidate();
    window.centralWidget()->layout()->activate();
}

} // namespace shell
