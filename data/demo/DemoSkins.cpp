// The skinned demo's window skins: two pictures shaped like a wide jigsaw piece (a knob on top
// and on the right, a socket on the left; black outside, which the player cuts away), each
// with a row of image buttons, a clock display and a place for banners.
#include "DemoContent.h"

#include "package/Banner.h"
#include "package/JigsawProject2.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QFontMetrics>
#include <QPainter>

#include <cstring>

namespace demo {

namespace {

// Larger than the body, so the knobs that stick out beyond it still fit in the picture.
constexpr QSize kSkinSize(1060, 780);
const QRectF kBody(30, 70, 960, 680);
// Buttons start at 688, below the play area's bottom edge at 670.
constexpr QRect kPlayArea(110, 130, 860, 540);
constexpr QRect kClock(780, 84, 190, 36);
constexpr QPoint kBanners(110, 82);
// Six buttons take 6·128 + 5·14 = 838 pixels from x 110, ending at 948, inside the play area's
// 970.
constexpr int kButtonTop = 688, kButtonWidth = 128, kButtonHeight = 44, kButtonGap = 14;

struct TSkinColours {
    QColor light, dark, edge, text;
};

// Fields in order: light, dark, edge and text colour.
const TSkinColours kWalnut{QColor(0xB9, 0x7A, 0x45), QColor(0x6B, 0x3E, 0x1F), QColor(0xF0, 0xC9, 0x7A), QColor(0xFF, 0xF1, 0xD6)};
const TSkinColours kSlate{QColor(0x5E, 0x7C, 0x94), QColor(0x24, 0x34, 0x46), QColor(0x9F, 0xE0, 0xE6), QColor(0xE8, 0xF6, 0xFA)};

struct TButtonSpec {
    const char* caption;
    int32_t command;
};

// The same command numbers as the menus' dispatcher: New game 15, Hint 10, Pause 24, skin 9, Sound
// 8, Exit 3.
const TButtonSpec kButtons[] = {
    {"New game", 15}, {"Hint", 10}, {"Pause", 24}, {"Skin", 9}, {"Sound", 8}, {"Exit", 3}};

QPainterPath WindowOutline()
{
    // Radius 44 with centres 24 beyond the edge, so each knob overlaps the body by 20 pixels.
    const double knob = 44;
    QPainterPath body, top, right, left;
    body.addRoundedRect(kBody, 36, 36);
    top.addEllipse(QPointF(kBody.center().x(), kBody.top() - 24), knob, knob);
    right.addEllipse(QPointF(kBody.right() + 24, kBody.center().y()), knob, knob);
    left.addEllipse(QPointF(kBody.left() + 24, kBody.center().y()), knob, knob);
    return body.united(top).united(right).subtracted(left).simplified();
}

std::vector<uint8_t> Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 88);
    return {bytes.begin(), bytes.end()};
}

