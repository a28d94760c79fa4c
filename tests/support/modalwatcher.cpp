/*
 * Polls for windows with a 50 ms timer, because a modal call blocks its caller while its nested
 * event loop still delivers timer events. Each tick takes at most one window that is visible and
 * not yet handled, notes its title and text, and passes it to the handler.
 */
#include "modalwatcher.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

struct ModalWatcher::Impl
{
    QTimer timer;
    // A QPointer turns null when its widget is destroyed, so a later window at the same address is
    // not mistaken for one already handled.
    QList<QPointer<QWidget>> handled;

    bool wasHandled(QWidget* w) const
    {
        for (const QPointer<QWidget>& p : handled)
            if (p == w)
                return true;
        return false;
    }

    // The window a person would answer next: the active modal one, else a dialog standing on
    // its own (the program's main dialog has no owner, so it is not modal to anything).
    QWidget* next() const
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && !wasHandled(modal))
            return modal;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w) && w->isVisible() && !wasHandled(w))
                return w;
        return nullptr;
    }
};

ModalWatcher::ModalWatcher(Handler handler)
    : m_impl(new Impl)
{
    if (!handler)
        handler = &ModalWatcher::dismiss;
    m_impl->timer.setInterval(50);
    QObject::connect(&m_impl->timer, &QTimer::timeout, [this, handler] {
        QWidget* modal = m_impl->next();
        if (!modal)
            return;
        m_impl->handled << modal;
        // Read before the handler runs, since the handler may close or even delete the window.
        m_seen << modal->windowTitle() + QLatin1Char('|') + textOf(modal);
        handler(modal);
    });
    m_impl->timer.start();
}

ModalWatcher::~ModalWatcher()
{
    // Destroys the timer too, so its callback, which uses this object, cannot run afterwards.
    delete m_impl;
}

QString ModalWatcher::textOf(QWidget* modal)
{
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        return box->text();
    QStringList texts;
    for (QLabel* label : modal->findChildren<QLabel*>())
        if (label->isVisibleTo(modal) && !label->text().isEmpty())
            texts << label->text();
    return texts.join(QLatin1Char('\n'));
}

void ModalWatcher::dismiss(QWidget* modal)
{
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // Without a default button the first one is taken; value(0) is null for a box with no
        // buttons, which then gets Esc.
        QAbstractButton* button = box->defaultButton() ? box->defaultButton() : box->buttons().value(0);
        if (button) {
            button->click();
            return;
        }
    }
    QTest::keyClick(modal, Qt::Key_Escape);
}
