#pragma once

#include <QObject>
#include <QElapsedTimer>
#include <QTimer>

class QWidget;

namespace shell {

// Fits a framed top-level window into the work area once the window manager has given it its
// frame: a window given the work area's rectangle before it was ever shown has its title bar
// and bottom edge outside the screen, since the frame is added around it. The window then
// shrinks by the frame, which fills the work area, unless the player has sized or moved it
// meanwhile. Fits once and goes; without a window manager (no frame) nothing changes.
class TWorkAreaFit : public QObject {
public:
    // Watches the window; owned by it.
    static void Watch(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TWorkAreaFit(QWidget& window);
    // False while the window has no frame yet.
    bool Fit();

    QWidget& window_;
    QTimer look_;          // runs while the frame may still come
    QElapsedTimer waited_; // since the window was shown
};

} // namespace shell
