// The player's main window with games made in the test: start paths, the game flow from the
// first picture to the win and lose dialogs and the high-score table, saved games, the close
// question. Modal windows are answered through their real widgets.
#include "ShellFixture.h"

#include "app/PieceCountRules.h"
#include "app/PzCustomJigsawApplication.h"
#include "engine/JigsawFile.h"
#include "package/HighScore.h"
#include "services/PzThreadTimer.h"
#include "shell/GameSession.h"

#include <QFileInfo>

#include <algorithm>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using namespace shelltest;
using shell::TCommandDispatcher;
using shell::TfrmMain;

// Precondition: a game is on the board, because the pointer is dereferenced without a check.
gui::TPzJigsawBoard& Board(TfrmMain& window)
{
    return *window.Application().Board();
}

// Slides every piece home by the board itself, as if the player had placed them (once the
// moves of earlier hints have ended).
void FinishByHand(TfrmMain& window)
{
    // SolveAll runs only once no piece is moving in the model, so that the moves started by
    // earlier hints have ended first.
    const auto still = [&] { return Board(window).Model().Moving().Empty(); };
    ASSERT_TRUE(WaitFor(still));
    Board(window).SolveAll(0);
}

// Reads the message box drawn inside the game rather than a Qt widget. It returns its caption,
// then the caption of every label child in child order. The list is empty when there is no box or
// it is hidden.
QStringList DrawnMessage(TfrmMain& window)
{
    QStringList texts;
    gui::TPzGUIForm* box = window.Application().MessageBox();
    if (!box || !box->Visible())
        return texts;
    texts << QString::fromStdString(box->Caption());
    for (int i = 0; i < box->ChildCount(); ++i)
        if (auto* label = dynamic_cast<gui::TPzGUILabel*>(box->GetChild(i)))
            texts << QString::fromStdString(label->Caption());
    return texts;
}

TEST(PlayerStart, WithoutPackageOrArgumentTheProgramEndsWithoutAWindow)
{
    ShellEnvironment env;
    auto window = Open({});
    EXPECT_TRUE(window->Terminated());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->Project(), nullptr);
}

TEST(PlayerStart, AProjectFileIsPlayedAndDeletedOnlyWithDashT)
{
    ShellEnvironment env;
    // Each pass writes its own project, because with -T the file is deleted after it is read. With
    // -X the file must still exist.
    for (const std::string second : {"-T", "-X"}) {
        SCOPED_TRACE(second);
        const std::string path = env.WriteProject(nullptr);
        auto window = Open({path, second});
        ASSERT_FALSE(window->Terminated());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->Application().RunState(), app::rsRunning);
        // The window title is the project's title, not the program name.
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Test Jigsaw"));
        EXPECT_EQ(QFileInfo::exists(QString::fromStdString(path)), second != "-T");
        // Stopping the game before the next pass leaves no game running while the next window
        // opens.
        window->Application().Stop();
    }
}

