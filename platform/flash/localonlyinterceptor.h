#pragma once
// Blocks every request of the player's pages that would leave the program: only the player's
// own scheme and the page's in-memory data (data:, blob:) get through.
#include <QWebEngineUrlRequestInterceptor>

namespace flash {

class LocalOnlyInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    static bool isAllowed(const QUrl& url);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    int blockedCount() const { return m_blocked; }

private:
    int m_blocked = 0;
};

} // namespace flash
