#include "resourcepage.h"

#include "pageprofile.h"
#include "resourceschemehandler.h"

#include <QUrl>

namespace html {

ResourcePage::ResourcePage(QObject* parent)
    : QWebEnginePage(pageProfile(), parent)
{
}

bool ResourcePage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    return url.scheme() == QLatin1String(kResourceScheme);
}

QWebEnginePage* ResourcePage::createWindow(WebWindowType)
{
    return nullptr;  // the page area has no room for other windows
}

} // namespace html
