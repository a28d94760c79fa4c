#include "notifier.h"

#include "agenterrors.h"

#include <QMetaObject>
#include <QPointer>

namespace agentserver {

Notifier::Notifier(QObject* parent)
    : QObject(parent)
{
}

Notifier::~Notifier()
{
    removeAll();
}

HRESULT Notifier::add(IUnknown* sink, long* sinkId)
{
    if (!sinkId)
        return E_POINTER;
    if (!sink)
        return E_INVALIDARG;
    Registration r{m_nextId, nullptr, nullptr};
    void* object = nullptr;
    if (SUCCEEDED(sink->QueryInterface(IID_IAgentNotifySinkEx, &object)) && object) {
        r.ex = static_cast<IAgentNotifySinkEx*>(object);
        r.sink = r.ex;
    } else if (SUCCEEDED(sink->QueryInterface(IID_IAgentNotifySink, &object)) && object) {
        r.sink = static_cast<IAgentNotifySink*>(object);
    } else {
        return E_NOINTERFACE;
    }
    ++m_nextId;
    m_sinks.append(r);
    *sinkId = r.id;
    return S_OK;
}

HRESULT Notifier::remove(long sinkId)
{
    for (qsizetype i = 0; i < m_sinks.size(); ++i) {
        if (m_sinks[i].id == sinkId) {
            IAgentNotifySink* sink = m_sinks.takeAt(i).sink;
            sink->Release(); // may destroy the sink, which may call back into the server
            return S_OK;
        }
    }
    return AGENT_E_SINKNOTFOUND;
}

void Notifier::removeAll()
{
    while (!m_sinks.isEmpty())
        m_sinks.takeLast().sink->Release();
}

void Notifier::post(Call call)
{
    m_pending.enqueue({std::move(call), {}});
    schedule();
}

void Notifier::postEx(ExCall call)
{
    m_pending.enqueue({{}, std::move(call)});
    schedule();
}

void Notifier::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &Notifier::deliverNext, Qt::QueuedConnection);
}

void Notifier::deliverNext()
{
    m_scheduled = false;
    if (m_pending.isEmpty())
        return;
    const Pending next = m_pending.dequeue();
    // The event for the one after is posted before this one is delivered: a loop that the sink
    // runs meanwhile then finds it waiting (a loop does not go back to events it is inside of).
    if (!m_pending.isEmpty())
        schedule();
    deliver(next);
}

bool Notifier::isRegistered(long id) const
{
    for (const Registration& r : m_sinks)
        if (r.id == id)
            return true;
    return false;
}

void Notifier::deliver(const Pending& notification)
{
    const Call& call = notification.call;
    const ExCall& exCall = notification.exCall;
    // A sink may unregister itself or others, or run a nested loop that delivers further
    // notifications: walk a copy, and keep each sink alive while it is called.
    // The connection itself may go away in a sink's hands.
    const QList<Registration> sinks = m_sinks;
    const QPointer<Notifier> self(this);
    for (const Registration& r : sinks) {
        if (!self)
            return;
        if (!isRegistered(r.id))
            continue;
        if (call) {
            r.sink->AddRef();
            call(r.sink);
            r.sink->Release();
        } else if (exCall && r.ex) {
            r.ex->AddRef();
            exCall(r.ex);
            r.ex->Release();
        }
    }
}

} // namespace agentserver
