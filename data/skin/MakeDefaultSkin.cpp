// Draws the built-in skin and writes it as a theme stream:
//     make_default_skin OUT.pzskin
// Elements: the five-image "window" (window_top, window_left, window_right, window_bottom,
// window_background), the frames "button" and "button_hot" (drawn as "@button"), and
// "window_buttons", the close button (cells: normal, pressed, hot).
#include "graphics/Bitmap32.h"
#include "rtl/MemoryStream.h"
#include "skins/PzThemeBitmap.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include <cstdio>
#include <exception>

namespace {

using graphics::TBitmap32;

// A flat, light theme with a blue caption. Lines sit on whole pixels (at x.5) so they stay
// crisp at 100% and scale cleanly to 200%.
const QColor kOutline(0x1E, 0x2A, 0x38);
const QColor kBody(0xF4, 0xF6, 0xF9);
const QColor kCaptionTop(0x3F, 0x80, 0xD2);
const QColor kCaptionBottom(0x2A, 0x60, 0xA8);
const QColor kCaptionRule(0x1F, 0x4C, 0x88);

constexpr int kWindowWidth = 64, kWindowHeight = 72;
constexpr int kRadius = 6;
constexpr int kCaption = 30; // the top strip, tall enough for the close button at (W - 27, 4)
constexpr int kSide = 8;     // left and right strips, wider than the corner's curve
constexpr int kBottom = 8;

QImage Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

TBitmap32 ToBitmap(const QImage& image)
{
    TBitmap32 bitmap;
    bitmap.Assign(image);
    return bitmap;
}

// The whole window once; the five elements are cut from it, so their edges meet exactly.
QImage WindowMaster()
{
    QImage image = Canvas(kWindowWidth, kWindowHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0.5, 0.5, kWindowWidth - 1, kWindowHeight - 1), kRadius, kRadius);
    p.fillPath(shape, kBody);
    p.save();
    p.setClipPath(shape);
    QLinearGradient caption(0, 0, 0, kCaption);
    caption.setColorAt(0, kCaptionTop);
    caption.setColorAt(1, kCaptionBottom);
    p.fillRect(QRect(0, 0, kWindowWidth, kCaption), caption);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.drawLine(QPointF(0, 1.5), QPointF(kWindowWidth, 1.5)); // light catching the top edge
    p.fillRect(QRect(0, kCaption - 1, kWindowWidth, 1), kCaptionRule);
    p.restore();
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    return image;
}

QImage ButtonFrame(const QColor& face, const QColor& outline, const QColor& shade)
{
    QImage image = Canvas(40, 28);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0.5, 0.5, 39, 27), 4, 4);
    p.fillPath(shape, face);
    p.save();
    p.setClipPath(shape);
    // Highlight along the top and a soft shade along the bottom, both inside the border rows,
    // so the edges that tile stay uniform.
    p.fillRect(QRect(0, 1, 40, 1), QColor(255, 255, 255, 200));
    p.fillRect(QRect(0, 25, 40, 2), shade);
    p.restore();
    p.setPen(QPen(outline, 1));
    p.drawPath(shape);
    return image;
}

QImage CloseButtons()
{
    QImage image = Canvas(57, 19);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fills[3] = {QColor(255, 255, 255, 46), QColor(0xA8, 0x2E, 0x30), QColor(0xE0, 0x48, 0x4B)};
    for (int k = 0; k < 3; ++k) {
        const double x = 19.0 * k;
        QPainterPath box;
        box.addRoundedRect(QRectF(x + 1.5, 1.5, 16, 16), 3, 3);
        p.fillPath(box, fills[k]);
        p.setPen(QPen(QColor(255, 255, 255, 240), 1.7, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x + 6, 6), QPointF(x + 13, 13));
        p.drawLine(QPointF(x + 13, 6), QPointF(x + 6, 13));
    }
    return image;
}

struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

void Add(skins::TPzThemeBitmapCollection& skin, const char* name, uint8_t rule, const QImage& picture,
         Margins m = {}, int width = 0, int height = 0, int border = 0)
{
    skins::TPzThemeBitmapItem& item = skin.Add();
    item.SkinName = name;
    item.SplitType = rule;
    item.SetBitmap(ToBitmap(picture));
    item.Left = m.left;
    item.Top = m.top;
    item.Right = m.right;
    item.Bottom = m.bottom;
    item.Width = width;
    item.Height = height;
    item.Border = border;
}

void BuildSkin(skins::TPzThemeBitmapCollection& skin)
{
    const QImage window = WindowMaster();
    const int sideHeight = kWindowHeight - kCaption;
    // Top: rounded corners at both ends, the caption between them repeats.
    Add(skin, "window_top", 0, window.copy(0, 0, kWindowWidth, kCaption), {12, 0, 12, 0}, kWindowWidth, kCaption);
    // Sides: one row at the top (which also places the background), the edge that repeats,
    // and the bottom corner.
    Add(skin, "window_left", 1, window.copy(0, kCaption, kSide, sideHeight), {0, 1, 0, kBottom}, kSide, sideHeight);
    Add(skin, "window_right", 1, window.copy(kWindowWidth - kSide, kCaption, kSide, sideHeight), {0, 1, 0, kBottom},
        kSide, sideHeight);
    // Bottom, between the sides' corners; its end parts are as wide as the sides.
    const int bottomWidth = kWindowWidth - 2 * kSide;
    Add(skin, "window_bottom", 0, window.copy(kSide, kWindowHeight - kBottom, bottomWidth, kBottom),
        {kSide, 0, kSide, 0}, bottomWidth, kBottom);
    Add(skin, "window_background", 2, window.copy(kSide, kCaption, bottomWidth, sideHeight - kBottom));

    Add(skin, "button", 3, ButtonFrame(QColor(0xFB, 0xFC, 0xFD), QColor(0x98, 0xA3, 0xB3), QColor(0xE6, 0xEA, 0xEF)),
        {}, 40, 28, 6);
    Add(skin, "button_hot", 3,
        ButtonFrame(QColor(0xE8, 0xF1, 0xFC), QColor(0x2F, 0x6D, 0xBF), QColor(0xD3, 0xE3, 0xF7)), {}, 40, 28, 6);
    Add(skin, "window_buttons", 4, CloseButtons(), {}, 19, 19);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: make_default_skin OUT.pzskin\n");
        return 2;
    }
    try {
        skins::TPzThemeBitmapCollection skin;
        BuildSkin(skin);
        rtl::TMemoryStream stream;
        skin.SaveToStream(stream);
        // Written beside the target and renamed over it, so a failed run keeps the old file.
        QSaveFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(stream.Memory()), stream.Size()) != stream.Size() ||
            !file.commit()) {
            std::fprintf(stderr, "make_default_skin: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_default_skin: %s\n", e.what());
        return 1;
    }
    return 0;
}
