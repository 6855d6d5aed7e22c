/*
 * Handles the control on which the puzzle is played. Window mouse and key events first go through
 * the view handling (wheel zoom, pan, zoom and arrow keys), which works in control pixels.
 * Anything left is converted to table pixels and passed to the layer operations, which forward it
 * to the board input only while the game runs. The board input reports back through the listener
 * callbacks, which become sounds, commands, repaints, the animation timer and confirmations.
 * Painting goes through the painter into the engine's surface bitmap, and drag steps take a
 * partial repaint path.
 */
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
// Key codes compared against what KeyEvent receives; Escape's code is also sent as the value of
// the close command.
constexpr int32_t kKeyEscape = 27;
constexpr uint16_t kKeySpace = 32;
constexpr uint16_t kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;

// The layer's shift state of a drawn control's.
uint8_t LayerShift(uint8_t shift)
{
    // Maps the control's shift bits onto the layer's: Shift and Ctrl held give lsShift | lsCtrl =
    // 1 | 4 = 5, and any other bits are dropped.
    return ((shift & ssShift) ? lsShift : 0) | ((shift & ssCtrl) ? lsCtrl : 0) | ((shift & ssAlt) ? lsAlt : 0);
}

engine::TBoardButton BoardButton(TLayerButton button)
{
    // Every layer button other than Left, which MouseEvent only makes from mbOther, becomes the
    // board's right button.
    return button == TLayerButton::Left ? engine::TBoardButton::Left : engine::TBoardButton::Right;
}

} // namespace

TPzCustomJigsawBoard::TPzCustomJigsawBoard()
    : input_(model_, *this, [](const TPiece& p, int x, int y) {
          const size_t width = static_cast<size_t>(p.RotatedWidth(p.Rotation));
          return RunPixel(p.Images[p.Rotation], static_cast<size_t>(y) * width + static_cast<size_t>(x)) != 0;
      })
{
}

TPzCustomJigsawBoard::~TPzCustomJigsawBoard() = default;

// ---- life cycle ------------------------------------------------------------------------------

void TPzCustomJigsawBoard::Initialize()
{
    TPzAppControlLayerItem::Initialize();
    // Magnet writes through its reference into the model, so the snapping tolerance starts at 6
    // pixels for every board.
    InputOptions = ioMouse | ioKeys; // images ignore input; the board takes both
    timer_ = std::make_unique<services::TPzThreadTimer>();
    timer_->OnTimer = [this](services::TPzCustomThreadTimer*) { input_.Tick(); };
    Magnet = 6;
}

void TPzCustomJigsawBoard::Finalize()
{
    // The timer goes first: no tick may reach a board that is being taken apart.
    timer_.reset();
    // Pieces are freed only after the timer is gone, so no tick runs on a half-cleared model.
    FreePieces();
    TPzAppControlLayerItem::Finalize();
}

void TPzCustomJigsawBoard::SetPieces(engine::TPieces pieces, int columns, int rows)
{
    FreePieces();
    // Asked sizes are clamped to what the source holds: asking 10 columns of an 8-column set gives
    // 8, and a negative count gives 0.
    columns = std::clamp(columns, 0, pieces.Columns());
    rows = std::clamp(rows, 0, pieces.Rows());
    engine::TPieces grid(rows, columns);
    // Only the rotations in use are moved over, so RotationOff must be set before SetPieces; with
    // it set, images 1 to 3 stay empty.
    const int images = RotationOff ? 1 : 4;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            TPiece& s = pieces.At(r, c);
            TPiece& d = grid.At(r, c);
            // The base piece data is copied by slicing, then the fields outside that base are
            // copied one by one.
            static_cast<engine::TJigsawPieceData&>(d) = s;
            d.CleanShadows = s.CleanShadows;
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
    // The input's state goes first, then the model's pieces, then whatever the painter still holds
    // of them.
    input_.Forget();
    model_.Clear();
    painter_.ForgetPieces();
}

void TPzCustomJigsawBoard::DoResize()
{
    TPzAppControlLayerItem::DoResize();
    // The table follows the control's new size, and the view learns both sizes.
    UpdateTable();
}

void TPzCustomJigsawBoard::Activate()
{
    TPzAppControlLayerItem::Activate();
    // The stacking order is rebuilt from the current grid on every activation, so SetPieces must
    // come before Activate.
    model_.BuildStackingOrder();
    PrepareActivation();
}

void TPzCustomJigsawBoard::StopGame()
{
    TPzAppControlLayerItem::StopGame();
    input_.Stop();
}

void TPzCustomJigsawBoard::PauseGame()
{
    TPzAppControlLayerItem::PauseGame();
    // A repaint is needed because PaintContent draws nothing unless the game is running.
    Invalidate();
}

void TPzCustomJigsawBoard::ResumeGame()
{
    TPzAppControlLayerItem::ResumeGame();
    Invalidate();
}

