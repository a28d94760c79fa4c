// The notification sink as a component: the interfaces it answers, its reference count, and its
// IDispatch served from the character server's registered type library.
#include <gtest/gtest.h>

#include <QString>

#include <array>

#include "agenttestsupport.h"
#include "agentserver/notifysinktypelib.h"
#include "com/errorinfo.h"
#include "com/typelibregistry.h"

namespace {

// Drives RecordingSink directly through its COM methods. SetUp takes the first reference on a sink
// made with a count of 0, the tests look names up and pass the ids to Invoke, and the calls that
// reach an override show up as text in the sink's event list. TearDown gives the reference back
// and expects that to destroy the sink, so a test must release whatever it takes. The type library
// registration is shared by the tests: it is made once for the suite and renewed after each test,
// because one of them removes it.
class SinkDispatch : public ::testing::Test {
protected:
    static void SetUpTestSuite() { com::registerTypeLib(agentserver::notifySinkTypeLib()); }

    void SetUp() override { sink->AddRef(); }
    void TearDown() override
    {
        // The library may have been taken away by a test.
        com::registerTypeLib(agentserver::notifySinkTypeLib());
        // The result is 0 only when the test body released every reference it took; a leaked one
        // shows here as a count above 0 and as a sink that was not destroyed.
        EXPECT_EQ(sink->Release(), 0u);
        EXPECT_EQ(destroyed, 1);
    }

    // The references on the sink's type information, seen from outside.
    static ULONG TypeInfoRefs(ITypeInfo* info)
    {
        // The pair leaves the count as it was, and Release returns it: with 3 references AddRef
        // makes 4 and Release returns 3.
        info->AddRef();
        return info->Release();
    }

