/*
 * Decides whether the window system can blend translucent windows, and prepares pictures for
 * either case: a premultiplied ARGB copy for blending, or a region of non-transparent pixels for
 * shaping the window with a mask. On X11, blending depends on a compositing manager, found by
 * asking whether anyone owns the screen's _NET_WM_CM_S selection. Premultiplication goes through
 * one lookup table, built on first use and kept for the program's life.
 */
#include "shell/animation/AlphaWindow.h"

#include <QGuiApplication>

#include <algorithm>
#include <string>
#include <vector>

#ifdef JIGSAW_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

namespace shell::alpha_window {

namespace {

#ifdef JIGSAW_HAVE_XCB
// The screen number of the X display name (":0.1" is screen 1).
int ScreenNumber()
{
    const char* display = std::getenv("DISPLAY");
    if (!display)
        return 0;
    const std::string name(display);
    const size_t colon = name.rfind(':');
    // The dot is searched for only after the last colon, so dots in a host name are skipped:
    // "host.lan:10.2" gives screen 2, and ":0" with no dot gives 0.
    const size_t dot = name.find('.', colon == std::string::npos ? 0 : colon);
    return dot == std::string::npos ? 0 : std::atoi(name.c_str() + dot + 1);
}

bool CompositorRuns()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const std::string atomName = "_NET_WM_CM_S" + std::to_string(ScreenNumber());
    // only_if_exists is 1, so a name the server does not know comes back as XCB_ATOM_NONE instead
    // of being created; xcb allocates the replies with malloc, and they are freed with std::free.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 1, static_cast<uint16_t>(atomName.size()), atomName.c_str()),
                              nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    // A compositing manager holds this selection while it runs, so an owner means translucent
    // windows get blended.
    return owner && owner->owner != XCB_WINDOW_NONE;
}
#endif

} // namespace

bool WindowSystemBlends()
{
    // Non-X11 platforms are taken to blend; an X11 build without xcb support cannot check and
    // answers false, so callers fall back to masks.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
#ifdef JIGSAW_HAVE_XCB
    return CompositorRuns();
#else
    return false;
#endif
}

QRegion MaskFromAlpha(const QImage& image)
{
    // Other formats are converted so that each pixel can be read as one 32-bit word with its alpha
    // in the top byte.
    const QImage argb = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32);
    // Bands of runs, top to bottom and left to right, as setRects wants them; a row with the
    // same runs as the band above grows that band, which keeps the region in its usual form.
    std::vector<QRect> rects;
    std::vector<QRect> row;
    size_t bandStart = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* pixels = reinterpret_cast<const uint32_t*>(argb.constScanLine(y));
        row.clear();
        int x = 0;
        while (x < argb.width()) {
            while (x < argb.width() && (pixels[x] >> 24) == 0)
                ++x;
            const int start = x;
            while (x < argb.width() && (pixels[x] >> 24) != 0)
                ++x;
            if (x > start)
                row.emplace_back(start, y, x - start, 1);
        }
        // A row continues the band only if it lies directly under it and has the same number of
        // runs, with the same left edges and widths; an empty row never matches, so it ends the
        // band. Example: runs at x 2-4 and at x 7 on rows 5 and 6 make two rectangles of height 2.
        const bool sameAsBand = !row.empty() && rects.size() - bandStart == row.size() && rects.back().bottom() == y - 1 &&
                                std::equal(row.begin(), row.end(), rects.begin() + static_cast<std::ptrdiff_t>(bandStart),
                                           [](const QRect& a, const QRect& b) { return a.left() == b.left() && a.width() == b.width(); });
        if (sameAsBand) {
            for (size_t i = bandStart; i < rects.size(); ++i)
                rects[i].setBottom(y);
        } else if (!row.empty()) {
            bandStart = rects.size();
            rects.insert(rects.end(), row.begin(), row.end());
        }
    }
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

void Premultiply(const graphics::TBitmap32& source, QImage& target)
{
    const int w = source.Width();
    const int h = source.Height();
    // The target is reallocated only when its size or format differs, so repeated frames reuse one
    // image.
    if (target.size() != QSize(w, h) || target.format() != QImage::Format_ARGB32_Premultiplied)
        target = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    const std::array<uint8_t, 65536>& table = PremultiplyTable();
    for (int y = 0; y < h; ++y) {
        const graphics::TColor32* src = source.ScanLine(y);
        auto* dst = reinterpret_cast<uint32_t*>(target.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const uint32_t c = src[x];
            const uint32_t a = c >> 24;
            // Each channel indexes the table by colour times 256 plus alpha: red 200 with alpha
            // 128 reads entry 51328, which holds 100.
            dst[x] = (a << 24) | (uint32_t(table[((c >> 16) & 0xFF) << 8 | a]) << 16) |
                     (uint32_t(table[((c >> 8) & 0xFF) << 8 | a]) << 8) | table[(c & 0xFF) << 8 | a];
        }
    }
}

const std::array<uint8_t, 65536>& PremultiplyTable()
{
    static const std::array<uint8_t, 65536> table = [] {
        std::array<uint8_t, 65536> t{};
        // c * a / 255 never lies exactly halfway, so adding 127 rounds to nearest.
        for (int c = 0; c < 256; ++c)
            for (int a = 0; a < 256; ++a)
                t[c * 256 + a] = static_cast<uint8_t>((c * a + 127) / 255);
        return t;
    }();
    return table;
}

} // namespace shell::alpha_window
