// Value axes the overlay offers: the primary side, the sides a chart uses,
// axis-line targets for sides without a drawn line, the axis a selection
// lies on.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/model/axis_line_targets.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::overlay {
namespace {

using testing::J;

// Both answers are read from a bare JSON document, with no chart laid out. The primary side
// belongs to the axis whose id is "primaryRange". With no axes in the document, orientation
// decides: bottom for a horizontal chart, else left.
TEST(AxisLineTargets, PrimarySideAndSides) {
    struct Case {
        const char* document;
        const char* primary;
        std::vector<std::string> sides;
    };
    // A side is listed once even when two axes share a range: with secondaryRange on right and
    // top, just right joins left. A bubble chart adds bottom to its left primary side, while a
    // scatter chart whose primary side is already bottom lists it once. An axis whose id is the
    // number 3 instead of a string is passed over.
    const std::vector<Case> cases = {
        {R"({"axes": {"right": {"id": "primaryRange"}}})", "right", {"right"}},
        {R"({})", "left", {"left"}},
        {R"({"orientation": "horizontal"})", "bottom", {"bottom"}},
        {R"({"axes": {"left": {"id": "primaryRange"}, "right": {"id": "secondaryRange"}}})", "left",
         {"left", "right"}},
        {R"({"axes": {"left": {"id": "primaryRange"}, "right": {"id": "secondaryRange"},
                      "top": {"id": "secondaryRange"}}})",
         "left", {"left", "right"}},
        {R"({"chartType": "scatter", "orientation": "horizontal", "axes": {"bottom": {"id": "primaryRange"}}})",
         "bottom", {"bottom"}},
        {R"({"chartType": "bubble", "axes": {"left": {"id": "primaryRange"}}})", "left", {"left", "bottom"}},
        {R"({"axes": {"top": {"id": "primaryRange"}, "left": {"id": 3}}})", "top", {"top"}},
    };
    for (const Case& c : cases) {
        const Json doc = J(c.document);
        EXPECT_EQ(axis_side_info(doc), c.primary) << c.document;
        EXPECT_EQ(axis_line_sides(doc), c.sides) << c.document;
    }
}

TEST(AxisLineTargets, TargetsOnThePlotEdgeForMissingLines) {
    chart::ChartDrawing drawing = chart::ChartDrawing::make("c", "test", 300, 200);
    chart::DrawElement plot;
    plot.kind = chart::ElementKind::PlotArea;
    plot.id = "plotArea";
    plot.visible = 0;  // its selectable flag does not matter
    plot.x = 40, plot.y = 20, plot.width = 200, plot.height = 100;
    drawing.elements.push_back(plot);
    // The left line is already there, so a request for left must add nothing and keep this element
    // first.
    std::vector<OverlayElement> given(1);
    given[0].id = "axisLine-left";

    // The offsets 5 and 7 move the plot's corner from (40, 20) to (45, 27). Its far edges then lie
    // at x = 45 + 200 = 245 and y = 27 + 100 = 127.
    const std::vector<OverlayElement> out =
        add_axis_line_targets(given, drawing, 5, 7, {"left", "right", "top", "bottom", "bottom"});
    // One given element plus right, top and two bottoms. The repeated side yields a second target,
    // so a caller that wants one per side must pass distinct sides.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].id, "axisLine-left");
    struct Box { const char* id; double x, y, w, h; };
    const Box want[] = {{"axisLine-right", 245, 27, 0, 100}, {"axisLine-top", 45, 27, 200, 0},
                        {"axisLine-bottom", 45, 127, 200, 0}, {"axisLine-bottom", 45, 127, 200, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        const OverlayElement& t = out[i + 1];
        EXPECT_EQ(t.id, want[i].id);
        EXPECT_EQ(t.kind, 18);
        EXPECT_EQ(t.rounded_side, kNoRoundedSide);
        EXPECT_FALSE(t.hit_line || t.hit_polygon || t.leader_line || t.series_index || t.column_index);
        EXPECT_EQ((std::array{t.x, t.y, t.width, t.height}), (std::array{want[i].x, want[i].y, want[i].w, want[i].h}))
            << want[i].id;
    }
    // Without a plot area there is no edge to place a target on, so the list comes back as it was
    // given.
    drawing.elements.clear();
    EXPECT_EQ(add_axis_line_targets(given, drawing, 0, 0, {"right"}).size(), 1u);
}

TEST(AxisLineTargets, SelectionAxisBinding) {
    std::vector<OverlayElement> elements(4);
    elements[0].id = "segment-0-0", elements[0].kind = 1, elements[0].series_index = 0;
    elements[1].id = "line-1", elements[1].kind = 16, elements[1].series_index = 1;
    elements[2].id = "dataLabel-1-0", elements[2].kind = 3, elements[2].series_index = 1;
    elements[3].id = "legend", elements[3].kind = 11;
    // One byte per series, looked up by series index: series 1 and 3 are on the secondary axis.
    const std::vector<std::uint8_t> bytes = {0, 1, 0, 1};
    using S = ElementSelection;
    struct Case {
        const char* name;
        S selection;
        std::uint8_t want;
    };
    // The answer is 0 or 1 for an axis the whole selection agrees on, and 2 when there is none. An
    // element is looked up by id and bound through its series, so "line-1" reads bytes[1]. The
    // data label also has series 1, yet its kind rules it out.
    const std::vector<Case> cases = {
        {"series on the secondary axis", S::list({S::of_series(1), S::of_series(3)}), 1},
        {"mixed series", S::list({S::of_series(0), S::of_series(1)}), 2},
        {"totals alone", S::totals(), 0},
        {"series beyond the bytes", S::of_series(9), 0},
        {"a line element", S::element("line-1"), 1},
        {"a bar and totals", S::list({S::element("segment-0-0"), S::totals()}), 0},
        {"a data label, though it has a series", S::element("dataLabel-1-0"), 2},
        {"the legend", S::element("legend"), 2},
        {"a missing element", S::element("nothing"), 2},
        {"an axis", S::axis("left"), 2},
        {"an empty list", S::list({}), 2},
        {"a nested list", S::list({S::list({S::of_series(1)})}), 2},
    };
    for (const Case& c : cases) EXPECT_EQ(selection_axis_binding(c.selection, elements, bytes), c.want) << c.name;
    // The same id gave 1 above. With no elements to find it in, the series stays unknown and the
    // answer is 2.
    EXPECT_EQ(selection_axis_binding(S::element("line-1"), {}, bytes), 2);
}

}  // namespace
}  // namespace kg::addin::overlay
