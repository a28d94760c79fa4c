#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Answers the modal windows that a call opens, the way a person would: each time a new modal
// window comes up, the handler sees it (and usually closes it). Records what was shown.
class ModalWatcher
{
public:
    using Handler = std::function<void(QWidget* modal)>;
    explicit ModalWatcher(Handler handler = {});
    ~ModalWatcher();

    // Titles and texts of the modal windows seen, in order ("<title>|<text>").
    const QStringList& seen() const { return m_seen; }

    // Presses the default button of a message box, or closes any other modal window with Esc.
    static void dismiss(QWidget* modal);
    // The visible text of a modal window: a message box's text, or its labels joined by "\n".
    static QString textOf(QWidget* modal);

private:
    struct Impl;
    Impl* m_impl;
    QStringList m_seen;
};
