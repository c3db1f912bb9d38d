// Title, footnote and legend rectangles, axis title boxes and axis label
// groups around a settled plot.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/tests/blocks_test_support.h"
#include "src-pptx-com-addin/engine/tests/layout_test_support.h"
#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/layout/axis_title_boxes.h"
#include "src-pptx-com-addin/engine/layout/block_placement.h"

namespace kg::chart {
namespace {

using testing::band_state_of;
using testing::blocks_context;

// Bands with a "legend" part at 30 px from every edge and a plot of
// (100, 60, 600, 300) on the 800 x 450 canvas.
PlotEdges edges_with_legend_spans() {
    const std::vector<BandPart> parts{{"boundPadding", 4, 1}, {"pad", 26, 1}, {"legend", 50, 1}};
    PlotEdges edges;
    edges.bands.left = edges.bands.right = edges.bands.top = edges.bands.bottom = edge_band_from_parts(parts);
    edges.plot = {100, 60, 600, 300};
    return edges;
}

ChartContext legend_at(std::string position, Json extra = Json::object()) {
    Json legend = {{"visible", true}, {"position", position}};
    legend.merge_patch(extra);
    ChartContext context = blocks_context({{"legend", legend}});
    context.text_boxes.legend = Rect{0, 0, 90, 50};
    context.text_boxes.legend_size = std::pair{80.0, 40.0};
    return context;
}

std::optional<Rect> legend_rect(const ChartContext& context, const BandState& state, const PlotEdges& edges) {
    const BlockRects rects = layout_titles_and_legend(state, edges);
    const auto it = rects.find("legend");
    if (it == rects.end()) return std::nullopt;
    (void)context;
    return it->second;
}

TEST(BlockPlacement, TitlesNeedARecordedBox) {
    ChartContext context = blocks_context({{"title", {{"visible", true}, {"text", "Sales"}}},
                                       {"subtitle", {{"visible", true}, {"text", "2024"}}},
                                       {"footnote", {{"visible", true}, {"text", "Source"}}}});
    context.text_boxes.subtitle = Rect{0, 0, 200, 24};
    context.text_boxes.footnote = Rect{0, 0, 150, 18};
    const BandState state = band_state_of(context);
    PlotEdges edges = edges_with_legend_spans();
    edges.bands.top = edge_band_from_parts(std::vector<BandPart>{{"titleTopPadding", 3, 1}, {"subtitle", 16, 1}});
    edges.bands.bottom = edge_band_from_parts(std::vector<BandPart>{{"boundPadding", 4, 1}, {"footnote", 10, 1}});
    const BlockRects rects = layout_titles_and_legend(state, edges);
    EXPECT_EQ(rects.count("title"), 0u);  // visible, but no box
    EXPECT_EQ(rects.at("subtitle"), (Rect{4, 3 - 4, 200, 24}));        // x: the bound padding 4
    EXPECT_EQ(rects.at("footnote"), (Rect{4, 450 - 14 - 4, 150, 18}));
}

TEST(BlockPlacement, TitleBlocksStartAtTheCanvasEdgeGap) {
    // The blocks' text is drawn from their box's left edge: the box stands
    // the bound padding (a third of the axis labels' size, at least 1 px)
    // from the canvas edge, never on it nor past it.
    struct Case {
        double label_size;  // of the axis labels, in points
        double x;
    };
    for (const Case& c : {Case{3, 1}, Case{12, 4}, Case{40, 13.5}}) {
        const Json labels = {{"visible", true}, {"labels", {{"fontSize", c.label_size}}}};
        ChartContext context = blocks_context({{"title", {{"visible", true}, {"text", "Ünïcode"}}},
                                               {"subtitle", {{"visible", true}, {"text", "2024"}}},
                                               {"footnote", {{"visible", true}, {"text", "Source"}}},
                                               {"axes", {{"left", labels}, {"bottom", labels}}}});
        context.text_boxes.title = Rect{0, 0, 120, 24};
        context.text_boxes.subtitle = Rect{0, 0, 60, 24};
        context.text_boxes.footnote = Rect{0, 0, 80, 18};
        const BlockRects rects = layout_titles_and_legend(band_state_of(context), edges_with_legend_spans());
        for (const char* block : {"title", "subtitle", "footnote"})
            EXPECT_DOUBLE_EQ(rects.at(block).x, c.x) << block << " beside " << c.label_size << " pt labels";
    }
}

TEST(BlockPlacement, ATitleIsCutOnlyOverTheTopValueLabelBesideIt) {
    // The left axis runs from -1,000,000 up to 0: its widest label stands at
    // the foot of the plot, its top label "0" is narrow. The title's part of
    // the top band is shorter than its box, so it is cut to the room above
    // the plot, and 8 px more (half a 12 pt label) only where it stands over
    // the top label.
    ChartContext context = blocks_context({{"title", {{"visible", true}, {"text", "Sales"}}},
                                           {"axes", {{"left", {{"visible", true}, {"id", "primaryRange"}}}}}});
    BandState state = band_state_of(context);
    state.value_min = -1e6;
    state.value_max = 0;
    const MeasureWidth measure = [&](std::string_view t, double size, std::string_view f) {
        return state.metrics.measure_width(t, size, f);
    };
    const AxisOptions& left = context.model.axes.sides[Side::Left];
    const double widest = value_axis_label_extent(context, left, state.value_scale(), std::nullopt, measure);
    const double top = value_axis_top_label_width(context, left, state.value_scale(), std::nullopt, measure);
    ASSERT_GT(widest, top + 20);
    PlotEdges edges;
    edges.bands.left = edge_band_from_parts(
        std::vector<BandPart>{{"boundPadding", 4, 1}, {"leftLabel", widest, 1}, {"axisDistance", 8, 1}});
    edges.bands.top = edge_band_from_parts(
        std::vector<BandPart>{{"titleTopPadding", 3, 1}, {"title", 20, 1}, {"titleBottomPadding", 2, 1}});
    edges.plot = {edges.bands.left.total, 25, 600, 300};
    // The labels' right edge, from the title box's left one (the bound
    // padding 4).
    const double labels_end = edges.plot.x - 8 - 4;
    struct Case {
        double width;   // the title box's
        double height;  // the height it keeps
    };
    // Room 25 - 3 = 22 plus the block padding 8; less the top label's 8.
    const Case cases[] = {{labels_end - widest + 10, 30}, {labels_end - top - 2, 30}, {labels_end - top + 2, 22}};
    for (const Case& c : cases) {
        context.text_boxes.title = Rect{0, 0, c.width, 40};
        EXPECT_DOUBLE_EQ(layout_titles_and_legend(state, edges).at("title").height, c.height) << c.width;
    }
}

TEST(BlockPlacement, LegendBySidePositionWithoutDocking) {
    const PlotEdges edges = edges_with_legend_spans();
    struct Case {
        const char* position;
        Rect rect;
    };
    const Case cases[] = {
        {"rightCenter", {800 - 30 - 80 - 5, 60 + (300 - 40) / 2.0 - 5, 90, 50}},
        {"rightTop", {800 - 30 - 80 - 5, 60 - 5, 90, 50}},
        {"leftBottom", {30 - 5, 60 + 300 - 40 - 5, 90, 50}},
        {"bottomLeft", {0, 450 - 30 - 40 - 5, 90, 50}},  // max(0, bp - 5)
        {"topCenter", {100 + (600 - 80) / 2.0 - 5, 30 - 5, 90, 50}},
        {"top", {100 + 600 - 80 - 5, 30 - 5, 90, 50}},
    };
    for (const Case& c : cases) {
        const ChartContext context = legend_at(c.position);
        EXPECT_EQ(legend_rect(context, band_state_of(context), edges), c.rect) << c.position;
    }
}

TEST(BlockPlacement, FreeLegendIsKeptOnTheCanvas) {
    const PlotEdges edges = edges_with_legend_spans();
    const ChartContext clamped = legend_at("free", {{"x", 2}, {"y", 0.5}});
    // Clamped to the bound padding, then the whole frame onto the canvas:
    // its right edge on the canvas edge.
    EXPECT_EQ(legend_rect(clamped, band_state_of(clamped), edges), (Rect{800 - 90, 210 - 5, 90, 50}));
    const ChartContext outside = legend_at("free", {{"x", 2}, {"y", -1}, {"outsideChart", true}});
    EXPECT_EQ(legend_rect(outside, band_state_of(outside), edges), (Rect{1300 - 5, -240 - 5, 90, 50}));
}

TEST(BlockPlacement, LegendFrameStaysOnTheCanvas) {
    // A chart with every axis hidden, its legend in each corner, at a
    // position text no rule knows the end of, and free past the plot: the
    // legend's frame and the entries in it lie on the canvas.
    const Json fixture = testing::layout_fixture("legend-no-axes.json");
    for (const char* position : {"rightBottom", "rightTop", "bottomRight", "topRight", "leftBottom", "bottomLeft",
                                 "rightFoo", "bottomFoo", "free"}) {
        Json doc = fixture;
        doc["legend"]["position"] = position;
        doc["legend"]["x"] = 2;
        doc["legend"]["y"] = 2;
        const ChartDrawing drawing = testing::built_drawing(doc);
        bool frame = false;
        for (const DrawElement& e : drawing.elements) {
            if (!e.id.starts_with("legend")) continue;
            frame = frame || e.id == "legend";
            const double stroke = e.stroke_width.value_or(0) / 2;
            EXPECT_GE(e.x - stroke, 0) << position << " " << e.id;
            EXPECT_GE(e.y - stroke, 0) << position << " " << e.id;
            EXPECT_LE(e.x + e.width + stroke, drawing.width) << position << " " << e.id;
            EXPECT_LE(e.y + e.height + stroke, drawing.height) << position << " " << e.id;
        }
        EXPECT_TRUE(frame) << position;
    }
}

TEST(BlockPlacement, HiddenOrUnplacedLegends) {
    const PlotEdges edges = edges_with_legend_spans();
    ChartContext hidden = legend_at("right");
    hidden.model.legend.visible = false;
    EXPECT_EQ(legend_rect(hidden, band_state_of(hidden), edges), std::nullopt);
    for (const char* position : {"to", "bot", "center"}) {
        const ChartContext context = legend_at(position);
        EXPECT_EQ(legend_rect(context, band_state_of(context), edges), std::nullopt) << position;
    }
    ChartContext no_box = legend_at("right");
    no_box.text_boxes.legend.reset();
    EXPECT_EQ(legend_rect(no_box, band_state_of(no_box), edges), std::nullopt);
}

TEST(BlockPlacement, DockedLegendFollowsItsRow) {
    const PlotEdges edges = edges_with_legend_spans();
    const struct { RowAlignment alignment; double x; } aligned[] = {
        {RowAlignment::Start, 7 + 4 - 5},
        {RowAlignment::Centre, 7 + 100 + 300 - 100 - 5},
        {RowAlignment::End, 7 + 700 - 200 - 5},
    };
    for (const auto& a : aligned) {
        const ChartContext context = legend_at("bottomLeft");
        BandState state = band_state_of(context);
        state.hooks.legend_dock_guide = [&](Side side) {
            EXPECT_EQ(side, Side::Bottom);
            return std::optional(DockGuide{12, 200, 7, a.alignment});
        };
        EXPECT_EQ(legend_rect(context, state, edges), (Rect{a.x, 450 - 12 - 40 - 5, 90, 50}));
    }
    const ChartContext right = legend_at("rightTop");
    BandState state = band_state_of(right);
    state.hooks.legend_dock_guide = [](Side) { return std::optional(DockGuide{12, 100, 3, RowAlignment::Centre}); };
    EXPECT_EQ(legend_rect(right, state, edges), (Rect{800 - 12 - 80 - 5, 3 + 60 + 150 - 50 - 5, 90, 50}));
}

TEST(AxisTitleBoxes, FromTheTitleSpans) {
    const ChartContext context = blocks_context({{"axes",
                                              {{"left", {{"axisTitle", {{"visible", true}, {"text", "Value"}}}}},
                                               {"right", {{"axisTitle", {{"visible", true}, {"text", ""}}}}},
                                               {"top", {{"axisTitle", {{"visible", true}, {"text", "Top"}}}}},
                                               {"bottom", {{"axisTitle", {{"visible", true}, {"text", "Year"}}}}}}}});
    const BandState state = band_state_of(context);
    PlotEdges edges;
    edges.plot = {100, 60, 600, 300};
    edges.bands.left = edge_band_from_parts(std::vector<BandPart>{{"boundPadding", 4, 1}, {"leftTitleLeftOffset", 5, 1}, {"leftTitle", 17.6, 1}});
    const std::vector<AxisTitleBox> boxes = layout_axis_titles(state, edges);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], (AxisTitleBox{Side::Left, {9, 60, 17.6, 300}}));
    EXPECT_EQ(boxes[1], (AxisTitleBox{Side::Bottom, {100, 450, 600, 17.6}}));  // no span: at the canvas edge
    EXPECT_TRUE(layout_axis_titles(band_state_of(blocks_context({})), edges).empty());
}

