/*
 * Tests the smart pointer by watching the reference count and the number of live counter objects
 * as pointers are created, copied, moved, detached and emptied. Objects come from the class
 * registry, so the fixture registers the class first, and its teardown fails if a test leaves an
 * object alive.
 */
#include "com/comptr.h"
#include "testobject.h"

#include <gtest/gtest.h>

namespace {

using CounterPtr = _com_ptr_t<ICounter>;

// Runs the call and turns a thrown _com_error into its code. S_OK means that nothing was thrown;
// other exception types pass through.
HRESULT errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const _com_error& e) {
        return e.Error();
    }
    return S_OK;
}

class ComPtrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        com::ClassRegistry::instance().registerClass(CounterObject::clsid, "Test.Counter",
                                                     counterFactory(3));
    }
    void TearDown() override
    {
        com::ClassRegistry::instance().unregisterClass(CounterObject::clsid);
        EXPECT_EQ(CounterObject::live, 0) << "an object leaked";
    }
};

TEST_F(ComPtrTest, CopiesShareOneObjectUntilTheLastGoes)
{
    CounterPtr a;
    ASSERT_EQ(a.CreateInstance("Test.Counter"), S_OK);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->value(), 3);
    // Borrowed without a reference, so it does not disturb the counts and is valid only while a
    // smart pointer holds the object.
    auto* object = static_cast<CounterObject*>(a.GetInterfacePtr());
    EXPECT_EQ(object->refs(), 1u);
    {
        CounterPtr b = a;
        EXPECT_EQ(object->refs(), 2u);
        CounterPtr c = std::move(b);
        EXPECT_FALSE(b);
        // The move handed b's reference to c, so the count stays at 2: a and c.
        EXPECT_EQ(object->refs(), 2u);
        c = c; // self-assignment keeps the reference
        EXPECT_EQ(object->refs(), 2u);
    }
    EXPECT_EQ(object->refs(), 1u);
    a = nullptr;
    EXPECT_FALSE(a);
    EXPECT_EQ(CounterObject::live, 0);
}

TEST_F(ComPtrTest, FailedCreationLeavesThePointerEmpty)
{
    CounterPtr p;
    ASSERT_EQ(p.CreateInstance(CounterObject::clsid), S_OK);
    // A new attempt drops the old object first, even when it fails.
    EXPECT_EQ(p.CreateInstance("No.Such.Class"), CO_E_CLASSSTRING);
    EXPECT_FALSE(p);
    EXPECT_EQ(CounterObject::live, 0);

    com::ClassRegistry::instance().unregisterClass(CounterObject::clsid);
    EXPECT_EQ(p.CreateInstance(CounterObject::clsid), REGDB_E_CLASSNOTREG);
    EXPECT_TRUE(p == nullptr);
}

TEST_F(ComPtrTest, CallsThroughAnEmptyPointerRaiseEPointer)
{
    CounterPtr p;
    EXPECT_EQ(errorOf([&] { p->value(); }), E_POINTER);
    EXPECT_EQ(errorOf([&] { (*p).value(); }), E_POINTER);
    // Release on an empty pointer raises, while assigning nullptr to one does not.
    EXPECT_EQ(errorOf([&] { p.Release(); }), E_POINTER);
    EXPECT_NO_THROW(p = nullptr);
}

TEST_F(ComPtrTest, ReleaseAttachDetachHandOverReferences)
{
    CounterPtr p;
    ASSERT_EQ(p.CreateInstance("Test.Counter"), S_OK);
    ICounter* raw = p.Detach();
    EXPECT_FALSE(p);
    // Detach gave up the reference without releasing it, so the object lives on and raw now
    // carries that reference.
    EXPECT_EQ(CounterObject::live, 1);

    p.Attach(raw); // takes over the detached reference, no AddRef
    EXPECT_EQ(static_cast<CounterObject*>(raw)->refs(), 1u);
    p.Release();
    EXPECT_FALSE(p);
    EXPECT_EQ(CounterObject::live, 0);
}

} // namespace
