// The elbowed leader line: its start side, first leg, minimum length and paint.
#include <gtest/gtest.h>

#include <vector>

#include "src-pptx-com-addin/engine/leadlines/label_request.h"
#include "src-pptx-com-addin/engine/leadlines/line_stroke.h"

namespace kg::chart {
namespace {

using P = PathCommand;

// The path of a line through three pixel points, in points.
std::vector<P> path_px(LabelPoint s, LabelPoint b, LabelPoint e) {
    return {P::move_to(s.x * 0.75, s.y * 0.75), P::line_to(b.x * 0.75, b.y * 0.75),
            P::line_to(e.x * 0.75, e.y * 0.75)};
}

std::optional<DrawElement> stroke(LabelPoint label, LabelPoint end, std::string_view route = "auto",
                                  double min_length = 18, const Json& options = Json::object()) {
    // A label 40 x 20 pixels.
    return read_line_stroke(read_leadline_options(options), "leadline-x", label, 40, 20, end, min_length, 12, route);
}

TEST(LeadlinesStroke, Geometry) {
    struct Case {
        const char* name;
        LabelPoint label, end;
        const char* route;
        LabelPoint start, bend;
    };
    const Case cases[] = {
        // The point straight below the label: leave from the bottom side, first leg down.
        {"below", {100, 50}, {100, 100}, "auto", {100, 60}, {100, 72}},
        {"above", {100, 150}, {100, 100}, "auto", {100, 140}, {100, 128}},
        {"right", {100, 50}, {160, 70}, "auto", {120, 50}, {132, 50}},
        {"left", {100, 50}, {40, 70}, "auto", {80, 50}, {68, 50}},
        // Forced first leg; the start side still follows the geometry. A
        // difference of 0 counts as positive.
        {"below, horizontal first", {100, 50}, {100, 100}, "horizontal-first", {100, 60}, {112, 60}},
        {"right, vertical first", {100, 50}, {160, 40}, "vertical-first", {120, 50}, {120, 38}},
        {"level, vertical first", {100, 50}, {160, 50}, "vertical-first", {120, 50}, {120, 62}},
        // Equal distances count as horizontal.
        {"diagonal", {100, 100}, {160, 160}, "auto", {120, 100}, {132, 100}},
    };
    for (const Case& c : cases) {
        const auto line = stroke(c.label, c.end, c.route);
        ASSERT_TRUE(line) << c.name;
        EXPECT_EQ(line->path, path_px(c.start, c.bend, c.end)) << c.name;
    }
}

TEST(LeadlinesStroke, Element) {
    const auto line = stroke({100, 50}, {130, 100});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->id, "leadline-x");
    EXPECT_EQ(line->kind, ElementKind::Line);
    EXPECT_EQ(line->visible, 1);
    // S (100, 60), B (100, 72), E (130, 100): the box around the three.
    EXPECT_DOUBLE_EQ(line->x, 100 * 0.75);
    EXPECT_DOUBLE_EQ(line->y, 60 * 0.75);
    EXPECT_DOUBLE_EQ(line->width, 30 * 0.75);
    EXPECT_DOUBLE_EQ(line->height, 40 * 0.75);
    EXPECT_FALSE(line->fill);
    EXPECT_FALSE(line->text);
    EXPECT_FALSE(line->dash);
    EXPECT_FALSE(line->series);
    // #666666 at 0.9 toward white: 102 x 0.9 + 25.5 = 117.3.
    EXPECT_EQ(line->stroke, (PaletteColor{"#757575", 0, 0}));
    EXPECT_EQ(line->stroke_width, 0.6375);
}

TEST(LeadlinesStroke, MinimumLength) {
    // S is 20 px right of the label centre; E 17 and 18 px beyond it.
    EXPECT_FALSE(stroke({0, 0}, {37, 0}));
    EXPECT_TRUE(stroke({0, 0}, {38, 0}));
    EXPECT_TRUE(stroke({0, 0}, {37, 0}, "auto", 0));
}

TEST(LeadlinesStroke, Paint) {
    struct Case { Json options; std::optional<PaletteColor> stroke; double width; };
    const Case cases[] = {
        {{{"color", "#000000"}, {"opacity", 1}, {"width", 2}}, PaletteColor{"#000000", 0, 0}, 1.5},
        {{{"color", "#8B0000"}, {"opacity", 1}}, PaletteColor{"#8B0000", 1, 0}, 0.6375},
        {{{"color", "#000000"}, {"opacity", 0}}, PaletteColor{"#FFFFFF", 0, 0}, 0.6375},
        {{{"color", "tomato"}}, std::nullopt, 0.6375},  // no usable colour: no stroke paint
        {{{"color", 5}, {"opacity", "1"}, {"width", "2"}}, PaletteColor{"#757575", 0, 0}, 0.6375},
    };
    for (const Case& c : cases) {
        const auto line = stroke({100, 50}, {100, 100}, "auto", 18, c.options);
        ASSERT_TRUE(line) << c.options;
        EXPECT_EQ(line->stroke, c.stroke) << c.options;
        EXPECT_DOUBLE_EQ(*line->stroke_width, c.width) << c.options;
    }
}

TEST(LeadlinesGeometry, ClampIntoBox) {
    const LabelBox box{10, 20, 30, 40};
    EXPECT_EQ(clamp_into_box({0, 0}, box), (LabelPoint{10, 20}));
    EXPECT_EQ(clamp_into_box({50, 30}, box), (LabelPoint{30, 30}));
    EXPECT_EQ(clamp_into_box({15, 25}, box), (LabelPoint{15, 25}));  // inside stays
    EXPECT_EQ(clamp_into_box({5, 5}, LabelBox{3, 3, 3, 3}), (LabelPoint{3, 3}));
    EXPECT_FALSE(clamp_into_box({0, 0}, LabelBox{30, 20, 10, 40}));  // unordered box
    EXPECT_FALSE(clamp_into_box({0, 0}, LabelBox{10, 40, 30, 20}));
    EXPECT_TRUE(box_contains(box, {10, 40}));
    EXPECT_FALSE(box_contains(box, {9.5, 30}));
}

}  // namespace
}  // namespace kg::chart
