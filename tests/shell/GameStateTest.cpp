// The game's state in a running window: what windows over the board do to the clock, the
// board's keys and the focus; the window's size across games and runs; the command table;
// what the open commands open, ask about or refuse.
#include "ShellFixture.h"

#include "app/PzCustomJigsawApplication.h"
#include "services/PzThreadTimer.h"
#include "shell/GameSession.h"
#include "shell/OpenTarget.h"

#include <QDialog>
#include <QFile>

#include <set>

namespace {

using namespace shelltest;
using shell::TGameState;

// Three readings taken at the same moment, so one check covers the flow state, the running clock
// timer and whether the board widget is enabled.
struct Seen {
    TGameState state;
    bool clock;
    bool boardTakesInput;
};

// The state comes from the session, the clock from the application's clock timer, and input from
// the board widget's enabled flag.
Seen Look(shell::TfrmMain& window)
{
    return {window.Session().State(), window.Application().ClockTimer().Enabled(), window.BoardWidget()->isEnabled()};
}

TEST(GameState, WindowsOverTheBoardStopTheClockAndTakeItsKeysAndTheFocusComesBack)
{
    ShellEnvironment env;
    auto window = Open({env.WriteProject(nullptr)});
    window->show();
    // The window is shown and waited on before the first check. The later hide shows that a hidden
    // window reads as Minimised with the clock off.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto expect = [&](const char* what, TGameState state, bool clock, bool input) {
        SCOPED_TRACE(what);
        const Seen seen = Look(*window);
        EXPECT_STREQ(shell::NameOf(seen.state), shell::NameOf(state));
        EXPECT_EQ(seen.clock, clock);
        EXPECT_EQ(seen.boardTakesInput, input);
    };
    expect("a new game", TGameState::Playing, true, true);

    // A modal QDialog parented to the window counts as covering the board. The clock stops, the
    // board is disabled and the application reports rsPaused.
    QDialog dialog(window.get());
    dialog.setModal(true);
    dialog.show();
    expect("a modal dialog", TGameState::Covered, false, false);
    EXPECT_EQ(window->Application().RunState(), app::rsPaused);
    dialog.hide();
    expect("the dialog closed", TGameState::Playing, true, true);
    EXPECT_EQ(window->Application().RunState(), app::rsRunning);
    // Closing the dialog must return keyboard focus to the board widget within 5000 ms.
    EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == window->BoardWidget(); }, 5000));

    // A non-modal top-level window owned by the main window counts as a page. It stops the clock
    // and takes the board's input, as the modal dialog does.
    QWidget page(window.get(), Qt::Window);
    page.show();
    expect("a page window", TGameState::PageShown, false, false);
    // Pause is issued while the page is up. Once the page hides, the board takes input again but
    // the clock stays off until the second Pause resumes it.
    RunCommand(package::Id(package::TCommandId::Pause));
    page.hide();
    expect("paused by the player, the page closed", TGameState::Paused, false, true);
    RunCommand(package::Id(package::TCommandId::Pause));
    expect("resumed", TGameState::Playing, true, true);

    // Hiding the window stops the clock but leaves the board widget enabled.
    window->hide();
    expect("the window hidden", TGameState::Minimised, false, true);
    window->show();
    expect("shown again", TGameState::Playing, true, true);
}

TEST(GameState, TheWindowKeepsThePlayersSizeAcrossGamesAndRuns)
{
    ShellEnvironment env;
    services::CurrentConfigScope config;
    const std::string project = env.WriteProject(nullptr);
    const QRect chosen(40, 30, 700, 500);
    {
        auto window = Open({project});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->setGeometry(chosen);
        // Starting a new game must not move or resize the window; the full geometry, position
        // included, is compared.
        RunCommand(package::Id(package::TCommandId::NewGame));
        ASSERT_EQ(window->Session().State(), TGameState::Playing);
        EXPECT_EQ(window->geometry(), chosen);
    }
    auto next = Open({project});
    next->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(next.get()));
    // Only the size is expected to carry over to the next run, not the position.
    EXPECT_EQ(next->geometry().size(), chosen.size());
}

