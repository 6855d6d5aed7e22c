/*
 * Turns pointer and menu actions into changes of the model's Held, Selected and Moving sets and of
 * piece positions, and reports each change to the listener. Press dispatches on button, Ctrl and
 * the hit piece. Drop snaps held pieces, or turns a dragged-out rectangle into a selection. Tick
 * forwards to whichever of the quarter turn or the automatic move exists; each animation asks the
 * listener for ticks and stops them when it ends. A win is checked after snaps and at the end of
 * an automatic move, and is reported once.
 */
#include "engine/BoardInput.h"

#include <algorithm>
#include <optional>

namespace engine {

using graphics::TPoint;
using graphics::TRect;

TBoardInput::TBoardInput(TBoardModel& model, TBoardListener& listener, TOpaque opaque)
    : model_(model), listener_(listener), opaque_(std::move(opaque))
{
}

TBoardInput::~TBoardInput() = default;

int TBoardInput::HitIndex(int x, int y) const
{
    return model_.TopmostAt(x, y, opaque_);
}

// ---- marks -------------------------------------------------------------------------------------

void TBoardInput::ClearMarks()
{
    model_.Held().Clear();
    model_.Selected().Clear();
    model_.Moving().Clear();
    // A running animation stops where it is; its ticks find nothing to do.
    turn_.reset();
    autoMove_.reset();
}

void TBoardInput::ClearSelection()
{
    selection_ = {-1, -1, -1, -1};
    ClearMarks();
}

void TBoardInput::Stop()
{
    listener_.StopTicks();
    won_ = false;
    // Resets the click parity, so that the next left click picks up.
    clickCount_ = 0;
    ClearSelection();
}

void TBoardInput::Forget()
{
    turn_.reset();
    autoMove_.reset();
    lastPickedCol_ = lastPickedRow_ = -1;
}

// ---- pointer -----------------------------------------------------------------------------------

void TBoardInput::Press(TBoardButton button, bool ctrl, int x, int y)
{
    const bool left = button == TBoardButton::Left;
    // While pieces slide, a left press does nothing and a right press only opens the menu.
    if (AutoMoving()) {
        if (!left)
            listener_.PopupMenu(x, y);
        return;
    }
    if (Turning())
        return;
    if (left)
        ++clickCount_;
    // In click mode odd left clicks pick up and even ones drop, before any hit test: clicks 1 and
    // 2 pick then drop, and clickCount_ returns to 0.
    if (clickCount_ % 2 == 0 && !DragMode && left) {
        // Click-to-pick: every second click drops.
        Drop();
        clickCount_ = 0;
        listener_.Changed();
        return;
    }

    const int hitIndex = HitIndex(x, y);
    // On empty table a left press starts a zero-size selection rectangle at the point and clears
    // the marks; a right press opens the menu.
    if (hitIndex < 0) {
        if (left) {
            selection_ = {x, y, x, y};
            last_ = {x, y};
            ClearMarks();
            listener_.Changed();
        } else {
            listener_.PopupMenu(x, y);
        }
        return;
    }
    TPiece& hit = model_.AtZ(static_cast<size_t>(hitIndex));

    // Without a selection, old marks are cleared before a new pick; with one, they stay, so that
    // picking a selected piece keeps the selection.
    if ((left || DragMode) && model_.Selected().Empty())
        ClearMarks();
    if (!left) {
        if (!RotationOff) {
            if (!model_.Selected().Empty())
                ClearSelection();
            autoMove_.reset();
            turn_ = std::make_unique<TQuarterTurn>(model_, hit, x, y);
            // Ticks are asked for only when a single piece turns; a group's turn finishes at once
            // in the TurnTick below.
            if (turn_->Count() == 1)
                listener_.StartTicks(kTurnInterval);
            listener_.Turned();
        }
    } else if (ctrl && !won_) {
        // Ctrl toggles the piece alone, not its group, and resets the click parity.
        model_.Selected().Toggle(model_.IndexOf(hit));
        model_.BringToFront(hit);
        listener_.Changed();
        clickCount_ = 0;
    } else {
        PickAt(hit);
        listener_.PickedUp();
    }

    if (Turning()) {
        // A group turns at once, a single piece in steps, the first of them now.
        TurnTick(turn_->Count() > 1);
    } else if (!model_.Held().Empty()) {
        // last_ anchors the deltas that Move applies while dragging.
        last_ = {x, y};
        listener_.Changed();
    }
}

void TBoardInput::Release(TBoardButton button)
{
    if (!DragMode || button != TBoardButton::Left)
        return;
    Drop();
    listener_.Changed();
}

bool TBoardInput::Move(int x, int y)
{
    const TPoint at{x, y};
    if (at == last_)
        return false;
    // Held pieces move by the pointer's change since last_: from (10, 10) to (13, 8) each one
    // shifts by (3, -2).
    if (Dragging()) {
        const int dx = x - last_.X, dy = y - last_.Y;
        for (const uint32_t i : model_.Held().Members()) {
            TPiece& p = model_.AtIndex(i);
            p.X += dx;
            p.Y += dy;
            model_.Moved(p);
        }
        last_ = at;
        return true;
    }
    // With no held pieces and no rectangle, nothing changes and last_ is not updated.
    if (selection_.Left == -1)
        return false;
    selection_.Right = x;
    selection_.Bottom = y;
    last_ = at;
    return true;
}

// ---- selecting ---------------------------------------------------------------------------------

void TBoardInput::SelectAll()
{
    // A turn or a flight home runs to its end: cut short, it would leave pieces half-turned.
    if (Animating())
        return;
    ClearMarks();
    for (size_t i = 0; i < static_cast<size_t>(model_.Pieces().Count()); ++i)
        model_.Selected().Insert(i);
    listener_.Changed();
}

void TBoardInput::SelectNone()
{
    if (Animating())
        return;
    ClearMarks();
    listener_.Changed();
}

void TBoardInput::SelectGroup(TPiece& p)
{
    if (model_.IsSelected(p) || !p.Visible)
        return;
    model_.Walk(
        p,
        [this](const TPiece& q, const TPiece& n) {
            return !model_.IsSelected(n) && n.Visible && model_.IsConnected(q, n);
        },
        [this](TPiece& q) {
            model_.BringToFront(q);
            model_.Selected().Insert(model_.IndexOf(q));
        },
        [](TPiece&) {});
}

void TBoardInput::SelectInRect(TRect rect)
{
    // Normalises the rectangle, since it may be dragged up or left: (50, 80, 10, 20) becomes left
    // 10, right 50, top 20, bottom 80.
    const int left = std::min(rect.Left, rect.Right), right = std::max(rect.Left, rect.Right);
    const int top = std::min(rect.Top, rect.Bottom), bottom = std::max(rect.Top, rect.Bottom);
    ClearMarks();
    // Selecting raises pieces, so walk a copy of the order, bottom to top.
    const TZPos order = model_.ZPos();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        TPiece& p = model_.At(it->Col, it->Row);
        if (!p.Visible)
            continue;
        // A piece counts as inside when the centre of its rotated image is, and then its whole
        // group is selected.
        const int cx = p.X + p.RotatedWidth(p.Rotation) / 2, cy = p.Y + p.RotatedHeight(p.Rotation) / 2;
        if (cx >= left && cx <= right && cy >= top && cy <= bottom)
            SelectGroup(p);
    }
}

