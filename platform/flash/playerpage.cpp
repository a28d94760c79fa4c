/*
 * Turns tagged console lines of the player's script into playerEvent signals, writes other console
 * output to the debug log, and refuses navigation away from the player's scheme.
 */
#include "flash/playerpage.h"

#include "flash/playerprofile.h"
#include "flash/webenginesetup.h"

#include <QJsonDocument>
#include <QLoggingCategory>

namespace flash {
namespace {

Q_LOGGING_CATEGORY(lcPlayer, "korvello.flash")

const QString kReportTag = QStringLiteral("korvello-flash:");

} // namespace

PlayerPage::PlayerPage(QObject* parent)
    : QWebEnginePage(PlayerProfile::profile(), parent)
{
}

void PlayerPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message,
                                          int lineNumber, const QString& sourceID)
{
    // Only the page's own script reports; a movie's trace output cannot pose as a report.
    if (message.startsWith(kReportTag) && sourceID.endsWith(QLatin1String("/player.js"))) {
        // A line such as korvello-flash:{"event":"ready"} becomes an object; a tagged line that
        // does not parse to one is dropped without a log entry.
        const QJsonDocument doc = QJsonDocument::fromJson(message.mid(kReportTag.size()).toUtf8());
        if (doc.isObject())
            emit playerEvent(doc.object());
        return;
    }
    qCDebug(lcPlayer, "%s:%d: %s", qPrintable(sourceID), lineNumber, qPrintable(message));
}

bool PlayerPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    // Narrower than the profile's list of schemes: data: and blob: may be fetched but not
    // navigated to.
    return url.scheme() == QLatin1String(kPlayerScheme);
}

} // namespace flash
