#include "src-pptx-com-addin/engine/axis/secondary_axis.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/tests/axis_test_documents.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/text/text_estimate.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {
namespace {

using test::chart_doc;
using test::model_of;

// A combo chart with bars in series 0 and a line in series 1 bound to the
// secondary axis on the right.
Json combo(Json line_row, Json right_labels = Json::object(), Json extra = Json::object()) {
    Json rows = Json::array({Json::array({"Bars", 1, 2, 3}), std::move(line_row)});
    Json doc = chart_doc("combo", rows,
                         {{"combo", {{"seriesTypes", {{"0", "bar"}, {"1", "line"}}}}},
                          {"axes", {{"right", {{"id", "secondaryRange"}, {"boundSeries", {1}},
                                               {"labels", std::move(right_labels)}}}}}});
    doc.merge_patch(extra);
    return doc;
}

TEST(SecondaryAxis, StepAndRangeFromTheLineValues) {
    // 450 px, 12 pt labels: 23 labels fit, target 5; 8 gives floor(47 / 8) = 5
    // intervals.
    auto s = secondary_axis_scale(model_of(combo(Json::array({"L", 3, 20, 47}), {{"fontSize", 12}})));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->step, 8);
    EXPECT_EQ(s->min, 0);
    EXPECT_EQ(s->max, 48);
    EXPECT_TRUE(s->breaks.empty());
}

TEST(SecondaryAxis, AllNegativeLineStillReachesZero) {
    auto s = secondary_axis_scale(model_of(combo(Json::array({"L", -3, -20, -47}))));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->max, 0);
    EXPECT_LT(s->min, -47 + 1e-9);
}

TEST(SecondaryAxis, CrossingAndCuttingBoundsAreIgnored) {
    Json line = Json::array({"L", 3, 20, 47});
    auto plain = secondary_axis_scale(model_of(combo(line)));
    auto crossed = secondary_axis_scale(model_of(combo(line, {{"customMin", 10}, {"customMax", 5}})));
    auto cutting = secondary_axis_scale(model_of(combo(line, {{"customMax", 5}})));
    EXPECT_EQ(crossed->max, plain->max);
    EXPECT_EQ(cutting->max, plain->max);
    auto bounded = secondary_axis_scale(model_of(combo(line, {{"customMin", -7}, {"customMax", 60}})));
    EXPECT_LE(bounded->min, -7);
    EXPECT_GE(bounded->max, 60);
}

TEST(SecondaryAxis, NoneWithoutBoundLineSeries) {
    Json doc = combo(Json::array({"L", 3, 20, 47}));
    doc["axes"]["right"]["boundSeries"] = Json::array();
    EXPECT_FALSE(secondary_axis_scale(model_of(doc)));
    // Bound to a bar series: not a secondary line.
    doc["axes"]["right"]["boundSeries"] = Json::array({0});
    EXPECT_FALSE(secondary_axis_scale(model_of(doc)));
}

TEST(SecondaryAxis, CachedStepOfALaidOutChart) {
    // Either orientation: the secondary labels stand beside the plot the
    // layout settled, so the step cached for its length is the one drawn.
    for (const Json& extra : {Json::object(), Json{{"orientation", "horizontal"}}}) {
        SCOPED_TRACE(extra.dump());
        ChartContext c{model_of(combo(Json::array({"L", 3, 20, 47}), Json::object(), extra)), {}};
        std::optional<double>& settled = c.layout_state.secondary_tick_step;
        settled = 20;
        EXPECT_EQ(secondary_axis_scale(c)->step, 20);
        EXPECT_EQ(secondary_axis_scale(c)->max, 60);
        EXPECT_EQ(secondary_axis_scale(c.model)->step, 8);  // the model alone has no settled step
        // An override ignores the cache.
        EXPECT_EQ(compute_secondary_axis_scale(c.model, ScaleOverride{450, 19.19952}, settled)->step, 8);
        cache_secondary_tick_step(c.model, 450, 19.19952, settled);
        EXPECT_EQ(settled, 8);
        // A plot 60 px long holds three labels: floor(47 / 20) = 2 intervals.
        cache_secondary_tick_step(c.model, 60, 19.19952, settled);
        EXPECT_EQ(settled, 20);
    }
    // A chart without a secondary axis leaves the cache alone.
    ChartContext plain{model_of(chart_doc("combo", Json::array({Json::array({"Bars", 1, 2, 3})}))), {}};
    plain.layout_state.secondary_tick_step = 20;
    cache_secondary_tick_step(plain.model, 1000, 1, plain.layout_state.secondary_tick_step);
    EXPECT_EQ(plain.layout_state.secondary_tick_step, 20);
}

struct Measured {
    std::string text;
    double size_px;
    std::string family;
};

