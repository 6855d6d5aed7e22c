#pragma once

#include "bgv/PzBGVClass.h"
#include "graphics/Bitmap32.h"
#include "rtl/PzPersistentList.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace bgv {

class TPzBGVShape;

// Renders a BGV document into a 32-bit bitmap: place-object items fill a table of 256 depth
// levels, and each show-frame item draws the shapes of that table over what earlier frames
// drew, depth 0 at the bottom. There is no frame timing: one Play draws every frame, within a
// time budget: once the budget is spent, frames are skipped (their place-object items still
// count) and only the last one is drawn, so a document of a hundred thousand frames cannot
// hold up the game. The canvas is at most the canvas limit; what lies beyond is not drawn.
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
    // The largest canvas a document gets (the window player's screen); none by default.
    void SetCanvasLimit(int width, int height) { limitWidth_ = width, limitHeight_ = height; }
    // Time a Play may spend drawing frames before it skips to the last.
    std::chrono::milliseconds FrameBudget{1000};

    // Virtual operations, in slot order.
    virtual void RenderFrame();
    virtual void Play();
    virtual void Stop() {}

    void Replay() { Play(); }

private:
    // The shape each object number names during a Play: the last definition wins.
    void IndexShapes();

    TPzCustomBGVClass* document_ = nullptr; // not owned
    graphics::TBitmap32* canvas_ = nullptr; // not owned
    TDepthTable depthTable_{};
    std::unordered_map<int32_t, const TPzBGVShape*> shapes_;
    bool playing_ = false;
    int limitWidth_ = std::numeric_limits<int>::max();
    int limitHeight_ = std::numeric_limits<int>::max();
};

class TPzBGVPlayer : public TPzCustomBGVPlayer {};

} // namespace bgv
