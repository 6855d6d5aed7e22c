#pragma once

#include "engine/BoardInput.h"
#include "engine/BoardModel.h"
#include "engine/BoardView.h"
#include "engine/PzJigsawTypes.h"
#include "graphics/Bitmap32.h"
#include "graphics/Geometry.h"
#include "gui/BoardPainter.h"
#include "gui/PzAppControlLayer.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace package {
class TJigsawProject2;
}

namespace services {
class TPzThreadTimer;
}

namespace gui {

// The shift set of the layer operations (window-control conventions).
enum TLayerShiftBits : uint8_t { lsShift = 1, lsAlt = 2, lsCtrl = 4 };

// The drawn control the puzzle is played on. It holds its own copy of the pieces in the board
// model, hands the layer's input (in table pixels) to the board input, which plays, and turns
// what that reports into sounds, commands, repaints and the animation timer; the painter draws
// the model into the graphic engine's back buffer. The control also owns the view of the table:
// zoom and pan.
class TPzCustomJigsawBoard : public TPzAppControlLayerItem, private engine::TBoardListener {
    // The rules, the pieces and the play; first, so the published fields below can refer into them.
    engine::TBoardModel model_;
    engine::TBoardInput input_;

public:
    using TNotifyEvent = std::function<void(TPzCustomJigsawBoard* sender)>;
    // A request to pop up the surface's context menu at a point of the client area.
    using TPopupMenuEvent = std::function<void(TPzCustomJigsawBoard* sender, QObject* menu, graphics::TPoint point)>;

    TPzCustomJigsawBoard();
    ~TPzCustomJigsawBoard() override;

    package::TJigsawProject2* Project = nullptr; // not owned; only kept for the application
    // True: a piece follows the pointer while the button is held and drops on release. False:
    // a first click picks a piece up, the next click drops it.
    bool& DragMode = input_.DragMode;
    // Snapping tolerance in pixels.
    uint8_t& Magnet = model_.Magnet;
    // Raised once when the puzzle is complete.
    TNotifyEvent OnWin;
    // Kept for the application; the board never raises it (a lost game comes from the clock).
    TNotifyEvent OnLoose;
    TPopupMenuEvent OnPopupMenu;

    // Set by the application before Activate.
    uint8_t ShadowLevel = 0;
    int32_t& CellWidth = model_.CellWidth;
    int32_t& CellHeight = model_.CellHeight;
    bool& RotationOff = input_.RotationOff;

    // Makes the grid rows x columns of the pieces, taking over their images and shadows (pass
    // a copy to keep the caller's).
    void SetPieces(engine::TPieces pieces, int columns, int rows);

    const engine::TPieces& Pieces() const { return model_.Pieces(); }
    // For changes the game makes from outside play (edges only hides inner pieces); the
    // board looks every piece up anew afterwards.
    engine::TPieces& Pieces()
    {
        model_.PiecesChanged();
        return model_.Pieces();
    }
    int Columns() const { return model_.Columns(); }
    int Rows() const { return model_.Rows(); }
    const engine::TZPos& ZPos() const { return model_.ZPos(); }
    const engine::TBoardModel& Model() const { return model_; }
    const engine::TBoardInput& Input() const { return input_; }
    bool Won() const { return input_.Won(); }
    // The rectangle being dragged out on empty board (left, top, right, bottom); all -1 when none.
    graphics::TRect SelectionRect() const { return input_.SelectionRect(); }
    uint8_t ClickCount() const { return input_.ClickCount(); }
    // The timer of the turn and automatic-move animations; its OnTimer is the running tick.
    services::TPzThreadTimer& AnimationTimer() { return *timer_; }
    // The top-most visible piece whose pixel at (x, y) (table coordinates) is not transparent.
    const engine::TPiece* PieceAt(int x, int y) const;

