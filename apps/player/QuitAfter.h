#pragma once

#include <QTimer>

namespace player {

// --quit-after: ends the program a given time after it started, whatever is open then (the
// game, the picture chooser, a message box, a page shown modally). When the time comes it
// ends every event loop that runs, and every one started later returns at once, so the
// windows' own code unwinds; main() then returns instead of entering its event loop.
class TQuitAfter {
public:
    explicit TQuitAfter(double seconds);

    // The time has come: the program ends with exit code 0.
    bool Due() const { return due_; }

private:
    QTimer timer_;
    bool due_ = false;
};

} // namespace player
