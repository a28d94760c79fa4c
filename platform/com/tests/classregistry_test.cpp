/*
 * Tests the path from a ProgID or GUID text to a class id, and from there through the registered
 * factory to a live object. The registry is one instance shared by all the tests, so the fixture
 * registers the counter class before each test and removes it afterwards. The failure paths check
 * the return code and, in most cases, that the output was overwritten with null.
 */
#include "com/classregistry.h"
#include "com/comapi.h"
#include "testobject.h"

#include <gtest/gtest.h>

namespace {

// Registered only by the test that moves the ProgID to another class.
constexpr CLSID kOtherClsid = com::guid("{7A3C1E22-5B4D-4F61-9C2A-0D1E2F3A4B5C}");

class ClassRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        com::ClassRegistry::instance().registerClass(CounterObject::clsid, "Test.Counter",
                                                     counterFactory(7));
    }
    void TearDown() override
    {
        // Removing an id that is not registered just returns false, so both calls are fine
        // whatever the test left behind.
        com::ClassRegistry::instance().unregisterClass(CounterObject::clsid);
        com::ClassRegistry::instance().unregisterClass(kOtherClsid);
        EXPECT_EQ(CounterObject::live, 0) << "an object leaked";
    }

    // Creates through the registry and returns the code; *out holds the object or nullptr.
    static HRESULT create(REFCLSID clsid, ICounter** out, DWORD context = CLSCTX_ALL)
    {
        *out = reinterpret_cast<ICounter*>(0x1); // must be overwritten on every path
        // The null second argument means no outer object, so this helper never asks for
        // aggregation.
        return CoCreateInstance(clsid, nullptr, context, ICounter::iid, reinterpret_cast<void**>(out));
    }
};

TEST_F(ClassRegistryTest, ProgIdLeadsToAWorkingObject)
{
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID("test.COUNTER", &clsid), S_OK); // case does not matter
    EXPECT_EQ(clsid, CounterObject::clsid);

    ICounter* counter = nullptr;
    ASSERT_EQ(create(clsid, &counter), S_OK);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->value(), 7);
    // A count of 0 shows that the caller held the only reference: neither the factory nor the
    // registry kept one.
    EXPECT_EQ(counter->Release(), 0u);
}

TEST_F(ClassRegistryTest, UnregisteredClassIsReportedAndNoObjectIsHandedOut)
{
    ASSERT_TRUE(com::ClassRegistry::instance().unregisterClass(CounterObject::clsid));
    EXPECT_FALSE(com::ClassRegistry::instance().unregisterClass(CounterObject::clsid));

    ICounter* counter = nullptr;
    EXPECT_EQ(create(CounterObject::clsid, &counter), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(counter, nullptr);

    // Starts as the right id, so the GUID_NULL check below proves that a failed lookup overwrites
    // it.
    CLSID clsid = CounterObject::clsid;
    EXPECT_EQ(CLSIDFromProgID("Test.Counter", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(clsid, GUID_NULL);
}

TEST_F(ClassRegistryTest, FailingFactoryReplacesTheRealOne)
{
    // Registering an id again replaces its factory, with no unregistering in between.
    com::ClassRegistry::instance().registerClass(
        CounterObject::clsid, "Test.Counter",
        [](IUnknown*, REFIID, void**) -> HRESULT { return E_OUTOFMEMORY; });
    ICounter* counter = nullptr;
    EXPECT_EQ(create(CounterObject::clsid, &counter), E_OUTOFMEMORY);
    EXPECT_EQ(counter, nullptr);

    // A factory that claims success without an object must not pass for a success.
    com::ClassRegistry::instance().registerClass(
        CounterObject::clsid, "Test.Counter",
        [](IUnknown*, REFIID, void** ppv) -> HRESULT {
            *ppv = nullptr;
            return S_OK;
        });
    // S_OK together with a null object is turned into E_FAIL.
    EXPECT_EQ(create(CounterObject::clsid, &counter), E_FAIL);
    EXPECT_EQ(counter, nullptr);
}

TEST_F(ClassRegistryTest, ProgIdMovesToTheClassRegisteredLast)
{
    com::ClassRegistry::instance().registerClass(kOtherClsid, "Test.Counter", counterFactory(9));
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID("Test.Counter", &clsid), S_OK);
    EXPECT_EQ(clsid, kOtherClsid);
    // The first class is still there, only without its name.
    EXPECT_TRUE(com::ClassRegistry::instance().isRegistered(CounterObject::clsid));
}

TEST_F(ClassRegistryTest, ArgumentsAreChecked)
{
    EXPECT_EQ(CoCreateInstance(CounterObject::clsid, nullptr, CLSCTX_ALL, ICounter::iid, nullptr),
              E_POINTER);

    ICounter* counter = nullptr;
    // A context of 0 allows no kind of server at all, which counts as a bad argument and not as a
    // missing class.
    EXPECT_EQ(create(CounterObject::clsid, &counter, 0), E_INVALIDARG);
    EXPECT_EQ(counter, nullptr);
    // Our classes live in-process only.
    EXPECT_EQ(create(CounterObject::clsid, &counter, CLSCTX_LOCAL_SERVER), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(counter, nullptr);

    void* unknown = nullptr;
    const IID otherIid = com::guid("{7A3C1E2F-5B4D-4F61-9C2A-0D1E2F3A4B5C}");
    EXPECT_EQ(CoCreateInstance(CounterObject::clsid, nullptr, CLSCTX_ALL, otherIid, &unknown),
              E_NOINTERFACE);
    EXPECT_EQ(unknown, nullptr);

    // A non-null outer object asks for aggregation, which is refused. The test still owns outer
    // and must release it, or the live count in TearDown would not be 0.
    CounterObject* outer = new CounterObject(0);
    EXPECT_EQ(CoCreateInstance(CounterObject::clsid, outer, CLSCTX_ALL, ICounter::iid, &unknown),
              CLASS_E_NOAGGREGATION);
    outer->Release();
}

TEST_F(ClassRegistryTest, ClsidFromStringTakesGuidTextOrProgId)
{
    CLSID clsid;
    EXPECT_EQ(CLSIDFromString("{7A3C1E21-5B4D-4F61-9C2A-0D1E2F3A4B5C}", &clsid), S_OK);
    EXPECT_EQ(clsid, CounterObject::clsid);
    // Cleared so that the next check cannot pass on the value left by the GUID text.
    clsid = GUID_NULL;
    EXPECT_EQ(CLSIDFromString("Test.Counter", &clsid), S_OK);
    EXPECT_EQ(clsid, CounterObject::clsid);
    // A GUID text cut short gets the same code as an unknown ProgID.
    EXPECT_EQ(CLSIDFromString("{7A3C1E21-5B4D}", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromString("No.Such.Class", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromProgID("Test.Counter", nullptr), E_POINTER);
}

} // namespace
