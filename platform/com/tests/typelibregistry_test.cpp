/*
 * Covers the path from a registered description to a called member: registerTypeLib,
 * LoadRegTypeLib, type information, then name lookup or Invoke. The tests share one process-wide
 * registry, which the fixture empties of their versions after each test. Much of the checking is
 * about ownership: the registry, the loaded library and its type information each keep the
 * description alive, and reference counts or a weak pointer show when it goes.
 */
#include "automationobjects.h"
#include "com/comerror.h"
#include "com/errorinfo.h"
#include "com/typelibregistry.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr GUID kLib = com::guid("{9C41B6A0-2D3E-4F50-8A61-7B8C9D0E1F20}");
constexpr GUID kOtherLib = com::guid("{9C41B6A1-2D3E-4F50-8A61-7B8C9D0E1F20}");
constexpr IID kFirst = com::guid("{9C41B6A2-2D3E-4F50-8A61-7B8C9D0E1F20}");
constexpr IID kSecond = com::guid("{9C41B6A3-2D3E-4F50-8A61-7B8C9D0E1F20}");

// A library with one interface whose single member "Ping" (id 1) holds token alive.
com::TypeLibDescription library(WORD major, WORD minor, LCID lcid, const IID& iid,
                                std::shared_ptr<int> token = nullptr)
{
    // The lambda captures token by value, so each copy of the description shares it. It dies only
    // with the last copy, which a weak_ptr can observe.
    com::MethodDescription ping{"Ping", 1, {},
                                [token](void*, const std::vector<VARIANT>&, VARIANT*) { return S_OK; }};
    return com::TypeLibDescription{kLib, major, minor, {{iid, "IPing", {ping}}}, lcid};
}

TLIBATTR attributesOf(ITypeLib* lib)
{
    TLIBATTR attr{};
    lib->GetLibAttr(&attr);
    return attr;
}

class TypeLibRegistryTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Runs over every version registered in this file, including pairs a given test did not
        // use; unregistering an absent one merely returns false. A test that registers another
        // version must add it here, or it stays for the tests that follow.
        for (WORD major : {1, 2, 3})
            for (WORD minor : {0, 3})
                com::unregisterTypeLib(kLib, major, minor);
    }
};

