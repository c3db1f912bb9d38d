// Legend and size-key docking: alignment, dock order, packing into bands and
// placing blocks in a band.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "src-pptx-com-addin/engine/bands/docking.h"
#include "src-pptx-com-addin/engine/tests/layout_test_support.h"

namespace kg::chart {
namespace {

using testing::layout_context;

const Json kRowsDocking = Json::parse(R"([["S", 1, 2, 3]])");

// The ending is matched with its capital letter: "Top" gives Start, but plain "top" gives End. End
// is also what the names get that end in neither "Center", "Left" nor "Top".
TEST(LayoutDockAlignment, ByTheEndingOfThePosition) {
    const struct {
        const char* position;
        DockAlignment alignment;
    } cases[] = {
        {"topCenter", DockAlignment::Center}, {"Center", DockAlignment::Center}, {"topLeft", DockAlignment::Start},
        {"Left", DockAlignment::Start},       {"rightTop", DockAlignment::Start}, {"Top", DockAlignment::Start},
        {"topRight", DockAlignment::End},     {"top", DockAlignment::End},        {"right", DockAlignment::End},
        {"rightBottom", DockAlignment::End},
    };
    for (const auto& c : cases) EXPECT_EQ(dock_alignment_of(c.position), c.alignment) << c.position;
}

// The document's order numbers are compared, with anything that is not a finite number read as 0.
// An order of 2 for the legend puts it after the size key's default of 1, whereas infinity turns
// into 0 and puts it before 0.5.
TEST(LayoutDockOrder, NumbersWithDefaultsAndLegendFirstOnTies) {
    const struct {
        Json options;
        bool legend_first;
    } cases[] = {
        {Json::object(), true},
        {{{"legend", {{"dockOrder", 2}}}}, false},
        {{{"legend", {{"dockOrder", "2"}}}}, true},  // not a number: 0
        {{{"legend", {{"dockOrder", 1}}}}, true},    // equal: neither is less
        {{{"legend", {{"dockOrder", 1}}}, {"sizeKey", {{"dockOrder", 0.5}}}}, false},
        {{{"legend", {{"dockOrder", 0.0}}}, {"sizeKey", {{"dockOrder", -0.0}}}}, false},  // -0 before +0
        {{{"legend", {{"dockOrder", std::numeric_limits<double>::infinity()}}}, {"sizeKey", {{"dockOrder", 0.5}}}},
         true},  // not finite: 0
    };
    for (const auto& c : cases) {
        const ChartContext context = layout_context("stackedBar", kRowsDocking, c.options);
        // Asks whether the size key is strictly less and negates the answer. Asking it the other
        // way round would report a tie as "legend not first".
        EXPECT_EQ(!dock_order_less(context, DockKind::SizeKey, DockKind::Legend), c.legend_first) << c.options.dump();
    }
}

// Lengths along the edge come first, depth across it second. The edge gap lies on the outer side
// of the block and the inner gap on the side towards the plot.
DockedBlock block(double along, double across, double edge, double inner, DockAlignment alignment,
                  DockKind kind = DockKind::Legend) {
    DockedBlock b;
    b.size_along = along;
    b.size_across = across;
    b.edge_gap = edge;
    b.inner_gap = inner;
    b.alignment = alignment;
    b.kind = kind;
    return b;
}

TEST(LayoutPlaceDockBand, DepthCentringAndRunsOfOneAlignment) {
    // With their gaps the blocks need depths of 106, 76 and 24; the band takes the largest. All
    // three share one alignment and so form a single run.
    std::vector<DockedBlock> band{block(32, 90, 4, 12, DockAlignment::End), block(22, 60, 4, 12, DockAlignment::End),
                                  block(40, 20, 2, 2, DockAlignment::End)};
    // Besides returning the depth, the call writes the offsets into the blocks, so the vector
    // cannot be const and the checks below read it afterwards.
    const double depth = place_dock_band(band, 16);
    EXPECT_EQ(depth, 106);  // 90 + 4 + 12
    EXPECT_EQ(band[0].offset_along, 0);
    EXPECT_EQ(band[1].offset_along, 48);  // 32 + 16
    EXPECT_EQ(band[2].offset_along, 86);  // 48 + 22 + 16
    // The span covers the whole run with the gaps between its blocks, 126 here, and not just the
    // block that holds it.
    EXPECT_EQ(band[0].class_span, 32 + 16 + 22 + 16 + 40);
    EXPECT_EQ(band[0].across_offset, 4);                      // the deepest sits at its edge gap
    // This block needs 76 of the 106, which leaves 15 on either side; after its own edge gap of 4
    // it starts at 19.
    EXPECT_EQ(band[1].across_offset, (106 - 76) / 2.0 + 4);   // centred after its edge gap
}

// Runs at the two ends of the edge may share a band as long as they keep clear of each other. From
// 4 to 396 there are 392 pixels: 150 and 100 fit with the gap of 16, but 250 and 200 already add
// up to 450.
TEST(LayoutPackDockedBlocks, SharedBandWhenRunsFitElseOneBandEach) {
    DockGeometry g;
    g.min = 4;
    g.max = 396;
    g.start = 4;
    g.end = 396;
    g.center = 200;
    g.gap = 16;
    const std::vector<DockedBlock> fits{block(150, 30, 4, 8, DockAlignment::Start),
                                        block(100, 40, 4, 8, DockAlignment::End, DockKind::SizeKey)};
    ASSERT_EQ(pack_docked_blocks(fits, g).size(), 1u);
    // The start run would reach 254 while the end run would begin at 196, so the two would overlap
    // in one band.
    const std::vector<DockedBlock> too_wide{block(250, 30, 4, 8, DockAlignment::Start),
                                            block(200, 40, 4, 8, DockAlignment::End, DockKind::SizeKey)};
    EXPECT_EQ(pack_docked_blocks(too_wide, g).size(), 2u);
}

TEST(LayoutDockedBlocksOnSide, LegendByPositionAndNothingOnOtherSides) {
    Json options = {{"legend", {{"visible", true}, {"position", "topLeft"}}}};
    ChartContext context = layout_context("stackedBar", kRowsDocking, options);
    // Given as width and height, in place of a measured legend. On the top side the width runs
    // along the edge and the height across it, as the checks below show.
    context.text_boxes.legend_size = std::pair{120.0, 30.0};
    const std::vector<DockedBlock> top = docked_blocks_on_side(context, Side::Top, std::nullopt);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].size_along, 120);
    EXPECT_EQ(top[0].size_across, 30);
    EXPECT_EQ(top[0].alignment, DockAlignment::Start);
    EXPECT_TRUE(docked_blocks_on_side(context, Side::Left, std::nullopt).empty());
    // One block only: no shared band.
    EXPECT_FALSE(dock_legend_blocks(context, Side::Top, 0, 800, std::nullopt));

