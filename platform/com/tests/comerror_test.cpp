/*
 * Checks how an HRESULT travels inside the exception type: the code, the fixed message for it and
 * an optional description, which what() prefers when there is one. It also checks the HRESULT
 * macros at compile time.
 */
#include "com/comerror.h"

#include <gtest/gtest.h>

namespace {

TEST(ComError, CarriesCodeAndOptionalDescription)
{
    const _com_error plain(E_POINTER);
    EXPECT_EQ(plain.Error(), E_POINTER);
    EXPECT_TRUE(plain.Description().isEmpty());
    EXPECT_EQ(plain.ErrorMessage(), "Invalid pointer");
    EXPECT_STREQ(plain.what(), "Invalid pointer");

    const _com_error described(E_FAIL, QStringLiteral("找不到文件 'x.mdb'"));
    EXPECT_EQ(described.Description(), QStringLiteral("找不到文件 'x.mdb'"));
    EXPECT_EQ(described.ErrorMessage(), "Unspecified error");
    EXPECT_EQ(QString::fromUtf8(described.what()), described.Description());
}

TEST(ComError, UnknownCodesAreShownInHex)
{
    EXPECT_EQ(_com_error(static_cast<HRESULT>(0x80040E37u)).ErrorMessage(), "Unknown error 0x80040E37");
    // The number is padded to eight digits, so 0x1234 is shown as 0x00001234.
    EXPECT_EQ(_com_error(0x1234).ErrorMessage(), "Unknown error 0x00001234");
}

TEST(ComError, IssueErrorThrows)
{
    try {
        _com_issue_error(REGDB_E_CLASSNOTREG);
        FAIL() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), REGDB_E_CLASSNOTREG);
        EXPECT_EQ(e.ErrorMessage(), "Class not registered");
    }
}

TEST(HResult, SeverityBitDecides)
{
    static_assert(SUCCEEDED(S_OK) && SUCCEEDED(S_FALSE) && FAILED(E_FAIL));
    // Severity 1 is bit 31, facility 10 (0xA) starts at bit 16 and code 3265 is 0x0CC1, which
    // together make 0x800A0CC1.
    static_assert(MAKE_HRESULT(1, 10, 3265) == static_cast<HRESULT>(0x800A0CC1u));
    EXPECT_LT(E_FAIL, 0);
}

} // namespace
