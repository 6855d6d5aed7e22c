/*
 * Switches the main window into and out of full screen using the shared window parts. Enter hides
 * the status bar, drops the frame, fills the screen and adds a fresh clock action. It then either
 * shows the docked toolbar or moves it onto the play area, hidden, and hooks the application's
 * curtain countdown to slide it in and out. Each slide copies the engine's surface under the
 * toolbar into the curtain, and the Finished connection hides the toolbar when a Cover ends. Leave
 * removes the clock action and the hooks, and docks a sliding toolbar again.
 */
#include "shell/FullScreen.h"

#include "app/PzCustomJigsawApplication.h"
#include "gui/PzGR32GraphicEngine.h"
#include "shell/Banners.h"
#include "shell/PlayAreaHost.h"
#include "shell/WindowStyles.h"
#include "shell/dialogs/FmCurtain.h"

#include <QAction>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace shell {

TFullScreen::TFullScreen(const TWindowParts& parts, TBannerPlaces& banners) : parts_(parts), banners_(banners)
{
    // The toolbar stays shown through the Cover fade and is hidden only at its end; a finished
    // Reveal leaves it shown.
    QObject::connect(&parts_.curtain, &TfmCurtain::Finished, &parts_.window, [this] {
        // Covering ends with the toolbar gone behind the old picture.
        if (parts_.curtain.Mode() == TfmCurtain::Cover)
            parts_.toolbar.hide();
    });
}

TFullScreen::~TFullScreen() = default;

void TFullScreen::Enter(bool toolbarVisible)
{
    parts_.window.statusBar()->hide();
    SetFrameless(parts_.window, true);
    // A window not yet on a screen uses the primary screen; with neither, the geometry stays as it
    // was.
    QScreen* screen = parts_.window.screen() ? parts_.window.screen() : QGuiApplication::primaryScreen();
    if (screen)
        parts_.window.setGeometry(screen->geometry());
    LayOutNow(parts_.window);

    banners_.Show(0);
    // Deleting through the QPointer removes a clock action left by an earlier Enter; when it is
    // null the delete does nothing.
    delete clockItem_.data();
    clockItem_ = parts_.toolbar.addAction(QString());
    clockItem_->setObjectName(QStringLiteral("ClockItem"));

    QToolBar& toolbar = parts_.toolbar;
    app::TCurtainCountdown& curtain = parts_.application.Curtain();
    curtain.Reset();
    sliding_ = !toolbarVisible;
    if (toolbarVisible) {
        toolbar.show();
        curtain.OnShow = nullptr;
        curtain.OnHide = nullptr;
    } else {
        // Over the top of the play area, shown only while the pointer rests there.
        parts_.window.removeToolBar(&toolbar);
        // A child of the play area rather than a docked toolbar, it sits at the play area's top
        // with its preferred height.
        toolbar.setParent(&parts_.playArea);
        toolbar.setGeometry(0, 0, parts_.playArea.width(), toolbar.sizeHint().height());
        toolbar.hide();
        // The handlers capture this; Leave clears them.
        curtain.OnShow = [this] { ShowToolbarCurtain(); };
        curtain.OnHide = [this] { HideToolbarCurtain(); };
    }
    LayOutNow(parts_.window);
    gui::TPzGR32GraphicEngine& engine = parts_.engine;
    engine.SetAlign(platform::TAlign::Client);
    // The engine is sized after the second layout, so it fills the play area with the toolbar in
    // its final place.
    engine.SetSize(parts_.playArea.width(), parts_.playArea.height());
}

void TFullScreen::Leave()
{
    // A null QPointer makes this harmless, for example when Leave runs twice.
    delete clockItem_.data();
    app::TCurtainCountdown& curtain = parts_.application.Curtain();
    curtain.OnShow = nullptr;
    curtain.OnHide = nullptr;
    curtain.Reset();
    if (sliding_) {
        // Docking again undoes the move onto the play area; clearing sliding_ makes a second Leave
        // skip this.
        parts_.window.addToolBar(Qt::TopToolBarArea, &parts_.toolbar);
        sliding_ = false;
    }
}

void TFullScreen::ShowClock(const QString& text)
{
    if (clockItem_)
        clockItem_->setText(text);
}

void TFullScreen::ShowToolbarCurtain()
{
    QToolBar& toolbar = parts_.toolbar;
    // Set again because the play area may have changed width since Enter.
    toolbar.setGeometry(0, 0, parts_.playArea.width(), toolbar.sizeHint().height());
    toolbar.show();
    // Raised above the play area's other children so it is not drawn under the game.
    toolbar.raise();
    StartCurtain(TfmCurtain::Reveal);
}

void TFullScreen::HideToolbarCurtain()
{
    StartCurtain(TfmCurtain::Cover);
}

// The curtain shows what the play area had under the toolbar and fades in the given way.
void TFullScreen::StartCurtain(int mode)
{
    QToolBar& toolbar = parts_.toolbar;
    graphics::TBitmap32 fallback;
    graphics::TBitmap32& buffer = parts_.engine.GetSurfaceBitmap(fallback);
    graphics::TBitmap32 image;
    // Copies the strip the toolbar covers; for a 1920 by 32 toolbar that is the surface's top 32
    // rows across its full width.
    image.CopyFrom(buffer, {0, 0, toolbar.width(), toolbar.height()});
    TfmCurtain& curtain = parts_.curtain;
    curtain.SetImage(image);
    // The curtain is placed in global coordinates at the play area's top-left corner, where the
    // toolbar sits.
    curtain.move(parts_.playArea.mapToGlobal(QPoint(0, 0)));
    curtain.SetMode(static_cast<TfmCurtain::TMode>(mode));
    curtain.Start();
}

} // namespace shell
