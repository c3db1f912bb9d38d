#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "base/test_files.h"
#include "src-pptx-com-addin/engine/tests/layout_test_support.h"
#include "src-pptx-com-addin/engine/drawing/svg_writer.h"
#include "src-pptx-com-addin/engine/layout/chart_paddings.h"
#include "src-pptx-com-addin/engine/pie/pie_layout.h"
#include "src-pptx-com-addin/engine/pie/pie_slices.h"
#include "src-pptx-com-addin/engine/tests/pie_test_support.h"

namespace kg::chart {
namespace {

using testing::measured_chart_paddings;

using namespace pie_test;

std::vector<DrawElement> pie_elements(const Json& patch, text::TextMeasurer* measurer = nullptr,
                                      const ChartPaddings& paddings = no_paddings()) {
    const ChartContext context = pie_context(patch);
    return layout_pie(metrics_with(context, measurer), paddings);
}

std::vector<std::string> pie_ids_of(const std::vector<DrawElement>& elements) {
    std::vector<std::string> ids;
    for (const DrawElement& e : elements) ids.push_back(e.id);
    return ids;
}

const DrawElement* find_pie_element(const std::vector<DrawElement>& elements, const std::string& id) {
    for (const DrawElement& e : elements)
        if (e.id == id) return &e;
    return nullptr;
}

// The element group of an id: slices, inner data labels, centre label, outside labels with leaders.
int pie_group_of(const std::string& id) {
    if (id.starts_with("slice-")) return 0;
    if (id.starts_with("dataLabel-0-")) return 1;
    if (id.starts_with("pieCenterLabel-")) return 2;
    if (id.starts_with("pieLeader-") || id.starts_with("seriesLabel-")) return 3;
    return 9;
}

void expect_groups_in_order(const std::vector<DrawElement>& elements) {
    for (std::size_t i = 1; i < elements.size(); ++i)
        EXPECT_LE(pie_group_of(elements[i - 1].id), pie_group_of(elements[i].id)) << elements[i - 1].id << " before " << elements[i].id;
    for (const DrawElement& e : elements) {
        EXPECT_NE(pie_group_of(e.id), 9) << e.id;
        EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.width) && std::isfinite(e.height)) << e.id;
    }
}

// A donut with every kind of element: data labels that fit (and one that does
// not), a centre label and series labels.
Json full_donut_patch() {
    return {{"pie", {{"innerRadiusRatio", 0.5}, {"centerLabel", {{"visible", true}, {"caption", "Total"}}}}},
            {"annotations", {{"dataLabels", {{"visible", true}}}}},
            {"seriesData", Json::parse(R"([["Category", "Value"], ["North", 45], ["South", 25], ["East", 15],
                                          ["West", 15], ["Tiny", 0.2]])")}};
}

TEST(PieLayout, DefaultPieAndDonutGiveTheirElementsInOrder) {
    // The default pie: four slices, then each series label, with its leader
    // before it when that is at least 10 px long.
    const std::vector<DrawElement> pie = pie_elements(Json::object());
    expect_groups_in_order(pie);
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < pie.size(); ++i) {
        if (i < 4) {
            EXPECT_EQ(pie[i].id, "slice-" + std::to_string(i));
            EXPECT_EQ(pie[i].kind, ElementKind::Other);
            EXPECT_EQ(pie[i].series, i);
            continue;
        }
        const DrawElement& e = pie[i];
        if (e.id.starts_with("pieLeader-")) {
            EXPECT_EQ(e.kind, ElementKind::Line);
            ASSERT_LT(i + 1, pie.size());
            EXPECT_EQ(pie[i + 1].id, "seriesLabel-" + e.id.substr(10));
            continue;
        }
        EXPECT_EQ(e.kind, ElementKind::DataLabel);
        labels.push_back(e.id + " " + e.text->text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"seriesLabel-0 North", "seriesLabel-1 South", "seriesLabel-2 East",
                                                "seriesLabel-3 West"}));
    EXPECT_TRUE(find_pie_element(pie, "pieLeader-1"));  // South sits below the pie, away from its slice

    // The default donut document is the default pie; with a hole, data labels
    // and a centre label every group appears, in order.
    std::optional<Json> donut_document = default_document_for_type("donut");
    ASSERT_TRUE(donut_document);
    donut_document->merge_patch(full_donut_patch());
    const ChartContext donut_context = context_of(*donut_document);
    const std::vector<DrawElement> donut = layout_pie(metrics_with(donut_context), no_paddings());
    expect_groups_in_order(donut);
    for (const char* id : {"slice-4", "dataLabel-0-0", "pieCenterLabel-headline", "pieCenterLabel-caption", "pieLeader-4",
                           "seriesLabel-4"})
        EXPECT_TRUE(find_pie_element(donut, id)) << id;
    // The tiny slice's data label does not fit inside; it is not drawn there.
    EXPECT_FALSE(find_pie_element(donut, "dataLabel-0-4"));
    const DrawElement* inner = find_pie_element(donut, "dataLabel-0-0");
    ASSERT_TRUE(inner && inner->text);
    EXPECT_EQ(inner->text->text, "45");
    EXPECT_EQ(inner->category, 0u);
    EXPECT_EQ(inner->text->font_color, "#FFFFFF");  // against the dark red first slice
    EXPECT_EQ(find_pie_element(donut, "pieCenterLabel-headline")->text->text, "100");  // 100.2 with no decimals
    EXPECT_EQ(find_pie_element(donut, "seriesLabel-4")->text->text, "Tiny - 0");  // the overflowed value appended
}

