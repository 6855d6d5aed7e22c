#include "gui/BoardPainter.h"

#include "engine/RLE.h"
#include "engine/Shadow.h"
#include "graphics/RowBands.h"
#include "gui/BoardSprites.h"
#include "gui/PzGraphicEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gui {

using engine::TPiece;
using graphics::TBitmap32;
using graphics::TPoint;
using graphics::TRect;

namespace {

constexpr graphics::TPlatformColor kSelectionColor = 255; // red, as a platform colour
constexpr uint8_t kSelectionFill = 64;

// Where p's top-left corner lands on the target.
TPoint ScreenOf(const TPiece& p, const engine::TBoardView& view, TPoint origin)
{
    return {origin.X + static_cast<int>(std::floor(view.ToViewX(p.X))),
            origin.Y + static_cast<int>(std::floor(view.ToViewY(p.Y)))};
}

} // namespace

TBoardPainter::TBoardPainter(size_t layerFromPieces) : layerFromPieces_(layerFromPieces)
{
    turnBuffer_.SetDrawMode(graphics::TDrawMode::Blend);
    spriteScratch_.SetDrawMode(graphics::TDrawMode::Blend);
    spriteScratch_.SetResampler(graphics::TResamplerKind::Linear);
}

TRect TBoardPainter::Bounds(const TPiece& p, const engine::TBoardView& view, TPoint origin)
{
    // The image, and the shadow kShadowOffset table pixels down and right of it; one pixel more
    // on every side covers the rounding of scaled copies.
    const TPoint at = ScreenOf(p, view, origin);
    const double zoom = view.Zoom();
    const int w = static_cast<int>(std::ceil((p.RotatedWidth(p.Rotation) + kShadowOffset) * zoom));
    const int h = static_cast<int>(std::ceil((p.RotatedHeight(p.Rotation) + kShadowOffset) * zoom));
    return TRect::FromSize(at.X, at.Y, w, h).Inflate(1, 1);
}

bool TBoardPainter::LayerCovers(const TRect& area) const
{
    return HasLayer() && area.Intersect(resting_.Area()) == area;
}

bool TBoardPainter::DecodeImage(const TPiece& p, int k)
{
    const std::vector<uint8_t>& image = p.Images[k];
    if (image.empty())
        return false;
    spriteScratch_.SetSize(p.RotatedWidth(k), p.RotatedHeight(k));
    uint8_t* bits = reinterpret_cast<uint8_t*>(spriteScratch_.Bits());
    const size_t bytes = spriteScratch_.ByteCount();
    const size_t written = engine::DecodeRuns(image.data(), image.size(), bits, bytes);
    if (written < bytes)
        std::memset(bits + written, 0, bytes - written);
    return true;
}

void TBoardPainter::DrawSprite(TBitmap32& target, const TScene& scene, const TPiece& p, uint32_t alpha)
{
    const TPoint at = ScreenOf(p, scene.View, scene.Origin);
    const int w = p.RotatedWidth(p.Rotation), h = p.RotatedHeight(p.Rotation);
    if (scene.View.IsIdentityScale()) {
        DrawRuns(target, target.ClipRect(), at.X, at.Y, p.Images[p.Rotation], w, h, alpha);
        target.Changed(TRect::FromSize(at.X, at.Y, w, h).Intersect(target.ClipRect()));
        return;
    }
    // Scaled copies are made only for pieces in sight.
    if (TRect::FromSize(at.X, at.Y, scaled_.Scaled(w), scaled_.Scaled(h)).Intersect(target.ClipRect()).IsEmpty())
        return;
    if (TBitmap32* sprite = scaled_.Sprite(scene.Model.IndexOf(p), p)) {
        sprite->SetMasterAlpha(static_cast<uint8_t>(alpha));
        target.Draw(at.X, at.Y, *sprite);
    }
}

void TBoardPainter::ForgetPieces()
{
    scaled_.Prepare(0, 0);
    ForgetLayer();
}

