#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_targets.h"
#include "src-pptx-com-addin/ui-model/tests/overlay_controller_fixture.h"

namespace kg::addin::overlay {
namespace {

using controller_fixture::controller_for;
using controller_fixture::controller_model;
using controller_fixture::FakeSlideHost;
using Sel = ElementSelection;

std::string selected_text(const OverlayController& c) {
    if (!c.selection) return "none";
    const Sel& s = c.selection->spec;
    if (s.form != Sel::Form::List) return s.text.empty() ? "S" + std::to_string(s.series) : s.text;
    std::string out;
    for (const Sel& e : s.entries) out += (out.empty() ? "" : " ") + (e.text.empty() ? "S" + std::to_string(e.series) : e.text);
    return out;
}

TEST(OverlayPointer, PlotAreaClickEdges) {
    OverlayController c = controller_for(controller_model());
    // The plot box runs from 40 to 380 across and 20 to 270 down, edges included.
    struct Case { double x, y; bool plot; const char* why; };
    const Case cases[] = {
        {380, 200, true, "right edge"},      {380.5, 200, false, "just beyond"},
        {40, 20, true, "top-left corner"},   {120, 150, false, "on a bar"},
        {200, 270, true, "bottom edge"},     {200, 271, false, "below"},
    };
    for (const Case& k : cases) EXPECT_EQ(is_plot_area_click(c, k.x, k.y), k.plot) << k.why;
}

TEST(OverlayPointer, ClicksSelectToggleAndExtend) {
    OverlayController c = controller_for(controller_model());
    EXPECT_EQ(select_at_pointer(c, 200, 200, 0), 1);
    EXPECT_EQ(selected_text(c), "plotArea");
    EXPECT_FALSE(c.range_anchor);
    EXPECT_EQ(c.selection_time, 1000.0);

    c.needs_repaint = false;
    EXPECT_EQ(select_at_pointer(c, 120, 150, 0), 1);  // series 0's bar
    EXPECT_EQ(selected_text(c), "segment-0-0");
    EXPECT_EQ(c.clicked_element_id, "segment-0-0");
    EXPECT_TRUE(c.needs_repaint);
    EXPECT_EQ(select_at_pointer(c, 120, 80, kCtrl), 1);  // Ctrl adds series 1's bar
    EXPECT_EQ(selected_text(c), "segment-0-0 segment-0-1");
    EXPECT_EQ(select_at_pointer(c, 120, 80, kCtrl), 1);  // and takes it out again
    EXPECT_EQ(selected_text(c), "segment-0-0");
    // Shift extends from the anchor (the last plain click) over the series.
    EXPECT_EQ(select_at_pointer(c, 120, 80, kShift), 1);
    EXPECT_EQ(selected_text(c), "segment-0-0 segment-0-1");

    // Legend texts walk down: the legend, then the texts, then one text.
    select_at_pointer(c, 320, 8, 0);
    EXPECT_EQ(selected_text(c), "legend");
    select_at_pointer(c, 320, 8, 0);
    EXPECT_EQ(selected_text(c), "legend-labels");

    // Outside the chart the selection goes; on nothing inside the frame too.
    EXPECT_EQ(select_at_pointer(c, 450, 8, 0), 0);
    EXPECT_EQ(selected_text(c), "none");
    c.selection = ControllerSelection{"c1", Sel::element("title")};
    EXPECT_EQ(select_at_pointer(c, 2, 290, 0), 0);
    EXPECT_EQ(selected_text(c), "none");
}

TEST(OverlayPointer, ShiftWithoutAnchorSelectsTheClick) {
    OverlayController c = controller_for(controller_model());
    c.selection = ControllerSelection{"c1", Sel::element("segment-0-1")};
    EXPECT_EQ(select_at_pointer(c, 120, 150, kShift), 1);
    EXPECT_EQ(selected_text(c), "segment-0-0");
    EXPECT_EQ(c.range_anchor->text, "segment-0-0");
}

TEST(OverlayPointer, SelectionOfAnotherChartCountsAsNone) {
    OverlayController c = controller_for(controller_model());
    c.selection = ControllerSelection{"other", Sel::element("segment-0-0")};
    select_at_pointer(c, 120, 80, kCtrl);  // no current selection: the click alone
    EXPECT_EQ(selected_text(c), "segment-0-1");
    EXPECT_EQ(c.selection->chart_key, "c1");
}

TEST(OverlayPointer, ContextMenuKeepsASelectionHoldingTheElement) {
    OverlayController c = controller_for(controller_model());
    c.selection = ControllerSelection{"c1", Sel::list({Sel::element("segment-0-0"), Sel::element("segment-0-1")})};
    EXPECT_TRUE(select_for_context_menu(c, 120, 150));
    EXPECT_EQ(selected_text(c), "segment-0-0 segment-0-1");
    EXPECT_EQ(c.context_target, "segment-0-0");
    EXPECT_EQ(c.context_press, (OverlayPoint{120, 150}));
    // Another element replaces it; a press on nothing in the frame drops it.
    EXPECT_TRUE(select_for_context_menu(c, 20, 8));
    EXPECT_EQ(selected_text(c), "title");
    EXPECT_TRUE(select_for_context_menu(c, 2, 290));
    EXPECT_EQ(selected_text(c), "none");
    EXPECT_FALSE(c.context_target);
    EXPECT_FALSE(select_for_context_menu(c, 410, 10));
    EXPECT_TRUE(c.context_cleared);
}

TEST(OverlayPointer, SelectAllLike) {
    OverlayController c = controller_for(controller_model());
    c.selection = ControllerSelection{"c1", Sel::element("plotArea")};
    EXPECT_FALSE(select_all_like_selection(c));
    EXPECT_EQ(selected_text(c), "plotArea");
    c.selection = ControllerSelection{"c1", Sel::element("segment-0-0")};
    EXPECT_TRUE(select_all_like_selection(c));
    // Series 0 has this one bar, so its series selects nothing more: every series.
    EXPECT_EQ(selected_text(c), "S0 S1");
    c.selection = ControllerSelection{"other", Sel::element("segment-0-0")};
    EXPECT_FALSE(select_all_like_selection(c));
}

TEST(OverlayPointer, LegendDragTargetIsTheUnionOfItsParts) {
    OverlayController c = controller_for(controller_model());
    const std::optional<HandleTarget> t = legend_drag_target_at(c, 320, 8);
    ASSERT_TRUE(t);
    // The texts' union, not the legend's frame around them.
    EXPECT_EQ(std::get<LegendTarget>(*t).box, (chart::Rect{310, 4, 70, 10}));
    EXPECT_FALSE(legend_drag_target_at(c, 20, 8));  // the title
}

TEST(OverlayPointer, FrameGripsAndHover) {
    OverlayController c = controller_for(controller_model());
    // Engaged with nothing selected: the chart's eight grips.
    ASSERT_EQ(selected_chart_frames(c).size(), 1u);
    const std::optional<ResizeGrip> g = frame_grip_at(c, 398, 298);
    ASSERT_TRUE(g);
    EXPECT_EQ(resize_corner_name(g->corner), "bottom_right");
    EXPECT_EQ(g->which, ResizeGrip::Box::Frame);
    EXPECT_FALSE(frame_grip_at(c, 200, 150));

    update_grip_hover(c, 200, -2);
    ASSERT_TRUE(c.hover_grip);
    EXPECT_EQ(c.hover_grip->grip, 4);
    EXPECT_TRUE(c.needs_repaint);
    c.needs_repaint = false;
    update_grip_hover(c, 201, -2);  // the same grip: nothing changes
    EXPECT_FALSE(c.needs_repaint);

    // With an element selected the chart is no longer selected as a whole.
    c.selection = ControllerSelection{"c1", Sel::element("title")};
    EXPECT_TRUE(selected_chart_frames(c).empty());
}

TEST(OverlayPointer, PlotGripsWinWhilePlotAreaSelected) {
    OverlayController c = controller_for(controller_model());
    FakeSlideHost host;
    c.slide_host = &host;
    c.pointer_over_chart = true;
    // A frame and plot box sharing the top-left corner region.
    auto m = controller_model();
    m->plot_inset_origin[0] = 4;
    m->plot_inset_origin[1] = 4;
    c.model = m;
    c.selection = ControllerSelection{"c1", Sel::element("plotArea")};
    std::optional<ResizeGrip> g = resize_grip_at(c, 3, 3);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->which, ResizeGrip::Box::InnerPlot);
    EXPECT_EQ(g->anchor, (OverlayPoint{3, 3}));
    // Without it, the hovered chart's own frame grips come first.
    c.selection = ControllerSelection{"c1", Sel::element("title")};
    c.hovered_element_id = "plotArea";
    g = resize_grip_at(c, 3, 3);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->which, ResizeGrip::Box::Frame);
    EXPECT_EQ(g->anchor, (OverlayPoint{0, 0}));
    // The left and top side grips of the frame are within 11 px of the
    // plot's: only the corners and the far sides are offered.
    EXPECT_EQ(chart_frame_grips(c)->codes, (std::vector<std::uint8_t>{0, 1, 2, 3, 5, 7}));
    // The text editor owns the points of its box, edges included.
    c.mode_text = "editing";
    host.edit_box = chart::Rect{0, 0, 10, 10};
    EXPECT_FALSE(resize_grip_at(c, 10, 10));
}

