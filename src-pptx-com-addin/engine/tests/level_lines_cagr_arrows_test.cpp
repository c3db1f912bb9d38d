// CAGR arrows drawn on a hand-made layout: plot 800 x 500 at (100, 50) on a
// 1000 x 600 canvas with 100 px side bands, value axis 0..200 (value v at
// y = 550 - 2.5 v), four stacked categories centred at 200 + 200 i, so the
// category pitch is 200 px.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/level_lines/cagr_arrow_layout.h"
#include "src-pptx-com-addin/engine/tests/fixed_plot_layout.h"

namespace kg::chart {
namespace {

using CagrChart = test::FixedPlotChart;

// Makes a one-series stacked document, so a column's total is just its value in totals, and fills
// the layout by hand. The chart is returned on the heap because its metrics keep a pointer to its
// own layout.context, whose address has to stay the same after the return.
std::unique_ptr<CagrChart> cagr_chart(Json totals, Json cagrs, Json extra = Json::object()) {
    Json row = Json::array({"A"});
    for (const Json& v : totals) row.push_back(v);
    Json doc = test::category_doc("stackedBar", test::numbered_labels(totals.size()), {row}, std::move(extra));
    doc["canvas"] = {{"width", 1000}, {"height", 600}};
    doc["annotations"]["cagrs"] = std::move(cagrs);
    auto chart = std::make_unique<CagrChart>(CagrChart{ChartLayout{test::context_of(doc)}, {}});
    ChartLayout& layout = chart->layout;
    test::fix_plot_layout(layout, 0, 200, 50);
    // Every category gets an entry on both sides, with 0 on the side its value does not reach: 121
    // gives 121 and 0. A total that is not a number counts as 0.
    for (const Json& v : totals) {
        const double value = v.is_number() ? v.get<double>() : 0;
        layout.paddings.stack_totals.positive.push_back(value >= 0 ? value : 0);
        layout.paddings.stack_totals.negative.push_back(value < 0 ? value : 0);
    }
    layout.paddings.value_scale = layout.value_scale;
    chart->metrics = text::TextMetrics{&layout.context, nullptr, nullptr};
    return chart;
}

std::vector<annotations::AnnotationShape> cagrs_of(const CagrChart& chart) {
    const auto context = build_annotation_context(chart.layout, chart.metrics);
    EXPECT_TRUE(context);
    return context ? layout_cagr_arrows(*context) : std::vector<annotations::AnnotationShape>{};
}

// The merge comes last, so extra can replace start and end, and a null in it removes the key.
Json cagr_entry(double start, double end, Json extra = Json::object()) {
    Json entry = {{"start", start}, {"end", end}};
    entry.merge_patch(extra);
    return entry;
}

// Finds an element by its full id, for example annotation-g-line for key g and name line. The
// result refers into shape, so the shapes have to outlive it.
const DrawElement& cagr_element(const annotations::AnnotationShape& shape, const std::string& name) {
    for (const DrawElement& e : shape.elements) {
        if (e.id == "annotation-" + shape.key + "-" + name) return e;
    }
    static const DrawElement none;
    ADD_FAILURE() << "no element " << name;
    return none;
}

// Element geometry is in points and the expected numbers are in pixels, at 0.75 pt per px: 150 pt
// is 200 px. Only a and b are converted, which covers move and line commands.
PathCommand cagr_px(PathCommand c) {
    c.a /= 0.75;
    c.b /= 0.75;
    return c;
}

// The limit is 30 degrees: over 200 px the ends may differ by 200 x tan 30 = 115.47. The end
// farther out along the value axis stays and the other is brought to that distance, so a start at
// 400 against an end at 100 becomes 215.47. Vertically, farther out is the smaller number,
// horizontally the larger.
TEST(CagrArrowLayout, SlopeLimitRaisesTheLowerEnd) {
    struct Case {
        double e, f, h;
        bool horizontal;
        double limited_e, limited_f;
    } cases[] = {
        {400, 100, 200, false, 100 + 115.47005383792515, 100},  // steep rise: the start comes up
        {100, 400, 200, false, 100, 100 + 115.47005383792515},  // steep fall: the end comes up
        {400, 100, -200, false, 100 + 115.47005383792515, 100}, // start after end: the same rule
        {300, 250, 200, false, 300, 250},                       // flat enough
        {100, 400, 200, true, 400 - 115.47005383792515, 400},   // horizontal: the start moves right
        {400, 100, 200, true, 400, 400 - 115.47005383792515},   // and the end likewise
    };
    for (const Case& c : cases) {
        const auto [e, f] = limit_cagr_slope(c.e, c.f, c.h, c.horizontal);
        EXPECT_DOUBLE_EQ(e, c.limited_e) << c.e << " " << c.f << " " << c.horizontal;
        EXPECT_DOUBLE_EQ(f, c.limited_f) << c.e << " " << c.f << " " << c.horizontal;
    }
}

// The rate spans end - start periods: 100 to 121 over two gives sqrt(1.21) - 1 = 10 %. An arrow
// from a column to itself has no period, yet it still gets a shape, with N/M as its text.
TEST(CagrArrowLayout, ArrowBetweenTwoTotalsWithTheRateAtItsMiddle) {
    const auto chart = cagr_chart({100, 50, 121, 10}, {{"g", cagr_entry(0, 2)}, {"same", cagr_entry(1, 1)}});
    const auto shapes = cagrs_of(*chart);
    ASSERT_EQ(shapes.size(), 2u);
    const auto& shape = shapes[0];
    EXPECT_EQ(cagr_element(shape, "text-percentage").text->text, "+10%");
    EXPECT_EQ(cagr_element(shapes[1], "text-percentage").text->text, "N/M");
    // From (200, 300) to (600, 247.5); lw 1.5 stops the line 5.3454 px short.
    const auto& line = *cagr_element(shape, "line").path;
    EXPECT_EQ(cagr_px(line[0]), PathCommand::move_to(200, 300));
    const double length = std::hypot(400, -52.5);
    // The line is shortened along its own direction, so x loses only the share 400 / 403.43 of the
    // 5.3454 px, while the head's tip keeps the exact end.
    EXPECT_NEAR(cagr_px(line[1]).a, 600 - 5.3454 * 400 / length, 1e-9);
    EXPECT_EQ(cagr_px((*cagr_element(shape, "head").path)[0]), PathCommand::move_to(600, 247.5));
    const DrawElement& pill = cagr_element(shape, "pill");
    EXPECT_NEAR((pill.x + pill.width / 2) / 0.75, 400, 1e-9);

    ASSERT_EQ(shape.handles.size(), 5u);
    const std::vector<std::string_view> kinds = {"arrow_end", "arrow_end", "cagr_end", "cagr_end", "cagr_both"};
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(annotations::annotation_handle_kind_name_for_tests(shape.handles[i].kind), kinds[i]);
    EXPECT_EQ(shape.handles[0].kind, (annotations::AnnotationHandleKind{annotations::ArrowEndHandle{0, {}, 2, {}, true, true}}));
    // The end handles stand 10 px outside the arrow, at 200 - 10 and 600 + 10. The one for both
    // ends sits a quarter of the way along, at 200 + 400 / 4.
    EXPECT_EQ((std::pair{shape.handles[2].x, shape.handles[2].y}), (std::pair{190.0, 300.0}));
    EXPECT_EQ((std::pair{shape.handles[3].x, shape.handles[3].y}), (std::pair{610.0, 247.5}));
    EXPECT_EQ((std::pair{shape.handles[4].x, shape.handles[4].y}), (std::pair{300.0, 300 - 52.5 / 4}));
}

TEST(CagrArrowLayout, EndsClearTallerColumnsAndFollowTheirOffsets) {
    const auto chart = cagr_chart({100, 180, 121, 190},
                                  {{"over", cagr_entry(0, 2)},
                                   {"steep", cagr_entry(2, 3, {{"startYOffset", -1000}, {"endYOffset", 1000}})}});
    const auto shapes = cagrs_of(*chart);
    ASSERT_EQ(shapes.size(), 2u);
    // Column 1 (180) stands at y 100: both ends rise to it.
    const auto& over = *cagr_element(shapes[0], "line").path;
    EXPECT_DOUBLE_EQ(cagr_px(over[0]).b, 100);
    EXPECT_EQ(shapes[0].handles[4].kind, (annotations::AnnotationHandleKind{annotations::CagrBothHandle{100, 100, 0, 0}}));
    // 121 (y 247.5) to 190 (y 75) over 200 px is steeper than 30 degrees: the
    // start rises to 75 + 115.47; its offset -1000 stops at y 10, the end's
    // +1000 at 50 px below it.
    const auto& steep = shapes[1].handles;
    // The handle keeps the base after the slope limit and the offset as entered. Only the drawn
    // position is held to the canvas: 190.47 - 1000 would be -809.53, and y is 10.
    EXPECT_EQ(steep[2].kind, (annotations::AnnotationHandleKind{annotations::CagrEndHandle{75 + 115.47005383792515, -1000, true}}));
    EXPECT_DOUBLE_EQ(steep[2].y, 10);
    EXPECT_DOUBLE_EQ(steep[3].y, 125);
}

// far and neg name columns that do not exist and text has a string for its start, so none of them
// may give a shape. huge may be drawn, but then its coordinates have to be finite; 1e308 at 2.5 px
// per unit is already beyond the range of a double.
TEST(CagrArrowLayout, UnusableEntriesAreSkippedWithoutNonFiniteGeometry) {
    const Json cagrs = {{"far", cagr_entry(0, 99)}, {"neg", cagr_entry(-1, 2)}, {"text", {{"start", "0"}, {"end", 1}}},
                        {"huge", cagr_entry(0, 1, {{"startYOffset", 1e308}, {"lineWidth", 1e300}})}};
    const auto chart = cagr_chart({1e308, 1e308, 5, 5}, cagrs);
    for (const auto& shape : cagrs_of(*chart)) {
        EXPECT_EQ(shape.key, "huge");
        for (const DrawElement& e : shape.elements) {
            EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.width) && std::isfinite(e.height)) << e.id;
        }
        for (const auto& h : shape.handles) EXPECT_TRUE(std::isfinite(h.x) && std::isfinite(h.y));
    }
}

}  // namespace
}  // namespace kg::chart