    // The sink is given this counter's address, so the counter has to live until the last Release;
    // as a fixture member it outlasts TearDown.
    int destroyed = 0;
    RecordingSink* sink = new RecordingSink(&destroyed);
};

TEST_F(SinkDispatch, AnswersOnlyIUnknownAndTheNotificationInterface)
{
    struct Case {
        const char* name;
        IID iid;
        HRESULT expected;
    };
    // IDispatch is refused although the sink has its methods; the other tests call them on the
    // object itself instead of asking for the interface.
    const Case cases[] = {
        {"IUnknown", IID_IUnknown, S_OK},
        {"IAgentNotifySink", IID_IAgentNotifySink, S_OK},
        {"IDispatch", IID_IDispatch, E_NOINTERFACE},
        {"IAgentNotifySinkEx", IID_IAgentNotifySinkEx, E_NOINTERFACE},
        {"IAgentEx", IID_IAgentEx, E_NOINTERFACE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A pointer that is not null, so a refused query passes only if QueryInterface itself
        // writes null.
        void* object = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(sink->QueryInterface(c.iid, &object), c.expected);
        if (c.expected == S_OK) {
            // Both accepted ids must give the same address, as COM identity asks.
            EXPECT_EQ(object, static_cast<IAgentNotifySink*>(sink));
            // One reference from SetUp and one from the query make 2; the Release below goes back
            // to 1.
            EXPECT_EQ(sink->refs(), 2);
            EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 1u);
        } else {
            EXPECT_EQ(object, nullptr);
            EXPECT_EQ(sink->refs(), 1);
        }
    }
}

TEST(NotifySink, AddRefAndReleaseReturnTheCountAndTheLastReleaseDestroysTheDerivedObject)
{
    // Outside the fixture, whose SetUp has already taken a reference, so that the count can be
    // followed from 0.
    int destroyed = 0;
    auto* sink = new RecordingSink(&destroyed);
    EXPECT_EQ(sink->refs(), 0) << "made with a count of 0";
    EXPECT_EQ(sink->AddRef(), 1u);
    EXPECT_EQ(sink->AddRef(), 2u);
    EXPECT_EQ(sink->Release(), 1u);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(sink->Release(), 0u);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(SinkDispatch, GetTypeInfo)
{
    UINT count = 0;
    EXPECT_EQ(sink->GetTypeInfoCount(&count), S_OK);
    // A count of 1 means that index 0 is the one valid index, which the cases below rely on.
    EXPECT_EQ(count, 1u);

    struct Case {
        const char* name;
        UINT iTInfo;
        LCID lcid;
        bool withOut;
        HRESULT expected;
    };
    // The low ten bits of an LCID are its primary language: 0x0409 and 0x0809 both give 0x09,
    // while 0x0407 gives 0x07 and 0x0804 gives 0x04. British and Chinese share the sublanguage
    // bits, so the primary language decides. The case with index 1 and no out pointer fixes the
    // order of the checks: the index comes before the pointer.
    const Case cases[] = {
        {"US English", 0, 0x0409, true, S_OK},
        {"British English", 0, 0x0809, true, S_OK},
        {"neutral", 0, 0, true, S_OK},
        {"German", 0, 0x0407, true, DISP_E_UNKNOWNLCID},
        {"Chinese", 0, 0x0804, true, DISP_E_UNKNOWNLCID},
        {"second type info", 1, 0x0409, true, TYPE_E_ELEMENTNOTFOUND},
        {"second type info, no out", 1, 0x0409, false, TYPE_E_ELEMENTNOTFOUND},
        {"no out", 0, 0x0409, false, E_POINTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Not null at the start, so a failing call has to clear it.
        ITypeInfo* info = reinterpret_cast<ITypeInfo*>(0x1);
        EXPECT_EQ(sink->GetTypeInfo(c.iTInfo, c.lcid, c.withOut ? &info : nullptr), c.expected);
        if (!c.withOut)
            continue;
        if (c.expected != S_OK) {
            EXPECT_EQ(info, nullptr);
            continue;
        }
        ASSERT_NE(info, nullptr);
        GUID described;
        EXPECT_EQ(info->GetGuid(&described), S_OK);
        EXPECT_EQ(described, IID_IAgentNotifySink);
        // GetTypeInfo hands its caller a reference, which each successful case must give back.
        info->Release();
    }
}

TEST_F(SinkDispatch, WithoutTheTypeLibraryTheRegistrysCodeIsReturned)
{
    ASSERT_TRUE(com::unregisterTypeLib(agentserver::LIBID_AgentServerObjects, 1, 0));
    ITypeInfo* info = nullptr;
    EXPECT_EQ(sink->GetTypeInfo(0, 0x0409, &info), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(info, nullptr);

    // LPOLESTR points to writable characters, so the name lives in a string and not in a literal.
    std::u16string name = u"Click";
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    EXPECT_EQ(sink->GetIDsOfNames(IID_NULL, names, 1, 0x0409, &id), TYPE_E_LIBNOTREGISTERED);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(sink->Invoke(agentserver::dispid::Restart, IID_NULL, 0x0409, DISPATCH_METHOD, &none, nullptr,
                           nullptr, nullptr),
              TYPE_E_LIBNOTREGISTERED);

    // The interface id is checked before the library is looked for.
    EXPECT_EQ(sink->GetIDsOfNames(IID_IAgentNotifySink, names, 1, 0x0409, &id), DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(sink->Invoke(agentserver::dispid::Restart, IID_IUnknown, 0x0409, DISPATCH_METHOD, &none, nullptr,
                           nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
}

TEST_F(SinkDispatch, InvokeByTheIdOfClickReachesTheDerivedOverride)
{
    std::u16string name = u"Click";
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    ASSERT_EQ(sink->GetIDsOfNames(IID_NULL, names, 1, 0x0409, &id), S_OK);
    EXPECT_EQ(id, agentserver::dispid::Click);

    // Arguments in reverse: y, x, fwKeys, dwCharID.
    std::array<VARIANT, 4> args{};
    for (VARIANT& v : args)
        VariantInit(&v);
    // Slot 3 is dwCharID 7, slot 2 fwKeys 1, slot 1 x 300 and slot 0 y 400, recorded as "Click 7 1
    // 300,400". The four values differ, so any swap would show in the text.
    args[3].vt = VT_I4;
    args[3].lVal = 7;
    args[2].vt = VT_I2;
    args[2].iVal = 1;
    args[1].vt = VT_I4;
    args[1].lVal = 300;
    args[0].vt = VT_I4;
    args[0].lVal = 400;
    DISPPARAMS params{args.data(), nullptr, 4, 0};

    // A failure left on the thread by somebody else does not survive the call.
    IErrorInfo* stale = com::createErrorInfo(QStringLiteral("stale"));
    SetErrorInfo(0, stale);
    // SetErrorInfo keeps its own reference, so the one from creation is released here.
    stale->Release();
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(sink->Invoke(id, IID_NULL, 0x0409, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(sink->events, QStringList({"Click 7 1 300,400"}));
    IErrorInfo* left = nullptr;
    // S_FALSE says that the thread has no error object, so Invoke removed the stale one.
    EXPECT_EQ(GetErrorInfo(0, &left), S_FALSE);
    EXPECT_EQ(left, nullptr);

    // The base answers the others; names it does not have are not found.
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(sink->Invoke(agentserver::dispid::Restart, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr,
                           nullptr),
              S_OK);
    std::u16string unknown = u"NoSuchNotification";
    LPOLESTR unknownNames[] = {unknown.data()};
    EXPECT_EQ(sink->GetIDsOfNames(IID_NULL, unknownNames, 1, 0x0409, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(sink->Invoke(9999, IID_NULL, 0x0409, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(sink->Invoke(agentserver::dispid::Click, IID_NULL, 0x0407, DISPATCH_METHOD, &params, nullptr,
                           nullptr, nullptr),
              DISP_E_UNKNOWNLCID);
    // Still just the first Click: Restart went to the base, which records nothing, and the German
    // LCID was refused before the override ran.
    EXPECT_EQ(sink->events.size(), 1);
}

TEST_F(SinkDispatch, RepeatedCallsHoldNoReferenceOnTheTypeInformation)
{
    ITypeInfo* info = nullptr;
    ASSERT_EQ(sink->GetTypeInfo(0, 0x0409, &info), S_OK);
    // Taken while the test holds its own reference, which also keeps the object alive for the
    // second reading.
    const ULONG before = TypeInfoRefs(info);

    std::u16string name = u"Move";
    LPOLESTR names[] = {name.data()};
    std::array<VARIANT, 4> args{};
    for (VARIANT& v : args) {
        VariantInit(&v);
        v.vt = VT_I4;
        // All four arguments are equal, so their order does not matter here.
        v.lVal = 1;
    }
    DISPPARAMS params{args.data(), nullptr, 4, 0};
    for (int i = 0; i < 5; ++i) {
        DISPID id = 0;
        EXPECT_EQ(sink->GetIDsOfNames(IID_NULL, names, 1, 0x0409, &id), S_OK);
        EXPECT_EQ(sink->Invoke(id, IID_NULL, 0x0409, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
        // No member has this id; the failing path must let go of the type information too.
        EXPECT_EQ(sink->Invoke(-77, IID_NULL, 0x0409, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
                  DISP_E_MEMBERNOTFOUND);
    }
    // One reference leaked per round would make this 5 higher than before.
    EXPECT_EQ(TypeInfoRefs(info), before);
    EXPECT_EQ(sink->events.size(), 5) << "Move by dispatch id, sink attached to no connection";
    info->Release();
}

} // namespace