TEST(ValueAxisLabelExtent, MeasuresEveryLabelDrawn) {
    std::vector<Measured> seen;
    MeasureWidth measure = [&](std::string_view text, double size, std::string_view family) {
        seen.push_back({std::string(text), size, std::string(family)});
        return 7.0 * static_cast<double>(text.size());
    };
    // Primary range 0..12.5, customTickInterval 2.5 and 0 decimals: the end
    // labels need the step's one decimal.
    Json format{{"mode", "custom"}, {"customFormat", {{"decimalPlaces", 0}, {"forceDecimals", true}}}};
    Json doc = chart_doc("stackedBar", Json::array({Json::array({"A", 12})}),
                         {{"axes", {{"left", {{"labels", {{"customTickInterval", 2.5},
                                                          {"numberFormat", format},
                                                          {"fontSize", 9}}}}}}}});
    const ChartContext c{model_of(doc), {}};
    double w = value_axis_label_extent(c, c.model.axes.sides[Side::Left], AxisScale{{}, 0, 12.5, 0}, secondary_axis_scale(c), measure);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "0.0");
    EXPECT_EQ(seen[1].text, "12.5");
    EXPECT_DOUBLE_EQ(seen[0].size_px, 9 * 1.333);
    EXPECT_EQ(seen[0].family, "Arial");
    EXPECT_EQ(w, 28);
    // The tick step the labels are drawn with decides: a range of 0..0.0005
    // in steps of 0.0001 is labelled "0.0005", not "1"; with a known step
    // every tick between the ends is measured too.
    seen.clear();
    w = value_axis_label_extent(c, c.model.axes.sides[Side::Left], AxisScale{{}, 0, 0.0005, 0.0001}, secondary_axis_scale(c), measure);
    std::vector<std::string> texts;
    for (const Measured& m : seen) texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"0.0000", "0.0005", "0.0001", "0.0002", "0.0003", "0.0004"}));
    EXPECT_EQ(w, 42);
}

TEST(ValueAxisLabelExtent, AMiddleLabelWiderThanTheEndsDecides) {
    // Labels written as short as they go: the ends of 0..1 in steps of 0.25
    // are "$0" and "$1", the middles "$0.25" and "$0.75"; of -5..5 in steps
    // of 2.5 the widest is "-2.5". Measured by the letter, the widest middle
    // label gives the room.
    const MeasureWidth measure = [](std::string_view text, double, std::string_view) {
        return 7.0 * static_cast<double>(text.size());
    };
    const struct {
        const char* prefix;
        double min, max, step;
        double width;
    } cases[] = {
        {"$", 0, 1, 0.25, 35},    // "$0.25"
        {"", -5, 5, 2.5, 28},     // "-2.5"
        {"", 0, 100, 12.5, 28},   // "12.5" beside "100"
        {"", 0, 10, 0, 14},       // no step known: the ends alone ("10")
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.min << ".." << k.max << " by " << k.step);
        Json format{{"mode", "custom"},
                    {"customFormat", {{"decimalPlaces", 0}, {"forceDecimals", false}, {"prefix", k.prefix}}}};
        Json doc = chart_doc("stackedBar", Json::array({Json::array({"A", 1})}),
                             {{"axes", {{"left", {{"labels", {{"numberFormat", format}}}}}}}});
        const ChartContext c{model_of(doc), {}};
        EXPECT_EQ(value_axis_label_extent(c, c.model.axes.sides[Side::Left], AxisScale{{}, k.min, k.max, k.step}, std::nullopt, measure),
                  k.width);
    }
}

TEST(ValueAxisLabelExtent, SecondaryAxisMeasuresItsOwnScale) {
    std::vector<std::string> texts;
    std::vector<double> sizes;
    MeasureWidth measure = [&](std::string_view text, double size, std::string_view) {
        texts.emplace_back(text);
        sizes.push_back(size);
        return NAN;  // a NaN width is ignored
    };
    const ChartContext c{model_of(combo(Json::array({"L", 3, 20, 47}), {{"fontFamily", "Inter"}})), {}};
    EXPECT_EQ(value_axis_label_extent(c, c.model.axes.sides[Side::Right], AxisScale{{}, 0, 999, 0}, secondary_axis_scale(c), measure), 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"48", "0", "8", "16", "24", "32", "40"}));
    EXPECT_DOUBLE_EQ(sizes[0], 12 * 1.333);  // no fontSize: the 12 pt the labels are drawn at
    // Without a secondary scale the right axis measures the primary range.
    Json doc = combo(Json::array({"L", 3, 20, 47}));
    doc["axes"]["right"]["boundSeries"] = Json::array();
    const ChartContext plain{model_of(doc), {}};
    texts.clear();
    value_axis_label_extent(plain, plain.model.axes.sides[Side::Right], AxisScale{{}, -5, 999, 0}, secondary_axis_scale(plain), measure);
    EXPECT_EQ(texts, (std::vector<std::string>{"-5", "999"}));
}

TEST(ValueAxisLabelExtent, ThroughTheBuildsTextMetrics) {
    ChartContext context{model_of(chart_doc("stackedBar", Json::array({Json::array({"A", 1250})}))), {}};
    text::TextMetrics metrics{&context, nullptr, nullptr};
    const AxisOptions& axis = context.model.axes.sides[Side::Left];
    // No recorded widths and no host: the built-in estimate of "1250" at 12 pt.
    const MeasureWidth measure = [&metrics](std::string_view t, double size, std::string_view family) {
        return metrics.measure_width(t, size, family);
    };
    EXPECT_DOUBLE_EQ(value_axis_label_extent(context, axis, AxisScale{{}, 0, 1250, 0}, std::nullopt, measure),
                     text::estimate_text_width("1250", 12 * 1.333, "Arial"));
    EXPECT_EQ(secondary_axis_scale(context), std::nullopt);
}

}  // namespace
}  // namespace kg::chart
