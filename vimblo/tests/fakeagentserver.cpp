/*
 * Answers the character server's COM interfaces out of a FakeServerState that the test sets up and
 * reads back. FakeServerRegistration puts a factory into the class registry; each object made
 * through it is a FakeAgentEx, whose Load stores a FakeCharacter in the state's table and whose
 * GetCharacterEx hands out further references to it, and a character makes a FakeEnum for its
 * animation names. All of them keep a plain pointer to the one state, so the state must outlive
 * them. A logged call adds its entry before the failure table is asked, so refused calls show in
 * the log too.
 */
#include "fakeagentserver.h"

#include "com/classregistry.h"

#include <utility>

namespace {

constexpr CLSID kAgentServerClsid = com::guid("{D45FD2FC-5C6E-11D1-9EC1-00C04FD7081F}");

// Keeps a null BSTR apart from an empty one in the log: Speak with the text "right" gives "Speak
// right|" for an empty URL and "Speak right|(null)" for a null one.
QString TextOf(BSTR text)
{
    return text ? com::fromBstr(text) : QStringLiteral("(null)");
}

// The names, then a failing Next after nextFailsAfter of them.
class FakeEnum final : public IEnumVARIANT {
public:
    // Born with one reference, which belongs to whoever called new. The live count goes up here
    // and down in the destructor, so a leaked reference leaves it above zero.
    explicit FakeEnum(FakeServerState* state) : m_state(state) { ++m_state->liveEnumerators; }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = nullptr;
        // IUnknown is answered in any case; IEnumVARIANT only while the test leaves
        // enumAnswersEnumVariant on.
        if (riid == IID_IUnknown || (riid == IID_IEnumVARIANT && m_state->enumAnswersEnumVariant)) {
            *ppv = static_cast<IEnumVARIANT*>(this);
            AddRef();
            return S_OK;
        }
        // Reached only for an interface that is not answered. A failing code planned as
        // "QueryEnum" replaces E_NOINTERFACE; a planned success code is ignored, since *ppv is
        // null here.
        return FAILED(m_state->failure("QueryEnum")) ? m_state->failure("QueryEnum") : E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        // The count is copied first because m_refs is gone once the object has deleted itself.
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) override
    {
        // Cleared before the checks below, so that the refusals and the end of the list report
        // zero names fetched.
        if (pCeltFetched)
            *pCeltFetched = 0;
        // Names are handed out one per call; a request for none or for several is refused.
        if (celt != 1)
            return E_INVALIDARG;
        // Tested before the end of the list: with two names and nextFailsAfter 2, both are
        // delivered and the third call gives E_FAIL instead of S_FALSE. With 0 the first call
        // fails, and a negative value turns this off.
        if (m_state->nextFailsAfter >= 0 && m_next >= std::size_t(m_state->nextFailsAfter))
            return E_FAIL;
        if (m_next >= m_state->animations.size())
            return S_FALSE;
        rgVar[0].vt = VT_BSTR;
        // The string passes to the caller, who frees it by clearing the VARIANT. The position
        // moves on only here, so a failed call can be repeated with the same outcome.
        rgVar[0].bstrVal = com::toBstr(m_state->animations[m_next++]);
        if (pCeltFetched)
            *pCeltFetched = 1;
        return S_OK;
    }
    HRESULT Skip(ULONG) override { return E_NOTIMPL; }
    HRESULT Reset() override
    {
        // nextFailsAfter is compared with this position, so after a Reset its count starts over as
        // well.
        m_next = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumVARIANT**) override { return E_NOTIMPL; }

private:
    // Private, so that only Release can end the object.
    ~FakeEnum() { --m_state->liveEnumerators; }

    FakeServerState* m_state;
    ULONG m_refs = 1;
    std::size_t m_next = 0;
};

} // namespace

// One loaded character; it also serves as its own word balloon.
class FakeCharacter final : public IAgentCharacterEx, public IAgentBalloonEx {
public:
    // The first reference is the server's: Load leaves it in the state's table and Unload gives it
    // back.
    FakeCharacter(FakeServerState* state, long id) : m_state(state), m_id(id) { ++m_state->liveCharacters; }

