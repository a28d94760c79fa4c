#pragma once
// A character server that refuses on demand, registered in the real server's place, for the
// failure paths the real server cannot produce when asked. It logs every call it receives, so
// tests can see what reached it and in which order, and counts its objects' references.
#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "agentserver/agentinterfaces.h"
#include "com/enumvariant.h"

class FakeCharacter;

// What a test sets up and reads back. One per test; the fake objects point at it.
struct FakeServerState {
    // A call named here answers the code instead of doing its work ("Load", "Register", "Play",
    // "GetSize", "QueryBalloon", "QueryPropertySheet", "QueryEnum", ...). A request (Play, Speak,
    // Show, Hide, MoveTo, ...) is also refused when its log entry is named ("Play Read").
    QHash<QString, HRESULT> failures;
    HRESULT failure(const QString& call) const { return failures.value(call, S_OK); }

    QStringList log;                   // "Load Merlin.acs", "Show fast=0", "Unload 1", ...
    long nextCharID = 1;
    QRect frame{300, 400, 128, 128};   // every character's frame
    long visible = 0;
    std::vector<QString> animations{QStringLiteral("Greet"), QStringLiteral("Wave")};
    int nextFailsAfter = -1;           // the enumerator's Next fails after that many names
    bool enumAnswersEnumVariant = true;

    int liveConnections = 0;
    int liveCharacters = 0;
    int liveEnumerators = 0;
    IUnknown* registeredSink = nullptr;  // what Register received (and holds a reference on)
    long sinkRegistrationId = 41;

    QHash<long, FakeCharacter*> characters;  // loaded, one reference each (the server's)
    std::function<void(long)> onUnload;      // called as Unload arrives, before it works
};

// Registers the fake under the character server's CLSID; the destructor removes it again.
class FakeServerRegistration {
public:
    explicit FakeServerRegistration(FakeServerState* state);
    ~FakeServerRegistration();
    FakeServerRegistration(const FakeServerRegistration&) = delete;
    FakeServerRegistration& operator=(const FakeServerRegistration&) = delete;

    // A factory that refuses to make the server, with hr.
    static void registerRefusing(HRESULT hr);
    static void unregister();
};

// The references held on a loaded character (its server's one included); 0 when it is gone.
ULONG CharacterRefs(FakeServerState* state, long lCharID);

// The speech and animation requests of a log, in order ("Play Decline", "Speak right|").
QStringList SpeechAndAnimationRequests(const QStringList& log);