// ---- input -----------------------------------------------------------------------------------

void TPzCustomJigsawBoard::MouseEvent(TPoint point, uint8_t kind, uint8_t shift, uint8_t button)
{
    TPzAppControlLayerItem::MouseEvent(point, kind, shift, button);
    // Wheel events always stop here; they zoom about the pointer only while running.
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
    // Panning is tested before the conversion because it works in control pixels.
    if (HandlePan(point, kind, button))
        return;
    // The layer operations work in table pixels.
    const TPoint at = view_.ToTable(point.X, point.Y);
    const TLayerButton layerButton = button == mbOther ? TLayerButton::Right : TLayerButton::Left;
    const uint8_t layerShift = LayerShift(shift);
    // The handled and changed results are not used.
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
    // A pan starts only while running with nothing held, on a middle press or a left press with
    // Space down. From then on every event is consumed until a button-up ends it.
    if (kind == mkDown && GameState() == gsRunning && model_.Held().Empty() &&
        (button == mbMiddle || (button == mbLeft && spaceHeld_))) {
        panning_ = true;
        panLast_ = point;
        return true;
    }
    if (!panning_)
        return false;
    if (kind == mkMove) {
        // Pans by the pointer's movement since the last event: from (100, 50) to (110, 45) gives
        // PanBy(10, -5).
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
    // View keys come first; only key-down events reach the layer.
    if (HandleViewKey(key, kind) || kind != kkDown)
        return;
    const uint8_t layerShift = LayerShift(shift);
    bool handled = false, changed = false;
    LayerKeyDown(key, layerShift, handled, changed);
}

bool TPzCustomJigsawBoard::HandleViewKey(uint16_t key, uint8_t kind)
{
    // Space is tracked on down and up whatever the game state, so releasing it while paused still
    // clears spaceHeld_.
    if (key == kKeySpace && kind != kkChar) {
        spaceHeld_ = kind == kkDown;
        return true;
    }
    if (GameState() != gsRunning)
        return false;
    // The zoom keys zoom about the control's centre.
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
    // Arrow steps are a tenth of the control, at least one pixel: a 250-pixel-wide control pans 25
    // per press.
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
    // The table is never smaller than the control: an 800x600 control with a 1000x500 minimum
    // gives a 1000x600 table.
    model_.TableWidth = std::max(Width(), minTableWidth_);
    model_.TableHeight = std::max(Height(), minTableHeight_);
    view_.SetViewSize(Width(), Height());
    view_.SetTableSize(model_.TableWidth, model_.TableHeight);
}

bool TPzCustomJigsawBoard::BringPiecesInside()
{
    const bool moved = model_.BringInside();
    // Repaints even when no group moved.
    Invalidate();
    return moved;
}

void TPzCustomJigsawBoard::LayerMouseDown(TLayerButton button, uint8_t shift, int x, int y, bool&, bool&)
{
    // Outside running play only a non-left press does anything: it opens the context menu at the
    // table point.
    if (GameState() == gsRunning)
        input_.Press(BoardButton(button), (shift & lsCtrl) != 0, x, y);
    else if (button != TLayerButton::Left)
        PopupMenu(x, y);
}

void TPzCustomJigsawBoard::LayerMouseUp(TLayerButton button, uint8_t, int, int, bool&, bool&)
{
    // A paused or stopped game takes no input.
    if (GameState() == gsRunning)
        input_.Release(BoardButton(button));
}

void TPzCustomJigsawBoard::LayerMouseMove(uint8_t, int x, int y, bool&, bool&)
{
    if (GameState() != gsRunning)
        return;
    const bool dragging = input_.Dragging();
    // The held pieces' area is taken before the move so the repaint covers both their old and new
    // places; an empty move repaints nothing.
    const TRect before = dragging ? HeldArea() : TRect{};
    if (!input_.Move(x, y))
        return;
    if (dragging)
        RepaintMoved(before.Union(HeldArea()));
    else
        Invalidate();
}

void TPzCustomJigsawBoard::SelectAll()
{
    input_.SelectAll();
}

void TPzCustomJigsawBoard::SelectNone()
{
    input_.SelectNone();
}

void TPzCustomJigsawBoard::LayerKeyDown(uint16_t key, uint8_t shift, bool&, bool&)
{
    const bool ctrl = (shift & lsCtrl) != 0;
    // An upper-case A or D acts alone, while a lower-case one needs Ctrl.
    if (key == 'A' || (key == 'a' && ctrl)) {
        SelectAll();
    } else if (key == 'D' || (key == 'd' && ctrl)) {
        SelectNone();
    } else if (key == kKeyEscape) {
        Send(kCloseMainWindow, kKeyEscape);
    }
}

void TPzCustomJigsawBoard::PopupMenu(int x, int y)
{
    TPzCustomGraphicEngine* engine = CurrentGraphicEngine();
    // No menu without an engine, an engine menu or a handler.
    if (!engine || !engine->PopupMenu() || !OnPopupMenu)
        return;
    // (x, y) are table pixels; the menu opens at the control pixel showing them.
    const TRect screen = GetScreenRect();
    // Table pixels go back to control pixels, rounded down (12.7 gives 12), then are offset by the
    // control's screen corner.
    const int cx = static_cast<int>(std::floor(view_.ToViewX(x))), cy = static_cast<int>(std::floor(view_.ToViewY(y)));
    OnPopupMenu(this, engine->PopupMenu(), {screen.Left + cx, screen.Top + cy});
}

void TPzCustomJigsawBoard::Send(int32_t code, int32_t value)
{
    SendCommand(kCommandApplication, code, value);
}

// ---- hint and automatic solve ---------------------------------------------------------------

void TPzCustomJigsawBoard::SolveOnePiece()
{
    if (GameState() != gsRunning)
        return;
    services::TPzStandardFunc& func = services::StandardFunc();
    // The hint draws its random choices from the program's standard functions.
    input_.Hint([&func](int n) { return func.Random(n); });
}

void TPzCustomJigsawBoard::SolveAll(int confirm)
{
    if (GameState() == gsRunning)
        input_.SolveAll(confirm);
}

// ---- what the board input reports ----------------------------------------------------------

void TPzCustomJigsawBoard::PickedUp()
{
    Send(kPlaySoundOnce, kSoundPickUp);
}

void TPzCustomJigsawBoard::Turned()
{
    Send(kPlaySoundOnce, kSoundTurn);
    SendCommand(kCommandPiecesMoved, 0, 0);
}

void TPzCustomJigsawBoard::Dropped()
{
    SendCommand(kCommandPiecesMoved, 0, 0);
}

void TPzCustomJigsawBoard::Snapped()
{
    Send(kPlaySoundOnce, kSoundSnap);
}

void TPzCustomJigsawBoard::PuzzleWon()
{
    // Other sounds are stopped first so that the win sound loops alone.
    Send(kStopAllSounds, 0);
    Send(kPlaySoundLooped, kSoundWin);
    Invalidate();
    if (OnWin)
        OnWin(this);
}

void TPzCustomJigsawBoard::Changed()
{
    Invalidate();
}

void TPzCustomJigsawBoard::StartTicks(uint32_t interval)
{
    // Needs the timer made in Initialize; unlike StopTicks there is no null check.
    timer_->SetInterval(interval);
    timer_->SetEnabled(true);
}

void TPzCustomJigsawBoard::StopTicks()
{
    // timer_ is null before Initialize and after Finalize.
    if (timer_)
        timer_->SetEnabled(false);
}

bool TPzCustomJigsawBoard::Confirm(const std::string& question)
{
    // An unset handler answers no.
    return OnConfirm && OnConfirm(question);
}

// ---- drawing and hit testing -------------------------------------------------------------------

const TPiece* TPzCustomJigsawBoard::PieceAt(int x, int y) const
{
    const int index = input_.HitIndex(x, y);
    // The hit index counts in stacking order, so it is looked up with AtZ; a negative index means
    // no piece.
    return index >= 0 ? &model_.AtZ(static_cast<size_t>(index)) : nullptr;
}

TRect TPzCustomJigsawBoard::HeldArea() const
{
    const TPoint origin = SurfaceOrigin();
    TRect area;
    // Unites the surface bounds of each held piece, starting from a default rectangle.
    for (const uint32_t i : model_.Held().Members())
        area = area.Union(TBoardPainter::Bounds(model_.AtIndex(i), view_, origin));
    return area;
}

TBitmap32& TPzCustomJigsawBoard::SurfaceBitmap()
{
    // The GR32 engine supplies the surface bitmap for the picture; with any other engine or none,
    // the board draws into its picture.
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
    // Without a kept layer the whole control is repainted.
    if (!painter_.HasLayer())
        return Invalidate();
    // The flag is true only while InvalidateArea runs; CoversArea and PaintContent read it to tell
    // this drag repaint from others.
    repaintingMoved_ = true;
    InvalidateArea(area.Intersect(GetScreenRect()));
    repaintingMoved_ = false;
}

bool TPzCustomJigsawBoard::CoversArea(const TRect& area) const
{
    // Outside RepaintMoved the board claims no coverage, whatever the layer holds.
    return repaintingMoved_ && painter_.LayerCovers(area);
}

void TPzCustomJigsawBoard::PaintContent()
{
    if (!Active() || GameState() != gsRunning) {
        // The kept layer is dropped whenever nothing is drawn, so a later paint cannot restore
        // from it.
        painter_.ForgetLayer();
        return;
    }
    painter_.Paint(SurfaceBitmap(), {model_, view_, SurfaceOrigin(), ShadowLevel, input_.SelectionRect(), input_.Turn()},
                   repaintingMoved_);
}

} // namespace gui
