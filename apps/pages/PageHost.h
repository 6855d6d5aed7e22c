#pragma once

#include "html/PageChannel.h"

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QWindow>

#include <memory>

namespace html {
class TfrmHTML;
class THighScoreEntry;
} // namespace html

namespace pages {

// The page program's side of the channel: it reads the game's messages from one descriptor,
// shows the one page (or name entry) asked for, writes the clicked commands back on the
// other, and ends the program when the window is gone or the game closes the channel.
class TPageHost : public QObject {
public:
    TPageHost(int input, int output);
    ~TPageHost() override;

private:
    void Readable();
    void Handle(const html::TPageMessage& message);
    void ShowPage(const QVariantList& args);
    void EnterName(const QVariantList& args);
    // Keeps window above the game's window, and modal to it when asked.
    void StayAbove(QWidget& window, qulonglong parent, bool modal);
    void Send(const html::TPageMessage& message);
    void Finish();

    int output_;
    QSocketNotifier notifier_;
    QByteArray received_;
    std::unique_ptr<QWindow> parent_;
    std::unique_ptr<html::THighScoreEntry> entry_;
    std::unique_ptr<html::TfrmHTML> window_;
    bool finished_ = false;
};

} // namespace pages
