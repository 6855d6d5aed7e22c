#include "gui/PzJigsawBoard.h"

#include "gui/BoardSprites.h"
#include "gui/PzCommandSink.h"
#include "gui/PzGR32GraphicEngine.h"
#include "services/PzFunc.h"
#include "services/PzThreadTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
constexpr uint16_t kKeySpace = 32;
constexpr uint16_t kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;

constexpr uint32_t kTurnInterval = 20;     // ms per 10° of a quarter turn
constexpr uint32_t kAutoMoveInterval = 10; // ms per step of an automatic move

} // namespace

TPzCustomJigsawBoard::TPzCustomJigsawBoard() = default;
TPzCustomJigsawBoard::~TPzCustomJigsawBoard() = default;

// ---- life cycle ------------------------------------------------------------------------------

void TPzCustomJigsawBoard::Initialize()
{
    TPzAppControlLayerItem::Initialize();
    InputOptions = ioMouse | ioKeys; // images ignore input; the board takes both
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
    engine::TPieces grid(rows, columns);
    const int images = RotationOff ? 1 : 4;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            TPiece& s = pieces.At(r, c);
            TPiece& d = grid.At(r, c);
            static_cast<engine::TJigsawPieceData&>(d) = s;
            d.TopExtent = s.TopExtent;
            d.RightExtent = s.RightExtent;
            d.BottomExtent = s.BottomExtent;
            d.LeftExtent = s.LeftExtent;
            for (int k = 0; k < images; ++k) {
                d.Images[k] = std::move(s.Images[k]);
                d.Shadows[k] = std::move(s.Shadows[k]);
            }
            d.PixelCount = s.PixelCount;
        }
    }
    model_.SetPieces(std::move(grid)); // Activate stacks them again; the order always covers the grid
}

void TPzCustomJigsawBoard::FreePieces()
{
    model_.Clear();
    painter_.ForgetPieces();
    lastPickedCol_ = lastPickedRow_ = -1;
}

void TPzCustomJigsawBoard::DoResize()
{
    TPzAppControlLayerItem::DoResize();
    UpdateTable();
}

void TPzCustomJigsawBoard::Activate()
{
    TPzAppControlLayerItem::Activate();
    model_.BuildStackingOrder();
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

// ---- marks ---------------------------------------------------------------------------------------

bool TPzCustomJigsawBoard::AnyPicked() const
{
    return !model_.Held().Empty();
}

bool TPzCustomJigsawBoard::AnySelected() const
{
    return !model_.Selected().Empty();
}

bool TPzCustomJigsawBoard::AnyAutoMoving() const
{
    return std::any_of(model_.Pieces().begin(), model_.Pieces().end(), [](const TPiece& p) { return p.AutoMoving; });
}

int TPzCustomJigsawBoard::RotatingCount() const
{
    const engine::TPieces& pieces = model_.Pieces();
    return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [](const TPiece& p) { return p.Rotating; }));
}

