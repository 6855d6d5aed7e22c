#pragma once

#include "app/CurtainCountdown.h"
#include "app/PzCustomGamesApplication.h"
#include "engine/PzJigsawCreator.h"
#include "engine/PzJigsawTypes.h"
#include "engine/RLE.h"
#include "graphics/Bitmap32.h"
#include "graphics/Geometry.h"
#include "gui/PzJigsawBoard.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class TJigsawFile;
}

namespace gui {
class TPzGUIAnimatedImage;
class TPzGUIImage;
class TPzGUIShapeControl;
}

namespace app {

// Turns a project and one picture into a playable puzzle inside the client area: cuts the
// picture, places and renders the pieces (or restores them from a saved game), builds the
// wallpaper, ghost picture, preview window and board, and runs the game clock. The main
// window puts the picture, the difficulty and optionally a saved game in place, then
// prepares and runs.
class TPzCustomJigsawApplication : public TPzCustomGamesApplication {
public:
    using TNotifyEvent = std::function<void(TPzCustomJigsawApplication* sender)>;

    TPzCustomJigsawApplication();
    ~TPzCustomJigsawApplication() override;

    // Called by the board when the puzzle is complete.
    TNotifyEvent OnFinished;
    // Called when a count-down reaches 0.
    TNotifyEvent OnTimeOut;
    // Called every second while the board plays.
    TNotifyEvent OnClock;
    // Called when the board's pieces were dropped or turned.
    TNotifyEvent OnPiecesMoved;
    // Called when a smaller window brought pieces onto the table: not a move of the player's.
    TNotifyEvent OnPiecesShifted;
    // Handed to the board when it is made: its context menu request and its yes/no question.
    gui::TPzCustomJigsawBoard::TPopupMenuEvent OnBoardPopupMenu;
    std::function<bool(const std::string& question)> OnBoardConfirm;

    gui::TPzJigsawBoard* Board() const { return board_; }
    gui::TPzGUIAnimatedImage* WallpaperImage() const { return wallpaperImage_; }
    gui::TPzGUIShapeControl* BackgroundShape() const { return backgroundShape_; }
    gui::TPzGUIAnimatedImage* GhostImage() const { return ghostImage_; }
    gui::TPzGUIForm* PreviewWindow() const { return previewWindow_; }
    gui::TPzGUIImage* PreviewImage() const { return previewImage_; }
    engine::TPzJigsawPieceCollection& PieceCollection() { return *collection_; }
    // The bound project's cutting templates (the collection holds one class of them during a
    // cut by count).
    const engine::TTemplateSet& CuttingTemplates() const { return templates_ ? *templates_ : collection_->Templates(); }

    graphics::TBitmap32& Picture() { return *picture_; }
    const std::string& PictureName() const { return pictureName_; }
    void SetPictureName(const std::string& name) { pictureName_ = name; }
    uint8_t DifficultyClass() const { return difficulty_; }
    void SetDifficultyClass(uint8_t difficulty) { difficulty_ = difficulty; }
    // A cut by piece count instead of the difficulty band (0: by the band), and the rotation
    // chosen with it instead of the project's (none: the project's). For a picture of the
    // player's own; a restored game is cut by the same count.
    int PieceCount() const { return pieceCount_; }
    void SetPieceCount(int pieces) { pieceCount_ = pieces; }
    void SetRotationChoice(std::optional<bool> rotation) { rotationChoice_ = rotation; }
    // Left, top, right, bottom; all 0 means not set (the whole client area).
    graphics::TRect PlayArea() const { return playArea_; }
    void SetPlayArea(const graphics::TRect& area) { playArea_ = area; }
    // The game the next prepare restores (not owned), or none.
    void PassSavedGame(engine::TJigsawFile* game) { passedGame_ = game; }
    void SetSavedGame(engine::TJigsawFile& game);
    bool Restoring() const { return restoring_; }

