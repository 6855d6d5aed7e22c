/*
 * Builds and runs one jigsaw game on top of the games application. Binding a project loads the
 * cutting templates and the piece look. Prepare cuts the picture into pieces and builds the
 * wallpaper, the ghost picture and the board in the workspace, and Run starts the clock and the
 * preview window. A one-second clock counts the game time up, or down to a loss when the project
 * sets a count-down. The pointers to drawn controls are borrowed from the workspace, which frees
 * them, so ForgetDrawnControls must run whenever the workspace is cleared or dropped.
 */
#include "app/PzCustomJigsawApplication.h"

#include "app/GhostPicture.h"
#include "app/ProjectSounds.h"
#include "engine/BoardView.h"
#include "engine/JigsawFile.h"
#include "engine/PieceMaker.h"
#include "gui/PzGUIImage.h"
#include "package/JigsawProject2.h"
#include "rtl/MemoryStream.h"
#include "services/PzThreadTimer.h"
#include "skins/PzBitmap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace app {

namespace {

// Sound numbers compared in HandleCommand and sent when time runs out.
constexpr int32_t kFinishedSound = gui::SoundNumber(gui::TSoundEvent::Finished);
constexpr int32_t kLoseSound = gui::SoundNumber(gui::TSoundEvent::Lose);

// Rounds to the nearest integer, halves to even.
int RoundEven(double value)
{
    // In the default rounding mode std::nearbyint sends halves to even: 2.5 gives 2 and 3.5 gives
    // 4.
    return static_cast<int>(std::nearbyint(value));
}

// The picture inside the preview window: the picture at the preview scale (tenths), kept
// within half the client area's width and height with its proportions, so that a very large
// picture does not give a preview that covers the play area.
std::pair<int, int> PreviewImageSize(int width, int height, double scale, int clientWidth, int clientHeight)
{
    // A 1000×800 picture at scale 3 gives 300×240.
    const int scaledWidth = RoundEven(width * scale / 10), scaledHeight = RoundEven(height * scale / 10);
    // With any size at zero or below, no fitting is done, which also keeps the divisions below
    // away from zero.
    if (clientWidth <= 0 || clientHeight <= 0 || scaledWidth <= 0 || scaledHeight <= 0)
        return {scaledWidth, scaledHeight};
    // In a 400×300 client area, fit = min(1, 200/300, 150/240) = 0.625. So 300×240 becomes
    // 188×150, because 187.5 rounds to the even 188.
    const double fit = std::min({1.0, clientWidth / 2.0 / scaledWidth, clientHeight / 2.0 / scaledHeight});
    if (fit == 1.0)
        return {scaledWidth, scaledHeight};
    // Each side keeps at least one pixel, however small the fit.
    return {std::max(1, RoundEven(scaledWidth * fit)), std::max(1, RoundEven(scaledHeight * fit))};
}

} // namespace

TPzCustomJigsawApplication::TPzCustomJigsawApplication()
    : collection_(std::make_unique<engine::TPzJigsawPieceCollection>()),
      coder_(std::make_unique<engine::TRLE>()),
      picture_(std::make_unique<graphics::TBitmap32>()),
      clockTimer_(std::make_unique<services::TPzThreadTimer>())
{
    // ClockTick runs once a second while enabled. Run enables the clock; Pause, Stop and a
    // time-out disable it.
    clockTimer_->SetInterval(1000);
    clockTimer_->OnTimer = [this](services::TPzCustomThreadTimer*) { ClockTick(); };
}

TPzCustomJigsawApplication::~TPzCustomJigsawApplication() = default;

std::string TPzCustomJigsawApplication::Translate(const std::string& text) const
{
    // Without a project the text comes back unchanged.
    return Project() ? Project()->TranslateText(text) : text;
}

int TPzCustomJigsawApplication::ClientWidth() const
{
    return ClientArea() ? ClientArea()->ClientWidth() : 0;
}

