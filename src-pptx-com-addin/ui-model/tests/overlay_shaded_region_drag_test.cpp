// Shaded-region drags on a small plot: four categories 100 px wide along x
// (0..400), values 0..100 from y 300 up to y 0.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/drags/shaded_region_drag.h"

namespace kg::addin::overlay {
namespace {

// Tests may pass fewer labels than the four bands, which is how a category without a name is
// reached.
sr::ShadedRegionContext small_region_plot(std::vector<std::string> labels = {"A", "B", "C", "D"}) {
    sr::ShadedRegionContext p;
    p.category_labels = std::move(labels);
    p.category_bands = sr::CategoryBands{{50, 150, 250, 350}, 100, 0, 400};
    chart::AxisScale values;
    values.min = 0;
    values.max = 100;
    values.step = 20;
    // The pixel of the minimum comes first, then that of the maximum. Pixels grow downwards, so
    // value 0 sits at 300 and value 100 at 0.
    p.primary.emplace(chart::shaded_regions::ScalePixelExtent<chart::AxisScale>{values, 300, 0});
    p.plot_right = 400;
    p.plot_bottom = 300;
    return p;
}

Json cat_middle(int i) { return {{"category", i}, {"at", "middle"}}; }

Json region_doc(Json region) { return {{"annotations", {{"shadedRegions", {{"r", std::move(region)}}}}}}; }

// Must agree with the scale in small_region_plot: 300 px for 100 values is 3 px per unit, so value
// 60 lies at y 120.
double region_value_px(double v) { return 300 - v * 3; }

TEST(ShadedRegionDrag, CategoryEdgesReadTheCoveredCategories) {
    // In the first case the end moves to x 250, the middle of category 2, so the region covers 1
    // to 2 and reads B to C. When both edges share a category only one name is shown. With three
    // labels, index 3 has no name and reads "Category 4", counted from one. A value range, if
    // present, follows after a comma.
    struct Case {
        std::vector<std::string> labels;
        Json region;
        RegionPart part;
        double to_x;
        std::string readout;
    } cases[] = {
        {{"A", "B", "C", "D"}, {{"x", {{"from", cat_middle(1)}, {"to", cat_middle(3)}}}}, RegionPart::category_end, 250, "B \u2013 C"},
        {{"A", "B", "C", "D"}, {{"x", {{"from", cat_middle(2)}, {"to", cat_middle(3)}}}}, RegionPart::category_end, 250, "C"},
        {{"A", "B", "C"}, {{"x", {{"from", cat_middle(2)}, {"to", cat_middle(3)}}}}, RegionPart::category_start, 350, "Category 4"},
        {{"A", "B", "C", "D"}, {{"x", {{"from", cat_middle(0)}, {"to", cat_middle(1)}}}, {"y", {{"from", 20}, {"to", {{"end", "end"}}}}}},
         RegionPart::category_end, 350, "A \u2013 D, 20 \u2013 Axis end"},
    };
    for (const Case& c : cases) {
        // Each drag is pressed at x 50, away from the edge being moved. The edge goes to the
        // pointer's position and is not shifted by the distance travelled.
        auto drag = begin_shaded_region_drag(region_doc(c.region), "r", c.part, small_region_plot(c.labels), 50, 150);
        ASSERT_TRUE(drag);
        EXPECT_TRUE(shaded_region_drag_move(*drag, c.to_x, 150, false)) << c.readout;
        EXPECT_EQ(drag->readout, c.readout);
    }
}

TEST(ShadedRegionDrag, SmallMovesChangeNothingAndAReturnWritesNothing) {
    const Json doc = region_doc({{"y", {{"from", 20}, {"to", 60}}}});
    auto drag = begin_shaded_region_drag(doc, "r", RegionPart::value_end, small_region_plot(), 200, region_value_px(60));
    ASSERT_TRUE(drag);
    // Two pixels each way is too little to start the drag, so the readout stays empty.
    EXPECT_FALSE(shaded_region_drag_move(*drag, 202, region_value_px(60) + 2, false));
    EXPECT_EQ(drag->readout, "");
    EXPECT_FALSE(shaded_region_command_for_ui(*drag, doc).command) << "never moved";
    EXPECT_TRUE(shaded_region_drag_move(*drag, 200, region_value_px(80), false));
    EXPECT_EQ(drag->readout, "20 \u2013 80");
    // The preview is a separate document; doc itself stays as it was, which the comparison after
    // the return move relies on.
    const Json preview = shaded_region_preview_document(*drag, doc);
    EXPECT_EQ(preview["annotations"]["shadedRegions"]["r"]["y"]["to"], Json(80.0));
    // The move counts as a change from value 80, but the region again equals the one in the
    // document, so there is no command to apply.
    EXPECT_TRUE(shaded_region_drag_move(*drag, 200, region_value_px(60), false));
    EXPECT_FALSE(shaded_region_command_for_ui(*drag, doc).command) << "back where it started";
    // A drag cannot begin on an id that is not in the document, nor on a region that is not an
    // object.
    EXPECT_FALSE(begin_shaded_region_drag(doc, "other", RegionPart::body, small_region_plot(), 0, 0));
    EXPECT_FALSE(begin_shaded_region_drag(region_doc(5), "r", RegionPart::body, small_region_plot(), 0, 0));
}

TEST(ShadedRegionDrag, EdgesDraggedOntoEachOtherDeleteTheRegion) {
    Json doc = region_doc({{"y", {{"from", 20}, {"to", 60}}}});
    auto drag = begin_shaded_region_drag(doc, "r", RegionPart::value_end, small_region_plot(), 200, region_value_px(60));
    ASSERT_TRUE(drag);
    // Both edges now stand at value 20. The region has no height left, and the resulting command
    // removes it instead of storing an empty range.
    EXPECT_TRUE(shaded_region_drag_move(*drag, 200, region_value_px(20), false));
    const RegionDragResult result = shaded_region_command_for_ui(*drag, doc);
    ASSERT_TRUE(result.command);
    apply_edit_command(doc, *result.command);
    EXPECT_FALSE(doc["annotations"]["shadedRegions"].contains("r"));
}

TEST(ShadedRegionDrag, ABodyDragWithTheCopyModifierAddsACopy) {
    Json doc = region_doc({{"y", {{"from", 20}, {"to", 40}}}});
    // Occupies the first id the copy would try, so a different one has to be found.
    doc["annotations"]["shadedRegions"]["r-copy-10"] = Json{{"y", {{"from", 0}, {"to", 10}}}};
    auto drag = begin_shaded_region_drag(doc, "r", RegionPart::body, small_region_plot(), 200, region_value_px(30));
    ASSERT_TRUE(drag);
    // The pointer goes from value 30 to 50, so both edges shift by 20 and the range 20 to 40
    // becomes 40 to 60. The copy flag turns region_id into a new id while source_id keeps naming
    // the original.
    EXPECT_TRUE(shaded_region_drag_move(*drag, 200, region_value_px(50), true, 36));
    EXPECT_EQ(drag->region_id, "r-copy-101") << "36 ms is \"10\" in base 36, and that id is taken";
    EXPECT_EQ(drag->source_id, "r");
    EXPECT_EQ(drag->readout, "Copy: 40 \u2013 60");
    const RegionDragResult result = shaded_region_command_for_ui(*drag, doc);
    EXPECT_EQ(result.region_id, "r-copy-101");
    ASSERT_TRUE(result.command);
    apply_edit_command(doc, *result.command);
    EXPECT_EQ(doc["annotations"]["shadedRegions"]["r"]["y"]["from"], Json(20)) << "the original stays";
    EXPECT_EQ(doc["annotations"]["shadedRegions"]["r-copy-101"]["y"]["from"], Json(40.0));
    // Zero needs its digit: a loop that only divides until nothing is left would return an empty
    // text.
    EXPECT_EQ(base36_text(0), "0");
    EXPECT_EQ(base36_text(1767225600000), "mjuohs00");  // 2026-01-01
}

TEST(ShadedRegionDrag, ABodyDragMovesByWholeCategoriesAndUpdates) {
    Json doc = region_doc({{"x", {{"from", cat_middle(0)}, {"to", cat_middle(1)}}}});
    auto drag = begin_shaded_region_drag(doc, "r", RegionPart::body, small_region_plot(), 100, 150);
    ASSERT_TRUE(drag);
    // The pointer travels 105 px over bands 100 px wide, which snaps to one whole category. Both
    // edges move by it, from 0 and 1 to 1 and 2, so the region keeps its width.
    EXPECT_TRUE(shaded_region_drag_move(*drag, 205, 150, false));
    EXPECT_EQ(drag->readout, "B \u2013 C");
    const RegionDragResult result = shaded_region_command_for_ui(*drag, doc);
    ASSERT_TRUE(result.command);
    apply_edit_command(doc, *result.command);
    EXPECT_EQ(doc["annotations"]["shadedRegions"]["r"]["x"]["from"]["category"], Json(1));
    EXPECT_EQ(doc["annotations"]["shadedRegions"]["r"]["x"]["to"]["category"], Json(2));
}

}  // namespace
}  // namespace kg::addin::overlay
