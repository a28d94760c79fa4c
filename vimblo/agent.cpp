/*
 * Drives a COM character server and keeps a table that ties each server id to the character's
 * interfaces and its two windows. Create comes first, since Load needs the server object. Load
 * builds a complete record or none, and the per-character requests then find that record through
 * FindChar and pass the call on. Failed HRESULTs travel as thrown int pointers: Load and other
 * multi-step methods catch them to undo their own work and rethrow, while Close deletes them.
 * Close takes things down in dependency order: characters, sink, server.
 */
#include "agent.h"

#include <new>

#include "agentrect.h"
#include "com/comapi.h"
#include "com/enumvariant.h"
#include "com/variant.h"
#include "inputballoon.h"
#include "notifysink.h"
#include "tipwnd.h"

namespace {

// The character server's class.
constexpr CLSID kAgentServerClsid = com::guid("{D45FD2FC-5C6E-11D1-9EC1-00C04FD7081F}");

} // namespace

void CheckHR(HRESULT hr)
{
    // The top bit of an HRESULT marks failure, so failures are negative as signed values: E_FAIL
    // (0x80004005) raises, S_OK (0) and S_FALSE (1) do not.
    if (hr < 0)
        ThrowHR(hr);
}

void ThrowHR(HRESULT hr)
{
    // Thrown by pointer, so handlers must name int* to match. A bare rethrow passes the same int
    // on, so a handler that rethrows must not delete it.
    throw new int(hr);
}

CAgent::tagBALLOON::tagBALLOON() {}

// Releases nothing: Load's handler and Unload release pBalloon themselves before they delete the
// holder.
CAgent::tagBALLOON::~tagBALLOON() {}

CAgent::CAgent() = default;

CAgent::~CAgent()
{
    Close();
}

// --- the connection ---------------------------------------------------------------------------

void CAgent::Create(CNotifySink* pSink)
{
    // The pointers below are overwritten, so an earlier server, sink and characters must be gone
    // first.
    Close();

    void* pObject = nullptr;
    CheckHR(CoCreateInstance(kAgentServerClsid, nullptr, CLSCTX_SERVER, IID_IAgentEx, &pObject));
    m_pAgentEx = static_cast<IAgentEx*>(pObject);

    if (!pSink)
        return;  // connected, without notifications

    // This reference becomes the one m_pSink holds. It is taken before Register and given back if
    // that fails.
    pSink->AddRef();
    try {
        CheckHR(m_pAgentEx->Register(static_cast<IUnknown*>(pSink), &m_lSinkID));
    } catch (int*) {
        // The server stays; the owner may hand the sink in again.
        pSink->Release();
        throw;
    }
    // Set only after a successful Register, so a non-null m_pSink tells Close that m_lSinkID is
    // valid and the server object is there.
    m_pSink = pSink;
    pSink->m_pAgent = this;
}

void CAgent::Close()
{
    // Unload removes the record at index 0 and the rest move down, so the loop empties the table.
    // It runs before the server is released because Unload still calls m_pAgentEx.
    while (!m_arrChars.isEmpty()) {
        try {
            Unload(m_arrChars[0].lCharID);
        } catch (int* pError) {
            // Only an id of -1 in the table could get here; stop rather than loop for ever.
            delete pError;
            break;
        }
    }

    if (m_pSink) {
        // Others may still hold the sink after the Release below, so its pointer back to this
        // connection is cut first.
        m_pSink->m_pAgent = nullptr;
        m_pAgentEx->Unregister(m_lSinkID);  // result ignored
        m_pSink->Release();
        m_pSink = nullptr;
    }

    if (m_pAgentEx) {
        m_pAgentEx->Release();
        m_pAgentEx = nullptr;
    }
}

bool CAgent::IsCreated() const
{
    return m_pAgentEx != nullptr;
}