TEST(PlayerStart, AnUnreadableProjectShowsItsErrorAndNoGame)
{
    ShellEnvironment env;
    const QString path = env.Path(QStringLiteral("broken.prj"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a project at all");
    file.close();
    QStringList texts;
    // The error box is answered by reading its texts and clicking OK.
    ModalAnswers answers({ReadThenClick(texts, QStringLiteral("OK"))});
    auto window = Open({path.toStdString()});
    EXPECT_TRUE(answers.AllAnswered());
    // The reader's text after the file's name, e.g. "…/broken.prj: Stream read error: …".
    EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(QStringLiteral("broken.prj: Stream read error")))
        << texts.join(QLatin1Char('|')).toStdString();
    // After the read error there is no board and the game is not running, but the program does not
    // end.
    EXPECT_EQ(window->Application().Board(), nullptr);
    EXPECT_NE(window->Application().RunState(), app::rsRunning);
}

TEST(PlayerStart, AProjectWithoutPuzzlePicturesSaysSoAndEnds)
{
    ShellEnvironment env;
    const std::string path = env.WriteProject(nullptr, 0);
    QStringList texts;
    ModalAnswers answers({ReadThenClick(texts, QStringLiteral("OK"))});
    auto window = Open({path});
    EXPECT_TRUE(answers.AllAnswered());
    EXPECT_TRUE(texts.contains(QStringLiteral("Project doesn't contain any bitmap.")));
    // A project with no puzzle picture shows its message and then ends the program, unlike the
    // unreadable file above.
    EXPECT_TRUE(window->Terminated());
}

TEST(PlayerStart, AStartupActionWithTheExitCommandEndsTheProgramAfterStartUp)
{
    ShellEnvironment env;
    const std::string path = env.WriteProject([](package::TJigsawProject2& p) {
        // The startup action holds a single script, the command that exits without confirmation.
        p.StartupAction.AddScript().SetID(package::Id(package::TCommandId::ExitNoConfirm));
    });
    auto window = Open({path});
    EXPECT_TRUE(window->Terminated());
}

TEST(GameSession, DifficultyClassesAndLevelsFollowThePieceCountRanges)
{
    ShellEnvironment env;
    auto window = Open({env.WriteProject(nullptr)});
    package::TJigsawProject2& project = *window->Project();
    shell::TGameSession& session = window->Session();
    // The ID of the current picture, so that a piece-count record made with it applies to this
    // game.
    const uint32_t id = session.PictureID();

    struct Case {
        int min, max;
        bool record;
        int difficulty;
        int level; // -1: none
    };
    // The expected classes, traced per case: project range 30..300 gives class 5, record 30..40
    // gives class 0 at lvEasy, and record 25..50 gives class 1 with no level.
    const Case cases[] = {
        {0, 20, false, 0, app::lvVeryEasy}, {25, 50, false, 1, app::lvEasy},
        {50, 100, false, 2, app::lvNormal}, {101, 150, false, 3, app::lvHard},
        {151, 200, false, 4, app::lvHard},  {30, 300, false, 5, -1},
        {0, 24, true, 0, app::lvVeryEasy},  {25, 50, true, 1, -1},
        {51, 100, true, 2, app::lvNormal},  {101, 150, true, 3, app::lvHard},
        {201, 500, true, 5, app::lvHard},   {30, 40, true, 0, app::lvEasy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + (c.record ? " record" : " project"));
        // Records are cleared on every pass so that at most one record exists.
        project.PieceCountRecords.clear();
        if (c.record) {
            // A minimum of -1 takes away the project-wide range, which leaves the record as the
            // only range that applies.
            project.PieceCountMin = -1;
            project.PieceCountRecords.push_back({id, c.min, c.max, 0, 0});
        } else {
            project.PieceCountMin = c.min;
            project.PieceCountMax = c.max;
        }
        // The class is read straight after the project is changed, so the session reads the
        // project each time and does not hold a copy.
        EXPECT_EQ(session.DifficultyClass(), c.difficulty);
        // The level reads the project-wide minimum alone when there is one.
        const std::optional<uint8_t> level = session.LevelOfGame();
        if (c.record) {
            EXPECT_EQ(level ? int(*level) : -1, c.level);
        }
    }
}

TEST(GameSession, PictureOrderOneWalksThePicturesAndAsksToPlayAgainAfterTheLast)
{
    ShellEnvironment env;
    // Three pictures in fixed order, so the walk is expected to follow PuzzlePictures in list
    // order.
    auto window = Open({env.WriteProject([](package::TJigsawProject2& p) { p.PictureOrder = 1; }, 3)});
    shell::TGameSession& session = window->Session();
    const std::vector<int> pictures = session.PuzzlePictures();
    ASSERT_EQ(pictures.size(), 3u);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(session.CurrentPictureIndex(), pictures[static_cast<size_t>(n)]);
        QStringList texts;
        // A game finished with the automatic solve: no name is asked for; the win dialog and
        // the high-score list come, then the question of what follows.
        std::vector<ModalAnswers::Handler> handlers = {Click(QStringLiteral("OK")), Click(QStringLiteral("OK"))};
        // The first two wins offer the next picture. After the last one, a yes/no question about
        // starting over comes instead, and its texts are read.
        if (n < 2)
            handlers.push_back(Click(QStringLiteral("Play Next Bitmap")));
        else
            handlers.push_back(ReadThenClick(texts, QStringLiteral("Yes")));
        ModalAnswers answers(handlers);
        // The dialogs come after the command returns, so the answers are awaited rather than
        // checked at once.
        RunCommand(package::Id(package::TCommandId::AutoSolveNoConfirm));
        ASSERT_TRUE(WaitFor([&] { return answers.AllAnswered(); })) << answers.Seen();
        if (n == 2) {
            EXPECT_TRUE(texts.contains(QStringLiteral("No more image to play. Play again from first image?")));
            // Answering Yes returns the session to the first picture in the list.
            EXPECT_TRUE(WaitFor([&] { return session.CurrentPictureIndex() == pictures[0]; }));
        }
    }
}

