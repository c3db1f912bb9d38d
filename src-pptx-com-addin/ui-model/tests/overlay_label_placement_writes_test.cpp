// The writes a finished label drag leaves: a direct series label's pixel
// offset object, any other label's offset as fractions of the plot, and
// which paths are a direct label's.
#include <gtest/gtest.h>

#include <cmath>

#include "src-pptx-com-addin/ui-model/overlay/model/label_placement_writes.h"
#include "src-pptx-com-addin/ui-model/overlay/writes/label_placement_path.h"

namespace kg::addin::overlay {
namespace {

TEST(LabelPlacementWrites, DirectLabelPathsAndOffsets) {
    EXPECT_TRUE(is_direct_label_override_path("directLabels.overrides.3.manualPlacement"));
    EXPECT_FALSE(is_direct_label_override_path("directLabels.overrides.3x.manualPlacement"));
    EXPECT_FALSE(is_direct_label_override_path("directLabels.overrides.3.manualPlacement.dx"));
    EXPECT_FALSE(is_direct_label_override_path("directLabels.overrides..manualPlacement"));

    EXPECT_TRUE(direct_label_offset_value(2, 2).is_null());
    EXPECT_EQ(direct_label_offset_value(3, 0.05), Json::parse(R"({"dx": 3, "dy": 0.1})"));
}

TEST(LabelPlacementWrites, PlacementWritesByPath) {
    using handles::OffsetValue;
    handles::HandleWrites writes{
        {"bar.series.0.labels.overrides.1.manualPlacement", OffsetValue{12, -6}},
        {"directLabels.overrides.3.manualPlacement", OffsetValue{12, -6}},
        {"directLabels.overrides.3x.manualPlacement", OffsetValue{24, 0}},
        {"directLabels.overrides.3", OffsetValue{24, 0}},
        {"directLabels.overrides.3.manualPlacement.x", OffsetValue{24, 0}},
        {"legend.position", std::string("top")},
    };
    const auto out = label_placement_writes(std::move(writes), 240, 0);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[0].value, Json::parse(R"({"dxRatio": 0.05, "dyRatio": 0})"));
    EXPECT_EQ(out[1].value, direct_label_offset_value(12, -6));
    for (int i = 2; i < 5; ++i) EXPECT_EQ(out[i].value, Json::parse(R"({"dxRatio": 0.1, "dyRatio": 0})")) << out[i].path;
    EXPECT_EQ(out[5].path, "legend.position");
    EXPECT_TRUE(out[5].value.is_null()) << "another payload is written as null";
    // A ratio that is not finite is null.
    const auto inf = label_placement_writes({{"a.b", OffsetValue{INFINITY, 1}}}, 10, 10);
    EXPECT_TRUE(inf[0].value["dxRatio"].is_null());
}

}  // namespace
}  // namespace kg::addin::overlay
