/*
 * Drives the main window's game. It picks a project picture or the player's own, starts it on the
 * puzzle application, and restores a kept game when the keeper offers one for the picture's key.
 * Each state change goes through Apply, which passes the event to the flow, has the keeper keep or
 * forget the game, and then calls Sync to set pause state, clock timer, board input and focus. The
 * cover watch and the application's message-box hook feed the same flow when windows open over the
 * board or go. A game starts through StartPicture or PlayPicture, then StartGame, then BeginPlay.
 * ProgressHandler shows progress while pieces are cut, and ClockHandler writes the running clock.
 */
#include "shell/GameSession.h"

#include "app/PieceCountRules.h"
#include "app/PzCustomJigsawApplication.h"
#include "engine/JigsawFile.h"
#include "gui/PzGR32GraphicEngine.h"
#include "html/PageEngine.h"
#include "html/PageRequest.h"
#include "package/CommandId.h"
#include "package/JigsawProject2.h"
#include "package/PackagedProject.h"
#include "rtl/Exceptions.h"
#include "services/ClockText.h"
#include "services/PzFunc.h"
#include "services/PzThreadTimer.h"
#include "shell/animation/PzBGVFormPlayer.h"
#include "shell/CoverWatch.h"
#include "shell/dialogs/FmBestTopTen.h"
#include "shell/dialogs/FrmChooseBitmap.h"
#include "shell/dialogs/FrmProgressInfo.h"
#include "shell/dialogs/ModalResult.h"
#include "shell/GameKeeper.h"
#include "shell/ProgramArguments.h"
#include "shell/ShellContext.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

