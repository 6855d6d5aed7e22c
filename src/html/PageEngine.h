#pragma once

#include "html/PageValues.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace html {

class TPageProcess;

// The game's window onto its HTML pages (TfrmHTML). Each page shows in a page process of its
// own, started when the page is shown and ended when it is hidden or closed: the game itself
// never loads the web engine, and a game in play keeps no browser process alive.
class TPageWindow {
public:
    // owner: the game's window, which the page stays above.
    TPageWindow(QString program, QWidget* owner, QString pageFolder);
    ~TPageWindow();

    // The show-page command: "page" or "page,width,height". A bad width or height raises
    // EConvertError, a name outside the page folder ERefusedPage, before anything starts.
    // Modal blocks until the page is closed or ended by EndModal.
    void ShowPage(const std::string& text, const TPageValues& values, bool modal);
    // Ends a page shown modally with OK; a page shown without blocking stays.
    void EndModal();
    void Hide();
    bool Shown() const;

    // Raised when a page comes up (shown, and whether modal) and when it is gone.
    std::function<void(bool shown, bool modal)> OnShownChanged;

private:
    void Ended();

    QString program_;
    QWidget* owner_;
    QString pageFolder_;
    QObject processes_;       // the current page process and any still ending
    TPageProcess* current_ = nullptr; // a child of processes_
    bool modal_ = false;
};

// What the player uses of the pages: page windows and the high-score name entry page.
class TPageEngine {
public:
    explicit TPageEngine(QString program) : program_(std::move(program)) {}

    std::unique_ptr<TPageWindow> CreateWindow(QWidget* owner, const QString& pageFolder) const;
    // page is a full path; the name typed into the entry form, nothing when it was closed.
    // Blocks until the entry page is gone.
    std::optional<std::string> EnterHighScoreName(QWidget* owner, const QString& page, QSize size,
                                                  const TPageValues& values) const;

private:
    QString program_;
};

// The page engine, once its page program has been found; nullptr when it cannot be, and error
// then says why (the same answer on every later call).
TPageEngine* LoadPageEngine(QString& error);

} // namespace html
