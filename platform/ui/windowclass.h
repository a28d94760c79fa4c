#pragma once
// Window classes of the program's own windows: a registered class carries the background
// colour and cursor its windows use.
#include <QColor>
#include <QString>
#include <QtGlobal>

namespace ui {

struct WindowClass {
    QString name;
    QColor background;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    quint32 style = 0;  // CS_* bits
};

// The class's atom (0xC000 and up) the first time a name is registered; 0 when a class of that
// name exists already (names compare without case) or the name is empty.
quint16 RegisterClassEx(const WindowClass& windowClass);
// Fills *out (when given) and returns true when the class exists.
bool GetClassInfoEx(const QString& name, WindowClass* out);
bool UnregisterClass(const QString& name);

} // namespace ui
