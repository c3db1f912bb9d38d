// The furniture and series stage over a drawing, and hostile documents
// through every series builder.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/axis/value_axis_layout.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/series/area_series.h"
#include "src-pptx-com-addin/engine/series/axis_break_marks.h"
#include "src-pptx-com-addin/engine/series/axis_lines.h"
#include "src-pptx-com-addin/engine/series/line_series.h"
#include "src-pptx-com-addin/engine/series/series_stage.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"

namespace kg::chart {
namespace {

// Lays out the value axis and sets the plot by hand, so a test controls the pixel rectangle. The
// context has to be assigned first, because the axis layout reads layout.context.model, and
// settle_value_scales comes last, once the scale and the plot paddings are filled in.
ChartLayout stage_layout(const Json& doc, const Rect& plot = {50, 20, 400, 200}) {
    ChartLayout layout;
    layout.edit_context() = test::context_of(doc);
    layout.paddings.value_scale = layout_value_axis_with_breaks(layout.context.model, false, 0);
    layout.paddings.plot_left = plot.x;
    layout.paddings.plot_top = plot.y;
    layout.paddings.plot_width = plot.width;
    layout.paddings.plot_height = plot.height;
    settle_value_scales(layout);
    return layout;
}

// Ids come out in drawing order, so one comparison checks both which elements exist and where they
// sit in the stack.
std::vector<std::string> stage_ids(const std::vector<DrawElement>& elements) {
    std::vector<std::string> ids;
    for (const DrawElement& e : elements) ids.push_back(e.id);
    return ids;
}

// Fills in only what the ordering test needs: the kind, which separates labels from other
// elements, and the id, which stage_ids reports. Position and size keep their defaults.
DrawElement stage_element(ElementKind kind, std::string id) {
    DrawElement e;
    e.kind = kind;
    e.id = std::move(id);
    return e;
}

// Pie slices and series go in before the first label already in the drawing, so labels paint over
// them. The axis lines and the size key follow everything that was there, with the right axis line
// last.
TEST(SeriesStage, OrderAroundTheLabels) {
    const Json axes{{"axes",
                     {{"left", {{"id", "primaryRange"}, {"visible", true}}},
                      {"bottom", {{"id", "domain"}, {"visible", true}}},
                      {"right", {{"id", "primaryRange"}, {"visible", true}}}}},
                    {"line", {{"curveType", "linear"}}}};
    const ChartLayout layout = stage_layout(test::category_doc("line", test::numbered_labels(2), {{"A", 1, 2}}, axes));
    const text::TextMetrics metrics{&layout.context, nullptr, nullptr};
    // One plain element followed by two kinds of label, so the expected list shows the insertion
    // point at the first label rather than at either end of the drawing.
    std::vector<DrawElement> drawing{stage_element(ElementKind::Other, "frame"),
                                     stage_element(ElementKind::DataLabel, "dataLabel-0-0"),
                                     stage_element(ElementKind::AxisLabel, "axisLabel-bottom-0")};
    SeriesStageParts parts;
    parts.size_key.push_back(stage_element(ElementKind::Other, "sizeKey"));
    parts.pie.push_back(stage_element(ElementKind::Other, "pieSlice-0"));
    append_furniture_and_series(drawing, layout, metrics, std::move(parts));
    EXPECT_EQ(stage_ids(drawing),
              (std::vector<std::string>{"frame", "pieSlice-0", "line-0", "dataLabel-0-0", "axisLabel-bottom-0",
                                        "axisLine-left", "axisLine-bottom", "sizeKey", "axisLine-right"}));

    // Horizontal charts: no size key, pie or right axis in this stage.
    Json horizontal = axes;
    horizontal["orientation"] = "horizontal";
    // The axis ids swap with the orientation: categories run along the left side and values along
    // the bottom. The right axis stays visible in the document, so its missing line is due to the
    // orientation.
    horizontal["axes"]["left"]["id"] = "domain";
    horizontal["axes"]["bottom"]["id"] = "primaryRange";
    const ChartLayout across =
        stage_layout(test::category_doc("stackedArea", test::numbered_labels(2), {{"A", 1, 2}}, horizontal));
    // A total label also marks the insertion point: the area and its outline land before it, the
    // axis lines after it.
    std::vector<DrawElement> bars{stage_element(ElementKind::TotalLabel, "totalLabel-0")};
    SeriesStageParts unused;
    unused.size_key.push_back(stage_element(ElementKind::Other, "sizeKey"));
    append_furniture_and_series(bars, across, metrics, std::move(unused));
    EXPECT_EQ(stage_ids(bars), (std::vector<std::string>{"area-0", "areaLine-0-0", "totalLabel-0", "axisLine-left",
                                                         "axisLine-bottom"}));
}

// Reads from the directory compiled in as KG_TEST_DATA_DIR. A parse failure is recorded but does
// not stop the test: the caller gets an empty object, so a failed result is never dereferenced.
Json read_series_fixture(const std::string& name) {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/series/" + name);
    std::stringstream text;
    text << in.rdbuf();
    auto doc = parse_json(text.str());
    EXPECT_TRUE(doc.ok());
    return doc.ok() ? *doc : Json::object();
}

// Checks position, size, path coordinates, dashes and stroke width. Optional members that are
// absent pass. The four numbers of a path command are tested whatever the command is, so unused
// ones must be finite as well.
bool element_finite(const DrawElement& e) {
    bool ok = std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.width) && std::isfinite(e.height);
    if (e.path)
        for (const PathCommand& c : *e.path)
            ok = ok && std::isfinite(c.a) && std::isfinite(c.b) && std::isfinite(c.c) && std::isfinite(c.d);
    if (e.dash)
        for (double d : *e.dash) ok = ok && std::isfinite(d);
    return ok && (!e.stroke_width || std::isfinite(*e.stroke_width));
}

// Runs three chart types with four curves each, twelve layouts in all. The checks are expectations
// rather than assertions, so one bad combination does not hide the others; the messages name type,
// curve and element.
TEST(SeriesStage, HostileDocumentStaysBoundedAndFinite) {
    // Extreme canvas, values, curve parameters, widths and tick lengths, and
    // more axis breaks than an axis takes.
    const Json fixture = read_series_fixture("hostile-series.json");
    for (const char* type : {"line", "stackedArea", "clusteredBar"}) {
        for (const char* curve : {"catmullRom", "cardinal", "monotone", "basis"}) {
            Json doc = fixture;
            doc["chartType"] = type;
            doc["line"]["curveType"] = curve;
            doc["area"]["curveType"] = curve;
            // A side of 1e100 is finite, but the product of four such lengths is beyond the range
            // of a double, so geometry that multiplies sizes freely would show up as infinity
            // below.
            const ChartLayout layout = stage_layout(doc, Rect{10, 10, 1e100, 1e100});
            EXPECT_LE(layout.value_scale.breaks.size(), kMaxAxisBreaks);
            const Rect plot = layout.plot_frame();
            // The builders are called directly instead of through append_furniture_and_series, so
            // each one meets every chart type, including those it is not meant for.
            std::vector<DrawElement> all = build_line_series(layout.context, layout.value_scale, layout.secondary_axis(), plot);
            for (auto& e : build_area_series(layout.context, layout.value_scale, plot)) all.push_back(std::move(e));
            AxisBreakMarks marks = build_axis_break_marks(layout.context, layout.value_scale, plot, true);
            for (auto& e : marks.body) all.push_back(std::move(e));
            for (auto& e : marks.axis) all.push_back(std::move(e));
            for (auto& e : build_axis_lines(layout)) all.push_back(std::move(e));

            // The limit covers the output of all builders together for one combination; the length
            // of a single path is bounded separately below.
            EXPECT_LE(all.size(), 5000u) << type << " " << curve;
            for (const DrawElement& e : all) {
                EXPECT_TRUE(element_finite(e)) << type << " " << curve << " " << e.id;
                if (e.path) {
                    EXPECT_LE(e.path->size(), 8100u) << type << " " << curve << " " << e.id;
                }
            }
        }
    }
}

}  // namespace
}  // namespace kg::chart
