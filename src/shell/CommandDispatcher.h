#pragma once

#include "package/ScriptParameter.h"

#include <QObject>

#include <cstdint>

namespace shell {

class TfrmMain;

// The numbered commands every toolbar and menu item, skin button, banner, package action and
// HTML link ends in. The program installs Execute as the process-wide script-command hook.
class TCommandDispatcher {
public:
    enum TCommand : int32_t {
        cmOpenGame = 1,
        cmSaveGame = 2,
        cmExit = 3,
        cmHelp = 4,
        cmAbout = 5,
        cmPreview = 6,
        cmAutoSolve = 7,
        cmSound = 8,
        cmSelectSkin = 9,
        cmHint = 10,
        cmOpenHidden = 11,
        cmHighScores = 12,
        cmShowPage = 13,
        cmPlayPicture = 14,
        cmNewGame = 15,
        cmExitNoConfirm = 16,
        cmOpen = 17,
        cmPlayAgain = 18,
        cmAutoSolveNoConfirm = 19,
        cmFreeze = 20,
        cmSavePicture = 21,
        cmMakeGame = 22,
        cmDifficulty = 23,
        cmPause = 24,
        cmSelectAll = 25,
        cmSelectNone = 26,
        cmGhost = 27,
        cmEdgesOnly = 28,
    };

    explicit TCommandDispatcher(TfrmMain& window) : window_(window) {}

    void Execute(QObject* sender, int32_t command, const package::TScriptParameter& parameters);

private:
    bool Running() const;
    void Run(QObject* sender, int32_t command, const package::TScriptParameter& parameters);
    void TogglePreview();
    void ToggleSound(QObject* sender);
    void ToggleFreeze(QObject* sender);
    void TogglePause(QObject* sender);
    void SelectPieces(bool all);
    void OpenDocument(const package::TScriptParameter& parameters);

    TfrmMain& window_;
};

} // namespace shell
