#pragma once
// The classic per-window data a control carries: its id, its creation style (and extended
// style) and its place in creation order, kept as dynamic properties of the widget.
#include <QString>
#include <QtGlobal>

class QWidget;

namespace ui {

// Dynamic property names ("ctrlId", "ctrlStyle", "ctrlExStyle", "ctrlSeq").
extern const char* const kControlIdProperty;
extern const char* const kControlStyleProperty;
extern const char* const kControlExStyleProperty;
extern const char* const kControlSequenceProperty;

// Gives a widget its control id (also the objectName "ctrl<id>").
void setControlId(QWidget* control, int id);
// The control id; 0 when the widget has none.
int controlId(const QWidget* control);

// Records the creation style. The first call also gives the widget its place in creation order,
// which GetNextDlgGroupItem walks.
void setWindowStyle(QWidget* control, quint32 style, quint32 exStyle = 0);
// The creation style with WS_VISIBLE and WS_DISABLED reflecting the widget's current state.
quint32 windowStyle(const QWidget* control);
quint32 windowExStyle(const QWidget* control);
bool hasWindowStyle(const QWidget* control);
// Creation order number; 0 when the widget never got a style.
qint64 creationSequence(const QWidget* control);

// Window text as a control shows it: button and static captions, edit contents, group box titles.
QString controlText(const QWidget* control);
void setControlText(QWidget* control, const QString& text);

} // namespace ui
