// Every cartesian default document settles with a non-empty plot rectangle,
// and the layout report draws everything inside it: one picture over the
// settled plot.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/layout/cartesian_layout.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/report/document_layout_json.h"
#include "src-pptx-com-addin/engine/report/plot_layout_json.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {
namespace {

// Each default type goes through the whole padding calculation. Types with no layout and pie-like
// ones drop out before the checks, so the rest can rely on cartesian paddings being there.
TEST(LayoutDefaultDocuments, EveryCartesianDefaultSettles) {
    // Counts the documents that reach the end of the loop body. The skip below is silent, so
    // without this count the test would still pass if every layout came back empty.
    int laid_out = 0;
    for (std::string_view type : default_document_type_names()) {
        std::optional<ChartDocument> doc = default_document_for_type(type);
        ASSERT_TRUE(doc) << type;
        const std::optional<ChartLayout> layout = layout_with_estimates(*doc);
        // The order matters: the layout is dereferenced only after it is known to exist. Neither
        // case is a failure, since a pie-like chart has no value axis to make room for.
        if (!layout || layout->context.model.pie_like) continue;
        const ChartPaddings& p = layout->paddings;
        // The number of passes goes into the message, so that a layout that did not settle can be
        // told apart from one that stopped early.
        EXPECT_TRUE(p.settled) << type << ": " << p.passes_computed << " passes";
        EXPECT_GT(p.plot_width, 0) << type;
        EXPECT_GT(p.plot_height, 0) << type;
        EXPECT_GE(p.plot_left, 0) << type;
        EXPECT_GE(p.plot_top, 0) << type;
        // One record is kept per computed pass, so the list and the counter must grow together.
        EXPECT_EQ(p.passes.size(), p.passes_computed) << type;
        ++laid_out;
    }
    // A lower bound, not an exact count: a new default type does not break the test, but a change
    // that makes many types drop out of the loop does.
    EXPECT_GE(laid_out, 10);
}

// Builds the model straight from the document and asks for the plot's JSON alone, without the full
// report that the last test of this file reads.
TEST(LayoutDefaultDocuments, JsonOfThePlot) {
    std::optional<ChartDocument> doc = default_document_for_type("stackedBar");
    std::optional<ChartModel> model = build_chart_model(*doc);
    const std::optional<Json> plot = plot_layout_json(*model);
    // An assertion that stops the test, because the lines after it dereference the result.
    ASSERT_TRUE(plot);
    EXPECT_TRUE((*plot)["settled"].get<bool>());
    EXPECT_GT((*plot)["rect"]["width"].get<double>(), 0);
    EXPECT_TRUE((*plot)["paddings"]["left"]["parts"].is_array());
    EXPECT_TRUE((*plot)["unservedRequests"].empty());
    // The default legend docks at the left: its measured width is in the band.
    double legend = 0;
    // When no part is named "legend" the amount stays 0, so the comparison with 40 below fails for
    // a missing part as well as for one that is too narrow.
    for (const Json& part : (*plot)["paddings"]["left"]["parts"])
        if (part["name"] == "legend") legend = part["amount"].get<double>();
    EXPECT_GT(legend, 40);

    std::optional<ChartDocument> pie = default_document_for_type("pie");
    // A pie has no cartesian plot to describe; the function says so with an empty optional, not
    // with an empty object.
    EXPECT_FALSE(plot_layout_json(*build_chart_model(*pie)));
}

// How far a reported rectangle may stick out of its container: rounding only.
constexpr double kInsideSlack = 1e-6;

using ReportRect = kg::Rect;

// Reads with at(), which throws on a missing key: a report that lost a field fails the test and is
// not read as a rectangle of zeros. It needs x, y, width and height, so the plot's own "rect",
// which names its left edge "left", is not read through it.
ReportRect report_rect(const Json& r) {
    return {r.at("x").get<double>(), r.at("y").get<double>(), r.at("width").get<double>(),
            r.at("height").get<double>()};
}

::testing::AssertionResult rect_inside(const ReportRect& r, const ReportRect& box) {
    // Touching the edge counts as inside. With a box 800 wide from 0, a rectangle at 790 that is
    // 10 wide passes, and one 10.1 wide ends at 800.1 and fails. The slack applies to the four
    // edges only; a negative width or height fails however small it is. A NaN coordinate fails
    // too, as its comparisons are false.
    const bool inside = r.width >= 0 && r.height >= 0 && r.x >= box.x - kInsideSlack && r.y >= box.y - kInsideSlack &&
                        r.x + r.width <= box.x + box.width + kInsideSlack &&
                        r.y + r.height <= box.y + box.height + kInsideSlack;
    if (inside) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height
                                         << ") outside (" << box.x << ", " << box.y << ", " << box.width << ", "
                                         << box.height << ")";
}

// Every default document, with and without direct labels: bars and line
// points inside the plot, value-axis label positions along it, blocks and
// direct-label boxes inside the canvas.
TEST(LayoutDefaultDocuments, TheReportDrawsInsideThePlotAndTheCanvas) {
    for (std::string_view type : default_document_type_names()) {
        std::optional<ChartDocument> doc = default_document_for_type(type);
        ASSERT_TRUE(doc) << type;
        // Both variants run for each type, because direct labels take part in the layout and can
        // change where the plot ends up.
        for (const bool direct_labels : {false, true}) {
            // A fresh copy for each variant, so the switch set below never reaches the default
            // document itself.
            Json document = *doc;
            // Replaces the whole "directLabels" member, so settings the default document may hold
            // there do not take part in this variant.
            if (direct_labels) document["directLabels"] = {{"visible", true}};
            const std::optional<ChartModel> model = build_chart_model(document);
            if (!model) continue;  // bubble charts are laid out elsewhere
            const std::string what = std::string(type) + (direct_labels ? " with direct labels" : "");
            const Json report = document_layout_json(*model, std::nullopt);
            const ReportRect canvas{0, 0, model->canvas_width, model->canvas_height};
            // Read before the pie-like branch, so the report must give a plot frame for pies as
            // well. Every later "inside the plot" check is made against this one rectangle.
            const ReportRect plot = report_rect(report.at("edgeBands").at("plotFrame"));
            EXPECT_TRUE(rect_inside(plot, canvas)) << what;
            for (const auto& [name, block] : report.at("blocks").items()) {
                // The "axisTitles" block is a list of rectangles, while each other block is a
                // single one and can be read directly.
                if (name == "axisTitles") {
                    for (const Json& title : block) EXPECT_TRUE(rect_inside(report_rect(title), canvas)) << what;
                } else {
                    EXPECT_TRUE(rect_inside(report_rect(block), canvas)) << what << " " << name;
                }
            }
            // Pie-like charts end here: their blocks have been checked, and the report must leave
            // out the value-axis keys altogether, not fill them with empty lists. The jump goes on
            // to the next direct-label variant of the same type.
            if (model->pie_like) {
                EXPECT_FALSE(report.contains("valueAxis")) << what;
                EXPECT_FALSE(report.contains("valueAxisLabels")) << what;
                continue;
            }
            // The left edge appears twice in the report. The two are compared without slack, so
            // both have to come from the same number.
            EXPECT_EQ(report_rect(report.at("edgeBands").at("plotFrame")).x, report.at("plot").at("rect").at("left"));
            // Bars are optional in the report; the empty default makes the loop run zero times for
            // charts that have none.
            for (const Json& bar : report.value("bars", Json::array())) {
                ReportRect r = report_rect(bar);
                // An area's segment is centred on its category's point, which
                // at the ends lies on the plot's edge: only its centre counts.
                if (model->is_area) r = {r.x + r.width / 2, r.y, 0, r.height};
                EXPECT_TRUE(rect_inside(r, plot)) << what << " bar " << bar.dump();
            }
            // Points are checked as rectangles of zero size, so the same edge test and slack apply
            // to them as to the bars.
            for (const Json& line : report.value("linePoints", Json::array()))
                for (const Json& p : line.at("points"))
                    EXPECT_TRUE(rect_inside({p.at("x").get<double>(), p.at("y").get<double>(), 0, 0}, plot))
                        << what << " point " << p.dump();
            // Unlike bars and line points, this key is read with at(): a cartesian chart without
            // value-axis labels in its report fails.
            for (const Json& set : report.at("valueAxisLabels")) {
                const bool across = set.at("side") == 0 || set.at("side") == 1;  // top or bottom axis
                for (const Json& tick : set.at("ticks")) {
                    // A tick's pixel is a position on the canvas, not an offset into the plot,
                    // which is why the limits below start at the plot's own x or y.
                    const double at = tick.at("pixel").get<double>();
                    const double low = across ? plot.x : plot.y;
                    const double high = across ? plot.x + plot.width : plot.y + plot.height;
                    EXPECT_GE(at, low - kInsideSlack) << what << " tick " << tick.dump();
                    EXPECT_LE(at, high + kInsideSlack) << what << " tick " << tick.dump();
                }
            }
            // Only these two types are required to produce direct labels. For the others the
            // switch may have no effect, and their labels are checked just when the report has
            // them.
            if (direct_labels && (type == "stackedBar" || type == "line")) {
                EXPECT_TRUE(report.contains("directLabels")) << what;
            }
            // Not tied to the switch: a default document that brings direct labels of its own is
            // checked in both variants.
            if (report.contains("directLabels")) {
                // Measured against the canvas and not the plot, since a direct label may stand
                // beside the plot.
                for (const Json& label : report.at("directLabels").at("labels"))
                    EXPECT_TRUE(rect_inside(report_rect(label.at("box")), canvas)) << what << " " << label.dump();
            }
        }
    }
}

}  // namespace
}  // namespace kg::chart