// ---- picking, dropping and snapping ------------------------------------------------------------

void TBoardInput::PickAt(TPiece& p)
{
    lastPickedCol_ = p.Col;
    lastPickedRow_ = p.Row;
    // Picking a selected piece holds the whole selection; picking any other piece drops the
    // selection and holds that piece's connected group.
    if (model_.IsSelected(p)) {
        for (const uint32_t i : model_.Selected().Members())
            model_.Held().Insert(i);
    } else {
        ClearSelection();
        PickGroup(p);
    }
}

void TBoardInput::PickGroup(TPiece& p)
{
    if (model_.IsHeld(p))
        return;
    // Walk visits p and, through connected neighbours that are not yet held, the rest of its
    // group, raising each piece as it is held.
    model_.Walk(
        p, [this](const TPiece& q, const TPiece& n) { return !model_.IsHeld(n) && model_.IsConnected(q, n); },
        [this](TPiece& q) {
            model_.BringToFront(q);
            model_.Held().Insert(model_.IndexOf(q));
        },
        [](TPiece&) {});
}

void TBoardInput::Drop()
{
    if (model_.Held().Empty()) {
        // With nothing held, a pending rectangle becomes a selection; otherwise nothing happens.
        if (selection_.Left == -1 || selection_.Top == -1)
            return;
        const TRect rect = selection_;
        selection_ = {-1, -1, -1, -1};
        SelectInRect(rect);
        return; // the caller repaints
    }
    const int snapped = SnapHeld();
    model_.Settle();
    listener_.Dropped();
    if (snapped > 0) {
        listener_.Snapped();
        CheckWin();
    }
    model_.Settle();
    clickCount_ = 0;
}