int TPzCustomJigsawApplication::ClientHeight() const
{
    return ClientArea() ? ClientArea()->ClientHeight() : 0;
}

void TPzCustomJigsawApplication::BindProject(package::TJigsawProject2* project)
{
    // Taken before the base stores the pointer. Binding the same project again, or none, only
    // announces "Project" again and rereads nothing.
    const bool alreadyBound = project == Project();
    TPzCustomGamesApplication::BindProject(project);
    if (!project || alreadyBound)
        return;
    collection_->PlainEdges = project->PlainEdges != 0;
    collection_->EdgeColor = project->EdgeColor;
    collection_->ShadeLevel = project->ShadeLevel;
    rtl::TMemoryStream templates;
    templates.WriteBuffer(project->CuttingTemplates.data(), static_cast<int64_t>(project->CuttingTemplates.size()));
    templates.SetPosition(0);
    // The full template set is kept shared, so CreatePieces can give it back to the collection
    // after a single-class cut.
    templates_ = std::make_shared<const engine::TTemplateSet>(engine::ReadTemplateSet(templates));
    collection_->SetTemplates(templates_);
    // The check comes after the templates are set. A missing client area therefore throws with the
    // project already bound and its templates loaded.
    if (!ClientArea())
        throw std::logic_error("Setting project need client area");
    countDown_ = project->CountDown != 0;
    if (countDown_)
        gameTime_ = project->TimeLimit;
}

void TPzCustomJigsawApplication::CreateParts()
{
    TPzCustomGamesApplication::CreateParts();
    // Ghost defaults in effect until Prepare copies the project's ghost settings.
    ghostImage_ = nullptr;
    ghostStyle_ = 1;
    ghostColor_ = 0x3F3F3F;
    ghostAlpha_ = 255;
    workspace_ = gui::TPzGUIObject::CreateRoot<gui::TPzGUIWorkspace>();
}

void TPzCustomJigsawApplication::FreeParts()
{
    // The drawn pointers are forgotten before the workspace that owns their controls is dropped.
    TPzCustomGamesApplication::FreeParts();
    ForgetDrawnControls();
    workspace_.reset();
}

void TPzCustomJigsawApplication::ForgetDrawnControls()
{
    board_ = nullptr;
    wallpaperImage_ = nullptr;
    backgroundShape_ = nullptr;
    ghostImage_ = nullptr;
    previewWindow_ = nullptr;
    previewImage_ = nullptr;
}

void TPzCustomJigsawApplication::Tick()
{
    // The 10 ms tick is wanted only while the curtain counts, so the timer stops once it has
    // finished.
    TPzCustomGamesApplication::Tick();
    curtain_.Tick();
    SetTickWanted(curtain_.Counting());
}

void TPzCustomJigsawApplication::HandleCommand(uint32_t command, int32_t& p, int32_t& q)
{
    // Only y reaches the curtain. x is left unchanged, so ForwardMouseMove still passes the move
    // on to the tree.
    if (command == gui::kCommandPointerMoved) {
        curtain_.PointerMoved(q);
        SetTickWanted(curtain_.Counting());
        return;
    }
    // Piece moves end here and are not passed to the base.
    if (command == gui::kCommandPiecesMoved) {
        if (OnPiecesMoved)
            OnPiecesMoved(this);
        return;
    }
    // When the board asks for Finished looped, the fanfare plays once. With any cheat counted it
    // does not play at all.
    if (command == gui::kCommandApplication && p == gui::kPlaySoundLooped && q == kFinishedSound) {
        // A puzzle finished with help does not earn the fanfare.
        if (cheatCount_ > 0)
            return;
        // The board asks for it looped; it would then sound until the next game.
        p = gui::kPlaySoundOnce;
    }
    TPzCustomGamesApplication::HandleCommand(command, p, q);
}

