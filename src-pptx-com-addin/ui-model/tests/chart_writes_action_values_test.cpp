/*
 * Checks the small conversions behind chart edits: dash names, the range axis fallback, values
 * carried between two axes and an axis moved to another side.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/chart_writes/action_values.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin {
namespace {

using testing::J;

TEST(ActionValues, DashNamesAxesAndRelocation) {
    EXPECT_EQ(dash_style_name("10,2,5,2"), "dash-dot");
    EXPECT_EQ(dash_style_name("5,5"), "dashed");
    EXPECT_EQ(dash_style_name("2,2"), "densely-dashed");
    EXPECT_EQ(dash_style_name("3,1"), "solid");
    EXPECT_EQ(range_axis_name(J(R"("secondaryRange")")), "secondaryRange");
    EXPECT_EQ(range_axis_name(J("null")), "primaryRange");

    const AxisRanges ranges{0, 100, 0, 10};
    // 50 is halfway along 0 to 100, so it becomes 5 on 0 to 10. A range of zero width cannot be
    // divided by and reports false.
    EXPECT_EQ(convert_between_axes("primaryRange", ranges, 50), (std::pair{true, 5.0}));
    EXPECT_EQ(convert_between_axes("secondaryRange", ranges, 5), (std::pair{true, 50.0}));
    EXPECT_FALSE(convert_between_axes("primaryRange", AxisRanges{1, 1, 0, 10}, 5).first);

    // The title id follows the new side only in its axis-title form; "title" stays.
    EXPECT_EQ(relocate_axis(J(R"({"position": "left", "axisTitle": {"id": "axis-title-left"}})"), "right"),
              J(R"({"position": "right", "axisTitle": {"id": "axis-title-right"}})"));
    EXPECT_EQ(relocate_axis(J(R"({"axisTitle": {"id": "title"}})"), "top"),
              J(R"({"position": "top", "axisTitle": {"id": "title"}})"));
}

}  // namespace
}  // namespace kg::addin
