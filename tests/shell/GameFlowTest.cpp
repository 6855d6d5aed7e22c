// The game's one state: a table of events and the state and clock that follow each.
#include "shell/GameFlow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using shell::TGameEvent;
using shell::TGameFlow;
using shell::TGameState;

struct Step {
    TGameEvent event;
    TGameState state;
    bool clock;
};

// Each story runs on a fresh TGameFlow, so no state carries over from one story to the next. It
// first checks that the flow starts out Stopped, then feeds the events in order and checks the
// state and clock after each one.
void Play(const char* story, const std::vector<Step>& steps)
{
    SCOPED_TRACE(story);
    TGameFlow flow;
    EXPECT_EQ(flow.State(), TGameState::Stopped);
    int n = 0;
    for (const Step& step : steps) {
        // The post-increment makes the first step show up in a failure trace as 0, matching its
        // place in the vector.
        SCOPED_TRACE(n++);
        flow.Handle(step.event);
        // States are compared through NameOf rather than as enum values, so a failure prints
        // readable names.
        EXPECT_STREQ(shell::NameOf(flow.State()), shell::NameOf(step.state));
        EXPECT_EQ(flow.ClockRunning(), step.clock);
    }
}

using E = TGameEvent;
using S = TGameState;

TEST(GameFlow, TheClockCountsOnlyWhileTheBoardIsVisibleAndPlayable)
{
    Play("a welcome page over the first game",
         {{E::Choose, S::Choosing, false},
          {E::PageOpened, S::Choosing, false},
          {E::Start, S::PageShown, false},
          {E::PageClosed, S::Playing, true}});
    Play("minimised, then a dialog while minimised",
         {{E::Start, S::Playing, true},
          {E::Minimised, S::Minimised, false},
          {E::ModalOpened, S::Minimised, false},
          {E::Restored, S::Covered, false},
          {E::ModalClosed, S::Playing, true}});
    // Nested modal windows are counted. Only the close that matches the first open brings back
    // Playing, and a close beyond that count is ignored.
    Play("nested modal windows: the about card, then the quit question over it",
         {{E::Start, S::Playing, true},
          {E::ModalOpened, S::Covered, false},
          {E::ModalOpened, S::Covered, false},
          {E::ModalClosed, S::Covered, false},
          {E::ModalClosed, S::Playing, true},
          {E::ModalClosed, S::Playing, true}}); // an unpaired close changes nothing
    // Closing a dialog returns the flow to the player's own pause, not to Playing. Only Resume
    // restarts the clock, and a second Resume while playing has no effect.
    Play("the player's pause outlasts a dialog",
         {{E::Start, S::Playing, true},
          {E::Pause, S::Paused, false},
          {E::ModalOpened, S::Paused, false},
          {E::ModalClosed, S::Paused, false},
          {E::Resume, S::Playing, true},
          {E::Resume, S::Playing, true}});
    Play("a win stops the clock for good; the dialogs after it change nothing",
         {{E::Start, S::Playing, true},
          {E::Win, S::Won, false},
          {E::ModalOpened, S::Won, false},
          {E::ModalClosed, S::Won, false},
          {E::Resume, S::Won, false},
          {E::Pause, S::Won, false}});
    Play("a count-down lost, then a new game",
         {{E::Start, S::Playing, true},
          {E::Lose, S::Lost, false},
          {E::Choose, S::Choosing, false},
          {E::Start, S::Playing, true}});
    // Win from Stopped and Lose from Choosing both leave the state as it was.
    Play("a win or loss needs a game in play",
         {{E::Win, S::Stopped, false}, {E::Choose, S::Choosing, false}, {E::Lose, S::Choosing, false}});
    Play("a paused game can be won by a solve from a page",
         {{E::Start, S::Playing, true}, {E::Pause, S::Paused, false}, {E::Win, S::Won, false}});
    // Stop while covered is final here. The later ModalClosed does not bring back Playing.
    Play("stopped behind the quit question",
         {{E::Start, S::Playing, true},
          {E::ModalOpened, S::Covered, false},
          {E::Stop, S::Stopped, false},
          {E::ModalClosed, S::Stopped, false}});
}

} // namespace
