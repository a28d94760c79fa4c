#include "skin/dialogskinner.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "skin/skin.h"
#include "ui/dialog.h"

namespace skin {

DialogSkinner::DialogSkinner(QObject* parent) : QObject(parent)
{
    if (qApp)
        qApp->installEventFilter(this);
}

void DialogSkinner::setDialogObject(const QString& object)
{
    m_object = object;
    // Dialogs already built take the skin too.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<ui::Dialog*>(window) && window->property(kSkinObjectProperty).toString() != object)
            skinWindow(window);
}

bool DialogSkinner::eventFilter(QObject* watched, QEvent* event)
{
    // Polish comes once, before the first show, when the style sheet is resolved.
    if (event->type() == QEvent::Polish && !m_object.isEmpty()) {
        if (auto dialog = qobject_cast<ui::Dialog*>(watched);
            dialog && dialog->property(kSkinObjectProperty).toString() != m_object)
            dialog->setProperty(kSkinObjectProperty, m_object);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace skin
