/*
 * Implements the life cycle of a VARIANT (init, clear, copy), conversion between its types, and an
 * owning C++ wrapper. A conversion runs in two stages: readValue reduces the source to a small
 * neutral Value, following by-reference pointers, and a function per target family then turns that
 * into the wanted type. The result is built in a separate VARIANT and moved to the destination
 * only at the end, which is why a failed conversion leaves the destination as it was. The wrapper
 * relies on the same clear and copy functions, so its value has to be initialized before any of
 * them sees it.
 */
#include "com/variant.h"

#include "com/dispatch.h"
#include "com/unknown.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// The types that can stand alone in a VARIANT and be conversion targets. VT_VARIANT is left out
// because it is accepted only together with VT_BYREF.
bool isPlainType(VARTYPE vt)
{
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UNKNOWN:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
        return true;
    default:
        return false;
    }
}

bool isValidType(VARTYPE vt)
{
    if (!(vt & VT_BYREF))
        return isPlainType(vt);
    // Other flag bits survive this mask and then fail the type check, so only a pure VT_BYREF
    // combination passes. A reference to VT_EMPTY or VT_NULL is refused, as there would be no
    // value to point at.
    const VARTYPE base = vt & ~VT_BYREF;
    return base == VT_VARIANT || (base != VT_EMPTY && base != VT_NULL && isPlainType(base));
}

// A plain value read out of any VARIANT, in a form every conversion can start from.
struct Value {
    // Kind tells which one of the fields below is meaningful; the others keep their defaults.
    enum class Kind { Empty, Null, Integer, Real, Bool, Text, Interface, Error };
    Kind kind = Kind::Empty;
    LONGLONG integer = 0;
    double real = 0;
    bool boolean = false;
    // Must not be freed here, and is valid only while the source VARIANT is unchanged.
    BSTR text = nullptr; // borrowed from the source
    IUnknown* object = nullptr; // borrowed from the source
    SCODE scode = 0;
};

// Reads src, following VT_BYREF (also one VT_BYREF | VT_VARIANT level) to the value.
HRESULT readValue(const VARIANT* src, Value& out)
{
    if (src->vt == (VT_BYREF | VT_VARIANT)) {
        if (!src->pvarVal)
            return E_INVALIDARG;
        src = src->pvarVal;
        // The inner VARIANT may itself be a reference to a plain type, such as VT_BYREF | VT_I4,
        // but a second VARIANT level is refused, which also rules out an endless chain of
        // self-references.
        if (src->vt == (VT_BYREF | VT_VARIANT))
            return DISP_E_BADVARTYPE;
    }
    if (!isValidType(src->vt))
        return DISP_E_BADVARTYPE;
    const bool byRef = (src->vt & VT_BYREF) != 0;
    // Checked once here, so each case below can dereference its pointer without testing it.
    if (byRef && !src->byref)
        return E_INVALIDARG;

    using Kind = Value::Kind;
    // The integer types widen to 64 bits without loss, so range checks can wait until the target
    // is known.
    switch (src->vt & ~VT_BYREF) {
    case VT_EMPTY:
        out.kind = Kind::Empty;
        break;
    case VT_NULL:
        out.kind = Kind::Null;
        break;
    case VT_I1:
        out.kind = Kind::Integer;
        out.integer = byRef ? *src->pcVal : src->cVal;
        break;
    case VT_I2:
        out.kind = Kind::Integer;
        out.integer = byRef ? *src->piVal : src->iVal;
        break;
    case VT_I4:
        out.kind = Kind::Integer;
        out.integer = byRef ? *src->plVal : src->lVal;
        break;
    case VT_INT:
        out.kind = Kind::Integer;
        out.integer = byRef ? *src->pintVal : src->intVal;
        break;
    case VT_UI1:
        out.kind = Kind::Integer;
        out.integer = byRef ? *src->pbVal : src->bVal;
        break;
    case VT_UI2:
        out.kind = Kind::Integer;
        out.integer = byRef ? *src->puiVal : src->uiVal;
        break;
    case VT_UI4:
        out.kind = Kind::Integer;
        out.integer = byRef ? *src->pulVal : src->ulVal;
        break;
    case VT_UINT:
        out.kind = Kind::Integer;
        out.integer = byRef ? *src->puintVal : src->uintVal;
        break;
    case VT_R4:
        out.kind = Kind::Real;
        out.real = byRef ? *src->pfltVal : src->fltVal;
        break;
    case VT_R8:
        out.kind = Kind::Real;
        out.real = byRef ? *src->pdblVal : src->dblVal;
        break;
    case VT_BOOL:
        out.kind = Kind::Bool;
        // Anything but VARIANT_FALSE counts as true, not just the canonical -1.
        out.boolean = (byRef ? *src->pboolVal : src->boolVal) != VARIANT_FALSE;
        break;
    case VT_BSTR:
        out.kind = Kind::Text;
        out.text = byRef ? *src->pbstrVal : src->bstrVal;
        break;
    case VT_UNKNOWN:
        out.kind = Kind::Interface;
        out.object = byRef ? *src->ppunkVal : src->punkVal;
        break;
    case VT_DISPATCH:
        out.kind = Kind::Interface;
        out.object = byRef ? *src->ppdispVal : src->pdispVal;
        break;
    case VT_ERROR:
        out.kind = Kind::Error;
        out.scode = byRef ? *src->pscode : src->scode;
        break;
    default:
        return DISP_E_BADVARTYPE;
    }
    return S_OK;
}