const std::vector<graphics::TColor32>* TBoardPainter::ShadowOf(const TScene& scene, TPiece& p)
{
    const int w = p.RotatedWidth(p.Rotation), h = p.RotatedHeight(p.Rotation);
    const size_t count = static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0));
    std::vector<graphics::TColor32>& shadow = p.Shadows[p.Rotation];
    if (shadow.size() != count) {
        // Made once per piece and rotation, when first needed, and kept.
        if (!DecodeImage(p, p.Rotation))
            return nullptr;
        const auto grey = static_cast<uint8_t>(scene.ShadowLevel * 5 + 30);
        if (p.CleanShadows & (1u << p.Rotation)) {
            shadow.resize(count);
            engine::MakeShadow(spriteScratch_.Bits(), shadow.data(), w, h, grey);
        } else {
            shadow.assign(spriteScratch_.Bits(), spriteScratch_.Bits() + count);
            engine::MakeShadowInPlace(shadow.data(), w, h, grey);
        }
    }
    return &shadow;
}

void TBoardPainter::DrawShadow(TBitmap32& target, const TScene& scene, TPiece& p)
{
    const std::vector<graphics::TColor32>* shadow = ShadowOf(scene, p);
    if (!shadow)
        return;
    const int w = p.RotatedWidth(p.Rotation), h = p.RotatedHeight(p.Rotation);
    const TPoint at = ScreenOf(p, scene.View, scene.Origin);
    if (scene.View.IsIdentityScale()) {
        DrawPixels(target, at.X + kShadowOffset, at.Y + kShadowOffset, shadow->data(), w, h);
        return;
    }
    const int offset = static_cast<int>(std::lround(kShadowOffset * scene.View.Zoom()));
    if (const TBitmap32* scaled = scaled_.Shadow(scene.Model.IndexOf(p), p, *shadow))
        target.Draw(at.X + offset, at.Y + offset, *scaled);
}

TPoint TBoardPainter::HeldAnchor(const TScene& scene) const
{
    // The first held piece in row-major order: found among the held ones, not the whole board,
    // as every drag step asks.
    const std::vector<uint32_t>& held = scene.Model.Held().Members();
    if (held.empty())
        return {};
    return ScreenOf(scene.Model.AtIndex(*std::min_element(held.begin(), held.end())), scene.View, scene.Origin);
}

void TBoardPainter::MakeComposite(const TScene& scene)
{
    engine::TBoardModel& model = scene.Model;
    std::vector<TPiece*> held; // bottom to top
    TRect area;
    for (size_t i = model.ZPos().size(); i-- > 0;) {
        TPiece& p = model.AtZ(i);
        if (p.Visible && model.IsHeld(p)) {
            held.push_back(&p);
            area = area.Union(Bounds(p, scene.View, scene.Origin));
        }
    }
    // As a whole paint draws them: every shadow first, then every image.
    composite_.Begin(area);
    for (TPiece* p : held)
        if (const std::vector<graphics::TColor32>* shadow = ShadowOf(scene, *p)) {
            const TPoint at = ScreenOf(*p, scene.View, scene.Origin);
            composite_.Add(at.X + kShadowOffset, at.Y + kShadowOffset, shadow->data(), p->RotatedWidth(p->Rotation),
                           p->RotatedHeight(p->Rotation));
        }
    for (const TPiece* p : held)
        if (DecodeImage(*p, p->Rotation)) {
            const TPoint at = ScreenOf(*p, scene.View, scene.Origin);
            composite_.Add(at.X, at.Y, spriteScratch_.Bits(), spriteScratch_.Width(), spriteScratch_.Height());
        }
    composite_.Finish();
    compositeAnchor_ = HeldAnchor(scene);
}

