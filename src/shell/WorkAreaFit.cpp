#include "shell/WorkAreaFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace shell {

namespace {

// How long a shown window may still get its frame, and how often it is looked for meanwhile.
constexpr int kFrameWaitMs = 5000;
constexpr int kFrameLookMs = 50;

} // namespace

TWorkAreaFit::TWorkAreaFit(QWidget& window) : QObject(&window), window_(window)
{
    look_.setInterval(kFrameLookMs);
    connect(&look_, &QTimer::timeout, this, [this] {
        if (Fit() || waited_.elapsed() > kFrameWaitMs)
            deleteLater();
    });
    window_.installEventFilter(this);
}

void TWorkAreaFit::Watch(QWidget& window)
{
    new TWorkAreaFit(window);
}

bool TWorkAreaFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_)
        return false;
    // The frame comes after the window is mapped and moves nothing the widget sees, nor need
    // anything be painted then: it is looked for until it is there, or the window has been
    // shown a while without one. A hidden window (a start-up question over it) is not waiting.
    if (event->type() == QEvent::Show) {
        waited_.start();
        look_.start();
    } else if (event->type() == QEvent::Hide) {
        look_.stop();
    }
    return false;
}

bool TWorkAreaFit::Fit()
{
    const QWindow* handle = window_.windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    if (frame.isNull())
        return false;
    QScreen* screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
    // A window the player has sized or moved meanwhile stays as the player left it.
    if (screen && window_.geometry() == screen->availableGeometry())
        window_.setGeometry(screen->availableGeometry().marginsRemoved(frame));
    return true;
}

} // namespace shell
