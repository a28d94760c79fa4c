/*
 * Pins down how VARIANT values are converted, copied and freed, first through the plain functions
 * and then through the com::Variant wrapper. Small builders make raw values, which own their text
 * or interface and must be cleared by the test. A table drives the conversions. The interface
 * tests follow one reference count step by step, and PlainObject::live must be back at 0 at the
 * end, so a lost release shows up as a failure.
 */
#include "automationobjects.h"
#include "com/variant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// fill stores its pointer without adding a reference, so an interface put in here brings the
// caller's reference with it. The VARIANT returned then owns it and has to be cleared once.
VARIANT make(VARTYPE vt, const std::function<void(VARIANT&)>& fill = {})
{
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    if (fill)
        fill(v);
    return v;
}

VARIANT text(const char16_t* s)
{
    return make(VT_BSTR, [s](VARIANT& v) { v.bstrVal = SysAllocString(s); });
}

// Same type and same value (texts compared by content).
::testing::AssertionResult sameValue(const VARIANT& actual, const VARIANT& expected)
{
    // Compared first, since the type decides which union member may be read; a VT_I2 of 7 is not
    // the same as a VT_I4 of 7.
    if (actual.vt != expected.vt)
        return ::testing::AssertionFailure() << "type " << actual.vt << ", expected " << expected.vt;
    bool same = false;
    switch (actual.vt) {
    case VT_EMPTY:
    case VT_NULL:
        same = true;
        break;
    case VT_I1:
        same = actual.cVal == expected.cVal;
        break;
    case VT_I2:
        same = actual.iVal == expected.iVal;
        break;
    case VT_I4:
        same = actual.lVal == expected.lVal;
        break;
    case VT_UI1:
        same = actual.bVal == expected.bVal;
        break;
    case VT_UI2:
        same = actual.uiVal == expected.uiVal;
        break;
    case VT_UI4:
        same = actual.ulVal == expected.ulVal;
        break;
    case VT_R4:
        same = actual.fltVal == expected.fltVal;
        break;
    case VT_R8:
        // Exact comparison is enough, because the doubles expected in the table, -3 and 0.125,
        // have exact binary forms.
        same = actual.dblVal == expected.dblVal;
        break;
    case VT_BOOL:
        same = actual.boolVal == expected.boolVal;
        break;
    case VT_BSTR:
        same = com::fromBstr(actual.bstrVal) == com::fromBstr(expected.bstrVal);
        if (!same)
            return ::testing::AssertionFailure()
                << "text \"" << com::fromBstr(actual.bstrVal).toStdString() << "\", expected \""
                << com::fromBstr(expected.bstrVal).toStdString() << "\"";
        break;
    // A type without a case fails instead of passing unchecked, so a table row with a new result
    // type needs a case here.
    default:
        return ::testing::AssertionFailure() << "type " << actual.vt << " not compared here";
    }
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "values differ";
}

VARIANT i4(LONG n) { return make(VT_I4, [n](VARIANT& v) { v.lVal = n; }); }
VARIANT r8(double d) { return make(VT_R8, [d](VARIANT& v) { v.dblVal = d; }); }
// VARIANT_TRUE is -1, all 16 bits set, and not 1. This is why true becomes -1 as VT_I4 and 255 as
// VT_UI1.
VARIANT boolean(bool b) { return make(VT_BOOL, [b](VARIANT& v) { v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE; }); }

