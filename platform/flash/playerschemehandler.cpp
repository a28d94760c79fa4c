/*
 * Answers the page's requests under a single host: the page and its script come from the program's
 * resources, /ruffle/ from the player's directory, and /movie/ from files published beforehand.
 * publishMovie stores a path under a token and returns an address holding only that token;
 * requestStarted later looks the path up again.
 */
#include "flash/playerschemehandler.h"

#include "flash/playerfiles.h"
#include "flash/webenginesetup.h"

#include <QFile>
#include <QUrl>
#include <QWebEngineUrlRequestJob>

namespace flash {
namespace {

const QString kHost = QStringLiteral("player");

QByteArray contentType(const QString& name)
{
    if (name.endsWith(QLatin1String(".html")))
        return "text/html";
    if (name.endsWith(QLatin1String(".js")))
        return "text/javascript";
    // Browsers compile WebAssembly while it streams in only when it is served under this type.
    if (name.endsWith(QLatin1String(".wasm")))
        return "application/wasm";
    if (name.endsWith(QLatin1String(".json")) || name.endsWith(QLatin1String(".map")))
        return "application/json";
    return "application/octet-stream";
}

// Replies with the file's content, or with "not found" when it cannot be read.
void replyWithFile(QWebEngineUrlRequestJob* job, const QString& path, const QByteArray& type)
{
    // The job owns the file, because the reply reads from it after this function has returned.
    auto file = new QFile(path, job);
    // An empty path stands for a refused file name or an unknown movie token.
    if (path.isEmpty() || !file->open(QIODevice::ReadOnly)) {
        delete file;
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    job->reply(type, file);
}

} // namespace

QUrl PlayerSchemeHandler::pageUrl()
{
    return QUrl(QStringLiteral("%1://%2/player.html").arg(QLatin1String(kPlayerScheme), kHost));
}

QUrl PlayerSchemeHandler::publishMovie(const QString& path)
{
    // The counter moves on with each call, so a path published twice gets two addresses.
    const QString token = QString::number(m_nextToken++);
    m_movies.insert(token, path);
    return QUrl(QStringLiteral("%1://%2/movie/%3.swf").arg(QLatin1String(kPlayerScheme), kHost, token));
}

void PlayerSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl url = job->requestUrl();
    if (job->requestMethod() != "GET" || url.host() != kHost) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QString path = url.path();
    if (path == QLatin1String("/player.html") || path == QLatin1String("/player.js")) {
        // The path keeps its leading slash, giving ":/korvello/flash/player.html".
        replyWithFile(job, QStringLiteral(":/korvello/flash") + path, contentType(path));
    } else if (path.startsWith(QLatin1String("/ruffle/"))) {
        // Skips the 8 characters of "/ruffle/": "/ruffle/ruffle.js" gives "ruffle.js".
        const QString name = path.mid(8);
        replyWithFile(job, PlayerFiles::filePath(name), contentType(name));
    } else if (path.startsWith(QLatin1String("/movie/")) && path.endsWith(QLatin1String(".swf"))) {
        // Takes off 7 characters of "/movie/" and 4 of ".swf": "/movie/12.swf" has 13, which
        // leaves the 2 of "12".
        const QString token = path.mid(7, path.size() - 7 - 4);
        // For an unknown token value() gives an empty path, so the job fails as not found.
        replyWithFile(job, m_movies.value(token), "application/x-shockwave-flash");
    } else {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    }
}

} // namespace flash
