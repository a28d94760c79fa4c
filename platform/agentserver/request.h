#pragma once
// One queued request of a character: what the client asked for and the id it was given.
#include <QPoint>
#include <QString>

namespace agentserver {

enum class RequestType { Show, Hide, Play, Speak, Move, Gesture };

struct Request {
    long id = 0;
    RequestType type = RequestType::Play;
    bool fast = false;  // Show, Hide: without the showing or hiding animation
    QString animation;  // Play
    QString text;       // Speak
    QPoint point;       // Move: the new top left corner; Gesture: the point gestured at
    long speedMs = 0;   // Move: how long the walk takes; 0 jumps
};

// The StopAll mask bit that covers a request type.
long stopTypeOf(RequestType type);

} // namespace agentserver
