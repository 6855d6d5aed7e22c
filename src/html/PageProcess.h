#pragma once

#include "html/PageChannel.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>

#include <functional>

namespace html {

// One running page program, spoken to over its standard input and output. It shows one page
// window and ends once that window is gone, or when the game closes the channel (Close).
class TPageProcess : public QObject {
    Q_OBJECT
public:
    TPageProcess(const QString& program, QObject* parent = nullptr);
    // Closes the channel and waits a moment for the program to end; then it is killed.
    ~TPageProcess() override;

    void Send(const TPageMessage& message);
    // Asks the program to end: it closes its window and exits.
    void Close();
    // The window is gone (the program said so, or ended, or never started).
    bool Gone() const { return gone_; }

    // A message from the page program, other than "closed".
    std::function<void(const TPageMessage&)> OnMessage;

Q_SIGNALS:
    // Once, when the window is gone.
    void WindowGone();
    // Once, when the program has ended.
    void Ended();

private:
    void Read();
    void SetGone();

    QProcess process_;
    QByteArray received_;
    bool gone_ = false;
};

// Runs until the page of process is gone, keeping the player's pointer and keys away from the
// game's own windows meanwhile, as a modal window of the game's would.
void WaitUntilGone(TPageProcess& process);

} // namespace html
