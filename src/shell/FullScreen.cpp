#include "shell/FullScreen.h"

#include "app/PzCustomJigsawApplication.h"
#include "gui/PzGR32GraphicEngine.h"
#include "shell/Banners.h"
#include "shell/MainWindow.h"
#include "shell/PlayAreaHost.h"
#include "shell/WindowStyles.h"
#include "shell/dialogs/FmCurtain.h"

#include <QAction>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace shell {

TFullScreen::TFullScreen(TfrmMain& window) : window_(window)
{
    QObject::connect(&window_.Curtain(), &TfmCurtain::Finished, &window_, [this] {
        // Covering ends with the toolbar gone behind the old picture.
        if (window_.Curtain().Mode() == TfmCurtain::Cover)
            window_.Toolbar().hide();
    });
}

TFullScreen::~TFullScreen() = default;

void TFullScreen::Enter(bool toolbarVisible)
{
    window_.statusBar()->hide();
    SetFrameless(window_, true);
    QScreen* screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
    if (screen)
        window_.setGeometry(screen->geometry());
    window_.LayOutNow();

    window_.Banners().Show(0);
    delete clockItem_.data();
    clockItem_ = window_.Toolbar().addAction(QString());
    clockItem_->setObjectName(QStringLiteral("ClockItem"));

    QToolBar& toolbar = window_.Toolbar();
    app::TCurtainCountdown& curtain = window_.Application().Curtain();
    curtain.Reset();
    sliding_ = !toolbarVisible;
    if (toolbarVisible) {
        toolbar.show();
        curtain.OnShow = nullptr;
        curtain.OnHide = nullptr;
    } else {
        // Over the top of the play area, shown only while the pointer rests there.
        window_.removeToolBar(&toolbar);
        toolbar.setParent(&window_.PlayArea());
        toolbar.setGeometry(0, 0, window_.PlayArea().width(), toolbar.sizeHint().height());
        toolbar.hide();
        curtain.OnShow = [this] { ShowToolbarCurtain(); };
        curtain.OnHide = [this] { HideToolbarCurtain(); };
    }
    window_.LayOutNow();
    gui::TPzGR32GraphicEngine& engine = window_.Engine();
    engine.SetAlign(platform::TAlign::Client);
    engine.SetSize(window_.PlayArea().width(), window_.PlayArea().height());
}

void TFullScreen::Leave()
{
    delete clockItem_.data();
    app::TCurtainCountdown& curtain = window_.Application().Curtain();
    curtain.OnShow = nullptr;
    curtain.OnHide = nullptr;
    curtain.Reset();
    if (sliding_) {
        window_.addToolBar(Qt::TopToolBarArea, &window_.Toolbar());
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
    QToolBar& toolbar = window_.Toolbar();
    toolbar.setGeometry(0, 0, window_.PlayArea().width(), toolbar.sizeHint().height());
    toolbar.show();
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
    QToolBar& toolbar = window_.Toolbar();
    graphics::TBitmap32 fallback;
    graphics::TBitmap32& buffer = window_.Engine().GetSurfaceBitmap(fallback);
    graphics::TBitmap32 image;
    image.CopyFrom(buffer, {0, 0, toolbar.width(), toolbar.height()});
    TfmCurtain& curtain = window_.Curtain();
    curtain.SetImage(image);
    curtain.move(window_.PlayArea().mapToGlobal(QPoint(0, 0)));
    curtain.SetMode(static_cast<TfmCurtain::TMode>(mode));
    curtain.Start();
}

} // namespace shell
