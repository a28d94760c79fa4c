#pragma once
// A web page that only ever navigates to the program's own resources: any other address is
// refused before it starts, so the page shown stays in place.
#include <QWebEnginePage>

namespace html {

class ResourcePage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit ResourcePage(QObject* parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};

} // namespace html
