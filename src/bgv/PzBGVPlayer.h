#pragma once

#include "bgv/PzBGVClass.h"
#include "graphics/Bitmap32.h"
#include "rtl/PzPersistentList.h"

#include <array>
#include <cstdint>

namespace bgv {

// Renders a BGV document into a 32-bit bitmap: place-object items fill a table of 256 depth
// levels, and each show-frame item draws the shapes of that table over what earlier frames
// drew, depth 0 at the bottom. There is no frame timing: one Play draws every frame.
class TPzCustomBGVPlayer : public rtl::TPzPersistent {
public:
    static constexpr int kDepths = 256;
    static constexpr int32_t kNothingPlaced = -1;
    using TDepthTable = std::array<int32_t, kDepths>;

    ~TPzCustomBGVPlayer() override;

    TPzCustomBGVClass* Document() const { return document_; }
    // Not owned. A document given here calls Play when it changes, until another document is
    // set or the player is destroyed.
    void SetDocument(TPzCustomBGVClass* document);
    graphics::TBitmap32* Canvas() const { return canvas_; }
    void SetCanvas(graphics::TBitmap32* canvas) { canvas_ = canvas; }
    const TDepthTable& DepthTable() const { return depthTable_; }

    // Virtual operations, in slot order.
    virtual void RenderFrame();
    virtual void Play();
    virtual void Stop() {}

    void Replay() { Play(); }

private:
    TPzCustomBGVClass* document_ = nullptr; // not owned
    graphics::TBitmap32* canvas_ = nullptr; // not owned
    TDepthTable depthTable_{};
};

class TPzBGVPlayer : public TPzCustomBGVPlayer {};

} // namespace bgv
