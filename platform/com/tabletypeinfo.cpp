/*
 * Answers ITypeInfo calls from an InterfaceDescription table. GetIDsOfNames turns a member name
 * and its parameter names into numbers; Invoke takes such numbers, finds the member, puts the
 * arguments into declaration order, converts them to the declared types and calls the member's
 * function. A failure inside the member, returned or thrown, becomes DISP_E_EXCEPTION with the
 * details in EXCEPINFO. Reference counts are passed on to the owner, which decides the lifetime.
 */
#include "com/tabletypeinfo.h"

#include "com/comerror.h"
#include "com/errorinfo.h"

#include <cstring>
#include <exception>

namespace com {

namespace {

QString nameText(LPCOLESTR name)
{
    // A null name becomes an empty string, which parameterId never matches because it skips
    // parameters without a declared name.
    return name ? QString::fromUtf16(name) : QString();
}

// Gives back the converted arguments on every path out of Invoke.
struct Arguments {
    std::vector<VARIANT> values;

    explicit Arguments(std::size_t count)
        : values(count)
    {
        // The destructor clears all the elements, including those not yet converted when Invoke
        // stops early, so each must be a valid empty VARIANT from the start.
        for (VARIANT& v : values)
            VariantInit(&v);
    }
    ~Arguments()
    {
        for (VARIANT& v : values)
            VariantClear(&v);
    }
};

// Converts one argument to its parameter's declared type.
HRESULT coerce(const VARIANT& argument, const ParamDescription& param, VARIANT& out)
{
    if (param.type == VT_VARIANT)
        return VariantCopy(&out, &argument);
    // A by-reference argument points at the caller's variable. Converting it would make the member
    // write to a temporary, so the type has to match exactly.
    if (param.type & VT_BYREF)
        return argument.vt == param.type ? VariantCopy(&out, &argument) : DISP_E_TYPEMISMATCH;
    const HRESULT hr = VariantChangeType(&out, &argument, 0, param.type);
    // These two codes tell the caller more than a type mismatch and are kept; for example, 70000
    // does not fit a VT_I2 parameter and gives the overflow code.
    if (hr == DISP_E_OVERFLOW || hr == E_OUTOFMEMORY)
        return hr;
    return FAILED(hr) ? DISP_E_TYPEMISMATCH : S_OK;
}

// What a failing member reports to the dispatch caller: its code and, if it left an error
// object on this thread, that object's texts.
void fillException(EXCEPINFO* info, HRESULT hr, const QString& fallbackDescription)
{
    if (!info)
        return;
    // Texts that are not supplied must read as null, since the receiver frees the BSTRs. Earlier
    // contents are overwritten, not freed.
    std::memset(info, 0, sizeof *info);
    info->scode = hr;
    IErrorInfo* error = nullptr;
    // The slot's reference now belongs to this function, hence the Release below. An error object
    // takes precedence over the text of a caught exception.
    if (GetErrorInfo(0, &error) == S_OK) {
        error->GetSource(&info->bstrSource);
        error->GetDescription(&info->bstrDescription);
        error->GetHelpFile(&info->bstrHelpFile);
        error->GetHelpContext(&info->dwHelpContext);
        error->Release();
    } else if (!fallbackDescription.isEmpty()) {
        info->bstrDescription = toBstr(fallbackDescription);
    }
}

} // namespace

// Keeps references to both arguments, so they must outlive this object. It takes no reference on
// the owner, and its own count starts at 0.
TableTypeInfo::TableTypeInfo(IUnknown& owner, const InterfaceDescription& description)
    : m_owner(owner)
    , m_description(description)
{
}

HRESULT TableTypeInfo::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    if (riid != IID_IUnknown && riid != IID_ITypeInfo)
        return E_NOINTERFACE;
    *ppvObject = static_cast<ITypeInfo*>(this);
    AddRef();
    return S_OK;
}

ULONG TableTypeInfo::AddRef()
{
    m_owner.AddRef();
    return ++m_refs;
}

ULONG TableTypeInfo::Release()
{
    // The count is saved in a local because m_refs may no longer exist after the owner's Release.
    const ULONG left = --m_refs;
    // May delete the library and this object with it.
    m_owner.Release();
    return left;
}

HRESULT TableTypeInfo::GetGuid(GUID* pGuid)
{
    if (!pGuid)
        return E_POINTER;
    *pGuid = m_description.iid;
    return S_OK;
}

const MethodDescription* TableTypeInfo::findByName(const QString& name) const
{
    for (const MethodDescription& m : m_description.methods) {
        if (m.name.compare(name, Qt::CaseInsensitive) == 0)
            return &m;
    }
    return nullptr;
}

const MethodDescription* TableTypeInfo::findById(MEMBERID memid, WORD wFlags) const
{
    for (const MethodDescription& m : m_description.methods) {
        // One shared bit is enough: flags 0x3 (method or property get) match either kind, and the
        // first entry in table order wins.
        if (m.id == memid && (m.kind & wFlags))
            return &m;
    }
    return nullptr;
}