void CAgent::Load(const QString& strPath, long* plCharID)
{
    // These start empty so that the handler can tell how far the load got and undo just that much.
    long lCharID = -1;
    IAgentCharacterEx* pCharacterEx = nullptr;
    tagBALLOON* ppBalloon = nullptr;
    CTipWnd* pTipWnd = nullptr;
    CInputBalloon* pInputBalloon = nullptr;

    VARIANT vPath;
    VariantInit(&vPath);
    vPath.vt = VT_BSTR;
    // The variant owns this string; VariantClear frees it on the success path and in the handler.
    vPath.bstrVal = com::toBstr(strPath);

    try {
        // Raised inside the try so that the path is freed and *plCharID becomes -1. The handler
        // does not touch the null server here, because lCharID is still -1.
        if (!m_pAgentEx)
            ThrowHR(E_FAIL);  // not connected

        long lRequestID = 0;
        CheckHR(m_pAgentEx->Load(vPath, &lCharID, &lRequestID));
        CheckHR(m_pAgentEx->GetCharacterEx(lCharID, &pCharacterEx));
        if (!pCharacterEx)
            ThrowHR(E_FAIL);

        ppBalloon = new (std::nothrow) tagBALLOON;
        if (!ppBalloon)
            ThrowHR(E_FAIL);
        void* pBalloon = nullptr;
        const HRESULT hr = pCharacterEx->QueryInterface(IID_IAgentBalloonEx, &pBalloon);
        // Stored before hr is checked, so the handler releases whatever interface came back.
        ppBalloon->pBalloon = static_cast<IAgentBalloonEx*>(pBalloon);
        CheckHR(hr);
        if (!ppBalloon->pBalloon)
            ThrowHR(E_FAIL);

        // The character's frame; the sink's Move builds the same rectangle.
        long left = 0;
        long top = 0;
        long width = 0;
        long height = 0;
        CheckHR(pCharacterEx->GetPosition(&left, &top));
        CheckHR(pCharacterEx->GetSize(&width, &height));
        // Position and size become edges: a character at (100, 50) sized 128 by 128 gives (100,
        // 50, 228, 178).
        const CRectL rectAgent(int(left), int(top), int(left + width), int(top + height));

        pTipWnd = new CTipWnd;
        // The connection and the character id go along with the callback, so one function can
        // serve the tip windows of all characters.
        if (!pTipWnd->Create(QStringLiteral("TipWnd"), &TipWndCallback, this, lCharID, nullptr))
            ThrowHR(E_FAIL);
        pTipWnd->MoveAbove(rectAgent);

        pInputBalloon = new CInputBalloon;
        if (!pInputBalloon->Create(QStringLiteral("InputBalloon"), CRectL(100, 100, 200, 200), nullptr))
            ThrowHR(E_FAIL);
        pInputBalloon->SetAnchorRect(rectAgent);
        pInputBalloon->m_pfnCallback = &InputBalloonCallback;
        pInputBalloon->m_pContext = this;
        pInputBalloon->m_lData = lCharID;
    } catch (int*) {
        // Nothing of the half-loaded character stays, on the server or here.
        VariantClear(&vPath);
        if (lCharID != -1)
            m_pAgentEx->Unload(lCharID);  // result ignored
        if (pCharacterEx)
            pCharacterEx->Release();
        if (ppBalloon) {
            if (ppBalloon->pBalloon) {
                ppBalloon->pBalloon->Release();
                ppBalloon->pBalloon = nullptr;
            }
            delete ppBalloon;
        }
        if (pTipWnd) {
            pTipWnd->DestroyWindow();
            delete pTipWnd;
        }
        if (pInputBalloon) {
            pInputBalloon->DestroyWindow();
            delete pInputBalloon;
        }
        if (plCharID)
            *plCharID = -1;
        throw;
    }

    // Appended after the last step that can raise the Agent error, so Unload can use the record's
    // pointers without null checks.
    m_arrChars.append(tagCHAR{pCharacterEx, lCharID, ppBalloon, pTipWnd, pInputBalloon});
    if (plCharID)
        *plCharID = lCharID;
    VariantClear(&vPath);
}

void CAgent::Unload(long lCharID)
{
    const int i = FindChar(lCharID, true);
    // A copy, so the table entry can be removed last while the pointers and the id stay at hand.
    const tagCHAR record = m_arrChars[i];

    record.pTipWnd->DestroyWindow();
    delete record.pTipWnd;
    record.pInputBalloon->DestroyWindow();
    delete record.pInputBalloon;

    record.ppBalloon->pBalloon->Release();
    record.ppBalloon->pBalloon = nullptr;
    record.pCharacterEx->Release();
    delete record.ppBalloon;

    // Uses the record's id, not the argument, which may be -1: with a default of 3, Unload(-1)
    // sends 3 to the server.
    m_pAgentEx->Unload(record.lCharID);  // result ignored
    m_arrChars.removeAt(i);
}

