#pragma once

#include <cstdint>

namespace shell {

// Where a game stands, as the player meets it. Clock, music, preview and board input follow
// it: only Playing lets the clock count and the board take input.
enum class TGameState : uint8_t {
    Stopped,   // no game, or the game was ended
    Choosing,  // a picture is being chosen or cut
    PageShown, // a page window lies over the game
    Playing,
    Paused,    // the player paused
    Covered,   // a modal window (a dialog, a question) is up
    Minimised, // the window is minimised or hidden
    Won,
    Lost,
};

enum class TGameEvent : uint8_t {
    Choose,       // a new game is being chosen and cut
    Start,        // the board is ready and the game runs
    Pause,        // the player pauses
    Resume,       // the player resumes
    PageOpened,
    PageClosed,
    ModalOpened,  // each opened is paired with one closed
    ModalClosed,
    Minimised,    // the window went out of sight
    Restored,
    Win,
    Lose,
    Stop,
};

// The one state of a game: what the game itself has reached (chosen, running, paused, won,
// lost, stopped) and what lies over it (a page, modal windows, a minimised window). A cover
// matters only while the game runs: it then shows as the state, the strongest first
// (Minimised, Covered, PageShown).
class TGameFlow {
public:
    void Handle(TGameEvent event);
    TGameState State() const;
    // The game clock counts and the board takes input only while the game is playable.
    bool ClockRunning() const { return State() == TGameState::Playing; }
    // The game has a board in play, running or paused by someone.
    bool InPlay() const { return game_ == TGameState::Playing || game_ == TGameState::Paused; }
    bool PausedByPlayer() const { return game_ == TGameState::Paused; }
    bool Covered() const { return modals_ > 0 || page_ || minimised_; }

private:
    TGameState game_ = TGameState::Stopped; // Stopped, Choosing, Playing, Paused, Won or Lost
    int modals_ = 0;
    bool page_ = false;
    bool minimised_ = false;
};

const char* NameOf(TGameState state);

} // namespace shell
