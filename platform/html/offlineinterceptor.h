#pragma once
// Blocks every request of a web profile that is not for the program's own resources: the
// pages run with no network at all.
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

private:
    QSet<QString> m_allowedSchemes;
};

} // namespace html
