/*
 * Checks the value types that cross the COM boundary: conversions between VARIANT types, ownership
 * of copies, argument lookup in DISPPARAMS, UTF-8 and UTF-16 text, and SAFEARRAY. The Variant
 * wrapper owns the VARIANT it is built from and frees it at the end of its scope. Plain VARIANTs
 * that receive an owned value are cleared by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/com/safearray.h"
#include "platform/com/variant.h"

namespace kg::platform::com {
namespace {

struct ChangeCase {
    // A function rather than a value, so the table owns no strings and a case makes its VARIANT
    // only when it runs.
    VARIANT (*make)();
    std::uint16_t to;
    HRESULT hr;
    double number;      // expected numeric result (I2, I4, R4, R8, BOOL)
    const char* text;   // expected text (BSTR)
};

TEST(Variant, ChangeTypeFollowsThePlatformRules) {
    // Limits are tested just outside or well past the range: 2147483648 is one above the I4
    // maximum, and 40000 exceeds 32767 for I2. True converts to -1, not 1. An empty VARIANT
    // becomes 0 or empty text, while null is a type mismatch.
    const ChangeCase cases[] = {
        {[] { return make_r8(2.5); }, VT_I4, S_OK, 2, nullptr},    // halves to even
        {[] { return make_r8(3.5); }, VT_I4, S_OK, 4, nullptr},
        {[] { return make_r8(-2.5); }, VT_I4, S_OK, -2, nullptr},
        {[] { return make_r8(2147483648.0); }, VT_I4, DISP_E_OVERFLOW, 0, nullptr},
        {[] { return make_r8(NAN); }, VT_I4, DISP_E_OVERFLOW, 0, nullptr},
        {[] { return make_i4(40000); }, VT_I2, DISP_E_OVERFLOW, 0, nullptr},
        {[] { return make_bstr(" 12.5 "); }, VT_R8, S_OK, 12.5, nullptr},
        {[] { return make_bstr("+7"); }, VT_I4, S_OK, 7, nullptr},
        {[] { return make_bstr("abc"); }, VT_R8, DISP_E_TYPEMISMATCH, 0, nullptr},
        {[] { return make_bstr("true"); }, VT_BOOL, S_OK, -1, nullptr},
        {[] { return make_i4(0); }, VT_BOOL, S_OK, 0, nullptr},
        {[] { return make_bool(true); }, VT_I4, S_OK, -1, nullptr},
        {[] { return VARIANT{}; }, VT_R8, S_OK, 0, nullptr},
        {[] { return make_null(); }, VT_R8, DISP_E_TYPEMISMATCH, 0, nullptr},
        {[] { return make_error(E_FAIL); }, VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
        {[] { return make_r8(0.1 + 0.2); }, VT_BSTR, S_OK, 0, "0.3"},
        {[] { return make_r8(1e20); }, VT_BSTR, S_OK, 0, "1E+20"},
        {[] { return make_r4(1.1f); }, VT_BSTR, S_OK, 0, "1.1"},
        {[] { return make_i4(-42); }, VT_BSTR, S_OK, 0, "-42"},
        {[] { return make_bool(false); }, VT_BSTR, S_OK, 0, "False"},
        {[] { return VARIANT{}; }, VT_BSTR, S_OK, 0, ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        Variant src(c.make());
        Variant dst;
        HRESULT hr = VariantChangeType(dst.get(), src.get(), 0, c.to);
        ASSERT_EQ(hr, c.hr) << "case " << i;
        // A refused conversion leaves no result to compare, so its number in the table is just a
        // filler.
        if (FAILED(hr)) continue;
        ASSERT_EQ(dst->vt, c.to) << "case " << i;
        // A case with text is compared as a string; the rest are read back as a double, so one
        // column serves the numeric types and BOOL.
        if (c.text) {
            EXPECT_EQ(utf16_to_utf8(bstr_view(dst->bstrVal)), c.text) << "case " << i;
        } else {
            double d = 0;
            ASSERT_EQ(VariantToDouble(*dst, &d), S_OK);
            EXPECT_EQ(d, c.number) << "case " << i;
        }
    }
}

TEST(Variant, CopyIsDeepAndClearReleases) {
    Variant a(make_bstr("héllo"));
    Variant b(a);
    // Different pointers show that the string was duplicated; sharing it would free it twice when
    // both wrappers go.
    EXPECT_NE(a->bstrVal, b->bstrVal);
    EXPECT_EQ(utf16_to_utf8(bstr_view(b->bstrVal)), "héllo");
    VARIANT in_place = make_i4(5);
    // Source and destination are the same VARIANT, so the conversion must read the 5 before it
    // overwrites it.
    EXPECT_EQ(VariantChangeType(&in_place, &in_place, 0, VT_BSTR), S_OK);
    EXPECT_EQ(utf16_to_utf8(bstr_view(in_place.bstrVal)), "5");
    VariantClear(&in_place);
    EXPECT_EQ(in_place.vt, VT_EMPTY);
}

TEST(Variant, ArgumentsByPositionAndABooleanByReference) {
    // On the wire: the named argument first, then the positional ones last
    // first (a call f(1, Cancel) with one named argument in front).
    VARIANT_BOOL cancel = VARIANT_FALSE;
    // With three arguments of which one is named, position 0 is wire[2], the 1, and position 1 is
    // wire[1], the Boolean reference. Position 2 would fall on wire[0], the named argument, and
    // yields null.
    VARIANT wire[] = {make_i4(99), make_bool_ref(&cancel), make_i4(1)};
    DISPID named = 7;
    const DISPPARAMS params{wire, &named, 3, 1};
    ASSERT_NE(positional_argument(&params, 0), nullptr);
    EXPECT_EQ(positional_argument(&params, 0)->lVal, 1);
    EXPECT_EQ(positional_argument(&params, 2), nullptr) << "the named argument is not positional";
    EXPECT_EQ(positional_argument(nullptr, 0), nullptr);
    // A plain I4 holds no reference to a Boolean.
    EXPECT_EQ(bool_ref(&wire[0]), nullptr);
    VARIANT_BOOL* ref = bool_ref(positional_argument(&params, 1));
    // The pointer is the caller's own variable, so a handler writing through it sets cancel.
    ASSERT_EQ(ref, &cancel);
    *ref = VARIANT_TRUE;
    EXPECT_EQ(cancel, VARIANT_TRUE);
}

TEST(Bstr, Utf16RoundTripAndUnpairedSurrogates) {
    EXPECT_EQ(utf16_to_utf8(utf8_to_utf16("a€𝄞")), "a€𝄞");
    std::u16string lone = u"x";
    // Half of a surrogate pair with no partner has no UTF-8 form; it becomes U+FFFD, the bytes EF
    // BF BD. The byte FF, which cannot occur in UTF-8, becomes the same character the other way
    // round.
    lone.push_back(char16_t(0xD800));
    EXPECT_EQ(utf16_to_utf8(lone), "x\xEF\xBF\xBD");
    EXPECT_EQ(utf8_to_utf16("\xff"), u"\uFFFD");
    BSTR s = SysAllocString(u"abc");
    EXPECT_EQ(SysStringLen(s), 3u);
    SysFreeString(s);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
}

TEST(SafeArray, TwoDimensionsWithBoundsAndDeepCopies) {
    // Three elements by two, both counted from 0, so the valid indices run from {0, 0} to {2, 1}.
    SAFEARRAYBOUND b[2] = {{3, 0}, {2, 0}};
    SAFEARRAY* sa = SafeArrayCreate(VT_R4, 2, b);
    ASSERT_NE(sa, nullptr);
    float v = 4.5f;
    // The far corner, which lands on the last element of the block.
    std::int32_t at[2] = {2, 1};
    EXPECT_EQ(SafeArrayPutElement(sa, at, &v), S_OK);
    // Only the first index is too large, by one; an offset computed without the bounds check would
    // hit another valid element.
    std::int32_t out_of[2] = {3, 0};
    EXPECT_EQ(SafeArrayPutElement(sa, out_of, &v), DISP_E_BADINDEX);
    float got = 0;
    EXPECT_EQ(SafeArrayGetElement(sa, at, &got), S_OK);
    EXPECT_EQ(got, 4.5f);
    std::int32_t lo = -1, hi = -1;
    SafeArrayGetLBound(sa, 1, &lo);
    SafeArrayGetUBound(sa, 1, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 2);
    SafeArrayGetUBound(sa, 2, &hi);
    EXPECT_EQ(hi, 1);
    EXPECT_EQ(SafeArrayGetDim(sa), 2u);
    SafeArrayDestroy(sa);

    // A vector of VARIANTs inside a VARIANT: copy and clear own every element.
    SAFEARRAY* vec = SafeArrayCreateVector(VT_VARIANT, 1, 2);
    // The vector counts from 1, so this is its first element; the second stays empty.
    std::int32_t i = 1;
    Variant text(make_bstr("x"));
    SafeArrayPutElement(vec, &i, text.get());
    VARIANT outer{};
    outer.vt = VT_ARRAY | VT_VARIANT;
    outer.parray = vec;
    // Takes over the array, so vec is not destroyed separately. The copy made from it has an array
    // of its own.
    Variant owner(outer);
    Variant copy(owner);
    VARIANT item{};
    EXPECT_EQ(SafeArrayGetElement(copy->parray, &i, &item), S_OK);
    EXPECT_EQ(utf16_to_utf8(bstr_view(item.bstrVal)), "x");
    // Get handed out its own copy of the string, independent of the array.
    VariantClear(&item);
    // Below the lower bound of 1, though it would be valid in an array counted from 0.
    i = 0;
    EXPECT_EQ(SafeArrayGetElement(copy->parray, &i, &item), DISP_E_BADINDEX);
    // No elements is a valid size: the result is a real array, not null, and still has to be
    // destroyed.
    SAFEARRAY* empty = SafeArrayCreateVector(VT_I4, 0, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(safearray_size(empty), 0u);
    SafeArrayDestroy(empty);
}

}  // namespace
}  // namespace kg::platform::com
