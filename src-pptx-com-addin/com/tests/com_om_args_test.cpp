/*
 * Pins down the argument values built for object model calls, namely point arrays, index lists and
 * new ids, and how the text of a native tag is classified. The arrays are read back through the
 * SAFEARRAY functions, so their element types and bounds are checked as a callee would see them.
 */
#include <gtest/gtest.h>

#include "platform/com/safearray.h"
#include "src-pptx-com-addin/com/om_args.h"

namespace kg::addin {
namespace {

using namespace kg::platform::com;

TEST(OmArgs, PointsBecomeAnNBy2ArrayOfSingles) {
    Variant v = points_to_safearray({{1.5, 2.25}, {3, 4}, {1e300, -0.1}});
    ASSERT_EQ(v->vt, VT_ARRAY | VT_R4);
    std::int32_t ub = 0;
    // Dimensions are numbered from 1 while indices start at 0: an upper bound of 2 means three
    // points, and 1 means the x and y columns.
    SafeArrayGetUBound(v->parray, 1, &ub);
    EXPECT_EQ(ub, 2);
    SafeArrayGetUBound(v->parray, 2, &ub);
    EXPECT_EQ(ub, 1);
    float got = 0;
    std::int32_t at[2] = {0, 1};
    SafeArrayGetElement(v->parray, at, &got);
    EXPECT_EQ(got, 2.25f);
    at[0] = 2;
    at[1] = 1;
    SafeArrayGetElement(v->parray, at, &got);
    EXPECT_EQ(got, -0.1f);

    // No points still give a real array with no rows and two columns, not a null pointer.
    Variant none = points_to_safearray({});
    ASSERT_NE(none->parray, nullptr);
    EXPECT_EQ(none->parray->rgsabound[0].cElements, 0u);
    EXPECT_EQ(none->parray->rgsabound[1].cElements, 2u);
}

TEST(OmArgs, IndexListIsAVectorOfI4Variants) {
    Variant v = i32_slice_to_variant_array({3, -1});
    ASSERT_EQ(v->vt, VT_ARRAY | VT_VARIANT);
    VARIANT item{};
    std::int32_t i = 1;
    SafeArrayGetElement(v->parray, &i, &item);
    EXPECT_EQ(item.vt, VT_I4);
    EXPECT_EQ(item.lVal, -1);
    EXPECT_EQ(safearray_size(i32_slice_to_variant_array({})->parray), 0u);
}

TEST(OmArgs, TagValueClasses) {
    // Surrounding blanks are dropped first. Digits with an optional plus sign then count by value,
    // so "001" is one; zero, signs alone, decimals and anything above 4294967295 stay text.
    const std::pair<const char*, TagValue> cases[] = {
        {"", TagEmpty{}},
        {" \t ", TagEmpty{}},
        {" 1 ", TagOne{}},
        {"+1", TagOne{}},
        {"001", TagOne{}},
        {"+7", TagNumber{7}},
        {"4294967295", TagNumber{4294967295u}},
        {"0", TagText{"0"}},
        {"-3", TagText{"-3"}},
        {"+", TagText{"+"}},
        {"1.0", TagText{"1.0"}},
        {"4294967296", TagText{"4294967296"}},
        {" word ", TagText{"word"}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parse_native_tag_value(text), expected) << text;
}

TEST(OmArgs, NewIdsAreLowerCaseRegistryForm) {
    std::string a = *new_guid_id(), b = *new_guid_id();
    EXPECT_NE(a, b);
    ASSERT_EQ(a.size(), 36u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The hyphens separate groups of 8, 4, 4, 4 and 12 digits, 36 characters without braces.
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(a[i], '-');
        else
            EXPECT_TRUE((a[i] >= '0' && a[i] <= '9') || (a[i] >= 'a' && a[i] <= 'f')) << a;
    }
}

}  // namespace
}  // namespace kg::addin