void TPzCustomJigsawApplication::SetSavedGame(engine::TJigsawFile& game)
{
    // restoring_ makes CreatePieces rebuild the saved records instead of cutting anew. The game
    // object must stay alive until Reset, since savedGame_ keeps pointing at it.
    restoring_ = true;
    savedGame_ = &game;
    difficulty_ = game.Difficulty;
    gameTime_ = game.GameTime;
}

void TPzCustomJigsawApplication::Prepare()
{
    // The play area, the wallpaper and the ghost are all sized from the client area.
    if (!ClientArea())
        throw std::logic_error("Client Area not defined");
    package::TJigsawProject2* project = Project();
    if (project) {
        // Sounds load before SetSoundOn below, so turning sound on can start the music event that
        // LoadProjectSounds set.
        LoadProjectSounds(*project, *this);
        countDown_ = project->CountDown != 0;
        if (countDown_)
            gameTime_ = project->TimeLimit;
    }
    // Zero left and right means no play area was given; the whole client area is taken.
    if (playArea_.Left == 0 && playArea_.Right == 0)
        playArea_ = {0, 0, ClientWidth(), ClientHeight()};
    if (project) {
        rotationOff_ = project->RotationOff != 0;
        SetSoundOn(project->SoundOn != 0);
    }
    // A player's choice overrides the project: choosing rotation turns it on.
    if (rotationChoice_)
        rotationOff_ = !*rotationChoice_;
    if (passedGame_)
        SetSavedGame(*passedGame_);
    // The pieces are cut first because BuildGhostImage sizes the ghost from the cut picture. The
    // board comes last so that it lies above the background and the ghost, and the base Prepare
    // then reaches it among the workspace's children.
    engine::TPieces pieces = CreatePieces();
    BuildWallpaper();
    if (project) {
        ghostColor_ = project->GhostColor;
        ghostStyle_ = project->GhostStyle;
        ghostAlpha_ = project->GhostAlpha;
    }
    BuildGhostImage();
    // A ghost shown at start is drawn now. Otherwise it stays hidden, and ToggleGhost draws it on
    // first show.
    if (project && (project->OptionFlags & package::TPzCustomJigsawProject::kGhostAtStart) != 0) {
        DrawGhostPicture();
        ghostImage_->SetVisible(true);
    } else {
        ghostImage_->SetVisible(false);
    }
    CreateBoard(std::move(pieces));
    TPzCustomGamesApplication::Prepare();
}

engine::TPieces TPzCustomJigsawApplication::CreatePieces()
{
    // A picture must have been given before Prepare. Reset empties it.
    if (picture_->Width() == 0)
        throw std::logic_error("Bitmap not spesified");
    ProgressStart(Translate("Creating pieces"));
    // ProgressEnd runs on return and whenever a throw unwinds through here, so a listener that got
    // ProgressStart also gets the end.
    struct TProgressEnd {
        TPzCustomJigsawApplication& app;
        ~TProgressEnd() { app.ProgressEnd(app.Translate("Finish")); }
    } progressEnd{*this};

    const uint8_t shade = Project() ? Project()->ShadeLevel : 0;
    collection_->SourcePicture() = *picture_;
    // With a piece count, the grid is chosen from all size classes, and the collection gets only
    // that class. oneClassInCollection_ records this, so a later cut by difficulty puts the full
    // set back.
    if (pieceCount_ > 0) {
        // The class the whole set gives for the count, alone: its grid is the same.
        const engine::TTemplateSet& all = CuttingTemplates();
        const std::optional<engine::TPieceGrid> grid =
            engine::ChooseGridForPieces(all.SizeClasses, pieceCount_, picture_->Width(), picture_->Height());
        // No size class can give that many pieces for this picture; the cut fails.
        if (!grid)
            throw engine::ECutError(engine::TPzJigsawPieceCollection::kCannotCut);
        collection_->SetTemplates(engine::OneClassOf(all, grid->SizeClass));
        oneClassInCollection_ = true;
        collection_->PrepareCutForPieces(pieceCount_);
    } else {
        if (oneClassInCollection_ && templates_)
            collection_->SetTemplates(templates_);
        oneClassInCollection_ = false;
        collection_->SetDifficulty(difficulty_);
        collection_->PrepareCut();
    }
    collection_->ShadeLevel = shade;

    engine::TPieceMaker maker(*collection_, *coder_);
    engine::TPieceMakerOptions options;
    const graphics::TPoint table = TableSize();
    options.AreaWidth = table.X;
    options.AreaHeight = table.Y;
    options.RotationOff = rotationOff_;
    // Builds progress texts such as "1 of 8", with "of" translated. Its percent is RoundEven(12.5)
    // = 12.
    std::string of = " ";
    of.append(Translate("of")).append(" ");
    // The lambda holds `of` by reference. That is valid because the maker, and so its callback,
    // lives only inside this method.
    maker.OnProgress = [this, &of](int done, int total) {
        ProgressStep(std::to_string(done) + of + std::to_string(total), RoundEven(100.0 * done / total));
    };
    // The saved records are used only when both restoring_ and a saved game are set; otherwise a
    // new cut is made.
    engine::TPieces pieces =
        restoring_ && savedGame_ ? maker.Restore(savedGame_->Records, options) : maker.MakeNew(options);
    // The pieces hold their images now, and the cut picture is made: the cut's copy of the
    // picture would only take memory all game.
    collection_->SourcePicture() = graphics::TBitmap32();
    return pieces;
}

