/*
 * Stores a control's id, styles and creation number as dynamic properties on the widget itself, so
 * no separate table has to follow its lifetime. The readers give 0, false or an empty string for a
 * null widget. The text functions pick the accessor by widget type and fall back to the window
 * title.
 */
#include "ui/windowstyle.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariant>
#include <QWidget>

#include "ui/styles.h"

namespace ui {

const char* const kControlIdProperty = "ctrlId";
const char* const kControlStyleProperty = "ctrlStyle";
const char* const kControlExStyleProperty = "ctrlExStyle";
const char* const kControlSequenceProperty = "ctrlSeq";

namespace {
qint64 nextSequence = 0;

// Multi-line controls show line breaks as "\n"; callers written for "\r\n" keep working.
QString withPlainLineBreaks(const QString& text)
{
    QString result = text;
    // The pair has to go first: replacing the lone carriage return first would turn one "\r\n"
    // into two line breaks.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}
} // namespace

void setControlId(QWidget* control, int id)
{
    if (!control)
        return;
    control->setProperty(kControlIdProperty, id);
    control->setObjectName(QStringLiteral("ctrl%1").arg(id));
}

int controlId(const QWidget* control)
{
    if (!control)
        return 0;
    return control->property(kControlIdProperty).toInt();
}

void setWindowStyle(QWidget* control, quint32 style, quint32 exStyle)
{
    if (!control)
        return;
    control->setProperty(kControlStyleProperty, QVariant::fromValue(style));
    control->setProperty(kControlExStyleProperty, QVariant::fromValue(exStyle));
    // A later style change keeps the first number, so a control's place in the order is stable.
    // Numbers start at 1, which leaves 0 to mean none.
    if (!control->property(kControlSequenceProperty).isValid())
        control->setProperty(kControlSequenceProperty, QVariant::fromValue(++nextSequence));
}

bool hasWindowStyle(const QWidget* control)
{
    return control && control->property(kControlStyleProperty).isValid();
}

quint32 windowStyle(const QWidget* control)
{
    if (!control)
        return 0;
    quint32 style = control->property(kControlStyleProperty).value<quint32>();
    // The stored bits tell the state at creation, so both are dropped and set anew: a control
    // created with WS_VISIBLE and hidden since comes back without it.
    style &= ~(WS_VISIBLE | WS_DISABLED);
    // isHidden, not isVisible: a shown child of a window that is not on screen still counts as
    // visible.
    if (!control->isHidden())
        style |= WS_VISIBLE;
    // Disabling a parent disables its children too, so they report WS_DISABLED as well.
    if (!control->isEnabled())
        style |= WS_DISABLED;
    return style;
}

quint32 windowExStyle(const QWidget* control)
{
    return control ? control->property(kControlExStyleProperty).value<quint32>() : 0;
}

qint64 creationSequence(const QWidget* control)
{
    return control ? control->property(kControlSequenceProperty).value<qint64>() : 0;
}

QString controlText(const QWidget* control)
{
    // qobject_cast of null gives null, so a null control falls through to the empty string at the
    // end.
    if (auto edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto edit = qobject_cast<const QPlainTextEdit*>(control))
        return edit->toPlainText();
    if (auto label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    return control ? control->windowTitle() : QString();
}

void setControlText(QWidget* control, const QString& text)
{
    if (auto edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto edit = qobject_cast<QPlainTextEdit*>(control))
        edit->setPlainText(withPlainLineBreaks(text));
    else if (auto label = qobject_cast<QLabel*>(control))
        label->setText(withPlainLineBreaks(text));
    else if (auto button = qobject_cast<QAbstractButton*>(control))
        button->setText(withPlainLineBreaks(text));
    else if (auto group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (control)
        control->setWindowTitle(text);
}

} // namespace ui
