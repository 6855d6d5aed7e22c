#include "gui/PzJigsawBoard.h"

#include "engine/RLE.h"
#include "engine/Shadow.h"
#include "gui/BoardSprites.h"
#include "gui/PzCommandSink.h"
#include "gui/PzCommandSink.h"
#include "gui/PzGR32GraphicEngine.h"
#include "services/PzFunc.h"
#include "services/PzThreadTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace gui {

using engine::TPiece;
using graphics::TBitmap32;
using graphics::TPoint;
using graphics::TRect;

namespace {

// Sound events and their commands.
constexpr int32_t kSoundPickUp = SoundNumber(TSoundEvent::PickUp);
constexpr int32_t kSoundTurn = SoundNumber(TSoundEvent::Turn);
constexpr int32_t kSoundSnap = SoundNumber(TSoundEvent::Snap);
constexpr int32_t kSoundWin = SoundNumber(TSoundEvent::Finished);
constexpr int32_t kKeyEscape = 27;

constexpr uint32_t kTurnInterval = 20;     // ms per 10° of a quarter turn
constexpr uint32_t kAutoMoveInterval = 10; // ms per step of an automatic move
constexpr int kShadowOffset = 4;
constexpr uint32_t kSelectedAlpha = 128;
constexpr graphics::TPlatformColor kSelectionColor = 255; // red, as a platform colour
constexpr uint8_t kSelectionFill = 64;

} // namespace

TPzCustomJigsawBoard::TPzCustomJigsawBoard() = default;
TPzCustomJigsawBoard::~TPzCustomJigsawBoard() = default;

// ---- life cycle ------------------------------------------------------------------------------

void TPzCustomJigsawBoard::Initialize()
{
    TPzAppControlLayerItem::Initialize();
    InputOptions = ioMouse | ioKeys; // images ignore input; the board takes both
    turnBuffer_.SetDrawMode(graphics::TDrawMode::Blend);
    spriteScratch_.SetDrawMode(graphics::TDrawMode::Blend);
    spriteScratch_.SetResampler(graphics::TResamplerKind::Linear);
    timer_ = std::make_unique<services::TPzThreadTimer>();
    Magnet = 6;
}

void TPzCustomJigsawBoard::Finalize()
{
    // The timer goes first: no tick may reach a board that is being taken apart.
    timer_.reset();
    FreePieces();
    TPzAppControlLayerItem::Finalize();
}

void TPzCustomJigsawBoard::SetPieces(engine::TPieces pieces, int columns, int rows)
{
    FreePieces();
    columns = std::clamp(columns, 0, pieces.Columns());
    rows = std::clamp(rows, 0, pieces.Rows());
    pieces_ = engine::TPieces(rows, columns);
    const int images = RotationOff ? 1 : 4;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            TPiece& s = pieces.At(r, c);
            TPiece& d = pieces_.At(r, c);
            d.LeftEdge = s.LeftEdge;
            d.TopEdge = s.TopEdge;
            d.RightEdge = s.RightEdge;
            d.BottomEdge = s.BottomEdge;
            d.X = s.X;
            d.Y = s.Y;
            d.HomeX = s.HomeX;
            d.HomeY = s.HomeY;
            d.StartX = s.StartX;
            d.StartY = s.StartY;
            d.Width = s.Width;
            d.Height = s.Height;
            d.Rotation = s.Rotation;
            d.StartRotation = s.StartRotation;
            d.Joined = s.Joined;
            d.TopExtent = s.TopExtent;
            d.RightExtent = s.RightExtent;
            d.BottomExtent = s.BottomExtent;
            d.LeftExtent = s.LeftExtent;
            d.Col = c;
            d.Row = r;
            for (int k = 0; k < images; ++k) {
                d.Images[k] = std::move(s.Images[k]);
                d.Shadows[k] = std::move(s.Shadows[k]);
            }
            d.PixelCount = s.PixelCount;
        }
    }
    columns_ = columns;
    rows_ = rows;
    visited_.assign(static_cast<size_t>(pieces_.Count()), 0);
    walkStamp_ = 0;
    BuildStackingOrder(); // Activate builds it again; the order must always cover the grid
}

void TPzCustomJigsawBoard::FreePieces()
{
    pieces_ = engine::TPieces();
    zpos_.clear();
    visited_.clear();
    columns_ = rows_ = 0;
    lastPickedCol_ = lastPickedRow_ = -1;
}

