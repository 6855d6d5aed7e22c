// The splash animation (shown while the pieces are cut) and the about animation. A BGV player
// draws only shapes, so every picture is a layer of the document's size shown through a
// rectangle filled with it; the layers are drawn with anti-aliasing here, the small jigsaw
// pieces are plain shapes.
#include "DemoContent.h"

#include "bgv/PzBGVBitmapItem.h"
#include "bgv/PzBGVClass.h"
#include "bgv/PzBGVCommonItem.h"
#include "bgv/PzBGVShape.h"
#include "package/JigsawProject2.h"

#include <QLinearGradient>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace demo {

namespace {

// Text colours shared by both animations.
const QColor kTitle(0xFF, 0xFF, 0xFF);
const QColor kText(0xE4, 0xEE, 0xE6);
// PlacePieces indexes entries 0 to 2, so this needs at least three colours.
const QColor kAccents[] = {QColor(0xF2, 0xB1, 0x3C), QColor(0x8F, 0xD1, 0x4F), QColor(0x6C, 0xB4, 0xE8)};

// Builds one document: layers and shapes by object number, placed on depths, frame by frame.
class TDocumentMaker {
public:
    // Clears the document, so each maker builds a document from empty, with object numbers
    // starting at 1.
    TDocumentMaker(bgv::TPzBGVClass& document, int width, int height)
        : document_(document), width_(width), height_(height)
    {
        document_.Clear();
        document_.Width = width;
        document_.Height = height;
    }

    // Layers are the document's full size and transparent, so painters draw in document
    // coordinates and the layer is placed at the matching area.
    QImage NewLayer() const
    {
        QImage layer(width_, height_, QImage::Format_ARGB32);
        layer.fill(Qt::transparent);
        return layer;
    }

    // Shows a layer over `area` on `depth`.
    void PlaceLayer(const QImage& layer, const QRect& area, uint8_t depth)
    {
        // The picture gets its number before the shape, so the shape's FillID can refer to it.
        auto picture = bgv::TPzBGVBaseItem::Create<bgv::TPzBGVBitmapItem>();
        picture->ObjectID = nextObject_++;
        picture->Picture().Assign(layer);
        const int32_t pictureId = picture->ObjectID;
        document_.Items.Add(std::move(picture));
        QPolygonF rect;
        // QRect's right() and bottom() are inclusive, hence +1. For example, QRect(0, 0, 480, 300)
        // has right() 479, so the outline reaches x 480.
        rect << area.topLeft() << QPointF(area.right() + 1, area.top())
             << QPointF(area.right() + 1, area.bottom() + 1) << QPointF(area.left(), area.bottom() + 1);
        // The colour is unused because the picture fills the shape. Alpha 255 is opaque.
        PlaceShape(rect, pictureId, 0, 255, depth);
    }

    // A solid shape (fillPicture -1) or one filled with a picture object.
    void PlaceShape(const QPolygonF& outline, int32_t fillPicture, QRgb color, uint8_t alpha, uint8_t depth)
    {
        auto shape = bgv::TPzBGVBaseItem::Create<bgv::TPzBGVShape>();
        shape->ObjectID = nextObject_++;
        shape->FillID = fillPicture;
        // The colour is stored with its top byte set. Transparency goes into Alpha instead.
        shape->FillColor = color | 0xFF000000;
        shape->Alpha = alpha;
        shape->Polygon().NewLine();
        for (const QPointF& point : outline)
            shape->Polygon().Add({static_cast<int32_t>(point.x() * 65536), static_cast<int32_t>(point.y() * 65536)});
        Place(depth, shape->ObjectID);
        document_.Items.Add(std::move(shape));
    }

    // The splash calls this after each step, so its card, photo and text with pieces come in three
    // frames.
    void ShowFrame() { document_.Items.Add(bgv::TPzBGVBaseItem::Create<bgv::TPzBGVShowFrame>()); }

private:
    void Place(uint8_t depth, int32_t object)
    {
        auto place = bgv::TPzBGVBaseItem::Create<bgv::TPzBGVPlaceObject>();
        place->Depth = depth;
        place->SourceObjectID = object;
        document_.Items.Add(std::move(place));
    }

    bgv::TPzBGVClass& document_;
    int width_, height_;
    // Pictures and shapes draw from one counter, so every object number is unique in the document.
    int32_t nextObject_ = 1;
};

// The card both animations sit on: a rounded panel in forest colours.
QImage Card(const TDocumentMaker& maker, const QSize& size)
{
    QImage layer = maker.NewLayer();
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from the top-left corner to 40% of the way along the bottom edge, so it
    // falls diagonally.
    QLinearGradient forest(0, 0, size.width() * 0.4, size.height());
    forest.setColorAt(0, QColor(0x2E, 0x5E, 0x4E));
    forest.setColorAt(1, QColor(0x1B, 0x3A, 0x4B));
    p.setPen(QPen(QColor(0xA8, 0xD8, 0xB0, 160), 1.5));
    p.setBrush(forest);
    // Inset by one pixel, so the 1.5-pixel border is not clipped at the layer's edge.
    p.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 18, 18);
    return layer;
}

