#pragma once
// Serves the player's page, Ruffle's files and the movies the controls were given, all under
// korvello-flash://player/. Nothing else can be reached through it.
#include <QHash>
#include <QString>
#include <QWebEngineUrlSchemeHandler>

namespace flash {

class PlayerSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // The page every control loads.
    static QUrl pageUrl();
    // A new address under which the file at path is served; each call gives a new one, so the
    // page never plays a cached copy of an older file.
    QUrl publishMovie(const QString& path);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QHash<QString, QString> m_movies;  // token -> file path
    quint64 m_nextToken = 1;
};

} // namespace flash
