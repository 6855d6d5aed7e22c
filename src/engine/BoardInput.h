#pragma once

#include "engine/BoardAnimation.h"
#include "engine/BoardModel.h"
#include "graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// What the player's input and the animations report to the control that shows the board.
class TBoardListener {
public:
    virtual void PickedUp() = 0;
    // A quarter turn started.
    virtual void Turned() = 0;
    // Held pieces were put down.
    virtual void Dropped() = 0;
    // A drop, or the last piece of an automatic move, joined pieces.
    virtual void Snapped() = 0;
    // The puzzle is complete; reported once.
    virtual void PuzzleWon() = 0;
    // What is shown changed.
    virtual void Changed() = 0;
    // The context menu is asked for at the table point (x, y).
    virtual void PopupMenu(int x, int y) = 0;
    // The animation ticks (Tick) are wanted every interval milliseconds, or no more.
    virtual void StartTicks(uint32_t interval) = 0;
    virtual void StopTicks() = 0;
    // A yes/no question to the player.
    virtual bool Confirm(const std::string& question) = 0;

protected:
    ~TBoardListener() = default;
};

enum class TBoardButton { Left, Right };

// The player's play on the board, in table pixels: picking up pieces and groups, dragging,
// dropping and snapping, selecting (Ctrl+click, a rectangle on empty table, all or none),
// quarter turns, the hint and the automatic solve, and the win. Input is taken only while the
// game runs; the control that owns it refuses the rest. One animation runs at a time.
class TBoardInput {
public:
    // Whether the point (x, y) of p's current image (relative to its top-left corner) is opaque.
    using TOpaque = std::function<bool(const TPiece& p, int x, int y)>;

    TBoardInput(TBoardModel& model, TBoardListener& listener, TOpaque opaque);
    ~TBoardInput();

    // True: pieces follow the pointer while the left button is held and drop on release.
    // False: a first click picks them up, the next click drops them.
    bool DragMode = false;
    bool RotationOff = false;

    bool Won() const { return won_; }
    // The rectangle being dragged out on empty table (left, top, right, bottom); all -1 when none.
    graphics::TRect SelectionRect() const { return selection_; }
    uint8_t ClickCount() const { return clickCount_; }
    // The quarter turn being shown, or none.
    const TQuarterTurn* Turn() const { return Turning() ? turn_.get() : nullptr; }
    // Pieces are held and follow the pointer (no turn runs).
    bool Dragging() const { return !model_.Held().Empty() && !Turning(); }
    // The stacking-order index of the top-most visible piece opaque at (x, y), or -1.
    int HitIndex(int x, int y) const;

    void Press(TBoardButton button, bool ctrl, int x, int y);
    void Release(TBoardButton button);
    // False when nothing changed.
    bool Move(int x, int y);
    void SelectAll();
    void SelectNone();
    // The hint: slides one loose piece next to a neighbour; random(n) draws from 0 .. n - 1.
    void Hint(const std::function<int(int)>& random);
    // Slides every piece home; confirm 1 asks the player first, 0 does not, others do nothing.
    void SolveAll(int confirm);
    // One tick of the running animation.
    void Tick();
    // The game stopped: no animation, no marks, not won.
    void Stop();
    // New pieces come: the last picked piece is forgotten too.
    void Forget();

private:
    bool Turning() const { return turn_ && !turn_->Done(); }
    bool AutoMoving() const { return !model_.Moving().Empty(); }
    bool Animating() const { return Turning() || AutoMoving(); }
    void ClearMarks();
    void ClearSelection();
    void Drop();
    int SnapHeld();
    void PickAt(TPiece& p);
    void PickGroup(TPiece& p);
    void SelectGroup(TPiece& p);
    void SelectInRect(graphics::TRect rect);
    void TurnTick(bool atOnce);
    void AutoMoveTick();
    void StartAutoMove();
    void CheckWin();

    static constexpr uint32_t kTurnInterval = 20;     // ms per step of a quarter turn
    static constexpr uint32_t kAutoMoveInterval = 10; // ms per step of an automatic move

    TBoardModel& model_;
    TBoardListener& listener_;
    TOpaque opaque_;
    std::unique_ptr<TQuarterTurn> turn_;
    std::unique_ptr<TAutoMove> autoMove_;
    int32_t lastPickedCol_ = -1;
    int32_t lastPickedRow_ = -1;
    graphics::TPoint last_;
    graphics::TRect selection_{-1, -1, -1, -1};
    uint8_t clickCount_ = 0;
    bool won_ = false;
};

} // namespace engine
