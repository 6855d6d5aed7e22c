// Two wallpapers drawn by code: a wood-grain table top that tiles without seams, and a calm
// gradient with a faint dot pattern.
#include "DemoContent.h"

#include "graphics/Bitmap32.h"
#include "graphics/JpegCodec.h"
#include "package/JigsawProject2.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace demo {

namespace {

constexpr int kWoodTile = 512;
constexpr int kPlanks = 4; // per tile, so the tile repeats plank by plank
constexpr uint32_t kWoodID = 0x00010000, kGradientID = 0x00020000;
constexpr int kTiled = 2, kStretched = 3; // placements of the drawn wallpaper image

double Mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

// A lattice value in 0..1, repeating every `period` cells so the tile wraps.
double Lattice(int x, int y, int period)
{
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// Smooth value noise over a periodic lattice of cellsX x cellsY cells across the tile.
double TileNoise(double u, double v, int cellsX, int cellsY)
{
    const double fx = u * cellsX, fy = v * cellsY;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    double tx = fx - x0, ty = fy - y0;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const int period = std::max(cellsX, cellsY);
    auto at = [&](int x, int y) { return Lattice(x % cellsX, y % cellsY, period); };
    return Mix(Mix(at(x0, y0), at(x0 + 1, y0), tx), Mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
}

QImage WoodTile()
{
    constexpr double kTau = 2 * std::numbers::pi;
    QImage image(kWoodTile, kWoodTile, QImage::Format_RGB32);
    const int plankHeight = kWoodTile / kPlanks;
    for (int y = 0; y < kWoodTile; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int plank = y / plankHeight;
        const double tone = 0.9 + 0.2 * Lattice(plank, 7, kPlanks); // planks differ a little
        const int joint = static_cast<int>(Lattice(plank, 3, kPlanks) * kWoodTile);
        for (int x = 0; x < kWoodTile; ++x) {
            const double u = double(x) / kWoodTile, v = double(y) / kWoodTile;
            // Long grain lines along the board, gently bent; integer frequencies keep every
            // term periodic over the tile, and each board starts at another place in the log.
            const double warp = 0.010 * std::sin(kTau * (u + 2 * v) + plank) +
                                0.006 * std::sin(kTau * (2 * u - v) + 2.1) +
                                0.012 * (TileNoise(u, v, 4, 16) - 0.5);
            const double rings = 0.5 + 0.5 * std::sin(kTau * 36 * (v + warp + 0.37 * plank / 36));
            const double grain = std::pow(rings, 4.0);
            const double fibre = TileNoise(u, v, 16, 512); // fine streaks along the board
            const double shade = 0.45 * grain + 0.35 * fibre + 0.20 * TileNoise(u, v, 8, 64);
            double light = tone * (1.0 - 0.35 * shade);
            const int inPlank = y % plankHeight;
            if (inPlank == 0 || x == joint)
                light *= 0.62; // the gap between boards
            else if (inPlank == 1 || x == (joint + 1) % kWoodTile)
                light *= 0.85;
            const auto channel = [&](double base) {
                return std::clamp(static_cast<int>(std::lround(base * light)), 0, 255);
            };
            line[x] = qRgb(channel(214), channel(168), channel(118));
        }
    }
    return image;
}

QImage GradientWall()
{
    QImage image(1024, 768, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 1024, 768);
    sky.setColorAt(0, QColor(0x3C, 0x6E, 0x7E));
    sky.setColorAt(1, QColor(0x22, 0x35, 0x5C));
    p.fillRect(image.rect(), sky);
    // A faint lattice of dots, offset every other row.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 14));
    for (int row = 0; row * 32 < 768 + 32; ++row)
        for (int col = 0; col * 32 < 1024 + 32; ++col)
            p.drawEllipse(QPointF(col * 32 + (row % 2) * 16, row * 32), 3.0, 3.0);
    QRadialGradient glow(QPointF(512, 300), 620);
    glow.setColorAt(0, QColor(255, 255, 255, 30));
    glow.setColorAt(1, QColor(0, 0, 0, 40));
    p.fillRect(image.rect(), glow);
    return image;
}

void AddWallpaper(package::TJigsawProject2& project, uint32_t id, const std::string& name,
                  const QImage& image, int placement)
{
    package::TBMPData& picture =
        project.AddPicture(package::TJigsawProject2::TPictureKind::Wallpaper, id);
    picture.name = name;
    graphics::TBitmap32 bitmap;
    bitmap.Assign(image);
    picture.data = graphics::EncodeJPEG(bitmap, 90);
    for (package::TWallpaperStyle& style : project.WallpaperStyles)
        if (style.wallpaperId == id)
            style.style = placement;
}

} // namespace

void AddWallpapers(package::TJigsawProject2& project)
{
    AddWallpaper(project, kWoodID, "Table Top", WoodTile(), kTiled);
    project.BackgroundWallpaperIndex = static_cast<int32_t>(project.Pictures.size()) - 1;
    AddWallpaper(project, kGradientID, "Evening Blue", GradientWall(), kStretched);
}

} // namespace demo
