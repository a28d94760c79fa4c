// The floor of our toolkit for a start-up: one window holding one web view that loads a tiny
// page. The start-up benchmark launches it as it launches the program and watches it from
// outside: the window's mapping, then its title turning to "... - loaded" once the page has
// loaded. It runs until its window is closed, as the program does.
//
// The web engine gets what this machine needs for any Qt program, the same as the program
// gets: no sandbox for root (Chromium refuses otherwise) and no GPU without a desktop session.
#include <QApplication>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWidget>

#include <unistd.h>

namespace {

const char kTitle[] = "minimal webview";
const char kPage[] = "<html><body style=\"background:#ffe\">hello</body></html>";

void prepareWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (qEnvironmentVariable("XDG_SESSION_TYPE").isEmpty() && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        && !flags.contains("--disable-gpu"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
}

} // namespace

int main(int argc, char** argv)
{
    prepareWebEngine();
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QString::fromLatin1(kTitle));
    window.resize(640, 480);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new QWebEngineView(&window);
    layout->addWidget(view);
    QObject::connect(view, &QWebEngineView::loadFinished, &window, [&window](bool ok) {
        window.setWindowTitle(QString::fromLatin1(kTitle) + QLatin1String(ok ? " - loaded" : " - failed"));
    });
    view->setHtml(QString::fromLatin1(kPage));
    window.show();
    return app.exec();
}
