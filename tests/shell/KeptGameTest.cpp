// The game left unfinished is kept in the user's data and offered when the same game starts
// again: continued as it was, dropped on "No", dropped when won, and a damaged one reported.
#include "ShellFixture.h"

#include "app/PzCustomJigsawApplication.h"
#include "engine/JigsawFile.h"
#include "gui/PzCommandSink.h"
#include "package/KeptGames.h"
#include "shell/GameFlow.h"
#include "shell/GameSession.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace shelltest;

// The player's main names the program before the window exists (the folder of kept games is
// the program's); a game's title replaces the name later.
const QString kProgram = QStringLiteral("Vellacort Jigsaw");

std::unique_ptr<shell::TfrmMain> OpenGame(const std::string& project)
{
    QCoreApplication::setApplicationName(kProgram);
    return Open({project});
}

QString KeptFolder()
{
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(kProgram);
    const QString folder = package::TKeptGames::DefaultFolder();
    QCoreApplication::setApplicationName(name);
    return folder;
}

QStringList KeptFiles()
{
    return QDir(KeptFolder()).entryList({QStringLiteral("*.jsw")}, QDir::Files);
}

// Plays the game a moment, as the board reports a drop, and leaves it.
void LeaveTouchedGame(const std::string& project)
{
    auto window = OpenGame(project);
    window->Application().SendCommand(gui::kCommandPiecesMoved, 0, 0);
}

std::pair<int, int> FirstPiece(shell::TfrmMain& window)
{
    const engine::TPiece& piece = window.Application().Board()->Pieces().At(0, 0);
    return {piece.X, piece.Y};
}

TEST(KeptGame, TheGameLeftIsContinuedOnYesAndDroppedOnNoOrWhenWon)
{
    ShellEnvironment env;
    const std::string project = env.WriteProject(nullptr);
    {
        auto window = OpenGame(project);
        app::TPzJigsawApplication& application = window->Application();
        engine::TPiece& piece = application.Board()->Pieces().At(0, 0);
        piece.X = 77;
        piece.Y = 66;
        application.SetGameTime(500);
        application.SetCheatCount(2);
        application.SendCommand(gui::kCommandPiecesMoved, 0, 0); // as the board does after a drop
        ASSERT_TRUE(KeptFiles().isEmpty()); // kept once the board rests, not at each move
        ASSERT_TRUE(WaitFor([] { return KeptFiles().size() == 1; }, 4000));
    }
    {
        QStringList texts;
        ModalAnswers answers({ReadThenClick(texts, QStringLiteral("Yes"))});
        auto window = OpenGame(project);
        ASSERT_TRUE(answers.AllAnswered()) << answers.Seen();
        EXPECT_TRUE(texts.contains(QStringLiteral("Continue the last game?")));
        ASSERT_EQ(window->Application().RunState(), app::rsRunning);
        EXPECT_EQ(FirstPiece(*window), std::make_pair(77, 66));
        EXPECT_GE(window->Application().GameTime(), 500);
        EXPECT_LT(window->Application().GameTime(), 520);
        EXPECT_EQ(window->Application().CheatCount(), 2);
        window->Session().Apply(shell::TGameEvent::Win);
        EXPECT_TRUE(KeptFiles().isEmpty());
    }
    // The won game was not kept again as the window closed: no question; a game nobody
    // touched is not kept either.
    {
        ModalAnswers answers({Click(QStringLiteral("No"))});
        auto window = OpenGame(project);
        EXPECT_FALSE(answers.AllAnswered()) << answers.Seen();
        ASSERT_EQ(window->Application().RunState(), app::rsRunning);
    }
    ASSERT_TRUE(KeptFiles().isEmpty());
    LeaveTouchedGame(project);
    ASSERT_EQ(KeptFiles().size(), 1); // kept as the window closed
    {
        ModalAnswers answers({Click(QStringLiteral("No"))});
        auto window = OpenGame(project);
        ASSERT_TRUE(answers.AllAnswered()) << answers.Seen();
        EXPECT_EQ(window->Application().RunState(), app::rsRunning);
        EXPECT_TRUE(KeptFiles().isEmpty());
    }
}

TEST(KeptGame, ADamagedKeptGameIsReportedOnceAndANewGameStarts)
{
    ShellEnvironment env;
    const std::string project = env.WriteProject(nullptr);
    LeaveTouchedGame(project);
    const QStringList kept = KeptFiles();
    ASSERT_EQ(kept.size(), 1);
    {
        QFile file(QDir(KeptFolder()).filePath(kept.front()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a game");
    }
    QStringList texts;
    ModalAnswers answers({ReadThenClick(texts, QStringLiteral("OK"))});
    auto window = OpenGame(project);
    ASSERT_TRUE(answers.AllAnswered()) << answers.Seen();
    EXPECT_FALSE(texts.contains(QStringLiteral("Continue the last game?")));
    EXPECT_FALSE(texts.join(QString()).isEmpty());
    EXPECT_EQ(window->Application().RunState(), app::rsRunning);
}

// Puts the first piece at the right edge of the table and makes the window narrower, so the
// table shrinks and the piece is brought inside; where it now lies.
std::pair<int, int> NarrowWindowOverFirstPiece(shell::TfrmMain& window)
{
    gui::TPzJigsawBoard& board = *window.Application().Board();
    engine::TPiece& piece = board.Pieces().At(0, 0);
    piece.X = board.Model().TableWidth - piece.RotatedWidth(piece.Rotation);
    const int before = piece.X;
    window.resize(window.width() - 200, window.height());
    EXPECT_TRUE(WaitFor([&] { return piece.X != before; }, 2000)) << "the piece stayed outside the narrower table";
    return FirstPiece(window);
}

// Where the one game kept has the piece that belongs where `piece` does.
std::pair<int, int> KeptPlaceOf(const engine::TPiece& piece)
{
    engine::TJigsawFile game;
    game.Load(QDir(KeptFolder()).filePath(KeptFiles().front()).toStdString());
    for (const engine::TJigsawPieceData& record : game.Records)
        if (record.HomeX == piece.HomeX && record.HomeY == piece.HomeY)
            return {record.X, record.Y};
    return {-1, -1};
}

TEST(KeptGame, PiecesASmallerWindowBringsInsideAreKeptOnlyOnceThePlayerTouchedTheGame)
{
    ShellEnvironment env;
    const std::string project = env.WriteProject(nullptr);
    {
        auto window = OpenGame(project);
        NarrowWindowOverFirstPiece(*window);
    }
    EXPECT_TRUE(KeptFiles().isEmpty()) << "a game nobody touched was kept";

    auto window = OpenGame(project);
    window->Application().SendCommand(gui::kCommandPiecesMoved, 0, 0);
    ASSERT_TRUE(WaitFor([] { return KeptFiles().size() == 1; }, 4000));
    const std::pair<int, int> inside = NarrowWindowOverFirstPiece(*window);
    const engine::TPiece& piece = window->Application().Board()->Pieces().At(0, 0);
    // Kept again once the board rests, the window still open.
    EXPECT_TRUE(WaitFor([&] { return KeptPlaceOf(piece) == inside; }, 4000))
        << "kept at " << KeptPlaceOf(piece).first << ", the piece lies at " << inside.first;
}

} // namespace