void TPzCustomJigsawBoard::Activate()
{
    TPzAppControlLayerItem::Activate();
    BuildStackingOrder();
    PrepareActivation();
}

void TPzCustomJigsawBoard::StopGame()
{
    TPzAppControlLayerItem::StopGame();
    if (timer_)
        timer_->SetEnabled(false);
    won_ = false;
    clickCount_ = 0;
    ClearSelection();
}

void TPzCustomJigsawBoard::PauseGame()
{
    TPzAppControlLayerItem::PauseGame();
    Invalidate();
}

void TPzCustomJigsawBoard::ResumeGame()
{
    TPzAppControlLayerItem::ResumeGame();
    Invalidate();
}

// ---- grid, stacking order and groups ---------------------------------------------------------

void TPzCustomJigsawBoard::BuildStackingOrder()
{
    // Column by column, so (0, 0) starts on top and the last piece of the last column at the bottom.
    zpos_.clear();
    zpos_.reserve(static_cast<size_t>(pieces_.Count()));
    for (int c = 0; c < columns_; ++c)
        for (int r = 0; r < rows_; ++r)
            zpos_.push_back({static_cast<uint16_t>(c), static_cast<uint16_t>(r)});
}

void TPzCustomJigsawBoard::BringPieceToFront(int col, int row)
{
    const auto at = std::find(zpos_.begin(), zpos_.end(), engine::TZPosEntry{static_cast<uint16_t>(col),
                                                                             static_cast<uint16_t>(row)});
    if (at != zpos_.end())
        std::rotate(zpos_.begin(), at, at + 1);
}

template <class F>
void TPzCustomJigsawBoard::ForEachNeighbour(const TPiece& p, F&& f)
{
    if (p.Row > 0)
        f(At(p.Col, p.Row - 1));
    if (p.Row + 1 < rows_)
        f(At(p.Col, p.Row + 1));
    if (p.Col > 0)
        f(At(p.Col - 1, p.Row));
    if (p.Col + 1 < columns_)
        f(At(p.Col + 1, p.Row));
}

bool TPzCustomJigsawBoard::Adjacent(const TPiece& a, const TPiece& b) const
{
    return std::abs(a.Col - b.Col) + std::abs(a.Row - b.Row) == 1;
}

TRect TPzCustomJigsawBoard::CanonicalRect(int col, int row) const
{
    const TPiece& p = At(col, row);
    const int left = col * CellWidth - (p.LeftEdge != 0 ? p.LeftExtent / 2 : 0);
    const int top = row * CellHeight - (p.TopEdge != 0 ? p.TopExtent / 2 : 0);
    return {left, top, left + p.Width, top + p.Height};
}

TPoint TPzCustomJigsawBoard::PieceOffset(int col, int row, int rotation) const
{
    // The top-left corner of the piece's rectangle in the picture turned like the piece.
    const TRect r = CanonicalRect(col, row);
    switch (rotation & 3) {
    case 1: return {CanonicalRect(col, rows_ - 1).Bottom - r.Bottom, r.Left};
    case 2: return {CanonicalRect(columns_ - 1, row).Right - r.Right, CanonicalRect(col, rows_ - 1).Bottom - r.Bottom};
    case 3: return {r.Top, CanonicalRect(columns_ - 1, row).Right - r.Right};
    default: return {r.Left, r.Top};
    }
}

TPoint TPzCustomJigsawBoard::PlaceNextTo(const TPiece& p, const TPiece& n) const
{
    const TPoint op = PieceOffset(p.Col, p.Row, p.Rotation);
    const TPoint on = PieceOffset(n.Col, n.Row, n.Rotation);
    return {n.X + op.X - on.X, n.Y + op.Y - on.Y};
}

bool TPzCustomJigsawBoard::IsConnected(const TPiece& a, const TPiece& b) const
{
    if (!Adjacent(a, b) || !a.Joined || !b.Joined || a.Rotation != b.Rotation)
        return false;
    const TPoint place = PlaceNextTo(a, b);
    return std::abs(a.X - place.X) <= Magnet && std::abs(a.Y - place.Y) <= Magnet;
}

template <class F>
void TPzCustomJigsawBoard::ForEachInGroup(TPiece& p, F&& f)
{
    if (++walkStamp_ == 0) {
        std::fill(visited_.begin(), visited_.end(), 0);
        walkStamp_ = 1;
    }
    const auto index = [this](const TPiece& q) { return static_cast<size_t>(q.Row) * columns_ + q.Col; };
    std::vector<TPiece*> stack{&p};
    visited_[index(p)] = walkStamp_;
    while (!stack.empty()) {
        TPiece& q = *stack.back();
        stack.pop_back();
        f(q);
        if (!q.Joined)
            continue;
        ForEachNeighbour(q, [&](TPiece& n) {
            if (visited_[index(n)] != walkStamp_ && IsConnected(q, n)) {
                visited_[index(n)] = walkStamp_;
                stack.push_back(&n);
            }
        });
    }
}

