#include "shell/dialogs/AboutPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace shell {

namespace {

// One edge from a to b with a round knob in its middle, bulging to the left of the direction
// of travel (outwards for a clockwise outline).
void KnobEdge(QPainterPath& path, QPointF a, QPointF b, qreal knob)
{
    const QPointF d = (b - a) / 3.0;
    const QPointF n(d.y(), -d.x()); // left normal, as long as a third of the edge
    const qreal scale = knob / std::hypot(n.x(), n.y());
    const QPointF out = n * scale;
    const QPointF neck1 = a + d * 1.15;
    const QPointF neck2 = a + d * 1.85;
    path.lineTo(neck1);
    path.cubicTo(neck1 + out * 0.6 - d * 0.35, neck1 + out * 1.6 - d * 0.35, a + d * 1.5 + out * 1.55);
    path.cubicTo(neck2 + out * 1.6 + d * 0.35, neck2 + out * 0.6 + d * 0.35, neck2);
    path.lineTo(b);
}

} // namespace

QImage AboutPicture(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const qreal margin = side * 0.2;
    const qreal knob = side * 0.13;
    const QPointF tl(margin, margin), tr(side - margin, margin), br(side - margin, side - margin),
        bl(margin, side - margin);
    QPainterPath piece(tl);
    KnobEdge(piece, tl, tr, knob);
    KnobEdge(piece, tr, br, knob);
    piece.lineTo(bl);
    piece.closeSubpath();

    QLinearGradient fill(0, 0, side, side);
    fill.setColorAt(0, QColor(86, 160, 230));
    fill.setColorAt(1, QColor(28, 84, 160));
    painter.translate(side * 0.02, side * 0.03);
    painter.fillPath(piece, QColor(0, 0, 0, 60)); // shadow
    painter.translate(-side * 0.02, -side * 0.03);
    painter.fillPath(piece, fill);
    painter.setPen(QPen(QColor(255, 255, 255, 170), std::max(1.0, side / 64.0)));
    painter.drawPath(piece);
    return image;
}

} // namespace shell
