#pragma once
// VARIANT: a value tagged with its type, as dispatch calls and enumerators pass them. A VARIANT
// owns what it holds: its BSTR and one reference on its interface (unless VT_BYREF, where it only
// points at the caller's storage). VariantClear gives that back.
#include "com/bstr.h"
#include "com/comtypes.h"
#include "com/hresult.h"

#include <QString>
#include <cstdint>

class IUnknown;
class IDispatch;

using VARTYPE = std::uint16_t;

inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_NULL = 1;
inline constexpr VARTYPE VT_I2 = 2;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_R4 = 4;
inline constexpr VARTYPE VT_R8 = 5;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_DISPATCH = 9;
inline constexpr VARTYPE VT_ERROR = 10;
inline constexpr VARTYPE VT_BOOL = 11;
inline constexpr VARTYPE VT_VARIANT = 12;
inline constexpr VARTYPE VT_UNKNOWN = 13;
inline constexpr VARTYPE VT_I1 = 16;
inline constexpr VARTYPE VT_UI1 = 17;
inline constexpr VARTYPE VT_UI2 = 18;
inline constexpr VARTYPE VT_UI4 = 19;
inline constexpr VARTYPE VT_INT = 22;
inline constexpr VARTYPE VT_UINT = 23;
inline constexpr VARTYPE VT_BYREF = 0x4000;
inline constexpr VARTYPE VT_TYPEMASK = 0x0FFF;

using VARIANT_BOOL = SHORT;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// Flags of VariantChangeType. VARIANT_ALPHABOOL turns a bool into "True"/"False" instead of "-1"/"0".
inline constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
inline constexpr USHORT VARIANT_ALPHABOOL = 0x02;

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        std::int8_t cVal;
        USHORT uiVal;
        ULONG ulVal;
        INT intVal;
        UINT uintVal;
        // VT_BYREF | type: the value lives in the caller's storage.
        BYTE* pbVal;
        SHORT* piVal;
        LONG* plVal;
        FLOAT* pfltVal;
        DOUBLE* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        VARIANT* pvarVal;
        std::int8_t* pcVal;
        USHORT* puiVal;
        ULONG* pulVal;
        INT* pintVal;
        UINT* puintVal;
        void* byref;
    };
};

using VARIANTARG = VARIANT;

// Makes the VARIANT empty without looking at what it held before.
void VariantInit(VARIANT* v);
// Frees its BSTR, releases its interface, and leaves it VT_EMPTY. E_INVALIDARG for null,
// DISP_E_BADVARTYPE (nothing changed) for a type this model does not know.
HRESULT VariantClear(VARIANT* v);
// Clears dest, then makes it an independent copy of src (a new BSTR, one more reference on the
// interface; a VT_BYREF copy points at the same storage). Copying onto itself does nothing.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
// Converts src (read through VT_BYREF) to the plain type vt and stores the result in dest, which
// may be src itself; dest is left unchanged on failure. Supported: between the integer types,
// floats and bool (DISP_E_OVERFLOW out of range; floats round half to even; true is -1, or all
// bits set for the unsigned types), numbers and bool to and from BSTR ("True"/"False" read in any
// case), VT_EMPTY to a zero, false or empty text, VT_UNKNOWN and VT_DISPATCH between each other
// through QueryInterface. Everything else: DISP_E_TYPEMISMATCH.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt);

namespace com {

// Owns one VARIANT and clears it when it goes.
class Variant {
public:
    Variant() noexcept { VariantInit(&m_value); }
    // An independent copy of v (see VariantCopy).
    explicit Variant(const VARIANT& v);
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

    static Variant fromLong(LONG value);
    static Variant fromBool(bool value);
    // VT_BSTR; empty text gives an empty BSTR.
    static Variant fromString(const QString& text);
    // VT_UNKNOWN holding a reference of its own (null stays null).
    static Variant fromUnknown(IUnknown* object);

    VARTYPE type() const noexcept { return m_value.vt; }
    const VARIANT& value() const noexcept { return m_value; }
    VARIANT* get() noexcept { return &m_value; }
    // Clears the value and hands out the VARIANT for an out argument.
    VARIANT* receive() noexcept;
    // The text of a VT_BSTR; empty for every other type.
    QString text() const;
    // Takes over v, which the caller no longer clears.
    void attach(const VARIANT& v) noexcept;
    // Hands the value to the caller, who clears it; this one becomes VT_EMPTY.
    VARIANT detach() noexcept;

private:
    VARIANT m_value;
};

} // namespace com
