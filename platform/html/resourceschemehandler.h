#pragma once
// Serves "res://<program path>/<id>" from the program's own resources (":/HTML/<id>").
#include <QByteArray>
#include <QString>
#include <QWebEngineUrlSchemeHandler>

namespace html {

inline constexpr char kResourceScheme[] = "res";

// Registers the scheme with the web engine; must run before the application object exists
// (the library does it before main()).
void registerResourceScheme();

class ResourceSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // The resource id a request path names ("<program path>/<id>"), or empty when the path
    // names another file or no id.
    static QString resourceIdFor(const QString& urlPath, const QString& programPath);
    // "text/html", with the charset the page declares in its first kilobyte.
    static QByteArray contentTypeFor(const QByteArray& page);
};

} // namespace html
