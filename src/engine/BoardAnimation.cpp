/*
 * Animates pieces of a TBoardModel by index. TQuarterTurn advances each connected piece's rotation
 * at the start and moves each corner by its pivot at the end. TAutoMove steps pieces toward their
 * targets and takes them out of the model's Moving set when they arrive or snap.
 */
#include "engine/BoardAnimation.h"

#include <cmath>

namespace engine {

TQuarterTurn::TQuarterTurn(TBoardModel& model, TPiece& p, int x, int y) : model_(model)
{
    // Each piece's rotation advances once its neighbours have joined the turn.
    model_.Walk(
        p, [this](const TPiece& q, const TPiece& n) { return !Contains(n) && model_.IsConnected(q, n); },
        [this, x, y](TPiece& q) {
            const size_t i = model_.IndexOf(q);
            turning_.Insert(i);
            // The pivot is the turn point relative to the piece's corner, taken before any
            // position changes.
            pivots_.push_back({static_cast<uint32_t>(i), static_cast<double>(x - q.X), static_cast<double>(y - q.Y)});
        },
        [this](TPiece& q) {
            q.Rotation = static_cast<uint8_t>((q.Rotation + 1) % 4);
            model_.Moved(q);
            model_.BringToFront(q);
        });
}

void TQuarterTurn::Tick(bool atOnce)
{
    if (Done())
        return;
    angle_ -= kStep;
    // With kStep 10, the ninth tick reaches -90 and finishes.
    if (atOnce || angle_ <= -90)
        Finish();
}

void TQuarterTurn::Finish()
{
    // Each image turned 90° clockwise about its pivot: its new top-left corner is that of the
    // turned rectangle.
    for (const TPivot& pivot : pivots_) {
        TPiece& q = model_.AtIndex(pivot.Index);
        // The height of the image before the turn, since Rotation has already advanced.
        const int h = q.RotatedHeight((q.Rotation + 3) % 4);
        // A pivot of (10, 20) and an old height of 40 move the corner by (-10, +10).
        q.X += static_cast<int>(std::lrint(pivot.X + pivot.Y)) - h;
        q.Y += static_cast<int>(std::lrint(pivot.Y - pivot.X));
        model_.Moved(q);
    }
    turning_.Clear();
    pivots_.clear();
    angle_ = 0;
}

void TAutoMove::Add(TPiece& p, graphics::TPoint target)
{
    const size_t i = model_.IndexOf(p);
    model_.Moving().Insert(i);
    entries_.push_back({static_cast<uint32_t>(i), target});
}

TAutoMove::TResult TAutoMove::Tick()
{
    TPieceSet& moving = model_.Moving();
    // Moves v by kStep toward target, or onto it when within kStep: 100 toward 120 goes to 115,
    // then to 120.
    const auto step = [](int32_t& v, int32_t target) {
        if (target < v - kStep)
            v -= kStep;
        else if (v + kStep < target)
            v += kStep;
        else
            v = target;
    };
    TResult result;
    for (const TEntry& e : entries_) {
        if (!moving.Contains(e.Index))
            continue;
        TPiece& p = model_.AtIndex(e.Index);
        step(p.X, e.Target.X);
        step(p.Y, e.Target.Y);
        model_.Moved(p);
        if (model_.FindSnap(p)) {
            // Snapping joined it; it goes to its target, not to the snapping place.
            moving.Erase(e.Index);
            p.X = e.Target.X;
            p.Y = e.Target.Y;
            model_.Moved(p);
            // Each snap overwrites Snapped, so it ends true only if the Moving set was empty after
            // the last snap of this tick.
            result.Snapped = moving.Empty();
        } else if (p.X == e.Target.X && p.Y == e.Target.Y) {
            moving.Erase(e.Index);
            p.Joined = true;
            model_.Settle();
        }
    }
    result.Ended = moving.Empty();
    return result;
}

} // namespace engine
