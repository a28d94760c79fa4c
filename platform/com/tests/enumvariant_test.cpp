/*
 * Tests the enumerator that hands out a list of VARIANTs through Next, Skip, Reset and Clone. The
 * tests follow its position through batches, skips and clones, and watch reference counts to show
 * that each item handed out is a copy which the caller must clear. A short answer is S_FALSE, with
 * the number of items delivered in fetched.
 */
#include "automationobjects.h"
#include "com/enumvariant.h"

#include <gtest/gtest.h>

namespace {

// Takes the next names one call at a time, as the character library does, until Next stops
// answering S_OK; each name followed by ";".
QString drain(IEnumVARIANT* e)
{
    QString names;
    VARIANT v;
    VariantInit(&v);
    ULONG fetched = 0;
    while (e->Next(1, &v, &fetched) == S_OK) {
        EXPECT_EQ(fetched, 1u);
        EXPECT_EQ(v.vt, VT_BSTR);
        names += com::fromBstr(v.bstrVal) + ";";
        // Next gave v a string of its own, so it is freed before the next round overwrites it.
        VariantClear(&v);
    }
    // The Next that ends the loop also writes its count, so fetched is 0 even after a full list.
    EXPECT_EQ(fetched, 0u);
    return names;
}

TEST(EnumVariant, GivesOneNamePerNextThenSFalse)
{
    IEnumVARIANT* e = com::createEnumVariant(std::vector<QString>{"Greet", "Read", "惊讶"});
    EXPECT_EQ(refCount(e), 1u);
    // Reached as the server hands it out: through IUnknown.
    void* asEnum = nullptr;
    ASSERT_EQ(static_cast<IUnknown*>(e)->QueryInterface(IID_IEnumVARIANT, &asEnum), S_OK);
    EXPECT_EQ(asEnum, e);
    // Gives back the reference added by QueryInterface; the one from creation remains.
    e->Release();

    EXPECT_EQ(drain(e), QStringLiteral("Greet;Read;惊讶;"));
    EXPECT_EQ(drain(e), QString()) << "stays at the end";
    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(drain(e), QStringLiteral("Greet;Read;惊讶;"));
    EXPECT_EQ(e->Release(), 0u);

    IEnumVARIANT* none = com::createEnumVariant(std::vector<QString>{});
    EXPECT_EQ(drain(none), QString());
    none->Release();
}

TEST(EnumVariant, NextSkipAndCloneTrackThePosition)
{
    IEnumVARIANT* e = com::createEnumVariant(std::vector<QString>{"a", "b", "c", "d", "e"});
    VARIANT batch[3];
    ULONG fetched = 0;
    ASSERT_EQ(e->Next(2, batch, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(com::fromBstr(batch[1].bstrVal), "b");
    VariantClear(&batch[0]);
    VariantClear(&batch[1]);

    EXPECT_EQ(e->Skip(1), S_OK); // past "c"
    IEnumVARIANT* clone = nullptr;
    ASSERT_EQ(e->Clone(&clone), S_OK);
    EXPECT_EQ(refCount(clone), 1u);

    // Two items were taken and one skipped, so the position is 3 of 5. Asking for three yields "d"
    // and "e" with S_FALSE, and these two are valid and must be cleared.
    ASSERT_EQ(e->Next(3, batch, &fetched), S_FALSE) << "only two were left";
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(com::fromBstr(batch[0].bstrVal), "d");
    EXPECT_EQ(com::fromBstr(batch[1].bstrVal), "e");
    VariantClear(&batch[0]);
    VariantClear(&batch[1]);
    // At the end, with a null count pointer, which is allowed.
    EXPECT_EQ(e->Next(1, batch, nullptr), S_FALSE);
    e->Release();

    // The clone has its own position and keeps the items after the original went.
    EXPECT_EQ(drain(clone), "d;e;");
    EXPECT_EQ(clone->Reset(), S_OK);
    EXPECT_EQ(clone->Skip(4), S_OK);
    // Only "e" was left after skipping four, so skipping two runs out; the position stops at the
    // end.
    EXPECT_EQ(clone->Skip(2), S_FALSE);
    EXPECT_EQ(drain(clone), QString());
    // Asking for no items succeeds even at the end, and the array may then be null.
    EXPECT_EQ(clone->Next(0, nullptr, &fetched), S_OK);
    EXPECT_EQ(clone->Clone(nullptr), E_POINTER);
    clone->Release();
}

TEST(EnumVariant, ItemsAreCopiesWithTheirOwnReferences)
{
    auto* object = new PlainObject;
    std::vector<VARIANT> items(1);
    VariantInit(&items[0]);
    items[0].vt = VT_UNKNOWN;
    // Moves the reference from creation into the item without AddRef, so clearing the item
    // releases it.
    items[0].punkVal = object;

    IEnumVARIANT* e = com::createEnumVariant(items);
    VariantClear(&items[0]); // ours goes; the enumerator keeps its own
    EXPECT_EQ(refCount(object), 1u);

    VARIANT v;
    ASSERT_EQ(e->Next(1, &v, nullptr), S_OK);
    EXPECT_EQ(v.punkVal, object);
    // One reference belongs to the enumerator and one to the copy in v.
    EXPECT_EQ(refCount(object), 2u);
    VariantClear(&v);
    e->Release();
    // Releasing the enumerator dropped the last reference and destroyed the object.
    EXPECT_EQ(PlainObject::live, 0);
}

} // namespace
