#pragma once

#include <QString>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

namespace html {

// Keeps a page window to its game's page folder. A game package comes from anyone: its pages
// may read or show the files of their own folder and nothing else, no other local file and no
// remote address. Every request of the window's profile (documents, frames, pictures, style
// sheets, scripts, XMLHttpRequest and fetch) passes through here, and so does the navigation
// check of the page.
class TPageGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // Nothing local is allowed before a folder is set.
    void SetFolder(const QString& folder) { folder_ = folder; }
    const QString& Folder() const { return folder_; }

    // Files inside the folder, "about:blank", and data and blob addresses, which carry their
    // content and read nothing.
    bool Allows(const QUrl& url) const;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    QString folder_;
};

} // namespace html