bool TPzCustomJigsawBoard::AnyPicked() const
{
    return std::any_of(pieces_.begin(), pieces_.end(), [](const TPiece& p) { return p.Picked; });
}

bool TPzCustomJigsawBoard::AnySelected() const
{
    return std::any_of(pieces_.begin(), pieces_.end(), [](const TPiece& p) { return p.Selected; });
}

bool TPzCustomJigsawBoard::AnyAutoMoving() const
{
    return std::any_of(pieces_.begin(), pieces_.end(), [](const TPiece& p) { return p.AutoMoving; });
}

int TPzCustomJigsawBoard::RotatingCount() const
{
    return static_cast<int>(std::count_if(pieces_.begin(), pieces_.end(), [](const TPiece& p) { return p.Rotating; }));
}

void TPzCustomJigsawBoard::ClearMarks()
{
    for (TPiece& p : pieces_) {
        p.Selected = p.Picked = p.Rotating = p.AutoMoving = false;
        p.Angle = 0;
    }
}

void TPzCustomJigsawBoard::ClearSelection()
{
    selection_ = {-1, -1, -1, -1};
    ClearMarks();
}

// ---- input -----------------------------------------------------------------------------------

void TPzCustomJigsawBoard::MouseEvent(TPoint point, uint8_t kind, uint8_t shift, uint8_t button)
{
    TPzAppControlLayerItem::MouseEvent(point, kind, shift, button);
    const TLayerButton layerButton = button == mbOther ? TLayerButton::Right : TLayerButton::Left;
    const uint8_t layerShift = ((shift & ssShift) ? lsShift : 0) | ((shift & ssCtrl) ? lsCtrl : 0) |
                               ((shift & ssAlt) ? lsAlt : 0);
    bool handled = false, changed = false;
    switch (kind) {
    case mkDown: LayerMouseDown(layerButton, layerShift, point.X, point.Y, handled, changed); break;
    case mkUp: LayerMouseUp(layerButton, layerShift, point.X, point.Y, handled, changed); break;
    case mkMove: LayerMouseMove(layerShift, point.X, point.Y, handled, changed); break;
    case mkEnter: MouseEnter(); break;
    case mkLeave: MouseLeave(); break;
    default: break;
    }
}

void TPzCustomJigsawBoard::KeyEvent(uint16_t key, uint8_t kind, uint8_t shift)
{
    TPzAppControlLayerItem::KeyEvent(key, kind, shift);
    if (kind != kkDown)
        return;
    const uint8_t layerShift = ((shift & ssShift) ? lsShift : 0) | ((shift & ssCtrl) ? lsCtrl : 0) |
                               ((shift & ssAlt) ? lsAlt : 0);
    bool handled = false, changed = false;
    LayerKeyDown(key, layerShift, handled, changed);
}

void TPzCustomJigsawBoard::LayerMouseDown(TLayerButton button, uint8_t shift, int x, int y, bool&, bool&)
{
    const bool left = button == TLayerButton::Left;
    if (GameState() != gsRunning || AnyAutoMoving()) {
        if (!left)
            ShowPopupMenu(x, y);
        return;
    }
    if (RotatingCount() > 0)
        return;
    if (left)
        ++clickCount_;
    if (clickCount_ % 2 == 0 && !DragMode && left) {
        // Click-to-pick: every second click drops.
        Drop();
        clickCount_ = 0;
        Invalidate();
        return;
    }

    const int hitIndex = HitIndex(x, y);
    TPiece* hit = hitIndex >= 0 ? &AtZ(static_cast<size_t>(hitIndex)) : nullptr;
    if (!hit) {
        if (left) {
            selection_ = {x, y, x, y};
            last_ = {x, y};
            ClearMarks();
            Invalidate();
        } else {
            ShowPopupMenu(x, y);
        }
        return;
    }

    if ((left || DragMode) && !AnySelected())
        ClearMarks();
    if (!left) {
        if (!RotationOff) {
            if (AnySelected())
                ClearSelection();
            StartTurn(*hit, x, y);
            if (RotatingCount() == 1)
                StartAnimation(kTurnInterval, [this] { TurnTick(true); });
            Send(kPlaySoundOnce, kSoundTurn);
        }
    } else if ((shift & lsCtrl) && !won_) {
        hit->Selected = !hit->Selected;
        BringPieceToFront(hit->Col, hit->Row);
        Invalidate();
        clickCount_ = 0;
    } else {
        PickAt(*hit);
        Send(kPlaySoundOnce, kSoundPickUp);
    }

    const int rotating = RotatingCount();
    if (rotating > 1) {
        TurnTick(false); // a group turns at once, without animation
    } else if (rotating == 1) {
        TurnTick(true); // the first step of the animation now
    } else if (AnyPicked()) {
        last_ = {x, y};
        Invalidate();
    }
}

