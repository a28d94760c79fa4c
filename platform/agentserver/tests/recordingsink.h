/*
 * Stands in for a client's sink and keeps a list of what the server told it, for tests to compare.
 * A notification comes in either by a direct call or through Invoke, which lets the type info make
 * that same call; both end in note(), which appends to received. Tests then read the list with
 * named(), names() and has(), usually after letting the event loop run. The object is reference
 * counted and deletes itself, so it must be created with new and given up with Release.
 */
#pragma once
// A notification sink as clients write it: QueryInterface answers IUnknown and IAgentNotifySink
// only, IDispatch goes through the server's registered type library, and every notification is
// written down in the order it arrives.
#include "agentserver/agentinterfaces.h"
#include "agentserver/notifysinktypelib.h"

#include "com/errorinfo.h"
#include "com/typelibregistry.h"

#include <QString>
#include <QStringList>

#include <vector>

// All arguments are held as long, whatever their width in the interface, so one list type serves
// every notification: a left click at 30, 40 on character 1 is {"Click", {1, 1, 30, 40}}.
struct Notification {
    QString name;
    std::vector<long> args;

    // Name, number of arguments and each value must agree, in order.
    bool operator==(const Notification&) const = default;
};

// GoogleTest finds this by argument lookup and prints Move(1, 200, 150, 2) in a failure instead of
// raw bytes. It has to stay in the namespace of Notification for that.
inline std::ostream& operator<<(std::ostream& out, const Notification& n)
{
    out << n.name.toStdString() << "(";
    for (size_t i = 0; i < n.args.size(); ++i)
        out << (i ? ", " : "") << n.args[i];
    return out << ")";
}

class RecordingSink : public IAgentNotifySink {
public:
    std::vector<Notification> received;
    long refs = 1; // the test's own

    RecordingSink() = default;
    virtual ~RecordingSink() = default;

    // Returns copies, so a result stays as it was when further notifications arrive.
    std::vector<Notification> named(const QString& name) const
    {
        std::vector<Notification> out;
        for (const Notification& n : received)
            if (n.name == name)
                out.push_back(n);
        return out;
    }
    // The names in order, leaving out those not listed in keep (all when keep is empty).
    std::vector<QString> names(const QStringList& keep = {}) const
    {
        std::vector<QString> out;
        for (const Notification& n : received)
            if (keep.isEmpty() || keep.contains(n.name))
                out.push_back(n.name);
        return out;
    }
    // A notification without arguments, such as Restart, matches no firstArg; the empty test comes
    // before args[0] is read.
    bool has(const QString& name, long firstArg) const
    {
        for (const Notification& n : received)
            if (n.name == name && !n.args.empty() && n.args[0] == firstArg)
                return true;
        return false;
    }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        // IDispatch is refused here although its methods are implemented below, so a caller has to
        // ask for IAgentNotifySink to reach them.
        if (riid != IID_IUnknown && riid != IID_IAgentNotifySink)
            return E_NOINTERFACE;
        *ppv = static_cast<IAgentNotifySink*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ULONG(++refs); }
    ULONG Release() override
    {
        if (--refs == 0) {
            // No member may be read after this, hence the literal 0 instead of refs.
            delete this;
            return 0;
        }
        return ULONG(refs);
    }

    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 1;
        return S_OK;
    }
    // The out pointer is cleared before any check, so every failure leaves the caller with null. A
    // bad index is reported ahead of a null pointer.
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override
    {
        if (info)
            *info = nullptr;
        if (index != 0)
            return TYPE_E_ELEMENTNOTFOUND;
        if (!info)
            return E_POINTER;
        ITypeLib* lib = nullptr;
        // The mask keeps the primary language and drops the sublanguage: 0x409 becomes 0x009.
        HRESULT hr = LoadRegTypeLib(agentserver::LIBID_AgentServerObjects, 1, 0, lcid & 0x3FF, &lib);
        if (FAILED(hr))
            return hr;
        hr = lib->GetTypeInfoOfGuid(IID_IAgentNotifySink, info);
        // The library is released whether or not the lookup worked; the caller then owns just the
        // type info.
        lib->Release();
        return hr;
    }
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override
    {
        if (riid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        ITypeInfo* info = nullptr;
        HRESULT hr = GetTypeInfo(0, lcid, &info);
        if (FAILED(hr))
            return hr;
        hr = info->GetIDsOfNames(names, count, ids);
        info->Release();
        return hr;
    }
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override
    {
        if (riid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        ITypeInfo* info = nullptr;
        HRESULT hr = GetTypeInfo(0, lcid, &info);
        if (FAILED(hr))
            return hr;
        // Clears error information left by an earlier call, so that it cannot be taken for this
        // one's.
        SetErrorInfo(0, nullptr);
        // The type info unpacks the parameters and calls through the vtable, so the pointer passed
        // must be the IAgentNotifySink one that the type library describes.
        hr = info->Invoke(static_cast<IAgentNotifySink*>(this), id, flags, params, result, exception, argError);
        info->Release();
        return hr;
    }

    // Only the id is recorded; the interface pointer is neither kept nor referenced.
    HRESULT Command(long id, IUnknown*) override { return note("Command", {id}); }
    HRESULT ActivateInputState(long c, long a) override { return note("ActivateInputState", {c, a}); }
    HRESULT Restart() override { return note("Restart", {}); }
    HRESULT Shutdown() override { return note("Shutdown", {}); }
    HRESULT VisibleState(long c, long v, long cause) override { return note("VisibleState", {c, v, cause}); }
    HRESULT Click(long c, short k, long x, long y) override { return note("Click", {c, k, x, y}); }
    HRESULT DblClick(long c, short k, long x, long y) override { return note("DblClick", {c, k, x, y}); }
    HRESULT DragStart(long c, short k, long x, long y) override { return note("DragStart", {c, k, x, y}); }
    HRESULT DragComplete(long c, short k, long x, long y) override { return note("DragComplete", {c, k, x, y}); }
    HRESULT RequestStart(long r) override { return note("RequestStart", {r}); }
    HRESULT RequestComplete(long r, long hr) override { return note("RequestComplete", {r, hr}); }
    HRESULT BookMark(long b) override { return note("BookMark", {b}); }
    HRESULT Idle(long c, long s) override { return note("Idle", {c, s}); }
    HRESULT Move(long c, long x, long y, long cause) override { return note("Move", {c, x, y, cause}); }
    HRESULT Size(long c, long w, long h) override { return note("Size", {c, w, h}); }
    HRESULT BalloonVisibleState(long c, long v) override { return note("BalloonVisibleState", {c, v}); }

protected:
    // The single place that writes to received. It answers S_OK each time, so the server sees
    // every notification as delivered.
    HRESULT note(const char* name, std::vector<long> args)
    {
        received.push_back({QString::fromLatin1(name), std::move(args)});
        return S_OK;
    }
};
