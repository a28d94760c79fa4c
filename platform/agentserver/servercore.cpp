/*
 * Holds one core for all connections, built lazily and torn down once. instance() needs a living
 * application object and registers the teardown; after that a flag keeps the core from coming
 * back. Connections attach and detach themselves and are told of settings changes while listed.
 * Character files pass through a cache keyed by path that keeps weak references, so parsed data
 * lives only as long as its users.
 */
#include "servercore.h"

#include "agentconnection.h"
#include "agenterrors.h"
#include "characterlocator.h"
#include "propertysheetdialog.h"
#include "serversettings.h"

#include "character/character.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLoggingCategory>

namespace agentserver {

Q_LOGGING_CATEGORY(lcAgentServer, "korvello.agentserver")

namespace {

ServerCore* g_core = nullptr;
bool g_shutDown = false;

} // namespace

ServerCore* ServerCore::instance()
{
    if (!g_core && !g_shutDown && QCoreApplication::instance()) {
        g_core = new ServerCore;
        // Called from the application object's destructor while windows can still be closed.
        qAddPostRoutine(&ServerCore::shutdown);
    }
    return g_core;
}

void ServerCore::shutdown()
{
    g_shutDown = true;
    // The global is cleared before the destructor runs, so instance() called during teardown
    // yields null.
    delete std::exchange(g_core, nullptr);
}

ServerCore::ServerCore()
    : m_settings(new ServerSettings(this))
{
    connect(m_settings, &ServerSettings::changed, this, [this] {
        for (AgentConnection* c : std::as_const(m_connections))
            c->notifyPropertyChange();
    });
}

ServerCore::~ServerCore()
{
    // Clients may still hold connections: they stay valid objects that answer
    // AGENT_E_SERVERSHUTDOWN, without characters or sinks.
    const QList<AgentConnection*> connections = std::exchange(m_connections, {});
    // Walks a local list; a detach() made from within serverShutDown() cannot disturb the loop.
    for (AgentConnection* c : connections)
        c->serverShutDown();
    // The sheet was built on the settings, a child object that QObject deletes after this body, so
    // the sheet must go first.
    delete m_sheet;
}

PropertySheetDialog& ServerCore::propertySheet()
{
    if (!m_sheet)
        m_sheet = new PropertySheetDialog(*m_settings);
    return *m_sheet;
}

HRESULT ServerCore::loadCharacter(const QString& name, std::shared_ptr<const agentchar::Character>* character)
{
    const QString path = CharacterLocator::locate(name);
    if (path.isEmpty()) {
        qCWarning(lcAgentServer) << "no character file" << name << "in" << CharacterLocator::searchPath();
        return AGENT_E_FILENOTFOUND;
    }
    const QFileInfo info(path);
    CachedFile& cached = m_files[path];
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    // A new entry has size -1 and never matches, so it falls through to parsing, as does an
    // expired weak reference.
    if (cached.size == info.size() && cached.modified == modified) {
        if (std::shared_ptr<const agentchar::Character> shared = cached.character.lock()) {
            *character = shared;
            return S_OK;
        }
    }
    agentchar::LoadError error;
    std::shared_ptr<const agentchar::Character> loaded = agentchar::loadCharacter(path, &error);
    if (!loaded) {
        // This ends the life of the reference `cached`; nothing may use it afterwards.
        m_files.remove(path);
        qCWarning(lcAgentServer).noquote() << "cannot load character" << name << ":" << error.message;
        return AGENT_E_INVALIDCHARACTERFILE;
    }
    cached = CachedFile{info.size(), modified, loaded};
    *character = std::move(loaded);
    return S_OK;
}

void ServerCore::attach(AgentConnection* connection)
{
    m_connections.append(connection);
}

void ServerCore::detach(AgentConnection* connection)
{
    m_connections.removeAll(connection);
}

} // namespace agentserver
