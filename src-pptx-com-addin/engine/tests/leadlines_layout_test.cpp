// Leadlines of line-series data labels drawn after the labels are placed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/category/line_points.h"
#include "src-pptx-com-addin/engine/leadlines/label_request.h"
#include "src-pptx-com-addin/engine/leadlines/layout_leadlines.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart {
namespace {

// Two line series over three categories; values 0..10 over a 400 x 100 plot.
ChartContext line_context(const Json& extra = Json::object()) {
    Json doc = {{"chartType", "line"},
                {"canvas", {{"width", 600}, {"height", 300}}},
                {"seriesData", Json::array({Json::array({"", "C0", "C1", "C2"}), Json::array({"A", 1, 2, 3}),
                                            Json::array({"B", 4, 5, 6})})}};
    doc.merge_patch(extra);
    auto model = build_chart_model(doc);
    EXPECT_TRUE(model);
    return ChartContext{std::move(*model), {}};
}

AxisScale leadline_scale_0_10() {
    AxisScale scale;
    scale.min = 0;
    scale.max = 10;
    scale.step = 1;
    return scale;
}

constexpr Rect kPlotLayout{0, 0, 400, 100};

LabelPoint anchor_of(const ChartContext& ctx, std::size_t series, std::size_t category) {
    const std::optional<AxisScale> secondary = secondary_axis_scale(ctx);
    for (const auto& s : line_series_points(ctx, leadline_scale_0_10(), secondary ? &*secondary : nullptr, kPlotLayout)) {
        if (s.series != series) continue;
        for (const auto& p : s.points) {
            if (p.category == category) return {p.x, p.y};
        }
    }
    ADD_FAILURE() << "no point " << series << "/" << category;
    return {};
}

// A data label without text whose centre is (cx, cy) pixels, w x h pixels.
DrawElement leadline_label(std::uint32_t series, std::uint32_t category, double cx, double cy, double w = 20,
                  double h = 10) {
    DrawElement e;
    e.id = "dataLabel-" + std::to_string(category) + "-" + std::to_string(series);
    e.kind = ElementKind::DataLabel;
    e.series = series;
    e.category = category;
    e.x = (cx - w / 2) * 0.75;
    e.y = (cy - h / 2) * 0.75;
    e.width = w * 0.75;
    e.height = h * 0.75;
    return e;
}

std::vector<DrawElement> leadlines(const ChartContext& ctx, const std::vector<DrawElement>& elements) {
    const text::TextMetrics metrics{&ctx, nullptr, nullptr};
    const std::optional<AxisScale> secondary = secondary_axis_scale(ctx);
    return layout_leadlines(ctx, leadline_scale_0_10(), secondary ? &*secondary : nullptr, kPlotLayout, elements,
                            metrics);
}

Json leadline_options(Json options) { return {{"annotations", {{"dataLabels", {{"leadline", std::move(options)}}}}}}; }

// A label 60 px above point (series 0, category 1).
std::vector<DrawElement> label_above(const ChartContext& ctx) {
    const LabelPoint a = anchor_of(ctx, 0, 1);
    return {leadline_label(0, 1, a.x, a.y - 60)};
}

TEST(LeadlinesLayout, LabelAbovePoint) {
    const ChartContext ctx = line_context();
    const LabelPoint a = anchor_of(ctx, 0, 1);
    const auto lines = leadlines(ctx, label_above(ctx));
    ASSERT_EQ(lines.size(), 1u);
    const DrawElement& line = lines[0];
    EXPECT_EQ(line.id, "leadline-1-0");
    EXPECT_EQ(line.kind, ElementKind::Line);
    EXPECT_EQ(line.series, 0u);
    EXPECT_EQ(line.category, 1u);
    // Leaves the label's bottom (5 px below its centre), elbow 12 px further
    // down, ends on the top of the default 5 px marker square.
    using P = PathCommand;
    EXPECT_EQ(line.path, (std::vector<P>{P::move_to(a.x * 0.75, (a.y - 55) * 0.75),
                                         P::line_to(a.x * 0.75, (a.y - 43) * 0.75),
                                         P::line_to(a.x * 0.75, (a.y - 5) * 0.75)}));
    EXPECT_EQ(line.stroke, (PaletteColor{"#757575", 0, 0}));
}

TEST(LeadlinesLayout, SwitchedOff) {
    struct Case { Json options; std::size_t lines; };
    const Case cases[] = {
        {{{"enabled", false}}, 0},
        {{{"mode", "never"}}, 0},
        {{{"enabled", "false"}}, 1},  // only the boolean switches off
        {{{"enabled", 0}}, 1},
        {{{"mode", "sometimes"}}, 1},
        {{{"minLength", 80}}, 0},
    };
    for (const Case& c : cases) {
        const ChartContext ctx = line_context(leadline_options(c.options));
        EXPECT_EQ(leadlines(ctx, label_above(ctx)).size(), c.lines) << c.options;
    }
}

TEST(LeadlinesLayout, LabelNearItsPoint) {
    struct Case { const char* name; Json options; Json line; double dx, dy; std::size_t lines; };
    const Case cases[] = {
        // Within 0.5 px of the point: never a line.
        {"on the point", Json::object(), Json::object(), 0.3, 0.3, 0},
        {"on the point, always", {{"mode", "always"}, {"minLength", 0}}, Json::object(), 0.3, 0.3, 0},
        // Inside the default 5 px marker square.
        {"in the marker square", Json::object(), Json::object(), 4, 4, 0},
        {"in the square, always", {{"mode", "always"}, {"minLength", 0}}, Json::object(), 4, 4, 1},
        {"in the square, always, too short", {{"mode", "always"}}, Json::object(), 4, 4, 0},
        // A drawn marker of radius 8 widens the square, one of radius 1 counts as 2.
        {"radius 8", {{"minLength", 0}}, {{"drawPoints", true}, {"pointMarker", {{"radius", 8}}}}, 7, 0, 0},
        {"radius 1", {{"minLength", 0}}, {{"drawPoints", true}, {"pointMarker", {{"radius", 1}}}}, 3, 0, 1},
        {"hidden marker", {{"minLength", 0}}, {{"pointMarker", {{"radius", 1}}}}, 3, 0, 0},
    };
    for (const Case& c : cases) {
        Json extra = leadline_options(c.options);
        extra["line"] = c.line;
        const ChartContext ctx = line_context(extra);
        const LabelPoint a = anchor_of(ctx, 1, 2);
        EXPECT_EQ(leadlines(ctx, {leadline_label(1, 2, a.x + c.dx, a.y + c.dy)}).size(), c.lines) << c.name;
    }
}

TEST(LeadlinesLayout, MinimumLengthFromMarkerEdge) {
    // Label to the right: the line ends on the right side of the 5 px square.
    for (const auto& [gap, lines] : {std::pair{17.0, 0u}, std::pair{18.0, 1u}}) {
        const ChartContext ctx = line_context();
        const LabelPoint a = anchor_of(ctx, 0, 0);
        const auto result = leadlines(ctx, {leadline_label(0, 0, a.x + 5 + 10 + gap, a.y)});
        ASSERT_EQ(result.size(), lines) << gap;
        if (lines) {
            EXPECT_EQ(result[0].path->back(), PathCommand::line_to((a.x + 5) * 0.75, a.y * 0.75));
        }
    }
}

TEST(LeadlinesLayout, AttachTo) {
    for (const char* attach : {"anchor", "geometry", "point"}) {
        const ChartContext ctx = line_context(leadline_options({{"attachTo", attach}}));
        const LabelPoint a = anchor_of(ctx, 0, 1);
        const auto lines = leadlines(ctx, label_above(ctx));
        ASSERT_EQ(lines.size(), 1u) << attach;
        const double end_y = std::string(attach) == "anchor" ? a.y : a.y - 5;
        EXPECT_EQ(lines[0].path->back(), PathCommand::line_to(a.x * 0.75, end_y * 0.75)) << attach;
    }
}

TEST(LeadlinesLayout, WhichLabelBelongsToAPoint) {
    const ChartContext ctx = line_context();
    const LabelPoint a = anchor_of(ctx, 0, 1);
    DrawElement hidden = leadline_label(0, 1, a.x - 80, a.y);
    hidden.visible = 0;
    DrawElement total = leadline_label(0, 1, a.x - 80, a.y);
    total.kind = ElementKind::TotalLabel;
    // The first shown data label wins; a later one on its point is not looked at.
    const auto lines = leadlines(ctx, {hidden, total, leadline_label(0, 1, a.x, a.y - 60), leadline_label(0, 1, a.x + 80, a.y)});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].path->front().b, (a.y - 55) * 0.75);

    // Lines come in series order, then point order, whatever the label order.
    const LabelPoint b = anchor_of(ctx, 1, 0);
    const LabelPoint c = anchor_of(ctx, 0, 2);
    const auto ordered = leadlines(ctx, {leadline_label(1, 0, b.x, b.y + 60), leadline_label(0, 2, c.x, c.y - 60),
                                         leadline_label(0, 1, a.x, a.y - 60), leadline_label(7, 0, 0, 0)});
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered[0].id, "leadline-1-0");
    EXPECT_EQ(ordered[1].id, "leadline-2-0");
    EXPECT_EQ(ordered[2].id, "leadline-0-1");

    // A series hidden by seriesVisibility has no points and no lines.
    const ChartContext hidden_series = line_context({{"seriesVisibility", {{"overrides", {{"0", false}}}}}});
    EXPECT_TRUE(leadlines(hidden_series, label_above(ctx)).empty());
}

