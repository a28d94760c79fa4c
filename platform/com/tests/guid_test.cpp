/*
 * Checks one notation from three sides: parsing text, writing text, and building a GUID constant
 * from a literal. The notation is an opening brace, 8-4-4-4-12 hex digits with dashes between the
 * groups, and a closing brace. Parsing takes either letter case, formatting writes upper case, and
 * malformed text gives an empty result.
 */
#include "com/guid.h"

#include <gtest/gtest.h>

namespace {

// The last two text groups both come from Data4: its first two bytes print as "8000", the other
// six as "00AA006D2EA4".
constexpr GUID kSample{0x00000514, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x6D, 0x2E, 0xA4}};

TEST(Guid, ParsesEveryFieldInOrder)
{
    const auto g = com::parseGuid("{12345678-9abc-DEF0-1234-56789ABCDEF0}");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Data1, 0x12345678u);
    EXPECT_EQ(g->Data2, 0x9ABC);
    EXPECT_EQ(g->Data3, 0xDEF0);
    const std::uint8_t data4[8] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(g->Data4[i], data4[i]) << i;
}

TEST(Guid, FormatsUpperCaseAndRoundTrips)
{
    EXPECT_EQ(com::formatGuid(kSample), "{00000514-0000-0010-8000-00AA006D2EA4}");
    const std::string lower = "{d27cdb6e-ae6d-11cf-96b8-444553540000}";
    const auto g = com::parseGuid(lower);
    ASSERT_TRUE(g);
    EXPECT_EQ(com::formatGuid(*g), "{D27CDB6E-AE6D-11CF-96B8-444553540000}");
    EXPECT_EQ(com::parseGuid(com::formatGuid(*g)), g);
}

TEST(Guid, ConstantsAreCheckedAtCompileTime)
{
    constexpr GUID fromText = com::guid("{00000514-0000-0010-8000-00AA006D2EA4}");
    // The build itself stops here if guid() cannot run as a constant expression or yields other
    // fields.
    static_assert(fromText == kSample);
    EXPECT_NE(fromText, GUID_NULL);
}

TEST(Guid, RejectsMalformedText)
{
    const char* bad[] = {
        "",
        "00000514-0000-0010-8000-00AA006D2EA4",      // no braces
        "{00000514-0000-0010-8000-00AA006D2EA4",     // no closing brace
        "{00000514-0000-0010-8000-00AA006D2EA4}x",   // trailing text
        "{00000514-0000-0010-8000-00AA006D2EA}",     // one digit short
        "{00000514-0000-0010-800000AA-006D2EA4}",    // dash misplaced
        "{0000051G-0000-0010-8000-00AA006D2EA4}",    // not hex
        "{00000514-0000-0010-8000-00AA006D2E A}",    // blank inside
        "{+0000514-0000-0010-8000-00AA006D2EA4}",    // sign
    };
    for (const char* text : bad)
        EXPECT_FALSE(com::parseGuid(text)) << text;
}

} // namespace
