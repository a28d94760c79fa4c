#pragma once
// Whether windows with an alpha channel blend with what lies below them. Without a compositor
// (a bare X server such as Xvfb) the server's windows are opaque and shaped by a mask instead.
namespace agentserver {

class Compositor {
public:
    static bool isActive();
};

} // namespace agentserver
