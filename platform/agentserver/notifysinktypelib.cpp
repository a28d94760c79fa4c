/*
 * Describes two sink interfaces as tables from which calls by dispatch id can be made. Each row
 * joins a name, an id and the parameter types to a lambda that unpacks the VARIANTs and calls the
 * member directly. The rows shared by both interfaces come from one template, instantiated for
 * each interface, because the lambdas receive an untyped pointer and must cast it back to the type
 * it had. notifySinkTypeLib() puts the finished tables under their interface ids.
 */
#include "notifysinktypelib.h"

#include "agentinterfaces.h"

namespace agentserver {

namespace {

using Args = const std::vector<VARIANT>&;
using com::MethodDescription;

// A member of IAgentNotifySink, reached through a pointer to I (the interface described, which
// is IAgentNotifySink or derives from it).
template <class I>
IAgentNotifySink* base(void* instance)
{
    return static_cast<IAgentNotifySink*>(static_cast<I*>(instance));
}

template <class I>
std::vector<MethodDescription> notifySinkMethods()
{
    // The lambdas index the arguments in declared order, a[0] being the first parameter.
    // DISPPARAMS carries them last first, so they must have been turned round before they get
    // here. Neither the number of arguments nor their vt is checked in a lambda: the caller has to
    // supply as many as the row declares, already converted to the declared types. The result
    // VARIANT is left untouched.
    return {
        {"Command", dispid::Command, {{VT_I4, "dwCommandID"}, {VT_UNKNOWN, "punkUserInput"}},
         [](void* p, Args a, VARIANT*) { return base<I>(p)->Command(a[0].lVal, a[1].punkVal); }},
        {"ActivateInputState", dispid::ActivateInputState, {{VT_I4, "dwCharID"}, {VT_I4, "bActivated"}},
         [](void* p, Args a, VARIANT*) { return base<I>(p)->ActivateInputState(a[0].lVal, a[1].lVal); }},
        {"Restart", dispid::Restart, {}, [](void* p, Args, VARIANT*) { return base<I>(p)->Restart(); }},
        {"Shutdown", dispid::Shutdown, {}, [](void* p, Args, VARIANT*) { return base<I>(p)->Shutdown(); }},
        {"VisibleState", dispid::VisibleState, {{VT_I4, "dwCharID"}, {VT_I4, "bVisible"}, {VT_I4, "dwCause"}},
         [](void* p, Args a, VARIANT*) { return base<I>(p)->VisibleState(a[0].lVal, a[1].lVal, a[2].lVal); }},
        {"Click", dispid::Click, {{VT_I4, "dwCharID"}, {VT_I2, "fwKeys"}, {VT_I4, "x"}, {VT_I4, "y"}},
         [](void* p, Args a, VARIANT*) { return base<I>(p)->Click(a[0].lVal, a[1].iVal, a[2].lVal, a[3].lVal); }},
        {"DblClick", dispid::DblClick, {{VT_I4, "dwCharID"}, {VT_I2, "fwKeys"}, {VT_I4, "x"}, {VT_I4, "y"}},
         [](void* p, Args a, VARIANT*) { return base<I>(p)->DblClick(a[0].lVal, a[1].iVal, a[2].lVal, a[3].lVal); }},
        {"DragStart", dispid::DragStart, {{VT_I4, "dwCharID"}, {VT_I2, "fwKeys"}, {VT_I4, "x"}, {VT_I4, "y"}},
         [](void* p, Args a, VARIANT*) { return base<I>(p)->DragStart(a[0].lVal, a[1].iVal, a[2].lVal, a[3].lVal); }},
        {"DragComplete", dispid::DragComplete, {{VT_I4, "dwCharID"}, {VT_I2, "fwKeys"}, {VT_I4, "x"}, {VT_I4, "y"}},
         [](void* p, Args a, VARIANT*) {
             // The field read has to agree with the type declared in the row: fwKeys is VT_I2 and
             // so comes from iVal, the others are VT_I4 and come from lVal. Reading lVal for a
             // VT_I2 would take in two bytes that the 16-bit value does not set.
             return base<I>(p)->DragComplete(a[0].lVal, a[1].iVal, a[2].lVal, a[3].lVal);
         }},
        {"RequestStart", dispid::RequestStart, {{VT_I4, "dwRequestID"}},
         [](void* p, Args a, VARIANT*) { return base<I>(p)->RequestStart(a[0].lVal); }},
        {"RequestComplete", dispid::RequestComplete, {{VT_I4, "dwRequestID"}, {VT_I4, "hrStatus"}},
         [](void* p, Args a, VARIANT*) { return base<I>(p)->RequestComplete(a[0].lVal, a[1].lVal); }},
        {"BookMark", dispid::BookMark, {{VT_I4, "dwBookMarkID"}},
         [](void* p, Args a, VARIANT*) { return base<I>(p)->BookMark(a[0].lVal); }},
        {"Idle", dispid::Idle, {{VT_I4, "dwCharID"}, {VT_I4, "bStart"}},
         [](void* p, Args a, VARIANT*) { return base<I>(p)->Idle(a[0].lVal, a[1].lVal); }},
        {"Move", dispid::Move, {{VT_I4, "dwCharID"}, {VT_I4, "x"}, {VT_I4, "y"}, {VT_I4, "dwCause"}},
         [](void* p, Args a, VARIANT*) { return base<I>(p)->Move(a[0].lVal, a[1].lVal, a[2].lVal, a[3].lVal); }},
        {"Size", dispid::Size, {{VT_I4, "dwCharID"}, {VT_I4, "lWidth"}, {VT_I4, "lHeight"}},
         [](void* p, Args a, VARIANT*) { return base<I>(p)->Size(a[0].lVal, a[1].lVal, a[2].lVal); }},
        {"BalloonVisibleState", dispid::BalloonVisibleState, {{VT_I4, "dwCharID"}, {VT_I4, "bVisible"}},
         [](void* p, Args a, VARIANT*) { return base<I>(p)->BalloonVisibleState(a[0].lVal, a[1].lVal); }},
    };
}

// For the members that only IAgentNotifySinkEx has; the instance must have been an
// IAgentNotifySinkEx* when it became void*.
IAgentNotifySinkEx* ex(void* instance)
{
    return static_cast<IAgentNotifySinkEx*>(instance);
}

// The derived interface's table repeats the inherited rows and then adds its own, ids 17 to 21, so
// that a lookup in this one table finds all 21 members.
std::vector<MethodDescription> notifySinkExMethods()
{
    // Instantiated with the derived interface, since the instance passed to these rows is an
    // IAgentNotifySinkEx*, also for the inherited members.
    std::vector<MethodDescription> methods = notifySinkMethods<IAgentNotifySinkEx>();
    methods.push_back({"HelpComplete", dispid::HelpComplete,
                       {{VT_I4, "dwCharID"}, {VT_I4, "dwCommandID"}, {VT_I4, "dwCause"}},
                       [](void* p, Args a, VARIANT*) { return ex(p)->HelpComplete(a[0].lVal, a[1].lVal, a[2].lVal); }});
    methods.push_back({"ListeningState", dispid::ListeningState,
                       {{VT_I4, "dwCharID"}, {VT_I4, "bListening"}, {VT_I4, "dwCause"}},
                       [](void* p, Args a, VARIANT*) { return ex(p)->ListeningState(a[0].lVal, a[1].lVal, a[2].lVal); }});
    // The string is handed on as the pointer held in the VARIANT, neither copied nor freed here,
    // so the VARIANT must keep it until the call returns.
    methods.push_back({"DefaultCharacterChange", dispid::DefaultCharacterChange, {{VT_BSTR, "bszGUID"}},
                       [](void* p, Args a, VARIANT*) { return ex(p)->DefaultCharacterChange(a[0].bstrVal); }});
    methods.push_back({"AgentPropertyChange", dispid::AgentPropertyChange, {},
                       [](void* p, Args, VARIANT*) { return ex(p)->AgentPropertyChange(); }});
    methods.push_back({"ActiveClientChange", dispid::ActiveClientChange, {{VT_I4, "dwCharID"}, {VT_I4, "lStatus"}},
                       [](void* p, Args a, VARIANT*) { return ex(p)->ActiveClientChange(a[0].lVal, a[1].lVal); }});
    return methods;
}

} // namespace

// Builds a new description at each call and returns it by value.
com::TypeLibDescription notifySinkTypeLib()
{
    com::TypeLibDescription library{LIBID_AgentServerObjects, kTypeLibMajor, kTypeLibMinor, {}};
    // The interface id and the template argument belong together: the id says which interface
    // pointer the rows expect, and the argument is the type they cast it to.
    library.interfaces.push_back({IID_IAgentNotifySink, "IAgentNotifySink", notifySinkMethods<IAgentNotifySink>()});
    library.interfaces.push_back({IID_IAgentNotifySinkEx, "IAgentNotifySinkEx", notifySinkExMethods()});
    return library;
}

} // namespace agentserver
