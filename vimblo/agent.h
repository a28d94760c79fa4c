#pragma once
// One connection to the character server and the table of the characters loaded through it.
// Every loaded character gets a tip window and a question balloon of its own. All per-character
// requests name the character by the id the server gave it; -1 stands for the connection's
// default character, whose id the owner keeps in m_lCharID.
//
// A failed server call raises the Agent error: a pointer to a heap-allocated int holding the
// HRESULT. Whoever catches it owns the int and deletes it.
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include "agentserver/agentinterfaces.h"
#include "com/bstr.h"
#include "com/hresult.h"

class CTipWnd;
class CInputBalloon;

// The character id is not in the connection's table (or -1 while there is no default character).
inline constexpr HRESULT E_CHARNOTFOUND = static_cast<HRESULT>(0x80042002u);

// Raises the Agent error for a failure code; success codes (S_FALSE included) pass quietly.
void CheckHR(HRESULT hr);
// Always raises the Agent error with hr.
[[noreturn]] void ThrowHR(HRESULT hr);

class CAgent {
public:
    class CNotifySink;  // notifysink.h

    // Holds the character's balloon interface. Nothing calls it; holding it is its whole use.
    struct tagBALLOON {
        tagBALLOON();
        ~tagBALLOON();

        IAgentBalloonEx* pBalloon = nullptr;
    };

    // One loaded character, copied by value into and out of the table. A record is in the table
    // only when all its pointers are valid.
    struct tagCHAR {
        IAgentCharacterEx* pCharacterEx = nullptr;  // one reference
        long lCharID = -1;                          // the id the server assigned at load
        tagBALLOON* ppBalloon = nullptr;            // heap holder of the balloon interface
        CTipWnd* pTipWnd = nullptr;                 // owned by the record
        CInputBalloon* pInputBalloon = nullptr;     // owned by the record
    };

    CAgent();
    virtual ~CAgent();

    CAgent(const CAgent&) = delete;
    CAgent& operator=(const CAgent&) = delete;

    // --- the connection ---------------------------------------------------------------------
    // Closes a connection that is open, connects to the server and registers pSink (which may be
    // NULL: no notifications). When the registration fails the sink's reference is given back
    // and the connection stays open without a sink.
    void Create(CNotifySink* pSink);
    // Unloads every character, unregisters and releases the sink, releases the server. Never
    // raises; does nothing on a connection that is not open.
    void Close();
    bool IsCreated() const;
    // Loads a character by the file name the server knows ("Merlin.acs") and builds its record
    // and windows. *plCharID receives the new id, or -1 when the load fails.
    void Load(const QString& strPath, long* plCharID);
    void Unload(long lCharID);
    // Index of the character's record, or -1 (bThrow FALSE); bThrow TRUE raises E_CHARNOTFOUND.
    int FindChar(long lCharID, bool bThrow);
    void ShowPropertySheet(bool bShow);
    void GetVersion(short* psMajor, short* psMinor);

    // --- per character; lCharID -1 is the default character ---------------------------------
    void Show(bool bShow, bool bAnimate, long lCharID);
    void Play(BSTR bstrAnimation, long lCharID);
    void Play(const QString& strAnimation, long lCharID);
    void Speak(BSTR bstrText, BSTR bstrURL, long lCharID);
    void Speak(const QString& strText, const QString& strURL, long lCharID);
    void MoveTo(short x, short y, long lSpeed, long lCharID);
    void GestureAt(short x, short y, long lCharID);
    void StopAll(long lTypes, long lCharID);
    void SetLanguageID(long lLangID, long lCharID);
    // Every animation name followed by ";"; left unchanged when the names cannot be had.
    void GetAnimationNames(QString& strNames, long lCharID);
    QPoint GetPosition(long lCharID);  // screen pixels
    QSize GetSize(long lCharID);
    bool IsVisible(long lCharID);
    // Each out pointer may be NULL. The BSTRs belong to the caller.
    void GetNameAndDescription(BSTR* pbstrName, BSTR* pbstrDescription, long lCharID);
    void GetNameAndDescription(QString* pstrName, QString* pstrDescription, long lCharID);
    // The record's windows, still owned by the record.
    CTipWnd* GetTipWnd(long lCharID);
    CInputBalloon* GetInputBalloon(long lCharID);

    long m_lCharID = -1;  // the default character's id: what -1 stands for

protected:
    CNotifySink* m_pSink = nullptr;  // registered sink; the connection holds one reference
    QList<tagCHAR> m_arrChars;       // in load order
    IAgentEx* m_pAgentEx = nullptr;  // the server object; NULL while not connected
    long m_lSinkID = -1;             // the server's registration id for m_pSink

private:
    // The record's character interface, after the id was resolved.
    IAgentCharacterEx* CharacterOf(long lCharID);

    // The windows report to the sink of the connection that owns them.
    friend HRESULT TipWndCallback(int nEvent, void* pData, long lData);
    friend HRESULT InputBalloonCallback(int nResult, void* pData, long lData);
};