TEST(LeadlinesLayout, TextLabelPoint) {
    Json extra = leadline_options({{"minLength", 0}});
    extra["line"] = {{"drawPoints", true}};
    ChartContext ctx = line_context(extra);
    const LabelPoint a = anchor_of(ctx, 0, 1);
    // A text label whose top is 60 px above the point.
    DrawElement e = leadline_label(0, 1, a.x, a.y - 60 + 5);
    e.text = TextStyle{};
    e.text->text = "12";
    e.text->font_size = 9;  // 12 px

    struct Case { std::optional<double> font_size; std::optional<std::pair<std::string, double>> recorded; double y; };
    const double top = a.y - 60;
    const Case cases[] = {
        // round(0.905 x 12) - 0.519 x 12 / 2
        {9, std::nullopt, top + 11 - 0.519 * 12 / 2},
        // 11 pt when the size is absent: round(13.27) - 0.519 x 14.67 / 2
        {std::nullopt, std::nullopt, top + 13 - 0.519 * 14.666666666666666 / 2},
        {9, std::pair{std::string("LineChartRenderer"), 4.0}, top - 4},
        {9, std::pair{std::string("ComboChartRenderer"), 2.0}, top - 2},
        {9, std::pair{std::string("ScatterRenderer"), 2.0}, top + 11 - 0.519 * 12 / 2},
    };
    for (const Case& c : cases) {
        ctx.text_boxes.label_boxes.clear();
        if (c.recorded) ctx.text_boxes.label_boxes[{c.recorded->first, "12"}] = c.recorded->second;
        e.text->font_size = c.font_size;
        const auto lines = leadlines(ctx, {e});
        ASSERT_EQ(lines.size(), 1u);
        // The label point is above the point: the line leaves its bottom side.
        EXPECT_DOUBLE_EQ(lines[0].path->front().b, (c.y + 5) * 0.75) << c.y;
    }
}

}  // namespace
}  // namespace kg::chart