TEST(CommandTable, EveryNumberOfTheFormatHasItsEntryAndTheRunningOnesAreMarked)
{
    using package::TCommandId;
    // The commands whose table entries must have needsRunningGame set; every other listed entry
    // must have it cleared.
    const std::set<TCommandId> running = {TCommandId::Preview,    TCommandId::AutoSolve, TCommandId::Hint,
                                          TCommandId::AutoSolveNoConfirm, TCommandId::Freeze, TCommandId::SavePicture,
                                          TCommandId::SelectAll,  TCommandId::SelectNone};
    // The loop runs past both ends of the table. Only 1 to 29, minus PlayAgain's number, have
    // entries, so for example -2, 0 and 30 must all give nullptr.
    for (int32_t number = -2; number <= 30; ++number) {
        SCOPED_TRACE(number);
        const shell::TCommandDispatcher::TEntry* entry = shell::TCommandDispatcher::Find(number);
        const bool listed = number >= 1 && number <= 29 && number != package::Id(TCommandId::PlayAgain);
        ASSERT_EQ(entry != nullptr, listed);
        if (entry) {
            // Each entry's id must map back to the very number that was looked up.
            EXPECT_EQ(package::Id(entry->id), number);
            EXPECT_EQ(entry->needsRunningGame, running.count(entry->id) == 1);
        }
    }
}

TEST(OpenCommands, WebAndMailOpenTheGamesDocumentsOpenAnythingElseAsksScriptsAreRefused)
{
    QTemporaryDir game, elsewhere;
    // Writes a one-byte file and, when asked, adds the owner's execute permission. It returns the
    // path so a case can use it.
    auto make = [](const QString& path, bool executable) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    };
    const QString readme = make(game.filePath(QStringLiteral("readme.html")), false);
    // "tool" gets the execute bit, while setup.exe does not. The cases below still expect both to
    // be asked about.
    make(game.filePath(QStringLiteral("tool")), true);
    make(game.filePath(QStringLiteral("setup.exe")), false);
    const QString outside = make(elsewhere.filePath(QStringLiteral("notes.txt")), false);
    using shell::TOpenVerdict;
    struct Case {
        QString target;
        TOpenVerdict verdict;
    };
    // Web and mail links open whatever their case, while an http URL with no host is asked about.
    // A bare name, an absolute path or a file URL inside the game folder opens. A relative path
    // leading out of the folder, anything outside it and other schemes are asked about. javascript
    // and data, even with a leading space or mixed case, and an empty string are refused.
    const Case cases[] = {
        {QStringLiteral("https://example.org/jigsaw"), TOpenVerdict::Open},
        {QStringLiteral("HTTP://example.org"), TOpenVerdict::Open},
        {QStringLiteral("mailto:player@example.org"), TOpenVerdict::Open},
        {QStringLiteral("http:///etc/passwd"), TOpenVerdict::Ask},
        {QStringLiteral("readme.html"), TOpenVerdict::Open},
        {readme, TOpenVerdict::Open},
        {QUrl::fromLocalFile(readme).toString(), TOpenVerdict::Open},
        {QStringLiteral("../") + QFileInfo(elsewhere.path()).fileName() + QStringLiteral("/notes.txt"), TOpenVerdict::Ask},
        {QStringLiteral("tool"), TOpenVerdict::Ask},
        {QStringLiteral("setup.exe"), TOpenVerdict::Ask},
        {outside, TOpenVerdict::Ask},
        {QStringLiteral("file:///etc/passwd"), TOpenVerdict::Ask},
        {QStringLiteral("/bin/sh"), TOpenVerdict::Ask},
        {QStringLiteral("ftp://example.org/file"), TOpenVerdict::Ask},
        {QStringLiteral("javascript:alert(1)"), TOpenVerdict::Refuse},
        {QStringLiteral(" JavaScript:alert(1)"), TOpenVerdict::Refuse},
        {QStringLiteral("data:text/html,<b>x</b>"), TOpenVerdict::Refuse},
        {QString(), TOpenVerdict::Refuse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        // PlanOpen gets the target and the list of the game's folders; only the verdict is checked
        // here.
        EXPECT_EQ(shell::PlanOpen(c.target, {game.path()}).verdict, c.verdict);
    }
}

} // namespace
