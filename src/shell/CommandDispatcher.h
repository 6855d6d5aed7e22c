#pragma once

#include "package/CommandId.h"
#include "package/ScriptParameter.h"
#include "shell/ShellContext.h"

#include <QObject>

#include <cstdint>

namespace shell {

class TGameSession;
class TWindowStyles;

// The numbered commands every toolbar and menu item, skin button, banner, package action and
// HTML link ends in. The program installs Execute as the process-wide script-command hook.
class TCommandDispatcher {
public:
    using THandler = void (TCommandDispatcher::*)(QObject* sender, const package::TScriptParameter& parameters);
    struct TEntry {
        package::TCommandId id;
        bool needsRunningGame; // does nothing unless the game is running
        THandler handler;
    };

    TCommandDispatcher(const TShellContext& context, TGameSession& session, TWindowStyles& styles)
        : context_(context), session_(session), styles_(styles)
    {
    }

    // The command of the table, then a page shown modally ends when a command asked for it.
    void Execute(QObject* sender, int32_t command, const package::TScriptParameter& parameters);
    // The command of the table alone.
    void Run(QObject* sender, int32_t command, const package::TScriptParameter& parameters);
    // The table's entry of a number; none for 0, the play-again marker and unknown numbers.
    static const TEntry* Find(int32_t command);

private:
    bool Running() const;
    void OpenGame(QObject*, const package::TScriptParameter&);
    void SaveGame(QObject*, const package::TScriptParameter&);
    void Exit(QObject*, const package::TScriptParameter&);
    void Help(QObject*, const package::TScriptParameter&);
    void About(QObject*, const package::TScriptParameter&);
    void TogglePreview(QObject*, const package::TScriptParameter&);
    void AutoSolve(QObject*, const package::TScriptParameter&);
    void ToggleSound(QObject* sender, const package::TScriptParameter&);
    void SelectSkin(QObject*, const package::TScriptParameter&);
    void Hint(QObject*, const package::TScriptParameter&);
    void OpenHidden(QObject*, const package::TScriptParameter& parameters);
    void HighScores(QObject*, const package::TScriptParameter&);
    void ShowPage(QObject*, const package::TScriptParameter& parameters);
    void PlayPicture(QObject*, const package::TScriptParameter& parameters);
    void NewGame(QObject*, const package::TScriptParameter&);
    void ExitNoConfirm(QObject*, const package::TScriptParameter&);
    void Open(QObject*, const package::TScriptParameter& parameters);
    void AutoSolveNoConfirm(QObject*, const package::TScriptParameter&);
    void ToggleFreeze(QObject* sender, const package::TScriptParameter&);
    void SavePicture(QObject*, const package::TScriptParameter&);
    void MakeGame(QObject*, const package::TScriptParameter&);
    void Difficulty(QObject*, const package::TScriptParameter&);
    void TogglePause(QObject* sender, const package::TScriptParameter&);
    void SelectAll(QObject*, const package::TScriptParameter&);
    void SelectNone(QObject*, const package::TScriptParameter&);
    void ToggleGhost(QObject* sender, const package::TScriptParameter&);
    void ToggleEdgesOnly(QObject* sender, const package::TScriptParameter&);
    void PlayOwnPicture(QObject*, const package::TScriptParameter&);

    TShellContext context_;
    TGameSession& session_;
    TWindowStyles& styles_;
};

} // namespace shell