TEST(PieLayout, WithinTheSettledChartPaddings) {
    // The padding passes of the chart give the pie its box: inside the chart
    // paddings, the innermost parts of the sides' bands.
    ChartContext context = pie_context({{"canvas", {{"width", 400}, {"height", 400}}},
                                        {"seriesLabels", {{"visible", false}}}});
    const ChartPaddings paddings = measured_chart_paddings(context);
    const std::vector<DrawElement> elements = layout_pie(metrics_with(context), paddings);
    ASSERT_FALSE(elements.empty());
    const Rect box = named_padding_box(400, 400, paddings);
    // Top 8 (the gap where no title is), the other sides 4: a box of 392 x 388
    // around (200, 202), radius 0.45 x 388 = 174.6.
    EXPECT_EQ(box.x, 4);
    EXPECT_EQ(box.y, 8);
    EXPECT_EQ(box.width, 392);
    EXPECT_EQ(box.height, 388);
    EXPECT_NEAR(elements[0].x, 19.05, 1e-9);
    EXPECT_NEAR(elements[0].y, 20.55, 1e-9);
    EXPECT_NEAR(elements[0].width, 261.9, 1e-9);

    // A visible title takes its room above the pie.
    ChartContext titled = pie_context({{"canvas", {{"width", 400}, {"height", 400}}},
                                       {"seriesLabels", {{"visible", false}}},
                                       {"title", {{"visible", true}, {"text", "Sales by region"}}}});
    const ChartPaddings titled_paddings = measured_chart_paddings(titled);
    EXPECT_GT(named_padding_box(400, 400, titled_paddings).y, 20);
    const std::vector<DrawElement> below_title = layout_pie(metrics_with(titled), titled_paddings);
    ASSERT_FALSE(below_title.empty());
    EXPECT_GT(below_title[0].y, elements[0].y);
}

TEST(PieLayout, ArcsAreQuadraticCurvesOfAtMostThirtyDegrees) {
    std::vector<PathCommand> full;
    append_arc(full, 0, 2 * std::numbers::pi, 100, 0, 0);
    ASSERT_EQ(full.size(), 12u);
    for (const PathCommand& c : full) {
        EXPECT_EQ(c.verb, PathVerb::QuadTo);
        EXPECT_NEAR(std::hypot(c.c, c.d), 100, 1e-9);
    }
    EXPECT_NEAR(full.back().c, 0, 1e-9);
    EXPECT_NEAR(full.back().d, -100, 1e-9);

    std::vector<PathCommand> degree;
    append_arc(degree, 0, std::numbers::pi / 180, 100, 10, 20);
    ASSERT_EQ(degree.size(), 1u);

    // Backwards, from 3 o'clock to 12 o'clock: the control point is where the tangents meet.
    std::vector<PathCommand> back;
    append_arc(back, std::numbers::pi / 2, 0, 100, 0, 0);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_NEAR(back.back().c, 0, 1e-9);
    EXPECT_NEAR(back.back().d, -100, 1e-9);
    EXPECT_NEAR(back.back().a, 100 * std::tan(std::numbers::pi / 12), 1e-9);
    EXPECT_NEAR(back.back().b, -100, 1e-9);
}

