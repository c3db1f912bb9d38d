/*
 * Checks how manual label placements stored in chart JSON become pixel offsets. Placement options
 * are read from a document, then matched to draw elements by series, category or id, and ratios
 * are scaled by the width and height passed in. The list functions return one entry per label in
 * input order, with an empty optional where no placement applies, so expected vectors must line up
 * with the labels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "src-pptx-com-addin/engine/axis_labels/label_offsets.h"

namespace kg::chart {
namespace {

using Offset = std::pair<double, double>;

// Leaves an absent series or category empty rather than 0, since 0 is a real index that would
// match an override.
DrawElement offset_label(std::string id, std::optional<std::uint32_t> series, std::optional<std::uint32_t> category) {
    DrawElement e;
    e.id = std::move(id);
    e.series = series;
    e.category = category;
    return e;
}

LabelOffset offsets_of_placement(const Json& placement, double width, double height) {
    return apply_label_offset_ratios(read_manual_placement(placement), width, height);
}

TEST(LabelOffsets, RatiosThenPixels) {
    EXPECT_EQ(offsets_of_placement({{"dxRatio", 0.1}}, 400, 300), (Offset{40, 0}));
    // One ratio is enough to put the pixel pair out of use: dy is -0.5 x 300 = -150, and the
    // absent dxRatio counts as 0, not as dx 9.
    EXPECT_EQ(offsets_of_placement({{"dyRatio", -0.5}, {"dx", 9}, {"dy", 9}}, 400, 300), (Offset{0, -150}));
    EXPECT_EQ(offsets_of_placement({{"dx", 5}, {"dy", -3}}, 400, 300), (Offset{5, -3}));
    // Pixels count only as a pair; dx without dy gives no offset.
    EXPECT_EQ(offsets_of_placement({{"dx", 5}}, 400, 300), std::nullopt);
    EXPECT_EQ(offsets_of_placement({{"dxRatio", "0.1"}}, 400, 300), std::nullopt);
    // The ratio is finite but 1e308 x 400 overflows a double, so the pixel pair is used instead.
    EXPECT_EQ(offsets_of_placement({{"dxRatio", 1e308}, {"dx", 1}, {"dy", 2}}, 400, 300), (Offset{1, 2}));
    EXPECT_EQ(offsets_of_placement(Json(), 400, 300), std::nullopt);
}

TEST(LabelOffsets, TotalLabelsByChartType) {
    const Json placement = {{"dataLabel", {{"manualPlacement", {{"dx", 1}, {"dy", 2}}}}}};
    const Json waterfall = {{"chartType", "waterfall"}, {"waterfall", {{"overrides", {{"3", {{"total", placement}}}}}}}};
    // The first label has no category, so its 3 can only come from the id; the last has an
    // unrelated id and is matched by its category.
    const std::vector<DrawElement> labels = {offset_label("dataLabel-3-total", std::nullopt, std::nullopt),
                                             offset_label("dataLabel-x", std::nullopt, std::nullopt),
                                             offset_label("other", std::nullopt, 3)};
    EXPECT_EQ(total_label_offsets(labels, read_label_placement_options(waterfall).segments, 400, 300),
              (std::vector<LabelOffset>{Offset{1, 2}, std::nullopt, Offset{1, 2}}));

    const Json bars = {{"chartType", "stackedBar"},
                       {"bar", {{"series", {Json::object(), {{"overrides", {{"0", placement}}}}}}}}};
    // Overrides sit in the second series entry, so series 1 finds them; no series, or one past the
    // end of the list, gives none.
    EXPECT_EQ(total_label_offsets(std::vector{offset_label("t", 1, 0), offset_label("t", std::nullopt, 0), offset_label("t", 5, 0)},
                                  read_label_placement_options(bars).segments, 400, 300),
              (std::vector<LabelOffset>{Offset{1, 2}, std::nullopt, std::nullopt}));
}

TEST(LabelOffsets, SeriesAndCategoryLabels) {
    // Keyed by series, then category: series 1, category 2 gets 0.5 x 10 = 5.
    const Json overrides = {{"1", {{"2", {{"manualPlacement", {{"dxRatio", 0.5}}}}}}}};
    EXPECT_EQ(series_label_offsets(std::vector{offset_label("a", 1, 2), offset_label("b", 1, std::nullopt)},
                                   read_label_placement_options({{"line", {{"dataLabels", {{"overrides", overrides}}}}}}).line_points,
                                   10, 10),
              (std::vector<LabelOffset>{Offset{5, 0}, std::nullopt}));
    const Json doc = Json::parse(R"({"annotations": {"totals": {"overrides": {"0": {
        "manualPlacement": {"dx": 1, "dy": 1},
        "": {"manualPlacement": {"dx": 9, "dy": 9}},
        "1": {"manualPlacement": {"dyRatio": 1}}}}}}})");
    // Without a series the category's own placement applies; series 1 uses its nested one, 1 x 20
    // = 20. Series 2 has none and does not fall back to the category's.
    EXPECT_EQ(category_label_offsets(std::vector{offset_label("a", std::nullopt, 0), offset_label("b", 1, 0), offset_label("c", 2, 0),
                                                 offset_label("d", std::nullopt, std::nullopt)},
                                     read_label_placement_options(doc).totals, 10, 20),
              (std::vector<LabelOffset>{Offset{1, 1}, Offset{0, 20}, std::nullopt, std::nullopt}));
}

}  // namespace
}  // namespace kg::chart
