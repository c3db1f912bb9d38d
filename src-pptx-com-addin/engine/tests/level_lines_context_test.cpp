// The annotation context of a laid-out chart, the anchors and arrow ends on
// it. The layout is made by hand: plot 800 x 500 at (100, 50) on a 1000 x 600
// canvas, value axis 0..100, so value v stands at y = 550 - 5 v and a bar
// chart of four categories has bars 140 px wide starting at 130 + 200 i.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/annotations/line_styles.h"
#include "src-pptx-com-addin/engine/level_lines/anchor_points.h"
#include "src-pptx-com-addin/engine/layout/total_labels.h"
#include "src-pptx-com-addin/engine/level_lines/annotation_context.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"

namespace kg::chart {
namespace {

using test::category_doc;
using test::context_of;
using test::numbered_labels;

// A band with a single part that accounts for its whole width, so the part, its entry and the
// total agree.
EdgeBand band_of(double total) {
    EdgeBand band;
    band.parts.push_back({"boundPadding", total, 1});
    band.entries["boundPadding"] = {0, total, total};
    band.total = total;
    return band;
}

// Writes the paddings directly instead of computing them. The layout is returned by value, so
// pointers to its context may only be taken from the caller's variable, as metrics_for does.
ChartLayout hand_layout(const Json& doc) {
    ChartLayout layout{context_of(doc)};
    ChartPaddings& p = layout.paddings;
    p.plot_left = 100;
    p.plot_top = 50;
    p.plot_width = 800;
    p.plot_height = 500;
    // Bands and plot add up to the canvas that doc4 sets: 100 + 800 + 100 = 1000 and 50 + 500 + 50
    // = 600.
    p.bands.left = band_of(100);
    p.bands.right = band_of(100);
    p.bands.top = band_of(50);
    p.bands.bottom = band_of(50);
    AxisScale& scale = p.value_scale;
    scale.min = 0;
    scale.max = 100;
    scale.step = 20;
    const ChartModel& model = layout.context.model;
    for (std::size_t c = 0; c < model.category_count(); ++c) {
        // Positive and negative values are summed apart, as they stack in opposite directions from
        // zero: 30 and -30 in one column stay 30 and -30 and do not cancel. Zero goes to the
        // positive side.
        double positive = 0, negative = 0;
        for (std::size_t s = 0; s < model.series_count(); ++s) {
            const double v = model.value_at(s, c);
            (v >= 0 ? positive : negative) += v;
        }
        layout.paddings.stack_totals.positive.push_back(positive);
        layout.paddings.stack_totals.negative.push_back(negative);
    }
    // Comes last, once the plot rectangle, the axis range and the stack sums are all filled in.
    settle_value_scales(layout);
    return layout;
}

// Each row is a series name followed by four values. The canvas is written after extra has been
// passed in, so it keeps the size hand_layout counts on.
Json doc4(const std::string& type, std::vector<Json> rows, Json extra = Json::object()) {
    Json doc = category_doc(type, numbered_labels(4), rows, std::move(extra));
    doc["canvas"] = {{"width", 1000}, {"height", 600}};
    return doc;
}

// Label room that tells its arguments apart: a value label is 10 + row,
// a horizontal total label 20, a vertical total reserve 30; signed as the
// layout signs them.
class FakeLabelExtents : public AnnotationLabelExtents {
public:
    // Above a value is a negative offset because y grows downward: row 1 gives -11 above and 11
    // below.
    double value_label_extent(std::size_t, std::size_t row, bool below) const override {
        return (below ? 1 : -1) * (10 + static_cast<double>(row));
    }
    // Carries no sign: the horizontal cases expect -20 on the positive side and 20 on the negative
    // one, so the sign comes from the code that asks. The reserve below is signed already.
    double total_label_extent(std::size_t, bool) const override { return 20; }
    double total_label_reserve(std::size_t, bool below) const override { return below ? 30 : -30; }
};

// The layout's own label measures behind the interface, as a layout driver
// hands them over.
class LayoutLabelExtents : public AnnotationLabelExtents {
public:
    // The object keeps a reference to the layout's context, so the layout has to outlive it.
    LayoutLabelExtents(const text::TextMetrics& metrics, const ChartLayout& layout)
        : measure_{metrics, layout.paddings.stack_totals}, context_(layout.context) {}
    double value_label_extent(std::size_t category, std::size_t row, bool below) const override {
        // The chart:: prefix is needed: inside the class the plain name finds the member function,
        // which hides the free one.
        return chart::value_label_extent(measure_, category, row, below);
    }
    double total_label_extent(std::size_t category, bool below) const override {
        return chart::total_label_extent(measure_, category, below);
    }
    double total_label_reserve(std::size_t category, bool below) const override {
        return chart::total_label_reserve(context_, category, below);
    }

private:
    TotalsMeasure measure_;
    const ChartContext& context_;
};

// The result points at the layout's context, so the layout must neither move nor end while it is
// in use.
text::TextMetrics metrics_for(const ChartLayout& layout) {
    text::TextMetrics m;
    m.context = &layout.context;
    return m;
}

// The pitch is 800 / 4 = 200 px and a bar takes 140 of it, leaving 30 on either side, so the first
// starts at 130. The middle of category 1 is 330 + 70 = 400. A category past the last gives NaN,
// which equals nothing, hence isnan.
TEST(AnnotationContext, SpansAndBarWidth) {
    const ChartLayout stacked = hand_layout(doc4("stackedBar", {{"A", 10, 20, 30, 40}}));
    const auto metrics = metrics_for(stacked);
    const auto context = build_annotation_context(stacked, metrics);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->span_starts, (std::vector<double>{130, 330, 530, 730}));
    EXPECT_EQ(context->span_widths, (std::vector<double>{140, 140, 140, 140}));
    EXPECT_DOUBLE_EQ(context->bar_width, 140);
    EXPECT_FALSE(context->waterfall_columns);
    EXPECT_DOUBLE_EQ(category_anchor_position(*context, 1, std::nullopt), 400);
    EXPECT_TRUE(std::isnan(category_anchor_position(*context, 4, std::nullopt)));

