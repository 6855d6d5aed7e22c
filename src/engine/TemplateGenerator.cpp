#include "engine/TemplateGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// A point in edge coordinates: u along the edge, w how far the knob reaches across it.
struct TEdgePoint {
    double u;
    double w;
};

TEdgePoint operator+(TEdgePoint a, TEdgePoint b) { return {a.u + b.u, a.w + b.w}; }
TEdgePoint operator-(TEdgePoint a, TEdgePoint b) { return {a.u - b.u, a.w - b.w}; }

// The knob of one template, in pixels.
struct TKnob {
    double center;      // along the edge
    double depth;       // reach of the head's top
    double headRadius;
    double neckLeft;    // half widths of the neck at its narrowest
    double neckRight;
    double neckHeight;  // where the neck is narrowest
    double shoulderLeft;  // where the knob leaves the straight edge, from the center
    double shoulderRight;
    double skew;        // the head leans this far along the edge

    void Shrink(double factor, double middle)
    {
        for (double* v : {&depth, &headRadius, &neckLeft, &neckRight, &neckHeight, &shoulderLeft, &shoulderRight, &skew})
            *v *= factor;
        center = middle + (center - middle) * 0.5;
    }
};

void AppendCubic(std::vector<TEdgePoint>& points, TEdgePoint p0, TEdgePoint p1, TEdgePoint p2, TEdgePoint p3)
{
    const double length = std::hypot(p1.u - p0.u, p1.w - p0.w) + std::hypot(p2.u - p1.u, p2.w - p1.w) +
                          std::hypot(p3.u - p2.u, p3.w - p2.w);
    const int steps = std::max(8, static_cast<int>(std::ceil(length / 0.4)));
    for (int k = 1; k <= steps; ++k) {
        const double t = double(k) / steps, s = 1 - t;
        const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
        points.push_back({a * p0.u + b * p1.u + c * p2.u + d * p3.u, a * p0.w + b * p1.w + c * p2.w + d * p3.w});
    }
}

// The edge from (0, 0) to (length, 0) with the knob: straight, a shoulder curving into the
// neck, the head's round underside, a half circle over the top, and back the same way.
std::vector<TEdgePoint> KnobCurve(const TKnob& k, double length)
{
    constexpr double kappa = 0.5523; // quarter circle as a cubic
    const double headU = k.center + k.skew, headW = k.depth - k.headRadius, neckU = k.center + 0.4 * k.skew;
    const TEdgePoint start{k.center - k.shoulderLeft, 0}, finish{k.center + k.shoulderRight, 0};
    const TEdgePoint neckL{neckU - k.neckLeft, k.neckHeight}, neckR{neckU + k.neckRight, k.neckHeight};
    const TEdgePoint headL{headU - k.headRadius, headW}, headR{headU + k.headRadius, headW};
    const TEdgePoint top{headU, k.depth};
    const double r = k.headRadius * kappa, rise = 0.55 * (headW - k.neckHeight), lift = 0.6 * k.neckHeight;

    std::vector<TEdgePoint> points{{0, 0}, start};
    AppendCubic(points, start, start + TEdgePoint{0.6 * (neckL.u - start.u), 0}, neckL - TEdgePoint{0, lift}, neckL);
    AppendCubic(points, neckL, neckL + TEdgePoint{0, rise}, headL - TEdgePoint{0, rise}, headL);
    AppendCubic(points, headL, headL + TEdgePoint{0, r}, top - TEdgePoint{r, 0}, top);
    AppendCubic(points, top, top + TEdgePoint{r, 0}, headR + TEdgePoint{0, r}, headR);
    AppendCubic(points, headR, headR - TEdgePoint{0, rise}, neckR + TEdgePoint{0, rise}, neckR);
    AppendCubic(points, neckR, neckR - TEdgePoint{0, lift}, finish - TEdgePoint{0.6 * (finish.u - neckR.u), 0}, finish);
    points.push_back({length, 0});
    return points;
}

// The signed distance of every pixel centre of the edge strip to the cut: positive on the
// far side (across index >= half, the lower or right cell), with the direction from the pixel
// to its nearest point of the cut. Pixels farther than the band keep an infinite distance.
struct TEdgeField {
    int length = 0;
    int thickness = 0;
    std::vector<double> distance;  // signed
    std::vector<double> towardsU;  // unit vector to the nearest point of the cut
    std::vector<double> towardsV;

    size_t Index(int along, int across) const { return static_cast<size_t>(across) * length + along; }
};

