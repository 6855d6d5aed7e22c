// Draws the program's icon: one jigsaw piece with a knob on each side, warm gradient, soft
// outline. Written as a PNG of the size asked for.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// A piece in a unit square: straight sides with a round knob out of the middle of each.
QPainterPath PiecePath(double size)
{
    const double m = size * 0.18, s = size - 2 * m, knob = s * 0.16;
    const double l = m, t = m, r = m + s, b = m + s, cx = size / 2, cy = size / 2;
    QPainterPath path(QPointF(l, t));
    path.lineTo(cx - knob, t);
    path.arcTo(QRectF(cx - knob, t - 1.6 * knob, 2 * knob, 2 * knob), 210, -240);
    path.lineTo(r, t);
    path.lineTo(r, cy - knob);
    path.arcTo(QRectF(r - 0.4 * knob, cy - knob, 2 * knob, 2 * knob), 120, -240);
    path.lineTo(r, b);
    path.lineTo(cx + knob, b);
    path.arcTo(QRectF(cx - knob, b - 0.4 * knob, 2 * knob, 2 * knob), 30, -240);
    path.lineTo(l, b);
    path.lineTo(l, cy + knob);
    path.arcTo(QRectF(l - 1.6 * knob, cy - knob, 2 * knob, 2 * knob), 300, -240);
    path.closeSubpath();
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_icon OUT.png [SIZE]\n");
        return 2;
    }
    const int size = argc > 2 ? std::atoi(argv[2]) : 256;
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath piece = PiecePath(size);
    painter.translate(size * 0.02, size * 0.03);
    painter.fillPath(piece, QColor(0, 0, 0, 70)); // shadow
    painter.translate(-size * 0.02, -size * 0.03);
    QLinearGradient fill(0, 0, size, size);
    fill.setColorAt(0, QColor(255, 196, 92));
    fill.setColorAt(1, QColor(214, 92, 38));
    painter.fillPath(piece, fill);
    painter.setPen(QPen(QColor(120, 48, 16), size / 64.0));
    painter.drawPath(piece);
    painter.end();
    return icon.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