    ULONG refs() const { return m_refs; }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = nullptr;
        // The cast picks one of the two interface bases. COM needs the same IUnknown pointer at
        // every query, so IUnknown must not be answered with the balloon base.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAgentCharacterEx) {
            *ppv = static_cast<IAgentCharacterEx*>(this);
        } else if (riid == IID_IAgentBalloonEx) {
            // Refuses the balloon alone while the character still works. When granted, the balloon
            // shares m_refs, so a reference held on it counts in CharacterRefs.
            if (FAILED(m_state->failure("QueryBalloon")))
                return m_state->failure("QueryBalloon");
            *ppv = static_cast<IAgentBalloonEx*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT* pctinfo) override
    {
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IAgentCharacterEx
    HRESULT GetVisible(long* pbVisible) override
    {
        return Answer("GetVisible", [&] { *pbVisible = m_state->visible; });
    }
    HRESULT SetPosition(long, long) override { return E_NOTIMPL; }
    HRESULT GetPosition(long* plLeft, long* plTop) override
    {
        return Answer("GetPosition", [&] {
            *plLeft = m_state->frame.x();
            *plTop = m_state->frame.y();
        });
    }
    HRESULT GetSize(long* plWidth, long* plHeight) override
    {
        return Answer("GetSize", [&] {
            *plWidth = m_state->frame.width();
            *plHeight = m_state->frame.height();
        });
    }
    HRESULT GetName(BSTR* pbszName) override
    {
        return Answer("GetName", [&] { *pbszName = com::toBstr(QStringLiteral("Merlin")); });
    }
    HRESULT GetDescription(BSTR* pbszDescription) override
    {
        return Answer("GetDescription", [&] { *pbszDescription = com::toBstr(QStringLiteral("魔法师")); });
    }
    HRESULT Play(BSTR bszAnimation, long* pdwReqID) override
    {
        // The name is not looked up in the state's animations; an unknown one is refused only if
        // the test planned that.
        return Request("Play", QStringLiteral("Play %1").arg(TextOf(bszAnimation)), pdwReqID);
    }
    HRESULT Stop(long) override { return E_NOTIMPL; }
    HRESULT StopAll(long lTypes) override
    {
        return Request("StopAll", QStringLiteral("StopAll %1").arg(lTypes), nullptr);
    }
    HRESULT Show(long bFast, long* pdwReqID) override
    {
        return Request("Show", QStringLiteral("Show fast=%1").arg(bFast), pdwReqID);
    }
    HRESULT Hide(long bFast, long* pdwReqID) override
    {
        return Request("Hide", QStringLiteral("Hide fast=%1").arg(bFast), pdwReqID);
    }
    HRESULT Speak(BSTR bszText, BSTR bszUrl, long* pdwReqID) override
    {
        return Request("Speak", QStringLiteral("Speak %1|%2").arg(TextOf(bszText), TextOf(bszUrl)), pdwReqID);
    }
    HRESULT MoveTo(short x, short y, long lSpeed, long* pdwReqID) override
    {
        return Request("MoveTo", QStringLiteral("MoveTo %1,%2 %3").arg(x).arg(y).arg(lSpeed), pdwReqID);
    }
    HRESULT GestureAt(short x, short y, long* pdwReqID) override
    {
        return Request("GestureAt", QStringLiteral("GestureAt %1,%2").arg(x).arg(y), pdwReqID);
    }
    HRESULT GetMoveCause(long*) override { return E_NOTIMPL; }
    HRESULT GetVisibilityCause(long*) override { return E_NOTIMPL; }
    HRESULT SetName(BSTR) override { return E_NOTIMPL; }
    HRESULT SetDescription(BSTR) override { return E_NOTIMPL; }
    HRESULT SetLanguageID(long langid) override
    {
        // Written in hexadecimal without padding: 1033 becomes "SetLanguageID 0x409".
        return Request("SetLanguageID", QStringLiteral("SetLanguageID 0x%1").arg(langid, 0, 16), nullptr);
    }
    HRESULT GetLanguageID(long*) override { return E_NOTIMPL; }
    HRESULT GetOriginalSize(long*, long*) override { return E_NOTIMPL; }
    HRESULT GetAnimationNames(IUnknown** punkEnum) override
    {
        // The enumerator's first reference goes straight to the caller, so no AddRef is needed.
        return Answer("GetAnimationNames", [&] { *punkEnum = new FakeEnum(m_state); });
    }

    // IAgentBalloonEx: held, never called.
    HRESULT GetEnabled(long*) override { return E_NOTIMPL; }
    HRESULT GetNumLines(long*) override { return E_NOTIMPL; }
    HRESULT GetNumCharsPerLine(long*) override { return E_NOTIMPL; }
    HRESULT GetFontName(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetFontSize(long*) override { return E_NOTIMPL; }
    HRESULT GetFontBold(long*) override { return E_NOTIMPL; }
    HRESULT GetForeColor(long*) override { return E_NOTIMPL; }
    HRESULT GetBackColor(long*) override { return E_NOTIMPL; }
    HRESULT GetBorderColor(long*) override { return E_NOTIMPL; }

private:
    ~FakeCharacter() { --m_state->liveCharacters; }

    // For the getters: logs the bare call name and runs `work` only when no failure is planned, so
    // the caller's out parameters stay untouched on a refusal.
    template <class Work>
    HRESULT Answer(const char* call, Work work)
    {
        m_state->log.append(QString::fromLatin1(call));
        const HRESULT hr = m_state->failure(QString::fromLatin1(call));
        if (FAILED(hr))
            return hr;
        work();
        return S_OK;
    }
    // For the calls that change something: logs the entry with its arguments, then looks for a
    // failure under the whole entry and after that under the call's name. "Play Read" refuses that
    // one animation, "Play" refuses them all.
    HRESULT Request(const char* call, const QString& entry, long* pdwReqID)
    {
        m_state->log.append(entry);
        HRESULT hr = m_state->failure(entry);  // this one request refused ("Play Read")
        if (SUCCEEDED(hr))
            hr = m_state->failure(QString::fromLatin1(call));
        if (FAILED(hr))
            return hr;
        // Ids count up from 1 for each character. A refused request, or one whose caller passes no
        // pointer, uses none.
        if (pdwReqID)
            *pdwReqID = ++m_requests;
        return S_OK;
    }

    FakeServerState* m_state;
    long m_id;
    ULONG m_refs = 1;
    long m_requests = 0;
};

namespace {

// A connection to the server. Connections hold no data of their own, so a character loaded through
// one can be fetched through another, and releasing a connection unloads nothing.
class FakeAgentEx final : public IAgentEx, public IAgentPropertySheet {
public:
    explicit FakeAgentEx(FakeServerState* state) : m_state(state) { ++m_state->liveConnections; }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = nullptr;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAgentEx) {
            *ppv = static_cast<IAgentEx*>(this);
        } else if (riid == IID_IAgentPropertySheet) {
            if (FAILED(m_state->failure("QueryPropertySheet")))
                return m_state->failure("QueryPropertySheet");
            *ppv = static_cast<IAgentPropertySheet*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT* pctinfo) override
    {
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IAgentEx
    HRESULT Load(VARIANT vLoadKey, long* pdwCharID, long* pdwReqID) override
    {
        // A load key that is not a string is logged as "(no text)" and goes on like any other.
        m_state->log.append(QStringLiteral("Load %1").arg(vLoadKey.vt == VT_BSTR ? TextOf(vLoadKey.bstrVal)
                                                                                   : QStringLiteral("(no text)")));
        if (FAILED(m_state->failure("Load")))
            return m_state->failure("Load");
        // Taken only after the refusal check: a refused Load uses up no id, and the next one to
        // succeed still gets 1 in a fresh state.
        const long id = m_state->nextCharID++;
        m_state->characters.insert(id, new FakeCharacter(m_state, id));
        *pdwCharID = id;
        // Kept apart from the character id: character 1 is answered with request 101.
        if (pdwReqID)
            *pdwReqID = 100 + id;
        return S_OK;
    }
    HRESULT Unload(long dwCharID) override
    {
        m_state->log.append(QStringLiteral("Unload %1").arg(dwCharID));
        // Runs while the character is still in the table, so the hook can read with CharacterRefs
        // what the client still holds.
        if (m_state->onUnload)
            m_state->onUnload(dwCharID);
        // Removes the entry, and gives null for an id that is not loaded; a second Unload of the
        // same id therefore fails.
        FakeCharacter* c = m_state->characters.take(dwCharID);
        if (!c)
            return static_cast<HRESULT>(0x80042002u);
        // Gives up the table's reference only. A client that still holds one keeps the object
        // alive and counted in liveCharacters, though CharacterRefs already says 0.
        c->Release();
        return S_OK;
    }
    HRESULT Register(IUnknown* punkNotifySink, long* pdwSinkID) override
    {
        m_state->log.append(QStringLiteral("Register"));
        if (FAILED(m_state->failure("Register")))
            return m_state->failure("Register");
        void* sink = nullptr;
        // The query adds the reference that the state holds on the sink until Unregister.
        const HRESULT hr = punkNotifySink->QueryInterface(IID_IAgentNotifySink, &sink);
        if (FAILED(hr))
            return hr;
        m_state->registeredSink = static_cast<IAgentNotifySink*>(sink);
        *pdwSinkID = m_state->sinkRegistrationId;
        return S_OK;
    }
    HRESULT Unregister(long dwSinkID) override
    {
        m_state->log.append(QStringLiteral("Unregister %1").arg(dwSinkID));
        if (!m_state->registeredSink || dwSinkID != m_state->sinkRegistrationId)
            return static_cast<HRESULT>(0x80042006u);
        // The pointer is cleared before the release, so code run by the sink's last Release finds
        // no sink registered.
        std::exchange(m_state->registeredSink, nullptr)->Release();
        // Unlike the other calls, a planned failure is reported after the work: the sink has been
        // released even when this returns an error.
        return FAILED(m_state->failure("Unregister")) ? m_state->failure("Unregister") : S_OK;
    }
    HRESULT GetCharacterEx(long dwCharID, IAgentCharacterEx** ppCharacterEx) override
    {
        m_state->log.append(QStringLiteral("GetCharacterEx %1").arg(dwCharID));
        *ppCharacterEx = nullptr;
        if (FAILED(m_state->failure("GetCharacterEx")))
            return m_state->failure("GetCharacterEx");
        FakeCharacter* c = m_state->characters.value(dwCharID);
        if (!c)
            return static_cast<HRESULT>(0x80042002u);
        // The caller's own reference: on a character just loaded, CharacterRefs goes from 1 to 2.
        c->AddRef();
        *ppCharacterEx = c;
        return S_OK;
    }
    HRESULT GetVersion(short* psMajor, short* psMinor) override
    {
        m_state->log.append(QStringLiteral("GetVersion"));
        if (FAILED(m_state->failure("GetVersion")))
            return m_state->failure("GetVersion");
        *psMajor = 2;
        *psMinor = 0;
        return S_OK;
    }

    // IAgentPropertySheet
    HRESULT GetVisible(long*) override { return E_NOTIMPL; }
    HRESULT SetVisible(long bVisible) override
    {
        m_state->log.append(QStringLiteral("SetVisible %1").arg(bVisible));
        // Only logged; the state's `visible` belongs to the characters and does not change.
        return m_state->failure("SetVisible");
    }
    HRESULT GetPosition(long*, long*) override { return E_NOTIMPL; }
    HRESULT GetSize(long*, long*) override { return E_NOTIMPL; }

private:
    ~FakeAgentEx() { --m_state->liveConnections; }

    FakeServerState* m_state;
    ULONG m_refs = 1;
};

} // namespace

// The factory keeps the state pointer for as long as it stays registered, and each creation makes
// a new connection on that state.
FakeServerRegistration::FakeServerRegistration(FakeServerState* state)
{
    com::ClassRegistry::instance().registerClass(
        kAgentServerClsid, QString(), [state](IUnknown* outer, REFIID riid, void** object) -> HRESULT {
            if (outer)
                return CLASS_E_NOAGGREGATION;
            auto* server = new FakeAgentEx(state);
            // On success the query brings the count to 2 and the Release below leaves the caller's
            // 1; on a refused interface the Release takes it from 1 to 0 and deletes the object.
            const HRESULT hr = server->QueryInterface(riid, object);
            server->Release();
            return hr;
        });
}

// Removes whatever factory stands under the CLSID by then, one from registerRefusing included.
FakeServerRegistration::~FakeServerRegistration()
{
    unregister();
}

// Static and without a state, so nothing removes this factory by itself: call unregister, or let a
// FakeServerRegistration go out of scope.
void FakeServerRegistration::registerRefusing(HRESULT hr)
{
    com::ClassRegistry::instance().registerClass(kAgentServerClsid, QString(),
                                                 [hr](IUnknown*, REFIID, void** object) -> HRESULT {
                                                     *object = nullptr;
                                                     return hr;
                                                 });
}

void FakeServerRegistration::unregister()
{
    com::ClassRegistry::instance().unregisterClass(kAgentServerClsid);
}

// Looks in the table, so an unloaded character counts as 0 even while a client keeps it alive.
ULONG CharacterRefs(FakeServerState* state, long lCharID)
{
    FakeCharacter* c = state->characters.value(lCharID);
    return c ? c->refs() : 0;
}

QStringList SpeechAndAnimationRequests(const QStringList& log)
{
    QStringList out;
    // The space in each prefix ends the call's name, so only entries of exactly these two calls
    // match; order and duplicates are kept.
    for (const QString& entry : log)
        if (entry.startsWith(QLatin1String("Play ")) || entry.startsWith(QLatin1String("Speak ")))
            out.append(entry);
    return out;
}
