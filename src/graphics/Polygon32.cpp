/*
 * Fills polygons by scanline. The contours become edges, each row is sampled at pixel centres, the
 * sorted crossings are paired by the even-odd rule, and each run is passed to a callback. Fill and
 * FillPattern differ only in how they write a run. Each reports the union of the rows it wrote to
 * target.Changed.
 */
#include "graphics/Polygon32.h"

#include "graphics/Blend.h"

#include <algorithm>
#include <cmath>

namespace graphics {

void TPolygon32::Add(TFixedPoint point)
{
    // Add without a prior NewLine starts the first contour.
    if (contours_.empty())
        NewLine();
    contours_.back().push_back(point);
}

namespace {

struct Edge {
    double yTop, yBottom; // yTop < yBottom
    double x, slope;      // x at yTop, dx per dy
};

} // namespace

template <typename SpanFn>
void TPolygon32::Rasterize(const TBitmap32& target, SpanFn&& span) const
{
    std::vector<Edge> edges;
    for (const TContour& contour : contours_) {
        for (size_t i = 0; i < contour.size(); ++i) {
            // The modulo adds the closing edge from the last point back to the first. A one-point
            // contour yields p == q and is skipped.
            const TFixedPoint p = contour[i], q = contour[(i + 1) % contour.size()];
            // Horizontal edges cross no centre line, so they are dropped.
            if (p.Y == q.Y)
                continue;
            const bool down = p.Y < q.Y;
            const TFixedPoint top = down ? p : q, bottom = down ? q : p;
            // 16.16 to pixels, e.g. Y = 98304 gives 1.5.
            const double y0 = top.Y / 65536.0, y1 = bottom.Y / 65536.0;
            const double x0 = top.X / 65536.0, x1 = bottom.X / 65536.0;
            edges.push_back({y0, y1, x0, (x1 - x0) / (y1 - y0)});
        }
    }
    if (edges.empty() || target.Empty())
        return;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });

    // Scan line y samples at y + 0.5; an edge covers the centres with yTop <= yc < yBottom.
    double yMin = edges.front().yTop, yMax = yMin;
    for (const Edge& e : edges)
        yMax = std::max(yMax, e.yBottom);
    // This is the first row whose centre is at or below yMin. A yMin of 1.5 gives ceil(1.0) = 1,
    // centre 1.5, while 1.6 gives row 2.
    const int yFirst = std::max(0, static_cast<int>(std::ceil(yMin - 0.5)));
    // This is the last row whose centre is above yMax. A yMax of 3.5 gives ceil(3.0) - 1 = 2, so
    // centre 3.5 is excluded.
    const int yLast = std::min(target.Height() - 1, static_cast<int>(std::ceil(yMax - 0.5)) - 1);
    std::vector<const Edge*> active;
    std::vector<double> xs;
    size_t next = 0;
    for (int y = yFirst; y <= yLast; ++y) {
        const double yc = y + 0.5;
        // Edges are sorted by yTop, so each one is activated once as next advances.
        while (next < edges.size() && edges[next].yTop <= yc)
            active.push_back(&edges[next++]);
        std::erase_if(active, [yc](const Edge* e) { return e->yBottom <= yc; });
        xs.clear();
        for (const Edge* e : active)
            if (e->yTop <= yc)
                xs.push_back(e->x + (yc - e->yTop) * e->slope);
        std::sort(xs.begin(), xs.end());
        // Pixels whose centre x + 0.5 lies in [xa, xb).
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // A crossing at 2.3 gives ceil(1.8) = 2, the first pixel whose centre 2.5 is right of
            // it. Clamping to [0, Width] keeps runs inside the target.
            const double xa = std::clamp(std::ceil(xs[i] - 0.5), 0.0, double(target.Width()));
            const double xb = std::clamp(std::ceil(xs[i + 1] - 0.5), 0.0, double(target.Width()));
            if (xb > xa)
                span(y, static_cast<int>(xa), static_cast<int>(xb));
        }
    }
}

void TPolygon32::Fill(TBitmap32& target, TColor32 color, TDrawMode mode) const
{
    TRect touched;
    Rasterize(target, [&](int y, int x1, int x2) {
        TColor32* p = target.ScanLine(y) + x1;
        if (mode == TDrawMode::Opaque)
            std::fill(p, p + (x2 - x1), color);
        else
            BlendColorRow(p, x2 - x1, color, AlphaOf(color));
        touched = touched.Union({x1, y, x2, y + 1});
    });
    target.Changed(touched);
}

void TPolygon32::FillPattern(TBitmap32& target, const TBitmap32& pattern) const
{
    // An empty pattern would make the modulos below divide by zero.
    if (pattern.Empty())
        return;
    TRect touched;
    const int pw = pattern.Width(), ph = pattern.Height();
    Rasterize(target, [&](int y, int x1, int x2) {
        // Rows and columns are chosen by target coordinate, so the tiling is anchored at the
        // target's origin, not at the polygon.
        const TColor32* row = pattern.ScanLine(y % ph);
        TColor32* p = target.ScanLine(y);
        // Runs of the pattern row, each at most one pattern width long.
        for (int x = x1; x < x2;) {
            const int px = x % pw;
            // Each run stops at the end of the pattern row and wraps to column 0 on the next pass.
            const int n = std::min(x2 - x, pw - px);
            CombineRow(p + x, row + px, n, pattern.DrawMode(), pattern.MasterAlpha());
            x += n;
        }
        touched = touched.Union({x1, y, x2, y + 1});
    });
    target.Changed(touched);
}

} // namespace graphics
