#include "services/PzThreadTimer.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace services {

// Shared by the timer, its worker thread and the ticks posted to the main thread, so that a
// tick still queued when the timer is destroyed finds it gone instead of a dangling pointer.
struct TPzCustomThreadTimer::Worker {
    std::mutex mutex;
    std::condition_variable changed;
    uint32_t interval = 1000;
    bool running = false;     // enabled, and the interval allows ticking
    bool wake = false;        // auto-reset wake-up event: restarts the period
    bool tickPending = false; // a tick is with the main thread
    bool terminated = false;
    TPzCustomThreadTimer* timer = nullptr; // main thread only; none once destroyed
    TThreadPriority priority = TThreadPriority::Normal;
    std::unique_ptr<QThread> thread;

    void Run(const std::shared_ptr<Worker>& self);
    void Deliver();
};

void TPzCustomThreadTimer::Worker::Run(const std::shared_ptr<Worker>& self)
{
    std::unique_lock lock(mutex);
    while (!terminated) {
        if (!running) {
            changed.wait(lock, [&] { return running || terminated; });
            continue;
        }
        const bool signalled = changed.wait_for(lock, std::chrono::milliseconds(interval),
                                                [&] { return wake || terminated || !running; });
        if (signalled) {
            wake = false;
            continue;
        }
        tickPending = true;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self] { self->Deliver(); },
                                  Qt::QueuedConnection);
        changed.wait(lock, [&] { return !tickPending || terminated; });
    }
}

void TPzCustomThreadTimer::Worker::Deliver()
{
    if (timer && timer->enabled_ && timer->OnTimer)
        timer->OnTimer(timer); // may disable or even destroy the timer
    std::lock_guard lock(mutex);
    tickPending = false;
    changed.notify_all();
}

TPzCustomThreadTimer::TPzCustomThreadTimer() : worker_(std::make_shared<Worker>())
{
    Q_ASSERT(QCoreApplication::instance());
    worker_->timer = this;
    worker_->thread.reset(QThread::create([w = worker_.get(), self = std::weak_ptr<Worker>(worker_)] {
        if (auto shared = self.lock())
            w->Run(shared);
    }));
    worker_->thread->start();
}

TPzCustomThreadTimer::~TPzCustomThreadTimer()
{
    {
        std::lock_guard lock(worker_->mutex);
        worker_->timer = nullptr;
        worker_->terminated = true;
        worker_->changed.notify_all();
    }
    worker_->thread->wait();
}

void TPzCustomThreadTimer::UpdateRunning()
{
    std::lock_guard lock(worker_->mutex);
    const bool run = enabled_ && (worker_->interval > 0 || allowZero_);
    if (run && !worker_->running)
        worker_->wake = true;
    worker_->running = run;
    worker_->changed.notify_all();
}

void TPzCustomThreadTimer::SetAllowZero(bool allow)
{
    allowZero_ = allow;
    UpdateRunning();
}

void TPzCustomThreadTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    UpdateRunning();
}

uint32_t TPzCustomThreadTimer::Interval() const
{
    std::lock_guard lock(worker_->mutex);
    return worker_->interval;
}

void TPzCustomThreadTimer::SetInterval(uint32_t milliseconds)
{
    if (milliseconds == Interval())
        return;
    const bool wasEnabled = enabled_;
    SetEnabled(false);
    {
        std::lock_guard lock(worker_->mutex);
        worker_->interval = milliseconds;
    }
    SetEnabled(wasEnabled); // restarts the waiting period
}

TThreadPriority TPzCustomThreadTimer::ThreadPriority() const
{
    return worker_->priority;
}

void TPzCustomThreadTimer::SetThreadPriority(TThreadPriority priority)
{
    worker_->priority = priority;
    worker_->thread->setPriority(static_cast<QThread::Priority>(static_cast<int>(priority)));
}

} // namespace services