    const ChartLayout waterfall = hand_layout(doc4("waterfall", {{"A", 10, 20, 30, 40}}));
    const auto wf = build_annotation_context(waterfall, metrics);
    ASSERT_TRUE(wf && wf->waterfall_columns);
    EXPECT_EQ(wf->waterfall_columns->size(), 4u);

    // A pie gets no context at all, so callers have to test the optional before using it.
    const ChartLayout pie = hand_layout(doc4("pie", {{"A", 10, 20, 30, 40}}));
    EXPECT_FALSE(build_annotation_context(pie, metrics));
}

TEST(AnnotationContext, SeriesSlots) {
    // Three series share a group 140 px wide: slots of 140 / 3.
    const std::vector<Json> rows = {{"A", 1, 1, 1, 1}, {"B", 2, 2, 2, 2}, {"C", 3, 3, 3, 3}};
    const ChartLayout clustered = hand_layout(doc4("clusteredBar", rows));
    const ChartLayout hidden =
        hand_layout(doc4("clusteredBar", rows, {{"seriesVisibility", {{"overrides", {{"1", false}}}}}}));
    const ChartLayout reversed = hand_layout(doc4("clusteredBar", rows, {{"bar", {{"reverseStackOrder", true}}}}));
    const auto metrics = metrics_for(clustered);
    const double slot = 140.0 / 3;
    struct Case {
        const char* what;
        const ChartLayout* layout;
        std::size_t series;
        double expected;
    };
    // Anchors are slot centres. With B hidden, A and C share the 140 px in slots of 70, so C
    // stands at 130 + 105 = 235. The hidden B itself falls back to the first slot, not to the one
    // after A.
    const Case cases[] = {
        {"first series", &clustered, 0, 130 + 0.5 * slot},
        {"third series", &clustered, 2, 130 + 2.5 * slot},
        {"hidden series takes the first of two slots", &hidden, 1, 130 + 0.5 * 70},
        {"after a hidden one", &hidden, 2, 130 + 1.5 * 70},
        {"reversed: the first series in the last slot", &reversed, 0, 130 + 2.5 * slot},
    };
    for (const Case& c : cases) {
        const auto context = build_annotation_context(*c.layout, metrics);
        ASSERT_TRUE(context);
        EXPECT_DOUBLE_EQ(category_anchor_position(*context, 0, c.series), c.expected) << c.what;
    }
    EXPECT_EQ(next_visible_series(hidden.context, 0, 3), (std::vector<std::size_t>{0, 2}));
}

// The first position is 130 - 0.15 x 140 = 109. A gap position lies midway between neighbouring
// bars: one ends at 270, the next starts at 330, which gives 300.
TEST(AnnotationContext, VerticalLinePositionsOfTheLayout) {
    const ChartLayout stacked = hand_layout(doc4("stackedBar", {{"A", 10, 20, 30, 40}}));
    const auto metrics = metrics_for(stacked);
    const auto context = build_annotation_context(stacked, metrics);
    ASSERT_TRUE(context);
    // Start end 0.15 bar before the first bar, middles, gaps, far end at
    // canvas width - right band.
    EXPECT_EQ(chart_vertical_line_positions(*context),
              (std::vector<double>{109, 200, 300, 400, 500, 600, 700, 800, 900}));

    const ChartLayout clustered = hand_layout(doc4("clusteredBar", {{"A", 1, 1, 1, 1}, {"B", 2, 2, 2, 2}}));
    const auto two = build_annotation_context(clustered, metrics);
    ASSERT_TRUE(two);
    // One start position, then for each category the middles of its two series and the gap or far
    // end that follows.
    EXPECT_EQ(chart_vertical_line_positions(*two).size(), 1u + 4u * 3u);
}

TEST(AnnotationContext, ColumnsBetweenArrowEnds) {
    // Column totals 30, 80, -40, 20 (stacked); the arrow runs from 0 to 3.
    const ChartLayout layout = hand_layout(doc4("stackedBar", {{"A", 10, 50, -40, 20}, {"B", 20, 30, 0, 0}}));
    const auto metrics = metrics_for(layout);
    const FakeLabelExtents extents;
    const auto context = build_annotation_context(layout, metrics, &extents);
    ASSERT_TRUE(context);
    // Without a pair the column's total counts, 50 + 30. With one, the two rows' own values are
    // compared, and the flag picks the larger (50) or the smaller (30).
    EXPECT_DOUBLE_EQ(column_extreme_value(*context, 1, std::nullopt, false), 80);
    EXPECT_DOUBLE_EQ(column_extreme_value(*context, 1, SeriesPair{0, 1}, false), 50);
    EXPECT_DOUBLE_EQ(column_extreme_value(*context, 1, SeriesPair{0, 1}, true), 30);

    // Positive side: column 1 at y 550 - 400 = 150, moved up by the reserve
    // of 30; column 2 is negative and does not take part.
    EXPECT_EQ(between_columns_extreme(*context, 0, 3, std::nullopt, false, ExtremeFold::Min), 120);
    // Reversed ends and the other fold change nothing here, since column 1 is the only one that
    // takes part.
    EXPECT_EQ(between_columns_extreme(*context, 3, 0, std::nullopt, false, ExtremeFold::Max), 120);
    // Negative side: column 2 at 550 + 200 = 750, moved down by 30.
    EXPECT_EQ(between_columns_extreme(*context, 0, 3, std::nullopt, true, ExtremeFold::Max), 780);
    // With a pair: the value label of the start row (row 0: 10 px).
    EXPECT_EQ(between_columns_extreme(*context, 0, 3, SeriesPair{0, 1}, false, ExtremeFold::Min), 550 - 250 - 10);
    // Neighbouring ends have nothing between them.
    EXPECT_EQ(between_columns_extreme(*context, 1, 2, std::nullopt, false, ExtremeFold::Min), std::nullopt);
}

TEST(AnnotationContext, DashPatternsAndHeads) {
    using annotations::dash_pattern_for_line_style;
    EXPECT_EQ(dash_pattern_for_line_style("dashed"), (std::vector<double>{4, 4}));
    EXPECT_EQ(dash_pattern_for_line_style("dotted"), (std::vector<double>{1, 3}));
    EXPECT_EQ(dash_pattern_for_line_style("densely-dashed"), (std::vector<double>{2, 2}));
    EXPECT_EQ(dash_pattern_for_line_style("dash-dot"), (std::vector<double>{8, 4, 2, 4}));
    // Names are matched exactly, so a capital letter makes the name unknown, and an unknown name
    // gives no pattern, the same as solid.
    EXPECT_EQ(dash_pattern_for_line_style("Dashed"), std::nullopt);
    EXPECT_EQ(dash_pattern_for_line_style("solid"), std::nullopt);

    using annotations::arrow_head_length;
    // The lengths fit 5.5 + 0.7 x line width, held to 6..8: 1.5 gives 6.55, 0.5 would give 5.85
    // and is raised to 6, 10 would give 12.5 and is cut to 8.
    EXPECT_DOUBLE_EQ(arrow_head_length(0.5), 6);
    EXPECT_DOUBLE_EQ(arrow_head_length(1.5), 6.55);
    EXPECT_DOUBLE_EQ(arrow_head_length(2), 6.9);
    EXPECT_DOUBLE_EQ(arrow_head_length(10), 8);
}

TEST(AnchorPoints, ResolveAnchors) {
    const Json lines = {{"a", {{"value", 40}}},
                        {"hidden", {{"value", 40}, {"visible", false}}},
                        {"text", {{"value", "40"}}},
                        {"high", {{"value", 150}}}};
    const ChartLayout stacked = hand_layout(
        doc4("stackedBar", {{"A", 10, -3, 30, 0}, {"B", 20, -2, -30, 0}}, {{"annotations", {{"levelLines", lines}}}}));
    const ChartLayout hundred = hand_layout(doc4("stackedBar100", {{"A", 30, 0, 1, 1}, {"B", 70, 0, 1, 1}}));
    const ChartLayout clustered = hand_layout(doc4("clusteredBar", {{"A", 10, 20, 30, 40}, {"B", 5, 6, 7, 8}}));
    const auto metrics = metrics_for(stacked);
    struct Case {
        const char* what;
        const ChartLayout* layout;
        Json anchor;
        AnchorPoint expected;
    };
    // Expected points list found, along, across and value. For a level line, along comes from the
    // vertical line positions, so index 1 is 200 and the last is 900; across is 550 - 5 v, so 40
    // stands at 350. A level of 150 is drawn at the plot's top, 50, but keeps 150 as its value. In
    // the clustered chart the slots are 70 px wide, which puts series 1 of column 3 at 730 + 105 =
    // 835.
    const Case cases[] = {
        {"level line at the last position", &stacked, {{"kind", "levelLine"}, {"lineId", "a"}}, {true, 900, 350, 40}},
        {"position 99 picks the last", &stacked, {{"kind", "levelLine"}, {"lineId", "a"}, {"positionIndex", 99}}, {true, 900, 350, 40}},
        {"position 1", &stacked, {{"kind", "levelLine"}, {"lineId", "a"}, {"positionIndex", 1}}, {true, 200, 350, 40}},
        {"a level above the axis is drawn at its end", &stacked, {{"kind", "levelLine"}, {"lineId", "high"}}, {true, 900, 50, 150}},
        {"hidden line", &stacked, {{"kind", "levelLine"}, {"lineId", "hidden"}}, {}},
        {"line value a text", &stacked, {{"kind", "levelLine"}, {"lineId", "text"}}, {}},
        {"no such line", &stacked, {{"kind", "levelLine"}, {"lineId", "zz"}}, {}},
        {"column -1 reads as 0: its total", &stacked, {{"columnIndex", -1}}, {true, 200, 400, 30}},
        {"column past the categories", &stacked, {{"columnIndex", 4}}, {}},
        {"column not a number", &stacked, {{"columnIndex", "1"}}, {}},
        {"only negative values: the negative sum", &stacked, {{"columnIndex", 1}}, {true, 400, 575, -5}},
        {"stacked cell: the top of its segment", &stacked, {{"columnIndex", 2}, {"seriesIndex", 0}}, {true, 600, 400, 30}},
        {"series past the rows", &stacked, {{"columnIndex", 2}, {"seriesIndex", 5}}, {}},
        {"100 %: the total is 100", &hundred, {{"columnIndex", 0}}, {true, 200, 50, 100}},
        {"100 %: an empty column is 0", &hundred, {{"columnIndex", 1}}, {true, 400, 550, 0}},
        {"100 %: 70 of 100 tops at 100", &hundred, {{"columnIndex", 0}, {"seriesIndex", 1}}, {true, 200, 50, 100}},
        {"clustered: the series' slot and own value", &clustered, {{"columnIndex", 3}, {"seriesIndex", 1}}, {true, 835, 510, 8}},
    };
    for (const Case& c : cases) {
        const auto context = build_annotation_context(*c.layout, metrics);
        ASSERT_TRUE(context);
        const AnchorPoint p = resolve_anchor_point(*context, read_annotation_anchor(c.anchor));
        EXPECT_EQ(p.found, c.expected.found) << c.what;
        // Coordinates are compared only for points that both sides call found; a mismatch in found
        // is already reported.
        if (!p.found || !c.expected.found) continue;
        EXPECT_DOUBLE_EQ(p.along, c.expected.along) << c.what;
        EXPECT_DOUBLE_EQ(p.across, c.expected.across) << c.what;
        EXPECT_DOUBLE_EQ(p.value, c.expected.value) << c.what;
    }
}

// An endpoint's value is a signed sum, not the height of a stack: in column 2, 30 and -30 give 0.
// A row that does not exist counts as 0. In a waterfall the total is the running one, 10 - 30 =
// -20.
TEST(AnchorPoints, EndpointValuesAndLabelOffsets) {
    const ChartLayout stacked = hand_layout(doc4("stackedBar", {{"A", 10, -3, 30, 0}, {"B", 20, -2, -30, 0}}));
    const ChartLayout horizontal = hand_layout(
        doc4("stackedBar", {{"A", 10, -3, 30, 0}, {"B", 20, -2, -30, 0}}, {{"orientation", "horizontal"}}));
    const ChartLayout waterfall = hand_layout(doc4("waterfall", {{"A", 10, -30, 5, 0}}));
    const auto metrics = metrics_for(stacked);
    const FakeLabelExtents extents;
    const auto s = build_annotation_context(stacked, metrics, &extents);
    const auto h = build_annotation_context(horizontal, metrics, &extents);
    const auto w = build_annotation_context(waterfall, metrics, &extents);
    // The table below takes the addresses of the contexts inside these optionals, so all three
    // have to be present first.
    ASSERT_TRUE(s && h && w);
    const Endpoint total = ColumnTotalEndpoint{};
    const Endpoint row1 = SeriesRowEndpoint{1};

    EXPECT_DOUBLE_EQ(endpoint_value(*s, 0, total), 30);
    EXPECT_DOUBLE_EQ(endpoint_value(*s, 2, total), 0);  // 30 - 30
    EXPECT_DOUBLE_EQ(endpoint_value(*s, 1, row1), -2);
    EXPECT_DOUBLE_EQ(endpoint_value(*s, 1, SeriesRowEndpoint{9}), 0);
    EXPECT_DOUBLE_EQ(endpoint_value(*w, 1, total), -20);  // the running total after the column

    struct Case {
        const char* what;
        const AnnotationContext* context;
        double value;
        Endpoint endpoint;
        double expected;
    };
    // The size of an expected offset shows which measure was asked: 30 is the vertical reserve, 20
    // the horizontal total label, 11 the value label of row 1. The waterfall case has a negative
    // value and still expects -30, above the column, where a stacked column gives 30.
    const Case cases[] = {
        {"vertical total above", &*s, 30, total, -30},
        {"vertical total below", &*s, -5, total, 30},
        {"value label above", &*s, 30, row1, -11},
        {"value label below", &*s, -2, row1, 11},
        {"horizontal total, positive side", &*h, 30, total, -20},
        {"horizontal total, negative side", &*h, -5, total, 20},
        {"vertical waterfall labels stay above", &*w, -20, total, -30},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(endpoint_label_offset(*c.context, c.value, 1, c.endpoint), c.expected) << c.what;
}

TEST(AnchorPoints, LabelOffsetsFromTheLayoutMeasures) {
    // Total labels at 10 pt reserve 13.33 x 0.7 + 18 = 27.331 px above a
    // column and below a negative one; hidden ones 6 px.
    const ChartLayout shown = hand_layout(doc4("stackedBar", {{"A", 10, -3, 30, 0}},
                                               {{"annotations", {{"totals", {{"visible", true}, {"fontSize", 10}}}}}}));
    const ChartLayout hidden = hand_layout(doc4("stackedBar", {{"A", 10, -3, 30, 0}},
                                                {{"annotations", {{"totals", {{"visible", false}}}}}}));
    const auto metrics = metrics_for(shown);
    const LayoutLabelExtents shown_extents(metrics, shown);
    const LayoutLabelExtents hidden_extents(metrics, hidden);
    const auto s = build_annotation_context(shown, metrics, &shown_extents);
    const auto h = build_annotation_context(hidden, metrics, &hidden_extents);
    ASSERT_TRUE(s && h);
    // The 13.33 is 10 / 0.75 rounded to two places; unrounded it would lead to 27.3333, which the
    // tolerance of 1e-9 rejects.
    EXPECT_NEAR(endpoint_label_offset(*s, 10, 0, ColumnTotalEndpoint{}), -27.331, 1e-9);
    EXPECT_NEAR(endpoint_label_offset(*s, -3, 1, ColumnTotalEndpoint{}), 27.331, 1e-9);
    EXPECT_DOUBLE_EQ(endpoint_label_offset(*h, 10, 0, ColumnTotalEndpoint{}), -6);
}

}  // namespace
}  // namespace kg::chart