TEST(GameSession, TheWinDialogNamesHintsAndTheAutomaticSolve)
{
    ShellEnvironment env;
    const std::string path = env.WriteProject([](package::TJigsawProject2& p) {
        // High scores are off, so no name is asked for and no list is shown. The one dialog left
        // is the win dialog.
        p.OptionFlags = package::TPzCustomJigsawProject::kHighScoresOff;
    });
    struct Case {
        int hints;
        bool autoSolve;
        QString caption;
        QString headline;
    };
    const Case cases[] = {
        {2, false, QStringLiteral("Win with cheat"), QStringLiteral("You win but you cheat 2X")},
        {0, true, QStringLiteral("Auto solve complete"), QStringLiteral("Auto solve complete")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        auto window = Open({path});
        // Each hint counts as a cheat, so two hints produce "You win but you cheat 2X".
        for (int i = 0; i < c.hints; ++i)
            RunCommand(package::Id(package::TCommandId::Hint));
        QStringList texts;
        ModalAnswers answers({ReadThenClick(texts, QStringLiteral("OK"))});
        if (c.autoSolve)
            RunCommand(package::Id(package::TCommandId::AutoSolveNoConfirm));
        else
            FinishByHand(*window);
        ASSERT_TRUE(WaitFor([&] { return answers.AllAnswered(); })) << answers.Seen();
        // Titles() holds the titles of the modal windows in the order they came, so front() is the
        // win dialog's.
        EXPECT_EQ(answers.Titles().front(), c.caption);
        EXPECT_TRUE(texts.contains(c.headline)) << texts.join(QStringLiteral(" | ")).toStdString();
        // Neither a win with hints nor the automatic solve puts an entry in the table.
        EXPECT_EQ(window->HighScores().Count(app::lvVeryEasy), 0);
    }
}

TEST(GameSession, ACleanWinEntersTheNameAndTheTableIsWrittenAtExit)
{
    ShellEnvironment env;
    for (const bool off : {false, true}) {
        SCOPED_TRACE(off ? "high scores off" : "high scores on");
        const std::string table = env.DocumentsFile("JigsawHighScore.dat");
        // The table is removed before each pass so that its existence afterwards shows what this
        // pass wrote.
        QFile::remove(QString::fromStdString(table));
        auto window = Open({env.WriteProject([off](package::TJigsawProject2& p) {
            if (off)
                p.OptionFlags = package::TPzCustomJigsawProject::kHighScoresOff;
        })});
        std::vector<ModalAnswers::Handler> handlers;
        if (!off)
            handlers.push_back([](QWidget* modal) {
                QLineEdit* edit = modal->findChild<QLineEdit*>();
                ASSERT_NE(edit, nullptr);
                edit->clear();
                QTest::keyClicks(edit, QStringLiteral("Ada"));
                Click(QStringLiteral("OK"))(modal);
            });
        handlers.push_back(Click(QStringLiteral("OK"))); // the win dialog
        if (!off)
            handlers.push_back(Click(QStringLiteral("OK"))); // the high-score list
        ModalAnswers answers(handlers);
        FinishByHand(*window);
        ASSERT_TRUE(WaitFor([&] { return answers.AllAnswered(); })) << answers.Seen();
        if (!off) {
            EXPECT_EQ(answers.Titles().front(), QStringLiteral("Best Top Ten"));
            EXPECT_EQ(window->HighScores().GetEntry(app::lvVeryEasy, 0).name, "Ada");
        }
        // The table is written as the window is destroyed at exit; with high scores off, no file
        // may appear.
        window.reset();
        ASSERT_EQ(QFileInfo::exists(QString::fromStdString(table)), !off);
        if (!off) {
            package::THighScore saved;
            // Reading the file back checks what was written to disk, not what the window holds.
            saved.LoadFromFile(table);
            EXPECT_EQ(saved.GetEntry(app::lvVeryEasy, 0).name, "Ada");
        }
    }
}

TEST(GameSession, ASavedGameOpensAgainAndAForeignOneLeavesTheGameRunning)
{
    ShellEnvironment env;
    auto window = Open({env.WriteProject(nullptr)});
    gui::TPzJigsawBoard& board = Board(*window);
    board.Pieces().At(0, 0).X = 77;
    board.Pieces().At(0, 0).Y = 66;
    // A copy of the pieces taken before saving, to compare positions after the file is opened
    // again.
    const engine::TPieces before = board.Pieces();

    const std::string path = env.Path(QStringLiteral("game.jsw")).toStdString();
    engine::TJigsawFile file;
    file.Columns = board.Columns();
    file.Rows = board.Rows();
    // The saved game names the current picture, so opening it must be accepted.
    file.PictureID = static_cast<int32_t>(window->Session().PictureID());
    file.SetPieces(&board.Pieces());
    file.GameTime = 42;
    file.Difficulty = window->Application().DifficultyClass();
    file.Save(path);

    // Opening the file restores its game time of 42 and every piece position, compared pairwise in
    // order.
    window->Session().OpenSavedGameFile(path);
    ASSERT_EQ(window->Application().RunState(), app::rsRunning);
    EXPECT_EQ(window->Application().GameTime(), 42);
    const engine::TPieces& after = Board(*window).Pieces();
    ASSERT_EQ(after.Count(), before.Count());
    for (int i = 0; i < after.Count(); ++i)
        EXPECT_EQ(std::make_pair((after.begin() + i)->X, (after.begin() + i)->Y),
                  std::make_pair((before.begin() + i)->X, (before.begin() + i)->Y));

    file.SetPieces(&Board(*window).Pieces()); // the pieces of the game now on the board
    // The test expects 4242 to match no picture of this game, so opening the file must fail with a
    // message while the running board stays in place.
    file.PictureID = 4242;
    file.Save(path);
    const gui::TPzJigsawBoard* running = window->Application().Board();
    QStringList texts;
    ModalAnswers answers({ReadThenClick(texts, QStringLiteral("OK"))});
    window->Session().OpenSavedGameFile(path);
    EXPECT_TRUE(answers.AllAnswered());
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const QString& text) { return text.startsWith(QStringLiteral("Unable to load JSW file. ")); }));
    // The board pointer is unchanged, so the failed load did not replace the game.
    EXPECT_EQ(window->Application().Board(), running);
    EXPECT_EQ(window->Application().RunState(), app::rsRunning);
}