TEST(AxisLabelGroups, RecordedBoxesFollowThePlot) {
    ChartContext context = blocks_context({{"axes", {{"left", {{"id", "domain"}}}}}});
    const BandState state = band_state_of(context);
    PlotEdges edges;
    edges.plot = {100, 60, 600, 300};
    context.text_boxes.axis_left = Rect{60, 40, 26, 220};
    EXPECT_TRUE(axis_label_groups(state, edges).empty());  // no recorded plot area

    context.text_boxes.plot_area = Rect{90, 50, 620, 200};
    context.text_boxes.axis_bottom = Rect{90, 255, 620, 20};
    const BlockRects groups = axis_label_groups(state, edges);
    // The plot is 100 px taller than the recorded one: so is the group.
    EXPECT_EQ(groups.at("axis:left"), (Rect{100 - 26, 60 - 10, 26, 220 + 100}));
    EXPECT_EQ(groups.at("axis:bottom"), (Rect{100, 60 + 300 + 5, 600, 20}));
    EXPECT_EQ(groups.count("axis:right"), 0u);
}

TEST(AxisLabelGroups, CategoryAxisMovesToTheZeroLine) {
    ChartContext context = blocks_context({{"orientation", "horizontal"}, {"axes", {{"left", {{"id", "domain"}}}}}});
    context.text_boxes.plot_area = Rect{90, 50, 620, 200};
    context.text_boxes.axis_left = Rect{300, 40, 26, 220};
    BandState state = band_state_of(context);
    state.value_min = -50;
    state.value_max = 150;
    PlotEdges edges;
    edges.plot = {100, 60, 600, 300};
    EXPECT_EQ(axis_label_groups(state, edges).at("axis:left").x, 100 + 0.25 * 600 - 26);
}

}  // namespace
}  // namespace kg::chart
