#pragma once

#include "shell/WindowParts.h"

#include <QPointer>

class QAction;

namespace shell {

class TBannerPlaces;

// The full-screen window styles: the whole screen without border or status bar, either with
// the toolbar and a clock item on it, or with a toolbar that slides over the top of the play
// area while the pointer rests there, uncovered and covered by the fading curtain.
class TFullScreen {
public:
    TFullScreen(const TWindowParts& parts, TBannerPlaces& banners);
    ~TFullScreen();

    void Enter(bool toolbarVisible);
    // Back to an ordinary window: the toolbar docked again, no clock item, no curtain handlers.
    void Leave();
    bool Sliding() const { return sliding_; }
    // The toolbar item that shows the clock text; none outside full screen.
    QAction* ClockItem() const { return clockItem_; }
    void ShowClock(const QString& text);

    // The puzzle application's curtain handlers of the sliding toolbar.
    void ShowToolbarCurtain();
    void HideToolbarCurtain();

private:
    void StartCurtain(int mode);

    const TWindowParts& parts_; // the window styles'
    TBannerPlaces& banners_;
    QPointer<QAction> clockItem_;
    bool sliding_ = false;
};

} // namespace shell