TEST(PieLayout, ExplodeOutlineAndConnectorOptions) {
    const Json base = {{"canvas", {{"width", 400}, {"height", 400}}},
                       {"seriesData", Json::parse(R"([["", ""], ["a", 1], ["b", 1]])")}};
    const std::vector<DrawElement> plain = pie_elements(base);
    const DrawElement* still = find_pie_element(plain, "slice-1");
    std::vector<DrawElement> kept;
    ASSERT_TRUE(still);

    // Half a unit moves slice 1 (pi to 2 pi, middle at 9 o'clock) 10 px to the left.
    Json exploded = base;
    exploded["pie"]["explode"] = {0, 0.5};
    kept = pie_elements(exploded);
    const DrawElement* moved = find_pie_element(kept, "slice-1");
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->x, still->x - 7.5, 1e-9);
    EXPECT_NEAR(moved->y, still->y, 1e-9);

    const struct {
        Json pie;
        std::optional<double> width;
        std::string colour;
    } outlines[] = {
        {Json::object(), 0.75, "#FFFFFF"},
        {{{"line", {{"width", 0}}}}, std::nullopt, ""},
        {{{"line", {{"width", 2}, {"color", "#00f"}}}}, 1.5, "#0000FF"},
        {{{"seriesStrokeWidths", {3, 3}}, {"overrides", {{"0", {{"strokeWidth", 4}, {"stroke", "black"}}}}}}, 3, "#000000"},
    };
    for (const auto& c : outlines) {
        Json patch = base;
        patch["pie"] = c.pie;
        kept = pie_elements(patch);
        const DrawElement* slice = find_pie_element(kept, "slice-0");
        ASSERT_TRUE(slice);
        EXPECT_EQ(slice->stroke_width, c.width) << c.pie.dump();
        if (c.width) {
            EXPECT_EQ(slice->stroke->color, c.colour) << c.pie.dump();
        } else {
            EXPECT_FALSE(slice->stroke) << c.pie.dump();
        }
    }

    // Hidden connectors: labels without leaders.
    Json hidden = base;
    hidden["seriesLabels"]["connector"] = {{"visible", false}};
    EXPECT_EQ(pie_ids_of(pie_elements(hidden)), (std::vector<std::string>{"slice-0", "slice-1", "seriesLabel-0", "seriesLabel-1"}));

    // A full pie never has a centre label.
    Json centre = base;
    centre["pie"]["centerLabel"] = {{"visible", true}};
    kept = pie_elements(centre);
    for (const DrawElement& e : kept) EXPECT_FALSE(e.id.starts_with("pieCenterLabel-"));
}

// A slice that takes the whole turn is drawn as a circle (a pie) or as two
// circles (a donut's ring), the hole running the other way round: no radius
// joins the centre or the hole to the rim, where its outline would show as a
// seam at 12 o'clock. The other rows are left out of the pie (0, negative).
TEST(PieLayout, AWholeTurnSliceHasNoRadiusEdges) {
    for (const double ratio : {0.0, 0.5}) {
        SCOPED_TRACE(ratio);
        const Json patch = {{"pie", {{"innerRadiusRatio", ratio}}},
                            {"seriesData", Json::parse(R"([["", ""], ["a", 0], ["b", 25], ["c", -3]])")}};
        const std::vector<DrawElement> elements = pie_elements(patch);
        const DrawElement* slice = find_pie_element(elements, "slice-0");
        ASSERT_TRUE(slice && slice->path && slice->stroke);
        EXPECT_FALSE(find_pie_element(elements, "slice-1"));
        const double cx = slice->x + slice->width / 2, cy = slice->y + slice->height / 2;
        const double R = slice->width / 2;
        std::vector<double> radii;
        int moves = 0;
        for (const PathCommand& c : *slice->path) {
            EXPECT_NE(c.verb, PathVerb::LineTo);
            if (c.verb == PathVerb::MoveTo) ++moves;
            if (c.verb == PathVerb::MoveTo) radii.push_back(std::hypot(c.a - cx, c.b - cy));
            if (c.verb == PathVerb::QuadTo) radii.push_back(std::hypot(c.c - cx, c.d - cy));
        }
        EXPECT_EQ(moves, ratio > 0 ? 2 : 1);
        for (const double d : radii) EXPECT_TRUE(std::fabs(d - R) < 1e-6 || std::fabs(d - R * ratio) < 1e-6) << d;
        EXPECT_EQ(slice->path->back().verb, PathVerb::Close);
    }
}

TEST(PieLayout, OverflowingDataLabelsGoOutsideWithoutSeriesLabels) {
    const Json patch = {{"seriesLabels", {{"visible", false}}},
                        {"annotations", {{"dataLabels", {{"visible", true}}}}},
                        {"seriesData", Json::parse(R"([["", ""], ["Big", 99], ["Tiny", 0.5]])")}};
    const std::vector<DrawElement> elements = pie_elements(patch);
    EXPECT_TRUE(find_pie_element(elements, "dataLabel-0-0"));
    EXPECT_FALSE(find_pie_element(elements, "dataLabel-0-1"));
    const DrawElement* outside = find_pie_element(elements, "seriesLabel-1");
    ASSERT_TRUE(outside && outside->text);
    EXPECT_EQ(outside->text->text, "1");  // the value 0.5 in the data labels' format
    EXPECT_FALSE(find_pie_element(elements, "seriesLabel-0"));
}

