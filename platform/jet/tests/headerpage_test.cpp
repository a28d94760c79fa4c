#include "jet/headermask.h"
#include "jet/headerpage.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace jet;

// The header mask is the RC4 key stream of the fixed key; these are published bytes of it.
TEST(HeaderMask, MatchesTheDocumentedKeyStream)
{
    Page page{};
    toggleHeaderMask(page);
    const std::uint8_t start[] = {0xb5, 0x6f, 0x03, 0x62, 0x61, 0x08, 0xc2, 0x55,
                                  0xeb, 0xa9, 0x67, 0x72, 0x43, 0x3f, 0x00, 0x9c};
    EXPECT_EQ(0, std::memcmp(page.data() + header::kMaskedOffset, start, sizeof start));
    const std::uint8_t atPassword[] = {0x86, 0xfb, 0xec, 0x37};
    EXPECT_EQ(0, std::memcmp(page.data() + header::kPasswordOffset, atPassword, sizeof atPassword));
    const std::uint8_t end[] = {0xe9, 0x2d, 0x62, 0xd4};
    EXPECT_EQ(0, std::memcmp(page.data() + header::kMaskedOffset + header::kMaskedSize - 4, end, sizeof end));
    // Nothing outside the masked area changes, and masking twice restores the page.
    EXPECT_EQ(0, page[header::kMaskedOffset - 1]);
    EXPECT_EQ(0, page[header::kMaskedOffset + header::kMaskedSize]);
    toggleHeaderMask(page);
    EXPECT_EQ(Page{}, page);
}

TEST(HeaderPage, StoresThePasswordUnderBothMasks)
{
    HeaderFields fields;
    fields.password = u"a";
    fields.creationDate = 0x1234 + 0.75;  // integer part 0x1234 masks bytes 0 and 1 of each 4
    Page page{};
    ASSERT_TRUE(HeaderPage::build(fields, page, nullptr));
    // Key stream bytes at 0x42..0x45 are 0x86 0xfb 0xec 0x37.
    EXPECT_EQ(('a' ^ 0x34 ^ 0x86), page[header::kPasswordOffset]);
    EXPECT_EQ((0x00 ^ 0x12 ^ 0xfb), page[header::kPasswordOffset + 1]);
    EXPECT_EQ((0x00 ^ 0x00 ^ 0xec), page[header::kPasswordOffset + 2]);
    EXPECT_EQ(0, std::memcmp(page.data() + header::kSignatureOffset, "Standard Jet DB", 16));
    EXPECT_EQ(1, page[header::kVersionOffset]);
}

TEST(HeaderPage, RoundTripsPasswordsAndDates)
{
    struct Case {
        std::u16string password;
        double date;
    } const cases[] = {
        {u"", 0.0},
        {u"", 37000.5},
        {u"384kfw", 38000.25},
        {u"20charspassword12345", 45123.9},
        {u"\u4E2D\u6587\u00E6\u02C8", 36526.0},
        {u"neg", -700.5},
        {u"huge", 1e300},
    };
    for (const auto& c : cases) {
        HeaderFields fields;
        fields.password = c.password;
        fields.creationDate = c.date;
        Page page{};
        ASSERT_TRUE(HeaderPage::build(fields, page, nullptr));
        std::string error;
        const auto parsed = HeaderPage::parse(page, &error);
        ASSERT_TRUE(parsed) << error;
        EXPECT_EQ(c.password, parsed->password);
        EXPECT_EQ(c.date, parsed->creationDate);
        EXPECT_EQ(1252, parsed->codePage);
        EXPECT_EQ(1033, parsed->sortOrder);
    }
}

TEST(HeaderPage, DateMaskMatters)
{
    const auto area = HeaderPage::encodePassword(u"384kfw", 40000.0);
    EXPECT_EQ(u"384kfw", HeaderPage::decodePassword(area, 40000.99));
    EXPECT_NE(u"384kfw", HeaderPage::decodePassword(area, 40001.0));
}

TEST(HeaderPage, RefusesLongPasswordsAndForeignPages)
{
    HeaderFields fields;
    fields.password = std::u16string(21, u'x');
    Page page{};
    std::string error;
    EXPECT_FALSE(HeaderPage::build(fields, page, &error));
    EXPECT_NE(std::string::npos, error.find("20"));

    fields.password = u"ok";
    ASSERT_TRUE(HeaderPage::build(fields, page, nullptr));
    Page jet3 = page;
    jet3[header::kVersionOffset] = 0;
    EXPECT_FALSE(HeaderPage::parse(jet3, &error));
    EXPECT_NE(std::string::npos, error.find("Jet 4"));
    Page foreign = page;
    foreign[5] = 'X';
    EXPECT_FALSE(HeaderPage::parse(foreign, &error));
}