namespace shell {

namespace {

QString ToQt(const std::string& text)
{
    return QString::fromStdString(text);
}

// The window icon of a project's icon file, when it decodes.
QIcon IconOf(const package::TBytes& ico)
{
    QPixmap pixmap;
    // Empty bytes, or data that does not decode as ICO, give a null icon. StartGame then leaves
    // the window's icon as it was.
    if (ico.empty() || !pixmap.loadFromData(ico.data(), static_cast<uint>(ico.size()), "ICO"))
        return {};
    return QIcon(pixmap);
}

// Every change of the game's state with the game time, for watching a game from outside:
// QT_LOGGING_RULES="vellacort.state.info=true".
Q_LOGGING_CATEGORY(lcState, "vellacort.state", QtWarningMsg)

// Whether the package's start-up action shows a page.
bool StartupShowsPage(const package::TJigsawProject2& project)
{
    // True if any script of the start-up action shows a page, not only the first.
    for (int i = 0; i < project.StartupAction.ScriptCount(); ++i)
        if (project.StartupAction.Scripts(i).ID() == package::Id(package::TCommandId::ShowPage))
            return true;
    return false;
}

} // namespace

TGameSession::TGameSession(const TShellContext& context) : context_(context)
{
    // A single-shot 100 ms timer carries PuzzleFinished over to GameWon, so the win dialogs open
    // outside the application's finish handler.
    winTimer_.setSingleShot(true);
    winTimer_.setInterval(100);
    connect(&winTimer_, &QTimer::timeout, this, &TGameSession::GameWon);
    // This is the default way to ask for the name. When the HTML entry page is enabled and the
    // page engine loads, the page asks for it, marked as a modal cover so the flow pauses until it
    // goes. A refused page, or an engine that fails to load, is logged and falls back to the name
    // dialog prefilled with the last name. That dialog always returns a string, which may be
    // empty.
    AskHighScoreName = [this]() -> std::optional<std::string> {
        const package::TCustomHighscoreEntryDlg& page = context_.Project()->HighscoreEntryPage;
        if (page.enabled) {
            QString error;
            try {
                if (html::TPageEngine* engine = html::LoadPageEngine(error)) {
                    const QString file = html::ResolvePage(context_.dialogs.HtmlFolder(), ToQt(page.pageFile));
                    // The modal cover is switched on before the page is shown and off again after
                    // it returns a name.
                    PageShown(true, true);
                    const auto name = engine->EnterHighScoreName(&context_.window, file, QSize(page.width, page.height),
                                                                 context_.dialogs.PageValues());
                    PageShown(false, true);
                    return name;
                }
            } catch (const html::ERefusedPage& refused) {
                error = ToQt(refused.what());
            }
            qWarning("%s", qPrintable(error)); // the name is asked in the dialog instead
        }
        TfmBestTopTen entry(&context_.window);
        entry.SetName(ToQt(playerName_));
        entry.exec();
        return entry.Name().toStdString();
    };
    // Each of the three covers (modal, window, hidden) raises an event only when it changed.
    // wasCovered is read before any event, so Sync can hand focus back once the last cover has
    // gone.
    coverWatch_ = std::make_unique<TCoverWatch>(context_.window, [this](const TCoverWatch::TCovers& before,
                                                                 const TCoverWatch::TCovers& now) {
        const bool wasCovered = flow_.Covered();
        if (now.modal != before.modal)
            flow_.Handle(now.modal ? TGameEvent::ModalOpened : TGameEvent::ModalClosed);
        if (now.window != before.window)
            flow_.Handle(now.window ? TGameEvent::PageOpened : TGameEvent::PageClosed);
        if (now.hidden != before.hidden)
            flow_.Handle(now.hidden ? TGameEvent::Minimised : TGameEvent::Restored);
        Sync(wasCovered);
    });
    // Message boxes the application opens count as modal covers.
    context_.application.OnMessageBoxShown = [this](bool shown) {
        Apply(shown ? TGameEvent::ModalOpened : TGameEvent::ModalClosed);
    };
    // Supplies the game to keep: nothing when the flow is not in play or no board exists.
    // Otherwise it returns the board's current game, tagged with pictureId_.
    keeper_ = std::make_unique<TGameKeeper>(context_.window, [this]() -> std::unique_ptr<engine::TJigsawFile> {
        if (!flow_.InPlay() || !context_.application.Board())
            return nullptr;
        return std::make_unique<engine::TJigsawFile>(GameOnBoard(context_.application, pictureId_));
    });
    // Moved pieces mark the kept game as changed, and shifted pieces make the keeper follow.
    context_.application.OnPiecesMoved = [this](app::TPzCustomJigsawApplication*) { keeper_->Changed(); };
    context_.application.OnPiecesShifted = [this](app::TPzCustomJigsawApplication*) { keeper_->Follow(); };
}

TGameSession::~TGameSession()
{
    // The hooks capture this, so they are cleared before the session goes.
    context_.application.OnPiecesMoved = nullptr;
    context_.application.OnPiecesShifted = nullptr;
    context_.application.OnMessageBoxShown = nullptr;
}

void TGameSession::Apply(TGameEvent event)
{
    // A game left for another, or ended by the close question, is kept while its board exists.
    if (flow_.InPlay() && (event == TGameEvent::Stop || event == TGameEvent::Choose))
        keeper_->KeepNow();
    const bool wasCovered = flow_.Covered();
    flow_.Handle(event);
    // A finished game is forgotten, so the keeper does not offer it again under the same key.
    if (flow_.State() == TGameState::Won || flow_.State() == TGameState::Lost)
        keeper_->Forget();
    Sync(wasCovered);
}

void TGameSession::KeepGame()
{
    keeper_->KeepNow();
}

void TGameSession::PageShown(bool shown, bool modal)
{
    // A modal page sets the modal cover and a non-modal one sets the window cover. shown=false
    // clears both, and hidden is always false from here.
    coverWatch_->SetOutside({.modal = shown && modal, .window = shown && !modal, .hidden = false});
}

std::string TGameSession::KeptGameKey() const
{
    const std::vector<std::string>& positional = context_.arguments.positional;
    // The game is the absolute path of the first positional argument, or the program's own path.
    // Each game file therefore keeps its own games.
    const QString game = positional.empty() ? QCoreApplication::applicationFilePath()
                                            : QFileInfo(ToQt(positional.front())).absoluteFilePath();
    // For example, "/g/x.pzl\n12\n2" is picture ID 12 at difficulty class 2. Changing the
    // difficulty gives another key.
    return game.toStdString() + '\n' + std::to_string(pictureId_) + '\n' + std::to_string(DifficultyClass());
}

void TGameSession::Sync(bool wasCovered)
{
    app::TPzJigsawApplication& application = context_.application;
    const bool playable = flow_.ClockRunning();
    // The application is paused or resumed only while the flow is in play. Outside play only the
    // timer is switched.
    if (flow_.InPlay()) {
        if (!playable && application.RunState() == app::rsRunning)
            application.Pause();
        else if (playable && application.RunState() == app::rsPaused)
            application.Resume();
    }
    // The clock ticks only when the flow lets it run and the application is actually running.
    application.ClockTimer().SetEnabled(playable && application.RunState() == app::rsRunning);
    // Keys typed while a window of ours lies over the board are not the board's.
    if (QWidget* board = context_.BoardWidget()) {
        const TCoverWatch::TCovers& covers = coverWatch_->Covers();
        // Only the modal and window covers disable the board. A minimised window leaves it
        // enabled.
        board->setEnabled(!covers.modal && !covers.window);
    }
    if (wasCovered && !flow_.Covered())
        ReturnFocus();
    // The trace line is written on a change of state, not on every Sync.
    if (flow_.State() != shownState_) {
        shownState_ = flow_.State();
        qCInfo(lcState, "state %s time %d", NameOf(shownState_), application.GameTime());
    }
}

void TGameSession::ReturnFocus()
{
    // Once the closing window has gone: without a window manager nobody else hands the
    // keyboard back, and shortcuts work only in the active window.
    QTimer::singleShot(0, this, [this] {
        if (flow_.Covered() || !context_.window.isVisible())
            return;
        context_.window.activateWindow();
        if (QWidget* board = context_.BoardWidget())
            board->setFocus(Qt::ActiveWindowFocusReason);
    });
}

void TGameSession::BeginPlay()
{
    // Run comes before the Start event, so the Sync inside Apply already sees the application
    // running and enables the clock.
    context_.application.Run();
    Apply(TGameEvent::Start);
}

void TGameSession::TogglePause()
{
    // Only a pause the player made is undone here. A game stopped by a cover gets Pause again.
    if (flow_.PausedByPlayer())
        Apply(TGameEvent::Resume);
    else
        Apply(TGameEvent::Pause);
}

void TGameSession::RebuildPuzzlePictures()
{
    puzzlePictures_.clear();
    const package::TJigsawProject2* project = context_.Project();
    if (!project)
        return;
    // Entries are kept in list order, so a sequence position indexes this vector and not the
    // picture list.
    for (int i = 0; i < static_cast<int>(project->Pictures.size()); ++i)
        if (package::IsPuzzlePictureID(project->Pictures[static_cast<size_t>(i)].id))
            puzzlePictures_.push_back(i);
}

int TGameSession::ChoosePicture()
{
    const package::TJigsawProject2& project = *context_.Project();
    int chosen = -1; // a picture-list index
    switch (project.PictureOrder) {
    case 0:
        // A start-up page asks the player for the picture; the game behind it does not ask too.
        if (puzzlePictures_.size() == 1 || (context_.control.Initialising() && StartupShowsPage(project))) {
            chosen = puzzlePictures_.front();
        } else if (!puzzlePictures_.empty()) {
            TfrmChooseBitmap chooser(project, &context_.window);
            const bool played = chooser.exec() == mrOk;
            // A cancelled chooser still picks its index while initialising. Otherwise a cancel
            // leaves -1 and no game starts.
            if (played || context_.control.Initialising())
                chosen = chooser.BitmapIndex();
        }
        break;
    case 1:
        // Past the end, the sequence wraps to its first picture.
        if (sequencePosition_ >= static_cast<int>(puzzlePictures_.size()))
            sequencePosition_ = 0;
        if (!puzzlePictures_.empty())
            chosen = puzzlePictures_[static_cast<size_t>(sequencePosition_)];
        break;
    case 2:
        if (!puzzlePictures_.empty())
            chosen = puzzlePictures_[static_cast<size_t>(services::StandardFunc().Random(static_cast<int>(puzzlePictures_.size())))];
        break;
    default: break;
    }
    // Every order other than 0, 1 and 2, or a bad index, returns -1.
    if (chosen < 0 || chosen >= static_cast<int>(project.Pictures.size()))
        return -1;
    // The first entry with the chosen picture's ID.
    const uint32_t id = project.Pictures[static_cast<size_t>(chosen)].id;
    // Entries sharing an ID collapse to the earliest one. With IDs [5, 7, 5], choosing entry 2
    // returns 0.
    for (int i = 0; i < static_cast<int>(project.Pictures.size()); ++i)
        if (project.Pictures[static_cast<size_t>(i)].id == id)
            return i;
    return -1;
}

void TGameSession::StartNewGame()
{
    if (!context_.Project())
        return;
    // Without pictures of its own the player plays the player's picture again.
    if (puzzlePictures_.empty() && ownPicture_) {
        StartPicture(kOwnPicture);
        return;
    }
    // A project without puzzle pictures (or a file that held no project) can start no game;
    // it ends here instead of leaving an empty window.
    if (puzzlePictures_.empty()) {
        QMessageBox::critical(&context_.window, context_.window.windowTitle(), QStringLiteral("Project doesn't contain any bitmap."));
        context_.control.Terminate();
        return;
    }
    const int index = ChoosePicture();
    // -1 means nothing was chosen, and the game in progress is left untouched.
    if (index == -1)
        return;
    currentPictureIndex_ = index;
    playerName_.clear();
    // The game in play is kept before Reset clears the board. PlayPicture applies Choose once
    // more, with no game in play by then.
    Apply(TGameEvent::Choose);
    context_.application.Reset();
    PlayPicture();
}

void TGameSession::PlayPicture()
{
    Apply(TGameEvent::Choose);
    context_.window.hide();
    // With no current picture (-1), StartGame is skipped and play begins on whatever the
    // application holds. A failed start leaves the window hidden.
    if (currentPictureIndex_ != -1 && !StartGame(nullptr, currentPictureIndex_))
        return;
    context_.dialogs.HideHtmlPage();
    context_.window.show();
    BeginPlay();
}

uint8_t TGameSession::DifficultyClass() const
{
    const package::TJigsawProject2& project = *context_.Project();
    // Without records, the project-wide min and max decide the class.
    if (project.PieceCountRecords.empty())
        return app::DifficultyClassOfProjectRange({project.PieceCountMin, project.PieceCountMax});
    // Only the first record with the current picture ID counts. When none matches, which includes
    // the own picture's 0xFFFF, the class for no record is used.
    for (const package::TPieceCountRecord& r : project.PieceCountRecords)
        if (r.pictureId == pictureId_) {
            const app::TPieceRange range{r.minimum, r.maximum};
            return app::DifficultyClassOfRecord(&range);
        }
    return app::DifficultyClassOfRecord(nullptr);
}

bool TGameSession::StartGame(engine::TJigsawFile* savedGame, int pictureIndex)
{
    package::TJigsawProject2& project = *context_.Project();
    app::TPzJigsawApplication& application = context_.application;
    std::string key;
    bool continuing = false; // a kept game is restored
    try {
        context_.control.RebuildMenus();
        const QString title = ToQt(project.Title.text);
        QCoreApplication::setApplicationName(title);
        context_.window.setWindowTitle(title);
        // The icon is replaced only when the project's icon decodes.
        if (const QIcon icon = IconOf(project.Icon); !icon.isNull())
            context_.window.setWindowIcon(icon);
        const bool own = pictureIndex == kOwnPicture && ownPicture_;
        if (project.Pictures.empty() && !own) {
            QMessageBox::critical(&context_.window, title, QStringLiteral("Project doesn't contain any bitmap."));
            context_.control.Terminate();
            return false;
        }
        context_.control.ApplyWindowStyle();

        if (own) {
            application.Picture() = ownPicture_->picture;
            application.SetPictureName(ownPicture_->name);
            pictureId_ = kOwnPictureId;
            key = ownPicture_->key;
            application.SetPieceCount(ownPicture_->choice.pieces);
            application.SetRotationChoice(ownPicture_->choice.rotation);
        } else {
            // A project with a single picture always plays entry 0, whatever index is passed. at()
            // throws on any other bad index.
            const size_t entry = project.Pictures.size() == 1 ? 0 : static_cast<size_t>(pictureIndex);
            const package::TBMPData& picture = project.Pictures.at(entry);
            application.Picture() = package::DecodeProjectPicture(picture);
            application.SetPictureName(picture.name);
            pictureId_ = picture.id;
            key = KeptGameKey();
            // A project picture takes its count from the difficulty class, not from a piece count
            // or rotation choice.
            application.SetPieceCount(0);
            application.SetRotationChoice(std::nullopt);
        }
        if (!savedGame) {
            // When no saved game was passed, the keeper may offer one for the key, and savedGame_
            // owns it while the application refers to it. continuing is true only for such an
            // offer, which the error handler below depends on.
            savedGame_ = keeper_->Offer(key);
            savedGame = savedGame_.get();
            continuing = savedGame != nullptr;
        }

        if (savedGame) {
            application.PassSavedGame(savedGame);
            // A restored game brings back its cheat count, so a game already helped stays out of
            // the high scores.
            application.SetCheatCount(savedGame->Cheats);
        } else if (!own && (project.StoredGame.columns != 0 || project.StoredGame.rows != 0)) {
            // The stored game is offered, but a new game starts either way.
            QMessageBox::information(&context_.window, title, QStringLiteral("Project contains saved game data. Play saved game?"),
                                     QMessageBox::Yes | QMessageBox::No);
        } else {
            application.SetDifficultyClass(DifficultyClass());
        }
        application.Prepare();
    } catch (const rtl::EReadError&) {
        context_.engine.Clear(graphics::clAppWorkSpace);
        QMessageBox::critical(&context_.window, context_.window.windowTitle(), QStringLiteral("Project doesn't contain valid data."));
        context_.control.Terminate();
        return false;
    } catch (const std::exception& error) {
        // Errors other than read errors propagate, except while restoring a kept game.
        if (!continuing)
            throw;
        // A kept game that no longer fits its picture's cut: said once, and the picture plays anew.
        QMessageBox::warning(&context_.window, context_.window.windowTitle(), QString::fromStdString(error.what()));
        // The key's kept game is begun and forgotten, the application and saved game are reset,
        // and the picture starts again with no saved game passed in.
        keeper_->Begin(key);
        keeper_->Forget();
        application.Reset();
        savedGame_.reset();
        return StartGame(nullptr, pictureIndex);
    }
    // The keeper now tracks the game under its key. For the own picture it is also given the file
    // actually read.
    keeper_->Begin(key, pictureIndex == kOwnPicture && ownPicture_ ? ownPicture_->source : QString());
    return true;
}

void TGameSession::PlayPictureNumber(int n)
{
    // n is a position among the puzzle pictures, not a picture-list index, so a bad n becomes -1
    // and is refused.
    const int index = n >= 0 && n < static_cast<int>(puzzlePictures_.size()) ? puzzlePictures_[static_cast<size_t>(n)] : -1;
    if (index < 0 || index >= static_cast<int>(context_.Project()->Pictures.size())) {
        // The game in progress goes on, and a page that asked stays for another choice.
        context_.dialogs.SetCloseHtmlAfterCommand(false);
        QMessageBox::critical(&context_.window, context_.window.windowTitle(), QStringLiteral("Invalid picture index."));
        return;
    }
    // Recording the position lets the sequence go on from the picture played.
    sequencePosition_ = n;
    StartPicture(index);
}

void TGameSession::StartPicture(int index)
{
    playerName_.clear();
    Apply(TGameEvent::Choose);
    context_.application.Reset();
    // The window stays hidden while the picture is cut. After a failed start it stays hidden,
    // since the program then ends.
    context_.window.hide();
    currentPictureIndex_ = index;
    if (!StartGame(nullptr, index))
        return;
    context_.dialogs.HideHtmlPage();
    // A page that asked for the game closes once its command is done, even after an earlier refusal.
    context_.dialogs.SetCloseHtmlAfterCommand(true);
    context_.window.show();
    BeginPlay();
}

void TGameSession::ProgressHandler(int kind, const std::string& text, int percent)
{
    const package::TJigsawProject2& project = *context_.Project();
    switch (kind) {
    // At the start, a progress window is used only when the project has no second splash document.
    // Otherwise the splash plays instead.
    case app::pkStart:
        if (project.Splash2.Document.Empty()) {
            progress_ = new TfrmProgressInfo(&context_.window);
            progress_->SetText(ToQt(text));
            progress_->SetPercent(0);
            progress_->show();
        } else {
            context_.dialogs.SplashPlayer().SetDocument(&context_.Project()->Splash2.Document);
            context_.dialogs.SplashPlayer().Play();
        }
        ShowProgressNow();
        break;
    case app::pkStep:
        // Steps update the progress window only; a playing splash gets no text or percent.
        if (progress_) {
            progress_->SetText(ToQt(text));
            progress_->SetPercent(percent);
        }
        ShowProgressNow();
        break;
    case app::pkEnd:
        // The end closes and deletes whichever of the two was started at the start.
        if (progress_) {
            progress_->close();
            delete progress_;
            progress_ = nullptr;
        } else {
            context_.dialogs.SplashPlayer().Stop();
        }
        break;
    default: break;
    }
}

// The cut runs on this thread: the progress window or splash comes on screen, and moves, only
// if the window system gets a turn. The player's input waits until the game is ready.
void TGameSession::ShowProgressNow()
{
    // User input is excluded, so clicks and keys stay queued until the cut is done instead of
    // reaching a half-prepared game.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TGameSession::ClockHandler()
{
    app::TPzJigsawApplication& application = context_.application;
    // A paused or stopped game leaves the last clock text as it is.
    if (application.RunState() != app::rsRunning)
        return;
    context_.control.ShowClockText(ToQt(services::ClockText(application.GameTime())));
}

} // namespace shell