TEST(OverlayPointer, OrientationKnobRing) {
    OverlayController c = controller_for(controller_model());
    const std::optional<OrientationKnob> k = orientation_knob(c);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->at, (OverlayPoint{400, 0}));  // the top-right grip
    EXPECT_FALSE(k->horizontal);
    struct Case { std::int32_t x, y; bool hit; const char* why; };
    const Case cases[] = {
        {416, 0, true, "on the ring, level with the centre"},
        {400, -16, true, "on the ring above"},
        {400, 0, false, "the centre"},
        {416, 4, false, "more than 3 below the centre"},
        {397, -16, true, "3 px left of the centre"},
        {396, -16, false, "4 px left of the centre"},
        {380, -16, false, "far left"},
    };
    for (const Case& t : cases) EXPECT_EQ(orientation_knob_hit(c, t.x, t.y), t.hit) << t.why;
    EXPECT_TRUE(press_orientation_knob(c, 416, 0));
    EXPECT_EQ(c.capture_request, 1);
    EXPECT_FALSE(release_orientation_knob(c, 100, 100));  // off the ring: no click
    EXPECT_EQ(c.capture_request, 0);                       // but the capture goes
    EXPECT_FALSE(c.orientation_pressed);
    EXPECT_FALSE(orientation_knob(controller_for(controller_model("pie"))));
}

