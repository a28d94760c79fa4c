#pragma once
// The tables from which type libraries are made. C++ offers no portable way to call a virtual
// function by its position, so each member carries an invoker: a function that casts the instance
// pointer to the interface and calls the member through it. A derived class's override is then
// reached exactly as by a direct call.
#include "com/comtypes.h"
#include "com/dispatch.h"
#include "com/guid.h"
#include "com/hresult.h"
#include "com/variant.h"

#include <QString>
#include <functional>
#include <vector>

namespace com {

struct ParamDescription {
    // The declared type. Arguments are converted to it (VariantChangeType); VT_VARIANT takes any
    // argument as it is; a VT_BYREF type takes only an argument of exactly that type.
    VARTYPE type;
    // For GetIDsOfNames and named arguments; may stay empty.
    QString name = QString();
};

// Calls the member on instance (a pointer to the described interface). args holds the arguments
// in declaration order, already converted to the declared types and owned by the caller (copy
// what must outlive the call). *result is VT_EMPTY on entry; what the invoker stores there goes
// to the dispatch caller. A failure code makes the dispatch call answer DISP_E_EXCEPTION; so does
// a _com_error or std::exception thrown by the member, which never reaches the dispatch caller.
using Invoker = std::function<HRESULT(void* instance, const std::vector<VARIANT>& args, VARIANT* result)>;

struct MethodDescription {
    QString name;
    DISPID id;
    std::vector<ParamDescription> params;
    Invoker invoke;
    // DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT: a property's get and put
    // are two members with the same name and id.
    WORD kind = DISPATCH_METHOD;
};

struct InterfaceDescription {
    IID iid;
    QString name;
    std::vector<MethodDescription> methods;
};

struct TypeLibDescription {
    GUID guid;
    WORD major;
    WORD minor;
    std::vector<InterfaceDescription> interfaces;
    // The locale the library is written for; LANG_NEUTRAL serves every locale.
    LCID lcid = LANG_NEUTRAL;
};

} // namespace com