graphics::TPoint TPzCustomJigsawApplication::TableSize() const
{
    // The table size depends on both the play area and the cut's size.
    return engine::TBoardView::TableSizeFor(playArea_.Right - playArea_.Left, playArea_.Bottom - playArea_.Top,
                                            collection_->CutWidth(), collection_->CutHeight());
}

void TPzCustomJigsawApplication::BuildWallpaper()
{
    // Earlier background controls are freed before new ones are made, so repeated Prepare calls do
    // not stack backgrounds.
    if (wallpaperImage_)
        wallpaperImage_->Free();
    if (backgroundShape_)
        backgroundShape_->Free();
    wallpaperImage_ = nullptr;
    backgroundShape_ = nullptr;

    const package::TJigsawProject2* project = Project();
    const int index = project ? project->BackgroundWallpaperIndex : -1;
    const package::TBMPData* wallpaper = nullptr;
    // A wallpaper is used only when the index is within the pictures, its id is nonzero and it is
    // a wallpaper id. Otherwise a plain shape fills the client area.
    if (project && index >= 0 && index < static_cast<int>(project->Pictures.size())) {
        const package::TBMPData& entry = project->Pictures[static_cast<size_t>(index)];
        if (entry.id != 0 && package::IsWallpaperID(entry.id))
            wallpaper = &entry;
    }
    if (wallpaper) {
        auto& image = gui::TPzGUIObject::Create<gui::TPzGUIAnimatedImage>(*workspace_);
        // The last matching style in 1..3 wins. With none, Layout keeps its default.
        for (const package::TWallpaperStyle& style : project->WallpaperStyles)
            if (style.wallpaperId == wallpaper->id && style.style >= 1 && style.style <= 3)
                image.Layout = static_cast<uint8_t>(style.style);
        rtl::TMemoryStream data;
        data.WriteBuffer(wallpaper->data.data(), static_cast<int64_t>(wallpaper->data.size()));
        data.SetPosition(0);
        image.Frames().LoadFromStream(data, true);
        image.SetSize(ClientWidth(), ClientHeight());
        image.MoveTo(0, 0);
        wallpaperImage_ = &image;
    } else {
        auto& shape = gui::TPzGUIObject::Create<gui::TPzGUIShapeControl>(*workspace_);
        shape.BackgroundColor = 0xFF7F7F7F;
        shape.SetSize(ClientWidth(), ClientHeight());
        backgroundShape_ = &shape;
    }
    // The new background joined the workspace above whatever was there; this puts it back at the
    // bottom.
    SendBackgroundToBack();
}