void TPzCustomJigsawBoard::ClearMarks()
{
    model_.Held().Clear();
    model_.Selected().Clear();
    for (TPiece& p : model_.Pieces()) {
        p.Rotating = p.AutoMoving = false;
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
    if (kind == mkWheelUp || kind == mkWheelDown) {
        if (GameState() == gsRunning) {
            if (kind == mkWheelUp)
                view_.ZoomIn(point.X, point.Y);
            else
                view_.ZoomOut(point.X, point.Y);
            Invalidate();
        }
        return;
    }
    if (HandlePan(point, kind, button))
        return;
    // The layer operations work in table pixels.
    const TPoint at = view_.ToTable(point.X, point.Y);
    const TLayerButton layerButton = button == mbOther ? TLayerButton::Right : TLayerButton::Left;
    const uint8_t layerShift = ((shift & ssShift) ? lsShift : 0) | ((shift & ssCtrl) ? lsCtrl : 0) |
                               ((shift & ssAlt) ? lsAlt : 0);
    bool handled = false, changed = false;
    switch (kind) {
    case mkDown: LayerMouseDown(layerButton, layerShift, at.X, at.Y, handled, changed); break;
    case mkUp: LayerMouseUp(layerButton, layerShift, at.X, at.Y, handled, changed); break;
    case mkMove: LayerMouseMove(layerShift, at.X, at.Y, handled, changed); break;
    case mkEnter: MouseEnter(); break;
    case mkLeave: MouseLeave(); break;
    default: break;
    }
}

bool TPzCustomJigsawBoard::HandlePan(TPoint point, uint8_t kind, uint8_t button)
{
    if (kind == mkDown && GameState() == gsRunning && !AnyPicked() &&
        (button == mbMiddle || (button == mbLeft && spaceHeld_))) {
        panning_ = true;
        panLast_ = point;
        return true;
    }
    if (!panning_)
        return false;
    if (kind == mkMove) {
        PanBy(point.X - panLast_.X, point.Y - panLast_.Y);
        panLast_ = point;
    } else if (kind == mkUp) {
        panning_ = false;
    }
    return true;
}

void TPzCustomJigsawBoard::KeyEvent(uint16_t key, uint8_t kind, uint8_t shift)
{
    TPzAppControlLayerItem::KeyEvent(key, kind, shift);
    if (HandleViewKey(key, kind) || kind != kkDown)
        return;
    const uint8_t layerShift = ((shift & ssShift) ? lsShift : 0) | ((shift & ssCtrl) ? lsCtrl : 0) |
                               ((shift & ssAlt) ? lsAlt : 0);
    bool handled = false, changed = false;
    LayerKeyDown(key, layerShift, handled, changed);
}

bool TPzCustomJigsawBoard::HandleViewKey(uint16_t key, uint8_t kind)
{
    if (key == kKeySpace && kind != kkChar) {
        spaceHeld_ = kind == kkDown;
        return true;
    }
    if (GameState() != gsRunning)
        return false;
    const int cx = Width() / 2, cy = Height() / 2;
    if (kind == kkChar) {
        // Typed characters, so that + and - work wherever the keyboard puts them.
        switch (key) {
        case '+':
        case '=': ZoomAbout(view_.Zoom() * engine::TBoardView::kZoomStep, cx, cy); return true;
        case '-': ZoomAbout(view_.Zoom() / engine::TBoardView::kZoomStep, cx, cy); return true;
        case '0': ZoomToFit(); return true;
        case '1': ZoomAbout(1.0, cx, cy); return true;
        default: return false;
        }
    }
    if (kind != kkDown)
        return false;
    const int stepX = std::max(1, Width() / 10), stepY = std::max(1, Height() / 10);
    switch (key) {
    case kKeyLeft: PanBy(stepX, 0); return true;
    case kKeyRight: PanBy(-stepX, 0); return true;
    case kKeyUp: PanBy(0, stepY); return true;
    case kKeyDown: PanBy(0, -stepY); return true;
    default: return false;
    }
}

void TPzCustomJigsawBoard::ZoomAbout(double zoom, int x, int y)
{
    view_.ZoomAbout(zoom, x, y);
    Invalidate();
}

void TPzCustomJigsawBoard::ZoomToFit()
{
    view_.ZoomToFit();
    Invalidate();
}

void TPzCustomJigsawBoard::PanBy(int dx, int dy)
{
    view_.PanBy(dx, dy);
    Invalidate();
}

void TPzCustomJigsawBoard::SetMinTableSize(int width, int height)
{
    minTableWidth_ = width;
    minTableHeight_ = height;
    UpdateTable();
}

void TPzCustomJigsawBoard::UpdateTable()
{
    model_.TableWidth = std::max(Width(), minTableWidth_);
    model_.TableHeight = std::max(Height(), minTableHeight_);
    view_.SetViewSize(Width(), Height());
    view_.SetTableSize(model_.TableWidth, model_.TableHeight);
}

void TPzCustomJigsawBoard::BringPiecesInside()
{
    model_.BringInside();
    Invalidate();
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
    TPiece* hit = hitIndex >= 0 ? &model_.AtZ(static_cast<size_t>(hitIndex)) : nullptr;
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
            SendCommand(kCommandPiecesMoved, 0, 0);
        }
    } else if ((shift & lsCtrl) && !won_) {
        model_.Selected().Toggle(model_.IndexOf(*hit));
        model_.BringToFront(*hit);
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
        const TRect moved = MoveHeld(x - last_.X, y - last_.Y);
        last_ = at;
        RepaintMoved(moved);
        return;
    }
    if (selection_.Left == -1)
        return;
    selection_.Right = x;
    selection_.Bottom = y;
    last_ = at;
    Invalidate();
}