void TPzCustomJigsawBoard::LayerMouseUp(TLayerButton button, uint8_t, int, int, bool&, bool&)
{
    // A paused or stopped game takes no input.
    if (GameState() != gsRunning || !DragMode || button != TLayerButton::Left)
        return;
    Drop();
    Invalidate();
}

void TPzCustomJigsawBoard::LayerMouseMove(uint8_t, int x, int y, bool&, bool&)
{
    if (GameState() != gsRunning)
        return;
    const TPoint at{x, y};
    if (at == last_)
        return;
    if (AnyPicked() && RotatingCount() == 0) {
        MoveHeld(x - last_.X, y - last_.Y);
    } else if (selection_.Left != -1) {
        selection_.Right = x;
        selection_.Bottom = y;
    } else {
        return;
    }
    last_ = at;
    Invalidate();
}

void TPzCustomJigsawBoard::SelectAll()
{
    ClearMarks();
    for (TPiece& p : pieces_)
        p.Selected = true;
    Invalidate();
}

void TPzCustomJigsawBoard::SelectNone()
{
    ClearMarks();
    Invalidate();
}

void TPzCustomJigsawBoard::LayerKeyDown(uint16_t key, uint8_t shift, bool&, bool&)
{
    const bool ctrl = (shift & lsCtrl) != 0;
    if (key == 'A' || (key == 'a' && ctrl)) {
        SelectAll();
    } else if (key == 'D' || (key == 'd' && ctrl)) {
        SelectNone();
    } else if (key == kKeyEscape) {
        Send(kCloseMainWindow, kKeyEscape);
    }
}

void TPzCustomJigsawBoard::ShowPopupMenu(int x, int y)
{
    TPzCustomGraphicEngine* engine = CurrentGraphicEngine();
    if (!engine || !engine->PopupMenu() || !OnPopupMenu)
        return;
    const TRect screen = GetScreenRect();
    OnPopupMenu(this, engine->PopupMenu(), {screen.Left + x, screen.Top + y});
}

void TPzCustomJigsawBoard::Send(int32_t code, int32_t value)
{
    SendCommand(kCommandApplication, code, value);
}

// ---- picking, dropping and snapping ----------------------------------------------------------

void TPzCustomJigsawBoard::PickAt(TPiece& p)
{
    lastPickedCol_ = p.Col;
    lastPickedRow_ = p.Row;
    if (p.Selected) {
        for (TPiece& q : pieces_)
            if (q.Selected)
                q.Picked = true;
    } else {
        ClearSelection();
        PickGroup(p);
    }
}

void TPzCustomJigsawBoard::PickGroup(TPiece& p)
{
    if (p.Picked)
        return;
    BringPieceToFront(p.Col, p.Row);
    p.Picked = true;
    if (p.Joined)
        ForEachNeighbour(p, [&](TPiece& n) {
            if (IsConnected(p, n))
                PickGroup(n);
        });
}

void TPzCustomJigsawBoard::SelectGroup(TPiece& p)
{
    if (p.Selected || !p.Visible)
        return;
    BringPieceToFront(p.Col, p.Row);
    p.Selected = true;
    if (p.Joined)
        ForEachNeighbour(p, [&](TPiece& n) {
            if (IsConnected(p, n))
                SelectGroup(n);
        });
}

void TPzCustomJigsawBoard::SelectInRect(TRect rect)
{
    const int left = std::min(rect.Left, rect.Right), right = std::max(rect.Left, rect.Right);
    const int top = std::min(rect.Top, rect.Bottom), bottom = std::max(rect.Top, rect.Bottom);
    ClearMarks();
    // Selecting raises pieces, so walk a copy of the order, bottom to top.
    const engine::TZPos order = zpos_;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        TPiece& p = At(it->Col, it->Row);
        if (!p.Visible)
            continue;
        const int cx = p.X + p.RotatedWidth(p.Rotation) / 2, cy = p.Y + p.RotatedHeight(p.Rotation) / 2;
        if (cx >= left && cx <= right && cy >= top && cy <= bottom)
            SelectGroup(p);
    }
}