// The photograph in a white mount.
QImage Photo(const TDocumentMaker& maker, const QImage& photo, const QRect& area)
{
    QImage layer = maker.NewLayer();
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    // The shadow sits 3 pixels right and 4 down, which is why callers enlarge the placed area by
    // (0, 0, 4, 5).
    p.drawRoundedRect(QRectF(area).translated(3, 4), 4, 4); // shadow
    p.setBrush(QColor(0xFA, 0xFA, 0xF5));
    p.drawRoundedRect(QRectF(area), 4, 4);
    const QRect inner = area.adjusted(6, 6, -6, -6);
    // Scaling with expansion covers the inner rectangle. The source rectangle takes its top-left
    // part and crops what overflows to the right or below.
    p.drawImage(inner, photo.scaled(inner.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation),
                QRect(QPoint(0, 0), inner.size()));
    return layer;
}

struct TLine {
    QString text;
    QRect box;
    int pixelSize;
    bool bold;
    QColor color;
};

QImage Text(const TDocumentMaker& maker, const std::vector<TLine>& lines)
{
    QImage layer = maker.NewLayer();
    QPainter p(&layer);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const TLine& line : lines) {
        // A font is built for each line because size and weight differ from line to line.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(line.pixelSize);
        font.setBold(line.bold);
        p.setFont(font);
        p.setPen(line.color);
        p.drawText(line.box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, line.text);
    }
    return layer;
}

// Three small pieces in the accent colours, side by side from (x, y).
void PlacePieces(TDocumentMaker& maker, int x, int y, int size, uint8_t depth)
{
    for (int i = 0; i < 3; ++i) {
        // Bodies step 1.45 sizes apart and sit a quarter size down, leaving room for the knobs.
        // For example, size 34 from x 262 puts bodies at 262, 311.3 and 360.6.
        const QRectF body(x + i * size * 1.45, y + size * 0.25, size, size);
        const QPolygonF outline = PieceOutline(body).toFillPolygon();
        // Each piece gets its own depth, from depth to depth + 2.
        maker.PlaceShape(outline, bgv::TPzBGVShape::kSolidFill, kAccents[i].rgb(), 230, uint8_t(depth + i));
    }
}

void MakeSplash(bgv::TPzBGVClass& document, const QImage& photo)
{
    const QSize size(480, 300);
    TDocumentMaker maker(document, size.width(), size.height());
    maker.PlaceLayer(Card(maker, size), QRect(QPoint(0, 0), size), 0);
    maker.ShowFrame();
    const QRect photoArea(24, 92, 212, 140);
    maker.PlaceLayer(Photo(maker, photo, photoArea), photoArea.adjusted(0, 0, 4, 5), 10);
    maker.ShowFrame();
    maker.PlaceLayer(Text(maker, {{u"Vellacort Jigsaw"_s, QRect(24, 18, 440, 40), 30, true, kTitle},
                                  {u"Nature"_s, QRect(26, 54, 300, 24), 16, false, kText},
                                  {u"Cutting the pieces..."_s, QRect(256, 110, 210, 26), 17, true, kTitle},
                                  {u"The puzzle is ready in a moment."_s, QRect(256, 138, 210, 44), 13, false, kText}}),
                     QRect(QPoint(0, 0), size), 20);
    // The pieces on depths 30 to 32 lie above the text on depth 20, in the same frame as the text.
    PlacePieces(maker, 262, 206, 34, 30);
    maker.ShowFrame();
}

void MakeAbout(bgv::TPzBGVClass& document, const QImage& photo, const std::string& version)
{
    const QSize size(480, 340);
    TDocumentMaker maker(document, size.width(), size.height());
    maker.PlaceLayer(Card(maker, size), QRect(QPoint(0, 0), size), 0);
    const QRect photoArea(24, 86, 180, 124);
    maker.PlaceLayer(Photo(maker, photo, photoArea), photoArea.adjusted(0, 0, 4, 5), 10);
    // The caller's version string is shown after the word "Version".
    const QString versionText = u"Version "_s + QString::fromStdString(version);
    maker.PlaceLayer(
        Text(maker, {{u"Vellacort Jigsaw"_s, QRect(24, 18, 440, 40), 30, true, kTitle},
                     {versionText, QRect(26, 54, 300, 22), 14, false, kText},
                     {u"A jigsaw puzzle game with nature photographs."_s, QRect(222, 86, 236, 44), 13, false, kText},
                     {u"Nature photographs: MATE desktop backgrounds (GPL-2+)"_s, QRect(24, 228, 440, 20), 13, false, kText},
                     {u"Sounds, music and artwork: generated by code when the game is built"_s,
                      QRect(24, 250, 440, 36), 13, false, kText},
                     {u"Click or press Escape to close."_s, QRect(24, 298, 440, 22), 12, true, kTitle}}),
        QRect(QPoint(0, 0), size), 20);
    // The about animation places everything before a single ShowFrame, so it is one frame.
    PlacePieces(maker, 232, 150, 30, 30);
    maker.ShowFrame();
}

} // namespace

void AddAnimations(package::TJigsawProject2& project, const QImage& photo, const std::string& version)
{
    MakeSplash(project.Splash2.Document, photo);
    MakeAbout(project.About2.Document, photo, version);
    // Called once, after both documents are rebuilt.
    project.StorePublishedProperties();
}

} // namespace demo
