#pragma once

#include "platform/PzSurface.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace platform {

// The window control of the play area: shows the back buffer of its surface, repainting
// only the areas it is asked to, and hands its mouse and key input to the surface's handlers.
// It may hold child widgets (the main window docks a toolbar into it).
class TPzPaintBox : public QWidget {
    Q_OBJECT

public:
    TPzPaintBox(TPzSurface& surface, QWidget* parent);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    void SetPopupMenu(QObject* menu) { popupMenu_ = menu; }
    QObject* PopupMenu() const { return popupMenu_; }
    void SetBackgroundColor(QColor color) { background_ = color; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FireMouse(const char* name, QMouseEvent* event);

    TPzSurface& surface_;
    TAlign align_ = TAlign::None;
    QPointer<QObject> popupMenu_;
    QColor background_;
    int wheelRest_ = 0; // eighths of a degree short of a whole notch
};

// A surface shown by a new paint box in parent (a widget, or none for a window of its own).
std::unique_ptr<TPzSurface> CreatePaintBox(QObject* parent);

// The Windows virtual-key code of a Qt key (0 when it has none).
uint16_t VirtualKeyOf(int qtKey);

} // namespace platform
