#include "bgv/PzBGVPlayer.h"

#include "bgv/PzBGVCommonItem.h"
#include "bgv/PzBGVShape.h"

namespace bgv {

namespace {

// The last shape of the document defining that object, as a later definition replaces an
// earlier one.
const TPzBGVShape* FindShape(const TPzCustomBGVClass& document, int32_t objectId)
{
    for (int i = document.Items.Count() - 1; i >= 0; --i) {
        const auto* shape = dynamic_cast<const TPzBGVShape*>(document.Items.Item(i));
        if (shape && shape->ObjectID == objectId)
            return shape;
    }
    return nullptr;
}

} // namespace

TPzCustomBGVPlayer::~TPzCustomBGVPlayer()
{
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
    canvas_->SetSize(document_->Width, document_->Height);
    canvas_->Clear(graphics::clTransparent32);
    depthTable_.fill(kNothingPlaced);
    for (int i = 0; i < document_->Items.Count(); ++i) {
        const TPzBGVBaseItem* item = document_->Items.Item(i);
        if (const auto* place = dynamic_cast<const TPzBGVPlaceObject*>(item))
            depthTable_[place->Depth] = place->SourceObjectID;
        else if (dynamic_cast<const TPzBGVShowFrame*>(item))
            RenderFrame();
    }
}

void TPzCustomBGVPlayer::RenderFrame()
{
    if (!canvas_ || !document_)
        return;
    for (int32_t objectId : depthTable_) {
        if (objectId == kNothingPlaced)
            continue;
        if (const TPzBGVShape* shape = FindShape(*document_, objectId))
            DrawShape(*shape, *canvas_);
    }
    canvas_->Changed(canvas_->BoundsRect());
}

} // namespace bgv
