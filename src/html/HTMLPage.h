#pragma once

#include <QString>
#include <QWebEnginePage>
#include <QWebEngineScript>

class QWebChannel;

namespace html {

class THTMLEventSink;
class TPageGuard;
class TPageReport;

// The browser page of a page window: loads only "about:blank" and the files of the game's page
// folder (the guard decides), shows the "Error Loading" page for anything else, and runs the
// page script in a world of its own so a page's scripts cannot reach the game's channel.
class THTMLPage : public QWebEnginePage {
    Q_OBJECT
public:
    static constexpr int kScriptWorld = QWebEngineScript::ApplicationWorld;

    // The profile carries the guard as its request interceptor; both outlive the page.
    THTMLPage(THTMLEventSink& sink, TPageReport& report, const TPageGuard& guard,
              QWebEngineProfile* profile, QObject* parent);

    // Runs script in the page script's world.
    void RunScript(const QString& script);

    static QString ErrorPageHtml(const QString& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    void ShowErrorPage(const QString& url);

    const TPageGuard& guard_;
    QWebChannel* channel_;
    bool errorPagePending_ = false;
};

} // namespace html
