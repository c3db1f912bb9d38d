// The way the value axes of charts to be linked run: shared by all, or none.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/src/native/scale_links.h"

namespace kg::addin {
namespace {

Json chart(const char* type, bool horizontal = false) {
    Json doc{{"chartType", type}, {"seriesData", Json::parse(R"([["", "A", "B"], ["S", 1, 2]])")}};
    if (horizontal) doc["orientation"] = "horizontal";
    return doc;
}

TEST(ScaleLinkOrientation, SharedByAllOrNone) {
    const Json column = chart("stackedBar"), line = chart("line"), bar = chart("stackedBar", true), pie = chart("pie");
    EXPECT_FALSE(common_scale_link_orientation({}));
    EXPECT_FALSE(common_scale_link_orientation({bar}));
    EXPECT_EQ(common_scale_link_orientation({column, line}), std::optional<std::uint8_t>(0));
    EXPECT_EQ(common_scale_link_orientation({bar, bar}), std::optional<std::uint8_t>(1));
    EXPECT_FALSE(common_scale_link_orientation({column, bar}));
    EXPECT_FALSE(common_scale_link_orientation({pie, column}));
}

}  // namespace
}  // namespace kg::addin
