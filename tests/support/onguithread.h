#pragma once
// Runs a function on the application's UI thread and waits for its result, so a test can drive
// the program from a thread of its own while the program runs its own (and nested) loops.
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <optional>
#include <type_traits>
#include <utility>

template <class Function>
auto OnGuiThread(Function&& function) -> std::invoke_result_t<Function&>
{
    using Result = std::invoke_result_t<Function&>;
    QCoreApplication* app = QCoreApplication::instance();
    if (QThread::currentThread() == app->thread())
        return function();
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(app, [&] { function(); }, Qt::BlockingQueuedConnection);
    } else {
        std::optional<Result> result;
        QMetaObject::invokeMethod(app, [&] { result.emplace(function()); }, Qt::BlockingQueuedConnection);
        return std::move(*result);
    }
}
