// Total labels, segment data labels, the label placement pass and the line
// data labels of the details builder, on hand-built layouts (plot 100, 50,
// 400 x 300 pixels; three categories have bands centred at 166.667, 300 and
// 433.333).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/category/bar_rects.h"
#include "src-pptx-com-addin/engine/details/details_build.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/details/label_placement_pass.h"
#include "src-pptx-com-addin/engine/details/line_data_labels.h"
#include "src-pptx-com-addin/engine/details/total_labels.h"
#include "src-pptx-com-addin/engine/tests/details_test_support.h"
#include "src-pptx-com-addin/engine/tests/layout_test_support.h"

namespace kg::chart {
namespace {

using testing::details_document;
using testing::details_layout;
using testing::details_of;
using testing::element_by_id;
using testing::ids_starting;

const Json kDetailsTotalsOn = {{"annotations", {{"totals", {{"visible", true}}}}}};

double top_px(const DrawElement& e) { return e.y / 0.75; }
double centre_x_px(const DrawElement& e) { return (e.x + e.width / 2) / 0.75; }

TEST(DetailsTotalLabels, StackedTotalsSitBeyondTheStackOnTheirSide) {
    const Json doc = details_document("stackedBar", {"A", "B", "C"},
                                      {Json::array({"S1", 2, 0, 5}), Json::array({"S2", -5, 0, -5})}, kDetailsTotalsOn);
    const std::vector<DrawElement> elements = details_of(details_layout(doc, -10, 10, 5, {2, 0, 5}, {-5, 0, -5}));
    EXPECT_EQ(ids_starting(elements, "totalLabel-"), (std::vector<std::string>{"totalLabel-0", "totalLabel-2"}));
    const DrawElement& net_negative = *element_by_id(elements, "totalLabel-0");
    EXPECT_EQ(net_negative.text->text, "-3");
    EXPECT_NEAR(top_px(net_negative), 278.5, 1e-9);  // 3.5 below the negative end at y 275
    EXPECT_NEAR(centre_x_px(net_negative), 166.66666666666669, 1e-9);
    EXPECT_EQ(net_negative.kind, ElementKind::TotalLabel);
    const DrawElement& net_zero = *element_by_id(elements, "totalLabel-2");
    EXPECT_EQ(net_zero.text->text, "0");
    EXPECT_NEAR(top_px(net_zero), 125 - 3.5 - 0.905 * 13.33, 1e-9);  // up, above the positive end
}

TEST(DetailsTotalLabels, BarChartTotalsSitBesideTheBarEnds) {
    Json options = kDetailsTotalsOn;
    options["orientation"] = "horizontal";
    const Json doc = details_document("stackedBar", {"A", "B", "C"},
                                      {Json::array({"S1", 2, 0, 5}), Json::array({"S2", -5, 0, -5})}, options);
    const std::vector<DrawElement> elements = details_of(details_layout(doc, -10, 10, 5, {2, 0, 5}, {-5, 0, -5}));
    const DrawElement& left = *element_by_id(elements, "totalLabel-0");
    EXPECT_NEAR((left.x + left.width) / 0.75, 196.5, 1e-9);  // 3.5 px left of the negative end at x 200
    EXPECT_NEAR((left.y + left.height / 2) / 0.75, 100, 1e-9);  // bands across 300 px centre at 100, 200, 300
    EXPECT_EQ(left.text->align, "left");
    const DrawElement& right = *element_by_id(elements, "totalLabel-2");
    EXPECT_NEAR(right.x / 0.75, 403.5, 1e-9);  // 3.5 px right of the positive end at x 400
    EXPECT_NEAR((right.y + right.height / 2) / 0.75, 300, 1e-9);
}

TEST(DetailsTotalLabels, HundredPercentTotalsShowTheSumOfMagnitudesAboveTheTopLine) {
    const Json doc = details_document("stackedBar100", {"A"}, {Json::array({"S1", 30}), Json::array({"S2", -10})},
                                      kDetailsTotalsOn);
    const std::vector<DrawElement> elements = details_of(details_layout(doc, 0, 100, 20, {30}, {-10}));
    const DrawElement& total = *element_by_id(elements, "totalLabel-0");
    EXPECT_EQ(total.text->text, "40");
    // Line box 15 px ending 3.5 px above the 100 % line at y 50, text 14 px.
    EXPECT_NEAR(top_px(total), 32, 1e-9);
    EXPECT_NEAR(total.height / 0.75, 14, 1e-9);
}

TEST(DetailsTotalLabels, AManuallyPlacedTotalIsMovedByThePlacementPass) {
    Json options = kDetailsTotalsOn;
    options["annotations"]["totals"]["overrides"] = {{"0", {{"manualPlacement", {{"dx", 5}, {"dy", -3}}}}}};
    const Json doc = details_document("stackedBar", {"A"}, {Json::array({"S1", 5})}, options);
    const std::vector<DrawElement> fixed = details_of(details_layout(
        details_document("stackedBar", {"A"}, {Json::array({"S1", 5})}, kDetailsTotalsOn), 0, 10, 5, {5}, {0}));
    const std::vector<DrawElement> moved = details_of(details_layout(doc, 0, 10, 5, {5}, {0}));
    const DrawElement& home = *element_by_id(fixed, "totalLabel-0");
    const DrawElement& label = *element_by_id(moved, "totalLabel-0");
    EXPECT_EQ(label.visible, 1);
    EXPECT_NEAR(label.x - home.x, 5 * 0.75, 1e-9);
    EXPECT_NEAR(label.y - home.y, -3 * 0.75, 1e-9);
    EXPECT_NEAR(label.width, home.width, 1e-9);
}

TEST(DetailsTotalLabels, ClusteredTotalsSkipMissingValues) {
    const Json doc = details_document("clusteredBar", {"A", "B"},
                                      {Json::array({"S1", 10, nullptr}), Json::array({"S2", -5, 4})}, kDetailsTotalsOn);
    const std::vector<DrawElement> elements = details_of(details_layout(doc, -10, 10, 5));
    EXPECT_EQ(ids_starting(elements, "totalLabel-"),
              (std::vector<std::string>{"totalLabel-0-0", "totalLabel-0-1", "totalLabel-1-1"}));
    for (const std::string& id : ids_starting(elements, "totalLabel-")) {
        const DrawElement& label = *element_by_id(elements, id);
        EXPECT_EQ(label.visible, 1) << id;
        EXPECT_GT(label.width, 0) << id;  // placed
    }
    EXPECT_EQ(element_by_id(elements, "totalLabel-0-1")->text->text, "-5");
}

// Clustered column totals that fit beside their neighbours stay centred over
// their bars; the long ones over the bars at the plot's ends keep their boxes
// to the plot's columns, starting at its left edge and ending at its right.
// One that would stand on a taller bar beside its own goes out unshown: there
// it would read as that bar's value.
TEST(DetailsTotalLabels, ClusteredColumnTotalsKeepToThePlotsColumns) {
    const Json doc = details_document("clusteredBar", {"A", "B", "C"},
                                      {Json::array({"S1", 1e12, 5e11, 4e11}), Json::array({"S2", 6e11, 3e11, 1e12})},
                                      kDetailsTotalsOn);
    const ChartLayout layout = details_layout(doc, 0, 1.2e12, 2e11);
    const std::vector<DrawElement> elements = details_of(layout);
    const BarRectMap bars = layout_bar_rects(layout.context, layout.value_scale, {100, 50, 400, 300});
    const auto bar_centre = [&bars](std::uint64_t c, std::uint64_t s) {
        const Rect& bar = bars.at({c, s});
        return bar.x + bar.width / 2;
    };
    const DrawElement& first = *element_by_id(elements, "totalLabel-0-0");
    const DrawElement& last = *element_by_id(elements, "totalLabel-2-1");
    EXPECT_EQ(first.text->text, "1000000000000");
    // Centred over their bars they would reach past the plot.
    ASSERT_LT(bar_centre(0, 0) - first.width / 0.75 / 2, 100);
    ASSERT_GT(bar_centre(2, 1) + last.width / 0.75 / 2, 500);
    // Their placed boxes, the text and the totals' gap a side, keep to it.
    EXPECT_NEAR(first.x / 0.75, 100 + kTotalLabelGap, 1e-9);
    EXPECT_NEAR((last.x + last.width) / 0.75, 500 - kTotalLabelGap, 1e-9);
    const DrawElement* fits = element_by_id(elements, "totalLabel-1-0");
    ASSERT_NE(fits, nullptr);
    EXPECT_EQ(fits->visible, 1);
    EXPECT_NEAR(centre_x_px(*fits), bar_centre(1, 0), 1e-9);
    // 6e11 beside 1e12, 3e11 beside 5e11, 4e11 beside 1e12: each text, wider
    // than its bar, would lie over the taller neighbour.
    for (const auto& [c, s] : {std::pair<std::uint64_t, std::uint64_t>{0, 1}, {1, 1}, {2, 0}}) {
        const std::string id = "totalLabel-" + std::to_string(c) + "-" + std::to_string(s);
        const DrawElement* e = element_by_id(elements, id);
        ASSERT_NE(e, nullptr) << id;
        EXPECT_EQ(e->visible, 0) << id;
    }
}

// Every clustered total wears the totals' font, read once, with its own text
// and alignment; a bar with a font of its own wears that one instead.
TEST(DetailsTotalLabels, ClusteredTotalsWearTheTotalsFontOrTheirOwn) {
    Json options = kDetailsTotalsOn;
    Json& totals = options["annotations"]["totals"];
    totals["fontFamily"] = "Georgia";
    totals["fontWeight"] = "bold";
    totals["fontColor"] = "#1e90ff";
    totals["overrides"] = {{"1", {{"0", {{"fontColor", "#ff0000"}, {"fontStyle", "italic"}}}}}};
    const Json doc = details_document("clusteredBar", {"A", "B"},
                                      {Json::array({"S1", 10, 3}), Json::array({"S2", -5, 4})}, options);
    const std::vector<DrawElement> elements = details_of(details_layout(doc, -10, 10, 5));
    const struct {
        const char* id;
        const char* text;
        const char* color;
        bool italic;
    } cases[] = {{"totalLabel-0-0", "10", "#1E90FF", false},
                 {"totalLabel-0-1", "-5", "#1E90FF", false},
                 {"totalLabel-1-0", "3", "#FF0000", true},
                 {"totalLabel-1-1", "4", "#1E90FF", false}};
    for (const auto& c : cases) {
        const DrawElement* e = element_by_id(elements, c.id);
        ASSERT_TRUE(e && e->text) << c.id;
        EXPECT_EQ(e->text->text, c.text) << c.id;
        EXPECT_EQ(e->text->font_family, "Georgia") << c.id;
        EXPECT_TRUE(e->text->bold) << c.id;
        EXPECT_EQ(e->text->font_color, c.color) << c.id;
        EXPECT_EQ(e->text->italic, c.italic) << c.id;
        EXPECT_EQ(e->text->align, "center") << c.id;
    }
}

TEST(DetailsTotalLabels, WaterfallTotalsShowChangesAndTotalsBeyondTheColumnEnds) {
    Json options = kDetailsTotalsOn;
    options["waterfall"] = {{"columns", {{"2", {{"isTotal", true}}}}}};
    const Json doc = details_document("waterfall", {"A", "B", "C"}, {Json::array({"S", -10, 4, 0})}, options);
    const std::vector<DrawElement> elements = details_of(details_layout(doc, -10, 10, 5));
    struct Expect {
        const char* id;
        const char* text;
        double top;
        double centre;
    };
    const Expect expects[] = {
        {"totalLabel-0", "-10", 355 - 0.181 * 13.33, 166.66666666666669},  // first column: its delta, below -10
        {"totalLabel-1", "4", 290 - 5 - 0.905 * 13.33, 300},            // up from -10 to -6
        {"totalLabel-2", "-6", 295 - 0.181 * 13.33, 433.33333333333337},   // total below its negative end
    };
    for (const Expect& e : expects) {
        const DrawElement* label = element_by_id(elements, e.id);
        ASSERT_NE(label, nullptr) << e.id;
        EXPECT_EQ(label->text->text, e.text) << e.id;
        EXPECT_NEAR(top_px(*label), e.top, 1e-9) << e.id;
        EXPECT_NEAR(centre_x_px(*label), e.centre, 1e-9) << e.id;
    }
}

TEST(DetailsTotalLabels, CrowdedTotalsThatFindNoRoomGoOutUnshown) {
    // Many columns with long numbers: a total that would run into one
    // already shown stays in the drawing, hidden; a waterfall's total column
    // is shown before the changes beside it.
    for (const char* name : {"waterfall-crowded-totals.json", "stacked-crowded-totals.json"}) {
        const Json doc = testing::layout_fixture(name);
        const ChartDrawing drawing = testing::built_drawing(doc);
        std::vector<const DrawElement*> shown;
        std::size_t hidden = 0;
        for (const DrawElement& e : drawing.elements) {
            if (e.kind != ElementKind::TotalLabel) continue;
            if (e.visible == 0) ++hidden;
            else shown.push_back(&e);
        }
        EXPECT_GT(hidden, 0U) << name;
        ASSERT_GT(shown.size(), 1U) << name;
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const DrawElement& a = *shown[i];
                const DrawElement& b = *shown[j];
                const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                                     b.y < a.y + a.height;
                EXPECT_FALSE(overlap) << name << ": " << a.id << " and " << b.id;
            }
        if (doc["chartType"] == "waterfall") {
            const std::string last = "totalLabel-" + std::to_string(doc["seriesData"][0].size() - 2);
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const DrawElement* e) { return e->id == last; }))
                << last;
        }
    }
}

