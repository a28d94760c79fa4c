#pragma once
// What all connections to the character server share: the settings and the property sheet, the
// loaded character files, and the numbering of characters and requests. Made on the first
// connection; shut down when the application object goes (every character still loaded is then
// taken off the screen and every sink released).
#include "com/hresult.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace agentchar {
class Character;
}

namespace agentserver {

class AgentConnection;
class PropertySheetDialog;
class ServerSettings;

class ServerCore : public QObject {
    Q_OBJECT
public:
    // The core, made on first use; null once it has been shut down.
    static ServerCore* instance();
    static void shutdown();

    ServerSettings& settings() { return *m_settings; }
    PropertySheetDialog& propertySheet();
    bool hasPropertySheet() const { return m_sheet != nullptr; }

    long nextCharacterId() { return m_nextCharacterId++; }
    long nextRequestId() { return m_nextRequestId++; }

    // The character file of that name, parsed once and shared while anyone shows it.
    // AGENT_E_FILENOTFOUND or AGENT_E_INVALIDCHARACTERFILE on failure.
    HRESULT loadCharacter(const QString& name, std::shared_ptr<const agentchar::Character>* character);

    void attach(AgentConnection* connection);
    void detach(AgentConnection* connection);

private:
    ServerCore();
    ~ServerCore() override;

    struct CachedFile {
        qint64 size = -1;
        qint64 modified = 0;
        std::weak_ptr<const agentchar::Character> character;
    };

    ServerSettings* m_settings;
    PropertySheetDialog* m_sheet = nullptr;
    QHash<QString, CachedFile> m_files;
    QList<AgentConnection*> m_connections;
    long m_nextCharacterId = 1;
    long m_nextRequestId = 1;
};

} // namespace agentserver
