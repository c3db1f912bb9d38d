// A switched-off axis: the missing axis line and the show-axis command.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/model/hidden_axis.h"

namespace kg::addin::overlay {
namespace {

// An axis counts as switched off when no element carries the id "axisLine-" followed by the axis
// id, so the left line says nothing about the bottom axis.
TEST(HiddenAxis, TheAxisLineDecides) {
    OverlayElement line;
    line.id = "axisLine-left";
    EXPECT_FALSE(axis_line_missing({line}, "left"));
    EXPECT_TRUE(axis_line_missing({line}, "bottom"));
    EXPECT_TRUE(axis_line_missing({}, "left"));
}

// A case that yields a command also has it applied, so the writes and the resulting document are
// both checked. A write for visible appears unless it is already the boolean true, which is why
// the text "yes" is overwritten; enabled is written only where it holds false, and a missing one
// is left out. An axis that is the number 5 instead of an object yields no command.
TEST(HiddenAxis, ShowAxisCommand) {
    struct Case {
        Json axis;
        std::vector<std::string> paths;  // the writes, in order; empty: no command
    } cases[] = {
        {{{"visible", false}, {"enabled", false}}, {"axes.left.visible", "axes.left.enabled"}},
        {{{"visible", true}}, {}},
        {{{"visible", "yes"}}, {"axes.left.visible"}},
        {Json::object(), {"axes.left.visible"}},
        {{{"visible", true}, {"enabled", false}}, {"axes.left.enabled"}},
        {5, {}},
    };
    for (const Case& c : cases) {
        Json doc{{"axes", {{"left", c.axis}}}};
        const auto command = axis_visibility_command(doc, "left");
        ASSERT_EQ(command.has_value(), !c.paths.empty()) << c.axis;
        if (!command) continue;
        std::vector<std::string> paths;
        for (const DocumentWrite& w : command->writes) paths.push_back(w.path);
        EXPECT_EQ(paths, c.paths) << c.axis;
        apply_edit_command(doc, *command);
        // Holds too for the case that writes only enabled, as its visible was true from the start.
        EXPECT_EQ(doc["axes"]["left"]["visible"], Json(true));
    }
    // An axis the document does not list gets no command, and neither does a document without
    // axes.
    EXPECT_FALSE(axis_visibility_command(Json{{"axes", {{"left", Json::object()}}}}, "right"));
    EXPECT_FALSE(axis_visibility_command(Json::object(), "left"));
}

TEST(HiddenAxisPreview, LineLabelsThenTicksInTheChartsPlace) {
    HiddenAxisLayout axis;
    axis.axis_id = "left";
    axis.side = 0;
    axis.span_start = 200, axis.span_end = 0;  // a vertical axis runs up
    axis.cross_x = 40;
    axis.minimum = 0, axis.maximum = 100;
    // With y running from 200 at value 0 to 0 at value 100, the ticks fall at y 200, 100 and 0.
    axis.ticks = {0, 50, 100};
    const PreviewMapper map = [](OverlayPoint p) { return OverlayPoint{p.x * 2, p.y * 2}; };
    const PreviewMeasurer measure = [](const std::string& text, double f) {
        return std::pair<double, double>{double(text.size()) * 10, f};
    };
    const Json doc{{"axes", {{"left", {{"labels", {{"fontSize", 12}}}}}}}};
    const HiddenAxisPreview p = hidden_axis_preview(doc, axis, {10, 0}, map, 1, 1, measure);
    ASSERT_EQ(p.items.size(), 5u) << "the dashed line, three labels, the tick path";
    const auto& line = std::get<PolylineItem>(p.items[0]);
    ASSERT_FALSE(line.paths.empty());
    EXPECT_EQ(line.paths.front().front(), (PaintPoint{80, 300}));  // (40 × 0.75 + 10) × 2
    const auto& mid = std::get<TextItem>(p.items[2]);
    EXPECT_EQ(mid.text, "50");
    const float f = float(12 * 1.3333);
    EXPECT_FLOAT_EQ(mid.font_size, f);
    // 8 px out to the left of the tick at y 100, right-aligned: x − w, y − 0.6 f.
    EXPECT_FLOAT_EQ(mid.x, float((32 * 0.75 + 10) * 2 - 20));
    // The tick's y of 100 maps to 150, and 0.6 of a font size near 16 lifts the text to about
    // 140.4.
    EXPECT_FLOAT_EQ(mid.y, float(100 * 0.75 * 2 - 0.6 * f));
    const auto& ticks = std::get<PolylineItem>(p.items[4]);
    ASSERT_EQ(ticks.paths.size(), 3u);
    // A tick's outer end lies 5 px left of the axis line: 35 × 0.75 + 10 is 36.25, doubled 72.5.
    EXPECT_EQ(ticks.paths[0][1], (PaintPoint{float((35 * 0.75 + 10) * 2), 300}));
    EXPECT_FLOAT_EQ(p.bounds.bottom, float(300 + 0.6 * f)) << "the lowest label's box";

    // Hidden labels: line and ticks only; a text `visible` still shows them.
    const Json hidden{{"axes", {{"left", {{"labels", {{"visible", false}}}}}}}};
    EXPECT_EQ(hidden_axis_preview(hidden, axis, {}, map, 1, 1, measure).items.size(), 2u);
    const Json text{{"axes", {{"left", {{"labels", {{"visible", "no"}}}}}}}};
    EXPECT_EQ(hidden_axis_preview(text, axis, {}, map, 1, 1, measure).items.size(), 5u);

    // Equal range ends put every tick in the middle of the span.
    axis.maximum = 0;
    // With both range ends at 0 a tick's share of the range would be 0 / 0. The middle of the span
    // is y 100, mapped to 150; the tick path is item 1 because the labels are hidden.
    axis.ticks = {0};
    const auto flat = hidden_axis_preview(hidden, axis, {}, map, 1, 1, measure);
    EXPECT_FLOAT_EQ(std::get<PolylineItem>(flat.items[1]).paths[0][0].y, 150);
}

}  // namespace
}  // namespace kg::addin::overlay
