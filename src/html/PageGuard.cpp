/*
 * Decides for each URL whether a page may load it, and blocks every profile request it does not
 * allow.
 */
#include "html/PageGuard.h"

#include "html/PageRequest.h"

namespace html {

bool TPageGuard::Allows(const QUrl& url) const
{
    if (url.isLocalFile())
        return IsFileInFolder(folder_, url.toLocalFile());
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("about"))
        return url.toString() == QLatin1String("about:blank");
    return scheme == QLatin1String("data") || scheme == QLatin1String("blob");
}

void TPageGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (!Allows(info.requestUrl()))
        info.block(true);
}

} // namespace html
