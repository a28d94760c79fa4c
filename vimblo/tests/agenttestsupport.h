#pragma once
// What the connection's tests share: the Agent error caught as its HRESULT, a connection whose
// fields can be read, and a sink that records what reaches it.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "agent.h"
#include "notifysink.h"

// The HRESULT of the Agent error that work raises (the int is freed); S_OK when none is raised.
inline HRESULT AgentError(const std::function<void()>& work)
{
    try {
        work();
    } catch (int* pError) {
        const HRESULT hr = *pError;
        delete pError;
        return hr;
    }
    return S_OK;
}

class ProbeAgent : public CAgent {
public:
    using CAgent::m_arrChars;
    using CAgent::m_lSinkID;
    using CAgent::m_pAgentEx;
    using CAgent::m_pSink;
};

// Records the notifications and window events it receives, one line each, and counts its own
// destruction through *destroyed.
class RecordingSink : public CAgent::CNotifySink {
public:
    explicit RecordingSink(int* destroyed = nullptr) : m_destroyed(destroyed) {}

    long refs() const { return m_lRefCount; }

    HRESULT Click(long dwCharID, short fwKeys, long x, long y) override
    {
        events.append(QStringLiteral("Click %1 %2 %3,%4").arg(dwCharID).arg(fwKeys).arg(x).arg(y));
        return S_OK;
    }
    HRESULT DragStart(long dwCharID, short, long, long) override
    {
        events.append(QStringLiteral("DragStart %1").arg(dwCharID));
        return S_OK;
    }
    HRESULT DragComplete(long dwCharID, short, long, long) override
    {
        events.append(QStringLiteral("DragComplete %1").arg(dwCharID));
        return S_OK;
    }
    HRESULT Move(long dwCharID, long x, long y, long dwCause) override
    {
        events.append(QStringLiteral("Move %1 cause %2").arg(dwCharID).arg(dwCause));
        lastMove = {x, y};
        return CAgent::CNotifySink::Move(dwCharID, x, y, dwCause);
    }
    HRESULT RequestComplete(long dwRequestID, long hrStatus) override
    {
        completed.append({dwRequestID, hrStatus});
        return S_OK;
    }
    HRESULT OnTipEvent(long lCharID, int nEvent) override
    {
        events.append(QStringLiteral("Tip %1 %2").arg(lCharID).arg(nEvent));
        return answer;
    }
    HRESULT OnInputBalloonEvent(long lCharID, int nResult) override
    {
        events.append(QStringLiteral("Balloon %1 %2").arg(lCharID).arg(nResult));
        if (onBalloonEvent)
            onBalloonEvent(lCharID, nResult);
        return answer;
    }

    QStringList events;
    QList<std::pair<long, long>> completed;  // request id, status
    std::pair<long, long> lastMove{0, 0};
    HRESULT answer = S_OK;
    std::function<void(long, int)> onBalloonEvent;

protected:
    ~RecordingSink() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }

private:
    int* m_destroyed;
};
