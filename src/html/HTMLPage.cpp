#include "html/HTMLPage.h"

#include "html/HTMLEventSink.h"
#include "html/PageGuard.h"
#include "html/PageReport.h"
#include "html/PageScript.h"

#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace html {

THTMLPage::THTMLPage(THTMLEventSink& sink, TPageReport& report, const TPageGuard& guard,
                     QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent), guard_(guard), channel_(new QWebChannel(this))
{
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);

    channel_->registerObject(QStringLiteral("sink"), &sink);
    channel_->registerObject(QStringLiteral("report"), &report);
    setWebChannel(channel_, kScriptWorld);

    QWebEngineScript bootstrap;
    bootstrap.setName(QStringLiteral("jigsaw-page"));
    bootstrap.setSourceCode(PageBootstrapScript());
    bootstrap.setInjectionPoint(QWebEngineScript::DocumentCreation);
    bootstrap.setWorldId(kScriptWorld);
    bootstrap.setRunsOnSubFrames(false);
    scripts().insert(bootstrap);
}

void THTMLPage::RunScript(const QString& script)
{
    runJavaScript(script, kScriptWorld);
}

QString THTMLPage::ErrorPageHtml(const QString& url)
{
    // The URL comes from the page's links: escaped, so it is shown and never parsed as markup.
    return QStringLiteral("<html><head><title>Error Loading</title></head><body>URL:<b>") +
           url.toHtmlEscaped() + QStringLiteral("</b> cannot be found.</body></html>");
}

bool THTMLPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    if (url.scheme() != QLatin1String("data") && guard_.Allows(url))
        return true;
    if (errorPagePending_ && url.scheme() == QLatin1String("data")) {
        errorPagePending_ = false;
        return true;
    }
    // Not from inside the check: the page may not load while it decides on a navigation.
    // Shown decoded so the player can read it; the error page escapes it.
    const QString text = QUrl::fromPercentEncoding(url.toString(QUrl::RemovePassword).toUtf8());
    QMetaObject::invokeMethod(this, [this, text] { ShowErrorPage(text); }, Qt::QueuedConnection);
    return false;
}

void THTMLPage::ShowErrorPage(const QString& url)
{
    errorPagePending_ = true;
    setHtml(ErrorPageHtml(url), QUrl(QStringLiteral("about:blank")));
}

} // namespace html