QImage SkinPicture(const TSkinColours& colours)
{
    // No alpha. Everything left black outside the outline is the region cut away.
    QImage picture(kSkinSize, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter p(&picture);
    // No smoothing at the outline: its pixels are either the window or cut away.
    QLinearGradient wood(0, 0, 0, kSkinSize.height());
    wood.setColorAt(0, colours.light);
    wood.setColorAt(1, colours.dark);
    p.setPen(Qt::NoPen);
    p.setBrush(wood);
    p.drawPath(WindowOutline());
    // Anti-aliasing is switched on only after the fill, so it smooths the 4-pixel edge stroke and
    // text but not the filled shape.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colours.edge, 4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(WindowOutline().translated(0, 0));
    // A sunken frame around the play area and the title in the top bar.
    p.setPen(QPen(colours.dark.darker(140), 6));
    p.setBrush(QColor(0x20, 0x20, 0x24));
    // The frame reaches 6 pixels beyond the play area on every side.
    p.drawRoundedRect(QRectF(kPlayArea).adjusted(-6, -6, 6, 6), 8, 8);
    QFont title(QStringLiteral("DejaVu Serif"), 20, QFont::Bold);
    p.setFont(title);
    p.setPen(colours.text);
    p.drawText(QRect(430, 80, 340, 44), Qt::AlignCenter, QStringLiteral("Vellacort Jigsaw"));
    return picture;
}

// State 1 uses the edge colour as base with a dark caption. State 2 reverses the gradient and
// moves the caption 2 pixels down. Any other state paints like state 0.
QImage ButtonFace(const TSkinColours& colours, const QString& caption, int state)
{
    QImage face(kButtonWidth, kButtonHeight, QImage::Format_ARGB32);
    face.fill(Qt::transparent);
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = state == 1 ? colours.edge : colours.dark;
    QLinearGradient shine(0, 0, 0, kButtonHeight);
    shine.setColorAt(0, state == 2 ? base.darker(130) : base.lighter(130));
    shine.setColorAt(1, state == 2 ? base.lighter(120) : base.darker(120));
    p.setPen(QPen(colours.edge, 2));
    p.setBrush(shine);
    p.drawRoundedRect(QRectF(1, 1, kButtonWidth - 2, kButtonHeight - 2), 14, 14);
    p.setPen(state == 1 ? colours.dark : colours.text);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 12, QFont::Bold));
    p.drawText(QRect(0, state == 2 ? 2 : 0, kButtonWidth, kButtonHeight), Qt::AlignCenter, caption);
    return face;
}

std::vector<uint8_t> RawPixels(const QImage& image)
{
    // Converting ensures 4 bytes per pixel before copying.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<uint8_t> pixels(size_t(argb.width()) * size_t(argb.height()) * 4);
    // Rows are copied one at a time into a tightly packed buffer of width × 4 bytes each,
    // independent of the image's line stride.
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(pixels.data() + size_t(y) * size_t(argb.width()) * 4, argb.constScanLine(y), size_t(argb.width()) * 4);
    return pixels;
}

QImage BannerPicture(const QString& text, QColor from, QColor to, QSize size)
{
    QImage banner(size, QImage::Format_RGB32);
    QPainter p(&banner);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, size.width(), 0);
    fill.setColorAt(0, from);
    fill.setColorAt(1, to);
    p.fillRect(banner.rect(), fill);
    p.setPen(QPen(QColor(255, 255, 255, 160), 2));
    p.drawRect(banner.rect().adjusted(1, 1, -2, -2));
    p.setPen(Qt::white);
    // The largest size up to a third of the height at which the whole text fits.
    QFont font(QStringLiteral("DejaVu Sans"), size.height() / 3, QFont::Bold);
    while (font.pointSize() > 6 && QFontMetrics(font).horizontalAdvance(text) > size.width() - 16)
        font.setPointSize(font.pointSize() - 1);
    p.setFont(font);
    p.drawText(banner.rect(), Qt::AlignCenter, text);
    return banner;
}

