// The handle specs of direct labels and the handle records a layout of
// direct labels gives.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/menu/axis_label_data.h"
#include "src-pptx-com-addin/ui-model/menu/label_handle_steps.h"
#include "src-pptx-com-addin/ui-model/tests/drawn_chart_fixture.h"

namespace kg::addin::menu {
namespace {

TEST(LabelHandleSteps, DirectLabelSpecsAndOffsetHandles) {
    const auto specs = direct_label_handle_specs({{7, 8, -4}});
    ASSERT_EQ(specs.size(), 1u);
    EXPECT_EQ(specs[0], (DirectLabelHandleSpec{"directLabel-7", "directLabels.overrides.7.manualPlacement", 6, -3}));

    std::vector<overlay::OverlayElement> elements(3);
    elements[0].id = "dataLabel-0-0";
    elements[1].id = "directLabel-2";
    elements[2].id = "dataLabel-0-1";
    const auto build = [](const overlay::OverlayElement& e) { return std::optional<std::string>(e.id); };
    EXPECT_EQ(overlay::label_offset_handle_list<std::string>(elements, {}, build), (std::vector<std::string>{"dataLabel-0-0", "dataLabel-0-1"}))
        << "direct labels are left out even with nothing excluded";
    EXPECT_EQ(overlay::label_offset_handle_list<std::string>(elements, {"dataLabel-0-0"}, build),
              (std::vector<std::string>{"dataLabel-0-1"}));
}

TEST(LabelHandleSteps, SeriesLabelRecordsFromALayout) {
    // A line chart with direct series labels, one of them moved by hand (in
    // layout pixels): its automatic place lies that far back, in points.
    struct Case {
        const char* patch;
        std::uint32_t moved;
        double dx;
    };
    const Case cases[] = {
        {R"({"directLabels": {"visible": true}})", 0, 0},
        {R"({"directLabels": {"visible": true, "overrides": {"1": {"manualPlacement": {"dx": 20, "dy": 0}}}}})", 1, -15},
        {R"({"directLabels": {"visible": true, "overrides": {"0": {"manualPlacement": {"dx": -8, "dy": 0}}}}})", 0, 6},
    };
    for (const Case& c : cases) {
        const testing::Drawn drawn = testing::drawn_default("line", Json::parse(c.patch));
        const std::shared_ptr<const chart::ChartLayout> layout = cached_chart_layout(drawn.document);
        ASSERT_TRUE(layout) << c.patch;
        const std::vector<overlay::LabelOffsetHandle> records = series_label_handle_records(*layout, drawn.drawing);
        ASSERT_GE(records.size(), 2u) << c.patch;
        for (const overlay::LabelOffsetHandle& r : records) {
            const std::string series = r.label_id.substr(std::string_view("directLabel-").size());
            EXPECT_EQ(r.label_id, "directLabel-" + series);
            EXPECT_EQ(r.override_path, "directLabels.overrides." + series + ".manualPlacement");
            EXPECT_NEAR(r.anchor_dx, series == std::to_string(c.moved) ? c.dx : 0, 0.01) << c.patch << r.label_id;
            EXPECT_NEAR(r.anchor_dy, 0, 0.01) << c.patch << r.label_id;
        }
        // Laid out from the document alone: the same labels.
        const std::vector<overlay::LabelOffsetHandle> again = series_label_handle_records(drawn.document);
        ASSERT_EQ(again.size(), records.size()) << c.patch;
        for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].override_path, records[i].override_path);
    }
    // Without direct labels there is nothing to hand.
    const testing::Drawn plain = testing::drawn_default("line");
    EXPECT_TRUE(series_label_handle_records(plain.document).empty());
}

}  // namespace
}  // namespace kg::addin::menu