TEST(GameSession, PlayingAPictureNumberOutsideTheListIsRefused)
{
    ShellEnvironment env;
    auto window = Open({env.WriteProject([](package::TJigsawProject2& p) { p.PictureOrder = 1; }, 3)});
    QStringList texts;
    ModalAnswers answers({ReadThenClick(texts, QStringLiteral("OK"))});
    // There are three pictures, so index 7 is outside the list and is refused with a message.
    RunCommand(package::Id(package::TCommandId::PlayPicture), nullptr, 7);
    EXPECT_TRUE(answers.AllAnswered());
    EXPECT_TRUE(texts.contains(QStringLiteral("Invalid picture index.")));

    RunCommand(package::Id(package::TCommandId::PlayPicture), nullptr, 2);
    // The number given selects a place in PuzzlePictures, so 2 plays the last picture of the list.
    EXPECT_EQ(window->Session().CurrentPictureIndex(), window->Session().PuzzlePictures()[2]);
    EXPECT_EQ(window->Application().RunState(), app::rsRunning);
}

TEST(MainWindowClose, TheQuestionComesFromTheLanguageListOrTheTitle)
{
    ShellEnvironment env;
    struct Case {
        std::vector<std::string> lines;
        QString question; // empty: no question
    };
    // With no line, the question is built from the title. The QUIT key is matched in any case, the
    // last of two lines wins, and an empty value means no question, so the window just closes.
    const Case cases[] = {
        {{}, QStringLiteral("Quit Test Jigsaw ?")},
        {{"QUIT=Leave the puzzle?"}, QStringLiteral("Leave the puzzle?")},
        {{"quit=First?", "quit=Second?"}, QStringLiteral("Second?")},
        {{"quit="}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question.toStdString());
        auto window = Open({env.WriteProject([&](package::TJigsawProject2& p) {
            for (const std::string& line : c.lines)
                p.Language.Add(line);
        })});
        // Closing does not close the window at once; it shows the drawn question first, and the
        // window stays visible.
        window->close();
        if (c.question.isEmpty()) {
            EXPECT_FALSE(window->isVisible());
            continue;
        }
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(DrawnMessage(*window), (QStringList{QStringLiteral("Confirm"), c.question}));
        // The game stands still under the question, and goes on when it is declined.
        EXPECT_EQ(window->Session().State(), shell::TGameState::Covered);
        EXPECT_EQ(window->Application().RunState(), app::rsPaused);
        // Declining the question returns the session to Playing and the application to running.
        window->Application().MessageCancel();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->Session().State(), shell::TGameState::Playing);
        EXPECT_EQ(window->Application().RunState(), app::rsRunning);
        window->close();
        // Accepting the question hides the window afterwards, not at once, so the hide is awaited.
        window->Application().MessageOK(0);
        EXPECT_TRUE(WaitFor([&] { return !window->isVisible(); }));
    }
}

