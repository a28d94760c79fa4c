/*
 * Tests the error object slot that each thread has. SetErrorInfo puts a counted reference in it,
 * and GetErrorInfo moves that reference to the caller and leaves the slot empty, so a second read
 * answers S_FALSE.
 */
#include "automationobjects.h"
#include "com/errorinfo.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(ErrorInfo, TheThreadsSlotIsTakenOnce)
{
    IErrorInfo* error = com::createErrorInfo(QStringLiteral("找不到角色"), "Server");
    ASSERT_EQ(SetErrorInfo(0, error), S_OK);
    // One reference is the test's and one the slot's.
    EXPECT_EQ(refCount(error), 2u);

    // Another thread has a slot of its own.
    HRESULT elsewhere = S_OK;
    std::thread([&] {
        // Starts invalid, so a null afterwards shows that the call wrote it.
        IErrorInfo* none = reinterpret_cast<IErrorInfo*>(0x1);
        elsewhere = GetErrorInfo(0, &none);
        if (none)
            elsewhere = E_FAIL;
    }).join();
    EXPECT_EQ(elsewhere, S_FALSE);

    IErrorInfo* taken = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &taken), S_OK);
    EXPECT_EQ(taken, error);
    com::Bstr description;
    taken->GetDescription(description.receive());
    EXPECT_EQ(description.text(), QStringLiteral("找不到角色"));
    // Returns the reference that came from the slot; error still holds the test's own.
    taken->Release();
    EXPECT_EQ(GetErrorInfo(0, &taken), S_FALSE);
    EXPECT_EQ(taken, nullptr);

    // Setting null empties the slot and gives its reference back.
    SetErrorInfo(0, error);
    EXPECT_EQ(refCount(error), 2u);
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(refCount(error), 1u);
    EXPECT_EQ(GetErrorInfo(0, &taken), S_FALSE);
    error->Release();
}

} // namespace