// The shown total labels of a built chart: each lies over the plot's columns
// and on the canvas, and meets no value axis label on either side. Returns
// the ids of the shown totals.
std::vector<std::string> expect_totals_clear_of_value_axis_labels(const ChartDrawing& drawing) {
    const DrawElement* plot = element_by_id(drawing.elements, "plotArea");
    EXPECT_NE(plot, nullptr);
    if (!plot) return {};
    std::vector<const DrawElement*> totals, axis_labels;
    for (const DrawElement& e : drawing.elements) {
        if (e.visible == 0) continue;
        if (e.kind == ElementKind::TotalLabel) totals.push_back(&e);
        if (e.kind == ElementKind::AxisLabel && (e.id.starts_with("axisLabel-left") || e.id.starts_with("axisLabel-right")))
            axis_labels.push_back(&e);
    }
    EXPECT_FALSE(axis_labels.empty());
    std::vector<std::string> shown;
    for (const DrawElement* t : totals) {
        shown.push_back(t->id);
        EXPECT_GE(t->x, plot->x - 1e-9) << t->id;
        EXPECT_LE(t->x + t->width, plot->x + plot->width + 1e-9) << t->id;
        EXPECT_GE(t->y, -1e-9) << t->id;
        EXPECT_LE(t->y + t->height, drawing.height + 1e-9) << t->id;
        for (const DrawElement* a : axis_labels) {
            const bool overlap = t->x < a->x + a->width && a->x < t->x + t->width && t->y < a->y + a->height &&
                                 a->y < t->y + t->height;
            EXPECT_FALSE(overlap) << t->id << " (" << t->x / 0.75 << ", " << t->y / 0.75 << ") and " << a->id << " ("
                                  << a->x / 0.75 << ", " << a->y / 0.75 << ")";
        }
    }
    return shown;
}