TEST(MainWindowClose, NoQuestionWhilePausedOrStopped)
{
    ShellEnvironment env;
    for (const bool pause : {true, false}) {
        auto window = Open({env.WriteProject(nullptr)});
        // Paused and stopped games are the two cases where closing must not ask.
        if (pause)
            window->Application().Pause();
        else
            window->Application().Stop();
        window->close();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(DrawnMessage(*window), QStringList());
    }
}

TEST(Commands, PauseTwiceFromTheToolbarChecksAndUnchecksAndPausedPreviewDoesNothing)
{
    ShellEnvironment env;
    auto window = Open({env.WriteProject([](package::TJigsawProject2& p) {
        // kPreviewAtStart makes the preview window exist and be visible when the game starts.
        p.OptionFlags = package::TPzCustomJigsawProject::kPreviewAtStart;
    })});
    // The QAction stands for the toolbar item. The command sets and clears its checked state to
    // match the pause.
    QAction item(QStringLiteral("Pause"));
    ASSERT_NE(window->Application().PreviewWindow(), nullptr);
    RunCommand(package::Id(package::TCommandId::Pause), &item);
    EXPECT_EQ(window->Application().RunState(), app::rsPaused);
    EXPECT_TRUE(item.isChecked());
    // Pausing hid the preview; the command does nothing while paused.
    RunCommand(package::Id(package::TCommandId::Preview));
    EXPECT_FALSE(window->Application().PreviewWindow()->Visible());
    RunCommand(package::Id(package::TCommandId::Pause), &item);
    EXPECT_EQ(window->Application().RunState(), app::rsRunning);
    EXPECT_FALSE(item.isChecked());
    // Resuming shows the preview again, as it was before the pause.
    EXPECT_TRUE(window->Application().PreviewWindow()->Visible());
    // While running, Preview toggles the visible preview off.
    RunCommand(package::Id(package::TCommandId::Preview));
    EXPECT_FALSE(window->Application().PreviewWindow()->Visible());
}

} // namespace