void AddSkin(package::TJigsawProject2& project, uint32_t id, const TSkinColours& colours, bool transparentClock)
{
    package::TSkin& skin = project.Skins.emplace_back();
    skin.id = id;
    skin.windowStyle = 19;
    skin.windowBitmap = Encode(SkinPicture(colours), "BMP");
    skin.playArea = {kPlayArea.left(), kPlayArea.top(), kPlayArea.width(), kPlayArea.height()};
    int left = kPlayArea.left();
    for (const TButtonSpec& spec : kButtons) {
        package::TSkinButton& button = project.SkinButtons.emplace_back();
        // Numbered 100 × skin + position, so skin 2's third button is 203. Numbers stay distinct
        // while a skin has fewer than 100 buttons.
        button.id = 100 * id + uint32_t(skin.buttonIds.size() + 1);
        button.left = left;
        button.top = kButtonTop;
        button.width = kButtonWidth;
        button.height = kButtonHeight;
        for (int state = 0; state < 3; ++state)
            button.images[state] = RawPixels(ButtonFace(colours, QString::fromLatin1(spec.caption), state));
        button.commandId = spec.command;
        skin.buttonIds.push_back(button.id);
        auto link = std::make_unique<package::TButtonLink>();
        link->id = button.id;
        link->buttonId = button.id;
        // The link shares the button's number and runs the same command.
        link->script.SetID(spec.command);
        project.ButtonLinks.push_back(std::move(link));
        left += kButtonWidth + kButtonGap;
    }
    package::TClock& clock = project.Clocks.emplace_back();
    clock.id = id;
    clock.skinId = id;
    clock.left = kClock.left();
    clock.top = kClock.top();
    clock.width = kClock.width();
    clock.height = kClock.height();
    clock.transparent = transparentClock ? 1 : 0;
    // Red goes in the low byte: red 0x12, green 0x34, blue 0x56 packs to 0x563412.
    clock.backgroundColor = colours.dark.darker(160).red() | colours.dark.darker(160).green() << 8 |
                            colours.dark.darker(160).blue() << 16; // blue-green-red
    clock.font.name = "DejaVu Sans Mono";
    clock.font.size = 18;
    clock.font.style = 1;
    clock.font.color = colours.text.red() | colours.text.green() << 8 | colours.text.blue() << 16;

    // The skin's banners: two pictures taking turns in its top bar.
    package::TBannerContainer& place = project.Containers.NewContainer();
    place.SetSkinID(id);
    place.SetPosition(kBanners.x(), kBanners.y());
    const QSize size(300, 40);
    package::TBanner& scores = project.Banners.NewBanner();
    // The first banner is stored as JPEG and the second as BMP.
    scores.SetData(Encode(BannerPicture(QStringLiteral("High scores"), colours.dark, colours.light, size), "JPEG"),
                   package::TTypeData::tdJPG);
    // 12 and 9 are the menus' high-score and skin-choice commands, matching the captions.
    scores.SetEventID(12);
    scores.SetInterval(4000);
    package::TBanner& skins = project.Banners.NewBanner();
    skins.SetData(Encode(BannerPicture(QStringLiteral("Try the other skin"), colours.light, colours.dark, size), "BMP"),
                  package::TTypeData::tdBMP);
    skins.SetEventID(9);
    skins.SetInterval(4000);
    // Banners are added in this order, high scores first.
    place.Add(scores);
    place.Add(skins);
}

} // namespace

void AddSkins(package::TJigsawProject2& project)
{
    // The skin lists are emptied so the two skins, numbered 1 and 2, are the only ones.
    project.Skins.clear();
    project.SkinButtons.clear();
    project.ButtonLinks.clear();
    project.Clocks.clear();
    // The first skin's clock is transparent, the second's is drawn on its background colour.
    AddSkin(project, 1, kWalnut, true);
    AddSkin(project, 2, kSlate, false);
    // Index 0 is the first skin added.
    project.StartSkinIndex = 0;
}

void AddPanelBanners(package::TJigsawProject2& project)
{
    const QSize size(468, 60);
    struct TSpec {
        const char* text;
        QColor from, to;
        int32_t command;
        const char* url;
    };
    // Only the third banner carries an address. The first two have empty ones and rely on their
    // command numbers (12 high scores, 22 make a game).
    const TSpec specs[] = {
        {"Beat your best time!", QColor(0x24, 0x40, 0x6E), QColor(0x3D, 0x6B, 0xB3), 12, ""},
        {"Make a jigsaw of your own photo", QColor(0xB3, 0x6B, 0x1D), QColor(0xF2, 0xB6, 0x32), 22, ""},
        {"Vellacort Jigsaw on the web", QColor(0x1E, 0x7A, 0x4C), QColor(0x8F, 0xD1, 0x4F), 11,
         "https://vellacort.example.org/"},
    };
    for (const TSpec& spec : specs) {
        package::TBanner& banner = project.Banners.NewBanner();
        // All panel banners are stored as JPEG.
        banner.SetData(Encode(BannerPicture(QString::fromLatin1(spec.text), spec.from, spec.to, size), "JPEG"),
                       package::TTypeData::tdJPG);
        banner.SetURL(spec.url);
        banner.SetEventID(spec.command);
        banner.SetInterval(5000);
    }
}

} // namespace demo
