/*
 * Checks the answers that are worked out from a built chart model: whether and where the legend
 * stands, which totals get a label, which side plays which axis role, how much room labels and
 * titles get, and in what order bars are stacked. Each test turns a document into a ChartContext
 * through chart_context_of and puts its questions to the context or the model inside it. The
 * context starts without measured text boxes, so the title width test sets the legend size by hand
 * between its calls.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/axis/axis_label_margins.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {
namespace {

// Uses a table of two series and two categories unless extra brings its own seriesData; the type
// always comes from the argument. Pass only documents that build a model, because the optional is
// dereferenced right after the check.
ChartContext chart_context_of(Json extra, std::string_view type = "stackedBar") {
    Json d = std::move(extra);
    d["chartType"] = type;
    if (!d.contains("seriesData")) d["seriesData"] = Json::parse(R"([["", "A", "B"], ["S1", 1, 2], ["S2", 3, 4]])");
    std::optional<ChartModel> model = build_chart_model(d);
    EXPECT_TRUE(model);
    return ChartContext{std::move(*model), {}};
}

// The flag must be a boolean true and the position must be text. The text "true" and the position
// 3 both give no legend.
TEST(ChartContext, LegendIsShownOnlyWhenVisibleIsTrue) {
    EXPECT_EQ(legend_visible(chart_context_of({{"legend", {{"position", "right"}}}})), "");
    EXPECT_EQ(legend_visible(chart_context_of({{"legend", {{"visible", "true"}, {"position", "right"}}}})), "");
    EXPECT_EQ(legend_visible(chart_context_of({{"legend", {{"visible", true}, {"position", "right"}}}})), "right");
    EXPECT_EQ(legend_visible(chart_context_of({{"legend", {{"visible", true}, {"position", 3}}}})), "");
    // Direct labels replace the legend only where they apply.
    const Json direct = {{"legend", {{"visible", true}, {"position", "top"}}}, {"directLabels", {{"visible", true}}}};
    EXPECT_EQ(legend_visible(chart_context_of(direct, "stackedBar")), "");
    // Direct labels do not apply to clustered bars, so the legend keeps its place although
    // directLabels is switched on.
    EXPECT_EQ(legend_visible(chart_context_of(direct, "clusteredBar")), "top");
    Json horizontal = direct;
    horizontal["orientation"] = "horizontal";
    // Turned horizontal, a line chart keeps its legend too, while the stacked bars below still
    // give it up to the direct labels.
    EXPECT_EQ(legend_visible(chart_context_of(horizontal, "line")), "top");
    EXPECT_EQ(legend_visible(chart_context_of(horizontal, "stackedBar100")), "");
}

TEST(ChartContext, TotalLabelsEnabledPerCategory) {
    EXPECT_FALSE(chart_context_of({}).total_label_enabled(0));
    // An empty totals object is enough to enable the labels. The index is not checked against the
    // two categories, so 7 is enabled as well.
    EXPECT_TRUE(chart_context_of({{"annotations", {{"totals", Json::object()}}}}).total_label_enabled(7));
    // A null under the key counts as no totals at all.
    EXPECT_FALSE(chart_context_of({{"annotations", {{"totals", nullptr}}}}).total_label_enabled(0));

    // A list switches the labels category by category, and an index past its end, such as 5, is
    // off.
    const ChartContext array = chart_context_of({{"annotations", {{"totals", {{"visible", {true, false}}}}}}});
    EXPECT_TRUE(array.total_label_enabled(0));
    EXPECT_FALSE(array.total_label_enabled(1));
    EXPECT_FALSE(array.total_label_enabled(5));

    // The entry for a single category wins over the common setting: category 1 is on although
    // visible is false for the rest.
    const ChartContext overridden = chart_context_of(
        {{"annotations", {{"totals", {{"visible", false}, {"overrides", {{"1", {{"visible", true}}}}}}}}}});
    EXPECT_FALSE(overridden.total_label_enabled(0));
    EXPECT_TRUE(overridden.total_label_enabled(1));

    // The same empty object that enables totals on stacked bars does nothing on a pie.
    EXPECT_FALSE(chart_context_of({{"annotations", {{"totals", Json::object()}}}}, "pie").total_label_enabled(0));
}

TEST(ChartContext, TotalLabelShownPrefersNestedThenFlatOverrides) {
    // An override can be nested, "2" and then "1", or joined into one key, "3-1". The nested entry
    // wins over the category's own setting: (2, 1) is off although category 2 says true.
    const Json overrides = {{"2", {{"1", {{"visible", false}}}, {"visible", true}}}, {"3-1", {{"visible", false}}}};
    const ChartContext context = chart_context_of({{"annotations", {{"totals", {{"overrides", overrides}}}}}});
    EXPECT_FALSE(context.total_label_shown(2, 1));  // nested entry
    EXPECT_TRUE(context.total_label_shown(2, 0));   // falls to category 2's own visible
    EXPECT_FALSE(context.total_label_shown(3, 1));  // flat "3-1" entry
    EXPECT_TRUE(context.total_label_shown(3, 0));   // totals present: enabled
}

// The id gives an axis its role, not the side it stands on: here the right axis is the primary
// one, the top one carries the categories and the left one is secondary.
TEST(ChartContext, AxisAccessorsWalkAlternativeAxesById) {
    const Json axes = {{"left", {{"id", "secondaryRange"}, {"boundSeries", {1}}}},
                       {"right", {{"id", "primaryRange"}}},
                       {"top", {{"id", "domain"}}},
                       {"bottom", {{"id", "other"}}}};
    const ChartContext context = chart_context_of({{"axes", axes}, {"combo", {{"baseChartType", "line"}}}}, "combo");
    EXPECT_EQ(context.model.axes.primary, Side::Right);
    // Addresses are compared to show that the accessor returns the model's own entry and no copy,
    // so the reference is valid only as long as the context.
    EXPECT_EQ(&category_axis_options(context.model), &context.model.axes.sides[Side::Top]);
    // Series 1 is bound to the left axis, and the base type "line" makes it a line. Both are
    // needed for a secondary axis.
    EXPECT_EQ(context.model.axes.secondary, Side::Left);
    EXPECT_EQ(context.model.axes.secondary_axis(), &context.model.axes.sides[Side::Left]);
    // The lookup by side goes to the styles, not to the sides table used for the roles above.
    EXPECT_EQ(&axis_options_by_side(context, Side::Bottom), &context.model.styles.axes["bottom"]);

    // A horizontal chart whose bottom axis is primary stops there.
    const ChartContext horizontal = chart_context_of(
        {{"orientation", "horizontal"}, {"axes", {{"bottom", {{"id", "primaryRange"}}}, {"left", {{"id", "primaryRange"}}}}}});
    // The left axis has the primary id as well; the bottom one is preferred when the chart is
    // horizontal.
    EXPECT_EQ(horizontal.model.axes.primary, Side::Bottom);
    // No primary id anywhere: the primary side, with nothing set when absent.
    EXPECT_EQ(chart_context_of({}).model.axes.primary, Side::Left);
    EXPECT_EQ(chart_context_of({}).model.axes.primary_axis().id, "");
    EXPECT_FALSE(chart_context_of({}).model.axes.primary_axis().labels.font_size);
    const ChartContext plain = chart_context_of({});
    EXPECT_EQ(&category_axis_options(plain.model), &plain.model.axes.sides[Side::Bottom]);
    // No secondary line series: no secondary axis, whatever the axes say.
    EXPECT_EQ(chart_context_of({{"axes", axes}}).model.axes.secondary_axis(), nullptr);
}

TEST(ChartAxes, AValueOfTheWrongTypeCountsAsAbsent) {
    // Each value has the type its field expects; the document further down gives wrong types for
    // the same keys.
    const Json good = {{"id", "primaryRange"},
                       {"visible", false},
                       {"enabled", true},
                       {"breaks", Json::array({Json::object()})},
                       {"labels",
                        {{"visible", false},
                         {"fontSize", 9},
                         {"fontFamily", "Calibri"},
                         {"customMin", -5},
                         {"customMax", 50},
                         {"customTickInterval", 0},
                         {"preferredTickInterval", -2},
                         {"numberFormat", {{"mode", "percent"}}},
                         {"format", {{"decimalPlaces", 1}}}}}};
    // Copied by value, since the context is a temporary that is gone after this statement.
    const AxisOptions a = chart_context_of({{"axes", {{"left", good}}}}).model.axes.primary_axis();
    EXPECT_EQ(a.id, "primaryRange");
    EXPECT_EQ(a.visible, false);
    EXPECT_EQ(a.enabled, true);
    EXPECT_EQ(a.breaks.size(), 1u);
    EXPECT_EQ(a.labels.visible, false);
    EXPECT_EQ(a.labels.font_size, 9);
    EXPECT_EQ(a.labels.family(), "Calibri");
    EXPECT_EQ(a.labels.custom_min, -5);
    EXPECT_EQ(a.labels.custom_max, 50);
    EXPECT_EQ(a.labels.custom_tick_interval, 0);  // kept as read; the users skip steps that are not positive
    EXPECT_EQ(a.labels.preferred_tick_interval, -2);
    EXPECT_EQ(a.labels.number_format, (Json{{"mode", "percent"}}));
    // The "format" key is kept apart from "numberFormat", so one does not overwrite the other.
    EXPECT_EQ(a.labels.legacy_format, (Json{{"decimalPlaces", 1}}));

    const Json bad = {{"id", 7},
                      {"visible", "no"},
                      {"enabled", 1},
                      {"labels",
                       {{"visible", 0},
                        {"fontSize", "9"},
                        {"fontFamily", 3},
                        {"customMin", "-5"},
                        {"customMax", true},
                        {"customTickInterval", nullptr},
                        {"preferredTickInterval", Json::array({2})}}}};
    // Taken by side, because the number 7 as an id gives the axis no role.
    const AxisOptions b = chart_context_of({{"axes", {{"left", bad}}}}).model.axes.sides[Side::Left];
    EXPECT_EQ(b.id, "");
    EXPECT_FALSE(b.visible || b.enabled || b.labels.visible);
    EXPECT_FALSE(b.labels.font_size || b.labels.custom_min || b.labels.custom_max);
    EXPECT_FALSE(b.labels.custom_tick_interval || b.labels.preferred_tick_interval);
    EXPECT_EQ(b.labels.family(), "Arial");
    // 15.9996 is 12 times 1.3333, with 12 as the size used when none can be read.
    EXPECT_EQ(b.labels.font_px(), 15.9996);
    EXPECT_TRUE(b.breaks.empty() && b.labels.number_format.is_null());
}

TEST(ChartContext, EdgeMarginIsAThirdOfTheLargestLabelFont) {
    // visible is passed as Json, so that a test can also give it a wrong type.
    auto with_left = [](Json labels, Json visible = true) {
        return chart_context_of({{"axes", {{"left", {{"visible", visible}, {"labels", labels}}}}}});
    };
    EXPECT_EQ(largest_axis_label_font_size(chart_context_of({})), 12);
    EXPECT_EQ(axis_label_edge_margin(chart_context_of({})), 4);
    // The margin moves in half steps: a third of 7 would be 2.33, and the result is 2.5.
    EXPECT_EQ(axis_label_edge_margin(with_left({{"fontSize", 7}})), 2.5);  // floor(5.17) / 2
    // A third of 1 would be 0.33; the margin does not go below 1.
    EXPECT_EQ(axis_label_edge_margin(with_left({{"fontSize", 1}})), 1);
    // The axis must be visible by a boolean true for its labels to count. Otherwise the size 20 is
    // ignored and the default of 12 remains, as it does for hidden labels and for a negative size.
    EXPECT_EQ(largest_axis_label_font_size(with_left({{"fontSize", 20}}, "true")), 12);
    EXPECT_EQ(largest_axis_label_font_size(with_left({{"fontSize", 20}, {"visible", false}})), 12);
    EXPECT_EQ(largest_axis_label_font_size(with_left({{"fontSize", -3}})), 12);
    // Of two axes the larger font, among the axes that draw labels: an
    // upright chart draws none over its plot, nor right of it for an id that
    // names no scale it has (a secondary axis with no series bound to it).
    const auto left_and = [&](const char* side, const char* id) {
        return chart_context_of({{"axes",
                                  {{"left", {{"visible", true}, {"labels", {{"fontSize", 9}}}}},
                                   {side, {{"id", id}, {"visible", true}, {"labels", {{"fontSize", 15}}}}}}}});
    };
    EXPECT_EQ(largest_axis_label_font_size(left_and("right", "primaryRange")), 15);
    EXPECT_EQ(largest_axis_label_font_size(left_and("top", "primaryRange")), 9);
    EXPECT_EQ(largest_axis_label_font_size(left_and("top", "unused")), 9);
    EXPECT_EQ(largest_axis_label_font_size(left_and("right", "secondaryRange")), 9);
}

TEST(ChartContext, TitleBlockWidthLeavesRoomForARightLegend) {
    ChartContext context = chart_context_of({{"canvas", {{"width", 800}}},
                                       {"legend", {{"visible", true}, {"position", "right"}, {"text", {{"fontSize", 11}}}}}});
    EXPECT_EQ(title_block_width(context), 800 - 4 - 4);  // no measured legend yet
    context.text_boxes.legend_size = {{80, 40}};
    // The legend takes its own 80, a gap of 8 and the edge margin of 4, and the left margin takes
    // 4 more: 800 - 4 - 92 = 704.
    EXPECT_EQ(title_block_width(context), 800 - 4 - (80 + 8 + 4));
    // A legend as wide as the canvas leaves no room beside it: the blocks
    // take the canvas, so their words are cut to it, not drawn past it.
    context.text_boxes.legend_size = {{788, 40}};
    // 800 - 4 - (788 + 8 + 4) would be -4, so the width falls back to the canvas less its two
    // margins, 792.
    EXPECT_EQ(title_block_width(context), 792);
    context.text_boxes.legend_size = {{900, 40}};
    EXPECT_EQ(title_block_width(context), 792);
    // The measured width of 900 is still set, but a legend on top takes no room from the side, so
    // the size counts only for the right position.
    context.model.legend.position = "top";
    EXPECT_EQ(title_block_width(context), 792);
}

TEST(ChartContext, BarSeriesOrderSkipsHiddenAndLineSeries) {
    const Json data = Json::parse(R"([["", "A"], ["S0", 1], ["S1", 2], ["S2", 3], ["S3", 4]])");
    const ChartContext combo = chart_context_of({{"seriesData", data},
                                           {"combo", {{"seriesTypes", {{"2", "line"}}}}},
                                           {"seriesVisibility", {{"overrides", {{"3", false}}}}}},
                                          "combo");
    // Series 0 is a line by default, 2 by its type, and 3 is hidden, which leaves series 1. The
    // result holds series numbers, so it can be used directly as an index into the model's tables.
    EXPECT_EQ(bar_series_order(combo), (std::vector<std::size_t>{1}));  // series 0 and 2 are lines
    const ChartContext reversed = chart_context_of({{"seriesData", data}, {"bar", {{"reverseStackOrder", true}}}});
    // No series is a line or hidden here, so all four remain and the option just turns their order
    // round.
    EXPECT_EQ(bar_series_order(reversed), (std::vector<std::size_t>{3, 2, 1, 0}));
}

}  // namespace
}  // namespace kg::chart
