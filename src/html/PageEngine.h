#pragma once

#include "html/PageValues.h"

#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace html {

// A window that shows the game's HTML pages (TfrmHTML).
class TPageWindow {
public:
    virtual ~TPageWindow() = default;
    // The show-page command: "page" or "page,width,height"; raises EConvertError for a bad
    // width or height. Modal blocks until the page is closed or ended by EndModal.
    virtual void ShowPage(const std::string& text, const TPageValues& values, bool modal) = 0;
    virtual void EndModal() = 0;
    virtual void Hide() = 0;
    virtual bool Shown() const = 0;
};

// What the page engine offers the player: page windows and the high-score name entry page.
class TPageEngine {
public:
    virtual ~TPageEngine() = default;
    virtual std::unique_ptr<TPageWindow> CreateWindow(QWidget* owner, const QString& pageFolder) = 0;
    // page is a full path; the name typed into the entry form, nothing when it was closed.
    virtual std::optional<std::string> EnterHighScoreName(const QString& page, QSize size,
                                                          const TPageValues& values) = 0;
};

// The page engine. It runs on Qt WebEngine, which is large: the player loads it the first time
// a page is shown, so a game without pages never loads the browser. nullptr when it cannot be
// loaded; error then says why (the same answer on every later call).
TPageEngine* LoadPageEngine(QString& error);

} // namespace html
