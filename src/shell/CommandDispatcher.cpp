/*
 * Turns a numeric command with its script parameters into a call of one handler method. Find looks
 * the command up in a fixed table whose entries also say whether it needs a running game; Run
 * calls the handler only when that test passes, and Execute afterwards lets the dialogs end an
 * HTML page. Handlers forward to the game session, the application, the dialogs or the window
 * styles, and toggles copy their new state onto the sender's check mark.
 */
#include "shell/CommandDispatcher.h"

#include "app/PzCustomJigsawApplication.h"
#include "gui/PzCommandSink.h"
#include "shell/GameExecutableCreator.h"
#include "shell/GameSession.h"
#include "shell/OpenTarget.h"
#include "shell/ShellContext.h"
#include "shell/WindowStyles.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QVariant>

#include <array>

namespace shell {

namespace {

using package::TCommandId;
using D = TCommandDispatcher;

// Toolbar and menu items show a toggle's state with their check mark.
void ShowCheck(QObject* sender, bool checked)
{
    // Only a QAction gets the mark; a null or other sender is left alone, since qobject_cast
    // yields null for both.
    if (auto* action = qobject_cast<QAction*>(sender)) {
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

// Any sender with a "checked" property (an action, a button) follows the state by name.
void SetCheckedByName(QObject* sender, bool checked)
{
    // The validity test skips senders without a "checked" property, on which setProperty would
    // only add a dynamic property.
    if (sender && sender->property("checked").isValid()) {
        // A QAction that is not checkable ignores setting checked, so it is made checkable first.
        if (auto* action = qobject_cast<QAction*>(sender))
            action->setCheckable(true);
        sender->setProperty("checked", checked);
    }
}

} // namespace

const TCommandDispatcher::TEntry* TCommandDispatcher::Find(int32_t command)
{
    // Each entry holds the command id, whether the command is refused unless the game is running,
    // and the member handler; the array size must grow with each added entry or the initializer
    // does not compile.
    static constexpr std::array<D::TEntry, 28> kCommands{{
        {TCommandId::OpenGame, false, &D::OpenGame},
        {TCommandId::SaveGame, false, &D::SaveGame},
        {TCommandId::Exit, false, &D::Exit},
        {TCommandId::Help, false, &D::Help},
        {TCommandId::About, false, &D::About},
        {TCommandId::Preview, true, &D::TogglePreview},
        {TCommandId::AutoSolve, true, &D::AutoSolve},
        {TCommandId::Sound, false, &D::ToggleSound},
        {TCommandId::SelectSkin, false, &D::SelectSkin},
        {TCommandId::Hint, true, &D::Hint},
        {TCommandId::OpenHidden, false, &D::OpenHidden},
        {TCommandId::HighScores, false, &D::HighScores},
        {TCommandId::ShowPage, false, &D::ShowPage},
        {TCommandId::PlayPicture, false, &D::PlayPicture},
        {TCommandId::NewGame, false, &D::NewGame},
        {TCommandId::ExitNoConfirm, false, &D::ExitNoConfirm},
        {TCommandId::Open, false, &D::Open},
        {TCommandId::AutoSolveNoConfirm, true, &D::AutoSolveNoConfirm},
        {TCommandId::Freeze, true, &D::ToggleFreeze},
        {TCommandId::SavePicture, true, &D::SavePicture},
        {TCommandId::MakeGame, false, &D::MakeGame},
        {TCommandId::Difficulty, false, &D::Difficulty},
        {TCommandId::Pause, false, &D::TogglePause},
        {TCommandId::SelectAll, true, &D::SelectAll},
        {TCommandId::SelectNone, true, &D::SelectNone},
        {TCommandId::Ghost, false, &D::ToggleGhost},
        {TCommandId::EdgesOnly, false, &D::ToggleEdgesOnly},
        {TCommandId::PlayOwnPicture, false, &D::PlayOwnPicture},
    }};
    // A linear search: the first entry whose id converts to the command wins, and an unknown
    // command gives nullptr.
    for (const TEntry& entry : kCommands)
        if (package::Id(entry.id) == command)
            return &entry;
    return nullptr;
}

bool TCommandDispatcher::Running() const
{
    return context_.application.RunState() == app::rsRunning;
}

void TCommandDispatcher::Execute(QObject* sender, int32_t command, const package::TScriptParameter& parameters)
{
    Run(sender, command, parameters);
    // Run returns for every outcome, an unknown or refused command included, so this call follows
    // each Execute.
    context_.dialogs.EndHtmlPageAfterCommand();
}

void TCommandDispatcher::Run(QObject* sender, int32_t command, const package::TScriptParameter& parameters)
{
    const TEntry* entry = Find(command);
    // For example Hint is skipped while RunState is not rsRunning, whereas Open still runs; an
    // unknown id does nothing.
    if (entry && (!entry->needsRunningGame || Running()))
        (this->*entry->handler)(sender, parameters);
}

void D::OpenGame(QObject*, const package::TScriptParameter&) { session_.OpenSavedGame(); }
void D::SaveGame(QObject*, const package::TScriptParameter&) { session_.SaveGame(); }
void D::Exit(QObject*, const package::TScriptParameter&) { context_.control.ExitWithConfirmation(); }
void D::Help(QObject*, const package::TScriptParameter&) { context_.dialogs.ShowHelp(); }
void D::About(QObject*, const package::TScriptParameter&) { context_.dialogs.ShowAbout(); }
void D::AutoSolve(QObject*, const package::TScriptParameter&) { session_.AutoSolve(true); }
void D::SelectSkin(QObject*, const package::TScriptParameter&)
{
    // The scope object lives until the function returns, so whatever it does to the session spans
    // the whole skin selection.
    TGameSession::TPauseScope paused(session_);
    styles_.SelectSkin();
}
void D::Hint(QObject*, const package::TScriptParameter&) { session_.OnePieceHint(); }
void D::HighScores(QObject*, const package::TScriptParameter&) { session_.ShowHighScores(); }
void D::ShowPage(QObject*, const package::TScriptParameter& parameters) { context_.dialogs.ShowHtmlPage(parameters); }
void D::NewGame(QObject*, const package::TScriptParameter&) { session_.StartNewGame(); }
void D::ExitNoConfirm(QObject*, const package::TScriptParameter&) { context_.control.ExitWithoutConfirmation(); }
void D::AutoSolveNoConfirm(QObject*, const package::TScriptParameter&) { session_.AutoSolve(false); }
void D::SavePicture(QObject*, const package::TScriptParameter&) { session_.SavePicture(); }
void D::Difficulty(QObject*, const package::TScriptParameter&) { session_.ChangeDifficulty(); }
void D::PlayOwnPicture(QObject*, const package::TScriptParameter&) { session_.PlayPictureOfYourOwn(); }

void D::PlayPicture(QObject*, const package::TScriptParameter& parameters)
{
    // Without parameters nothing happens; otherwise the first parameter, read as an integer, is
    // the picture number.
    if (parameters.Count() > 0)
        session_.PlayPictureNumber(parameters.Items(0).AsInteger());
}

void D::MakeGame(QObject*, const package::TScriptParameter&)
{
    // A temporary creator built from the window, the current project and this program's own
    // executable path, used for this call only.
    TGameExecutableCreator(context_.window, *context_.Project(), QCoreApplication::applicationFilePath().toStdString())
        .CreateGameExecutable();
}

void D::TogglePreview(QObject*, const package::TScriptParameter&)
{
    app::TPzJigsawApplication& application = context_.application;
    application.PlaySound(gui::SoundNumber(gui::TSoundEvent::Preview), 1);
    // Without a preview window the sound has still played but nothing toggles.
    if (gui::TPzGUIForm* preview = application.PreviewWindow()) {
        preview->SetVisible(!preview->Visible());
        application.Workspace()->RepaintAll();
    }
}

void D::ToggleSound(QObject* sender, const package::TScriptParameter&)
{
    app::TPzJigsawApplication& application = context_.application;
    // The mark is read back from the application after the change, not computed, so it shows what
    // SoundOn reports.
    application.SetSoundOn(!application.SoundOn());
    ShowCheck(sender, application.SoundOn());
}

void D::ToggleFreeze(QObject* sender, const package::TScriptParameter&)
{
    app::TPzJigsawApplication& application = context_.application;
    application.SetFrozen(!application.Frozen());
    ShowCheck(sender, application.Frozen());
}

void D::TogglePause(QObject* sender, const package::TScriptParameter&)
{
    session_.TogglePause();
    ShowCheck(sender, session_.Flow().PausedByPlayer());
}

void D::SelectAll(QObject*, const package::TScriptParameter&)
{
    if (gui::TPzJigsawBoard* board = context_.application.Board())
        board->SelectAll();
}

void D::SelectNone(QObject*, const package::TScriptParameter&)
{
    if (gui::TPzJigsawBoard* board = context_.application.Board())
        board->SelectNone();
}

void D::ToggleGhost(QObject* sender, const package::TScriptParameter&)
{
    // ToggleGhost's return value goes straight to the sender's check mark.
    SetCheckedByName(sender, context_.application.ToggleGhost());
}

void D::ToggleEdgesOnly(QObject* sender, const package::TScriptParameter&)
{
    app::TPzJigsawApplication& application = context_.application;
    application.SetEdgesOnly(!application.EdgesOnly());
    SetCheckedByName(sender, application.EdgesOnly());
}

// The desktop takes no show mode, so hidden and normal opens are one; neither runs anything
// the player did not agree to.
void D::OpenHidden(QObject* sender, const package::TScriptParameter& parameters)
{
    Open(sender, parameters);
}

void D::Open(QObject*, const package::TScriptParameter& parameters)
{
    // OpenWithConsent gets the window, two folders, the program folder then the dialogs' HTML
    // folder, and the script parameters.
    OpenWithConsent(context_.window, {QString::fromStdString(context_.programFolder), context_.dialogs.HtmlFolder()}, parameters);
}

} // namespace shell