TEST(DetailsTotalLabels, TotalsKeepClearOfTheValueAxisLabels) {
    // The default waterfall with many narrow columns, its first a total with a
    // long number whose label, centred over the column, would reach back over
    // the value axis labels at the plot's left (and the last one past the
    // plot's right edge). Each stays over the plot instead.
    Json doc = *default_document_for_type("waterfall");
    Json header = Json::array({""});
    Json values = Json::array({"Value", 1234567});
    for (int c = 0; c < 24; ++c) header.push_back("C" + std::to_string(c));
    for (int c = 1; c < 23; ++c) values.push_back((c % 2 ? 1 : -1) * 1000 * (c % 9 + 1));
    values.push_back(0);
    doc["seriesData"] = Json::array({header, values});
    doc["waterfall"]["columns"] = {{"0", {{"isTotal", true}}}, {"23", {{"isTotal", true}}}};
    const std::vector<std::string> shown = expect_totals_clear_of_value_axis_labels(testing::built_drawing(doc));
    for (const char* id : {"totalLabel-0", "totalLabel-23"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), id), shown.end()) << id;
}

TEST(DetailsTotalLabels, ClusteredAndComboTotalsKeepClearOfTheValueAxisLabels) {
    // Totals near a trillion over six categories: the labels over the bars at
    // the plot's ends are wider than their bars and would reach over the value
    // axis labels (the combo chart's line series has its own axis on the
    // right). The long totals at the ends are shown, over the plot; a total
    // that would stand on one placed before it, or on a bar not its own, goes
    // out unshown (the crowded middle).
    const struct {
        const char* type;
        bool right_axis;
        std::size_t shown;
        const char* ends[2];  // the totals over the first and the last bar
        Json rows;
    } cases[] = {
        {"clusteredBar", false, 4, {"totalLabel-0-0", "totalLabel-5-1"},
         {{"Series 1", 1e12, 2.5e11, 6e11, 8e11, 3e11, 9.5e11}, {"Series 2", 9e11, 5e11, 4e11, 7e11, 6e11, 1e12}}},
        {"combo", true, 4, {"totalLabel-0-1", "totalLabel-5-2"},
         {{"Line Series", 1e12, 5.2e11, 5.2e11, 5.2e11, 5.2e11, 1e11},
          {"Bar Series 1", 1e12, 5e11, 3e11, 5e11, 2e11, 5e11},
          {"Bar Series 2", 5e11, 1e11, 5e11, 4e11, 5e11, 1e12}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Json doc = *default_document_for_type(c.type);
        Json data = Json::array({Json::array({"", "Q1", "Q2", "Q3", "Q4", "Q5", "Q6"})});
        for (const Json& row : c.rows) data.push_back(row);
        doc["seriesData"] = data;
        const ChartDrawing drawing = testing::built_drawing(doc);
        const std::vector<std::string> shown = expect_totals_clear_of_value_axis_labels(drawing);
        EXPECT_EQ(shown.size(), c.shown);
        for (const char* id : c.ends) EXPECT_NE(std::find(shown.begin(), shown.end(), id), shown.end()) << id;
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const DrawElement& a = *element_by_id(drawing.elements, shown[i]);
                const DrawElement& b = *element_by_id(drawing.elements, shown[j]);
                const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                                   b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << shown[i] << " on " << shown[j];
            }
        EXPECT_EQ(element_by_id(drawing.elements, "axisLabel-right-0") != nullptr, c.right_axis);
    }
}

// The default combo chart over six categories, every value times `scale`,
// on a canvas `width` pixels wide; without `right_font_size` its right axis
// labels take their default size, with `long_format` they carry a prefix, a
// postfix and two decimals.
Json scaled_combo(double scale, double width, bool right_font_size = true, bool long_format = false) {
    Json doc = *default_document_for_type("combo");
    const std::vector<std::vector<double>> rows = {
        {1, 0.52, 0.52, 0.52, 0.52, 0.1}, {1, 0.5, 0.3, 0.5, 0.2, 0.5}, {0.5, 0.1, 0.5, 0.4, 0.5, 1}};
    const char* names[] = {"Line Series", "Bar Series 1", "Bar Series 2"};
    Json data = Json::array({Json::array({"", "Q1", "Q2", "Q3", "Q4", "Q5", "Q6"})});
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Json row = Json::array({names[r]});
        for (double v : rows[r]) row.push_back(v * scale);
        data.push_back(row);
    }
    doc["seriesData"] = data;
    doc["canvas"]["width"] = width;
    if (!right_font_size) doc["axes"]["right"]["labels"].erase("fontSize");
    if (long_format) {
        Json& format = doc["axes"]["right"]["labels"]["numberFormat"]["customFormat"];
        format["prefix"] = "EUR ";
        format["postfix"] = " million";
        format["decimalPlaces"] = 2;
    }
    return doc;
}

