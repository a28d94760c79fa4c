/*
 * Drives a web page that plays the movie: methods record what is wanted in m_state and m_playing,
 * and send scripts to the page once it has reported ready. Until then no script is sent; the ready
 * event runs applyState, which replays the recorded state. Reports come back as JSON events from
 * PlayerPage and leave as signals.
 */
#include "flash/flashplayer.h"

#include "flash/playerpage.h"
#include "flash/playerprofile.h"
#include "flash/playerschemehandler.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace flash {
namespace {

QString jsString(const QString& text)
{
    // A JSON array of one string gives a correctly quoted JavaScript string literal.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // Cuts off the array's brackets: ["a"] has 5 bytes, and mid(1, 3) leaves "a" with its quotes.
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

} // namespace

FlashPlayer::FlashPlayer(QWidget* parent)
    : QWidget(parent)
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_page = new PlayerPage(m_view);
    m_view->setPage(m_page);
    layout->addWidget(m_view);
    setFocusProxy(m_view);

    // Connected before the load starts, so the ready event cannot be missed.
    connect(m_page, &PlayerPage::playerEvent, this, &FlashPlayer::onPlayerEvent);
    m_page->load(PlayerSchemeHandler::pageUrl());
}

FlashPlayer::~FlashPlayer()
{
    // The page must go before the shared profile does, and before the view that shows it.
    delete m_view;
}

void FlashPlayer::loadState(const ControlState& state)
{
    m_state = state;
    if (!m_state.backgroundColor.isEmpty()) {
        // Turns "336699" into "#336699"; text that is no colour leaves the page's background as it
        // was.
        const QColor background(QLatin1Char('#') + m_state.backgroundColor);
        if (background.isValid())
            m_page->setBackgroundColor(background);
    }
    if (m_pageReady)
        applyState();
}

void FlashPlayer::setMovie(const QString& path)
{
    m_state.movie = path;
    // Set so that a movie chosen after stop() starts; loadMovie would otherwise pause it.
    m_playing = true;
    if (m_pageReady)
        loadMovie();
}

void FlashPlayer::play()
{
    m_playing = true;
    runScript(QStringLiteral("korvello.play()"));
}

void FlashPlayer::stop()
{
    // Kept even when the page is not ready and the script below is dropped: loadMovie then pauses
    // the movie after loading it.
    m_playing = false;
    runScript(QStringLiteral("korvello.pause()"));
}

void FlashPlayer::stopPlay() { stop(); }

void FlashPlayer::queryPlaying(std::function<void(bool)> callback)
{
    // Without a ready page the callback runs at once, before this call returns.
    if (!m_pageReady) {
        callback(false);
        return;
    }
    m_page->runJavaScript(QStringLiteral("korvello.isPlaying()"),
                          [callback](const QVariant& result) { callback(result.toBool()); });
}

void FlashPlayer::runScript(const QString& script)
{
    if (m_pageReady)
        m_page->runJavaScript(script);
}

void FlashPlayer::applyState()
{
    const QJsonObject state{
        {QStringLiteral("windowMode"), m_state.windowMode},
        {QStringLiteral("quality"), m_state.quality},
        {QStringLiteral("scaleMode"), m_state.scaleMode},
        {QStringLiteral("backgroundColor"), m_state.backgroundColor},
    };
    // Sent ahead of loadMovie's script, so the settings go to the page before the movie does.
    m_page->runJavaScript(QStringLiteral("korvello.configure(%1)")
                              .arg(QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact))));
    if (!m_state.movie.isEmpty())
        loadMovie();
}

void FlashPlayer::loadMovie()
{
    // Each load publishes the path anew, so even the same file gets a fresh address.
    const QUrl url = PlayerProfile::schemeHandler()->publishMovie(m_state.movie);
    m_page->runJavaScript(QStringLiteral("korvello.load(%1)").arg(jsString(url.toString())));
    if (!m_playing)
        m_page->runJavaScript(QStringLiteral("korvello.pause()"));
}

void FlashPlayer::onPlayerEvent(const QJsonObject& event)
{
    const QString kind = event.value(QStringLiteral("event")).toString();
    if (kind == QLatin1String("ready")) {
        // Set before the signal, so slots of pageReady can send scripts directly, after the stored
        // state.
        m_pageReady = true;
        applyState();
        emit pageReady();
    } else if (kind == QLatin1String("loaded")) {
        emit movieLoaded();
    } else if (kind == QLatin1String("fscommand")) {
        emit FSCommand(event.value(QStringLiteral("command")).toString(),
                       event.value(QStringLiteral("args")).toString());
    } else if (kind == QLatin1String("error")) {
        emit playerError(event.value(QStringLiteral("message")).toString());
    }
}

} // namespace flash
