#pragma once
// Dialog templates as tables: positions and sizes in dialog units, styles with the classic bits.
#include <QList>
#include <QString>
#include <QtGlobal>

namespace ui {

enum class ControlKind {
    PushButton,
    DefPushButton,
    AutoRadioButton,
    AutoCheckBox,
    GroupBox,
    Static,      // text
    Icon,        // picture of an icon resource
    EtchedHorz,
    Edit,
    ListBox,
    Custom       // created by a registered control factory
};

struct ControlTemplate {
    int id;
    ControlKind kind;
    QString caption;
    int x, y, cx, cy;        // dialog units
    quint32 style = 0;       // WS_*, BS_*, ES_*, SS_*, LBS_* bits
    quint32 exStyle = 0;     // WS_EX_* bits
    QString className = {};  // Custom: the key of the control factory (e.g. a CLSID text)
    int iconId = 0;          // Icon: the icon resource id (":/ICON/<id>"); missing gives an empty area
};

struct DialogTemplate {
    int id;
    QString caption;
    int x, y, cx, cy;        // dialog units
    quint32 style = 0;       // WS_CAPTION, WS_SYSMENU, WS_MINIMIZEBOX, DS_MODALFRAME, DS_CENTER ...
    quint32 exStyle = 0;     // WS_EX_APPWINDOW ...
    QString fontFace;        // e.g. "宋体"
    int pointSize = 9;
    QList<ControlTemplate> controls;  // template order = creation order = tab order
};

} // namespace ui