MEMBERID TableTypeInfo::parameterId(MEMBERID memid, const QString& name) const
{
    // A property's get and put share the id; either may declare the parameter.
    for (const MethodDescription& m : m_description.methods) {
        if (m.id != memid)
            continue;
        for (std::size_t p = 0; p < m.params.size(); ++p) {
            const QString& declared = m.params[p].name;
            if (!declared.isEmpty() && declared.compare(name, Qt::CaseInsensitive) == 0)
                return static_cast<MEMBERID>(p);
        }
    }
    return DISPID_UNKNOWN;
}

HRESULT TableTypeInfo::GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId)
{
    if (cNames == 0 || !rgszNames || !pMemId)
        return E_INVALIDARG;
    // Every output is set before the first lookup, so the ids are defined even when the member
    // name is unknown.
    for (UINT i = 0; i < cNames; ++i)
        pMemId[i] = DISPID_UNKNOWN;

    const MethodDescription* method = findByName(nameText(rgszNames[0]));
    if (!method)
        return DISP_E_UNKNOWNNAME;
    pMemId[0] = method->id;

    HRESULT hr = S_OK;
    for (UINT i = 1; i < cNames; ++i) {
        pMemId[i] = parameterId(method->id, nameText(rgszNames[i]));
        // The loop goes on after an unknown parameter name, so the caller still gets the ids of
        // the others along with the error.
        if (pMemId[i] == DISPID_UNKNOWN)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT TableTypeInfo::Invoke(void* pvInstance, MEMBERID memid, WORD wFlags, DISPPARAMS* pDispParams,
                              VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr)
{
    if (!pvInstance || !pDispParams)
        return E_INVALIDARG;
    const DISPPARAMS& dp = *pDispParams;
    if ((dp.cArgs > 0 && !dp.rgvarg) || dp.cNamedArgs > dp.cArgs
        || (dp.cNamedArgs > 0 && !dp.rgdispidNamedArgs))
        return E_INVALIDARG;

    const MethodDescription* method = findById(memid, wFlags);
    if (!method || !method->invoke)
        return DISP_E_MEMBERNOTFOUND;
    const std::size_t count = method->params.size();
    // Each declared parameter needs an argument; none can be left out.
    if (dp.cArgs != count)
        return DISP_E_BADPARAMCOUNT;

    // The reported index is the position in rgvarg, not the parameter number.
    auto argError = [puArgErr](UINT index, HRESULT hr) {
        if (puArgErr)
            *puArgErr = index;
        return hr;
    };

    // Which rgvarg entry feeds each parameter. Named arguments come first in rgvarg; the
    // positional ones follow, last argument first.
    std::vector<int> source(count, -1);
    for (UINT i = 0; i < dp.cNamedArgs; ++i) {
        DISPID name = dp.rgdispidNamedArgs[i];
        // The value of a property put is the last declared parameter, so its special name is
        // mapped to that position.
        if (name == DISPID_PROPERTYPUT && (method->kind & DISPATCH_PROPERTYPUT) && count > 0)
            name = static_cast<DISPID>(count - 1);
        if (name < 0 || static_cast<std::size_t>(name) >= count || source[name] != -1)
            return argError(i, DISP_E_PARAMNOTFOUND);
        source[name] = static_cast<int>(i);
    }
    const UINT positional = dp.cArgs - dp.cNamedArgs;
    for (UINT p = 0; p < positional; ++p) {
        // Example with 3 arguments, one of them named 2: source[2] is 0, then parameter 0 takes
        // entry 2 and parameter 1 takes entry 1. Since the counts are equal and duplicates are
        // refused, no source remains -1 after this loop.
        const UINT index = dp.cArgs - 1 - p;
        if (source[p] != -1)
            return argError(index, DISP_E_PARAMNOTFOUND);
        source[p] = static_cast<int>(index);
    }

    Arguments args(count);
    for (std::size_t p = 0; p < count; ++p) {
        const UINT index = static_cast<UINT>(source[p]);
        const HRESULT hr = coerce(dp.rgvarg[index], method->params[p], args.values[p]);
        if (FAILED(hr))
            return argError(index, hr);
    }

    VARIANT result;
    VariantInit(&result);
    HRESULT hr;
    QString thrownText;
    try {
        hr = method->invoke(pvInstance, args.values, &result);
    } catch (const _com_error& e) {
        // A thrown success code must not look like a completed call, so it becomes E_FAIL.
        hr = FAILED(e.Error()) ? e.Error() : E_FAIL;
        thrownText = e.Description();
    } catch (const std::exception& e) {
        hr = E_FAIL;
        thrownText = QString::fromUtf8(e.what());
    }
    if (FAILED(hr)) {
        // The member may have stored a result before it failed.
        VariantClear(&result);
        fillException(pExcepInfo, hr, thrownText);
        return DISP_E_EXCEPTION;
    }
    // Ownership moves with the plain copy, so result must not be cleared afterwards. The previous
    // value of *pVarResult is overwritten without being cleared.
    if (pVarResult)
        *pVarResult = result;
    else
        VariantClear(&result);
    return hr;
}

} // namespace com