// cut: points (u, v) in strip coordinates, v across the strip.
TEdgeField MakeField(const std::vector<TEdgePoint>& cut, int length, int thickness, double band)
{
    TEdgeField f;
    f.length = length;
    f.thickness = thickness;
    const size_t n = static_cast<size_t>(length) * thickness;
    f.distance.assign(n, std::numeric_limits<double>::infinity());
    f.towardsU.assign(n, 0);
    f.towardsV.assign(n, 0);
    for (size_t s = 0; s + 1 < cut.size(); ++s) {
        const TEdgePoint a = cut[s], b = cut[s + 1];
        const TEdgePoint ab = b - a;
        const double len2 = ab.u * ab.u + ab.w * ab.w;
        const int i0 = std::max(0, static_cast<int>(std::floor(std::min(a.u, b.u) - band)));
        const int i1 = std::min(length - 1, static_cast<int>(std::ceil(std::max(a.u, b.u) + band)));
        const int j0 = std::max(0, static_cast<int>(std::floor(std::min(a.w, b.w) - band)));
        const int j1 = std::min(thickness - 1, static_cast<int>(std::ceil(std::max(a.w, b.w) + band)));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const TEdgePoint p{i + 0.5, j + 0.5};
                const TEdgePoint ap = p - a;
                const double t = len2 > 0 ? std::clamp((ap.u * ab.u + ap.w * ab.w) / len2, 0.0, 1.0) : 0.0;
                const TEdgePoint q{a.u + t * ab.u, a.w + t * ab.w};
                const double d = std::hypot(q.u - p.u, q.w - p.w);
                const size_t k = f.Index(i, j);
                if (d < f.distance[k]) {
                    f.distance[k] = d;
                    f.towardsU[k] = d > 0 ? (q.u - p.u) / d : 0;
                    f.towardsV[k] = d > 0 ? (q.w - p.w) / d : 0;
                }
            }
    }
    // Which side: crossings of each row's centre line with the cut, closed around the far side.
    std::vector<TEdgePoint> outline = cut;
    outline.push_back({double(length), thickness + 8.0});
    outline.push_back({0, thickness + 8.0});
    std::vector<double> crossings;
    for (int j = 0; j < thickness; ++j) {
        const double v = j + 0.5;
        crossings.clear();
        for (size_t s = 0; s < outline.size(); ++s) {
            const TEdgePoint a = outline[s], b = outline[(s + 1) % outline.size()];
            if ((a.w <= v) != (b.w <= v))
                crossings.push_back(a.u + (v - a.w) * (b.u - a.u) / (b.w - a.w));
        }
        std::sort(crossings.begin(), crossings.end());
        size_t passed = 0;
        for (int i = 0; i < length; ++i) {
            while (passed < crossings.size() && crossings[passed] < i + 0.5)
                ++passed;
            if (passed % 2 == 0) // outside the far side's outline: the near side
                f.distance[f.Index(i, j)] = -f.distance[f.Index(i, j)];
        }
    }
    return f;
}

// What one image of the template does to a pixel. own: the pixel belongs to the image's piece;
// distance: to the cut; (nx, ny): towards the cut in picture coordinates; ends: pixels to the
// nearer end of the edge.
TTemplatePixel Classify(bool own, double distance, double nx, double ny, int ends, TBevel bevel)
{
    if (!own) {
        // Just outside: black of the share the piece would have of the pixel; every clear
        // pixel next to a kept one is a fringe pixel.
        if (distance <= 1.0)
            return {TTemplateRun::Fringe, static_cast<uint8_t>(std::lround(352 * std::clamp(0.5 - distance, 0.0, 0.5)))};
        return {TTemplateRun::Clear, 0};
    }
    if (distance < 1.0)
        return {TTemplateRun::Outline, 0};
    if (distance >= bevel.Depth + 1.0)
        return {};
    // The side next to this end bevels the corner (as the straight sides meet in a mitre).
    const int level = std::clamp(static_cast<int>(std::floor(distance - 0.5)), 1, bevel.Depth);
    if (ends < level)
        return {};
    const double t = std::clamp(distance - 0.5, 1.0, double(bevel.Depth));
    const double alpha = bevel.Depth * 28 + bevel.Base - 28 * (t - 1);
    // Light from the top left: sides facing up or left are lit, down or right shaded.
    const double facing = std::clamp(-(nx + ny), -1.0, 1.0);
    const auto shade = static_cast<uint8_t>(std::lround(alpha * std::abs(facing)));
    if (shade == 0)
        return {};
    return {facing > 0 ? TTemplateRun::Highlight : TTemplateRun::Shadow, shade};
}

