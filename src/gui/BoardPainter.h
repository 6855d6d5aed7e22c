#pragma once

#include "engine/BoardAnimation.h"
#include "engine/BoardModel.h"
#include "engine/BoardView.h"
#include "engine/PzJigsawTypes.h"
#include "graphics/AffineTransformation.h"
#include "graphics/Bitmap32.h"
#include "graphics/Geometry.h"
#include "gui/HeldComposite.h"
#include "gui/RestingLayer.h"
#include "gui/ScaledSprites.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gui {

// Draws the board's pieces from the model into the back buffer as the view shows them: resting
// pieces bottom to top, selected ones half transparent, held ones with their shadows on top,
// turning ones turned, the rubber band, and pieces moving by themselves above everything.
//
// The pieces that lie still are kept as a layer over what lies below the board; a paint of the
// same pieces over the same background copies them from it. While pieces are held, a drag
// step repaints only the area the held pieces left and entered, from that layer and the held
// pieces alone (at 100% blended once into a composite), with the same pixels a whole paint
// gives there.
class TBoardPainter {
public:
    // What one paint shows: the model, the view, where the control's top-left corner lies on
    // the target, the shadow level, the rubber band (table pixels, all -1 when none) and the
    // quarter turn being shown, if any.
    struct TScene {
        engine::TBoardModel& Model;
        const engine::TBoardView& View;
        graphics::TPoint Origin;
        uint8_t ShadowLevel = 0;
        graphics::TRect Selection;
        const engine::TQuarterTurn* Turn = nullptr;
    };

    // A whole paint keeps the pieces that lie still as a layer when there are at least
    // layerFromPieces of them (or pieces are held): fewer cost less to draw than the layer's
    // compare and copy.
    explicit TBoardPainter(size_t layerFromPieces = kLayerFromPieces);

    // Paints inside target's clip rectangle. fromLayer: the paint repaints what moved, and may
    // take the pieces that did not move from the layer when one is kept.
    void Paint(graphics::TBitmap32& target, const TScene& scene, bool fromLayer);
    // True when a drag step's repaint from the layer can paint every pixel of area (target
    // pixels).
    bool LayerCovers(const graphics::TRect& area) const;
    // True when the layer holds everything but the held pieces, for drag steps.
    bool HasLayer() const { return layerHeld_ && resting_.Valid(); }
    void ForgetLayer()
    {
        resting_.Forget();
        composite_.Clear();
    }
    // Forgets everything kept for the pieces (new pieces came).
    void ForgetPieces();

    // The target pixels where p's image and its shadow are drawn, rounded outwards.
    static graphics::TRect Bounds(const engine::TPiece& p, const engine::TBoardView& view, graphics::TPoint origin);

    static constexpr int kShadowOffset = 4;
    static constexpr uint32_t kSelectedAlpha = 128;
    // About where drawing the pieces of a full-HD table at 100% costs what the layer does.
    static constexpr size_t kLayerFromPieces = 300;

private:
    void DrawSprite(graphics::TBitmap32& target, const TScene& scene, const engine::TPiece& p, uint32_t alpha);
    void DrawShadow(graphics::TBitmap32& target, const TScene& scene, engine::TPiece& p);
    void DrawTurning(graphics::TBitmap32& target, const TScene& scene, const engine::TQuarterTurn::TPivot& pivot);
    void DrawSelection(const TScene& scene);
    // Decodes image k of p into the sprite scratch; false when p has no such image.
    bool DecodeImage(const engine::TPiece& p, int k);
    // p's shadow (made when first needed and kept in p), or none without an image.
    const std::vector<graphics::TColor32>* ShadowOf(const TScene& scene, engine::TPiece& p);
    // Blends the held pieces (at 100%) into the composite; where the first of them lies.
    void MakeComposite(const TScene& scene);
    // The top-left corner of the first held piece on the target now.
    graphics::TPoint HeldAnchor(const TScene& scene) const;
    // The pieces that lie still, bottom to top, as the layer knows them.
    void RestingKey(const TScene& scene, TRestingLayer::TKey& key) const;
    // Draws the pieces that lie still into target, from the layer where it can; forDrag keeps
    // the layer for the drag steps that follow.
    void PaintResting(graphics::TBitmap32& target, const TScene& scene, bool forDrag);

    TScaledSprites scaled_;
    THeldComposite composite_;
    graphics::TPoint compositeAnchor_; // HeldAnchor when the composite was made
    graphics::TAffineTransformation transformation_;
    graphics::TBitmap32 turnBuffer_;
    graphics::TBitmap32 spriteScratch_;
    size_t layerFromPieces_;
    TRestingLayer resting_;
    TRestingLayer::TKey key_; // of this paint's resting pieces
    bool layerHeld_ = false; // the layer was kept while pieces were held and none turned
};

} // namespace gui
