#include "com/bstr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

std::uint32_t prefixOf(BSTR text)
{
    std::uint32_t prefix;
    std::memcpy(&prefix, reinterpret_cast<const char*>(text) - sizeof prefix, sizeof prefix);
    return prefix;
}

TEST(Bstr, ByteCountPrecedesTheTextAndAZeroFollowsIt)
{
    const OLECHAR text[] = {u'a', 0, u'b', u'c'}; // an embedded zero is part of the text
    BSTR b = SysAllocStringLen(text, 4);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(prefixOf(b), 8u);
    EXPECT_EQ(SysStringLen(b), 4u);
    EXPECT_EQ(SysStringByteLen(b), 8u);
    EXPECT_EQ(std::memcmp(b, text, sizeof text), 0);
    EXPECT_EQ(b[4], 0);
    EXPECT_EQ(com::fromBstr(b), QString(reinterpret_cast<const QChar*>(text), 4));
    SysFreeString(b);

    BSTR z = SysAllocString(u"xyz");
    EXPECT_EQ(prefixOf(z), 6u);
    EXPECT_EQ(z[3], 0);
    SysFreeString(z);

    // Without a source the characters are zeros, still terminated.
    BSTR blank = SysAllocStringLen(nullptr, 3);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(SysStringLen(blank), 3u);
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(blank[i], 0) << i;
    SysFreeString(blank);
}

TEST(Bstr, EmptyTextIsAnEmptyBstrNotNull)
{
    BSTR empty = com::toBstr(QString());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SysStringLen(empty), 0u);
    EXPECT_EQ(prefixOf(empty), 0u);
    EXPECT_EQ(empty[0], 0);
    EXPECT_TRUE(com::fromBstr(empty).isEmpty());
    SysFreeString(empty);

    BSTR alsoEmpty = SysAllocString(u"");
    ASSERT_NE(alsoEmpty, nullptr);
    EXPECT_EQ(SysStringLen(alsoEmpty), 0u);
    SysFreeString(alsoEmpty);

    // Null stands for empty text wherever a BSTR is read, and frees as nothing.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    EXPECT_TRUE(com::fromBstr(nullptr).isEmpty());
    SysFreeString(nullptr);
}

TEST(Bstr, ChineseTextRoundTrips)
{
    // "𠀀" lies outside the basic plane: two UTF-16 units.
    const QString text = QStringLiteral("你好，梅林！Hello 𠀀");
    BSTR b = com::toBstr(text);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SysStringLen(b), static_cast<UINT>(text.size()));
    EXPECT_EQ(SysStringLen(b), 14u);
    EXPECT_EQ(b[0], u'你');
    EXPECT_EQ(com::fromBstr(b), text);
    SysFreeString(b);
}

TEST(Bstr, HolderFreesAndHandsOver)
{
    com::Bstr holder(QStringLiteral("单词"));
    EXPECT_EQ(holder.text(), QStringLiteral("单词"));

    com::Bstr moved = std::move(holder);
    EXPECT_EQ(holder.get(), nullptr);
    EXPECT_EQ(moved.text(), QStringLiteral("单词"));

    // receive() frees the old text before the callee writes a new one.
    *moved.receive() = SysAllocString(u"new");
    EXPECT_EQ(moved.text(), "new");

    BSTR raw = moved.detach();
    EXPECT_EQ(moved.get(), nullptr);
    EXPECT_EQ(com::fromBstr(raw), "new");
    moved.attach(raw); // freed by the holder from here on
}

} // namespace