void EmitRun(std::vector<uint8_t>& out, TTemplateRun kind, const uint8_t* shades, int n)
{
    namespace op = templateop;
    switch (kind) {
    case TTemplateRun::Clear: out.push_back(static_cast<uint8_t>(op::kClear + n)); return;
    case TTemplateRun::Keep: out.insert(out.end(), {static_cast<uint8_t>(n), op::kKeep}); return;
    case TTemplateRun::Outline: out.insert(out.end(), {static_cast<uint8_t>(n), op::kOutline}); return;
    case TTemplateRun::Fringe: out.insert(out.end(), {static_cast<uint8_t>(n), op::kFringe}); break;
    case TTemplateRun::Highlight: out.push_back(static_cast<uint8_t>(op::kHighlight + n)); break;
    case TTemplateRun::Shadow: out.push_back(static_cast<uint8_t>(op::kShadow + n)); break;
    }
    out.insert(out.end(), shades, shades + n);
}

std::vector<uint8_t> EncodeImage(const std::vector<TTemplatePixel>& pixels, int width, int height)
{
    std::vector<uint8_t> out;
    std::vector<uint8_t> shades;
    for (int y = 0; y < height; ++y) {
        const TTemplatePixel* row = pixels.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width;) {
            const TTemplateRun kind = row[x].Kind;
            const int limit = kind == TTemplateRun::Clear ? templateop::kMaxClear : templateop::kMaxRun;
            shades.clear();
            int n = 0;
            while (x + n < width && n < limit && row[x + n].Kind == kind)
                shades.push_back(row[x + n++].Shade);
            EmitRun(out, kind, shades.data(), n);
            x += n;
        }
    }
    return out;
}

} // namespace

std::vector<TTemplatePixel> DecodeTemplateImage(const TPzPieceTemplate& t, int image)
{
    std::vector<TTemplatePixel> pixels(static_cast<size_t>(t.TemplateWidth) * t.TemplateHeight);
    WalkTemplateImage(t, image, [&](int row, int col, TTemplateRun kind, int n, const uint8_t* shades) {
        for (int k = 0; k < n && col + k < t.TemplateWidth; ++k)
            pixels[static_cast<size_t>(row) * t.TemplateWidth + col + k] = {kind, shades ? shades[k] : uint8_t(0)};
        return true;
    });
    return pixels;
}

std::vector<TSizeClass> TTemplateGenerator::DefaultSizeClasses()
{
    // Ordered by cell area: at an exact fit the cut takes the last class of the band, so the
    // bands get their largest pieces.
    // No class divides both sides of 1024 x 768, whose exact fit would stop the search at
    // far more pieces than its band asks for.
    return {{24, 24},   {27, 27},   {30, 30},   {34, 34},   {38, 38},   {48, 36},   {42, 42},
            {46, 46},   {50, 50},   {56, 56},   {63, 63},   {80, 60},   {70, 70},   {80, 80},
            {90, 90},   {100, 100}, {120, 90},  {112, 112}, {126, 126}, {160, 120}, {142, 142},
            {160, 160}, {200, 150}, {180, 180}, {200, 200}, {220, 220}, {240, 240}};
}

namespace {

// Knobs of small pieces are drawn a little larger: the outline and bevel take the same pixels
// at every size, and would leave a small knob only a thin stalk.
double KnobScale(double unit)
{
    return 1.0 + 0.4 * std::clamp((64.0 - unit) / 40.0, 0.0, 1.0);
}

constexpr double kMaxDepth = 0.235;

} // namespace

int TTemplateGenerator::HalfThickness(TSizeClass cell)
{
    const double unit = std::min(cell.Width, cell.Height);
    // Room for the deepest knob and its fringe, which reaches one pixel beyond the cut: the
    // fringe pixel of a tip at depth d has its centre at most d + 1 from the border line.
    return static_cast<int>(std::ceil(kMaxDepth * unit * KnobScale(unit) + 1.5));
}

double TTemplateGenerator::Uniform(double lo, double hi)
{
    return lo + (hi - lo) * random_.NextReal();
}

TTemplateSet TTemplateGenerator::MakeLibrary(int perOrientation)
{
    return MakeLibrary(DefaultSizeClasses(), perOrientation);
}

TTemplateSet TTemplateGenerator::MakeLibrary(const std::vector<TSizeClass>& classes, int perOrientation)
{
    TTemplateSet set;
    set.SizeClasses = classes;
    for (size_t c = 0; c < set.SizeClasses.size(); ++c)
        for (bool vertical : {false, true})
            for (int k = 0; k < perOrientation; ++k)
                set.Templates.push_back(MakeTemplate(set.SizeClasses[c], static_cast<uint16_t>(c), vertical));
    return set;
}