void TBoardPainter::DrawTurning(TBitmap32& target, const TScene& scene, const engine::TQuarterTurn::TPivot& pivot)
{
    const TPiece& p = scene.Model.AtIndex(pivot.Index);
    const int before = (p.Rotation + 3) % 4;
    if (!DecodeImage(p, before))
        return;
    // The image before the turn, turned by Angle about the pivot (and scaled to the view), in
    // a buffer with room for it on every side.
    const double zoom = scene.View.Zoom();
    const int w = spriteScratch_.Width(), h = spriteScratch_.Height();
    const int sw = static_cast<int>(std::ceil(w * zoom)), sh = static_cast<int>(std::ceil(h * zoom));
    transformation_.Clear();
    transformation_.Rotate(pivot.X, pivot.Y, scene.Turn->Angle());
    if (zoom != 1.0)
        transformation_.Scale(zoom, zoom);
    transformation_.Translate(sw, sh);
    turnBuffer_.SetSize(3 * sw, 3 * sh);
    turnBuffer_.Clear(graphics::clTransparent32);
    graphics::Transform(turnBuffer_, spriteScratch_, transformation_);
    const TPoint at = ScreenOf(p, scene.View, scene.Origin);
    target.Draw(at.X - sw, at.Y - sh, turnBuffer_);
}

void TBoardPainter::DrawSelection(const TScene& scene)
{
    const TRect& s = scene.Selection;
    if (s.Left == s.Right || s.Top == s.Bottom)
        return;
    const TRect table{std::min(s.Left, s.Right), std::min(s.Top, s.Bottom), std::max(s.Left, s.Right),
                      std::max(s.Top, s.Bottom)};
    CurrentGraphicEngine()->DrawBox(scene.View.ToView(table).Offset(scene.Origin.X, scene.Origin.Y), kSelectionColor,
                                    kSelectionFill);
}

namespace {

// How a piece of the layer is drawn: whole, or selected and half transparent (the latter even
// while it turns or moves by itself, drawn whole on top).
constexpr uint32_t kLookWhole = 0x100, kLookSelected = 0x200;

} // namespace

void TBoardPainter::RestingKey(const TScene& scene, TRestingLayer::TKey& key) const
{
    const engine::TBoardModel& model = scene.Model;
    key.clear();
    for (size_t i = model.ZPos().size(); i-- > 0;) {
        const TPiece& p = model.AtZ(i);
        const size_t index = model.IndexOf(p);
        // A held piece is drawn whole on top; drawing it selected beneath as well costs a full
        // blend per piece when a whole selection is dragged.
        if (!p.Visible || model.Held().Contains(index))
            continue;
        const bool selected = model.Selected().Contains(index);
        const bool whole =
            !selected && !model.Moving().Contains(index) && !(scene.Turn && scene.Turn->Contains(p));
        if (!selected && !whole)
            continue;
        const TPoint at = ScreenOf(p, scene.View, scene.Origin);
        key.push_back({static_cast<uint32_t>(index), at.X, at.Y,
                       p.Rotation | (whole ? kLookWhole : 0u) | (selected ? kLookSelected : 0u)});
    }
}

