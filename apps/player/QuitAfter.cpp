/*
 * Starts a single-shot precise timer; when it fires, the deadline is marked due and the event loop
 * exits with code 0.
 */
#include "QuitAfter.h"

#include <QCoreApplication>

namespace player {

TQuitAfter::TQuitAfter(double seconds)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        due_ = true;
        QCoreApplication::exit(0);
    });
    timer_.start(static_cast<int>(seconds * 1000));
}

} // namespace player