void TPzCustomJigsawBoard::MoveHeld(int dx, int dy)
{
    for (TPiece& p : pieces_)
        if (p.Picked) {
            p.X += dx;
            p.Y += dy;
        }
}

void TPzCustomJigsawBoard::Drop()
{
    if (!AnyPicked()) {
        if (selection_.Left == -1 || selection_.Top == -1)
            return;
        const TRect rect = selection_;
        selection_ = {-1, -1, -1, -1};
        SelectInRect(rect);
        return; // the caller repaints
    }
    const int snapped = SnapHeld();
    Settle();
    if (snapped > 0) {
        Send(kPlaySoundOnce, kSoundSnap);
        CheckWin();
    }
    Settle();
    clickCount_ = 0;
}

int TPzCustomJigsawBoard::SnapHeld()
{
    int count = 0;
    // Snapping picks up the group just joined and raises it; the order may change under the
    // walk, but after the nested pass nothing is held any more.
    for (size_t i = 0; i < zpos_.size(); ++i) {
        TPiece& p = AtZ(i);
        TPoint place;
        if (!p.Picked || !FindSnap(p, place))
            continue;
        p.X = place.X;
        p.Y = place.Y;
        p.Picked = false;
        PickGroup(p);
        SnapHeld();
        ++count;
    }
    for (TPiece& p : pieces_)
        p.Picked = false;
    return count;
}

bool TPzCustomJigsawBoard::FindSnap(TPiece& p, TPoint& place)
{
    // The neighbours in grid order: up, left, right, down.
    TPiece* candidates[4] = {p.Row > 0 ? &At(p.Col, p.Row - 1) : nullptr, p.Col > 0 ? &At(p.Col - 1, p.Row) : nullptr,
                             p.Col + 1 < columns_ ? &At(p.Col + 1, p.Row) : nullptr,
                             p.Row + 1 < rows_ ? &At(p.Col, p.Row + 1) : nullptr};
    for (TPiece* n : candidates) {
        if (!n || n->Rotation != p.Rotation || n->AutoMoving || n->Picked)
            continue;
        const TPoint at = PlaceNextTo(p, *n);
        if (std::abs(p.X - at.X) <= Magnet && std::abs(p.Y - at.Y) <= Magnet) {
            n->Joined = p.Joined = true;
            place = at;
            return true;
        }
    }
    return false;
}

void TPzCustomJigsawBoard::Settle()
{
    for (TPiece& p : pieces_) {
        p.Mark = p.Picked ? 1 : 0;
        p.Picked = false; // others may snap to held pieces meanwhile
    }
    const int boardW = Width(), boardH = Height();
    // Groups already brought inside during this pass (a group's extent does not change until
    // something moves and the pass starts again).
    std::vector<uint8_t> inside(static_cast<size_t>(pieces_.Count()), 0);
    // Every restart aligns one piece exactly with a neighbour; the bound only guards against
    // pieces that keep trading places.
    size_t restarts = 8 * zpos_.size() + 64;
    for (size_t i = 0; i < zpos_.size(); ++i) {
        TPiece& p = AtZ(i);
        if (!p.Joined) {
            const int hw = p.Width / 2, hh = p.Height / 2;
            if (p.X < -hw)
                p.X = -hw;
            if (p.X > boardW)
                p.X = boardW - hw;
            if (p.Y < -hh)
                p.Y = -hh;
            if (p.Y > boardH)
                p.Y = boardH - hh;
            continue;
        }
        if (!inside[static_cast<size_t>(p.Row) * columns_ + p.Col]) {
            KeepGroupInside(p);
            ForEachInGroup(p, [&](TPiece& q) { inside[static_cast<size_t>(q.Row) * columns_ + q.Col] = 1; });
        }
        TPoint place;
        if (FindSnap(p, place) && (place.X != p.X || place.Y != p.Y) && restarts > 0) {
            p.X = place.X;
            p.Y = place.Y;
            --restarts;
            std::fill(inside.begin(), inside.end(), 0);
            i = static_cast<size_t>(-1); // again from the top
        }
    }
    for (TPiece& p : pieces_) {
        if (p.Mark)
            p.Picked = true;
        p.Mark = 0;
    }
}