void TPzCustomJigsawApplication::SendBackgroundToBack()
{
    // New drawn controls join at the bottom of the stacking order; the background stays
    // beneath everything, the ghost right above it.
    if (ghostImage_)
        ghostImage_->SendToBack();
    if (wallpaperImage_)
        wallpaperImage_->SendToBack();
    if (backgroundShape_)
        backgroundShape_->SendToBack();
}

void TPzCustomJigsawApplication::BuildGhostImage()
{
    const graphics::TBitmap32& cut = collection_->CutPicture();
    // An existing ghost control is reused. Clearing its frames makes DrawGhostPicture render again
    // for the new cut.
    if (!ghostImage_)
        ghostImage_ = &gui::TPzGUIObject::Create<gui::TPzGUIAnimatedImage>(*workspace_);
    ghostImage_->SetSize(cut.Width(), cut.Height());
    ghostImage_->SetOpacity(ghostAlpha_);
    skins::TPzBitmapCollection& frames = ghostImage_->Frames();
    frames.Clear();
    frames.SetSize(cut.Width(), cut.Height());
    SendBackgroundToBack();
}

void TPzCustomJigsawApplication::DrawGhostPicture()
{
    // Drawn when the ghost is first shown: a game that never shows it does not render every
    // piece a second time.
    skins::TPzBitmapCollection& frames = ghostImage_->Frames();
    // Frames already present mean the ghost is drawn for the current cut.
    if (frames.Count() > 0)
        return;
    frames.Add().SetBitmap(MakeGhostPicture(*collection_, static_cast<TGhostStyle>(ghostStyle_), ghostColor_));
    CentreGhost();
}

void TPzCustomJigsawApplication::CentreGhost()
{
    // The ghost is centred in the client area, not the play area, and only once it has been drawn.
    if (ghostImage_ && ghostImage_->Frames().Count() > 0)
        ghostImage_->MoveTo((ClientWidth() - ghostImage_->Width()) / 2, (ClientHeight() - ghostImage_->Height()) / 2);
}

void TPzCustomJigsawApplication::CreateBoard(engine::TPieces pieces)
{
    const int columns = collection_->ColumnCount(), rows = collection_->RowCount();
    gui::TPzJigsawBoard& board = gui::TPzGUIObject::Create<gui::TPzJigsawBoard>(*workspace_);
    board.Project = Project();
    board.SetPieces(std::move(pieces), columns, rows); // the board owns the images from here
    board.SetSize(playArea_.Right - playArea_.Left, playArea_.Bottom - playArea_.Top);
    board.MoveTo(playArea_.Left, playArea_.Top);
    // A cut that needs more room than the play area gets a table of its own size, which then
    // stays (the window may grow beyond it), and starts with all of it in sight. Otherwise the
    // table is the play area and follows the window.
    const graphics::TPoint table = TableSize();
    if (table.X > board.Width() || table.Y > board.Height()) {
        board.SetMinTableSize(table.X, table.Y);
        board.ZoomToFit();
    }
    board.ShadowLevel = Project() ? Project()->ShadeLevel : 0;
    // A cut 1000 wide in 10 columns gives cells 100 wide. A cut with no columns gives 0, which
    // avoids a division by zero.
    board.CellWidth = columns ? collection_->CutWidth() / columns : 0;
    board.CellHeight = rows ? collection_->CutHeight() / rows : 0;
    board.RotationOff = rotationOff_;
    // Dragging is on without a project, or when the project does not turn it off.
    board.DragMode = !Project() || (Project()->OptionFlags & package::TPzCustomJigsawProject::kDraggingOff) == 0;
    board.OnWin = [this](gui::TPzCustomJigsawBoard*) {
        if (OnFinished)
            OnFinished(this);
    };
    // The handlers are copied into the board now. Setting OnBoardPopupMenu or OnBoardConfirm later
    // does not reach this board.
    board.OnPopupMenu = OnBoardPopupMenu;
    board.OnConfirm = OnBoardConfirm;
    board.BringToFront();
    board_ = &board;
}

