#pragma once

#include <Qt>

namespace app {

// What the puzzle application asks of the window it plays in. The window implements it; an
// application without a host (tools, tests) simply does without.
class TApplicationHost {
public:
    virtual ~TApplicationHost() = default;
    // Closes the main window once the current event is handled (as a close box would).
    virtual void CloseMainWindow() = 0;
    virtual void SetPlayAreaCursor(Qt::CursorShape shape) = 0;
    // Gives the keyboard to the play area.
    virtual void FocusPlayArea() = 0;
};

} // namespace app
