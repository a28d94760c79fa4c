/*
 * Tests late-bound calls on an event sink: names are turned into ids, and Invoke turns an id and
 * an argument array into a call of the matching virtual method. The fixture registers the sample
 * type library, which the sink needs for each of these steps, and holds one reference to a sink
 * that records its clicks. Its helpers build the raw COM arguments. The tests cover conversion,
 * named arguments, properties, refusals, locales, error reporting and reference counts.
 */
#include "automationobjects.h"
#include "samplesink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Overrides two members of the sink, so a test can see which arguments arrived and can choose what
// Restart returns.
class RecordingSink final : public SampleSink {
public:
    struct ClickSeen {
        LONG charId;
        SHORT keys;
        LONG x;
        LONG y;
    };

    HRESULT Click(LONG charId, SHORT keys, LONG x, LONG y) override
    {
        clicks.push_back({charId, keys, x, y});
        return S_OK;
    }
    HRESULT Restart() override { return restartResult; }

    std::vector<ClickSeen> clicks;
    HRESULT restartResult = S_OK;
};

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before any call through the sink; without the library, GetTypeInfo,
        // GetIDsOfNames and Invoke answer TYPE_E_LIBNOTREGISTERED.
        com::registerTypeLib(sampleLibrary());
        // The counter is static and carries over from the previous test, while TearDown expects
        // exactly 1.
        SampleSink::destroyed = 0;
        sink = new RecordingSink;
        // A new sink starts without a reference. This one keeps it alive, and TearDown's Release
        // brings the count back to 0 and destroys it.
        sink->AddRef();
    }
    void TearDown() override
    {
        EXPECT_EQ(sink->Release(), 0u);
        EXPECT_EQ(SampleSink::destroyed, 1);
        com::unregisterTypeLib(kSampleLibrary, 1, 0);
    }

    // Calls member id with args in declaration order, which go into rgvarg last first.
    HRESULT call(DISPID id, WORD flags, const std::vector<com::Variant>& args, VARIANT* result = nullptr,
                 UINT* argErr = nullptr, EXCEPINFO* exception = nullptr, LCID lcid = 0x0409,
                 std::vector<DISPID> names = {})
    {
        // These are plain copies of the VARIANT structs; args still owns the strings and objects
        // in them, so nothing is cleared here. Of four arguments, the first lands in rgvarg[3] and
        // the last in rgvarg[0].
        std::vector<VARIANT> reversed;
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            reversed.push_back(it->value());
        // The ids in names belong to the first entries of rgvarg, so names[0] labels the last
        // element of args.
        DISPPARAMS params{reversed.data(), names.data(), static_cast<UINT>(reversed.size()),
                          static_cast<UINT>(names.size())};
        return sink->Invoke(id, IID_NULL, lcid, flags, &params, result, exception, argErr);
    }

    HRESULT idsOf(std::vector<const char16_t*> names, std::vector<DISPID>& ids, LCID lcid = 0x0409)
    {
        // A filler value, so that an entry the call fails to write shows up in the comparison.
        ids.assign(names.size(), 12345);
        return sink->GetIDsOfNames(IID_NULL, const_cast<LPOLESTR*>(names.data()),
                                   static_cast<UINT>(names.size()), lcid, ids.data());
    }

    RecordingSink* sink = nullptr;
};

using com::Variant;

TEST_F(DispatchTest, NamesAreFoundWithoutRegardToCase)
{
    std::vector<DISPID> ids;
    EXPECT_EQ(idsOf({u"click"}, ids), S_OK);
    EXPECT_EQ(ids, std::vector<DISPID>{sample::Click});
    EXPECT_EQ(idsOf({u"SPEED"}, ids), S_OK);
    EXPECT_EQ(ids, std::vector<DISPID>{sample::Speed});
    // Further names are the member's parameters, numbered by position.
    EXPECT_EQ(idsOf({u"Repeat", u"TIMES", u"text"}, ids), S_OK);
    // Repeat declares text as parameter 0 and times as 1; the ids follow the order of the
    // question, hence 1 before 0.
    EXPECT_EQ(ids, (std::vector<DISPID>{sample::Repeat, 1, 0}));
    EXPECT_EQ(idsOf({u"speed", u"Value"}, ids), S_OK) << "declared by the property's put";
    EXPECT_EQ(ids, (std::vector<DISPID>{sample::Speed, 0}));
    EXPECT_EQ(idsOf({u"Repeat", u"count", u"text"}, ids), DISP_E_UNKNOWNNAME);
    // One unknown parameter fails the call, but the names that were found still get their ids.
    EXPECT_EQ(ids, (std::vector<DISPID>{sample::Repeat, DISPID_UNKNOWN, 0}));
    EXPECT_EQ(idsOf({u"Jump", u"text"}, ids), DISP_E_UNKNOWNNAME);
    // With the member itself unknown there is no parameter list to search, so even "text" stays
    // unknown.
    EXPECT_EQ(ids, (std::vector<DISPID>{DISPID_UNKNOWN, DISPID_UNKNOWN}));
}

