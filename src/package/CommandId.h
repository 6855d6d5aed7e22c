#pragma once

#include <cstdint>

namespace package {

// The numbered commands of script items: what toolbar and menu items, skin buttons, banners,
// package actions and page links ask the game to do. The numbers are the package format's.
enum class TCommandId : int32_t {
    ClosePage = -1, // handled by the page window itself
    None = 0,
    OpenGame = 1,
    SaveGame = 2,
    Exit = 3,
    Help = 4,
    About = 5,
    Preview = 6,
    AutoSolve = 7,
    Sound = 8,
    SelectSkin = 9,
    Hint = 10,
    OpenHidden = 11,
    HighScores = 12,
    ShowPage = 13,
    PlayPicture = 14,
    NewGame = 15,
    ExitNoConfirm = 16,
    Open = 17,
    PlayAgain = 18, // a marker: as the first item of the win action it asks "Play again?"
    AutoSolveNoConfirm = 19,
    Freeze = 20,
    SavePicture = 21,
    MakeGame = 22,
    Difficulty = 23,
    Pause = 24,
    SelectAll = 25,
    SelectNone = 26,
    Ghost = 27,
    EdgesOnly = 28,
    PlayOwnPicture = 29, // a picture file of the player's, cut by a count the player picks
};

// The number a script item stores.
constexpr int32_t Id(TCommandId command)
{
    return static_cast<int32_t>(command);
}

} // namespace package
