// The ends of a game: a finished puzzle (with or without help), a count-down that ran out, the
// high-score entry, and what follows them.
#include "shell/GameSession.h"

#include "app/PieceCountRules.h"
#include "app/PzCustomJigsawApplication.h"
#include "package/CommandId.h"
#include "package/HighScore.h"
#include "package/JigsawProject2.h"
#include "services/ClockText.h"
#include "services/PzThreadTimer.h"
#include "shell/dialogs/FmHighScore.h"
#include "shell/dialogs/FrmNextBitmap.h"
#include "shell/dialogs/FrmPlayAgain.h"
#include "shell/dialogs/FrmWin.h"
#include "shell/dialogs/ModalResult.h"
#include "shell/ShellContext.h"

#include <QMainWindow>
#include <QMessageBox>

namespace shell {

namespace {

// Formats a count of seconds with the shared clock text. The win dialog uses it for the game time
// and the lose dialog for the project's time limit.
QString ClockOf(int64_t seconds)
{
    return QString::fromStdString(services::ClockText(seconds));
}

// True when the project's option flags carry the high-scores-off bit. Both the table after the win
// dialog and the high-score entry test it.
bool HighScoresOff(const package::TJigsawProject2& project)
{
    return (project.OptionFlags & package::TPzCustomJigsawProject::kHighScoresOff) != 0;
}

} // namespace

void TGameSession::PuzzleFinished()
{
    // The time of a finished puzzle stands still: it is the time the win dialog and the
    // high-score table show.
    Apply(TGameEvent::Win);
    context_.application.SetFrozen(true);
    // The timer is single-shot at 100 ms and is connected to GameWon in the constructor, so
    // GameWon runs from the event loop after this handler returns. A second finish signal while
    // the timer is pending does not restart it, so GameWon still runs once.
    if (!winTimer_.isActive())
        winTimer_.start();
}

void TGameSession::GameWon()
{
    // Stopping covers a direct call made while the timer is still pending.
    winTimer_.stop();
    context_.control.ShowClockText({});
    app::TPzJigsawApplication& application = context_.application;
    package::TJigsawProject2& project = *context_.Project();
    // The high-score entry happens only after a win with no cheats counted. It comes before the
    // win dialog, so level_ is already set when the table is filled there.
    if (application.CheatCount() == 0)
        EnterHighScore();
    const package::TActionItem& winAction = project.WinAction;
    // first is the ID of the win action's first script, or 0 when it has none. The project's own
    // action replaces the win dialog unless first is 0 or is PlayAgain. With PlayAgain, the dialog
    // is shown and "Play again?" is asked further down.
    const int32_t first = winAction.ScriptCount() > 0 ? winAction.Scripts(0).ID() : 0;
    const bool runAction = first != 0 && first != package::Id(package::TCommandId::PlayAgain);
    if (runAction)
        winAction.Run();
    else
        ShowWinDialog();
    // The count is cleared only after ShowWinDialog has read it for its headline. Clearing it
    // earlier would always show "You Win!".
    application.SetCheatCount(0);
    if (runAction)
        return;

    // Order 1 is the sequence that ChoosePicture steps through with sequencePosition_. With 3
    // puzzle pictures at position 1, 2 < 3, so the next-picture dialog opens. At position 2, 3 < 3
    // fails, so the player is asked to restart from the first picture.
    if (project.PictureOrder == 1) {
        if (sequencePosition_ + 1 < static_cast<int>(puzzlePictures_.size())) {
            TfrmNextBitmap next(&context_.window);
            switch (next.exec()) {
            // OK moves on to the next picture. Yes replays the same position. Any other answer
            // rewinds the sequence and ends the session.
            case mrOk:
                ++sequencePosition_;
                StartNewGame();
                break;
            case mrYes: StartNewGame(); break;
            default:
                sequencePosition_ = 0;
                EndSession();
                break;
            }
        } else {
            AskPlayAgain("No more image to play. Play again from first image?");
        }
    } else if (first == package::Id(package::TCommandId::PlayAgain)) {
        AskPlayAgain("Play again?");
    }
}

void TGameSession::ShowWinDialog()
{
    app::TPzJigsawApplication& application = context_.application;
    TfrmWin win(&context_.window);
    const int cheats = application.CheatCount();
    const gui::TPzJigsawBoard* board = application.Board();
    // With no board, pieces is 0. Because cheats == 0 is tested first, that case still reads as an
    // ordinary win.
    const int pieces = board ? board->Columns() * board->Rows() : 0;
    QString caption;
    // The headline depends on the cheats compared with the board's piece count. On a 10x8 board, 0
    // cheats gives "You Win!", 80 gives the auto-solve caption, and 3 gives "You win but you cheat
    // 3X".
    if (cheats == 0) {
        caption = QStringLiteral("Win");
        win.SetHeadline(QStringLiteral("You Win!"), 36);
    } else if (cheats == pieces) {
        caption = QStringLiteral("Auto solve complete");
        win.SetHeadline(caption, 20);
    } else {
        caption = QStringLiteral("Win with cheat");
        win.SetHeadline(QStringLiteral("You win but you cheat %1X").arg(cheats), 16);
    }
    win.setWindowTitle(caption);
    win.SetTimeCaption(QStringLiteral("Time to complete puzzle: "));
    // The game time was frozen in PuzzleFinished, so it matches the time the high-score entry
    // used.
    win.SetClockText(ClockOf(application.GameTime()));
    win.exec();
    // Printing is chosen in the dialog but runs only once the dialog has closed.
    if (win.PrintRequested())
        PrintPicture();
    if (!HighScoresOff(*context_.Project())) {
        TfmHighScore list(&context_.window);
        // level_ is set by EnterHighScore after a win with no cheats. After a win with cheats, it
        // keeps the value from an earlier game, or its initial Easy.
        list.Fill(context_.highScores, level_);
        list.exec();
    }
}

void TGameSession::GameLost()
{
    Apply(TGameEvent::Lose);
    const package::TJigsawProject2& project = *context_.Project();
    {
        TfrmWin lose(&context_.window);
        lose.setWindowTitle(QStringLiteral("Lose"));
        lose.SetHeadline(QStringLiteral("You Lose!"), 36);
        lose.SetTimeCaption(QStringLiteral("Your estimated time to solve:"));
        // A lost game shows the project's time limit as the estimate, not the time played.
        lose.SetClockText(ClockOf(project.TimeLimit));
        lose.SetPrintVisible(false);
        lose.exec();
    }
    // The clock text is cleared only once the lose dialog has closed. The inner scope destroys
    // that dialog before the play-again dialog opens.
    context_.control.ShowClockText({});
    TfrmPlayAgain again(&context_.window);
    if (again.exec() == mrOk)
        StartNewGame();
    else
        EndSession();
}

void TGameSession::AskPlayAgain(const std::string& question)
{
    const auto answer = QMessageBox::question(&context_.window, context_.window.windowTitle(), QString::fromStdString(question),
                                              QMessageBox::Yes | QMessageBox::No);
    // The sequence rewinds whatever the answer, so Yes replays from the first picture in sequence
    // mode.
    sequencePosition_ = 0;
    if (answer == QMessageBox::Yes)
        StartNewGame();
    else
        EndSession();
}

void TGameSession::EndSession()
{
    // Stop makes Apply keep the game while it is still in play, so it must come before the play
    // area is cleared and the window closes without a question.
    Apply(TGameEvent::Stop);
    context_.control.ClearStatusAndPlayArea();
    context_.control.CloseWithoutConfirmation();
}

std::optional<uint8_t> TGameSession::LevelOfGame() const
{
    const package::TJigsawProject2& project = *context_.Project();
    // When neither source applies, both bounds stay -1. This includes the own picture, whose index
    // kOwnPicture (-2) fails the range check.
    int lower = -1, upper = -1;
    if (project.PieceCountMin != -1) {
        lower = upper = project.PieceCountMin;
    } else if (currentPictureIndex_ >= 0 && currentPictureIndex_ < static_cast<int>(project.Pictures.size())) {
        const uint32_t id = project.Pictures[static_cast<size_t>(currentPictureIndex_)].id;
        // Only the first record with the current picture's ID counts.
        for (const package::TPieceCountRecord& record : project.PieceCountRecords)
            if (record.pictureId == id) {
                lower = record.minimum;
                upper = record.maximum;
                break;
            }
    }
    return app::LevelOfRange({lower, upper});
}

void TGameSession::EnterHighScore()
{
    const package::TJigsawProject2& project = *context_.Project();
    const int32_t time = context_.application.GameTime();
    const std::optional<uint8_t> level = LevelOfGame();
    // The level is recorded even when no entry follows, with nullopt falling back to Easy.
    level_ = level.value_or(app::lvEasy);
    levelSet_ = true;
    // No name is asked when no level applies, the time does not qualify, or high scores are off.
    if (!level || !context_.highScores.Qualifies(*level, time) || HighScoresOff(project))
        return;
    // An unset AskHighScoreName, or a player who gives no name, adds no entry.
    const std::optional<std::string> name = AskHighScoreName ? AskHighScoreName() : std::nullopt;
    if (name) {
        playerName_ = *name;
        context_.highScores.AddEntry({*name, time, *level});
    }
    // The list can still show after the player gave no name.
    if (project.HighscoreEntryPage.showListAfterEntry)
        ShowHighScores();
}

} // namespace shell