Json twelve_month_rows() {
    Json rows = Json::array({Json::array({"Category", "Value"})});
    const char* names[] = {"January", "February", "March", "April", "May", "June", "July", "August", "September",
                           "October", "November", "December"};
    for (int i = 0; i < 12; ++i) rows.push_back(Json::array({names[i], 5 + (i * 7) % 11}));
    return rows;
}

bool pie_boxes_overlap(const DrawElement& a, const DrawElement& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(PieLayout, TwelveSliceLabelsDoNotOverlapOnASide) {
    const Json rows = twelve_month_rows();
    for (const Json& pie : {Json::object(), Json{{"innerRadiusRatio", 0.5}, {"explode", {0, 1, 0, 0, 0, 0, 0, 0.5}}}}) {
        const std::vector<DrawElement> elements = pie_elements({{"seriesData", rows}, {"pie", pie}});
        std::vector<const DrawElement*> labels;
        for (const DrawElement& e : elements)
            if (e.id.starts_with("seriesLabel-")) labels.push_back(&e);
        ASSERT_EQ(labels.size(), 12u);
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                if (labels[i]->text->align == labels[j]->text->align) {
                    EXPECT_FALSE(pie_boxes_overlap(*labels[i], *labels[j])) << labels[i]->id << " / " << labels[j]->id;
                }
    }
}

TEST(PieLayout, HostileDocumentsStayFinite) {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/pie/hostile-documents.json");
    ASSERT_TRUE(in);
    const Json cases = Json::parse(in);
    ASSERT_TRUE(cases.is_array());
    for (const Json& patch : cases) {
        Json document = pie_document(patch);
        // Rows generated here keep the fixture small: many slices with long
        // names (a thousand take seconds here; see bench/engine-pie).
        if (patch.contains("x-many-slices")) {
            Json rows = Json::array({Json::array({"", ""})});
            for (int i = 0; i < 150; ++i) rows.push_back(Json::array({std::string(200, 'W') + std::to_string(i), 1 + i % 3}));
            document["seriesData"] = rows;
        }
        const ChartContext context = context_of(document);
        const std::vector<DrawElement> elements = layout_pie(metrics_with(context), no_paddings());
        EXPECT_FALSE(elements.empty() && patch.contains("x-many-slices"));
        for (const DrawElement& e : elements) {
            EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.width) && std::isfinite(e.height))
                << patch.dump() << " " << e.id;
            if (!e.path) continue;
            for (const PathCommand& c : *e.path) {
                EXPECT_TRUE(std::isfinite(c.a) && std::isfinite(c.b) && std::isfinite(c.c) && std::isfinite(c.d))
                    << patch.dump() << " " << e.id;
            }
        }
    }
}

// Writes the default pie, a full donut and a twelve-slice donut as SVG pictures for people to look
// at in KG_PIE_SVG_DIR; without it they go to a folder of the run's own, taken away at the end.
TEST(PieLayout, DefaultPieAndDonutDrawToSvg) {
    const char* dir_env = std::getenv("KG_PIE_SVG_DIR");
    const kg::test_files::TempFolder own("kg-pie-svg");
    const std::filesystem::path dir = dir_env ? std::filesystem::path(dir_env) : own.path();
    const struct {
        const char* name;
        Json patch;
    } pictures[] = {{"pie-default.svg", Json::object()},
                    {"pie-donut.svg", full_donut_patch()},
                    {"pie-titled.svg", {{"title", {{"visible", true}, {"text", "Sales by region"}}}}},
                    {"pie-twelve.svg", {{"seriesData", twelve_month_rows()},
                                        {"legend", {{"colors", {"#1E90FF", "#FF4500", "#FFD700", "#ADFF2F"}}}},
                                        {"pie", {{"innerRadiusRatio", 0.4}, {"explode", {0, 1, 0, 0, 0, 0, 0, 0.5}}}}}}};
    for (const auto& picture : pictures) {
        ChartContext context = pie_context(picture.patch);
        const ChartPaddings paddings = measured_chart_paddings(context);
        ChartDrawing drawing = ChartDrawing::make("chart", "test", 600, 337.5);
        drawing.elements = layout_pie(metrics_with(context), paddings);
        const std::string svg = drawing_to_svg(drawing);
        EXPECT_NE(svg.find("<path"), std::string::npos);
        std::ofstream(dir / picture.name) << svg;
    }
}

}  // namespace
}  // namespace kg::chart
