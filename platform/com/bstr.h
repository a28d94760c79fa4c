#pragma once
// BSTR: a UTF-16 text owned by whoever received it. The characters are preceded by a 32-bit count
// of their bytes (the terminating 0 not counted) and followed by a 0 character, so a BSTR can be
// read as a plain zero-terminated text and still hold embedded zeros. A null BSTR reads as empty
// text, but the program hands out an empty BSTR, never a null one, for empty text.
#include "com/comtypes.h"

#include <QString>

using OLECHAR = char16_t;
using BSTR = OLECHAR*;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

// A copy of the zero-terminated text; nullptr for a null text or when memory runs out.
BSTR SysAllocString(LPCOLESTR text);
// A BSTR of length characters, copied from text; without text the characters are zeros.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// Null is accepted and ignored.
void SysFreeString(BSTR text);
// Characters and bytes without the terminator; 0 for null.
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);

namespace com {

// Every character of the BSTR, embedded zeros included; empty for null.
QString fromBstr(BSTR text);
// A new BSTR the caller frees; empty text gives an empty BSTR, not null (null only when memory runs out).
BSTR toBstr(const QString& text);

// Owns one BSTR and frees it when it goes.
class Bstr {
public:
    Bstr() noexcept = default;
    explicit Bstr(const QString& text)
        : m_text(toBstr(text))
    {
    }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& other) noexcept;
    Bstr& operator=(Bstr&& other) noexcept;
    ~Bstr();

    BSTR get() const noexcept { return m_text; }
    QString text() const { return fromBstr(m_text); }
    // Frees the current text and hands out the slot for an out argument (BSTR*).
    BSTR* receive() noexcept;
    // Takes over a BSTR the caller owned.
    void attach(BSTR text) noexcept;
    // Hands the BSTR to the caller, who frees it.
    BSTR detach() noexcept;

private:
    BSTR m_text = nullptr;
};

} // namespace com
