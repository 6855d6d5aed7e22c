/*
 * Builds the cut of a jigsaw from a source picture and a template set, and renders single pieces
 * from it. It picks a size class, either from a difficulty band (SetDifficulty, PrepareCut) or
 * from a wanted piece count (PrepareCutForPieces). ScaleSource records the cut size, and
 * CutPicture resamples lazily. Cut and RenderPiece throw ECutError until a class is chosen.
 * SetTemplates drops the chosen class, the items and the cached size searches, so a new
 * preparation must follow it. Edge shading comes from a table that is rebuilt only when ShadeLevel
 * changes.
 */
#include "engine/PzJigsawCreator.h"

#include "engine/PixelOps.h"
#include "graphics/Blend.h"
#include "graphics/PlatformColor.h"
#include "rtl/FileStream.h"
#include "services/PzFunc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <tuple>
#include <utility>

namespace engine {

using graphics::TBitmap32;
using graphics::TColor32;

namespace {

// Round to nearest, halves to even (the default floating-point rounding mode).
int64_t RoundEven(double value)
{
    // For example, RoundEven(2.5) is 2 and RoundEven(3.5) is 4. So a 250-pixel cut over 100-pixel
    // cells gives 2 columns. This holds only while the process keeps the default rounding mode,
    // since nearbyint follows the current one.
    return static_cast<int64_t>(std::nearbyint(value));
}

// Black or white of alpha a composited over a pixel, the result made opaque.
constexpr TColor32 Darken(TColor32 c, uint32_t a)
{
    return graphics::BlendPixel(graphics::clBlack32, c, a) | 0xFF000000u;
}

constexpr TColor32 Lighten(TColor32 c, uint32_t a)
{
    return graphics::BlendPixel(graphics::clWhite32, c, a) | 0xFF000000u;
}

// Keeps the colour channels and puts a in the top byte; only a's low 8 bits survive the 32-bit
// result.
constexpr TColor32 WithAlpha(TColor32 c, uint32_t a)
{
    return (c & 0x00FFFFFFu) | (a << 24);
}

} // namespace

const TPzJigsawPieceCollection::TShadeTable& TPzJigsawPieceCollection::Shades() const
{
    // shades_ is a lazily filled cache keyed on ShadeLevel. For example, level 3 gives strength
    // 0.7, so alpha[100] is 70 and outline is 176 - 51 = 125.
    if (shades_.level != ShadeLevel) {
        const double strength = 1.0 - ShadeLevel * 0.1;
        for (int s = 0; s < 256; ++s)
            shades_.alpha[static_cast<size_t>(s)] = static_cast<uint8_t>(RoundEven(strength * s) & 0xFF);
        shades_.outline = static_cast<uint8_t>((176 - 17 * ShadeLevel) & 0xFF);
        shades_.level = ShadeLevel;
    }
    return shades_;
}

// Any band outside 1..5, including 0, falls to the default 0..25; 65535 serves as the open upper
// end of band 5.
std::array<int, 2> TPzJigsawPieceCollection::DifficultyBand(int band)
{
    switch (band) {
    case 1: return {25, 50};
    case 2: return {50, 100};
    case 3: return {100, 150};
    case 4: return {150, 200};
    case 5: return {200, 65535};
    default: return {0, 25};
    }
}

// Band 0 asks for at least 5 pieces here, unlike DifficultyBand. Any band beyond 5 gives 0..0,
// which no grid of at least one cell meets, so SearchSize ends without a class and PrepareCut
// throws.
std::array<int, 2> TPzJigsawPieceCollection::PrepareBand(int band)
{
    if (band == 0)
        return {5, 25};
    if (band >= 1 && band <= 5)
        return DifficultyBand(band);
    return {0, 0};
}

void TPzJigsawPieceCollection::LoadTemplates(rtl::TStream& stream)
{
    SetTemplates(ReadTemplateSet(stream));
}

void TPzJigsawPieceCollection::LoadTemplatesFromFile(const std::string& fileName)
{
    rtl::TFileStream file(fileName, rtl::TFileStream::Mode::Read);
    rtl::NameFileInErrors(fileName, [&] { LoadTemplates(file); });
}

void TPzJigsawPieceCollection::SetTemplates(TTemplateSet set)
{
    SetTemplates(std::make_shared<const TTemplateSet>(std::move(set)));
}

// The class index, the items and the cached size choices all index the previous set's classes.
// Keeping any of them would point into the wrong set.
void TPzJigsawPieceCollection::SetTemplates(std::shared_ptr<const TTemplateSet> set)
{
    set_ = std::move(set);
    sizeClass_ = -1;
    items_.clear();
    sizeChoices_.clear();
}

uint16_t TPzJigsawPieceCollection::GetSizeClass(int index) const
{
    const TSizeClass& c = set_->SizeClasses.at(static_cast<size_t>(index));
    // Width in the low byte, height times 256: a 60x50 class gives 60 + 12800 = 12860.
    return static_cast<uint16_t>(c.Width + 256 * c.Height);
}

int TPzJigsawPieceCollection::ColumnCount() const
{
    if (sizeClass_ < 0)
        return 0;
    // The preparation paths set cutWidth_ to a whole number of class widths, so this quotient is
    // exact, e.g. 600 / 60 = 10 columns.
    return static_cast<int>(RoundEven(double(cutWidth_) / set_->SizeClasses[static_cast<size_t>(sizeClass_)].Width));
}

int TPzJigsawPieceCollection::RowCount() const
{
    if (sizeClass_ < 0)
        return 0;
    return static_cast<int>(RoundEven(double(cutHeight_) / set_->SizeClasses[static_cast<size_t>(sizeClass_)].Height));
}

int TPzJigsawPieceCollection::CutWidth() const
{
    return sizeClass_ < 0 ? 0 : cutWidth_;
}

int TPzJigsawPieceCollection::CutHeight() const
{
    return sizeClass_ < 0 ? 0 : cutHeight_;
}

void TPzJigsawPieceCollection::ScaleSource(int width, int height)
{
    cutWidth_ = width;
    cutHeight_ = height;
    // Only records the size; the resampling waits for the next CutPicture, so several preparations
    // in a row cost one stretch.
    cutPending_ = true;
}

const TBitmap32& TPzJigsawPieceCollection::CutPicture() const
{
    if (cutPending_) {
        cutPending_ = false;
        // A cut of the source's own size is a plain copy, so there is no resampling blur.
        if (cutWidth_ == source_.Width() && cutHeight_ == source_.Height()) {
            cut_ = source_;
        } else {
            cut_.SetSize(cutWidth_, cutHeight_);
            StretchBilinear(source_, cut_);
        }
    }
    return cut_;
}

void TPzJigsawPieceCollection::SetDifficulty(int band)
{
    difficulty_ = static_cast<uint8_t>(band);
    const auto [lowest, highest] = DifficultyBand(band);
    sizeClass_ = -1;
    const int w = source_.Width(), h = source_.Height();
    for (size_t i = 0; i < set_->SizeClasses.size(); ++i) {
        const TSizeClass c = set_->SizeClasses[i];
        if (c.Width == 0 || c.Height == 0)
            continue;
        // The count uses truncating division, while the scale below rounds. For example, 800x600
        // with a 100x100 class gives 8 x 6 = 48, inside band 1 (25..50).
        const int count = (w / c.Width) * (h / c.Height);
        if (count >= lowest && count <= highest)
            sizeClass_ = static_cast<int32_t>(i);
    }
    // Only the last class chosen keeps its scaled picture, so only that one is scaled.
    if (sizeClass_ >= 0 && !source_.Empty()) {
        const TSizeClass c = set_->SizeClasses[static_cast<size_t>(sizeClass_)];
        ScaleSource(c.Width * static_cast<int>(RoundEven(double(w) / c.Width)),
                    c.Height * static_cast<int>(RoundEven(double(h) / c.Height)));
    }
}

bool TPzJigsawPieceCollection::AnyClassCanFit(int64_t w, int64_t h, int lowest, int highest) const
{
    // The smallest and the largest scale factor PrepareCut visits, formed as it forms them.
    float smallest = 1.0f, largest = 1.0f;
    // The float steps are repeated rather than computed, so accumulated rounding gives the same
    // end factors as SearchSize's sweeps: roughly 0.3 and just under 2.
    for (float f = 1.0f; RoundEven(double(f) * 10) >= 3; f -= 0.025f)
        smallest = f;
    for (float f = 1.0f; f < 2.0f; f += 0.025f)
        largest = f;
    // A class's columns, rows and count grow with the factor: it can fit the band at some
    // factor only when it reaches the band's lowest at the largest and not beyond its highest
    // at the smallest. A search that no class can win is passed over: a tiny picture doubles
    // several times before any class fits, and a package may hold thousands of them.
    const auto grid = [&](float f, const TSizeClass& c) {
        return std::pair{RoundEven(double(RoundEven(w * double(f))) / c.Width),
                         RoundEven(double(RoundEven(h * double(f))) / c.Height)};
    };
    for (const TSizeClass& c : set_->SizeClasses) {
        if (c.Width == 0 || c.Height == 0)
            continue;
        const auto [maxCols, maxRows] = grid(largest, c);
        const auto [minCols, minRows] = grid(smallest, c);
        // The smallest grid is clamped to one cell, since visit skips grids with no cell anyway;
        // the bound must still reject a class whose tiniest grid is over the band.
        if (maxCols >= 1 && maxRows >= 1 && int64_t(maxCols) * maxRows >= lowest &&
            int64_t(std::max<int64_t>(minCols, 1)) * std::max<int64_t>(minRows, 1) <= highest)
            return true;
    }
    return false;
}

void TPzJigsawPieceCollection::PrepareCut()
{
    const int width = source_.Width(), height = source_.Height();
    // Width and height are never negative, so a zero sum means an empty source.
    if (width + height == 0)
        return; // the selection is left as it is
    // Difficulty and the maximum size are part of the key because both change the search's outcome
    // for the same picture size.
    const TSizeKey key{width, height, difficulty_, MaxWidth, MaxHeight};
    auto known = sizeChoices_.find(key);
    if (known == sizeChoices_.end()) {
        // The cache is bounded by dropping every entry at once rather than evicting one.
        if (sizeChoices_.size() >= kMaxSizeChoices)
            sizeChoices_.clear();
        known = sizeChoices_.emplace(key, SearchSize(width, height)).first;
    }
    const TSizeChoice choice = known->second;
    sizeClass_ = choice.sizeClass;
    // A failed search is cached too, so the same picture throws again at once without searching.
    if (sizeClass_ < 0)
        throw ECutError(kCannotCut);
    // Resampled, or an exact copy when the picture already is whole cells.
    ScaleSource(static_cast<int>(choice.width), static_cast<int>(choice.height));
}

TPzJigsawPieceCollection::TSizeChoice TPzJigsawPieceCollection::SearchSize(int64_t w, int64_t h) const
{
    // Shrinks by 2.5% a step until both sides fit. At small sizes rounding can stall the loop,
    // e.g. 20 x 0.975 = 19.5 rounds to 20, so an unchanged size stops it.
    while (w > MaxWidth || h > MaxHeight) {
        const int64_t nw = RoundEven(w * 0.975), nh = RoundEven(h * 0.975);
        if (nw == w && nh == h)
            break;
        w = nw;
        h = nh;
    }
    // Plain variables: the lambda below captures them, which clang does not allow for bindings.
    const std::array<int, 2> band = PrepareBand(difficulty_);
    const int lowest = band[0], highest = band[1];

    TSizeChoice choice;
    // Sizes already searched: the shrink-or-double rule below can come back to one, and then
    // no class will ever fit.
    std::set<std::pair<int64_t, int64_t>> searched;
    while (choice.sizeClass < 0) {
        // An empty choice carries no class, which PrepareCut turns into ECutError.
        if (!searched.insert({w, h}).second || w > 65535 || h > 65535)
            return {};
        // A candidate replaces the choice only when its error is below best. Candidates that tie a
        // stored choice lose, so earlier factors and earlier classes win ties.
        uint16_t best = 65535;
        const int64_t area = w * h;
        const auto visit = [&](float f) {
            const int64_t sw = RoundEven(w * double(f)), sh = RoundEven(h * double(f));
            for (size_t i = 0; i < set_->SizeClasses.size(); ++i) {
                const TSizeClass c = set_->SizeClasses[i];
                if (c.Width == 0 || c.Height == 0)
                    continue;
                const int64_t cols = RoundEven(double(sw) / c.Width), rows = RoundEven(double(sh) / c.Height);
                // A cut needs at least one cell; the count is the real one, not cut to 16 bits,
                // so a huge grid can never pass for a small one.
                const int64_t count = cols * rows;
                if (cols < 1 || rows < 1 || count < lowest || count > highest)
                    continue;
                // The error compares the scaled size before rounding to whole cells, whereas best
                // is refreshed from the whole-cell size of the choice.
                const int64_t err = std::llabs(sw * sh - area);
                if (err < best) {
                    // For 800x600 in band 1 with a 100x100 class at factor 1: 8 x 6 = 48 cells,
                    // error 0, choice 800x600. Best then becomes 0, and both sweeps stop.
                    choice = {static_cast<int32_t>(i), cols * c.Width, rows * c.Height};
                    best = static_cast<uint16_t>(std::llabs(choice.width * choice.height - area) & 0xFFFF);
                }
            }
            return best == 0;
        };
        if (AnyClassCanFit(w, h, lowest, highest)) {
            bool exact = false;
            // Shrinking factors are tried first from 1 down, then growing ones from 1 up; factor 1
            // is visited twice, which cannot change the choice.
            for (float f = 1.0f; !exact && RoundEven(double(f) * 10) >= 3; f -= 0.025f)
                exact = visit(f);
            for (float f = 1.0f; !exact && f < 2.0f; f += 0.025f)
                exact = visit(f);
        }
        if (choice.sizeClass < 0) {
            // A picture still too large on both sides starts over at 640x480 regardless of its
            // aspect. Anything else doubles, e.g. 100x80 becomes 200x160, until a class fits or
            // the size repeats or passes 65535.
            if (w > 640 && h > 480) {
                w = 640;
                h = 480;
            } else {
                w *= 2;
                h *= 2;
            }
        }
    }
    return choice;
}

std::optional<TPieceGrid> ChooseGridForPieces(const std::vector<TSizeClass>& classes, int pieces, double w, double h)
{
    // Fractional sizes below one pixel, or no pieces, can give no grid.
    if (pieces < 1 || w < 1 || h < 1)
        return std::nullopt;
    const double aspect = w / h;
    using Self = TPzJigsawPieceCollection;
    // The cell the picture's own resolution gives, within the playable size and the budget.
    const double cell = std::max(std::min(std::sqrt(w * h / pieces), std::sqrt(Self::kMaxCutPixels / pieces)),
                                 double(Self::kMinPlayableCell));
    double bestCost = 1e300;
    std::optional<TPieceGrid> best;
    for (size_t i = 0; i < classes.size(); ++i) {
        const TSizeClass c = classes[i];
        if (c.Width == 0 || c.Height == 0)
            continue;
        // Columns about sqrt(pieces x the grid's aspect in cells of this class).
        const double columns = std::sqrt(pieces * aspect * c.Height / c.Width);
        // From cols x rows = pieces and cols / rows = aspect x cell height / cell width. For
        // 1200x900, 100 pieces and a square class, this is sqrt(133.3), which is 11.5, so 10 to 13
        // columns are tried.
        for (int cols = std::max(1, int(columns) - 1); cols <= int(columns) + 2; ++cols) {
            const int rows = std::max(1, static_cast<int>(std::lround(double(pieces) / cols)));
            const int count = cols * rows;
            // Only counts within 10% of the request pass: 100 pieces allows 90 to 110. With 11
            // columns, rows = lround(9.09) = 9, so the count is 99.
            if (std::abs(count - pieces) * 10 > pieces)
                continue;
            // Stretching the picture weighs most, then a cell far from the wanted size.
            const double stretch = std::abs(std::log(double(cols) * c.Width / (double(rows) * c.Height) / aspect));
            const double size = std::abs(std::log(std::sqrt(double(c.Width) * c.Height) / cell));
            // Log ratios make a twofold stretch and a twofold shrink cost the same. The stretch
            // counts double, and the count miss adds its fraction, e.g. 1 / 100 for 99 pieces.
            const double cost = 2 * stretch + size + double(std::abs(count - pieces)) / pieces;
            if (cost < bestCost) {
                bestCost = cost;
                best = TPieceGrid{static_cast<int>(i), cols, rows};
            }
        }
    }
    return best;
}

TTemplateSet OneClassOf(const TTemplateSet& set, int sizeClass)
{
    TTemplateSet one;
    // at() throws for an index outside the set. The kept templates are renumbered to class 0 so
    // they match the single class.
    one.SizeClasses.push_back(set.SizeClasses.at(static_cast<size_t>(sizeClass)));
    for (const TPzPieceTemplate& t : set.Templates)
        if (t.SizeClassIndex == sizeClass) {
            one.Templates.push_back(t);
            one.Templates.back().SizeClassIndex = 0;
        }
    return one;
}

std::optional<std::pair<int, int>> PieceCountRange(const std::vector<TSizeClass>& classes, double width, double height,
                                                   int lowest, int highest)
{
    const auto cuts = [&](int n) { return ChooseGridForPieces(classes, n, width, height).has_value(); };
    int from = std::max(lowest, 1);
    while (from <= highest && !cuts(from))
        ++from;
    if (from > highest)
        return std::nullopt;
    int to = highest;
    // This downward scan needs no bound: from already cuts, so it stops there at the latest.
    while (!cuts(to))
        --to;
    return std::pair{from, to};
}

void TPzJigsawPieceCollection::PrepareCutForPieces(int pieces)
{
    // Unlike PrepareCut, there is no shrinking and no cache; the grid is chosen from the source's
    // own size each time.
    const std::optional<TPieceGrid> grid = ChooseGridForPieces(set_->SizeClasses, pieces, source_.Width(), source_.Height());
    if (!grid)
        throw ECutError(kCannotCut);
    sizeClass_ = grid->SizeClass;
    const TSizeClass c = set_->SizeClasses[static_cast<size_t>(grid->SizeClass)];
    ScaleSource(grid->Columns * c.Width, grid->Rows * c.Height);
}

void TPzJigsawPieceCollection::RequireTemplates(bool horizontal, bool vertical) const
{
    bool hasHorizontal = false, hasVertical = false;
    for (const TPzPieceTemplate& t : set_->Templates)
        if (t.SizeClassIndex == sizeClass_)
            (t.Vertical ? hasVertical : hasHorizontal) = true;
    if ((horizontal && !hasHorizontal) || (vertical && !hasVertical))
        throw ECutError("The cutting templates have no piece shapes for this piece size");
}

int TPzJigsawPieceCollection::DrawRandomTemplate(bool vertical) const
{
    // RequireTemplates has made sure that a matching template exists.
    for (;;) {
        // Draws uniformly over all templates and retries misses, so the expected number of draws
        // is the template count divided by the matching count.
        const int index = services::StandardFunc().Random(TemplateCount());
        const TPzPieceTemplate& t = set_->Templates[static_cast<size_t>(index)];
        if (t.Vertical == vertical && t.SizeClassIndex == sizeClass_)
            return index;
    }
}

void TPzJigsawPieceCollection::Cut()
{
    if (sizeClass_ < 0)
        throw ECutError(kCannotCut);
    const int rows = RowCount(), columns = ColumnCount();
    RequireTemplates(rows > 1, columns > 1);
    items_.clear();
    // The items are cleared before resizing, so every item starts afresh and no template from an
    // earlier cut survives.
    items_.resize(static_cast<size_t>(rows) * static_cast<size_t>(columns));
    const int cellWidth = CutWidth() / columns, cellHeight = CutHeight() / rows;
    for (int r = 0; r < rows; ++r) {
        int x = 0;
        for (int c = 0; c < columns; ++c) {
            const size_t i = static_cast<size_t>(r) * columns + c;
            TPzPuzzlePieceItem& item = items_[i];
            // Each inner boundary is drawn once by the piece above or to the left and copied to
            // its neighbour, so the two pieces share one shape.
            if (r < rows - 1 && item.BottomTemplate < 0) {
                item.BottomTemplate = DrawRandomTemplate(false);
                items_[i + static_cast<size_t>(columns)].TopTemplate = item.BottomTemplate;
            }
            if (c < columns - 1 && item.RightTemplate < 0) {
                item.RightTemplate = DrawRandomTemplate(true);
                items_[i + 1].LeftTemplate = item.RightTemplate;
            }
            // A piece's image begins half a left template before its cell. x therefore tracks c x
            // cellWidth minus the left half: with 100-pixel cells and 40-wide templates, HomeX
            // runs 0, 80, 180.
            item.HomeX = x;
            item.HomeY = cellHeight * r - (item.TopTemplate >= 0 ? GetTemplate(item.TopTemplate).TemplateHeight / 2 : 0);
            x += cellWidth + (item.LeftTemplate >= 0 ? GetTemplate(item.LeftTemplate).TemplateWidth / 2 : 0) -
                 (item.RightTemplate >= 0 ? GetTemplate(item.RightTemplate).TemplateWidth / 2 : 0);
        }
    }
}

void TPzJigsawPieceCollection::DrawStraightSide(TBitmap32& target, TPieceSide side, int l, int t, int r, int b) const
{
    // Lines include both end points. They are kept inside the cell [l, r) x [t, b): the
    // bottom line of a cell with a template on its right would otherwise paint the first
    // pixel of the neighbour's cell, which the right template has cleared before.
    const auto line = [&](TPieceSide which, int inset, TColor32 colour) {
        const graphics::TDrawMode blend = graphics::TDrawMode::Blend;
        switch (which) {
        case TPieceSide::Top: target.HorzLine(l + inset, t + inset, std::min(r - inset, r - 1), colour, blend); break;
        case TPieceSide::Right: target.VertLine(r - 1 - inset, t + inset, std::min(b - inset, b - 1), colour, blend); break;
        case TPieceSide::Bottom: target.HorzLine(l + inset, b - 1 - inset, std::min(r - inset, r - 1), colour, blend); break;
        case TPieceSide::Left: target.VertLine(l + inset, t + inset, b - 1 - inset, colour, blend); break;
        }
    };
    if (PlainEdges) {
        line(side, 0, graphics::Color32FromPlatform(EdgeColor));
        return;
    }
    // A near-black line at the very edge, then bevel lines inward.
    line(side, 0, 0xFF010101u);
    // Light falls from the top left.
    const TColor32 bevel = side == TPieceSide::Top || side == TPieceSide::Left ? graphics::clWhite32 : graphics::clBlack32;
    const auto [depth, base] = PieceBevel(set_->SizeClasses[static_cast<size_t>(sizeClass_)].Width);
    for (int i = 1; i <= depth; ++i)
        line(side, i, WithAlpha(bevel, static_cast<uint32_t>(depth * 28 + base - 28 * (i - 1))));
}

void TPzJigsawPieceCollection::RenderPiece(const TBitmap32& source, TBitmap32& target, int top, int right,
                                           int bottom, int left, int x, int y) const
{
    if (sizeClass_ < 0)
        throw ECutError(kCannotCut);
    // -1 marks a straight side; anything else must index a template.
    for (int index : {top, right, bottom, left})
        if (index < -1 || index >= TemplateCount())
            throw ECutError(std::to_string(top) + " " + std::to_string(right) + " " + std::to_string(bottom) +
                            " " + std::to_string(left));
    const int cellWidth = CutWidth() / ColumnCount(), cellHeight = CutHeight() / RowCount();
    const auto half = [&](int index, bool across) {
        return index < 0 ? 0 : (across ? GetTemplate(index).TemplateHeight : GetTemplate(index).TemplateWidth) / 2;
    };
    // For a 100x80 cell with a top template 30 high and 40-wide left and right templates, T = 15
    // and L = 20. The image is then 140x95, with R = 120 and B = 95.
    const int T = half(top, true), L = half(left, false);
    const int height = cellHeight + T + half(bottom, true);
    const int width = cellWidth + L + half(right, false);
    const int R = L + cellWidth, B = T + cellHeight;

    // The piece's rectangle of the source; whatever lies outside the source is transparent.
    // (The bitmap's own CopyFrom clears the whole target first, which a piece that lies inside
    // the picture, as every cut piece does, does not need.)
    const graphics::TRect rect = graphics::TRect::FromSize(x, y, width, height);
    // Only rows inside the source are copied, each shifted by the piece's offset; when the piece
    // lies wholly inside, nothing is cleared first.
    const graphics::TRect inside = rect.Intersect(source.BoundsRect());
    target.SetSize(width, height);
    target.SetDrawMode(graphics::TDrawMode::Blend);
    if (!(inside == rect))
        target.Clear(0);
    for (int sy = inside.Top; sy < inside.Bottom && !inside.IsEmpty(); ++sy)
        std::copy_n(source.ScanLine(sy) + inside.Left, inside.Width(), target.ScanLine(sy - y) + (inside.Left - x));

    const TShadeTable& shades = Shades();
    const auto side = [&](int index, TPieceSide which, int tx, int ty) {
        if (index >= 0)
            DrawTemplateWith(target, GetTemplate(index), tx, ty, which, shades);
        else
            DrawStraightSide(target, which, L, T, R, B);
    };
    // The right and bottom templates are placed so that their middle lies on the cell's edge at R
    // or B.
    side(top, TPieceSide::Top, L, 0);
    side(right, TPieceSide::Right, right >= 0 ? R - GetTemplate(right).TemplateWidth / 2 : 0, T);
    side(bottom, TPieceSide::Bottom, L, bottom >= 0 ? B - GetTemplate(bottom).TemplateHeight / 2 : 0);
    side(left, TPieceSide::Left, 0, T);

    // Corners between two templates belong to neither piece.
    if (top >= 0) {
        if (left >= 0)
            target.FillRect({0, 0, L, T}, 0);
        if (right >= 0)
            target.FillRect({R, 0, width, T}, 0);
    }
    if (bottom >= 0) {
        if (left >= 0)
            target.FillRect({0, B, L, height}, 0);
        if (right >= 0)
            target.FillRect({R, B, width, height}, 0);
    }
}

void TPzJigsawPieceCollection::DrawTemplate(TBitmap32& target, int templateIndex, int x, int y, TPieceSide side) const
{
    DrawTemplateWith(target, GetTemplate(templateIndex), x, y, side, Shades());
}

void TPzJigsawPieceCollection::DrawTemplateWith(TBitmap32& target, const TPzPieceTemplate& t, int x, int y,
                                                TPieceSide side, const TShadeTable& shades) const
{
    // A template holds two images, one for each piece that shares the boundary: the one above or
    // to the left uses image 1, the one below or to the right image 0.
    const int image = side == TPieceSide::Top || side == TPieceSide::Right ? 0 : 1;
    const int width = target.Width(), height = target.Height();
    const TColor32 edge = graphics::Color32FromPlatform(EdgeColor);
    WalkTemplateImage(t, image, [&](int row, int col, TTemplateRun kind, int n, const uint8_t* s) {
        const int ty = y + row;
        // Rows below the target end the walk; rows above it are skipped run by run.
        if (ty >= height)
            return false;
        if (ty < 0)
            return true;
        TColor32* line = target.ScanLine(ty);
        const int first = x + col;
        // Clear runs and plain outlines are lines whose end point is included.
        const int last = first + n - (kind == TTemplateRun::Clear || (kind == TTemplateRun::Outline && PlainEdges) ? 0 : 1);
        // Clipping to the target leaves first untouched, so shade bytes are still read at px -
        // first and keep their place on a piece that sticks out to the left.
        const int from = std::max(first, 0), to = std::min(last, width - 1);
        switch (kind) {
        case TTemplateRun::Keep:
            break;
        case TTemplateRun::Clear:
            for (int px = from; px <= to; ++px)
                line[px] = 0;
            break;
        case TTemplateRun::Outline:
            for (int px = from; px <= to; ++px)
                line[px] = PlainEdges ? edge : Darken(line[px], shades.outline);
            break;
        case TTemplateRun::Fringe:
            for (int px = from; px <= to; ++px)
                line[px] = PlainEdges ? 0 : TColor32(shades.alpha[s[px - first]] | 0x20) << 24;
            break;
        case TTemplateRun::Highlight:
        case TTemplateRun::Shadow:
            if (PlainEdges)
                break;
            for (int px = from; px <= to; ++px) {
                const uint8_t a = shades.alpha[s[px - first]];
                line[px] = kind == TTemplateRun::Shadow ? Darken(line[px], a) : Lighten(line[px], a);
            }
            break;
        }
        return true;
    });
}

} // namespace engine