int TBoardInput::SnapHeld()
{
    int count = 0;
    // Snapping picks up the group just joined and raises it; the order may change under the
    // walk, but after the nested pass nothing is held any more.
    for (size_t i = 0; i < model_.ZPos().size(); ++i) {
        TPiece& p = model_.AtZ(i);
        if (!model_.IsHeld(p))
            continue;
        // A held piece that can snap moves onto its snap place and leaves the held set; then its
        // newly joined group is picked up and snapped in turn by the nested call.
        const std::optional<TPoint> place = model_.FindSnap(p);
        if (!place)
            continue;
        p.X = place->X;
        p.Y = place->Y;
        model_.Moved(p);
        model_.Held().Erase(model_.IndexOf(p));
        PickGroup(p);
        SnapHeld();
        ++count;
    }
    // Pieces still held did not snap and are simply put down.
    model_.Held().Clear();
    return count;
}

// ---- animations --------------------------------------------------------------------------------

void TBoardInput::Tick()
{
    // Only one animation object exists at a time: StartAutoMove resets the turn, and a right press
    // resets the move.
    if (turn_)
        TurnTick(false);
    else if (autoMove_)
        AutoMoveTick();
}

void TBoardInput::TurnTick(bool atOnce)
{
    if (!Turning())
        return;
    turn_->Tick(atOnce);
    model_.Settle();
    if (turn_->Done())
        listener_.StopTicks();
    listener_.Changed();
}

void TBoardInput::AutoMoveTick()
{
    if (!AutoMoving())
        return; // a tick already queued when the move ended
    const TAutoMove::TResult result = autoMove_->Tick();
    if (result.Snapped)
        listener_.Snapped();
    listener_.Changed();
    if (!result.Ended)
        return;
    listener_.StopTicks(); // an idle board costs nothing
    CheckWin();
}

void TBoardInput::StartAutoMove()
{
    turn_.reset();
    autoMove_ = std::make_unique<TAutoMove>(model_);
    listener_.StartTicks(kAutoMoveInterval);
}

void TBoardInput::Hint(const std::function<int(int)>& random)
{
    if (won_ || Animating())
        return;
    const auto hint = model_.ChooseHint(lastPickedCol_, lastPickedRow_, random);
    if (!hint)
        return;
    TPiece& p = *hint->Piece;
    TPiece& n = *hint->Partner;
    // Both pieces are unturned, so a target computed from home positions lines them up.
    p.Rotation = 0;
    n.Rotation = 0;
    model_.Moved(p);
    model_.Moved(n);
    StartAutoMove();
    // Where the picture puts p next to its partner.
    autoMove_->Add(p, {n.X + p.HomeX - n.HomeX, n.Y + p.HomeY - n.HomeY});
    model_.BringToFront(p);
    model_.BringToFront(n);
}

void TBoardInput::SolveAll(int confirm)
{
    if (won_ || Animating())
        return;
    if (confirm == 1) {
        if (!listener_.Confirm("Solve all pieces?"))
            return;
    } else if (confirm != 0) {
        return;
    }
    StartAutoMove();
    // Every piece, visible or not, is sent home unturned.
    for (TPiece& p : model_.Pieces()) {
        p.Rotation = 0;
        model_.Moved(p);
        autoMove_->Add(p, {p.HomeX, p.HomeY});
    }
}

void TBoardInput::CheckWin()
{
    // won_ makes PuzzleWon fire only once, until Stop clears it.
    if (!model_.IsSolved() || won_)
        return;
    won_ = true;
    listener_.PuzzleWon();
}

} // namespace engine