void TPzCustomJigsawApplication::ClientResized(int width, int height)
{
    TPzCustomGamesApplication::ClientResized(width, height);
    if (width <= 0 || height <= 0 || !board_)
        return;
    // The table follows the window: the board takes the whole client area again and keeps its
    // pieces within reach; the background covers it.
    playArea_ = {0, 0, width, height};
    if (wallpaperImage_)
        wallpaperImage_->SetSize(width, height);
    if (backgroundShape_)
        backgroundShape_->SetSize(width, height);
    board_->SetSize(width, height);
    // OnPiecesShifted fires only when some pieces had to be moved back inside.
    if (board_->BringPiecesInside() && OnPiecesShifted)
        OnPiecesShifted(this);
    CentreGhost();
    workspace_->RepaintAll();
    if (ClientArea())
        ClientArea()->Invalidate();
}

void TPzCustomJigsawApplication::Run()
{
    // The curtain restarts and the tick is unwanted before the base Run, so the timer update in
    // SetRunState leaves the tick off.
    curtain_.Reset();
    SetTickWanted(false);
    CentreGhost();
    if (wallpaperImage_)
        wallpaperImage_->SetSize(ClientWidth(), ClientHeight());
    if (backgroundShape_)
        backgroundShape_->SetSize(ClientWidth(), ClientHeight());
    TPzCustomGamesApplication::Run();
    // Undoes the freeze set by Stop or by a time-out.
    frozen_ = false;
    edgesOnly_ = false;
    clockTimer_->SetEnabled(true);
    CreatePreviewWindow();
    workspace_->RepaintAll();
    workspace_->SetEnabled(true);
    if (ClientArea())
        ClientArea()->Invalidate();
}

void TPzCustomJigsawApplication::CreatePreviewWindow()
{
    // Without a project the preview uses scale 3.
    const double scale = Project() ? Project()->PreviewScale : 3;
    auto& window = gui::TPzGUIObject::Create<gui::TPzGUIForm>(*workspace_);
    window.Application = this;
    window.SetCaption("Preview");
    window.SetVisible(Project() && (Project()->OptionFlags & package::TPzCustomJigsawProject::kPreviewAtStart) != 0);
    window.MoveTo(20, 20);
    const auto [imageWidth, imageHeight] =
        PreviewImageSize(picture_->Width(), picture_->Height(), scale, ClientWidth(), ClientHeight());
    // The image sits at (4,31), so the window adds 4 on each side, 31 above and 5 below. A 188×150
    // image gives a 196×186 window.
    const int width = imageWidth + 8;
    const int height = imageHeight + 36;
    window.SetSize(width, height);

    auto& image = gui::TPzGUIObject::Create<gui::TPzGUIImage>(window);
    image.Stretch = true;
    image.MoveTo(4, 31);
    image.SetSize(width - 8, height - 36);
    image.Picture() = *picture_;
    image.Picture().SetDrawMode(graphics::TDrawMode::Blend);
    image.RebuildScaled();
    // The window keeps its size, so the scaled copy is all the image needs.
    image.Picture() = graphics::TBitmap32(image.ScaledPicture());
    window.BringToFront();
    previewWindow_ = &window;
    previewImage_ = &image;
}

void TPzCustomJigsawApplication::Pause()
{
    TPzCustomGamesApplication::Pause();
    clockTimer_->SetEnabled(false);
    // The preview's visibility is remembered so that Resume shows it again only if it was shown.
    previewWasVisible_ = previewWindow_ && previewWindow_->Visible();
    if (previewWasVisible_)
        previewWindow_->SetVisible(false);
    if (board_)
        board_->PauseGame();
}

