#pragma once
// The requests of one character that wait for their turn, oldest first.
#include "request.h"

#include <QList>

#include <optional>

namespace agentserver {

class RequestQueue {
public:
    void push(const Request& request) { m_waiting.append(request); }
    bool isEmpty() const { return m_waiting.isEmpty(); }
    qsizetype size() const { return m_waiting.size(); }
    std::optional<Request> takeNext();

    // Removes and returns, oldest first, every waiting request whose type the mask covers.
    QList<Request> takeMatching(long stopMask);
    // Removes the request of that id; false when none waits.
    bool remove(long id);
    // Removes and returns everything.
    QList<Request> takeAll();

private:
    QList<Request> m_waiting;
};

// Whether a StopAll mask covers a request type; only the mask's low 32 bits count.
bool stopMaskCovers(long stopMask, RequestType type);

} // namespace agentserver
