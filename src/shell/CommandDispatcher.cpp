#include "shell/CommandDispatcher.h"

#include "app/PzCustomJigsawApplication.h"
#include "gui/PzCommandSink.h"
#include "shell/GameExecutableCreator.h"
#include "shell/GameSession.h"
#include "shell/MainWindow.h"
#include "shell/OpenTarget.h"
#include "shell/WindowStyles.h"

#include <QAction>
#include <QCoreApplication>
#include <QVariant>

#include <array>

namespace shell {

namespace {

using package::TCommandId;
using D = TCommandDispatcher;

// Toolbar and menu items show a toggle's state with their check mark.
void ShowCheck(QObject* sender, bool checked)
{
    if (auto* action = qobject_cast<QAction*>(sender)) {
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

// Any sender with a "checked" property (an action, a button) follows the state by name.
void SetCheckedByName(QObject* sender, bool checked)
{
    if (sender && sender->property("checked").isValid()) {
        if (auto* action = qobject_cast<QAction*>(sender))
            action->setCheckable(true);
        sender->setProperty("checked", checked);
    }
}

} // namespace

const TCommandDispatcher::TEntry* TCommandDispatcher::Find(int32_t command)
{
    static constexpr std::array<D::TEntry, 27> kCommands{{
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
    }};
    for (const TEntry& entry : kCommands)
        if (package::Id(entry.id) == command)
            return &entry;
    return nullptr;
}

bool TCommandDispatcher::Running() const
{
    return window_.Application().RunState() == app::rsRunning;
}

void TCommandDispatcher::Execute(QObject* sender, int32_t command, const package::TScriptParameter& parameters)
{
    Run(sender, command, parameters);
    window_.EndHtmlPageAfterCommand();
}

void TCommandDispatcher::Run(QObject* sender, int32_t command, const package::TScriptParameter& parameters)
{
    const TEntry* entry = Find(command);
    if (entry && (!entry->needsRunningGame || Running()))
        (this->*entry->handler)(sender, parameters);
}

void D::OpenGame(QObject*, const package::TScriptParameter&) { window_.Session().OpenSavedGame(); }
void D::SaveGame(QObject*, const package::TScriptParameter&) { window_.Session().SaveGame(); }
void D::Exit(QObject*, const package::TScriptParameter&) { window_.ExitWithConfirmation(); }
void D::Help(QObject*, const package::TScriptParameter&) { window_.ShowHelp(); }
void D::About(QObject*, const package::TScriptParameter&) { window_.ShowAbout(); }
void D::AutoSolve(QObject*, const package::TScriptParameter&) { window_.Session().AutoSolve(true); }
void D::SelectSkin(QObject*, const package::TScriptParameter&) { window_.Styles().SelectSkin(); }
void D::Hint(QObject*, const package::TScriptParameter&) { window_.Session().OnePieceHint(); }
void D::HighScores(QObject*, const package::TScriptParameter&) { window_.Session().ShowHighScores(); }
void D::ShowPage(QObject*, const package::TScriptParameter& parameters) { window_.ShowHtmlPage(parameters); }
void D::NewGame(QObject*, const package::TScriptParameter&) { window_.Session().StartNewGame(); }
void D::ExitNoConfirm(QObject*, const package::TScriptParameter&) { window_.ExitWithoutConfirmation(); }
void D::AutoSolveNoConfirm(QObject*, const package::TScriptParameter&) { window_.Session().AutoSolve(false); }
void D::SavePicture(QObject*, const package::TScriptParameter&) { window_.Session().SavePicture(); }
void D::Difficulty(QObject*, const package::TScriptParameter&) { window_.Session().ChangeDifficulty(); }

void D::PlayPicture(QObject*, const package::TScriptParameter& parameters)
{
    if (parameters.Count() > 0)
        window_.Session().PlayPictureNumber(parameters.Items(0).AsInteger());
}

void D::MakeGame(QObject*, const package::TScriptParameter&)
{
    TGameExecutableCreator(window_, *window_.Project(), QCoreApplication::applicationFilePath().toStdString())
        .CreateGameExecutable();
}

void D::TogglePreview(QObject*, const package::TScriptParameter&)
{
    app::TPzJigsawApplication& application = window_.Application();
    application.PlaySound(gui::SoundNumber(gui::TSoundEvent::Preview), 1);
    if (gui::TPzGUIForm* preview = application.PreviewWindow()) {
        preview->SetVisible(!preview->Visible());
        application.Workspace()->RepaintAll();
    }
}

void D::ToggleSound(QObject* sender, const package::TScriptParameter&)
{
    app::TPzJigsawApplication& application = window_.Application();
    application.SetSoundOn(!application.SoundOn());
    ShowCheck(sender, application.SoundOn());
}

void D::ToggleFreeze(QObject* sender, const package::TScriptParameter&)
{
    app::TPzJigsawApplication& application = window_.Application();
    application.SetFrozen(!application.Frozen());
    ShowCheck(sender, application.Frozen());
}

void D::TogglePause(QObject* sender, const package::TScriptParameter&)
{
    window_.Session().TogglePause();
    ShowCheck(sender, window_.Session().Flow().PausedByPlayer());
}

void D::SelectAll(QObject*, const package::TScriptParameter&)
{
    if (gui::TPzJigsawBoard* board = window_.Application().Board())
        board->SelectAll();
}

void D::SelectNone(QObject*, const package::TScriptParameter&)
{
    if (gui::TPzJigsawBoard* board = window_.Application().Board())
        board->SelectNone();
}

void D::ToggleGhost(QObject* sender, const package::TScriptParameter&)
{
    SetCheckedByName(sender, window_.Application().ToggleGhost());
}

void D::ToggleEdgesOnly(QObject* sender, const package::TScriptParameter&)
{
    app::TPzJigsawApplication& application = window_.Application();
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
    OpenWithConsent(window_, {QString::fromStdString(window_.ProgramFolder()), window_.HtmlFolder()}, parameters);
}

} // namespace shell
