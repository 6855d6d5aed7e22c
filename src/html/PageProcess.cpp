/*
 * Runs the page program as a child and exchanges length-framed messages over its standard input
 * and output. Read passes incoming messages to OnMessage until the window is gone. WindowGone
 * fires once: on a "closed" message, on Close, or when the process ends or fails to start.
 * WaitUntilGone spins a nested event loop on WindowGone while user input to the game is dropped.
 */
#include "html/PageProcess.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

#include <cstdio>
#include <exception>

namespace html {

namespace {

// Each of the destructor's two waits uses this, so it can block up to six seconds.
constexpr int kEndWaitMs = 3000;

// Swallows user input to every window of the game while it lives.
class TInputBlock : public QObject {
public:
    TInputBlock() { QCoreApplication::instance()->installEventFilter(this); }
    ~TInputBlock() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    // Installed on the application, it sees every object's events; returning true drops the input
    // ones.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: return true;
        default: return false;
        }
    }
};

} // namespace

TPageProcess::TPageProcess(const QString& program, QObject* parent) : QObject(parent)
{
    // The page program's own notes (and the browser's) go where the game's go.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&process_, &QProcess::readyReadStandardOutput, this, &TPageProcess::Read);
    connect(&process_, &QProcess::finished, this, [this] {
        // Drains the pipe before announcing the end, so a last name or command is not lost.
        Read();
        SetGone();
        Q_EMIT Ended();
    });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A crash also ends in finished, which handles it; a failed start never emits finished.
        if (error != QProcess::FailedToStart)
            return;
        std::fprintf(stderr, "The page program %s did not start: %s\n", qPrintable(process_.program()),
                     qPrintable(process_.errorString()));
        SetGone();
        Q_EMIT Ended();
    });
    process_.start(program, {}, QIODevice::ReadWrite | QIODevice::Unbuffered);
}

TPageProcess::~TPageProcess()
{
    // Disconnected first, so the waits below cannot run the handlers above on an object being
    // destroyed.
    disconnect(&process_, nullptr, this, nullptr);
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.closeWriteChannel();
    if (!process_.waitForFinished(kEndWaitMs)) {
        process_.kill();
        process_.waitForFinished(kEndWaitMs);
    }
}

void TPageProcess::Send(const TPageMessage& message)
{
    if (process_.state() != QProcess::NotRunning)
        process_.write(EncodePageMessage(message));
}

void TPageProcess::Close()
{
    if (process_.state() != QProcess::NotRunning)
        process_.closeWriteChannel();
    // Marked gone at once, so WaitUntilGone returns while the program still ends by itself.
    SetGone();
}

void TPageProcess::Read()
{
    received_ += process_.readAllStandardOutput();
    try {
        while (const auto message = TakePageMessage(received_)) {
            if (message->kind == page_message::kClosed)
                SetGone();
            else if (OnMessage && !gone_)
                OnMessage(*message);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "The page program is ended: %s\n", error.what());
        received_.clear();
        // Killing the process leads to finished, which then reports it gone and ended.
        process_.kill();
    }
}

void TPageProcess::SetGone()
{
    if (gone_)
        return;
    gone_ = true;
    Q_EMIT WindowGone();
}

void WaitUntilGone(TPageProcess& process)
{
    if (process.Gone())
        return;
    TInputBlock block;
    QEventLoop loop;
    QObject::connect(&process, &TPageProcess::WindowGone, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace html
