#pragma once

#include "graphics/Bitmap32.h"
#include "shell/GameFlow.h"
#include "app/PieceCountRules.h"
#include "shell/ShellContext.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class TJigsawFile;
}

namespace shell {

class TCoverWatch;
class TGameKeeper;
class TfrmProgressInfo;

// A picture of the player's own to play: the file, about how many pieces, whether they turn.
struct TOwnPictureChoice {
    QString file;
    int pieces = app::kDefaultPieces;
    bool rotation = false;
};

// What the kept game of such a picture is known by: the file's absolute path and the cut
// asked for, so the game resumes even when the file is gone.
std::string OwnPictureKey(const TOwnPictureChoice& choice);

// The game flow of the main window: choosing a picture, starting a game on the puzzle
// application, progress while the pieces are cut, the clock, the ends of a game (won, won
// with help, lost) and what follows them, the high-score entry, and the game commands the
// dispatcher calls.
class TGameSession : public QObject {
    Q_OBJECT

public:
    explicit TGameSession(const TShellContext& context);
    ~TGameSession() override;

    // The project's puzzle pictures (IDs below 65536), as indices into its picture list.
    void RebuildPuzzlePictures();
    const std::vector<int>& PuzzlePictures() const { return puzzlePictures_; }
    int CurrentPictureIndex() const { return currentPictureIndex_; }
    int SequencePosition() const { return sequencePosition_; }
    uint8_t Level() const { return level_; }
    const std::string& PlayerName() const { return playerName_; }
    void ClearPlayerName() { playerName_.clear(); }
    uint32_t PictureID() const { return pictureId_; }

    // The one state of the game; every change of it goes through Apply, which makes the clock,
    // the music, the preview and the board's input follow.
    const TGameFlow& Flow() const { return flow_; }
    TGameState State() const { return flow_.State(); }
    void Apply(TGameEvent event);
    // The pause command: pauses a playing game, resumes one the player paused.
    void TogglePause();
    // Keeps the game in play now, as the window goes.
    void KeepGame();
    // An HTML page (shown by the page program) came up over the game, or went.
    void PageShown(bool shown, bool modal);

    // A modal stretch of a command: the game stands still from here to the end of the scope.
    class TPauseScope {
    public:
        explicit TPauseScope(TGameSession& session) : session_(session) { session_.Apply(TGameEvent::ModalOpened); }
        ~TPauseScope() { session_.Apply(TGameEvent::ModalClosed); }
        TPauseScope(const TPauseScope&) = delete;
        TPauseScope& operator=(const TPauseScope&) = delete;

    private:
        TGameSession& session_;
    };

    // Starting games.
    void StartNewGame();
    int ChoosePicture();
    void PlayPicture();
    // False when the game could not start (the program then ends).
    bool StartGame(engine::TJigsawFile* savedGame, int pictureIndex);
    void PlayPictureNumber(int n);
    // Plays a picture of the player's own, cut by count, in the game's look. Raises
    // package::EOwnPictureError, before the game in progress is touched, when neither the file
    // nor the copy kept with its game reads.
    void PlayOwnPicture(const TOwnPictureChoice& choice);
    // A picture file the player chose or dropped: shown in the own-picture dialog for the
    // piece count and rotation, then played. One that cannot be played or cut is refused in
    // a message naming it, and the game in progress goes on.
    void ChooseOwnPicture(const QString& file);
    // The command: a picture file chosen in a file dialog, then as above.
    void PlayPictureOfYourOwn();

    // The puzzle application's events.
    void ProgressHandler(int kind, const std::string& text, int percent);
    void ClockHandler();
    void PuzzleFinished();
    void GameWon();
    void GameLost();

    // Game commands.
    void OnePieceHint();
    void AutoSolve(bool confirm);
    void SaveGame();
    void OpenSavedGame();
    void OpenSavedGameFile(const std::string& fileName);
    void ChangeDifficulty();
    void SavePicture();
    void PrintPicture();
    void ShowHighScores();

    // The difficulty class of the current picture from the project's piece-count ranges.
    uint8_t DifficultyClass() const;
    // The level and whether the time qualifies for its table; nullopt when no level applies.
    std::optional<uint8_t> LevelOfGame() const;

    // How the player's name for a high score is asked for (the name-entry dialog, or the
    // project's HTML entry page); none when the player gave none.
    std::function<std::optional<std::string>()> AskHighScoreName;

private:
    void EnterHighScore();
    void ShowWinDialog();
    void AskPlayAgain(const std::string& question);
    void AfterWin();
    void EndSession();
    // Runs the prepared game on the puzzle application.
    void BeginPlay();
    // The application, the clock and the board's input as the state says.
    void Sync(bool wasCovered);
    // Back to the board once nothing lies over it: the window active, the board focused.
    void ReturnFocus();
    void ShowProgressNow();
    // Starts the picture at this index of the project (or the own picture loaded last), anew or continued.
    void StartPicture(int index);
    struct TOwnPicture;
    // Decodes the chosen picture, or the copy kept with its game when the file is gone.
    std::unique_ptr<TOwnPicture> ReadOwnPicture(const TOwnPictureChoice& choice) const;
    // What the kept game of the current picture is known by: the game and the picture.
    std::string KeptGameKey() const;

    TShellContext context_;
    QTimer winTimer_;
    std::vector<int> puzzlePictures_;
    int currentPictureIndex_ = -1;
    int sequencePosition_ = 0;
    uint8_t level_ = 0; // Easy
    bool levelSet_ = false; // a game ended and set the level
    std::string playerName_;
    uint32_t pictureId_ = 0;
    TfrmProgressInfo* progress_ = nullptr; // while pieces are cut
    // The saved game being restored; the application refers to it until the next reset.
    std::unique_ptr<engine::TJigsawFile> savedGame_;
    TGameFlow flow_;
    TGameState shownState_ = TGameState::Stopped; // the state last traced
    std::unique_ptr<TCoverWatch> coverWatch_;
    std::unique_ptr<TGameKeeper> keeper_;

    // The player's own picture last played, decoded once for all its games.
    struct TOwnPicture {
        TOwnPictureChoice choice;
        std::string key;
        QString source; // the file read: the one chosen, or the copy kept with its game
        std::string name;
        graphics::TBitmap32 picture;
    };
    std::unique_ptr<TOwnPicture> ownPicture_;
    // StartGame's picture index for the own picture.
    static constexpr int kOwnPicture = -2;
    // The picture ID the own picture's games are saved with (a puzzle ID no package uses).
    static constexpr uint32_t kOwnPictureId = 0xFFFF;
};

} // namespace shell