void TBoardPainter::PaintResting(TBitmap32& target, const TScene& scene, bool forDrag)
{
    const TRect area =
        TRect::FromSize(scene.Origin.X, scene.Origin.Y, scene.View.ViewWidth(), scene.View.ViewHeight())
            .Intersect(target.BoundsRect());
    const TRect part = target.HasClipRect() ? area.Intersect(target.ClipRect()) : area;
    if (part.IsEmpty())
        return; // a repaint elsewhere (a clock beside the board) leaves the layer and the composite
    composite_.Clear();
    layerHeld_ = forDrag;
    const double zoom = scene.View.Zoom();
    RestingKey(scene, key_);
    if (resting_.Restore(target, area, part, key_, zoom))
        return;
    using TKeep = TRestingLayer::TKeep;
    const TKeep policy = forDrag ? TKeep::Now : key_.size() >= layerFromPieces_ ? TKeep::IfRepeated : TKeep::Never;
    const bool keep = resting_.Begin(target, area, part, key_, zoom, policy);
    // Selected pieces over the others.
    const auto eachResting = [&](auto&& draw) {
        constexpr struct {
            uint32_t look, alpha;
        } passes[] = {{kLookWhole, 255}, {kLookSelected, kSelectedAlpha}};
        for (const auto& pass : passes)
            for (const TRestingLayer::TEntry& e : key_)
                if (e.Look & pass.look)
                    draw(e, scene.Model.AtIndex(e.Index), pass.alpha);
    };
    if (scene.View.IsIdentityScale()) {
        // Straight from the coded images, in bands of rows: a drop of a large selection draws
        // every piece again.
        graphics::TRowBands::Run(part.Top, part.Bottom, part.Width(), [&](int bandTop, int bandBottom) {
            const TRect band{part.Left, bandTop, part.Right, bandBottom};
            eachResting([&](const TRestingLayer::TEntry& e, const TPiece& p, uint32_t alpha) {
                DrawRuns(target, band, e.X, e.Y, p.Images[p.Rotation], p.RotatedWidth(p.Rotation),
                         p.RotatedHeight(p.Rotation), alpha);
            });
        });
        target.Changed(part);
    } else {
        // Scaled copies are made as pieces come in sight, here.
        eachResting([&](const TRestingLayer::TEntry&, const TPiece& p, uint32_t alpha) {
            DrawSprite(target, scene, p, alpha);
        });
    }
    if (keep)
        resting_.Finish(target, part);
}

void TBoardPainter::Paint(TBitmap32& target, const TScene& scene, bool fromLayer)
{
    engine::TBoardModel& model = scene.Model;
    scaled_.Prepare(scene.View.Zoom(), model.Pieces().Count());
    const auto bottomToTop = [&model](auto&& f) {
        for (size_t i = model.ZPos().size(); i-- > 0;)
            f(model.AtZ(i));
    };

    const bool anyRotating = scene.Turn != nullptr, anyAutoMoving = !model.Moving().Empty();
    const bool anyPicked = !model.Held().Empty();
    bool heldDrawn = false;
    if (fromLayer && HasLayer() && target.HasClipRect()) {
        const TBitmap32& layer = resting_.Pixels();
        const TRect& layerArea = resting_.Area();
        if (anyPicked && !anyRotating && scene.View.IsIdentityScale()) {
            // The held pieces move as one: their blend, moved, over the pieces that do not.
            if (!composite_.Valid())
                MakeComposite(scene);
            const TPoint anchor = HeldAnchor(scene);
            composite_.Paint(target, target.ClipRect(), layer, layerArea, anchor.X - compositeAnchor_.X,
                             anchor.Y - compositeAnchor_.Y);
            heldDrawn = true;
        } else {
            // The pieces that do not move, as the last whole paint left them.
            target.Draw(layerArea.Left, layerArea.Top, layer);
        }
    } else {
        PaintResting(target, scene, anyPicked && !anyRotating);
    }
    if (anyRotating) {
        for (const engine::TQuarterTurn::TPivot& pivot : scene.Turn->Pivots())
            if (model.AtIndex(pivot.Index).Visible)
                DrawTurning(target, scene, pivot);
    } else if (anyPicked && !heldDrawn) {
        // All shadows first, so that none falls on a held piece.
        bottomToTop([&](TPiece& p) {
            if (p.Visible && model.IsHeld(p))
                DrawShadow(target, scene, p);
        });
        bottomToTop([&](TPiece& p) {
            if (p.Visible && model.IsHeld(p))
                DrawSprite(target, scene, p, 255);
        });
    }
    DrawSelection(scene);
    if (anyAutoMoving)
        bottomToTop([&](TPiece& p) {
            if (model.IsMoving(p))
                DrawSprite(target, scene, p, 255);
        });
}

} // namespace gui