void TPzCustomJigsawApplication::Resume()
{
    TPzCustomGamesApplication::Resume();
    // The flag is used once and then cleared, so a second Resume does not show the preview again.
    if (previewWasVisible_ && previewWindow_)
        previewWindow_->SetVisible(true);
    previewWasVisible_ = false;
    if (board_)
        board_->ResumeGame();
    // The game clock goes on where the pause stopped it; a finished game keeps it stopped.
    if (board_ && board_->GameState() == gui::gsRunning && RunState() == rsRunning)
        clockTimer_->SetEnabled(true);
}

void TPzCustomJigsawApplication::Stop()
{
    TPzCustomGamesApplication::Stop();
    // Stopping zeroes the time and freezes the game; Run thaws it.
    gameTime_ = 0;
    frozen_ = true;
    clockTimer_->SetEnabled(false);
}

void TPzCustomJigsawApplication::Reset()
{
    TPzCustomGamesApplication::Reset();
    Stop();
    // An empty picture makes CreatePieces throw until a new picture is given.
    picture_->SetSize(0, 0);
    playArea_ = {0, 0, 0, 0};
    restoring_ = false;
    countDown_ = false;
    passedGame_ = nullptr;
    savedGame_ = nullptr;
    ForgetDrawnControls(); // the workspace frees them
    previewWasVisible_ = false;
    // Clearing the workspace frees every drawn control, the board, background, ghost, preview and
    // message box among them.
    if (workspace_)
        workspace_->Clear();
    // The cheat count restarts, so the next game can earn the fanfare.
    cheatCount_ = 0;
}

bool TPzCustomJigsawApplication::ToggleGhost()
{
    // Without a ghost control nothing is toggled, and the result is false. Otherwise the result is
    // the new visibility.
    if (!ghostImage_)
        return false;
    if (!ghostImage_->Visible())
        DrawGhostPicture();
    ghostImage_->SetVisible(!ghostImage_->Visible());
    return ghostImage_->Visible();
}

void TPzCustomJigsawApplication::SetEdgesOnly(bool edgesOnly)
{
    // Ignored when unchanged, without a board, or when the game is not running.
    if (edgesOnly == edgesOnly_ || !board_ || board_->GameState() != gui::gsRunning)
        return;
    edgesOnly_ = edgesOnly;
    engine::TPieces& pieces = board_->Pieces();
    // Only inner pieces, rows and columns 1 to n-2, are hidden, and joined pieces stay visible. A
    // 4×5 grid touches rows 1–2 and columns 1–3, six pieces.
    for (int row = 1; row < pieces.Rows() - 1; ++row)
        for (int col = 1; col < pieces.Columns() - 1; ++col) {
            engine::TPiece& piece = pieces.At(row, col);
            if (!piece.Joined)
                piece.Visible = !edgesOnly;
        }
    workspace_->RepaintAll();
}

void TPzCustomJigsawApplication::ClockTick()
{
    // With a count-down the time falls by one each second, and reaching 0 loses the game.
    gameTime_ += countDown_ ? -1 : 1;
    if (!board_ || board_->GameState() != gui::gsRunning)
        return;
    if (OnClock)
        OnClock(this);
    if (gameTime_ != 0)
        return;
    // The count-down ran out: the game is lost. The clock stops with it, at 0.
    clockTimer_->SetEnabled(false);
    StopAllSounds();
    board_->StopGame();
    // Sent through SendCommand so the play request goes through HandleCommand and its error check.
    SendCommand(gui::kCommandApplication, gui::kPlaySoundOnce, kLoseSound);
    frozen_ = true;
    gameTime_ = 0;
    if (OnTimeOut)
        OnTimeOut(this);
}

TPzJigsawApplication::TPzJigsawApplication()
{
    // The base constructors cannot reach the overrides, so the concrete class makes its parts and
    // sets the start state here.
    CreateParts();
    Reset();
}

TPzJigsawApplication::~TPzJigsawApplication()
{
    // Stops the game and its sounds before the parts and the workspace are freed.
    Stop();
    FreeParts();
}

} // namespace app
