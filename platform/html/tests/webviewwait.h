#pragma once
// Waiting on a web view in tests: for a page to load, for a script's result.
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

// True when the view's next load finishes with success within the time.
inline bool waitForLoad(QWebEngineView* view, int timeoutMs = 30000)
{
    QSignalSpy spy(view, &QWebEngineView::loadFinished);
    if (!spy.wait(timeoutMs))
        return false;
    return spy.last().at(0).toBool();
}

// Runs script in the page and returns its value (invalid after the time).
inline QVariant evaluate(QWebEngineView* view, const QString& script, int timeoutMs = 10000)
{
    QVariant result;
    QEventLoop loop;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
        loop.quit();
    });
    if (!done) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return result;
}

// Lets the event loop run for a while (for things that must not happen).
inline void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
