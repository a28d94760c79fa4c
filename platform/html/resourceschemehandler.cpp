/*
 * Serves the program's HTML resources to web pages. The process set-up and the scheme's
 * registration run by themselves at start-up; after that each request passes through
 * requestStarted, which turns the address into a resource number, reads that resource and replies
 * with a content type taken from the page's own charset.
 */
#include "resourceschemehandler.h"

#include "webenginesetup.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace html {

namespace {

// Both must happen before the web engine and the application object come up.
void prepareForPages()
{
    prepareWebEngineProcess();
    registerResourceScheme();
}

} // namespace

// Runs the set-up during static initialisation, before main() starts.
Q_CONSTRUCTOR_FUNCTION(prepareForPages)

void registerResourceScheme()
{
    QWebEngineUrlScheme scheme(kResourceScheme);
    // Path syntax means an address has no host, only a path.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme
                    | QWebEngineUrlScheme::LocalAccessAllowed);
    registerUrlScheme(scheme);
}

QString ResourceSchemeHandler::resourceIdFor(const QString& urlPath, const QString& programPath)
{
    if (programPath.isEmpty())
        return QString();
    // The closing slash matters: without it "/opt/prog2/5" would pass for "/opt/prog".
    const QString prefix = programPath + QLatin1Char('/');
    if (!urlPath.startsWith(prefix))
        return QString();
    const QString id = urlPath.mid(prefix.size());
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    // "/opt/prog/128" gives "128"; a name or a further path part gives an empty string, which the
    // caller refuses.
    return digits.match(id).hasMatch() ? id : QString();
}

QByteArray ResourceSchemeHandler::contentTypeFor(const QByteArray& page)
{
    static const QRegularExpression meta(
        QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 turns each byte into one character, so the search works before the encoding is
    // known. A charset after the first 1024 bytes is not seen.
    const QRegularExpressionMatch m = meta.match(QString::fromLatin1(page.left(1024)));
    if (!m.hasMatch())
        return QByteArrayLiteral("text/html");
    return QByteArrayLiteral("text/html;charset=") + m.captured(1).toLatin1().toLower();
}

void ResourceSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (job->requestMethod() != QByteArrayLiteral("GET")) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // Only this program's resources: an address naming another file is refused.
    const QString id = resourceIdFor(job->requestUrl().path(), QCoreApplication::applicationFilePath());
    if (id.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    QFile file(QStringLiteral(":/HTML/") + id);
    if (!file.open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* buffer = new QBuffer(job);  // the job owns what it serves
    // The contents are copied, so the file may close when this returns while the job still reads
    // the buffer.
    buffer->setData(file.readAll());
    buffer->open(QIODevice::ReadOnly);
    job->reply(contentTypeFor(buffer->data()), buffer);
}

} // namespace html