void TPzCustomJigsawBoard::SelectAll()
{
    ClearMarks();
    for (size_t i = 0; i < static_cast<size_t>(model_.Pieces().Count()); ++i)
        model_.Selected().Insert(i);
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
    // (x, y) are table pixels; the menu opens at the control pixel showing them.
    const TRect screen = GetScreenRect();
    const int cx = static_cast<int>(std::floor(view_.ToViewX(x))), cy = static_cast<int>(std::floor(view_.ToViewY(y)));
    OnPopupMenu(this, engine->PopupMenu(), {screen.Left + cx, screen.Top + cy});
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
    if (model_.IsSelected(p)) {
        for (const uint32_t i : model_.Selected().Members())
            model_.Held().Insert(i);
    } else {
        ClearSelection();
        PickGroup(p);
    }
}

void TPzCustomJigsawBoard::PickGroup(TPiece& p)
{
    if (model_.IsHeld(p))
        return;
    model_.Walk(
        p, [this](const TPiece& q, const TPiece& n) { return !model_.IsHeld(n) && model_.IsConnected(q, n); },
        [this](TPiece& q) {
            model_.BringToFront(q);
            model_.Held().Insert(model_.IndexOf(q));
        },
        [](TPiece&) {});
}

void TPzCustomJigsawBoard::SelectGroup(TPiece& p)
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

void TPzCustomJigsawBoard::SelectInRect(TRect rect)
{
    const int left = std::min(rect.Left, rect.Right), right = std::max(rect.Left, rect.Right);
    const int top = std::min(rect.Top, rect.Bottom), bottom = std::max(rect.Top, rect.Bottom);
    ClearMarks();
    // Selecting raises pieces, so walk a copy of the order, bottom to top.
    const engine::TZPos order = model_.ZPos();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        TPiece& p = At(it->Col, it->Row);
        if (!p.Visible)
            continue;
        const int cx = p.X + p.RotatedWidth(p.Rotation) / 2, cy = p.Y + p.RotatedHeight(p.Rotation) / 2;
        if (cx >= left && cx <= right && cy >= top && cy <= bottom)
            SelectGroup(p);
    }
}

TRect TPzCustomJigsawBoard::MoveHeld(int dx, int dy)
{
    const TPoint origin = SurfaceOrigin();
    TRect moved;
    for (const uint32_t i : model_.Held().Members()) {
        TPiece& p = model_.AtIndex(i);
        moved = moved.Union(TBoardPainter::Bounds(p, view_, origin));
        p.X += dx;
        p.Y += dy;
        model_.Moved(p);
        moved = moved.Union(TBoardPainter::Bounds(p, view_, origin));
    }
    return moved;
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
    model_.Settle();
    SendCommand(kCommandPiecesMoved, 0, 0);
    if (snapped > 0) {
        Send(kPlaySoundOnce, kSoundSnap);
        CheckWin();
    }
    model_.Settle();
    clickCount_ = 0;
}