int CAgent::FindChar(long lCharID, bool bThrow)
{
    // -1 is resolved once: a default of -1, or of a character gone, is simply not found.
    if (lCharID == -1) {
        lCharID = m_lCharID;
        // A missing default raises even if the caller passed false: FindChar(-1, false) with
        // m_lCharID at -1 raises E_CHARNOTFOUND, while FindChar(7, false) for an unknown 7 returns
        // -1.
        bThrow = true;
    }
    for (int i = 0; i < int(m_arrChars.size()); ++i) {
        if (m_arrChars[i].lCharID == lCharID)
            return i;
    }
    if (bThrow)
        ThrowHR(E_CHARNOTFOUND);
    return -1;
}

void CAgent::ShowPropertySheet(bool bShow)
{
    if (!m_pAgentEx)
        ThrowHR(E_FAIL);
    void* pObject = nullptr;
    CheckHR(m_pAgentEx->QueryInterface(IID_IAgentPropertySheet, &pObject));
    auto* pPropertySheet = static_cast<IAgentPropertySheet*>(pObject);
    const HRESULT hr = pPropertySheet->SetVisible(bShow ? 1 : 0);
    // Released before hr is checked, so a failing SetVisible does not leak the interface.
    pPropertySheet->Release();
    CheckHR(hr);
}

void CAgent::GetVersion(short* psMajor, short* psMinor)
{
    if (!m_pAgentEx)
        ThrowHR(E_FAIL);
    CheckHR(m_pAgentEx->GetVersion(psMajor, psMinor));
}

// --- per character ----------------------------------------------------------------------------

IAgentCharacterEx* CAgent::CharacterOf(long lCharID)
{
    // Callers need no connection check of their own: Load adds records only while connected, so
    // without a connection the lookup raises E_CHARNOTFOUND.
    return m_arrChars[FindChar(lCharID, true)].pCharacterEx;
}

void CAgent::Show(bool bShow, bool bAnimate, long lCharID)
{
    IAgentCharacterEx* pCharacterEx = CharacterOf(lCharID);
    // The server's flag has the opposite sense: bAnimate true sends 0, false sends 1 and skips the
    // animation.
    const long bFast = bAnimate ? 0 : 1;
    // The request id is dropped on return, so callers cannot match a later notification to this
    // call; the other request methods do the same.
    long lRequestID = 0;
    if (bShow)
        CheckHR(pCharacterEx->Show(bFast, &lRequestID));
    else
        CheckHR(pCharacterEx->Hide(bFast, &lRequestID));
}

void CAgent::Play(BSTR bstrAnimation, long lCharID)
{
    IAgentCharacterEx* pCharacterEx = CharacterOf(lCharID);
    long lRequestID = 0;
    CheckHR(pCharacterEx->Play(bstrAnimation, &lRequestID));
}

void CAgent::Play(const QString& strAnimation, long lCharID)
{
    // The local keeps the string alive until the inner call, which borrows the pointer, has
    // returned.
    const com::Bstr bstrAnimation(strAnimation);
    Play(bstrAnimation.get(), lCharID);
}

void CAgent::Speak(BSTR bstrText, BSTR bstrURL, long lCharID)
{
    IAgentCharacterEx* pCharacterEx = CharacterOf(lCharID);
    long lRequestID = 0;
    CheckHR(pCharacterEx->Speak(bstrText, bstrURL, &lRequestID));
}

void CAgent::Speak(const QString& strText, const QString& strURL, long lCharID)
{
    const com::Bstr bstrText(strText);
    const com::Bstr bstrURL(strURL);
    Speak(bstrText.get(), bstrURL.get(), lCharID);
}

void CAgent::MoveTo(short x, short y, long lSpeed, long lCharID)
{
    IAgentCharacterEx* pCharacterEx = CharacterOf(lCharID);
    long lRequestID = 0;
    CheckHR(pCharacterEx->MoveTo(x, y, lSpeed, &lRequestID));
}

void CAgent::GestureAt(short x, short y, long lCharID)
{
    IAgentCharacterEx* pCharacterEx = CharacterOf(lCharID);
    long lRequestID = 0;
    CheckHR(pCharacterEx->GestureAt(x, y, &lRequestID));
}

void CAgent::StopAll(long lTypes, long lCharID)
{
    CheckHR(CharacterOf(lCharID)->StopAll(lTypes));
}