void TPzCustomJigsawBoard::KeepGroupInside(TPiece& p)
{
    const int boardW = Width(), boardH = Height();
    int minX = 2 * boardW, minY = 2 * boardH, maxX = -65535, maxY = -65535;
    std::vector<TPiece*> group;
    ForEachInGroup(p, [&](TPiece& q) {
        group.push_back(&q);
        minX = std::min(minX, q.X);
        minY = std::min(minY, q.Y);
        maxX = std::max(maxX, q.X + q.Width);
        maxY = std::max(maxY, q.Y + q.Height);
    });
    int dx = 0, dy = 0;
    if (maxY < 0)
        dy += p.Height - maxY;
    if (maxX < 0)
        dx += p.Width - maxX;
    if (minX > boardW)
        dx -= (minX - boardW) + p.Width;
    if (minY > boardH)
        dy -= (minY - boardH) + p.Height;
    if (dx == 0 && dy == 0)
        return;
    for (TPiece* q : group) {
        q->X += dx;
        q->Y += dy;
    }
}

// ---- turning -----------------------------------------------------------------------------------

void TPzCustomJigsawBoard::StartAnimation(uint32_t interval, std::function<void()> tick)
{
    timer_->OnTimer = [tick = std::move(tick)](services::TPzCustomThreadTimer*) { tick(); };
    timer_->SetInterval(interval);
    timer_->SetEnabled(true);
}

void TPzCustomJigsawBoard::StartTurn(TPiece& p, int x, int y)
{
    if (p.Rotating)
        return;
    p.Rotating = true;
    p.PivotX = x - p.X;
    p.PivotY = y - p.Y;
    if (p.Joined)
        ForEachNeighbour(p, [&](TPiece& n) {
            if (IsConnected(p, n))
                StartTurn(n, x, y);
        });
    // The rotation advances now; the previous image is drawn turning until the turn ends.
    p.Rotation = (p.Rotation + 1) % 4;
    BringPieceToFront(p.Col, p.Row);
}

void TPzCustomJigsawBoard::TurnTick(bool fromTimer)
{
    if (RotatingCount() == 0)
        return;
    for (TPiece& p : pieces_) {
        if (!p.Rotating)
            continue;
        p.Angle -= kRotationStep;
        if (!fromTimer || p.Angle <= -90)
            FinishTurn(p);
    }
    Settle();
    if (RotatingCount() == 0)
        timer_->SetEnabled(false);
    Invalidate();
}

void TPzCustomJigsawBoard::FinishTurn(TPiece& p)
{
    if (!p.Rotating)
        return;
    // The image turned 90° clockwise about the pivot; its new top-left corner is that of the
    // turned rectangle.
    const int h = p.RotatedHeight((p.Rotation + 3) % 4);
    p.X += static_cast<int>(std::lrint(p.PivotX + p.PivotY)) - h;
    p.Y += static_cast<int>(std::lrint(p.PivotY - p.PivotX));
    p.Rotating = false;
    p.Angle = 0;
    if (p.Joined)
        ForEachNeighbour(p, [&](TPiece& n) {
            if (n.Joined)
                FinishTurn(n);
        });
}

// ---- hint, automatic solve and win -----------------------------------------------------------

void TPzCustomJigsawBoard::AutoMoveTick()
{
    int moving = static_cast<int>(std::count_if(pieces_.begin(), pieces_.end(), [](const TPiece& p) { return p.AutoMoving; }));
    if (moving == 0)
        return; // the timer keeps running idle
    const auto step = [](int32_t& v, int32_t target) {
        if (target < v - kSolveStep)
            v -= kSolveStep;
        else if (v + kSolveStep < target)
            v += kSolveStep;
        else
            v = target;
    };
    for (TPiece& p : pieces_) {
        if (!p.AutoMoving)
            continue;
        step(p.X, p.TargetX);
        step(p.Y, p.TargetY);
        TPoint place;
        if (FindSnap(p, place)) {
            p.AutoMoving = false;
            p.X = p.TargetX;
            p.Y = p.TargetY;
            if (--moving == 0)
                Send(kPlaySoundOnce, kSoundSnap);
        } else if (p.X == p.TargetX && p.Y == p.TargetY) {
            p.AutoMoving = false;
            p.Joined = true;
            --moving;
            Settle();
        }
    }
    Invalidate();
    if (moving == 0)
        CheckWin();
}

