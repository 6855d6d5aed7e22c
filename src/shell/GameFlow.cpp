/*
 * Handle folds each event into four pieces of state: the game's own stage, a page flag, a count of
 * modal windows and a minimised flag. Choose, Start and Stop set the stage from anywhere. Pause
 * and Resume act only between Playing and Paused, and Win and Lose only while InPlay. State
 * reports the stage unless it is Playing, in which case a cover takes its place.
 */
#include "shell/GameFlow.h"

namespace shell {

void TGameFlow::Handle(TGameEvent event)
{
    switch (event) {
    case TGameEvent::Choose: game_ = TGameState::Choosing; break;
    case TGameEvent::Start: game_ = TGameState::Playing; break;
    case TGameEvent::Pause:
        // Pausing a game that is not running is ignored, for example while Choosing.
        if (game_ == TGameState::Playing)
            game_ = TGameState::Paused;
        break;
    case TGameEvent::Resume:
        if (game_ == TGameState::Paused)
            game_ = TGameState::Playing;
        break;
    case TGameEvent::PageOpened: page_ = true; break;
    case TGameEvent::PageClosed: page_ = false; break;
    case TGameEvent::ModalOpened: ++modals_; break;
    case TGameEvent::ModalClosed:
        // An unmatched close cannot drive the count below zero.
        if (modals_ > 0)
            --modals_;
        break;
    case TGameEvent::Minimised: minimised_ = true; break;
    case TGameEvent::Restored: minimised_ = false; break;
    case TGameEvent::Win:
        // A game already Won ignores a later Lose, because Won is not InPlay.
        if (InPlay())
            game_ = TGameState::Won;
        break;
    case TGameEvent::Lose:
        if (InPlay())
            game_ = TGameState::Lost;
        break;
    case TGameEvent::Stop: game_ = TGameState::Stopped; break;
    }
}

TGameState TGameFlow::State() const
{
    // Covers that change while Paused are still recorded. A game paused with a modal open becomes
    // Covered on Resume.
    if (game_ != TGameState::Playing)
        return game_;
    if (minimised_)
        return TGameState::Minimised;
    if (modals_ > 0)
        return TGameState::Covered;
    if (page_)
        return TGameState::PageShown;
    return TGameState::Playing;
}

const char* NameOf(TGameState state)
{
    switch (state) {
    case TGameState::Stopped: return "Stopped";
    case TGameState::Choosing: return "Choosing";
    case TGameState::PageShown: return "PageShown";
    case TGameState::Playing: return "Playing";
    case TGameState::Paused: return "Paused";
    case TGameState::Covered: return "Covered";
    case TGameState::Minimised: return "Minimised";
    case TGameState::Won: return "Won";
    case TGameState::Lost: return "Lost";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

} // namespace shell