void CAgent::SetLanguageID(long lLangID, long lCharID)
{
    CheckHR(CharacterOf(lCharID)->SetLanguageID(lLangID));
}

void CAgent::GetAnimationNames(QString& strNames, long lCharID)
{
    // Names gather here and reach strNames only at the end: "Wave" and "Read" give "Wave;Read;".
    QString strAnimation;
    IUnknown* punkEnum = nullptr;
    IEnumVARIANT* pEnum = nullptr;

    CheckHR(CharacterOf(lCharID)->GetAnimationNames(&punkEnum));
    try {
        if (!punkEnum)
            ThrowHR(E_FAIL);
        void* pObject = nullptr;
        CheckHR(punkEnum->QueryInterface(IID_IEnumVARIANT, &pObject));
        pEnum = static_cast<IEnumVARIANT*>(pObject);
        if (!pEnum)
            ThrowHR(E_FAIL);
    } catch (int*) {
        // Only punkEnum can need releasing here, since nothing in the try raises once pEnum is
        // non-null.
        if (punkEnum)
            punkEnum->Release();
        throw;
    }

    // The end of the list and a failing Next both end it; neither is an error.
    VARIANT vAnimName;
    VariantInit(&vAnimName);
    ULONG dwRetrieved = 0;
    while (pEnum->Next(1, &vAnimName, &dwRetrieved) == S_OK) {
        if (vAnimName.vt == VT_BSTR)  // anything else is no name
            strAnimation += com::fromBstr(vAnimName.bstrVal) + QLatin1Char(';');
        // Frees the name just appended and resets the variant before Next writes to it again.
        VariantClear(&vAnimName);
    }

    pEnum->Release();
    punkEnum->Release();
    strNames = strAnimation;
}

QPoint CAgent::GetPosition(long lCharID)
{
    long left = 0;
    long top = 0;
    CheckHR(CharacterOf(lCharID)->GetPosition(&left, &top));
    return QPoint(int(left), int(top));
}

QSize CAgent::GetSize(long lCharID)
{
    long width = 0;
    long height = 0;
    CheckHR(CharacterOf(lCharID)->GetSize(&width, &height));
    return QSize(int(width), int(height));
}

bool CAgent::IsVisible(long lCharID)
{
    long bVisible = 0;
    CheckHR(CharacterOf(lCharID)->GetVisible(&bVisible));
    return bVisible != 0;
}

void CAgent::GetNameAndDescription(BSTR* pbstrName, BSTR* pbstrDescription, long lCharID)
{
    IAgentCharacterEx* pCharacterEx = CharacterOf(lCharID);
    // If GetDescription fails after this succeeds, *pbstrName is already set and still the
    // caller's to free; the QString overload does so in its handler.
    if (pbstrName)
        CheckHR(pCharacterEx->GetName(pbstrName));
    if (pbstrDescription)
        CheckHR(pCharacterEx->GetDescription(pbstrDescription));
}

void CAgent::GetNameAndDescription(QString* pstrName, QString* pstrDescription, long lCharID)
{
    BSTR bstrName = nullptr;
    BSTR bstrDescription = nullptr;
    try {
        // A null goes through for an output nobody wants, so the server is not asked for it.
        GetNameAndDescription(pstrName ? &bstrName : nullptr, pstrDescription ? &bstrDescription : nullptr,
                              lCharID);
    } catch (int*) {
        // SysFreeString accepts null, so it does not matter which of the two strings was fetched.
        SysFreeString(bstrName);
        SysFreeString(bstrDescription);
        throw;
    }
    // Outputs are written only after both fetches succeeded, so a failure leaves the caller's
    // strings unchanged.
    if (pstrName)
        *pstrName = com::fromBstr(bstrName);
    if (pstrDescription)
        *pstrDescription = com::fromBstr(bstrDescription);
    SysFreeString(bstrName);
    SysFreeString(bstrDescription);
}

CTipWnd* CAgent::GetTipWnd(long lCharID)
{
    // The pointer is good only until the character is unloaded or the connection closed, as Unload
    // deletes the window.
    return m_arrChars[FindChar(lCharID, true)].pTipWnd;
}

CInputBalloon* CAgent::GetInputBalloon(long lCharID)
{
    return m_arrChars[FindChar(lCharID, true)].pInputBalloon;
}
