#pragma once
// Helpers for driving modal loops from inside: actions scheduled on the event loop, and a
// watcher that answers the next message box.
#include <functional>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace testing_helpers {

inline void later(std::function<void()> action) { QTimer::singleShot(0, qApp, std::move(action)); }

inline QMessageBox* visibleMessageBox()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            return box;
    return nullptr;
}

// Calls `answer` with the first message box that shows (polling the event loop).
inline void whenMessageBoxShows(std::function<void(QMessageBox*)> answer, int triesLeft = 200)
{
    QTimer::singleShot(5, qApp, [answer = std::move(answer), triesLeft]() mutable {
        if (QMessageBox* box = visibleMessageBox())
            answer(box);
        else if (triesLeft > 0)
            whenMessageBoxShows(std::move(answer), triesLeft - 1);
    });
}

} // namespace testing_helpers