void TPzCustomJigsawBoard::SolveOnePiece()
{
    if (GameState() != gsRunning || won_ || RotatingCount() > 0 || AnyAutoMoving() || pieces_.Empty())
        return;
    TPiece* p = nullptr;
    if (lastPickedCol_ >= 0 && lastPickedCol_ < columns_ && lastPickedRow_ >= 0 && lastPickedRow_ < rows_ &&
        !At(lastPickedCol_, lastPickedRow_).Joined) {
        p = &At(lastPickedCol_, lastPickedRow_);
    } else {
        services::TPzStandardFunc& func = services::StandardFunc();
        for (int draws = 0; draws < 500 && !p; ++draws) {
            const int c = func.Random(columns_);
            const int r = func.Random(rows_);
            if (!At(c, r).Joined)
                p = &At(c, r);
        }
        if (!p)
            for (TPiece& q : pieces_)
                if (!q.Joined)
                    p = &q;
        if (!p)
            return;
    }
    // The partner: the last neighbour in grid order (below, else right, else left, else above).
    TPiece* n = nullptr;
    if (p->Row + 1 < rows_)
        n = &At(p->Col, p->Row + 1);
    else if (p->Col + 1 < columns_)
        n = &At(p->Col + 1, p->Row);
    else if (p->Col > 0)
        n = &At(p->Col - 1, p->Row);
    else if (p->Row > 0)
        n = &At(p->Col, p->Row - 1);
    if (!n)
        return;
    p->Rotation = 0;
    n->Rotation = 0;
    // Where the picture puts p next to its partner.
    p->TargetX = n->X + p->HomeX - n->HomeX;
    p->TargetY = n->Y + p->HomeY - n->HomeY;
    StartAnimation(kAutoMoveInterval, [this] { AutoMoveTick(); });
    p->AutoMoving = true;
    BringPieceToFront(p->Col, p->Row);
    BringPieceToFront(n->Col, n->Row);
}

void TPzCustomJigsawBoard::SolveAll(int confirm)
{
    if (GameState() != gsRunning || won_ || RotatingCount() > 0 || AnyAutoMoving())
        return;
    if (confirm == 1) {
        if (!OnConfirm || !OnConfirm("Solve all pieces?"))
            return;
    } else if (confirm != 0) {
        return;
    }
    for (TPiece& p : pieces_) {
        p.Rotation = 0;
        p.AutoMoving = true;
        p.TargetX = p.HomeX;
        p.TargetY = p.HomeY;
    }
    StartAnimation(kAutoMoveInterval, [this] { AutoMoveTick(); });
}

void TPzCustomJigsawBoard::CheckWin()
{
    if (zpos_.empty())
        return;
    for (TPiece& p : pieces_)
        p.Mark = 0;
    int marked = 0;
    ForEachInGroup(AtZ(0), [&](TPiece& p) {
        p.Mark = 1;
        ++marked;
    });
    if (marked == columns_ * rows_)
        Win();
}

void TPzCustomJigsawBoard::Win()
{
    if (won_)
        return;
    won_ = true;
    Send(kStopAllSounds, 0);
    Send(kPlaySoundLooped, kSoundWin);
    Invalidate();
    if (OnWin)
        OnWin(this);
}

// ---- drawing and hit testing -------------------------------------------------------------------

const TPiece* TPzCustomJigsawBoard::PieceAt(int x, int y) const
{
    const int index = HitIndex(x, y);
    return index >= 0 ? &At(zpos_[static_cast<size_t>(index)].Col, zpos_[static_cast<size_t>(index)].Row) : nullptr;
}

int TPzCustomJigsawBoard::HitIndex(int x, int y) const
{
    for (size_t i = 0; i < zpos_.size(); ++i) {
        const TPiece& p = At(zpos_[i].Col, zpos_[i].Row);
        if (!p.Visible)
            continue;
        const int w = p.RotatedWidth(p.Rotation), h = p.RotatedHeight(p.Rotation);
        if (x < p.X || x >= p.X + w || y < p.Y || y >= p.Y + h)
            continue;
        // A transparent pixel lets the pointer fall through to the pieces below.
        const size_t index = static_cast<size_t>(y - p.Y) * static_cast<size_t>(w) + static_cast<size_t>(x - p.X);
        if (RunPixel(p.Images[p.Rotation], index) != 0)
            return static_cast<int>(i);
    }
    return -1;
}

TBitmap32& TPzCustomJigsawBoard::SurfaceBitmap()
{
    auto* engine = dynamic_cast<TPzGR32GraphicEngine*>(CurrentGraphicEngine());
    return engine ? engine->GetSurfaceBitmap(Picture()) : Picture();
}

