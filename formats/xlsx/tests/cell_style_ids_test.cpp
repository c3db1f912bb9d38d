// The built-in cell styles' numbers both ways.
#include <gtest/gtest.h>

#include "formats/xlsx/cell_style_ids.h"

namespace kg::formats::xlsx {
namespace {

TEST(CellStyleIds, NamesAndNumbersBothWays) {
    const struct {
        std::uint32_t id;
        const char* name;  // null: no built-in style of this number
    } cases[] = {{0, "Normal"},         {1, nullptr},  {2, nullptr},           {3, "Comma"},
                 {7, "Currency [0]"},   {12, nullptr}, {15, "Title"},          {28, "Neutral"},
                 {29, "Accent1"},       {30, "20% - Accent1"},                 {39, "40% - Accent3"},
                 {52, "60% - Accent6"}, {53, "Explanatory Text"},              {54, nullptr}};
    // The null entries pin the gaps: for 1 the lookup has to give no name at all, not an empty
    // one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto name = builtin_cell_style_name(c.id);
        EXPECT_EQ(name.has_value(), c.name != nullptr);
        if (c.name != nullptr) {
            EXPECT_EQ(*name, c.name);
            EXPECT_EQ(builtin_cell_style_id(c.name), c.id);
        }
    }
    // Sweeps past 54, the highest number listed above, and skips numbers without a name. Two
    // numbers sharing a name would fail here, since the lookup by name can answer only one of
    // them.
    for (std::uint32_t id = 0; id < 60; ++id) {
        if (const auto name = builtin_cell_style_name(id)) {
            EXPECT_EQ(builtin_cell_style_id(*name), id) << *name;
        }
    }
    // Near misses that must not match: accents on both sides of the numbering, a percentage not in
    // use, a missing accent digit, lower case, and the empty name.
    for (const char* other : {"Accent7", "Accent0", "10% - Accent1", "20% - Accent", "good", "Heading 5", ""})
        EXPECT_FALSE(builtin_cell_style_id(other)) << other;
}

}  // namespace
}  // namespace kg::formats::xlsx
