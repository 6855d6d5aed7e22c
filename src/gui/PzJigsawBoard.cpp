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
constexpr uint16_t kKeySpace = 32;
constexpr uint16_t kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;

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
    engine::TPieces grid(rows, columns);
    const int images = RotationOff ? 1 : 4;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            TPiece& s = pieces.At(r, c);
            TPiece& d = grid.At(r, c);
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
    return std::any_of(Pieces().begin(), Pieces().end(), [](const TPiece& p) { return p.Picked; });
}

bool TPzCustomJigsawBoard::AnySelected() const
{
    return std::any_of(Pieces().begin(), Pieces().end(), [](const TPiece& p) { return p.Selected; });
}

bool TPzCustomJigsawBoard::AnyAutoMoving() const
{
    return std::any_of(Pieces().begin(), Pieces().end(), [](const TPiece& p) { return p.AutoMoving; });
}

int TPzCustomJigsawBoard::RotatingCount() const
{
    return static_cast<int>(std::count_if(Pieces().begin(), Pieces().end(), [](const TPiece& p) { return p.Rotating; }));
}

void TPzCustomJigsawBoard::ClearMarks()
{
    for (TPiece& p : Pieces()) {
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
        hit->Selected = !hit->Selected;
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
    for (TPiece& p : Pieces())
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
    if (p.Selected) {
        for (TPiece& q : Pieces())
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
    model_.Walk(
        p, [this](const TPiece& q, const TPiece& n) { return !n.Picked && model_.IsConnected(q, n); },
        [this](TPiece& q) {
            model_.BringToFront(q);
            q.Picked = true;
        },
        [](TPiece&) {});
}

void TPzCustomJigsawBoard::SelectGroup(TPiece& p)
{
    if (p.Selected || !p.Visible)
        return;
    model_.Walk(
        p, [this](const TPiece& q, const TPiece& n) { return !n.Selected && n.Visible && model_.IsConnected(q, n); },
        [this](TPiece& q) {
            model_.BringToFront(q);
            q.Selected = true;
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

void TPzCustomJigsawBoard::MoveHeld(int dx, int dy)
{
    for (TPiece& p : Pieces())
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
        if (!p.Picked)
            continue;
        const std::optional<TPoint> place = model_.FindSnap(p);
        if (!place)
            continue;
        p.X = place->X;
        p.Y = place->Y;
        p.Picked = false;
        PickGroup(p);
        SnapHeld();
        ++count;
    }
    for (TPiece& p : Pieces())
        p.Picked = false;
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
            model_.BringToFront(q);
        });
}

void TPzCustomJigsawBoard::TurnTick(bool fromTimer)
{
    if (RotatingCount() == 0)
        return;
    for (TPiece& p : Pieces()) {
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
        [](TPiece& q) {
            const int h = q.RotatedHeight((q.Rotation + 3) % 4);
            q.X += static_cast<int>(std::lrint(q.PivotX + q.PivotY)) - h;
            q.Y += static_cast<int>(std::lrint(q.PivotY - q.PivotX));
            q.Rotating = false;
            q.Angle = 0;
        },
        [](TPiece&) {});
}

// ---- hint, automatic solve and win -----------------------------------------------------------

void TPzCustomJigsawBoard::AutoMoveTick()
{
    int moving = static_cast<int>(std::count_if(Pieces().begin(), Pieces().end(), [](const TPiece& p) { return p.AutoMoving; }));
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
    for (TPiece& p : Pieces()) {
        if (!p.AutoMoving)
            continue;
        step(p.X, p.TargetX);
        step(p.Y, p.TargetY);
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
    for (TPiece& p : Pieces()) {
        p.Rotation = 0;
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
    // A tight walk: the order and the grid are read through plain pointers, and the bounding
    // box is tested before anything else of a piece.
    const engine::TZPos& order = model_.ZPos();
    const engine::TZPosEntry* z = order.data();
    const TPiece* grid = Pieces().Empty() ? nullptr : &Pieces().At(0, 0);
    const size_t columns = static_cast<size_t>(Columns()), count = order.size();
    for (size_t i = 0; i < count; ++i) {
        const TPiece& p = grid[z[i].Row * columns + z[i].Col];
        const bool turned = (p.Rotation & 1) != 0;
        const int w = turned ? p.Height : p.Width, h = turned ? p.Width : p.Height;
        if (x < p.X || x >= p.X + w || y < p.Y || y >= p.Y + h || !p.Visible)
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

TPoint TPzCustomJigsawBoard::ScreenOf(const TPiece& p) const
{
    return {origin_.X + static_cast<int>(std::floor(view_.ToViewX(p.X))),
            origin_.Y + static_cast<int>(std::floor(view_.ToViewY(p.Y)))};
}

void TPzCustomJigsawBoard::DrawSprite(TBitmap32& target, const TPiece& p, uint32_t alpha)
{
    const TPoint at = ScreenOf(p);
    const int w = p.RotatedWidth(p.Rotation), h = p.RotatedHeight(p.Rotation);
    if (view_.IsIdentityScale()) {
        DrawRuns(target, at.X, at.Y, p.Images[p.Rotation], w, h, alpha);
        return;
    }
    // Scaled copies are made only for pieces in sight.
    if (TRect::FromSize(at.X, at.Y, scaled_.Scaled(w), scaled_.Scaled(h)).Intersect(target.BoundsRect()).IsEmpty())
        return;
    if (TBitmap32* sprite = scaled_.Sprite(model_.IndexOf(p), p)) {
        sprite->SetMasterAlpha(static_cast<uint8_t>(alpha));
        target.Draw(at.X, at.Y, *sprite);
    }
}

void TPzCustomJigsawBoard::DrawShadow(TBitmap32& target, TPiece& p)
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
    const TPoint at = ScreenOf(p);
    if (view_.IsIdentityScale()) {
        DrawPixels(target, at.X + kShadowOffset, at.Y + kShadowOffset, shadow.data(), w, h);
        return;
    }
    const int offset = static_cast<int>(std::lround(kShadowOffset * view_.Zoom()));
    if (const TBitmap32* scaled = scaled_.Shadow(model_.IndexOf(p), p, shadow))
        target.Draw(at.X + offset, at.Y + offset, *scaled);
}

void TPzCustomJigsawBoard::DrawTurning(TBitmap32& target, const TPiece& p)
{
    const int before = (p.Rotation + 3) % 4;
    if (!DecodeImage(p, before))
        return;
    // The image before the turn, turned by Angle about the pivot (and scaled to the view), in
    // a buffer with room for it on every side.
    const double zoom = view_.Zoom();
    const int w = spriteScratch_.Width(), h = spriteScratch_.Height();
    const int sw = static_cast<int>(std::ceil(w * zoom)), sh = static_cast<int>(std::ceil(h * zoom));
    transformation_.Clear();
    transformation_.Rotate(p.PivotX, p.PivotY, p.Angle);
    if (zoom != 1.0)
        transformation_.Scale(zoom, zoom);
    transformation_.Translate(sw, sh);
    turnBuffer_.SetSize(3 * sw, 3 * sh);
    turnBuffer_.Clear(graphics::clTransparent32);
    graphics::Transform(turnBuffer_, spriteScratch_, transformation_);
    const TPoint at = ScreenOf(p);
    target.Draw(at.X - sw, at.Y - sh, turnBuffer_);
}

void TPzCustomJigsawBoard::PaintContent()
{
    if (!Active() || GameState() != gsRunning)
        return;
    TBitmap32& target = SurfaceBitmap();
    const TRect screen = GetScreenRect();
    origin_ = {screen.Left, screen.Top};
    scaled_.Prepare(view_.Zoom(), Pieces().Count());
    const auto bottomToTop = [this](auto&& f) {
        for (size_t i = model_.ZPos().size(); i-- > 0;)
            f(model_.AtZ(i));
    };

    bool anyRotating = false, anyAutoMoving = false;
    bottomToTop([&](TPiece& p) {
        anyRotating |= p.Rotating;
        anyAutoMoving |= p.AutoMoving;
        if (p.Visible && !p.Picked && !p.Rotating && !p.Selected && !p.AutoMoving)
            DrawSprite(target, p, 255);
    });
    // A held piece is drawn whole on top; drawing it selected beneath as well costs a full
    // blend per piece when a whole selection is dragged.
    bottomToTop([&](TPiece& p) {
        if (p.Visible && p.Selected && !p.Picked)
            DrawSprite(target, p, kSelectedAlpha);
    });
    if (anyRotating) {
        for (TPiece& p : Pieces())
            if (p.Visible && p.Rotating)
                DrawTurning(target, p);
    } else {
        // All shadows first, so that none falls on a held piece.
        bottomToTop([&](TPiece& p) {
            if (p.Visible && p.Picked)
                DrawShadow(target, p);
        });
        bottomToTop([&](TPiece& p) {
            if (p.Visible && p.Picked)
                DrawSprite(target, p, 255);
        });
    }
    if (selection_.Left != selection_.Right && selection_.Top != selection_.Bottom) {
        const TRect table{std::min(selection_.Left, selection_.Right), std::min(selection_.Top, selection_.Bottom),
                          std::max(selection_.Left, selection_.Right), std::max(selection_.Top, selection_.Bottom)};
        CurrentGraphicEngine()->DrawBox(view_.ToView(table).Offset(origin_.X, origin_.Y), kSelectionColor,
                                        kSelectionFill);
    }
    if (anyAutoMoving)
        bottomToTop([&](TPiece& p) {
            if (p.AutoMoving)
                DrawSprite(target, p, 255);
        });
}

} // namespace gui
