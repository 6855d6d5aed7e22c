/*
 * Plays a document into the canvas. Play sizes and clears the canvas, empties the depth table and
 * indexes the shapes. It then walks the items in order, setting a depth on each place-object item
 * and calling RenderFrame on each show-frame item. RenderFrame draws the placed objects from depth
 * 0 upward; called outside a Play, it builds and drops the shape index itself.
 */
#include "bgv/PzBGVPlayer.h"

#include "bgv/PzBGVCommonItem.h"
#include "bgv/PzBGVShape.h"

#include <algorithm>

namespace bgv {

TPzCustomBGVPlayer::~TPzCustomBGVPlayer()
{
    // Detaches the document's OnChange, which captures this player.
    SetDocument(nullptr);
}

void TPzCustomBGVPlayer::SetDocument(TPzCustomBGVClass* document)
{
    // The old document must not call back into a player that no longer plays it.
    if (document_)
        document_->OnChange = nullptr;
    document_ = document;
    if (document_)
        document_->OnChange = [this](TPzCustomBGVClass*) { Play(); };
}

void TPzCustomBGVPlayer::IndexShapes()
{
    shapes_.clear();
    for (int i = 0; i < document_->Items.Count(); ++i)
        if (const auto* shape = dynamic_cast<const TPzBGVShape*>(document_->Items.Item(i)))
            shapes_[shape->ObjectID] = shape;
}

void TPzCustomBGVPlayer::Play()
{
    if (!canvas_)
        return;
    if (!document_) {
        canvas_->SetSize(0, 0);
        return;
    }
    // A size no bitmap can have plays as an absent document.
    if (!graphics::TBitmap32::ValidSize(document_->Width, document_->Height)) {
        canvas_->SetSize(0, 0);
        return;
    }
    // Each side is capped by the canvas limit separately; a 4000-wide document with a 1920 limit
    // gets a 1920-wide canvas.
    canvas_->SetSize(std::min(document_->Width, limitWidth_), std::min(document_->Height, limitHeight_));
    canvas_->Clear(graphics::clTransparent32);
    depthTable_.fill(kNothingPlaced);
    // The index points into the document, so it lives only while this Play draws.
    IndexShapes();
    playing_ = true;
    // Clears the index and the playing flag on every exit, including when drawing throws, so a
    // later RenderFrame builds its own index.
    struct TPlayEnd {
        TPzCustomBGVPlayer& player;
        ~TPlayEnd()
        {
            player.shapes_.clear();
            player.playing_ = false;
        }
    } end{*this};
    // Index of the last show-frame item, found scanning backwards; with none it stays -1, and only
    // frames drawn within the budget appear.
    int lastFrame = -1;
    for (int i = document_->Items.Count() - 1; i >= 0 && lastFrame < 0; --i)
        if (dynamic_cast<const TPzBGVShowFrame*>(document_->Items.Item(i)))
            lastFrame = i;
    const auto deadline = std::chrono::steady_clock::now() + FrameBudget;
    for (int i = 0; i < document_->Items.Count(); ++i) {
        const TPzBGVBaseItem* item = document_->Items.Item(i);
        if (const auto* place = dynamic_cast<const TPzBGVPlaceObject*>(item))
            depthTable_[place->Depth] = place->SourceObjectID;
        else if (dynamic_cast<const TPzBGVShowFrame*>(item) &&
                 (i == lastFrame || std::chrono::steady_clock::now() < deadline))
            RenderFrame();
    }
}

void TPzCustomBGVPlayer::RenderFrame()
{
    if (!canvas_ || !document_)
        return;
    if (!playing_)
        IndexShapes();
    for (int32_t objectId : depthTable_) {
        if (objectId == kNothingPlaced)
            continue;
        if (const auto shape = shapes_.find(objectId); shape != shapes_.end())
            DrawShape(*shape->second, *canvas_);
    }
    if (!playing_)
        shapes_.clear();
    canvas_->Changed(canvas_->BoundsRect());
}

} // namespace bgv