    // The table is at least this large (the application sizes it for the pieces) and grows
    // and shrinks with the control beyond it.
    void SetMinTableSize(int width, int height);
    // Moves every group that is not wholly on the table onto it (after the window shrank).
    // True when any moved.
    bool BringPiecesInside();
    // How the table is shown: zoom and pan. The mouse, the wheel and the keys + - 0 1 and the
    // arrows change it; (x, y) are control pixels.
    const engine::TBoardView& View() const { return view_; }
    void ZoomAbout(double zoom, int x, int y);
    void ZoomToFit();
    void PanBy(int dx, int dy);

    std::string ClassName() const override { return "TPzCustomJigsawBoard"; }
    // Overrides of the drawn-control classes.
    void Initialize() override;
    void Finalize() override;
    void DoResize() override;
    void PaintContent() override;
    bool CoversArea(const graphics::TRect& area) const override;
    void MouseEvent(graphics::TPoint point, uint8_t kind, uint8_t shift, uint8_t button) override;
    void KeyEvent(uint16_t key, uint8_t kind, uint8_t shift) override;
    // Overrides of the layer item.
    void LayerMouseDown(TLayerButton button, uint8_t shift, int x, int y, bool& handled, bool& changed) override;
    void LayerMouseUp(TLayerButton button, uint8_t shift, int x, int y, bool& handled, bool& changed) override;
    void LayerMouseMove(uint8_t shift, int x, int y, bool& handled, bool& changed) override;
    void LayerKeyDown(uint16_t key, uint8_t shift, bool& handled, bool& changed) override;
    void Activate() override;
    void StopGame() override;
    void PauseGame() override;
    void ResumeGame() override;
    // New virtual operations.
    virtual void FreePieces();
    // The hint: slides one loose piece next to a neighbour.
    virtual void SolveOnePiece();
    // Every piece selected (key A), or none (key D).
    void SelectAll();
    void SelectNone();
    // Slides every piece home; confirm 1 asks the player first, 0 does not, others do nothing.
    virtual void SolveAll(int confirm);

    // Asks the player a yes/no question for SolveAll(1); unset answers no.
    std::function<bool(const std::string& question)> OnConfirm;

private:
    // What the board input reports.
    void PickedUp() override;
    void Turned() override;
    void Dropped() override;
    void Snapped() override;
    void PuzzleWon() override;
    void Changed() override;
    void PopupMenu(int x, int y) override;
    void StartTicks(uint32_t interval) override;
    void StopTicks() override;
    bool Confirm(const std::string& question) override;

    void Send(int32_t code, int32_t value);

    // The table's size after the control's or the minimum changed.
    void UpdateTable();
    // Pans for a middle-button drag or a drag with Space held; true when the event was that.
    bool HandlePan(graphics::TPoint point, uint8_t kind, uint8_t button);
    // The zoom keys (typed characters) and the arrow keys; true when the key was one of them.
    bool HandleViewKey(uint16_t key, uint8_t kind);

    graphics::TBitmap32& SurfaceBitmap();
    // The control's top-left corner on the surface.
    graphics::TPoint SurfaceOrigin() const;
    // The surface pixels of the held pieces and their shadows.
    graphics::TRect HeldArea() const;
    // Repaints only area (surface pixels) after held pieces moved, from the painter's layer
    // when it has one.
    void RepaintMoved(const graphics::TRect& area);

    engine::TBoardView view_;
    int minTableWidth_ = 0;
    int minTableHeight_ = 0;
    bool spaceHeld_ = false;
    bool panning_ = false;
    graphics::TPoint panLast_; // control pixels
    TBoardPainter painter_;
    bool repaintingMoved_ = false; // inside RepaintMoved
    // Last, so that it stops before anything its ticks use goes away.
    std::unique_ptr<services::TPzThreadTimer> timer_;
};

// The board as the application creates it.
class TPzJigsawBoard : public TPzCustomJigsawBoard {
public:
    std::string ClassName() const override { return "TPzJigsawBoard"; }
};

} // namespace gui
