// The writes of a finished label drag and the handle specs of direct labels.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/menu/label_handle_steps.h"

namespace kg::addin::menu {
namespace {

TEST(LabelHandleSteps, PlacementWritesByPath) {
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

TEST(LabelHandleSteps, DirectLabelSpecsAndOffsetHandles) {
    const auto specs = direct_label_handle_specs({{7, 8, -4}});
    ASSERT_EQ(specs.size(), 1u);
    EXPECT_EQ(specs[0], (DirectLabelHandleSpec{"directLabel-7", "directLabels.overrides.7.manualPlacement", 6, -3}));

    std::vector<overlay::OverlayElement> elements(3);
    elements[0].id = "dataLabel-0-0";
    elements[1].id = "directLabel-2";
    elements[2].id = "dataLabel-0-1";
    const auto build = [](const overlay::OverlayElement& e) { return std::optional<std::string>(e.id); };
    EXPECT_EQ(label_offset_handle_list<std::string>(elements, {}, build), (std::vector<std::string>{"dataLabel-0-0", "dataLabel-0-1"}))
        << "direct labels are left out even with nothing excluded";
    EXPECT_EQ(label_offset_handle_list<std::string>(elements, {"dataLabel-0-0"}, build),
              (std::vector<std::string>{"dataLabel-0-1"}));
}

}  // namespace
}  // namespace kg::addin::menu
