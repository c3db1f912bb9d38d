// The four bands around the plot: their parts, order, sizes and spans.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/tests/blocks_test_support.h"
#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/bands/plot_edge_bands.h"

namespace kg::chart {
namespace {

using testing::band_state_of;
using testing::blocks_context;
using Names = std::vector<std::string>;

// Lists the parts in band order, from the canvas edge inwards. Parts that are not present but
// still hold a place are listed too, so a test sees the difference between a part at zero and one
// that was left out.
Names names(const EdgeBand& band) {
    Names out;
    for (const BandPart& p : band.parts) out.push_back(p.name);
    return out;
}

// A missing part is reported as a failure and gives -1, a size that no test expects, so the null
// span is not read. EXPECT is used because ASSERT cannot stand in a function that returns a value.
double size_of(const EdgeBand& band, std::string_view name) {
    const BandSpan* span = band_span(band, name);
    EXPECT_TRUE(span) << name;
    return span ? span->size : -1;
}

// A visible value axis with 12 pt labels, shared by several tests. It is constant, so a test that
// needs another font size changes a copy.
const Json kLeftValueAxis = {{"visible", true}, {"id", "primaryRange"}, {"labels", {{"fontSize", 12}}}};

TEST(EdgeBandFromParts, RunningSumsAndRepeatedNames) {
    const std::vector<BandPart> parts{{"a", 4, 1}, {"b", 3, 0}, {"c", 2.5, 1}, {"a", 2, 1}};
    // The last number of a part says whether it is present. Here b has a size of 3 but is not
    // present, so c starts at 4, where a ended.
    const EdgeBand band = edge_band_from_parts(parts);
    EXPECT_EQ(band.total, 8.5);
    EXPECT_EQ(band.parts[1], (BandPart{"b", 0, 0}));  // not present: counted as 0
    EXPECT_EQ(*band_span(band, "b"), (BandSpan{4, 4, 0}));
    EXPECT_EQ(*band_span(band, "c"), (BandSpan{4, 6.5, 2.5}));
    EXPECT_EQ(*band_span(band, "a"), (BandSpan{6.5, 8.5, 2}));  // the later span wins
    EXPECT_EQ(band_span(band, "d"), nullptr);
}

TEST(EdgeBandFromSpans, GivenSpansAndTotal) {
    const std::vector<NamedSpan> spans{{"x", 0, 5, 5}, {"y", 5, 9, 4}, {"x", 1, 2, 1}};
    const EdgeBand band = edge_band_from_spans(spans, 20);
    // The total is the one passed in, not the 9 that the spans reach.
    EXPECT_EQ(band.total, 20);
    EXPECT_EQ(names(band), (Names{"x", "y", "x"}));
    // A name given twice is listed twice, but a lookup finds the last span.
    EXPECT_EQ(*band_span(band, "x"), (BandSpan{1, 2, 1}));
}

TEST(LeftEdgeBand, PlainChartOrder) {
    const ChartContext context = blocks_context({{"axes", {{"left", kLeftValueAxis}}}});
    BandState state = band_state_of(context);
    // Set by hand, as no layout has run that would give the largest value. It has to match the
    // scale of 0 to 10 passed to the extent function below, or the two label widths could differ.
    state.value_max = 10;
    const EdgeBand band = left_edge_band(state, {}, nullptr);
    EXPECT_EQ(names(band), (Names{"boundPadding", "leftLabel", "axisDistance", "leftChartPadding"}));
    EXPECT_EQ(size_of(band, "boundPadding"), 4);
    const MeasureWidth measure = [&](std::string_view t, double s, std::string_view f) {
        return state.metrics.measure_width(t, s, f);
    };
    // The expected width comes from the same function and the same text metrics, so the test does
    // not depend on the font measurements of a platform.
    EXPECT_EQ(size_of(band, "leftLabel"), value_axis_label_extent(context, context.model.axes.sides[Side::Left], AxisScale{{}, 0, 10, 0}, std::nullopt, measure));
    EXPECT_GT(size_of(band, "leftLabel"), 0);
    EXPECT_EQ(size_of(band, "axisDistance"), 8);
    // No space was claimed, so leftChartPadding is listed but adds nothing to the total.
    EXPECT_EQ(band.total, 4 + size_of(band, "leftLabel") + 8);
}

TEST(LeftEdgeBand, ValueLabelsOnTheTitleTextsKeepNoRoom) {
    // 40 pt labels (61 px lines) left of a plot under a 40 px title and
    // over an 11 px footnote, beside a legend at the left: on a canvas 120
    // px tall the room between the texts (3 + 40 down to 120 - 13.5 - 5 -
    // 11) is 47.5 px, and every label, beside its tick, would stand on
    // one of them, which the drawing leaves it out for: their part is
    // not present.
    struct Case {
        double canvas_height;
        double footnote_width;  // from the canvas edge gap
        bool room;              // whether the labels keep their room
    };
    // On the 450 px canvas the room between the texts is 450 - 13.5 - 5 - 11 - 43 = 377.5 px,
    // enough for the labels. In the last case the canvas is short again, but the 40 px footnote
    // ends before the labels begin, which stand beyond the 80 px legend.
    for (const Case& c : {Case{120, 300, false}, Case{450, 300, true}, Case{120, 40, true}}) {
        Json axis = kLeftValueAxis;
        axis["labels"]["fontSize"] = 40;
        ChartContext context = blocks_context({{"canvas", {{"height", c.canvas_height}}},
                                               {"title", {{"visible", true}, {"text", "Sales"}}},
                                               {"footnote", {{"visible", true}, {"text", "Source"}}},
                                               {"legend", {{"visible", true}, {"position", "leftTop"}}},
                                               {"axes", {{"left", axis}}}});
        // The box is 8 px higher than the text height recorded next to it; the footnote's 19 and
        // 11 differ by the same amount.
        context.text_boxes.title = Rect{0, 0, 300, 48};
        context.text_boxes.title_height = 40;
        context.text_boxes.footnote = Rect{0, 0, c.footnote_width, 19};
        context.text_boxes.footnote_height = 11;
        context.text_boxes.legend_size = std::pair{80.0, 40.0};
        BandState state = band_state_of(context);
        state.value_max = 10;
        const EdgeBand band = left_edge_band(state, {}, nullptr);
        // Compares two truth values: whether any width was kept, and whether it should be.
        EXPECT_EQ(size_of(band, "leftLabel") > 0, c.room) << c.canvas_height << " " << c.footnote_width;
        // Their gap from the axis line (26.5 px at 40 pt) goes with them:
        // the line keeps at most its tick marks' length (6 px).
        EXPECT_EQ(size_of(band, "axisDistance") <= 6, !c.room) << c.canvas_height << " " << c.footnote_width;
        // The same decision must be readable from the finished band, so that whoever uses the band
        // can tell labels that were left out from labels that take no width.
        EXPECT_EQ(value_labels_out(band, EdgeBand{}).left, !c.room) << c.canvas_height << " " << c.footnote_width;
    }
}

TEST(LeftEdgeBand, CategoryAxisOfAHorizontalChart) {
    const ChartContext context = blocks_context(
        {{"orientation", "horizontal"}, {"axes", {{"left", {{"visible", true}, {"id", "domain"}}}}}});
    // On a horizontal chart the left side shows the categories, and their size is not worked out
    // in the band but asked from the callback. Tests without category labels on the left pass
    // nullptr.
    const EdgeBand band = left_edge_band(band_state_of(context), {}, [] { return 42.0; });
    EXPECT_EQ(size_of(band, "leftLabel"), 42);
}

TEST(EdgeBands, BoundPaddingFollowsTheLargestLabelFont) {
    const auto bound = [](Json axes) {
        const ChartContext context = blocks_context({{"axes", std::move(axes)}});
        // The right band is measured although the fonts belong to the left axis: the padding at
        // the canvas edge depends on the labels of the chart, not on those of one side.
        return size_of(right_edge_band(band_state_of(context), {}), "boundPadding");
    };
    EXPECT_EQ(bound({{"left", kLeftValueAxis}}), 4);
    // 18 pt gives 6 px and 12 pt gives 4, a third of the size in both cases.
    EXPECT_EQ(bound({{"left", {{"visible", true}, {"labels", {{"fontSize", 18}}}}}}), 6);
    // The labels of a hidden axis do not count, so the padding stays at 4.
    EXPECT_EQ(bound({{"left", {{"visible", false}, {"labels", {{"fontSize", 18}}}}}}), 4);
}

TEST(EdgeBands, ChartPaddingIsTheLargestClaim) {
    const ChartContext context = blocks_context({});
    const BandState state = band_state_of(context);
    // Claims do not add up: the larger one, 14, is enough for both, where the sum would be 24.
    const SpaceClaim claims[] = {{"a", 10}, {"b", 14}};
    EXPECT_EQ(size_of(left_edge_band(state, claims, nullptr), "leftChartPadding"), 14);
    const SpaceClaim fraction[] = {{"a", 12.2}};
    EXPECT_EQ(size_of(top_edge_band(state, fraction), "topChartPadding"), 13);  // only the top rounds up
    EXPECT_EQ(size_of(right_edge_band(state, fraction), "rightChartPadding"), 12.2);
    EXPECT_EQ(size_of(bottom_edge_band(state, fraction, nullptr), "bottomChartPadding"), 12.2);
    EXPECT_EQ(size_of(top_edge_band(state, {}), "topChartPadding"), 0);
}

TEST(TopEdgeBand, HiddenTitlesKeepTheirPartsAtZero) {
    const ChartContext context = blocks_context({{"title", {{"visible", false}, {"text", "Sales"}}}});
    const EdgeBand band = top_edge_band(band_state_of(context), {});
    // The top band names its title, subtitle and legend parts even when they are hidden, while the
    // side bands leave out the parts they do not need. Code that looks up a title here gets a span
    // of length zero, not null.
    EXPECT_EQ(names(band), (Names{"titleTopPadding", "title", "titleBottomPadding", "subtitleTopPadding", "subtitle",
                                  "subtitleBottomPadding", "topOffsetIfNoTitle", "legendTopPadding", "legend",
                                  "legendBottomPadding", "topChartPadding"}));
    EXPECT_EQ(band.parts[1], (BandPart{"title", 0, 0}));
    EXPECT_EQ(band_span(band, "title")->start, band_span(band, "title")->end);
    EXPECT_EQ(size_of(band, "topOffsetIfNoTitle"), 8);
    // With the title hidden, the offset of 8 is all that is left of the band.
    EXPECT_EQ(band.total, 8);
}

TEST(TopEdgeBand, ShownTitleWithItsGaps) {
    ChartContext context = blocks_context({{"title", {{"visible", true}, {"text", "Sales"}, {"fontSize", 22}}},
                                       {"subtitle", {{"visible", true}, {"text", "2024"}, {"spacing", {{"edge", 10}}}}}});
    // The height comes from the recorded text layout; the font size of 22 decides just the gaps
    // around it.
    context.text_boxes.title_height = 30;
    const EdgeBand band = top_edge_band(band_state_of(context), {});
    EXPECT_EQ(size_of(band, "titleTopPadding"), 6);      // titleAbove at 22
    EXPECT_EQ(size_of(band, "title"), 30);
    EXPECT_EQ(size_of(band, "titleBottomPadding"), 4);   // titleBelow at 22
    // 10 em of 12 pt would be 160 px, so the cap of 96 applies.
    EXPECT_EQ(size_of(band, "subtitleTopPadding"), 96);  // 10 em capped at 6 x 12 x 4/3
    EXPECT_EQ(size_of(band, "subtitleBottomPadding"), 6);
    // Once a title is shown the offset is not a part at zero but is missing from the band
    // altogether.
    EXPECT_EQ(band_span(band, "topOffsetIfNoTitle"), nullptr);
}

TEST(EdgeBands, LegendPartsByPosition) {
    const auto with_legend = [](std::string position, Json extra = Json::object()) {
        Json legend = {{"visible", true}, {"position", position}};
        // merge_patch merges nested objects key by key, so extra options are added to the legend
        // and its visibility and position stay as set above.
        legend.merge_patch(extra);
        ChartContext context = blocks_context({{"legend", legend}});
        // Beside the plot the legend takes its width, 80; above or below it the height, 40.
        context.text_boxes.legend_size = std::pair{80.0, 40.0};
        return context;
    };
    {
        const ChartContext context = with_legend("rightTop");
        const EdgeBand right = right_edge_band(band_state_of(context), {});
        EXPECT_EQ(names(right), (Names{"boundPadding", "legend", "PaddingLeftOfRHSLegend", "rightChartPadding"}));
        EXPECT_EQ(size_of(right, "legend"), 80);
        EXPECT_EQ(size_of(right, "PaddingLeftOfRHSLegend"), 8);
    }
    {
        const ChartContext context = with_legend("leftCenter", {{"spacing", {{"edge", 1}}}});
        const EdgeBand left = left_edge_band(band_state_of(context), {}, nullptr);
        EXPECT_EQ(names(left), (Names{"boundPadding", "legendEdgePadding", "legend", "legendPadding", "leftChartPadding"}));
        // An edge spacing of 1 em is 16 px at 12 pt, by 4/3 px to the point. The right-hand legend
        // above sets no such spacing and has no edge part.
        EXPECT_EQ(size_of(left, "legendEdgePadding"), 16);
    }
    {
        const ChartContext context = with_legend("bottom");
        EXPECT_EQ(size_of(bottom_edge_band(band_state_of(context), {}, nullptr), "legend"), 40);
    }
    {
        const ChartContext context = with_legend("topCenter");
        const EdgeBand top = top_edge_band(band_state_of(context), {});
        EXPECT_EQ(size_of(top, "legendTopPadding"), 2);
        EXPECT_EQ(size_of(top, "legend"), 40);
        EXPECT_EQ(size_of(top, "legendBottomPadding"), 8);
    }
    {
        const ChartContext context = with_legend("free");
        // A free legend stands wherever the user put it, so none of the bands may keep room for
        // it.
        const BandState state = band_state_of(context);
        EXPECT_EQ(band_span(left_edge_band(state, {}, nullptr), "legend"), nullptr);
        EXPECT_EQ(band_span(right_edge_band(state, {}), "legend"), nullptr);
        EXPECT_EQ(band_span(bottom_edge_band(state, {}, nullptr), "legend"), nullptr);
        const EdgeBand top = top_edge_band(state, {});
        // Index 8 is the legend's fixed place in the top band, which stays there at size 0.
        EXPECT_EQ(top.parts[8], (BandPart{"legend", 0, 0}));
    }
}

// A scatter chart whose legend and laid-out size key (50 x 60) dock on one side.
ChartContext docked_pair(std::string_view side, Json options = Json::object()) {
    const bool top = side == "top";
    // At the top the two blocks go to opposite corners and still belong to the same band.
    Json doc = {{"legend", {{"visible", true}, {"position", top ? "topLeft" : std::string(side)}}},
                {"sizeKey", {{"position", top ? "topRight" : std::string(side) + "Top"}}}};
    // The options are merged last, so a case can add to the legend and the size key or override
    // what is set above.
    doc.merge_patch(options);
    ChartContext context = blocks_context(doc, "scatter");
    context.text_boxes.legend_size = std::pair{80.0, 40.0};
    return context;
}

// The size of the key is the result of a layout that is not run here, so it goes into the state
// directly. The state refers to the context, which therefore has to live longer than the state.
BandState with_size_key(const ChartContext& context) {
    BandState state = band_state_of(context);
    state.size_key = std::pair{50.0, 60.0};
    return state;
}

TEST(EdgeBands, BlocksSharingARowGiveOneGuidesPart) {
    const ChartContext context = docked_pair("left");
    BandState state = with_size_key(context);
    BandSpanAlong asked;
    // Stands for the layout of blocks in one row and notes the length it was asked about.
    // Returning a value says that the blocks share a row of that depth.
    state.hooks.docked_row = [&asked](Side, BandSpanAlong span) {
        asked = span;
        return std::optional<double>(120);
    };
    const EdgeBand left = left_edge_band(state, {}, nullptr);
    // The depth of the row replaces the separate widths of the legend and the key, and the two
    // parts below disappear with it, so the room is not counted twice.
    EXPECT_EQ(size_of(left, "guides:left:0"), 120);
    EXPECT_EQ(band_span(left, "legend"), nullptr);
    EXPECT_EQ(band_span(left, "sizeKey"), nullptr);
    EXPECT_EQ(asked.length, 450);  // no docking spans: the canvas height

    // No laid-out size key: the legend alone, no row asked for.
    asked = {};
    const EdgeBand alone = left_edge_band(band_state_of(context), {}, nullptr);
    // Back to the legend's own width under its own name.
    EXPECT_EQ(size_of(alone, "legend"), 80);
    EXPECT_EQ(asked.length, 0);
}

// Without a shared row each block adds its own parts in dock order: by
// `legend.dockOrder` (default 0) and `sizeKey.dockOrder` (default 1), where
// a value that is not a finite number takes the default, -0 comes before +0
// and equal values keep the legend first.
TEST(EdgeBands, DockedBlocksFollowTheDockOrder) {
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        Json options;
        bool legend_first;
    } cases[] = {
        {Json::object(), true},
        {{{"legend", {{"dockOrder", 2}}}}, false},                               // 2 after the size key's 1
        {{{"legend", {{"dockOrder", "2"}}}}, true},                              // a text: 0
        {{{"legend", {{"dockOrder", 1}}}, {"sizeKey", {{"dockOrder", 1}}}}, true},  // equal
        {{{"legend", {{"dockOrder", 0.5}}}}, true},                              // the size key's default is 1
        {{{"sizeKey", {{"dockOrder", -0.0}}}}, false},                           // -0 before +0
        {{{"legend", {{"dockOrder", infinity}}}, {"sizeKey", {{"dockOrder", 0.5}}}}, true},  // infinite: 0
    };
    for (const char* side : {"left", "right", "bottom", "top"}) {
        for (const auto& c : cases) {
            const ChartContext context = docked_pair(side, c.options);
            // No hook for a shared row is set here, so the blocks cannot merge into one guides
            // part and their order stays visible.
            const BandState state = with_size_key(context);
            // The side is a plain character pointer, and == on it would compare addresses. As a
            // string_view the text itself is compared.
            const std::string_view s = side;
            const EdgeBand band = s == "left"    ? left_edge_band(state, {}, nullptr)
                                  : s == "right" ? right_edge_band(state, {})
                                  : s == "top"   ? top_edge_band(state, {})
                                                 : bottom_edge_band(state, {}, nullptr);
            const BandSpan* legend = band_span(band, "legend");
            const BandSpan* key = band_span(band, "sizeKey");
            // Both spans are read below, so a missing one has to end the test here, with the side
            // and the options in the message.
            ASSERT_TRUE(legend && key) << side << " " << c.options.dump();
            // Parts run from the canvas edge inwards: the first block is outermost.
            EXPECT_EQ(legend->start < key->start, c.legend_first) << side << " " << c.options.dump();
        }
    }
}

TEST(BottomEdgeBand, FootnoteAxisTitleAndLabels) {
    ChartContext context = blocks_context(
        {{"footnote", {{"visible", true}, {"text", "Source"}, {"fontSize", 20}}},
         {"axes", {{"bottom", {{"visible", true}, {"axisTitle", {{"visible", true}, {"text", "Year"}}}}}}}});
    context.text_boxes.footnote_height = 12;
    // The callback supplies the height of the category labels, 18, which comes back unchanged as
    // the bottomLabel part.
    const EdgeBand band = bottom_edge_band(band_state_of(context), {}, [] { return 18.0; });
    // Read from the canvas edge inwards: the footnote lies outermost, then the axis title, then
    // the labels next to the axis.
    EXPECT_EQ(names(band), (Names{"boundPadding", "footnoteBottomPadding", "footnote", "footnoteTopPadding",
                                  "bottomTitleBottomOffset", "bottomTitle", "bottomTitleTopOffset", "bottomLabel",
                                  "axisDistance", "bottomChartPadding"}));
    EXPECT_EQ(size_of(band, "footnoteBottomPadding"), 5);  // not scaled
    EXPECT_EQ(size_of(band, "footnote"), 12);
    EXPECT_EQ(size_of(band, "footnoteTopPadding"), 6.5);   // footnoteAbove at 20
    // No height was recorded for the axis title, so one line of its 11 pt font is estimated. The
    // product is not an exact double, hence the tolerant comparison.
    EXPECT_DOUBLE_EQ(size_of(band, "bottomTitle"), 17.6);  // 11 x 1.6 without a measured height
    EXPECT_EQ(size_of(band, "bottomTitleBottomOffset"), 5);
    EXPECT_EQ(size_of(band, "bottomTitleTopOffset"), 4.8);
    EXPECT_EQ(size_of(band, "bottomLabel"), 18);
    // Half of the 8 that a value axis at the left keeps from its labels.
    EXPECT_EQ(size_of(band, "axisDistance"), 4);
}

TEST(BottomEdgeBand, BlocksUnderTheLabelsReachTheTopOfTheHighest) {
    struct Case {
        std::vector<BandPart> parts;
        double reach;  // from the canvas foot
    };
    // The parts of each case run from the canvas foot upwards, and the reach is the upper end of
    // the last real block below bottomLabel. In the second case that is 4 + 1.4 = 5.4, and in the
    // third 4 + 5 + 11 + 2 + 10 = 32, without the 8 px gap over the legend.
    const std::vector<Case> cases{
        {{{"boundPadding", 4, 1}, {"bottomLabel", 18, 1}}, 0},  // the margin holds no text
        // A legend between the margin and the labels: its top, not the
        // margin's end nor the gap above it.
        {{{"boundPadding", 4, 1}, {"legend", 1.4, 1}, {"legendPadding", 1, 1}, {"bottomLabel", 18, 1}}, 5.4},
        {{{"boundPadding", 4, 1},
          {"footnoteBottomPadding", 5, 1},
          {"footnote", 11, 1},
          {"footnoteTopPadding", 2, 1},
          {"legend", 10, 1},
          {"legendPadding", 8, 1},
          {"bottomLabel", 18, 1},
          {"axisDistance", 4, 1}},
         32},
        // A hidden legend keeps no room; the parts over the labels are none.
        {{{"boundPadding", 4, 1}, {"bottomTitle", 0, 0}, {"bottomLabel", 18, 1}, {"legend", 9, 1}}, 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(bottom_band_blocks_reach(edge_band_from_parts(c.parts)), c.reach);
    // A band fitted into a short canvas: the blocks' places are scaled.
    EdgeBand bottom = edge_band_from_parts(cases[1].parts);
    // The same height as the bottom band, 4 + 1.4 + 1 + 18 = 24.4, so both bands are shrunk by the
    // same factor.
    EdgeBand top = edge_band_from_parts(std::vector<BandPart>{{"title", 24.4, 1}});
    // Changes both bands in place. Together they want 48.8 px of a canvas of 40 and are scaled
    // down to 28, which leaves 12 px between them.
    fit_opposite_paddings(40, top, bottom);
    // The reach has to follow the scaled spans: 5.4 x 28 / 48.8 is about 3.1 px, not the original
    // 5.4.
    EXPECT_DOUBLE_EQ(bottom_band_blocks_reach(bottom), 5.4 * 28 / 48.8);
}

TEST(BottomEdgeBand, LabelsAtTheChartTopTakeNoRoom) {
    const ChartContext context =
        blocks_context({{"axes", {{"bottom", {{"visible", true}, {"labels", {{"position", "chart-top"}}}}}}}});
    const EdgeBand band = bottom_edge_band(band_state_of(context), {}, [] { return 18.0; });
    // The callback offers 18 px, but labels drawn at the top of the chart must not push the plot
    // up from below. The part keeps its place with size 0.
    EXPECT_EQ(band.parts[1], (BandPart{"bottomLabel", 0, 0}));
}

TEST(EdgeBands, AxisTitlesLevelEdgesAndDirectLabels) {
    ChartContext context = blocks_context({{"axes", {{"right", {{"axisTitle", {{"visible", true}, {"text", "Share"},
                                                                          {"fontSize", 15}, {"spacing", {{"inner", 1}}}}}}}}}});
    context.text_boxes.axis_title_heights.right = 21;
    BandState state = band_state_of(context);
    // The edges are kept per side and per kind, so the right band gets an arrow part and the left
    // band a line part, and neither shows the other's.
    state.level_arrow_edges.right = 7;
    state.level_line_edges.left = 3;
    // The pair is the width of the labels and the gap beside them. An empty answer for the other
    // sides means no parts at all, as the left band below shows.
    state.hooks.direct_labels = [](Side side) {
        return side == Side::Right ? std::optional(std::pair{50.0, 6.0}) : std::nullopt;
    };
    const EdgeBand right = right_edge_band(state, {});
    EXPECT_EQ(names(right), (Names{"boundPadding", "directLabels", "directLabelsGap", "levelArrowRightEdge",
                                   "rightTitleRightOffset", "rightTitle", "rightTitleLeftOffset", "rightChartPadding"}));
    // The gaps on the two sides of the title have different sources: the outer one follows from
    // the font size, the inner one from the spacing in the document.
    EXPECT_EQ(size_of(right, "rightTitleRightOffset"), 7);  // axisTitleOuter at 15
    EXPECT_EQ(size_of(right, "rightTitle"), 21);
    EXPECT_EQ(size_of(right, "rightTitleLeftOffset"), 20);  // 1 em of 15 pt
    EXPECT_EQ(names(left_edge_band(state, {}, nullptr)), (Names{"boundPadding", "levelLineLeftEdge", "leftChartPadding"}));
}

TEST(TitleBlockExtent, RecordedHeightsMeasuredHeightOrBox) {
    ChartContext context = blocks_context({{"title", {{"visible", true}, {"text", "aaaa bbbb"}}}});
    // Made once, before the text boxes are filled in. The state refers to the context and does not
    // copy it, so the changes below are seen by the next call.
    BandState state = band_state_of(context);
    // Neither a box nor a height is known yet, so the title takes no room.
    EXPECT_EQ(title_block_extent(state, "title"), 0);
    context.text_boxes.title = Rect{0, 0, 300, 40};
    EXPECT_EQ(title_block_extent(state, "title"), 32);  // less the block inset
    context.text_boxes.title = Rect{0, 0, 300, 5};
    // 5 less the inset of 8 would be negative; the extent stops at 0.
    EXPECT_EQ(title_block_extent(state, "title"), 0);
    context.text_boxes.title_height = 27;
    // A recorded text height goes before the box, which is still there and would give 0.
    EXPECT_EQ(title_block_extent(state, "title"), 27);

    // With the docking spans: a recorded height at the available width, or
    // the nearest one scaled by line counts.
    context.text_boxes.multiline_sizes["title"] = {{500, 20}, {300, 25}, {96.005, 19}};
    state.docking_spans = true;
    // The available 96 px differ from the recorded width 96.005 by a rounding remainder and count
    // as the same width, so 19 is taken as it stands.
    state.horizontal_span = {0, 100};  // available: 100 - bound padding 4
    EXPECT_EQ(title_block_extent(state, "title"), 19);
    // At 40 px "aaaa bbbb" takes two lines; at the nearest recorded width
    // (96.005) it takes one.
    state.horizontal_span = {0, 44};
    // 44 less the padding of 4 leaves 40 px. The nearest recorded height, 19 for one line, is
    // scaled to two lines, which gives 38.
    EXPECT_EQ(title_block_extent(state, "title"), 19.0 / 1 * 2);
    state.docking_spans = false;
    // Without docking spans the sizes recorded per width are not used, and the single height
    // counts again.
    EXPECT_EQ(title_block_extent(state, "title"), 27);
}

TEST(TopEdgeBand, SecondaryTopAxisLabels) {
    const ChartContext context = blocks_context(
        {{"orientation", "horizontal"},
         {"seriesData", Json::parse(R"([["", "A", "B"], ["Bars", 1, 2], ["L", 3, 20]])")},
         {"combo", {{"seriesTypes", {{"0", "bar"}, {"1", "line"}}}}},
         {"axes", {{"top", {{"id", "secondaryRange"}, {"visible", true}, {"boundSeries", {1}}}}}}},
        "combo");
    BandState state = band_state_of(context);
    // The scale the padding passes settle for the line (3 to 20), which labels the axis.
    state.secondary_scale = secondary_axis_scale(context);
    // As with the category labels, the height of the labels is asked from a hook; the band adds
    // its own distance of 8 to the axis.
    state.hooks.secondary_top_label_height = [] { return 20.0; };
    const EdgeBand top = top_edge_band(state, {});
    EXPECT_EQ(size_of(top, "topLabel"), 20);
    EXPECT_EQ(size_of(top, "topAxisDistance"), 8);
}

}  // namespace
}  // namespace kg::chart
