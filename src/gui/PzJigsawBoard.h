#pragma once

#include "engine/PzJigsawTypes.h"
#include "graphics/AffineTransformation.h"
#include "graphics/Bitmap32.h"
#include "graphics/Geometry.h"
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

// The drawn control the puzzle is played on. It holds its own copy of the pieces, draws them
// straight into the graphic engine's back buffer in their stacking order, and plays: picking
// pieces and groups, dragging, dropping and snapping within Magnet pixels, turning by quarter
// turns, selecting, the hint, the automatic solve and the win test. Groups are not stored: two
// neighbours belong together when both are joined, turned alike and lie where the picture puts
// them, within Magnet.
class TPzCustomJigsawBoard : public TPzAppControlLayerItem {
public:
    using TNotifyEvent = std::function<void(TPzCustomJigsawBoard* sender)>;
    // A request to pop up the surface's context menu at a point of the client area.
    using TPopupMenuEvent = std::function<void(TPzCustomJigsawBoard* sender, QObject* menu, graphics::TPoint point)>;

    TPzCustomJigsawBoard();
    ~TPzCustomJigsawBoard() override;

    package::TJigsawProject2* Project = nullptr; // not owned; only kept for the application
    // True: a piece follows the pointer while the button is held and drops on release. False:
    // a first click picks a piece up, the next click drops it.
    bool DragMode = false;
    // Snapping tolerance in pixels.
    uint8_t Magnet = 6;
    // Raised once when the puzzle is complete.
    TNotifyEvent OnWin;
    // Kept for the application; the board never raises it (a lost game comes from the clock).
    TNotifyEvent OnLoose;
    TPopupMenuEvent OnPopupMenu;

    // Set by the application before Activate.
    uint8_t ShadowLevel = 0;
    int32_t CellWidth = 0;
    int32_t CellHeight = 0;
    bool RotationOff = false;

    // Makes the grid rows x columns of the pieces, taking over their images and shadows (pass
    // a copy to keep the caller's).
    void SetPieces(engine::TPieces pieces, int columns, int rows);

    const engine::TPieces& Pieces() const { return pieces_; }
    // For changes the game makes from outside play (edges only hides inner pieces).
    engine::TPieces& Pieces() { return pieces_; }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    const engine::TZPos& ZPos() const { return zpos_; }
    bool Won() const { return won_; }
    // The rectangle being dragged out on empty board (left, top, right, bottom); all -1 when none.
    graphics::TRect SelectionRect() const { return selection_; }
    uint8_t ClickCount() const { return clickCount_; }
    // The timer of the turn and automatic-move animations; its OnTimer is the running tick.
    services::TPzThreadTimer& AnimationTimer() { return *timer_; }
    // The top-most visible piece whose pixel at (x, y) (board coordinates) is not transparent.
    const engine::TPiece* PieceAt(int x, int y) const;

    std::string ClassName() const override { return "TPzCustomJigsawBoard"; }
    // Overrides of the drawn-control classes.
    void Initialize() override;
    void Finalize() override;
    void PaintContent() override;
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
    using TPiece = engine::TPiece;

    TPiece& At(int col, int row) { return pieces_.At(row, col); }
    const TPiece& At(int col, int row) const { return pieces_.At(row, col); }
    TPiece& AtZ(size_t index) { return At(zpos_[index].Col, zpos_[index].Row); }
    void BuildStackingOrder();
    void BringPieceToFront(int col, int row);
    // The up to four neighbours in the order up, down, left, right.
    template <class F>
    void ForEachNeighbour(const TPiece& p, F&& f);
    bool Adjacent(const TPiece& a, const TPiece& b) const;
    graphics::TRect CanonicalRect(int col, int row) const;
    graphics::TPoint PieceOffset(int col, int row, int rotation) const;
    // Where a piece lies next to n when both are placed as in the picture.
    graphics::TPoint PlaceNextTo(const TPiece& p, const TPiece& n) const;
    bool IsConnected(const TPiece& a, const TPiece& b) const;
    // Calls f for every piece of p's group (p first), each once.
    template <class F>
    void ForEachInGroup(TPiece& p, F&& f);

    bool AnyPicked() const;
    bool AnySelected() const;
    bool AnyAutoMoving() const;
    int RotatingCount() const;
    // The stacking-order index of the piece PieceAt finds, or -1.
    int HitIndex(int x, int y) const;
    void ClearMarks();
    void ClearSelection();

    void Drop();
    int SnapHeld();
    bool FindSnap(TPiece& p, graphics::TPoint& place);
    void PickAt(TPiece& p);
    void PickGroup(TPiece& p);
    void SelectGroup(TPiece& p);
    void SelectInRect(graphics::TRect rect);
    void MoveHeld(int dx, int dy);
    void StartTurn(TPiece& p, int x, int y);
    void TurnTick(bool fromTimer);
    void FinishTurn(TPiece& p);
    void Settle();
    void KeepGroupInside(TPiece& p);
    void AutoMoveTick();
    void StartAnimation(uint32_t interval, std::function<void()> tick);
    void CheckWin();
    void Win();
    void ShowPopupMenu(int x, int y);
    void Send(int32_t code, int32_t value);

    // Drawing, in surface coordinates (board origin at ox, oy).
    graphics::TBitmap32& SurfaceBitmap();
    void DrawSprite(graphics::TBitmap32& target, int ox, int oy, const TPiece& p, uint32_t alpha);
    void DrawShadow(graphics::TBitmap32& target, int ox, int oy, TPiece& p);
    void DrawTurning(graphics::TBitmap32& target, int ox, int oy, const TPiece& p);
    // Decodes image k of p into the sprite scratch; false when p has no such image.
    bool DecodeImage(const TPiece& p, int k);

    engine::TPieces pieces_;
    static constexpr uint8_t kRotationStep = 10; // degrees per tick of a quarter turn
    static constexpr uint8_t kSolveStep = 15;    // pixels per tick and axis of an automatic move
    int32_t lastPickedCol_ = -1;
    int32_t lastPickedRow_ = -1;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    graphics::TPoint last_;
    bool won_ = false;
    graphics::TRect selection_{-1, -1, -1, -1};
    engine::TZPos zpos_;
    graphics::TAffineTransformation transformation_;
    graphics::TBitmap32 turnBuffer_;
    graphics::TBitmap32 spriteScratch_;
    uint8_t clickCount_ = 0;
    std::vector<uint32_t> visited_; // group walks: the stamp of the walk that reached a piece
    uint32_t walkStamp_ = 0;
    // Last, so that it stops before anything its ticks use goes away.
    std::unique_ptr<services::TPzThreadTimer> timer_;
};

// The board as the application creates it.
class TPzJigsawBoard : public TPzCustomJigsawBoard {
public:
    std::string ClassName() const override { return "TPzJigsawBoard"; }
};

} // namespace gui