TEST_F(DispatchTest, InvokeReachesTheDerivedOverrideWithConvertedArguments)
{
    ASSERT_EQ(call(sample::Click, DISPATCH_METHOD,
                   {Variant::fromLong(7), Variant::fromString("1"), Variant::fromLong(100),
                    Variant::fromLong(-20)}),
              S_OK);
    // The same entry of the table as a direct call.
    static_cast<ISample*>(sink)->Click(8, 2, 3, 4);

    ASSERT_EQ(sink->clicks.size(), 2u);
    const auto& first = sink->clicks[0];
    EXPECT_EQ(first.charId, 7);
    // The string "1" was converted to the SHORT that the method declares.
    EXPECT_EQ(first.keys, 1);
    EXPECT_EQ(first.x, 100);
    EXPECT_EQ(first.y, -20);
    EXPECT_EQ(sink->clicks[1].charId, 8);
}

TEST_F(DispatchTest, ResultsAndPropertiesComeBack)
{
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(call(sample::Repeat, DISPATCH_METHOD, {Variant::fromString("词"), Variant::fromLong(3)},
                   &result),
              S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(com::fromBstr(result.bstrVal), QStringLiteral("词词词"));
    // The returned string belongs to the caller and has to be freed before result is used again.
    VariantClear(&result);

    // Named arguments come first in rgvarg: here times (parameter 1), then text by position.
    std::vector<DISPID> ids;
    ASSERT_EQ(idsOf({u"Repeat", u"times"}, ids), S_OK);
    const std::vector<Variant> textThenTimes = {Variant::fromString("ab"), Variant::fromLong(2)};
    // rgvarg holds 2, then "ab". The single name, parameter 1, ties the 2 to times, and "ab" falls
    // to parameter 0, which gives "abab".
    ASSERT_EQ(call(sample::Repeat, DISPATCH_METHOD, textThenTimes, &result, nullptr, nullptr, 0x0409,
                   {ids[1]}),
              S_OK);
    EXPECT_EQ(com::fromBstr(result.bstrVal), "abab");
    VariantClear(&result);
    UINT argErr = 99;
    EXPECT_EQ(call(sample::Repeat, DISPATCH_METHOD, textThenTimes, &result, &argErr, nullptr, 0x0409, {5}),
              DISP_E_PARAMNOTFOUND);
    // Repeat has no parameter 5, and the argument carrying that name is rgvarg[0].
    EXPECT_EQ(argErr, 0u);
    // Naming parameter 0 while text also fills it by position.
    EXPECT_EQ(call(sample::Repeat, DISPATCH_METHOD, textThenTimes, &result, &argErr, nullptr, 0x0409, {0}),
              DISP_E_PARAMNOTFOUND);
    // The named 2 in rgvarg[0] has already taken parameter 0, so the positional "ab" in rgvarg[1]
    // is the one reported.
    EXPECT_EQ(argErr, 1u);

    // A property put passes the new value as an argument named DISPID_PROPERTYPUT.
    ASSERT_EQ(call(sample::Speed, DISPATCH_PROPERTYPUT, {Variant::fromLong(150)}, nullptr, nullptr,
                   nullptr, 0x0409, {DISPID_PROPERTYPUT}),
              S_OK);
    // Get and method flags may be combined, and the property is still read; the method flag alone
    // is refused, as the table in the next test shows.
    ASSERT_EQ(call(sample::Speed, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 150);
}

TEST_F(DispatchTest, BadCallsAreRefusedBeforeTheMemberRuns)
{
    auto* object = new PlainObject;
    struct Case {
        const char* what;
        DISPID id;
        WORD flags;
        std::vector<Variant> args;
        HRESULT hr;
        UINT argErr; // index in rgvarg; 99 when not set
    };
    // argErr counts from the end of the argument list: of four arguments, position p is rgvarg[3 -
    // p]. "left" at position 2 gives 1, the object at position 0 gives 3, and 70000 at position 1
    // gives 2. That last one overflows because keys is a SHORT, which ends at 32767.
    const std::vector<Case> cases = {
        {"unknown member", 99, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND, 99},
        {"method called as property", sample::Restart, DISPATCH_PROPERTYGET, {}, DISP_E_MEMBERNOTFOUND, 99},
        {"property called as method", sample::Speed, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND, 99},
        {"one argument short", sample::Click, DISPATCH_METHOD,
         {Variant::fromLong(1), Variant::fromLong(0), Variant::fromLong(2)}, DISP_E_BADPARAMCOUNT, 99},
        {"argument for none", sample::Restart, DISPATCH_METHOD, {Variant::fromLong(1)}, DISP_E_BADPARAMCOUNT, 99},
        {"text where a number goes", sample::Click, DISPATCH_METHOD,
         {Variant::fromLong(1), Variant::fromLong(0), Variant::fromString("left"), Variant::fromLong(2)},
         DISP_E_TYPEMISMATCH, 1},
        {"object where a number goes", sample::Click, DISPATCH_METHOD,
         {Variant::fromUnknown(object), Variant::fromLong(0), Variant::fromLong(1), Variant::fromLong(2)},
         DISP_E_TYPEMISMATCH, 3},
        {"number too big for its type", sample::Click, DISPATCH_METHOD,
         {Variant::fromLong(1), Variant::fromLong(70000), Variant::fromLong(1), Variant::fromLong(2)},
         DISP_E_OVERFLOW, 2},
    };
    object->Release(); // the table's copies hold it now
    for (const Case& c : cases) {
        // Stays 99 where the failure concerns the call as a whole and not a single argument.
        UINT argErr = 99;
        VARIANT result;
        VariantInit(&result);
        EXPECT_EQ(call(c.id, c.flags, c.args, &result, &argErr), c.hr) << c.what;
        EXPECT_EQ(argErr, c.argErr) << c.what;
        EXPECT_EQ(result.vt, VT_EMPTY) << c.what;
    }
    // None of the refused Click calls reached the override.
    EXPECT_TRUE(sink->clicks.empty());
}

TEST_F(DispatchTest, InterfaceIdAndLocaleAreChecked)
{
    // The id parameter must be IID_NULL; even the sink's own interface id is refused.
    const IID someIid = ISample::iid;
    LPOLESTR name = const_cast<LPOLESTR>(u"Click");
    DISPID id = 0;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(sink->GetIDsOfNames(someIid, &name, 1, 0x0409, &id), DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(sink->Invoke(sample::Restart, someIid, 0x0409, DISPATCH_METHOD, &none, nullptr, nullptr,
                           nullptr),
              DISP_E_UNKNOWNINTERFACE);

    struct Locale {
        LCID lcid;
        HRESULT hr;
    };
    // The low ten bits of a locale id hold the primary language. 0x0409 and 0x0809 share 0x09
    // there and are accepted, as is 0, while 0x0407 and 0x0804 have other languages.
    for (const Locale& l : {Locale{0x0409, S_OK}, Locale{0x0809, S_OK}, Locale{0, S_OK},
                            Locale{0x0407, DISP_E_UNKNOWNLCID}, Locale{0x0804, DISP_E_UNKNOWNLCID}}) {
        ITypeInfo* info = nullptr;
        EXPECT_EQ(sink->GetTypeInfo(0, l.lcid, &info), l.hr) << l.lcid;
        EXPECT_EQ(info != nullptr, SUCCEEDED(l.hr)) << l.lcid;
        if (info) {
            GUID described;
            info->GetGuid(&described);
            EXPECT_EQ(described, ISample::iid);
            // A successful GetTypeInfo hands over a reference on each pass of the loop.
            info->Release();
        }
        EXPECT_EQ(sink->GetIDsOfNames(IID_NULL, &name, 1, l.lcid, &id), l.hr) << l.lcid;
        EXPECT_EQ(sink->Invoke(sample::Restart, IID_NULL, l.lcid, DISPATCH_METHOD, &none, nullptr,
                               nullptr, nullptr),
                  l.hr)
            << l.lcid;
    }

    // An invalid start value proves that the failing call writes null.
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(0x1);
    // The sink offers a single type info, at index 0.
    EXPECT_EQ(sink->GetTypeInfo(1, 0, &info), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(info, nullptr);
    EXPECT_EQ(sink->GetTypeInfo(0, 0, nullptr), E_POINTER);

    // Without the library every call reports that, except the interface-id check, which comes first.
    com::unregisterTypeLib(kSampleLibrary, 1, 0);
    EXPECT_EQ(sink->GetTypeInfo(0, 0, &info), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(sink->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(sink->Invoke(sample::Restart, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(sink->Invoke(sample::Restart, someIid, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
}

TEST_F(DispatchTest, FailingMemberIsReportedAsAnException)
{
    EXCEPINFO exception;
    VARIANT result;
    VariantInit(&result);
    // A negative count makes Repeat fail. Invoke then returns DISP_E_EXCEPTION, and the member's
    // own code and texts travel in the EXCEPINFO.
    ASSERT_EQ(call(sample::Repeat, DISPATCH_METHOD, {Variant::fromString("x"), Variant::fromLong(-1)},
                   &result, nullptr, &exception),
              DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, E_INVALIDARG);
    EXPECT_EQ(com::fromBstr(exception.bstrDescription), "times must not be negative");
    EXPECT_EQ(com::fromBstr(exception.bstrSource), "Sample");
    EXPECT_EQ(result.vt, VT_EMPTY);
    // The caller owns the strings in the EXCEPINFO; a null one frees as nothing.
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrHelpFile);

    // An error object left over from an earlier failure is dropped before the call, so it
    // cannot be taken for the description of this one.
    IErrorInfo* stale = com::createErrorInfo("stale");
    // The thread's slot takes its own reference, so the test can release its own right away.
    SetErrorInfo(0, stale);
    stale->Release();
    sink->restartResult = E_FAIL;
    ASSERT_EQ(call(sample::Restart, DISPATCH_METHOD, {}, nullptr, nullptr, &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, E_FAIL);
    // Restart set no error object of its own, so the description is null and not "stale".
    EXPECT_EQ(exception.bstrDescription, nullptr);

    // A success code other than S_OK passes through.
    sink->restartResult = S_FALSE;
    EXPECT_EQ(call(sample::Restart, DISPATCH_METHOD, {}), S_FALSE);
}

TEST_F(DispatchTest, ReferencesAreBalancedAfterManyCalls)
{
    ITypeLib* lib = nullptr;
    ASSERT_EQ(LoadRegTypeLib(kSampleLibrary, 1, 0, 0, &lib), S_OK);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(ISample::iid, &info), S_OK);
    // Counts taken before the loop, with the test's own references included, to compare with those
    // after it.
    const ULONG libRefs = refCount(lib);
    const ULONG infoRefs = refCount(info);
    const ULONG sinkRefs = refCount(sink);

    std::vector<DISPID> ids;
    // Each round mixes successful calls with failing ones, so a reference lost or kept on either
    // kind of path would add up over 200 rounds.
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(idsOf({u"Click"}, ids), S_OK);
        ASSERT_EQ(idsOf({u"Nothing"}, ids), DISP_E_UNKNOWNNAME);
        ASSERT_EQ(call(sample::Click, DISPATCH_METHOD,
                       {Variant::fromLong(i), Variant::fromLong(0), Variant::fromLong(1), Variant::fromLong(2)}),
                  S_OK);
        ASSERT_EQ(call(sample::Click, DISPATCH_METHOD, {}), DISP_E_BADPARAMCOUNT);
        ASSERT_EQ(call(99, DISPATCH_METHOD, {}), DISP_E_MEMBERNOTFOUND);
    }
    EXPECT_EQ(sink->clicks.size(), 200u);
    EXPECT_EQ(refCount(lib), libRefs);
    EXPECT_EQ(refCount(info), infoRefs);
    EXPECT_EQ(infoRefs, 1u) << "only this test holds the type information";
    EXPECT_EQ(refCount(sink), sinkRefs);
    info->Release();
    lib->Release();
}

} // namespace
