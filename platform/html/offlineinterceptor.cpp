/*
 * Judges each request by its scheme alone: a refused one is counted and blocked, an allowed one
 * passes unchanged.
 */
#include "offlineinterceptor.h"

#include <QUrl>
#include <QWebEngineUrlRequestInfo>

namespace html {

OfflineInterceptor::OfflineInterceptor(QSet<QString> allowedSchemes, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , m_allowedSchemes(std::move(allowedSchemes))
{
}

bool OfflineInterceptor::allows(const QUrl& url) const
{
    // Only the URL's side is lower-cased, so an allowed scheme written with capitals would never
    // match.
    return m_allowedSchemes.contains(url.scheme().toLower());
}

void OfflineInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (!allows(info.requestUrl())) {
        ++m_blocked;
        info.block(true);
    }
}

} // namespace html