TEST(VariantChangeType, ConvertsAsTheTableSays)
{
    // Static, so the captureless lambda in the table can take its address.
    static LONG nine = 9;
    struct Case {
        const char* what;
        VARIANT source;
        VARTYPE target;
        USHORT flags;
        HRESULT hr;
        VARIANT expected; // only looked at on success
    };
    // Halves go to the even neighbour, in numbers and in text alike: 2.5 gives 2, 3.5 gives 4,
    // "-3.5" gives -4. Values outside the target's range overflow, as 40000 does above the VT_I2
    // limit of 32767. A true is the exception: it fills VT_UI1 with 255, while the number -1 is
    // refused. Text that is no number is a type mismatch, not an overflow, and so is empty text,
    // although VT_EMPTY converts to 0.
    const Case cases[] = {
        {"I4 to I2", i4(7), VT_I2, 0, S_OK, make(VT_I2, [](VARIANT& v) { v.iVal = 7; })},
        {"I4 too big for I2", i4(40000), VT_I2, 0, DISP_E_OVERFLOW, {}},
        {"negative to UI1", i4(-1), VT_UI1, 0, DISP_E_OVERFLOW, {}},
        {"255 to UI1", i4(255), VT_UI1, 0, S_OK, make(VT_UI1, [](VARIANT& v) { v.bVal = 255; })},
        {"UI4 past I4", make(VT_UI4, [](VARIANT& v) { v.ulVal = 4000000000u; }), VT_I4, 0, DISP_E_OVERFLOW, {}},
        {"I1 to I4", make(VT_I1, [](VARIANT& v) { v.cVal = -5; }), VT_I4, 0, S_OK, i4(-5)},
        {"2.5 rounds to even", r8(2.5), VT_I4, 0, S_OK, i4(2)},
        {"3.5 rounds to even", r8(3.5), VT_I4, 0, S_OK, i4(4)},
        {"-2.5 rounds to even", r8(-2.5), VT_I4, 0, S_OK, i4(-2)},
        {"R8 past I4", r8(1e10), VT_I4, 0, DISP_E_OVERFLOW, {}},
        {"R8 past R4", r8(1e300), VT_R4, 0, DISP_E_OVERFLOW, {}},
        {"I4 to R8", i4(-3), VT_R8, 0, S_OK, r8(-3)},
        {"true to I4", boolean(true), VT_I4, 0, S_OK, i4(-1)},
        {"true to UI1 sets all bits", boolean(true), VT_UI1, 0, S_OK, make(VT_UI1, [](VARIANT& v) { v.bVal = 255; })},
        {"false to I2", boolean(false), VT_I2, 0, S_OK, make(VT_I2, [](VARIANT& v) { v.iVal = 0; })},
        {"0 to bool", i4(0), VT_BOOL, 0, S_OK, boolean(false)},
        {"5 to bool", i4(5), VT_BOOL, 0, S_OK, boolean(true)},
        {"0.25 to bool", r8(0.25), VT_BOOL, 0, S_OK, boolean(true)},
        {"text number", text(u" 42 "), VT_I4, 0, S_OK, i4(42)},
        {"text decimal rounds", text(u"-3.5"), VT_I2, 0, S_OK, make(VT_I2, [](VARIANT& v) { v.iVal = -4; })},
        {"text decimal to R8", text(u"0.125"), VT_R8, 0, S_OK, r8(0.125)},
        {"text too big", text(u"70000"), VT_I2, 0, DISP_E_OVERFLOW, {}},
        {"not a number", text(u"abc"), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
        {"empty text is no number", text(u""), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
        {"TRUE in any case", text(u"TRUE"), VT_BOOL, 0, S_OK, boolean(true)},
        {"false text", text(u"false"), VT_BOOL, 0, S_OK, boolean(false)},
        {"0 text to bool", text(u"0"), VT_BOOL, 0, S_OK, boolean(false)},
        {"yes is no bool", text(u"yes"), VT_BOOL, 0, DISP_E_TYPEMISMATCH, {}},
        {"I4 to text", i4(-12), VT_BSTR, 0, S_OK, text(u"-12")},
        {"R8 to text", r8(1.5), VT_BSTR, 0, S_OK, text(u"1.5")},
        {"R4 to text keeps 7 digits", make(VT_R4, [](VARIANT& v) { v.fltVal = 0.1f; }), VT_BSTR, 0, S_OK, text(u"0.1")},
        {"true to text", boolean(true), VT_BSTR, 0, S_OK, text(u"-1")},
        {"true to word", boolean(true), VT_BSTR, VARIANT_ALPHABOOL, S_OK, text(u"True")},
        {"empty to I4", make(VT_EMPTY), VT_I4, 0, S_OK, i4(0)},
        {"empty to text", make(VT_EMPTY), VT_BSTR, 0, S_OK, text(u"")},
        {"empty to bool", make(VT_EMPTY), VT_BOOL, 0, S_OK, boolean(false)},
        {"null to I4", make(VT_NULL), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
        {"I4 to null", i4(1), VT_NULL, 0, DISP_E_TYPEMISMATCH, {}},
        {"error code to I4", make(VT_ERROR, [](VARIANT& v) { v.scode = E_FAIL; }), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
        {"by reference", make(VT_BYREF | VT_I4, [](VARIANT& v) { v.plVal = &nine; }), VT_BSTR, 0, S_OK, text(u"9")},
        {"text to interface", text(u"x"), VT_UNKNOWN, 0, DISP_E_TYPEMISMATCH, {}},
        {"by-reference target", i4(1), VT_BYREF | VT_I4, 0, DISP_E_BADVARTYPE, {}},
        {"unknown source type", make(99), VT_I4, 0, DISP_E_BADVARTYPE, {}},
    };
    for (const Case& c : cases) {
        // These are shallow copies that share text with the const table row. Clearing them frees
        // the row's text, so a row can be used only once.
        VARIANT source = c.source;
        VARIANT expected = c.expected;
        VARIANT result;
        VariantInit(&result);
        EXPECT_EQ(VariantChangeType(&result, &source, c.flags, c.target), c.hr) << c.what;
        if (SUCCEEDED(c.hr))
            EXPECT_TRUE(sameValue(result, expected)) << c.what;
        else
            EXPECT_EQ(result.vt, VT_EMPTY) << c.what << ": a failure leaves the result alone";
        VariantClear(&result);
        // VariantClear refuses an unknown type, and this value holds nothing to free.
        if (source.vt != 99)
            VariantClear(&source);
        // Rows that expect a failure have {} here, which is VT_EMPTY, so clearing them does
        // nothing.
        VariantClear(&expected);
    }
}

TEST(VariantChangeType, ConvertsInPlaceAndKeepsTheValueOnFailure)
{
    VARIANT v = text(u"123");
    // Source and destination are the same VARIANT, so the text has to be read before the old value
    // is freed and the number stored.
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
    EXPECT_TRUE(sameValue(v, i4(123)));

    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_BSTR), S_OK);
    EXPECT_EQ(com::fromBstr(v.bstrVal), "123");
    // A failed conversion must not have freed the text yet; the checks below would otherwise read
    // released memory.
    EXPECT_EQ(VariantChangeType(&v, &v, 0, VT_DISPATCH), DISP_E_TYPEMISMATCH);
    ASSERT_EQ(v.vt, VT_BSTR);
    EXPECT_EQ(com::fromBstr(v.bstrVal), "123");
    VariantClear(&v);
}

TEST(VariantChangeType, InterfacesConvertThroughQueryInterface)
{
    auto* dispatch = new PlainDispatch;
    // source takes over the reference from new, so the test does not release dispatch itself.
    VARIANT source = make(VT_DISPATCH, [dispatch](VARIANT& v) { v.pdispVal = dispatch; });
    VARIANT result;
    VariantInit(&result);
    // The conversion leaves source intact and gives result a reference of its own: 2 while both
    // hold the object, 1 once result is cleared.
    ASSERT_EQ(VariantChangeType(&result, &source, 0, VT_UNKNOWN), S_OK);
    EXPECT_EQ(result.vt, VT_UNKNOWN);
    EXPECT_EQ(result.punkVal, static_cast<IUnknown*>(dispatch));
    EXPECT_EQ(refCount(dispatch), 2u);
    VariantClear(&result);
    EXPECT_EQ(refCount(dispatch), 1u);
    VariantClear(&source); // the last reference

    auto* plain = new PlainObject;
    source = make(VT_UNKNOWN, [plain](VARIANT& v) { v.punkVal = plain; });
    // The object's own refusal comes back as E_NOINTERFACE, unlike the DISP_E_TYPEMISMATCH for
    // text, which has no interface to ask. The count stays at 1, so the attempt leaves no
    // reference behind.
    EXPECT_EQ(VariantChangeType(&result, &source, 0, VT_DISPATCH), E_NOINTERFACE);
    EXPECT_EQ(result.vt, VT_EMPTY);
    EXPECT_EQ(refCount(plain), 1u);
    VariantClear(&source);
    EXPECT_EQ(PlainObject::live, 0);
}

TEST(Variant, ClearGivesBackWhatItHolds)
{
    auto* object = new PlainObject;
    VARIANT v = make(VT_UNKNOWN, [object](VARIANT& x) { x.punkVal = object; });
    object->AddRef(); // ours, to watch the count
    // Takes the count from 2 to 1, leaving the test's own reference so that the object can still
    // be examined.
    ASSERT_EQ(VariantClear(&v), S_OK);
    EXPECT_EQ(v.vt, VT_EMPTY);
    EXPECT_EQ(refCount(object), 1u);

    // A by-reference VARIANT only points at the caller's storage.
    IUnknown* slot = object;
    // Overwriting v without clearing it is allowed here, because it is already VT_EMPTY. The new
    // value points at slot, so clearing it must not release the object found there.
    v = make(VT_BYREF | VT_UNKNOWN, [&slot](VARIANT& x) { x.ppunkVal = &slot; });
    EXPECT_EQ(VariantClear(&v), S_OK);
    EXPECT_EQ(refCount(object), 1u);
    object->Release();
    EXPECT_EQ(PlainObject::live, 0);

    // Null interface and null text are fine; an unknown type is refused and left alone.
    v = make(VT_DISPATCH);
    EXPECT_EQ(VariantClear(&v), S_OK);
    v = make(VT_BSTR);
    EXPECT_EQ(VariantClear(&v), S_OK);
    v = make(77);
    EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
    EXPECT_EQ(v.vt, 77);
    EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

TEST(Variant, CopyMakesAnIndependentValue)
{
    VARIANT source = text(u"梅林");
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    ASSERT_EQ(copy.vt, VT_BSTR);
    // Different pointers mean the text itself was copied; the copy is therefore still readable
    // after source is cleared.
    EXPECT_NE(copy.bstrVal, source.bstrVal);
    EXPECT_EQ(com::fromBstr(copy.bstrVal), QStringLiteral("梅林"));
    VariantClear(&source);
    EXPECT_EQ(com::fromBstr(copy.bstrVal), QStringLiteral("梅林"));

    // Copying over an interface releases it; the copied interface gains a reference.
    auto* first = new PlainObject;
    auto* second = new PlainObject;
    VARIANT holder = make(VT_UNKNOWN, [first](VARIANT& v) { v.punkVal = first; });
    // Keeps first alive after holder lets go of it, so that the drop from 2 to 1 can be read.
    first->AddRef();
    source = make(VT_UNKNOWN, [second](VARIANT& v) { v.punkVal = second; });
    ASSERT_EQ(VariantCopy(&holder, &source), S_OK);
    EXPECT_EQ(refCount(first), 1u);
    EXPECT_EQ(refCount(second), 2u);
    EXPECT_EQ(holder.punkVal, second);
    // If the copy released the target before reading the source, this would lose the very
    // reference it is about to copy.
    EXPECT_EQ(VariantCopy(&holder, &holder), S_OK); // onto itself: nothing changes
    EXPECT_EQ(refCount(second), 2u);
    VariantClear(&holder);
    VariantClear(&source);
    first->Release();
    VariantClear(&copy);
    EXPECT_EQ(PlainObject::live, 0);
}

TEST(Variant, WrapperCopiesMovesAndClears)
{
    auto* object = new PlainObject;
    {
        com::Variant a = com::Variant::fromUnknown(object);
        // fromUnknown took its own reference, so the count was 2 until here.
        object->Release(); // a holds the only reference now
        EXPECT_EQ(refCount(object), 1u);
        com::Variant b = a;
        EXPECT_EQ(refCount(object), 2u);
        // A move hands the reference over without changing the count: a and c now hold the object
        // and b is empty.
        com::Variant c = std::move(b);
        EXPECT_EQ(b.type(), VT_EMPTY);
        EXPECT_EQ(refCount(object), 2u);
        // Assigning a text releases the interface c held, which leaves a as the only owner.
        c = com::Variant::fromString(QStringLiteral("狮子"));
        EXPECT_EQ(refCount(object), 1u);
        EXPECT_EQ(c.text(), QStringLiteral("狮子"));

        // Ownership leaves c with the raw value and returns with attach(). Clearing raw as well
        // would free the text twice.
        VARIANT raw = c.detach();
        EXPECT_EQ(c.type(), VT_EMPTY);
        c.attach(raw);
        EXPECT_EQ(c.text(), QStringLiteral("狮子"));
        // receive() empties the value before a callee fills it.
        VARIANT* out = a.receive();
        EXPECT_EQ(out->vt, VT_EMPTY);
        // The object is already gone inside the scope, because receive() released the reference in
        // a, the last one.
        EXPECT_EQ(PlainObject::live, 0);
    }
    // A null QString still gives an allocated, empty BSTR, so readers of such a value get a real
    // pointer.
    EXPECT_EQ(com::Variant::fromString(QString()).value().bstrVal != nullptr, true);
    EXPECT_EQ(com::Variant::fromBool(true).value().boolVal, VARIANT_TRUE);
    EXPECT_EQ(com::Variant::fromLong(-7).value().lVal, -7);
}

} // namespace