    // The legend stays visible here but its position names no side, so no side may reserve a block
    // for it.
    Json outside = {{"legend", {{"visible", true}, {"position", "outsideChart"}}}};
    const ChartContext nowhere = layout_context("stackedBar", kRowsDocking, outside);
    for (Side side : kAllSides)
        EXPECT_TRUE(docked_blocks_on_side(nowhere, side, std::nullopt).empty()) << side_name(side);
}

TEST(LayoutDockedBlocksOnSide, LegendAndSizeKeyShareTheTopBand) {
    Json doc = {{"chartType", "scatter"},
                {"canvas", {{"width", 800}, {"height", 450}}},
                {"legend", {{"visible", true}, {"position", "topLeft"}}},
                {"sizeKey", {{"position", "topRight"}}},
                {"seriesData", Json::parse(R"([["", "x", "y"], ["P", 1, 2]])")}};
    std::optional<ChartModel> model = build_chart_model(doc);
    ASSERT_TRUE(model);
    ChartContext context{std::move(*model), {}};
    // The size key is only expected beside a scatter series, so without one there is no second
    // block to test.
    if (!context.model.scatter_series) GTEST_SKIP() << "no scatter series in this document";
    context.text_boxes.legend_size = std::pair{120.0, 30.0};
    // Along the plot's extent, 60..740 px.
    const auto band = dock_legend_blocks(context, Side::Top, 60, 740, std::pair{90.0, 50.0});
    ASSERT_TRUE(band);
    // Checked with an assertion because the entries are indexed next; neither block sets a dock
    // order, so the legend comes first.
    ASSERT_EQ(band->blocks.size(), 2u);
    EXPECT_EQ(band->blocks[0].kind, DockKind::Legend);
    EXPECT_EQ(band->blocks[1].kind, DockKind::SizeKey);
    EXPECT_EQ(band->blocks[1].alignment, DockAlignment::End);

    EdgeBand top;
    // The entry holds start, end and size: the band begins 6 pixels in from the canvas edge. The
    // lookup below depends on this key, so its spelling has to match.
    top.entries["guides:top:0"] = {6, 6 + band->depth, band->depth};
    // The plot rectangle runs from 60 to 740, the same extent as the packing call above. Only then
    // are the offsets of the two calls comparable.
    const DockPlacement placed =
        dock_guide_position(context, {60, 100, 680, 300}, top, Side::Top, DockKind::SizeKey, std::pair{90.0, 50.0});
    EXPECT_EQ(placed.block.kind, DockKind::SizeKey);
    // The place across the band is where the band entry starts plus the block's offset inside it.
    EXPECT_EQ(placed.position_across, 6 + band->blocks[1].across_offset);
    // The same request against a band without that entry: the answer is a block of kind None,
    // which callers can test for.
    EXPECT_EQ(dock_guide_position(context, {60, 100, 680, 300}, EdgeBand{}, Side::Top, DockKind::SizeKey,
                                  std::pair{90.0, 50.0})
                  .block.kind,
              DockKind::None);
}

}  // namespace
}  // namespace kg::chart
