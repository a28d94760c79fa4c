#pragma once
// Blocks every request of a web profile whose scheme is not one of the program's own: the pages
// run with no network at all.
#include <QSet>
#include <QString>
#include <QWebEngineUrlRequestInterceptor>

namespace html {

class OfflineInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    explicit OfflineInterceptor(QSet<QString> allowedSchemes, QObject* parent = nullptr);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    bool allows(const QUrl& url) const;
    int blockedCount() const { return m_blocked; }

private:
    QSet<QString> m_allowedSchemes;
    int m_blocked = 0;
};

} // namespace html
