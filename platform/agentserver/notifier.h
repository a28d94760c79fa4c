#pragma once
// The notification sinks registered on one connection, and the delivery of notifications to
// them. Notifications wait in order in a queue of their own and are delivered one per event
// posted to the UI thread's event queue, so none arrives inside the client's own call, and each
// is delivered by whichever loop runs, nested modal loops included (also a loop that a sink runs
// inside a notification). Sinks that are unregistered before delivery do not get it.
#include "agentinterfaces.h"

#include <QList>
#include <QObject>
#include <QQueue>

#include <functional>

namespace agentserver {

class Notifier : public QObject {
    Q_OBJECT
public:
    using Call = std::function<void(IAgentNotifySink*)>;
    using ExCall = std::function<void(IAgentNotifySinkEx*)>;

    explicit Notifier(QObject* parent = nullptr);
    ~Notifier() override; // releases every sink

    // Takes one reference on the sink's IAgentNotifySink (its IAgentNotifySinkEx when it answers
    // that). E_POINTER without sinkId, E_INVALIDARG without a sink, E_NOINTERFACE when the object
    // is no notification sink.
    HRESULT add(IUnknown* sink, long* sinkId);
    // Gives the sink's reference back; AGENT_E_SINKNOTFOUND for an id not registered here.
    HRESULT remove(long sinkId);
    void removeAll();
    qsizetype count() const { return m_sinks.size(); }

    void post(Call call);
    // For the sinks that answer IAgentNotifySinkEx only.
    void postEx(ExCall call);

private:
    struct Pending {
        Call call;
        ExCall exCall;
    };
    struct Registration {
        long id;
        IAgentNotifySink* sink;
        IAgentNotifySinkEx* ex; // the same object when it answers IAgentNotifySinkEx, else null
    };

    void schedule();
    void deliverNext();
    void deliver(const Pending& notification);
    bool isRegistered(long id) const;

    QList<Registration> m_sinks;
    QQueue<Pending> m_pending;
    bool m_scheduled = false;
    long m_nextId = 1;
};

} // namespace agentserver
