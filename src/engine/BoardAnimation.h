#pragma once

#include "engine/BoardModel.h"
#include "engine/PieceSet.h"

#include <cstdint>
#include <vector>

namespace engine {

// A quarter turn of a piece and its group about one table point. Each piece's rotation
// advances when the turn starts; until it ends the previous image is drawn turned by Angle()
// about the piece's pivot, and at the end every piece lies where the turned image does.
class TQuarterTurn {
public:
    static constexpr int kStep = 10; // degrees per tick

    // The pivot of one turning piece, relative to its top-left corner when the turn started.
    struct TPivot {
        uint32_t Index;
        double X;
        double Y;
    };

    // Starts turning p's group about the table point (x, y).
    TQuarterTurn(TBoardModel& model, TPiece& p, int x, int y);

    bool Contains(const TPiece& p) const { return turning_.Contains(model_.IndexOf(p)); }
    size_t Count() const { return turning_.Size(); }
    bool Done() const { return turning_.Empty(); }
    // 0 at the start, down to -90.
    double Angle() const { return angle_; }
    const std::vector<TPivot>& Pivots() const { return pivots_; }

    // One step; the turn ends when the angle reaches -90, or at once when atOnce is set.
    void Tick(bool atOnce);

private:
    void Finish();

    TBoardModel& model_;
    TPieceSet turning_;
    std::vector<TPivot> pivots_; // in the order the pieces joined the turn
    double angle_ = 0;
};

// Pieces sliding by themselves to their targets (the hint and the automatic solve), a fixed
// step per tick and axis. A piece stops when it reaches its target, or earlier when it comes
// within snapping reach of a neighbour (it then jumps to its target).
class TAutoMove {
public:
    static constexpr int kStep = 15; // table pixels per tick and axis

    struct TResult {
        bool Snapped = false; // the last moving piece stopped by snapping
        bool Ended = false;   // no piece moves any more
    };

    // The model's Moving() set holds the pieces that still move.
    explicit TAutoMove(TBoardModel& model) : model_(model) {}

    // Pieces are moved in the order they were added.
    void Add(TPiece& p, graphics::TPoint target);
    // One step of every piece that still moves.
    TResult Tick();

private:
    struct TEntry {
        uint32_t Index;
        graphics::TPoint Target;
    };
    TBoardModel& model_;
    std::vector<TEntry> entries_;
};

} // namespace engine