// Text as a number: a whole number exactly, otherwise a finite decimal.
HRESULT parseNumber(BSTR text, Value& out)
{
    const QString s = com::fromBstr(text).trimmed();
    bool ok = false;
    // Tried first because a double would lose digits of large whole numbers. "12" becomes an
    // Integer, while "12.5", "1e3" and whole numbers beyond 64 bits fall through to the decimal
    // attempt.
    const qlonglong whole = s.toLongLong(&ok, 10);
    if (ok) {
        out.kind = Value::Kind::Integer;
        out.integer = whole;
        return S_OK;
    }
    const double real = s.toDouble(&ok);
    // Keeps texts such as "inf" and "nan" from passing as numbers.
    if (ok && std::isfinite(real)) {
        out.kind = Value::Kind::Real;
        out.real = real;
        return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
}

// The value as a whole number within [low, high]; true counts as -1, or as high when the target
// has no negative numbers (all bits set).
HRESULT toInteger(Value value, LONGLONG low, LONGLONG high, LONGLONG& out)
{
    using Kind = Value::Kind;
    // value is a by-value copy, so the parsed number can overwrite it and go through the same
    // switch as a numeric source.
    if (value.kind == Kind::Text) {
        const HRESULT hr = parseNumber(value.text, value);
        if (FAILED(hr))
            return hr;
    }
    switch (value.kind) {
    case Kind::Empty:
        out = 0;
        return S_OK;
    case Kind::Bool:
        // The sign of low tells whether the target is signed: true becomes -1 for VT_I2 but 255
        // for VT_UI1.
        out = value.boolean ? (low < 0 ? -1 : high) : 0;
        return S_OK;
    case Kind::Integer:
        if (value.integer < low || value.integer > high)
            return DISP_E_OVERFLOW;
        out = value.integer;
        return S_OK;
    case Kind::Real: {
        // Rounds half to even, as the original conversions do.
        const double rounded = std::nearbyint(value.real);
        // The range is tested after rounding: for VT_I1, 127.4 becomes 127 and fits, while 127.5
        // becomes 128 and overflows. The negated form also turns NaN into an overflow, since every
        // comparison with NaN is false, so the cast below never sees it.
        if (!(rounded >= static_cast<double>(low) && rounded <= static_cast<double>(high)))
            return DISP_E_OVERFLOW;
        out = static_cast<LONGLONG>(rounded);
        return S_OK;
    }
    // Null, interfaces and error codes have no numeric meaning here.
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

// limit is the largest finite magnitude of the target type. Integers are not checked against it,
// because a 64-bit integer is far below even FLT_MAX.
HRESULT toReal(Value value, double limit, double& out)
{
    using Kind = Value::Kind;
    if (value.kind == Kind::Text) {
        const HRESULT hr = parseNumber(value.text, value);
        if (FAILED(hr))
            return hr;
    }
    switch (value.kind) {
    case Kind::Empty:
        out = 0;
        return S_OK;
    case Kind::Bool:
        out = value.boolean ? -1 : 0;
        return S_OK;
    case Kind::Integer:
        out = static_cast<double>(value.integer);
        return S_OK;
    case Kind::Real:
        // Infinity and NaN pass through unchanged, as both float types can hold them; only a
        // finite value that is too large is an overflow.
        if (std::isfinite(value.real) && std::fabs(value.real) > limit)
            return DISP_E_OVERFLOW;
        out = value.real;
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

HRESULT toBool(Value value, bool& out)
{
    using Kind = Value::Kind;
    if (value.kind == Kind::Text) {
        const QString s = com::fromBstr(value.text).trimmed();
        // The words are tried before the number, so "TRUE" and " false " work, and other text must
        // parse as a number: "2" is true, "0.0" is false.
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            out = true;
            return S_OK;
        }
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            out = false;
            return S_OK;
        }
        const HRESULT hr = parseNumber(value.text, value);
        if (FAILED(hr))
            return hr;
    }
    switch (value.kind) {
    case Kind::Empty:
        out = false;
        return S_OK;
    case Kind::Bool:
        out = value.boolean;
        return S_OK;
    case Kind::Integer:
        out = value.integer != 0;
        return S_OK;
    case Kind::Real:
        out = value.real != 0;
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

// sourceType is needed besides value because readValue widens a VT_R4 to double, which hides how
// many digits are real.
HRESULT toText(const Value& value, VARTYPE sourceType, USHORT flags, QString& out)
{
    using Kind = Value::Kind;
    switch (value.kind) {
    case Kind::Empty:
        out.clear();
        return S_OK;
    case Kind::Text:
        out = com::fromBstr(value.text);
        return S_OK;
    case Kind::Bool:
        if (flags & VARIANT_ALPHABOOL)
            out = value.boolean ? QStringLiteral("True") : QStringLiteral("False");
        else
            out = value.boolean ? QStringLiteral("-1") : QStringLiteral("0");
        return S_OK;
    case Kind::Integer:
        out = QString::number(value.integer);
        return S_OK;
    case Kind::Real:
        // Single precision carries 7 significant digits, double 15.
        out = QString::number(value.real, 'g', sourceType == VT_R4 ? 7 : 15).toUpper();
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

// Goes through QueryInterface even for a source that already holds an interface, because the
// object decides whether it supports the wanted one. The reference it returns passes to out, and a
// null pointer converts to a null pointer of the new type.
HRESULT toInterface(const Value& value, VARTYPE vt, VARIANT& out)
{
    if (value.kind != Value::Kind::Interface)
        return DISP_E_TYPEMISMATCH;
    void* object = nullptr;
    if (value.object) {
        const HRESULT hr = value.object->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                                        &object);
        if (FAILED(hr))
            return hr;
    }
    out.vt = vt;
    // The cast has to name the interface that was asked for, since QueryInterface returned exactly
    // that pointer as void*.
    if (vt == VT_DISPATCH)
        out.pdispVal = static_cast<IDispatch*>(object);
    else
        out.punkVal = static_cast<IUnknown*>(object);
    return S_OK;
}

// Builds the converted value in out (VT_EMPTY on entry).
HRESULT convert(const VARIANT* src, USHORT flags, VARTYPE vt, VARIANT& out)
{
    // out.vt is set only on success, so after a failure out is still VT_EMPTY and owns nothing,
    // whatever its union bytes hold.
    if (!isPlainType(vt))
        return DISP_E_BADVARTYPE;
    Value value;
    HRESULT hr = readValue(src, value);
    if (FAILED(hr))
        return hr;
    VARTYPE sourceType = src->vt & ~VT_BYREF;
    // pvarVal is not null here, because readValue has already refused that case.
    if (sourceType == VT_VARIANT)
        sourceType = src->pvarVal->vt & ~VT_BYREF;

    LONGLONG whole = 0;
    double real = 0;
    bool boolean = false;
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
        // These convert only from themselves, which happens here when the source is a VT_BYREF |
        // VT_VARIANT pointing at one.
        if (sourceType != vt)
            return DISP_E_TYPEMISMATCH;
        break;
    case VT_I1:
        // When the conversion fails, whole is still 0, so the cast and store are harmless; hr is
        // tested once after the switch.
        hr = toInteger(value, INT8_MIN, INT8_MAX, whole);
        out.cVal = static_cast<std::int8_t>(whole);
        break;
    case VT_I2:
        hr = toInteger(value, INT16_MIN, INT16_MAX, whole);
        out.iVal = static_cast<SHORT>(whole);
        break;
    case VT_I4:
        hr = toInteger(value, INT32_MIN, INT32_MAX, whole);
        out.lVal = static_cast<LONG>(whole);
        break;
    case VT_INT:
        hr = toInteger(value, std::numeric_limits<INT>::min(), std::numeric_limits<INT>::max(), whole);
        out.intVal = static_cast<INT>(whole);
        break;
    case VT_UI1:
        hr = toInteger(value, 0, UINT8_MAX, whole);
        out.bVal = static_cast<BYTE>(whole);
        break;
    case VT_UI2:
        hr = toInteger(value, 0, UINT16_MAX, whole);
        out.uiVal = static_cast<USHORT>(whole);
        break;
    case VT_UI4:
        hr = toInteger(value, 0, UINT32_MAX, whole);
        out.ulVal = static_cast<ULONG>(whole);
        break;
    case VT_UINT:
        hr = toInteger(value, 0, std::numeric_limits<UINT>::max(), whole);
        out.uintVal = static_cast<UINT>(whole);
        break;
    case VT_R4:
        hr = toReal(value, FLT_MAX, real);
        out.fltVal = static_cast<FLOAT>(real);
        break;
    case VT_R8:
        hr = toReal(value, DBL_MAX, real);
        out.dblVal = real;
        break;
    case VT_BOOL:
        hr = toBool(value, boolean);
        out.boolVal = boolean ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_BSTR: {
        QString text;
        hr = toText(value, sourceType, flags, text);
        if (SUCCEEDED(hr)) {
            out.bstrVal = com::toBstr(text);
            if (!out.bstrVal)
                return E_OUTOFMEMORY;
        }
        break;
    }
    case VT_UNKNOWN:
    case VT_DISPATCH:
        // Returns directly, as toInterface sets the type tag itself.
        return toInterface(value, vt, out);
    case VT_ERROR:
        // Error codes are never made from numbers or turned into them.
        if (value.kind != Value::Kind::Error)
            return DISP_E_TYPEMISMATCH;
        out.scode = value.scode;
        break;
    default:
        return DISP_E_BADVARTYPE;
    }
    if (FAILED(hr))
        return hr;
    out.vt = vt;
    return S_OK;
}

} // namespace

void VariantInit(VARIANT* v)
{
    if (!v)
        return;
    std::memset(v, 0, sizeof *v);
    v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v)
{
    if (!v)
        return E_INVALIDARG;
    // Tested before anything is touched, because an unknown tag says nothing about what the union
    // holds.
    if (!isValidType(v->vt))
        return DISP_E_BADVARTYPE;
    // A VT_BYREF type matches none of these cases, so the caller's storage is not freed; only the
    // pointer to it is dropped.
    switch (v->vt) {
    case VT_BSTR:
        SysFreeString(v->bstrVal);
        break;
    case VT_UNKNOWN:
        if (v->punkVal)
            v->punkVal->Release();
        break;
    case VT_DISPATCH:
        if (v->pdispVal)
            v->pdispVal->Release();
        break;
    default:
        break;
    }
    VariantInit(v);
    return S_OK;
}

// dest must already be a valid VARIANT, since it is cleared first. If allocating the string fails
// afterwards, dest is left VT_EMPTY.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src)
{
    if (!dest || !src)
        return E_INVALIDARG;
    if (dest == src)
        return S_OK;
    // Checked before dest is cleared, so a bad source costs dest nothing.
    if (!isValidType(src->vt))
        return DISP_E_BADVARTYPE;
    const HRESULT hr = VariantClear(dest);
    if (FAILED(hr))
        return hr;

    // Starts as a bitwise copy, then gives the copy its own string or reference where the type
    // owns one. Plain values and VT_BYREF pointers need no more.
    VARIANT copy = *src;
    switch (src->vt) {
    case VT_BSTR:
        if (src->bstrVal) {
            // Copies by stored length rather than up to a terminator, so embedded null characters
            // survive.
            copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
            if (!copy.bstrVal)
                return E_OUTOFMEMORY;
        }
        break;
    case VT_UNKNOWN:
        if (src->punkVal)
            src->punkVal->AddRef();
        break;
    case VT_DISPATCH:
        if (src->pdispVal)
            src->pdispVal->AddRef();
        break;
    default:
        break;
    }
    *dest = copy;
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt)
{
    if (!dest || !src)
        return E_INVALIDARG;
    if (!isPlainType(vt))
        return DISP_E_BADVARTYPE;
    VARIANT result;
    VariantInit(&result);
    HRESULT hr;
    // An identical type is just copied: flags play no part, and an interface is not queried again.
    if (src->vt == vt)
        hr = VariantCopy(&result, src);
    else
        hr = convert(src, flags, vt, result);
    if (FAILED(hr))
        return hr;
    // dest may be src: it is cleared only now that the result no longer needs the source.
    hr = VariantClear(dest);
    // dest held a type that cannot be cleared; it stays untouched, and the finished result is
    // freed so it does not leak.
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    *dest = result;
    return S_OK;
}

namespace com {

Variant::Variant(const VARIANT& v)
{
    // VariantCopy clears its destination first, which would act on garbage without this. If the
    // copy fails, the value stays VT_EMPTY.
    VariantInit(&m_value);
    VariantCopy(&m_value, &v);
}

Variant::Variant(const Variant& other)
    : Variant(other.m_value)
{
}

Variant::Variant(Variant&& other) noexcept
    : m_value(other.m_value)
{
    // Both now hold the same pointers, so other must forget them without freeing, or they would be
    // released twice.
    VariantInit(&other.m_value);
}

Variant& Variant::operator=(const Variant& other)
{
    // Self-assignment needs no test here, as VariantCopy returns at once when both pointers are
    // equal.
    VariantCopy(&m_value, &other.m_value);
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept
{
    // detach empties other before attach frees the old value here, so just one owner remains.
    if (this != &other)
        attach(other.detach());
    return *this;
}

Variant::~Variant()
{
    VariantClear(&m_value);
}

Variant Variant::fromLong(LONG value)
{
    Variant v;
    v.m_value.vt = VT_I4;
    v.m_value.lVal = value;
    return v;
}

Variant Variant::fromBool(bool value)
{
    Variant v;
    v.m_value.vt = VT_BOOL;
    v.m_value.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

Variant Variant::fromString(const QString& text)
{
    Variant v;
    v.m_value.vt = VT_BSTR;
    // The new string is stored without another copy, and the destructor frees it.
    v.m_value.bstrVal = toBstr(text);
    return v;
}

Variant Variant::fromUnknown(IUnknown* object)
{
    Variant v;
    v.m_value.vt = VT_UNKNOWN;
    v.m_value.punkVal = object;
    if (object)
        object->AddRef();
    return v;
}

// Callees overwrite an out VARIANT without clearing it, so the old value has to be freed before
// the pointer is handed out.
VARIANT* Variant::receive() noexcept
{
    VariantClear(&m_value);
    // VariantClear leaves an unknown type as it is; this makes the VARIANT empty even then.
    VariantInit(&m_value);
    return &m_value;
}

QString Variant::text() const
{
    // Does no conversion: a number, or a VT_BYREF | VT_BSTR, gives empty text.
    return m_value.vt == VT_BSTR ? fromBstr(m_value.bstrVal) : QString();
}

void Variant::attach(const VARIANT& v) noexcept
{
    // Frees the old value first, so v must not share a string or reference with it.
    VariantClear(&m_value);
    m_value = v;
}

VARIANT Variant::detach() noexcept
{
    const VARIANT v = m_value;
    VariantInit(&m_value);
    return v;
}

} // namespace com