bool boxes_overlap(const DrawElement& a, const DrawElement& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(DetailsTotalLabels, ComboTotalsAndRightAxisLabelsAtEveryMagnitudeAndWidth) {
    // Every right (secondary) axis label lies on the canvas, and no shown
    // total stands on an axis label, on a bar that is not its own or on
    // another total: numbers from units to quadrillions, canvases from
    // narrow to wide, the right labels at 12 pt, at their default size, or
    // in a long number format.
    const struct {
        const char* name;
        bool font_size;
        bool long_format;
    } variants[] = {{"12 pt", true, false}, {"no fontSize", false, false}, {"long format", true, true}};
    for (const double scale : {1.0, 1e6, 1e12, 1e15}) {
        for (const double width : {200.0, 400.0, 800.0, 1200.0}) {
            for (const auto& v : variants) {
                SCOPED_TRACE(::testing::Message() << scale << " x " << width << ", " << v.name);
                const ChartDrawing drawing =
                    testing::built_drawing(scaled_combo(scale, width, v.font_size, v.long_format));
                std::vector<const DrawElement*> totals, labels, bars;
                for (const DrawElement& e : drawing.elements) {
                    if (e.id.starts_with("segment-")) bars.push_back(&e);
                    if (!e.visible) continue;
                    if (e.kind == ElementKind::TotalLabel) totals.push_back(&e);
                    if (e.kind == ElementKind::AxisLabel) labels.push_back(&e);
                }
                ASSERT_FALSE(bars.empty());
                std::size_t right = 0;
                for (const DrawElement* a : labels) {
                    if (!a->id.starts_with("axisLabel-right-")) continue;
                    ++right;
                    EXPECT_GE(a->x, -1e-9) << a->id;
                    EXPECT_LE(a->x + a->width, drawing.width + 1e-9) << a->id << " " << a->text->text;
                }
                if (width >= 400) {
                    EXPECT_GT(right, 0u);
                }
                for (const DrawElement* t : totals) {
                    const std::string own = "segment-" + t->id.substr(std::string("totalLabel-").size());
                    for (const DrawElement* a : labels) EXPECT_FALSE(boxes_overlap(*t, *a)) << t->id << " on " << a->id;
                    for (const DrawElement* b : bars)
                        EXPECT_TRUE(b->id == own || !boxes_overlap(*t, *b)) << t->id << " on " << b->id;
                    for (const DrawElement* u : totals)
                        EXPECT_TRUE(u == t || !boxes_overlap(*t, *u)) << t->id << " on " << u->id;
                }
                // The totals over the tallest bars at the plot's ends stay.
                if (width >= 800) {
                    for (const char* id : {"totalLabel-0-1", "totalLabel-5-2"})
                        EXPECT_TRUE(std::any_of(totals.begin(), totals.end(),
                                                [id](const DrawElement* t) { return t->id == id; }))
                            << id;
                }
            }
        }
    }
}

// Whether a point lies strictly inside an element's box.
bool inside(const DrawElement& e, double x, double y) {
    return x > e.x && x < e.x + e.width && y > e.y && y < e.y + e.height;
}

TEST(DetailsTotalLabels, ComboTotalsKeepOffTheLineAsItIsDrawn) {
    // The default combo line is a smoothed curve: it bows off the straight
    // pieces between its points. The totals keep off the line as drawn, its
    // path read back from the drawing and walked every half pixel.
    for (const double width : {800.0, 1200.0}) {
        SCOPED_TRACE(width);
        const ChartDrawing drawing = testing::built_drawing(scaled_combo(1, width));
        const DrawElement* line = element_by_id(drawing.elements, "line-0");
        ASSERT_TRUE(line && line->path);
        ASSERT_GT(line->path->size(), 12u);  // flattened curve pieces, not one piece per category
        std::size_t shown = 0;
        for (const DrawElement& t : drawing.elements) {
            if (t.kind != ElementKind::TotalLabel || !t.visible) continue;
            ++shown;
            double x0 = 0, y0 = 0;
            for (const PathCommand& c : *line->path) {
                if (c.verb == PathVerb::LineTo) {
                    const double steps = std::ceil(std::hypot(c.a - x0, c.b - y0) / 0.375) + 1;
                    for (double k = 0; k <= steps; ++k) {
                        const double x = x0 + (c.a - x0) * k / steps, y = y0 + (c.b - y0) * k / steps;
                        EXPECT_FALSE(inside(t, x, y)) << t.id << " crossed at (" << x / 0.75 << ", " << y / 0.75 << ")";
                    }
                }
                x0 = c.a;
                y0 = c.b;
            }
        }
        EXPECT_GE(shown, 10u);
    }
}

TEST(DetailsSegmentLabels, BoxesLinesAndColours) {
    const Json options = {{"annotations", {{"dataLabels", {{"visible", true}, {"labelParts", {"absolute", "percentage"}}}}}},
                          {"legend", {{"colors", {"#000080", "#FFFF00"}}}}};
    const Json doc = details_document("stackedBar", {"A", "B"},
                                      {Json::array({"S1", 30, 0}), Json::array({"S2", 10, 5})}, options);
    const std::vector<DrawElement> elements = details_of(details_layout(doc, 0, 40, 10, {40, 5}, {0, 0}));
    // The zero-height segment of S1 in B has no label.
    EXPECT_EQ(ids_starting(elements, "dataLabel-"),
              (std::vector<std::string>{"dataLabel-0-0", "dataLabel-0-1", "dataLabel-1-1"}));
    const DrawElement& dark = *element_by_id(elements, "dataLabel-0-0");
    EXPECT_NEAR(dark.height / 0.75, 32, 1e-9);  // two lines at 10 pt: 2 + 2 x 15
    EXPECT_EQ(std::count(dark.text->text.begin(), dark.text->text.end(), '\n'), 1);
    EXPECT_EQ(dark.text->font_color, "#FFFFFF");
    EXPECT_EQ(dark.fill->color, "#000080");
    EXPECT_EQ(dark.series, 0u);
    EXPECT_EQ(dark.category, 0u);
    EXPECT_EQ(element_by_id(elements, "dataLabel-0-1")->text->font_color, "#000000");
}

TEST(DetailsSegmentLabels, VisibilityBySeriesAndPoint) {
    Json options = {{"annotations", {{"dataLabels", {{"visible", {true, false}}}}}}};
    options["bar"] = {{"series", Json::array({Json::object(), {{"overrides", {{"1", {{"dataLabel", {{"visible", true}}}}}}}}})}};
    const Json doc = details_document("stackedBar", {"A", "B"},
                                      {Json::array({"S1", 3, 4}), Json::array({"S2", 5, 6})}, options);
    EXPECT_EQ(ids_starting(details_of(details_layout(doc, 0, 10, 5, {8, 10}, {0, 0})), "dataLabel-"),
              (std::vector<std::string>{"dataLabel-0-0", "dataLabel-1-0", "dataLabel-1-1"}));
}

TEST(DetailsSegmentLabels, PointStyleOverShapelessSharedOptions) {
    // A point's font weight applies whether the shared label options are an
    // object, absent, or of another type (which counts as absent).
    for (const Json& shared : {Json::object(), Json(), Json(5), Json("x")}) {
        const Json point = {{"dataLabel", {{"visible", true}, {"fontWeight", "bold"}}}};
        Json options = {{"bar", {{"series", Json::array({{{"overrides", {{"0", point}}}}})}}}};
        options["annotations"]["dataLabels"] = shared;
        const Json doc = details_document("stackedBar", {"A"}, {Json::array({"S1", 3})}, options);
        const std::vector<DrawElement> elements = details_of(details_layout(doc, 0, 5, 1, {3}, {0}));
        const DrawElement* label = element_by_id(elements, "dataLabel-0-0");
        ASSERT_TRUE(label && label->text) << shared.dump();
        EXPECT_TRUE(label->text->bold) << shared.dump();
    }
}

TEST(DetailsSegmentLabels, WaterfallTotalBarsShowTheRunningTotal) {
    const Json options = {{"annotations", {{"dataLabels", {{"visible", true}}}}},
                          {"waterfall", {{"columns", {{"2", {{"isTotal", true}}}}}}}};
    const Json doc = details_document("waterfall", {"A", "B", "C"}, {Json::array({"S", 10, -4, 0})}, options);
    const std::vector<DrawElement> elements = details_of(details_layout(doc, 0, 20, 5));
    const DrawElement* total = element_by_id(elements, "dataLabel-2-total");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text->text, "6");
    EXPECT_EQ(total->key, "label:dataLabel-2-total");
    EXPECT_FALSE(total->series);
    EXPECT_FALSE(total->category);
}

