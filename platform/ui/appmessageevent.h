#pragma once
// Private window messages (WM_APP + n) as custom event types with the same numbers: "sent" is
// QCoreApplication::sendEvent, "posted" is QCoreApplication::postEvent.
#include <QEvent>
#include <QtGlobal>

namespace ui {

constexpr int WM_APP = 0x8000;

class AppMessageEvent : public QEvent {
public:
    explicit AppMessageEvent(int message, quintptr wParam = 0, qintptr lParam = 0)
        : QEvent(QEvent::Type(message)), m_wParam(wParam), m_lParam(lParam)
    {
    }
    int message() const { return int(type()); }
    quintptr wParam() const { return m_wParam; }
    qintptr lParam() const { return m_lParam; }
    // The handler's result, for sent messages.
    qintptr result() const { return m_result; }
    void setResult(qintptr result) { m_result = result; }

    static bool isAppMessage(const QEvent* event)
    {
        return event && int(event->type()) >= WM_APP && int(event->type()) <= 0xBFFF;
    }

private:
    quintptr m_wParam;
    qintptr m_lParam;
    qintptr m_result = 0;
};

} // namespace ui