TEST_F(TypeLibRegistryTest, VersionAndLocaleDecideWhichLibraryLoads)
{
    // Each major version isolates one rule: 1 has two minor versions, 2 has a single exact locale,
    // and 3 has a general language beside one of its regional locales.
    com::registerTypeLib(library(1, 0, LANG_NEUTRAL, kFirst));
    com::registerTypeLib(library(1, 3, LANG_NEUTRAL, kFirst));
    com::registerTypeLib(library(2, 0, 0x0409, kFirst));
    com::registerTypeLib(library(3, 0, LANG_ENGLISH, kFirst));
    com::registerTypeLib(library(3, 0, 0x0809, kFirst));

    // The first three fields are the request, the rest the expected answer. The loaded values are
    // not looked at when hr is a failure.
    struct Case {
        WORD major;
        WORD minor;
        LCID lcid;
        HRESULT hr;
        WORD loadedMinor;
        LCID loadedLcid;
    };
    // The major version must match, while the minor one is a lower bound: 1.0 loads 1.3, but 1.4
    // finds nothing because 3 is below 4. For the locale, 3.0 with 0x0c09 has no exact entry, so
    // its primary language 0x09 finds the LANG_ENGLISH library. 2.0 has only 0x0409, so 0x0809
    // finds nothing there.
    const Case cases[] = {
        {1, 0, 0, S_OK, 3, LANG_NEUTRAL}, // the highest minor version
        {1, 3, 0x0407, S_OK, 3, LANG_NEUTRAL}, // a neutral library serves every locale
        {1, 4, 0, TYPE_E_LIBNOTREGISTERED, 0, 0},
        {2, 0, 0x0409, S_OK, 0, 0x0409},
        {2, 0, 0x0809, TYPE_E_LIBNOTREGISTERED, 0, 0}, // another English is not this one
        {2, 0, 0, TYPE_E_LIBNOTREGISTERED, 0, 0},
        {3, 0, 0x0809, S_OK, 0, 0x0809}, // the exact locale before its language
        {3, 0, 0x0c09, S_OK, 0, LANG_ENGLISH},
        {3, 0, LANG_ENGLISH, S_OK, 0, LANG_ENGLISH},
        {3, 0, 0x0407, TYPE_E_LIBNOTREGISTERED, 0, 0},
        {4, 0, 0, TYPE_E_LIBNOTREGISTERED, 0, 0},
    };
    for (const Case& c : cases) {
        // A non-null start value that must not be dereferenced; it proves that a failed load
        // writes null instead of leaving the pointer alone.
        ITypeLib* lib = reinterpret_cast<ITypeLib*>(0x1);
        EXPECT_EQ(LoadRegTypeLib(kLib, c.major, c.minor, c.lcid, &lib), c.hr)
            << c.major << "." << c.minor << " lcid " << c.lcid;
        if (FAILED(c.hr)) {
            EXPECT_EQ(lib, nullptr);
            continue;
        }
        ASSERT_NE(lib, nullptr);
        const TLIBATTR attr = attributesOf(lib);
        EXPECT_EQ(attr.guid, kLib);
        EXPECT_EQ(attr.wMajorVerNum, c.major);
        EXPECT_EQ(attr.wMinorVerNum, c.loadedMinor) << c.major << "." << c.minor << " lcid " << c.lcid;
        EXPECT_EQ(attr.lcid, c.loadedLcid) << c.major << "." << c.minor << " lcid " << c.lcid;
        lib->Release();
    }

    ITypeLib* lib = nullptr;
    EXPECT_EQ(LoadRegTypeLib(kOtherLib, 1, 0, 0, &lib), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(LoadRegTypeLib(kLib, 1, 0, 0, nullptr), E_POINTER);
}

TEST_F(TypeLibRegistryTest, LibraryHandsOutItsTypeInformation)
{
    com::registerTypeLib(com::TypeLibDescription{
        kLib, 1, 0, {{kFirst, "IFirst", {}}, {kSecond, "ISecond", {}}}});
    ITypeLib* lib = nullptr;
    ASSERT_EQ(LoadRegTypeLib(kLib, 1, 0, 0x0409, &lib), S_OK);
    EXPECT_EQ(refCount(lib), 2u) << "the registry's and ours";
    EXPECT_EQ(lib->GetTypeInfoCount(), 2u);

    ITypeInfo* info = nullptr;
    // Indexes count from 0 in the order of the description, so 1 is ISecond.
    ASSERT_EQ(lib->GetTypeInfo(1, &info), S_OK);
    GUID iid;
    info->GetGuid(&iid);
    EXPECT_EQ(iid, kSecond);
    // Each reference on the type information holds the library too.
    EXPECT_EQ(refCount(lib), 3u);
    void* same = nullptr;
    // The query adds a second reference to the type information, which raises the library's count
    // from 3 to 4. The two releases below bring it back to 2.
    ASSERT_EQ(info->QueryInterface(IID_ITypeInfo, &same), S_OK);
    EXPECT_EQ(same, info);
    EXPECT_EQ(refCount(lib), 4u);
    info->Release();
    info->Release();
    EXPECT_EQ(refCount(lib), 2u);

    info = reinterpret_cast<ITypeInfo*>(0x1);
    EXPECT_EQ(lib->GetTypeInfo(2, &info), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(info, nullptr);
    // No interface here has this id. The pointer is already null from the call before, so this
    // checks that it stays so.
    EXPECT_EQ(lib->GetTypeInfoOfGuid(kOtherLib, &info), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(info, nullptr);
    ASSERT_EQ(lib->GetTypeInfoOfGuid(kFirst, &info), S_OK);
    info->Release();
    lib->Release();
}

TEST_F(TypeLibRegistryTest, ReplacedOrRemovedLibrariesLiveOnWhileReferenced)
{
    auto token = std::make_shared<int>(0);
    // The test keeps no strong reference, as token is moved into the description. From then on
    // watch expires exactly when the last copy of that description is destroyed.
    std::weak_ptr<int> watch = token;
    com::registerTypeLib(library(1, 0, LANG_NEUTRAL, kFirst, std::move(token)));

    ITypeLib* lib = nullptr;
    ASSERT_EQ(LoadRegTypeLib(kLib, 1, 0, 0, &lib), S_OK);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(kFirst, &info), S_OK);
    // Leaves info as the test's only hold on the first registration.
    lib->Release();

    // Registering the same version again replaces it for later lookups.
    com::registerTypeLib(library(1, 0, LANG_NEUTRAL, kSecond));
    ASSERT_EQ(LoadRegTypeLib(kLib, 1, 0, 0, &lib), S_OK);
    ITypeInfo* other = nullptr;
    // The lookup by kFirst fails because the load returned the new library, which knows only
    // kSecond.
    EXPECT_EQ(lib->GetTypeInfoOfGuid(kFirst, &other), TYPE_E_ELEMENTNOTFOUND);
    lib->Release();

    EXPECT_TRUE(com::unregisterTypeLib(kLib, 1, 0));
    EXPECT_FALSE(com::unregisterTypeLib(kLib, 1, 0));
    EXPECT_EQ(LoadRegTypeLib(kLib, 1, 0, 0, &lib), TYPE_E_LIBNOTREGISTERED);

    // The type information taken from the first registration still works.
    LPOLESTR name = const_cast<LPOLESTR>(u"PING");
    MEMBERID id = 0;
    // "PING" finds the member declared as "Ping", so names are matched without regard to case.
    EXPECT_EQ(info->GetIDsOfNames(&name, 1, &id), S_OK);
    EXPECT_EQ(id, 1);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // The "Ping" invoker ignores its instance, so any address serves.
    int instance = 0;
    EXPECT_EQ(info->Invoke(&instance, 1, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
    EXPECT_FALSE(watch.expired());
    info->Release(); // the last reference: the library and its description go
    EXPECT_TRUE(watch.expired());
}

TEST_F(TypeLibRegistryTest, AnyAndByReferenceParametersAndThrowingMembers)
{
    using Args = const std::vector<VARIANT>&;
    // Echo(any, out long): hands the first argument back and writes 42 through the second.
    com::MethodDescription echo{"Echo", 1, {{VT_VARIANT}, {VT_BYREF | VT_I4}},
                                [](void*, Args a, VARIANT* result) {
                                    *a[1].plVal = 42;
                                    // The arguments belong to the caller, so the result needs its
                                    // own copy of the text; passing the pointer on would have it
                                    // freed twice.
                                    return VariantCopy(result, &a[0]);
                                }};
    com::MethodDescription fail{"Fail", 2, {}, [](void*, Args, VARIANT*) -> HRESULT {
                                    throw _com_error(E_ACCESSDENIED, "no entry");
                                }};
    com::registerTypeLib(com::TypeLibDescription{kLib, 1, 0, {{kFirst, "IEcho", {echo, fail}}}});
    ITypeLib* lib = nullptr;
    ASSERT_EQ(LoadRegTypeLib(kLib, 1, 0, 0, &lib), S_OK);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(kFirst, &info), S_OK);
    lib->Release();
    int instance = 0;

    LONG out = 0;
    // Dispatch arguments are stored last to first: args[0] reaches the invoker as a[1] and args[1]
    // as a[0].
    VARIANT args[2]; // reversed: the out argument first
    VariantInit(&args[0]);
    args[0].vt = VT_BYREF | VT_I4;
    args[0].plVal = &out;
    // detach() hands the text over to the raw VARIANT, so the test has to clear it itself further
    // down.
    args[1] = com::Variant::fromString("任何").detach();
    DISPPARAMS params{args, nullptr, 2, 0};
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(info->Invoke(&instance, 1, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(out, 42);
    EXPECT_EQ(com::fromBstr(result.bstrVal), QStringLiteral("任何"));
    // Frees the returned copy and leaves result empty for the next call.
    VariantClear(&result);

    // A by-reference parameter takes only its exact type.
    LONG* wrong = &out;
    args[0].vt = VT_BYREF | VT_I2;
    // The cast pointer is never read, because the type check refuses the call before the member
    // runs.
    args[0].piVal = reinterpret_cast<SHORT*>(wrong);
    UINT argErr = 99;
    EXPECT_EQ(info->Invoke(&instance, 1, DISPATCH_METHOD, &params, &result, nullptr, &argErr),
              DISP_E_TYPEMISMATCH);
    // The error index counts in the stored order, so 0 means the by-reference argument although it
    // is declared second. The start value 99 shows that the index was written.
    EXPECT_EQ(argErr, 0u);
    // Only this argument owns memory; args[0] points at a local variable.
    VariantClear(&args[1]);

    EXCEPINFO exception;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    SetErrorInfo(0, nullptr); // the description must come from the exception
    // The return value says only that the member failed; its own code and text arrive in the
    // EXCEPINFO.
    EXPECT_EQ(info->Invoke(&instance, 2, DISPATCH_METHOD, &none, nullptr, &exception, nullptr),
              DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, E_ACCESSDENIED);
    EXPECT_EQ(com::fromBstr(exception.bstrDescription), "no entry");
    // The description string belongs to the caller of Invoke.
    SysFreeString(exception.bstrDescription);
    info->Release();
}

} // namespace