bool TPzCustomJigsawBoard::DecodeImage(const TPiece& p, int k)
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

void TPzCustomJigsawBoard::DrawSprite(TBitmap32& target, int ox, int oy, const TPiece& p, uint32_t alpha)
{
    DrawRuns(target, ox + p.X, oy + p.Y, p.Images[p.Rotation], p.RotatedWidth(p.Rotation), p.RotatedHeight(p.Rotation),
             alpha);
}

void TPzCustomJigsawBoard::DrawShadow(TBitmap32& target, int ox, int oy, TPiece& p)
{
    const int w = p.RotatedWidth(p.Rotation), h = p.RotatedHeight(p.Rotation);
    const size_t count = static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0));
    std::vector<graphics::TColor32>& shadow = p.Shadows[p.Rotation];
    if (shadow.size() != count) {
        // Made once per piece and rotation, when first needed, and kept.
        if (!DecodeImage(p, p.Rotation))
            return;
        shadow.assign(spriteScratch_.Bits(), spriteScratch_.Bits() + count);
        engine::MakeShadowInPlace(shadow.data(), w, h, static_cast<uint8_t>(ShadowLevel * 5 + 30));
    }
    DrawPixels(target, ox + p.X + kShadowOffset, oy + p.Y + kShadowOffset, shadow.data(), w, h);
}

void TPzCustomJigsawBoard::DrawTurning(TBitmap32& target, int ox, int oy, const TPiece& p)
{
    const int before = (p.Rotation + 3) % 4;
    if (!DecodeImage(p, before))
        return;
    const int w = spriteScratch_.Width(), h = spriteScratch_.Height();
    transformation_.Clear();
    transformation_.Rotate(p.PivotX, p.PivotY, p.Angle);
    transformation_.Translate(w, h);
    turnBuffer_.SetSize(3 * w, 3 * h);
    turnBuffer_.Clear(graphics::clTransparent32);
    graphics::Transform(turnBuffer_, spriteScratch_, transformation_);
    target.Draw(ox + p.X - w, oy + p.Y - h, turnBuffer_);
}

void TPzCustomJigsawBoard::PaintContent()
{
    if (!Active() || GameState() != gsRunning)
        return;
    TBitmap32& target = SurfaceBitmap();
    const TRect screen = GetScreenRect();
    const int ox = screen.Left, oy = screen.Top;
    const auto bottomToTop = [this](auto&& f) {
        for (size_t i = zpos_.size(); i-- > 0;)
            f(AtZ(i));
    };

    bool anyRotating = false, anyAutoMoving = false;
    bottomToTop([&](TPiece& p) {
        anyRotating |= p.Rotating;
        anyAutoMoving |= p.AutoMoving;
        if (p.Visible && !p.Picked && !p.Rotating && !p.Selected && !p.AutoMoving)
            DrawSprite(target, ox, oy, p, 255);
    });
    // A held piece is drawn whole on top; drawing it selected beneath as well costs a full
    // blend per piece when a whole selection is dragged.
    bottomToTop([&](TPiece& p) {
        if (p.Visible && p.Selected && !p.Picked)
            DrawSprite(target, ox, oy, p, kSelectedAlpha);
    });
    if (anyRotating) {
        for (TPiece& p : pieces_)
            if (p.Visible && p.Rotating)
                DrawTurning(target, ox, oy, p);
    } else {
        // All shadows first, so that none falls on a held piece.
        bottomToTop([&](TPiece& p) {
            if (p.Visible && p.Picked)
                DrawShadow(target, ox, oy, p);
        });
        bottomToTop([&](TPiece& p) {
            if (p.Visible && p.Picked)
                DrawSprite(target, ox, oy, p, 255);
        });
    }
    if (selection_.Left != selection_.Right && selection_.Top != selection_.Bottom) {
        const TRect box{std::min(selection_.Left, selection_.Right) + ox, std::min(selection_.Top, selection_.Bottom) + oy,
                        std::max(selection_.Left, selection_.Right) + ox, std::max(selection_.Top, selection_.Bottom) + oy};
        CurrentGraphicEngine()->DrawBox(box, kSelectionColor, kSelectionFill);
    }
    if (anyAutoMoving)
        bottomToTop([&](TPiece& p) {
            if (p.AutoMoving)
                DrawSprite(target, ox, oy, p, 255);
        });
}

} // namespace gui
