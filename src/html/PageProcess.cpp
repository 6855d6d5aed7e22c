#include "html/PageProcess.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>

#include <cstdio>
#include <exception>

namespace html {

namespace {

constexpr int kEndWaitMs = 3000;

// Swallows user input to the game's windows while it lives, except while a modal window of the
// game's own is up (a message box a page's command opened): the toolkit blocks the others then.
class TInputBlock : public QObject {
public:
    TInputBlock() { QCoreApplication::instance()->installEventFilter(this); }
    ~TInputBlock() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (QApplication::activeModalWidget())
            return false;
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
        const QPointer<TPageProcess> self(this);
        Read();
        if (!self)
            return;
        SetGone();
        Q_EMIT Ended();
    });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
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
    SetGone();
}

void TPageProcess::Read()
{
    received_ += process_.readAllStandardOutput();
    // A command may open a modal window of the game's, in whose loop this object can end.
    const QPointer<TPageProcess> self(this);
    try {
        while (const auto message = TakePageMessage(received_)) {
            if (message->kind == page_message::kClosed) {
                SetGone();
            } else if (OnMessage && !gone_) {
                const auto handle = OnMessage;
                handle(*message);
                if (!self)
                    return;
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "The page program is ended: %s\n", error.what());
        received_.clear();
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