TEST(DetailsLabelCap, LabelsOverTheCapStayListedButHidden) {
    std::vector<std::string> categories;
    Json row = Json::array({"S"});
    for (int i = 0; i < 205; ++i) {
        categories.push_back("C" + std::to_string(i));
        row.push_back(1 + i % 7);
    }
    // A plot wide enough for every kept label clear of the others.
    const Json doc = details_document("clusteredBar", categories, {row},
                                      {{"canvas", {{"width", 9000}}}, {"annotations", {{"dataLabels", {{"visible", true}}}}}});
    const std::vector<DrawElement> elements = details_of(details_layout(doc, 0, 10, 5, {}, {}, {100, 50, 8800, 300}));
    std::size_t shown = 0, hidden = 0;
    for (const DrawElement& e : elements) {
        if (!e.id.starts_with("dataLabel-")) continue;
        (e.visible ? shown : hidden) += 1;
        // The cap marks the labels it left out, and only those.
        EXPECT_EQ(e.over_cap, e.visible == 0) << e.id;
    }
    EXPECT_EQ(shown, 200u);
    EXPECT_EQ(hidden, 5u);
}

TEST(DetailsLabelPlacement, AnUnplacedLabelIsKeptHiddenAndTheLaterOnesStillGoOut) {
    const ChartLayout layout = details_layout(details_document("stackedBar", {"A"}, {Json::array({"S", 5})}), 0, 10, 5);
    text::TextMetrics metrics;
    DetailsBuild build(layout, metrics);
    std::vector<DetailFreeLabel> labels(3);
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i].element.id = "totalLabel-" + std::to_string(i);
    const std::vector<std::optional<LabelBox>> boxes = {LabelBox{10, 20, 50, 34}, std::nullopt,
                                                        LabelBox{60, 20, 80, 34}};
    emit_placed_labels(build, labels, boxes, 2, std::uint8_t{1});
    ASSERT_EQ(build.elements.size(), 3u);
    EXPECT_EQ(build.elements[1].id, "totalLabel-1");
    EXPECT_EQ(build.elements[1].visible, 0);
    EXPECT_FALSE(build.elements[1].over_cap);  // unplaced, not over the cap
    EXPECT_EQ(build.elements[2].visible, 1);
    // The box less 2 px a side, in points; each placed box is an obstacle.
    EXPECT_DOUBLE_EQ(build.elements[0].x, 9);
    EXPECT_DOUBLE_EQ(build.elements[0].width, 27);
    EXPECT_DOUBLE_EQ(build.elements[0].height, 10.5);
    ASSERT_EQ(build.obstacles.size(), 2u);
    EXPECT_EQ(build.obstacles[1].rect, (LabelBox{60, 20, 80, 34}));
    EXPECT_EQ(build.obstacles[1].kind, 1);
}

