// The window icon: a green jigsaw piece, drawn at each size it is stored in.
#include "DemoContent.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>

namespace demo {

QPainterPath PieceOutline(const QRectF& body)
{
    // The knob radius is 18% of the width. Knob centres lie 0.55 radius outside the edge, so each
    // knob overlaps the body. The left circle's centre lies inside the body and is subtracted,
    // which cuts the socket. For example, width 64 gives radius 11.52.
    const double knob = body.width() * 0.18;
    QPainterPath piece;
    piece.addRect(body);
    QPainterPath top, right, left;
    top.addEllipse(QPointF(body.center().x(), body.top() - knob * 0.55), knob, knob);
    right.addEllipse(QPointF(body.right() + knob * 0.55, body.center().y()), knob, knob);
    left.addEllipse(QPointF(body.left() + knob * 0.55, body.center().y()), knob, knob);
    // Simplification merges the united and subtracted shapes into one outline without inner edges.
    return piece.united(top).united(right).subtracted(left).simplified();
}

namespace {

QImage IconPicture(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // The body is 64% of the icon, shifted down and left so the top knob and right knob stay
    // inside the image.
    const QRectF body(s * 0.08, s * 0.26, s * 0.64, s * 0.64);
    const QPainterPath piece = PieceOutline(body);
    QLinearGradient leaf(0, 0, s, s);
    leaf.setColorAt(0, QColor(0x8F, 0xD1, 0x4F));
    leaf.setColorAt(1, QColor(0x1E, 0x7A, 0x4C));
    // The border widens with size but never falls below 1 pixel: 256 gives 8.
    p.setPen(QPen(QColor(0x14, 0x3D, 0x2B), std::max(1.0, s / 32)));
    p.setBrush(leaf);
    p.drawPath(piece);
    if (size >= 32) { // a soft highlight where it still reads as one
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawEllipse(QRectF(s * 0.16, s * 0.32, s * 0.3, s * 0.16));
    }
    return image;
}

void AppendLE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    // Little-endian: 0x1234 in 2 bytes gives 0x34, then 0x12.
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

} // namespace

std::vector<uint8_t> DrawIcon()
{
    const int sizes[] = {16, 32, 48, 256};
    std::vector<QByteArray> pngs;
    for (int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        IconPicture(size).save(&buffer, "PNG");
        pngs.push_back(png);
    }
    // ICONDIR, then one 16-byte ICONDIRENTRY per picture, then the PNG files.
    std::vector<uint8_t> ico;
    AppendLE(ico, 0, 2);
    AppendLE(ico, 1, 2); // icon
    AppendLE(ico, static_cast<uint32_t>(pngs.size()), 2);
    // The first PNG starts after the 6-byte header and one 16-byte entry per picture: four
    // pictures give offset 70.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(pngs.size());
    for (size_t i = 0; i < pngs.size(); ++i) {
        // The width and height bytes cannot hold 256.
        const uint8_t side = sizes[i] == 256 ? 0 : uint8_t(sizes[i]); // 0 means 256
        // Width, height, colour count 0 and a reserved 0.
        ico.insert(ico.end(), {side, side, 0, 0});
        AppendLE(ico, 1, 2);  // colour planes
        AppendLE(ico, 32, 2); // bits per pixel
        AppendLE(ico, static_cast<uint32_t>(pngs[i].size()), 4);
        AppendLE(ico, offset, 4);
        offset += static_cast<uint32_t>(pngs[i].size());
    }
    for (const QByteArray& png : pngs)
        ico.insert(ico.end(), png.begin(), png.end());
    return ico;
}

} // namespace demo