int TPzCustomJigsawBoard::SnapHeld()
{
    int count = 0;
    // Snapping picks up the group just joined and raises it; the order may change under the
    // walk, but after the nested pass nothing is held any more.
    for (size_t i = 0; i < model_.ZPos().size(); ++i) {
        TPiece& p = model_.AtZ(i);
        if (!model_.IsHeld(p))
            continue;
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
    model_.Held().Clear();
    return count;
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
    // The rotation of each piece advances when its neighbours are done; the previous image is
    // drawn turning until the turn ends.
    model_.Walk(
        p, [this](const TPiece& q, const TPiece& n) { return !n.Rotating && model_.IsConnected(q, n); },
        [x, y](TPiece& q) {
            q.Rotating = true;
            q.PivotX = x - q.X;
            q.PivotY = y - q.Y;
        },
        [this](TPiece& q) {
            q.Rotation = (q.Rotation + 1) % 4;
            model_.Moved(q);
            model_.BringToFront(q);
        });
}

void TPzCustomJigsawBoard::TurnTick(bool fromTimer)
{
    if (RotatingCount() == 0)
        return;
    for (TPiece& p : model_.Pieces()) {
        if (!p.Rotating)
            continue;
        p.Angle -= kRotationStep;
        if (!fromTimer || p.Angle <= -90)
            FinishTurn(p);
    }
    model_.Settle();
    if (RotatingCount() == 0)
        timer_->SetEnabled(false);
    Invalidate();
}

void TPzCustomJigsawBoard::FinishTurn(TPiece& p)
{
    if (!p.Rotating)
        return;
    // Each image turned 90° clockwise about the pivot; its new top-left corner is that of the
    // turned rectangle. Joined neighbours still turning finish with it.
    model_.Walk(
        p, [](const TPiece&, const TPiece& n) { return n.Joined && n.Rotating; },
        [this](TPiece& q) {
            const int h = q.RotatedHeight((q.Rotation + 3) % 4);
            q.X += static_cast<int>(std::lrint(q.PivotX + q.PivotY)) - h;
            q.Y += static_cast<int>(std::lrint(q.PivotY - q.PivotX));
            model_.Moved(q);
            q.Rotating = false;
            q.Angle = 0;
        },
        [](TPiece&) {});
}

// ---- hint, automatic solve and win -----------------------------------------------------------

void TPzCustomJigsawBoard::AutoMoveTick()
{
    int moving = static_cast<int>(
        std::count_if(model_.Pieces().begin(), model_.Pieces().end(), [](const TPiece& p) { return p.AutoMoving; }));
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
    for (TPiece& p : model_.Pieces()) {
        if (!p.AutoMoving)
            continue;
        step(p.X, p.TargetX);
        step(p.Y, p.TargetY);
        model_.Moved(p);
        if (model_.FindSnap(p)) {
            p.AutoMoving = false;
            p.X = p.TargetX;
            p.Y = p.TargetY;
            if (--moving == 0)
                Send(kPlaySoundOnce, kSoundSnap);
        } else if (p.X == p.TargetX && p.Y == p.TargetY) {
            p.AutoMoving = false;
            p.Joined = true;
            --moving;
            model_.Settle();
        }
    }
    Invalidate();
    if (moving == 0)
        CheckWin();
}

void TPzCustomJigsawBoard::SolveOnePiece()
{
    if (GameState() != gsRunning || won_ || RotatingCount() > 0 || AnyAutoMoving())
        return;
    services::TPzStandardFunc& func = services::StandardFunc();
    const auto hint = model_.ChooseHint(lastPickedCol_, lastPickedRow_, [&func](int n) { return func.Random(n); });
    if (!hint)
        return;
    TPiece& p = *hint->Piece;
    TPiece& n = *hint->Partner;
    p.Rotation = 0;
    n.Rotation = 0;
    model_.Moved(p);
    model_.Moved(n);
    // Where the picture puts p next to its partner.
    p.TargetX = n.X + p.HomeX - n.HomeX;
    p.TargetY = n.Y + p.HomeY - n.HomeY;
    StartAnimation(kAutoMoveInterval, [this] { AutoMoveTick(); });
    p.AutoMoving = true;
    model_.BringToFront(p);
    model_.BringToFront(n);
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
    for (TPiece& p : model_.Pieces()) {
        p.Rotation = 0;
        model_.Moved(p);
        p.AutoMoving = true;
        p.TargetX = p.HomeX;
        p.TargetY = p.HomeY;
    }
    StartAnimation(kAutoMoveInterval, [this] { AutoMoveTick(); });
}

void TPzCustomJigsawBoard::CheckWin()
{
    if (model_.IsSolved())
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
    return index >= 0 ? &model_.AtZ(static_cast<size_t>(index)) : nullptr;
}

int TPzCustomJigsawBoard::HitIndex(int x, int y) const
{
    return model_.TopmostAt(x, y, [](const TPiece& p, int px, int py) {
        const size_t width = static_cast<size_t>(p.RotatedWidth(p.Rotation));
        const size_t index = static_cast<size_t>(py) * width + static_cast<size_t>(px);
        return RunPixel(p.Images[p.Rotation], index) != 0;
    });
}

TBitmap32& TPzCustomJigsawBoard::SurfaceBitmap()
{
    auto* engine = dynamic_cast<TPzGR32GraphicEngine*>(CurrentGraphicEngine());
    return engine ? engine->GetSurfaceBitmap(Picture()) : Picture();
}

TPoint TPzCustomJigsawBoard::SurfaceOrigin() const
{
    const TRect screen = GetScreenRect();
    return {screen.Left, screen.Top};
}

void TPzCustomJigsawBoard::RepaintMoved(const TRect& area)
{
    if (!painter_.HasLayer())
        return Invalidate();
    repaintingMoved_ = true;
    InvalidateArea(area.Intersect(GetScreenRect()));
    repaintingMoved_ = false;
}

bool TPzCustomJigsawBoard::CoversArea(const TRect& area) const
{
    return repaintingMoved_ && painter_.LayerCovers(area);
}

void TPzCustomJigsawBoard::PaintContent()
{
    if (!Active() || GameState() != gsRunning) {
        painter_.ForgetLayer();
        return;
    }
    painter_.Paint(SurfaceBitmap(), {model_, view_, SurfaceOrigin(), ShadowLevel, selection_}, repaintingMoved_);
}

} // namespace gui