TEST(OverlayPointer, ChartBodyTargets) {
    OverlayController c = controller_for(controller_model());
    FakeSlideHost host;
    c.slide_host = &host;
    EXPECT_EQ(chart_body_target_at(c, 120, 150)->key, "c1");
    EXPECT_FALSE(chart_body_target_at(c, 2, 290));   // nothing there
    EXPECT_FALSE(chart_body_target_at(c, 400, 150)); // the right edge is outside
    // A covering shape: only a value handle lets the press through.
    host.covered = true;
    EXPECT_FALSE(chart_body_target_at(c, 120, 150));
    c.target_sources.push_back([](const OverlayController&, std::vector<HandleTarget>& out) {
        out.push_back(LabelTarget{{110, 140, 20, 20}, "dataLabel-0-0"});
        out.push_back(ScatterSizeTarget{{200, 200}});
    });
    EXPECT_FALSE(chart_body_target_at(c, 120, 150));
    EXPECT_FALSE(overlay_target_at_unless_covered(c, 120, 150));
    EXPECT_TRUE(chart_body_target_at(c, 200, 200));
    host.covered = false;
    EXPECT_EQ(target_kind(*overlay_target_at_unless_covered(c, 120, 150)), 4u);
    // Other charts selected with it: the host answers presses.
    c.companions.push_back({"c2", {500, 0, 100, 100}});
    EXPECT_FALSE(chart_body_target_at(c, 120, 150));
    EXPECT_FALSE(press_target_at(c, 120, 150, 0));
    host.host_chart = ChartTarget{"c2", {1, 9}, {500, 0, 100, 100}};
    EXPECT_EQ(press_target_at(c, 120, 150, 0)->key, "c2");
}

}  // namespace
}  // namespace kg::addin::overlay
