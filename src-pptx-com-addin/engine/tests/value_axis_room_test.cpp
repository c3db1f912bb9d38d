// The room beside the plot for the value axis labels, and the totals next to
// the axis labels, on whole builds of our own documents: value ranges whose
// middle labels are wider than their ends, on either side, on canvases from
// narrow to wide; stacks and waterfall columns that end on the plot's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/tests/layout_test_support.h"

namespace kg::chart {
namespace {

using testing::built_drawing;

bool room_boxes_overlap(const DrawElement& a, const DrawElement& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

const DrawElement* room_element(const ChartDrawing& drawing, std::string_view id) {
    for (const DrawElement& e : drawing.elements)
        if (e.id == id) return &e;
    return nullptr;
}

Json room_rows(std::vector<std::string> categories, std::vector<std::pair<std::string, std::vector<double>>> rows) {
    Json header = Json::array({""});
    for (const std::string& c : categories) header.push_back(c);
    Json data = Json::array({header});
    for (const auto& [name, values] : rows) {
        Json row = Json::array({name});
        for (double v : values) row.push_back(v);
        data.push_back(row);
    }
    return data;
}

// The value axis object of a column chart moved to the right side (and the
// right one to the left), so that its labels stand right of the plot.
void value_axis_to_the_right(Json& doc) {
    Json& axes = doc["axes"];
    std::swap(axes["left"], axes["right"]);
    axes["left"]["position"] = "left";
    axes["right"]["position"] = "right";
}

// A bar chart lying on its side: the category axis on the left, the value
// axis along the bottom.
void lay_on_its_side(Json& doc) {
    doc["orientation"] = "horizontal";
    Json& axes = doc["axes"];
    std::swap(axes["left"], axes["bottom"]);
    axes["left"]["position"] = "left";
    axes["left"]["labels"]["position"] = "left";
    axes["bottom"]["position"] = "bottom";
}

TEST(ValueAxisRoom, EveryValueLabelBesideThePlotIsShownOnTheCanvasAndClearOfThePlot) {
    // Ranges whose widest label lies between the ends: 0..1 written "$0",
    // "$0.2", ... "$1"; -5..5 with "-2.5" between "-5" and "0"; a percentage
    // axis. Each on the left and on the right, with and without the axis
    // title beside the labels, on canvases 300 to 1200 pixels wide. Every
    // label is drawn whole (not cut to "...", not hidden), on the canvas,
    // clear of the plot and of the axis title.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::vector<double>>> rows;
        const char* prefix;
        const char* postfix;
        const char* middle;  // a label wider than either end
    } ranges[] = {
        {"0..1 in dollars", {{"S1", {0.3, 0.2, 0.5}}, {"S2", {0.4, 0.5, 0.45}}}, "$", "", "$0.2"},
        {"-5..5", {{"S1", {-5, 2, 4}}, {"S2", {0, 3, 1}}}, "", "", "-2.5"},
        {"percent", {{"S1", {0.3, 0.2, 0.5}}, {"S2", {0.4, 0.5, 0.45}}}, "", "%", "0.2%"},
    };
    for (const auto& range : ranges) {
        for (const bool right : {false, true}) {
            for (const bool title : {false, true}) {
                for (const double width : {300.0, 450.0, 800.0, 1200.0}) {
                    SCOPED_TRACE(::testing::Message() << range.name << (right ? ", right" : ", left")
                                                      << (title ? ", titled" : "") << ", " << width << " px");
                    Json doc = *default_document_for_type("stackedBar");
                    doc["canvas"]["width"] = width;
                    doc["seriesData"] = room_rows({"A", "B", "C"}, range.rows);
                    doc["legend"]["position"] = "top";
                    Json& labels = doc["axes"]["left"]["labels"];
                    labels["customTickInterval"] = nullptr;
                    Json& format = labels["numberFormat"]["customFormat"];
                    format["forceDecimals"] = false;
                    format["prefix"] = range.prefix;
                    format["postfix"] = range.postfix;
                    doc["axes"]["left"]["axisTitle"]["visible"] = title;
                    if (right) value_axis_to_the_right(doc);

                    const ChartDrawing drawing = built_drawing(doc);
                    const DrawElement* plot = room_element(drawing, "plotArea");
                    ASSERT_NE(plot, nullptr);
                    const std::string side = right ? "right" : "left";
                    const DrawElement* axis_title = room_element(drawing, "axisTitle-" + side);
                    std::vector<std::string> texts;
                    for (const DrawElement& e : drawing.elements) {
                        if (!e.id.starts_with("axisLabel-" + side + "-")) continue;
                        ASSERT_TRUE(e.text);
                        const std::string& text = e.text->text;
                        texts.push_back(text);
                        EXPECT_EQ(e.visible, 1) << e.id << " " << text;
                        EXPECT_FALSE(text.ends_with("...")) << e.id << " " << text;
                        EXPECT_GE(e.x, -1e-9) << e.id << " " << text;
                        EXPECT_LE(e.x + e.width, drawing.width + 1e-9) << e.id << " " << text;
                        if (right) {
                            EXPECT_GE(e.x, plot->x + plot->width - 1e-9) << e.id << " " << text;
                        } else {
                            EXPECT_LE(e.x + e.width, plot->x + 1e-9) << e.id << " " << text;
                        }
                        if (axis_title && axis_title->visible) {
                            EXPECT_FALSE(room_boxes_overlap(e, *axis_title)) << e.id << " " << text;
                        }
                    }
                    EXPECT_NE(std::find(texts.begin(), texts.end(), range.middle), texts.end());
                }
            }
        }
    }
}

TEST(ValueAxisRoom, TotalsAtThePlotsEdgeStayClearOfTheAxisLabels) {
    // Stacks and waterfall columns that end on the axis' own bounds: their
    // totals stand beyond the plot's edge, where the axis labels are. Upright
    // and on its side, narrow and wide, every total is shown on the canvas
    // and on no axis label.
    struct Case {
        const char* name;
        const char* type;
        std::vector<std::pair<std::string, std::vector<double>>> rows;
        double min, max;  // the axis' bounds, the ends of the outer stacks
    };
    const Case cases[] = {
        {"stacks", "stackedBar", {{"S1", {-40, 20, 15}}, {"S2", {-40, 10, 25}}}, -80, 40},
        {"all below zero", "stackedBar", {{"S1", {-40, -20, -15}}, {"S2", {-40, -10, -25}}}, -80, 0},
        {"waterfall drop", "waterfall", {{"Value", {200, -400, 0}}}, -200, 200},
        {"waterfall rise", "waterfall", {{"Value", {-200, 400, 0}}}, -200, 200},
    };
    for (const Case& c : cases) {
        for (const bool on_its_side : {false, true}) {
            for (const double width : {300.0, 800.0}) {
                SCOPED_TRACE(::testing::Message() << c.name << (on_its_side ? ", on its side" : ", upright") << ", "
                                                  << width << " px");
                Json doc = *default_document_for_type(c.type);
                doc["canvas"]["width"] = width;
                doc["seriesData"] = room_rows({"North America", "B", "Asia Pacific"}, c.rows);
                Json& labels = doc["axes"]["left"]["labels"];
                labels["customTickInterval"] = nullptr;
                labels["customMin"] = c.min;
                labels["customMax"] = c.max;
                if (on_its_side) lay_on_its_side(doc);

                const ChartDrawing drawing = built_drawing(doc);
                std::vector<const DrawElement*> totals, axis_labels;
                for (const DrawElement& e : drawing.elements) {
                    if (e.kind == ElementKind::TotalLabel) totals.push_back(&e);
                    if (e.kind == ElementKind::AxisLabel && e.visible) axis_labels.push_back(&e);
                }
                ASSERT_EQ(totals.size(), 3u);
                ASSERT_FALSE(axis_labels.empty());
                for (const DrawElement* t : totals) {
                    EXPECT_EQ(t->visible, 1) << t->id;
                    EXPECT_GE(t->x, -1e-9) << t->id;
                    EXPECT_LE(t->x + t->width, drawing.width + 1e-9) << t->id;
                    for (const DrawElement* a : axis_labels)
                        EXPECT_FALSE(room_boxes_overlap(*t, *a)) << t->id << " " << t->text->text << " on " << a->id;
                }
            }
        }
    }
}

}  // namespace
}  // namespace kg::chart
