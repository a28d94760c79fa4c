#pragma once
// The page of one movie control: reads the player's reports from its console and keeps it on
// the player's own addresses.
#include <QJsonObject>
#include <QWebEnginePage>

namespace flash {

class PlayerPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit PlayerPage(QObject* parent = nullptr);

signals:
    void playerEvent(const QJsonObject& event);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

} // namespace flash