    bool RotationOff() const { return rotationOff_; }
    bool CountDown() const { return countDown_; }
    int32_t GameTime() const { return gameTime_; }
    void SetGameTime(int32_t seconds) { gameTime_ = seconds; }
    bool Frozen() const { return frozen_; }
    void SetFrozen(bool frozen) { frozen_ = frozen; }
    int32_t CheatCount() const { return cheatCount_; }
    void AddCheats(int32_t count) { cheatCount_ += count; }
    void SetCheatCount(int32_t count) { cheatCount_ = count; }
    uint8_t GhostStyle() const { return ghostStyle_; }
    // Flips the ghost picture's visibility; false without one.
    bool ToggleGhost();
    bool EdgesOnly() const { return edgesOnly_; }
    void SetEdgesOnly(bool edgesOnly);
    TCurtainCountdown& Curtain() { return curtain_; }
    services::TPzThreadTimer& ClockTimer() { return *clockTimer_; }
    // One period of the game clock.
    void ClockTick();
    // The wallpaper again, at the client area's present size (after a new skin).
    void RebuildWallpaper() { BuildWallpaper(); }

    // The translation of a text in the bound project.
    std::string Translate(const std::string& text) const;

    // Overrides.
    void BindProject(package::TJigsawProject2* project) override;
    void CreateParts() override;
    void FreeParts() override;
    void Tick() override;
    void HandleCommand(uint32_t command, int32_t& p, int32_t& q) override;
    void Prepare() override;
    void Run() override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    void Reset() override;
    void ClientResized(int width, int height) override;

    // Centres the ghost in the client area (once its picture is drawn), as after a new layout.
    void CentreGhost();
    // The table the pieces are scattered on: the play area, or more for a large cut.
    graphics::TPoint TableSize() const;

private:
    engine::TPieces CreatePieces();
    void BuildWallpaper();
    void BuildGhostImage();
    void DrawGhostPicture();
    void SendBackgroundToBack();
    void ForgetDrawnControls();
    void CreateBoard(engine::TPieces pieces);
    void CreatePreviewWindow();
    int ClientWidth() const;
    int ClientHeight() const;

    gui::TPzJigsawBoard* board_ = nullptr; // the drawn controls are children of the workspace
    gui::TPzGUIAnimatedImage* wallpaperImage_ = nullptr;
    gui::TPzGUIShapeControl* backgroundShape_ = nullptr;
    gui::TPzGUIImage* previewImage_ = nullptr;
    gui::TPzGUIForm* previewWindow_ = nullptr;
    gui::TPzGUIAnimatedImage* ghostImage_ = nullptr;
    std::unique_ptr<engine::TPzJigsawPieceCollection> collection_;
    std::shared_ptr<const engine::TTemplateSet> templates_; // the bound project's, shared with the collection
    bool oneClassInCollection_ = false;
    uint8_t ghostStyle_ = 1;
    uint32_t ghostColor_ = 0x3F3F3F;
    uint8_t ghostAlpha_ = 255;
    std::unique_ptr<engine::TRLE> coder_;
    std::unique_ptr<graphics::TBitmap32> picture_;
    graphics::TRect playArea_{0, 0, 0, 0};
    uint8_t difficulty_ = 0;
    int pieceCount_ = 0;
    std::optional<bool> rotationChoice_;
    bool restoring_ = false;
    bool rotationOff_ = true;
    bool countDown_ = false;
    engine::TJigsawFile* passedGame_ = nullptr; // not owned
    engine::TJigsawFile* savedGame_ = nullptr;  // not owned
    int32_t gameTime_ = 0;
    bool frozen_ = false;
    std::string pictureName_;
    bool edgesOnly_ = false;
    TCurtainCountdown curtain_;
    bool previewWasVisible_ = false;
    std::unique_ptr<services::TPzThreadTimer> clockTimer_;
    int32_t cheatCount_ = 0;
};

// The application the main window creates.
class TPzJigsawApplication final : public TPzCustomJigsawApplication {
public:
    TPzJigsawApplication();
    ~TPzJigsawApplication() override;
};

} // namespace app