TPzPieceTemplate TTemplateGenerator::MakeTemplate(TSizeClass cell, uint16_t classIndex, bool vertical)
{
    const double unit = std::min(cell.Width, cell.Height), size = unit * KnobScale(unit);
    const int length = vertical ? cell.Height : cell.Width;
    const int half = HalfThickness(cell), thickness = 2 * half;
    const TBevel bevel = PieceBevel(cell.Width);

    TKnob knob;
    knob.depth = size * Uniform(0.2, kMaxDepth);
    knob.headRadius = size * Uniform(0.102, 0.122);
    knob.neckLeft = knob.headRadius * Uniform(0.58, 0.72);
    knob.neckRight = knob.headRadius * Uniform(0.58, 0.72);
    const double headW = knob.depth - knob.headRadius;
    knob.neckHeight = std::max(0.3 * headW, headW - knob.headRadius * Uniform(0.55, 0.8));
    knob.shoulderLeft = unit * Uniform(0.14, 0.19);
    knob.shoulderRight = unit * Uniform(0.14, 0.19);
    knob.skew = unit * Uniform(-0.025, 0.025);
    knob.center = length / 2.0 + unit * Uniform(-0.06, 0.06);
    // +1: the knob belongs to the near piece (upper or left) and reaches into the far one.
    const int direction = random_.Next(2) == 0 ? 1 : -1;

    // In the corners of a piece the perpendicular templates (of the same thickness) lie over
    // this one. Where the knob or socket changes a pixel beyond the straight bevel inside such
    // a corner square, that pixel must lie nearer to the middle of the edge than to the border:
    // the perpendicular template keeps to the same rule the other way round, so the two never
    // change the same pixel. A knob that breaks the rule is made smaller.
    std::array<std::vector<TTemplatePixel>, 2> sides; // [0] near piece, [1] far piece, strip coordinates
    for (bool fits = false; !fits;) {
        std::vector<TEdgePoint> cut = KnobCurve(knob, length);
        for (TEdgePoint& p : cut)
            p.w = half + direction * p.w;
        const TEdgeField field = MakeField(cut, length, thickness, bevel.Depth + 2.5);
        fits = true;
        for (int far = 0; far < 2; ++far) {
            std::vector<TTemplatePixel>& side = sides[static_cast<size_t>(far)];
            side.assign(static_cast<size_t>(length) * thickness, {});
            for (int j = 0; j < thickness; ++j)
                for (int i = 0; i < length; ++i) {
                    const size_t k = field.Index(i, j);
                    const double d = field.distance[k];
                    const bool own = far ? d > 0 : d <= 0;
                    const double nx = vertical ? field.towardsV[k] : field.towardsU[k];
                    const double ny = vertical ? field.towardsU[k] : field.towardsV[k];
                    const int fromEnd = std::min(i, length - 1 - i);
                    const TTemplatePixel pixel = Classify(own, std::abs(d), nx, ny, fromEnd, bevel);
                    side[k] = pixel;
                    // Rows of the piece's own cell counted from the border line.
                    const int inside = far ? j - half : half - 1 - j;
                    if (own && inside > bevel.Depth && pixel.Kind != TTemplateRun::Keep && fromEnd < half && fromEnd <= inside)
                        fits = false;
                }
        }
        if (!fits)
            knob.Shrink(0.95, length / 2.0);
    }

    TPzPieceTemplate t;
    t.Vertical = vertical;
    t.SizeClassIndex = classIndex;
    t.TemplateWidth = static_cast<uint16_t>(vertical ? thickness : length);
    t.TemplateHeight = static_cast<uint16_t>(vertical ? length : thickness);
    for (int far = 0; far < 2; ++far) {
        const std::vector<TTemplatePixel>& side = sides[static_cast<size_t>(far)];
        std::vector<TTemplatePixel> image(side.size());
        for (int j = 0; j < thickness; ++j)
            for (int i = 0; i < length; ++i) {
                const size_t at = vertical ? static_cast<size_t>(i) * thickness + j : static_cast<size_t>(j) * length + i;
                image[at] = side[static_cast<size_t>(j) * length + i];
            }
        // Image 0 is the top or right side of its piece: the far piece of a horizontal border,
        // the near piece of a vertical one.
        const int index = vertical ? far : 1 - far;
        t.Shapes[static_cast<size_t>(index)] = EncodeImage(image, t.TemplateWidth, t.TemplateHeight);
    }
    return t;
}

} // namespace engine
