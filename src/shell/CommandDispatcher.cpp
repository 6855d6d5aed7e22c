#include "shell/CommandDispatcher.h"

#include "app/PzCustomJigsawApplication.h"
#include "shell/GameExecutableCreator.h"
#include "shell/GameSession.h"
#include "shell/MainWindow.h"
#include "shell/WindowStyles.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QVariant>

namespace shell {

namespace {

constexpr int kPreviewSound = 104;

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
    app::TPzJigsawApplication& application = window_.Application();
    TGameSession& session = window_.Session();
    switch (command) {
    case cmOpenGame: session.OpenSavedGame(); break;
    case cmSaveGame: session.SaveGame(); break;
    case cmExit: window_.ExitWithConfirmation(); break;
    case cmHelp: window_.ShowHelp(); break;
    case cmAbout: window_.ShowAbout(); break;
    case cmPreview: TogglePreview(); break;
    case cmAutoSolve: session.AutoSolve(true); break;
    case cmSound: ToggleSound(sender); break;
    case cmSelectSkin: window_.Styles().SelectSkin(); break;
    case cmHint: session.OnePieceHint(); break;
    case cmOpenHidden:
    case cmOpen: OpenDocument(parameters); break;
    case cmHighScores: session.ShowHighScores(); break;
    case cmShowPage: window_.ShowHtmlPage(parameters); break;
    case cmPlayPicture:
        if (parameters.Count() > 0)
            session.PlayPictureNumber(parameters.Items(0).AsInteger());
        break;
    case cmNewGame: session.StartNewGame(); break;
    case cmExitNoConfirm: window_.ExitWithoutConfirmation(); break;
    case cmAutoSolveNoConfirm: session.AutoSolve(false); break;
    case cmFreeze: ToggleFreeze(sender); break;
    case cmSavePicture: session.SavePicture(); break;
    case cmMakeGame:
        TGameExecutableCreator(window_, *window_.Project(), QCoreApplication::applicationFilePath().toStdString())
            .CreateGameExecutable();
        break;
    case cmDifficulty: session.ChangeDifficulty(); break;
    case cmPause: TogglePause(sender); break;
    case cmSelectAll: SelectPieces(true); break;
    case cmSelectNone: SelectPieces(false); break;
    case cmGhost: SetCheckedByName(sender, application.ToggleGhost()); break;
    case cmEdgesOnly:
        application.SetEdgesOnly(!application.EdgesOnly());
        SetCheckedByName(sender, application.EdgesOnly());
        break;
    default: break; // 0, the play-again marker and unknown numbers do nothing
    }
}

void TCommandDispatcher::TogglePreview()
{
    if (!Running())
        return;
    app::TPzJigsawApplication& application = window_.Application();
    application.PlaySound(kPreviewSound, 1);
    if (gui::TPzGUIForm* preview = application.PreviewWindow()) {
        preview->SetVisible(!preview->Visible());
        application.Workspace()->RepaintAll();
    }
}

void TCommandDispatcher::ToggleSound(QObject* sender)
{
    app::TPzJigsawApplication& application = window_.Application();
    application.SetSoundOn(!application.SoundOn());
    ShowCheck(sender, application.SoundOn());
}

void TCommandDispatcher::ToggleFreeze(QObject* sender)
{
    if (!Running())
        return;
    app::TPzJigsawApplication& application = window_.Application();
    application.SetFrozen(!application.Frozen());
    ShowCheck(sender, application.Frozen());
}

void TCommandDispatcher::TogglePause(QObject* sender)
{
    app::TPzJigsawApplication& application = window_.Application();
    if (Running())
        application.Pause();
    else
        application.Resume();
    ShowCheck(sender, application.RunState() == app::rsPaused);
}

void TCommandDispatcher::SelectPieces(bool all)
{
    if (!Running() || !window_.Application().Board())
        return;
    // The board's own keys: A selects every piece, D clears the selection.
    bool handled = false, changed = false;
    window_.Application().Board()->LayerKeyDown(all ? 'A' : 'D', 0, handled, changed);
}

void TCommandDispatcher::OpenDocument(const package::TScriptParameter& parameters)
{
    if (parameters.Count() != 1 || parameters.Items(0).kind != package::TScriptParam::kText)
        return;
    const QString target = QString::fromStdString(parameters.Items(0).AsText());
    const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath())
                                                : QUrl::fromUserInput(target);
    QDesktopServices::openUrl(url);
}

} // namespace shell
