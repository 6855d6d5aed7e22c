/*
 * A widget that paints a stored picture at its top-left over the window colour, and moves its
 * top-level window when dragged with the left button.
 */
#include "shell/PlayAreaHost.h"

#include <QMouseEvent>
#include <QPainter>

namespace shell {

TPlayAreaHost::TPlayAreaHost(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPlayAreaHost::SetPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void TPlayAreaHost::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    if (!picture_.isNull())
        painter.drawImage(0, 0, picture_);
}

void TPlayAreaHost::mousePressEvent(QMouseEvent* event)
{
    dragOrigin_ = event->position().toPoint();
}

void TPlayAreaHost::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint cursor = event->globalPosition().toPoint();
    // Keeps the pressed point under the cursor: the press point is mapped into window coordinates,
    // and the frame offset (geometry minus pos) is subtracted because move() places the frame.
    window()->move(cursor - mapTo(window(), dragOrigin_) - (window()->geometry().topLeft() - window()->pos()));
}

} // namespace shell
