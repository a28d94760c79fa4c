#pragma once
// The movie control's persisted properties, as a dialog's control-initialisation record holds
// them. The player applies them to every movie it loads.
#include <QString>

namespace flash {

struct ControlState {
    QString windowMode = QStringLiteral("Window");   // "Window", "Opaque", "Transparent"
    QString quality = QStringLiteral("High");        // "Low", "Medium", "High", "Best"
    QString scaleMode = QStringLiteral("ShowAll");   // "ShowAll", "NoBorder", "ExactFit", "NoScale"
    QString backgroundColor;                         // "RRGGBB"; empty: the movie's own
    QString movie;                                   // a file path; empty: no movie
};

} // namespace flash
