/*
 * Maps each request type to one StopAll bit and pulls waiting requests out of the queue singly, by
 * mask, by id or all together. Whatever stays behind keeps its arrival order.
 */
#include "requestqueue.h"

#include "agentconstants.h"

#include <cstdint>

namespace agentserver {

long stopTypeOf(RequestType type)
{
    switch (type) {
    case RequestType::Play:
    case RequestType::Gesture:
        return STOP_TYPE_PLAY;
    case RequestType::Move:
        return STOP_TYPE_MOVE;
    case RequestType::Speak:
        return STOP_TYPE_SPEAK;
    case RequestType::Show:
    case RequestType::Hide:
        return STOP_TYPE_VISIBLE;
    }
    // Reached only by a value outside the listed types; zero shares no bit with a mask, so a
    // StopAll leaves such a request waiting.
    return 0;
}

bool stopMaskCovers(long stopMask, RequestType type)
{
    const auto mask = static_cast<std::uint32_t>(stopMask);
    return (mask & static_cast<std::uint32_t>(stopTypeOf(type))) != 0;
}

std::optional<Request> RequestQueue::takeNext()
{
    // An empty queue gives nullopt, since takeFirst() needs at least one element.
    if (m_waiting.isEmpty())
        return std::nullopt;
    return m_waiting.takeFirst();
}

QList<Request> RequestQueue::takeMatching(long stopMask)
{
    QList<Request> taken;
    QList<Request> kept;
    for (const Request& r : std::as_const(m_waiting))
        (stopMaskCovers(stopMask, r.type) ? taken : kept).append(r);
    m_waiting = kept;
    return taken;
}

bool RequestQueue::remove(long id)
{
    return m_waiting.removeIf([id](const Request& r) { return r.id == id; }) > 0;
}

QList<Request> RequestQueue::takeAll()
{
    return std::exchange(m_waiting, {});
}

} // namespace agentserver
