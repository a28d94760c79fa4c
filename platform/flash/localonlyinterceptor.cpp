/*
 * Judges each request by its URL scheme alone; a refused one is blocked and counted.
 */
#include "flash/localonlyinterceptor.h"

#include "flash/webenginesetup.h"

#include <QUrl>

namespace flash {

bool LocalOnlyInterceptor::isAllowed(const QUrl& url)
{
    // QUrl keeps schemes in lower case, so exact comparison also matches an address written as
    // "DATA:".
    const QString scheme = url.scheme();
    return scheme == QLatin1String(kPlayerScheme) || scheme == QLatin1String("data")
        || scheme == QLatin1String("blob");
}

void LocalOnlyInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (!isAllowed(info.requestUrl())) {
        ++m_blocked;
        info.block(true);
    }
}

} // namespace flash