TEST(DetailsLineLabels, SegmentSamplesEveryEightPixelsWithACap) {
    const std::vector<LabelPoint> four = line_segment_samples({0, 0}, {20, 0});
    ASSERT_EQ(four.size(), 4u);
    EXPECT_NEAR(four[1].x, 20.0 / 3, 1e-12);
    EXPECT_EQ(four[3].x, 20);
    EXPECT_EQ(line_segment_samples({0, 0}, {4, 3}).size(), 2u);
    EXPECT_TRUE(line_segment_samples({5, 5}, {5, 5}).empty());
    EXPECT_TRUE(line_segment_samples({0, 0}, {INFINITY, 0}).empty());
    EXPECT_EQ(line_segment_samples({0, 0}, {1e300, 0}).size(), kMaxLineSamplesPerSegment);
}

TEST(DetailsLineLabels, FontSizeTexts) {
    struct Case {
        Json value;
        double size;
    };
    const Case cases[] = {{12, 12}, {"12pt", 12}, {" 9.5 px", 9.5}, {"large", 11}, {nullptr, 11}, {true, 11}};
    for (const Case& c : cases) EXPECT_EQ(line_label_font_size(c.value), c.size) << c.value.dump();
}

TEST(DetailsLineLabels, RequestsObstaclesAndVisibility) {
    Json options = {{"annotations", {{"dataLabels", {{"visible", {false, true}}}}}},
                    {"line", {{"dataLabels", {{"overrides", {{"0", {{"1", {{"visible", true}}}}}}}}}}}};
    const Json doc = details_document("line", {"A", "B"}, {Json::array({"S1", 2, 4}), Json::array({"S2", 6, 8})}, options);
    const ChartLayout layout = details_layout(doc, 0, 10, 5);
    text::TextMetrics metrics;
    const DetailsBuild build(layout, metrics);
    const LineDataLabels built = build_line_data_labels(build);
    std::vector<std::string> ids;
    for (const DetailFreeLabel& label : built.labels) ids.push_back(label.element.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"dataLabel-1-0", "dataLabel-0-1", "dataLabel-1-1"}));
    std::size_t markers = 0;
    for (const LabelObstacle& obstacle : built.obstacles)
        if (obstacle.kind == 2) ++markers;
    EXPECT_EQ(markers, 4u);  // one per point, labelled or not
    for (const DetailFreeLabel& label : built.labels) {
        const LabelObstacle& own = built.obstacles[*label.request.obstacle];
        EXPECT_EQ(own.kind, 2);
        EXPECT_EQ(own.rect, *label.request.anchor_box);
        EXPECT_EQ(own.rect.width(), 2 * *label.request.marker_radius);
        EXPECT_EQ(label.element.kind, ElementKind::DataLabel);
        // Default 11 pt: 14.667 px, 16 px high; the box centre sits above the point.
        EXPECT_NEAR(label.request.height, 16, 1e-9);
        EXPECT_NEAR(label.request.baseline_offset, 8 + 0.2595 * 44.0 / 3 - 13, 1e-9);
    }
}

TEST(DetailsLineLabels, MarkerRadiusIsAtLeastTwo) {
    struct Case {
        Json line;
        double radius;
    };
    const Case cases[] = {
        {Json::object(), 5},  // no marker drawn: radius 5
        {{{"drawPoints", true}}, 3},
        {{{"drawPoints", true}, {"pointMarker", {{"radius", 1}}}}, 2},
        {{{"drawPoints", true}, {"pointMarker", {{"radius", 4}}}}, 4},
    };
    for (const Case& c : cases) {
        Json options = {{"line", c.line}, {"annotations", {{"dataLabels", {{"visible", true}}}}}};
        const Json doc = details_document("line", {"A"}, {Json::array({"S1", 2})}, options);
        const ChartLayout layout = details_layout(doc, 0, 10, 5);
        text::TextMetrics metrics;
        const LineDataLabels built = build_line_data_labels(DetailsBuild(layout, metrics));
        ASSERT_EQ(built.labels.size(), 1u) << c.line.dump();
        EXPECT_EQ(*built.labels[0].request.marker_radius, c.radius) << c.line.dump();
    }
}

}  // namespace
}  // namespace kg::chart
