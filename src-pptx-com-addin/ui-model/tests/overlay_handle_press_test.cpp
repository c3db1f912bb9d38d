// A press on a handle before its drag: the overlay window's press is held
// on the controller until the pointer leaves the drag threshold, and a
// second quick press on a docked gap's handle puts the gap back to
// automatic instead of dragging it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/handle_drag_steps.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/press_drags.h"

namespace kg::addin::overlay {
namespace {

// The default stacked bar with its title shown and the title's inner gap
// set to 1.25 em, the title selected; the chart at slide point (30, 20),
// one pixel per point.
class GapPress : public ::testing::Test {
protected:
    void SetUp() override { load(true); }
    void load(bool gap_set) {
        Json doc = *chart::default_document_for_type("stackedBar");
        doc["title"]["visible"] = true;
        if (gap_set) doc["title"]["spacing"]["inner"] = 1.25;
        auto built = new_overlay_model("c1", doc.dump(), 30, 20);
        ASSERT_TRUE(built.ok());
        c.model = std::make_shared<OverlayModel>(std::move(*built));
        c.placement.box = {0, 0, 800, 600};
        c.placement.view.engaged = true;
        c.selection = ControllerSelection{"c1", ElementSelection::element("title")};
        c.hooks.now_ms = [this] { return clock; };
        const auto gaps = spacing_handles_for_selection(*c.model, {"title"});
        ASSERT_EQ(gaps.size(), 2u);
        outer = gaps[0];
        inner = gaps[1];
        const OverlayPoint at = std::get<SpacingTarget>(inner).at;
        x = std::int32_t(std::lround(at.x));
        y = std::int32_t(std::lround(at.y));
    }
    // A press and its release on a target, `after` ms after the last.
    bool press(const HandleTarget& t, double after) {
        clock += after;
        EXPECT_TRUE(press_handle_target(c, t, x, y));
        const std::optional<HandlePress> held = take_handle_press(c);
        return held && held->spacing_reset;
    }
    OverlayController c;
    HandleTarget outer, inner;
    std::int32_t x = 0, y = 0;
    double clock = 1000;
};

TEST_F(GapPress, ASecondPressWithinTheDoubleClickTimeResetsTheGap) {
    struct Case {
        double gap_ms;
        bool reset;
    };
    // Without hooks the double-click time is 500 ms, its end included.
    for (const Case& k : {Case{0, true}, Case{500, true}, Case{501, false}}) {
        SCOPED_TRACE(k.gap_ms);
        c.last_spacing_press.reset();
        c.pending_writes.reset();
        EXPECT_FALSE(press(inner, 1000));
        EXPECT_TRUE(c.spacing_hint_due);
        EXPECT_EQ(c.pressed_spacing, (std::pair<std::string, std::string>{"title", "inner"}));
        EXPECT_EQ(press(inner, k.gap_ms), k.reset);
        EXPECT_EQ(c.pending_writes.has_value(), k.reset);
        if (k.reset) {
            EXPECT_EQ(c.pending_writes->kind, "docked_spacing_reset");
            ASSERT_EQ(c.pending_writes->writes.size(), 1u);
            EXPECT_EQ(c.pending_writes->writes[0].path, "title.spacing.inner");
            EXPECT_TRUE(std::isnan(c.pending_writes->start) && std::isnan(c.pending_writes->end));
            // The double press forgot the first: a third quick press drags.
            EXPECT_FALSE(press(inner, 10));
        }
    }
    // The platform's double-click time holds when it gives one.
    c.hooks.double_click_ms = [] { return 200.0; };
    c.last_spacing_press.reset();
    EXPECT_FALSE(press(inner, 1000));
    EXPECT_FALSE(press(inner, 201));
}

TEST_F(GapPress, OnlyTheSameElementAndSideMakeADoublePress) {
    EXPECT_FALSE(press(inner, 0));
    EXPECT_FALSE(press(outer, 10)) << "the other gap of the title";
    EXPECT_FALSE(press(inner, 10)) << "the outer press came between";
    EXPECT_TRUE(press(inner, 10));
}

TEST_F(GapPress, ADoublePressOnAnAutomaticGapOnlyRepaints) {
    load(false);
    EXPECT_FALSE(press(inner, 0));
    c.needs_repaint = false;
    EXPECT_TRUE(press(inner, 100));
    EXPECT_FALSE(c.pending_writes);
    EXPECT_TRUE(c.needs_repaint);
}

TEST_F(GapPress, TheHeldPressDragsOncePastTheThresholdFromThePressPoint) {
    ASSERT_TRUE(press_handle_target(c, inner, x, y));
    // Without hooks the threshold is 4 pixels either way.
    EXPECT_EQ(step_handle_press(c, x + 3, y - 3), HandlePressStep::Held);
    EXPECT_FALSE(c.handle_drag);
    EXPECT_EQ(step_handle_press(c, x, y + 4), HandlePressStep::Began);
    ASSERT_TRUE(c.handle_drag && c.handle_drag->drag);
    EXPECT_EQ(drag_handle_kind_name(*c.handle_drag->drag), "docked_spacing");
    EXPECT_EQ(c.handle_drag->last_px[0], x);
    EXPECT_EQ(c.handle_drag->last_px[1], y) << "the drag starts at the press";
    EXPECT_EQ(c.capture_request, 1);
    EXPECT_EQ(step_handle_press(c, x, y + 20), HandlePressStep::Running);
    EXPECT_FALSE(press_handle_target(c, inner, x, y)) << "no press while a drag runs";
    EXPECT_EQ(step_handle_press(c, x, y), HandlePressStep::None);
}

TEST_F(GapPress, ADoublePressHoldsNoDragAndItsCancelDropsTheReset) {
    EXPECT_FALSE(press(inner, 0));
    ASSERT_TRUE(press_handle_target(c, inner, x, y));
    ASSERT_TRUE(c.pending_writes);
    EXPECT_EQ(step_handle_press(c, x + 40, y + 40), HandlePressStep::Held);
    EXPECT_FALSE(c.handle_drag);
    cancel_handle_press(c);
    EXPECT_FALSE(c.handle_press);
    EXPECT_FALSE(c.pending_writes);
}

TEST_F(GapPress, APressOnAChartShownAnewDropsTheDrag) {
    ASSERT_TRUE(press_handle_target(c, inner, x, y));
    c.model = std::make_shared<OverlayModel>(*c.model);  // a sync showed the chart again
    EXPECT_EQ(step_handle_press(c, x, y + 10), HandlePressStep::None);
    EXPECT_FALSE(c.handle_press);
    EXPECT_FALSE(c.handle_drag);
}

TEST_F(GapPress, ThePressOfADragFromATargetTakesTheDoublePressFirst) {
    ASSERT_TRUE(begin_handle_drag_from_target(c, inner, x, y));
    cancel_handle_drag(c);
    clock += 100;
    EXPECT_FALSE(begin_handle_drag_from_target(c, inner, x, y)) << "a double press starts no drag";
    EXPECT_FALSE(c.handle_drag);
    ASSERT_TRUE(c.pending_writes);
    EXPECT_EQ(c.pending_writes->kind, "docked_spacing_reset");
}

// A stacked bar shaded from 20 to 60 on its value axis: a press picks the
// region's top edge on its band and its body where no bar lies over it,
// only while the region is selected.
TEST(RegionPress, TheSelectedRegionsEdgeBandComesBeforeItsBody) {
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["annotations"]["shadedRegions"] = Json{{"r", Json{{"y", Json{{"from", 20}, {"to", 60}}}}}};
    auto built = new_overlay_model("c1", doc.dump(), 30, 20);
    ASSERT_TRUE(built.ok());
    const OverlayModel& model = *built;
    const auto element = std::find_if(model.elements.begin(), model.elements.end(),
                                      [](const OverlayElement& e) { return e.id == "shaded-region-r-body"; });
    ASSERT_NE(element, model.elements.end());
    // Between the first two bars: the bars lie over the region.
    const auto bar = [&](const char* id) {
        return *std::find_if(model.elements.begin(), model.elements.end(), [&](const OverlayElement& e) { return e.id == id; });
    };
    const OverlayElement first = bar("segment-0-0"), second = bar("segment-1-0");
    const double between = (first.x + first.width + second.x) / 2;
    const OverlayPoint middle = slide_pt_to_chart_px(model, {between, element->y + element->height / 2});
    const OverlayPoint top = slide_pt_to_chart_px(model, {between, element->y});
    const std::vector<std::string> selected{element->id};
    using Part = std::optional<std::pair<std::string, RegionPart>>;
    EXPECT_EQ(selected_region_part_at(model, selected, middle), (Part{{"r", RegionPart::body}}));
    EXPECT_EQ(selected_region_part_at(model, selected, top), (Part{{"r", RegionPart::value_end}}));
    EXPECT_EQ(selected_region_part_at(model, {}, middle), std::nullopt) << "nothing selected";
    EXPECT_EQ(selected_region_part_at(model, {"legend"}, middle), std::nullopt) << "no region selected";
    EXPECT_EQ(selected_region_part_at(model, {"shaded-region-q"}, middle), std::nullopt) << "no such region";
    EXPECT_EQ(selected_region_part_at(model, selected, {-500, -500}), std::nullopt) << "beside the region";
}

// The chart of the document at the slide's origin, one pixel per point,
// clicked into on an interactive overlay (no model when it does not build).
OverlayController clicked_into(const Json& doc) {
    OverlayController c;
    auto built = new_overlay_model("c1", doc.dump(), 0, 0);
    if (!built.ok()) return c;
    c.model = std::make_shared<OverlayModel>(std::move(*built));
    c.placement.box = {0, 0, 2000, 2000};
    c.placement.view.engaged = true;
    c.enabled = true;
    return c;
}

// A stacked bar broken from 5 to 10 on its value axis, the break selected:
// a press on the break's band or an edge keeps the break selected (the
// elements under the press are those of the chart laid out without the
// break, so an element lookup there would drop it), while a press on
// another element dragged whole selects what lies under it.
TEST(BreakPress, APressOnTheSelectedBreaksOwnTargetsKeepsTheBreak) {
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["axes"]["left"]["breaks"] = Json::parse(R"([{"domainStart": 5, "domainEnd": 10}])");
    OverlayController c = clicked_into(doc);
    ASSERT_TRUE(c.model);
    c.selection = ControllerSelection{"c1", ElementSelection::element("axisBreak-0")};
    const auto break_selected = [&] {
        return c.selection && c.selection->spec.form == ElementSelection::Form::Element &&
               c.selection->spec.text == "axisBreak-0";
    };
    std::optional<HandleTarget> band, edge;
    for (const HandleTarget& t : collect_handle_targets(c)) {
        if (std::holds_alternative<AxisBreakMoveTarget>(t)) band = t;
        if (std::holds_alternative<AxisBreakEdgeTarget>(t) && !edge) edge = t;
    }
    ASSERT_TRUE(band && edge);
    const OverlayPoint mid = target_anchor_point(*band);
    const auto x = std::int32_t(std::lround(mid.x)), y = std::int32_t(std::lround(mid.y));
    const std::optional<HandleTarget> hit = handle_target_at(c, x, y);
    ASSERT_TRUE(hit && std::holds_alternative<AxisBreakMoveTarget>(*hit));
    EXPECT_TRUE(on_selected_axis_break(c, *hit));
    EXPECT_FALSE(press_selects_element(c, *hit)) << "the band keeps the break";
    EXPECT_FALSE(press_selects_element(c, *edge)) << "an edge is a value handle";
    // The controller's own press road: the band's drag starts at once and
    // the break stays selected.
    EXPECT_EQ(select_at_pointer(c, x, y, 0), 1);
    ASSERT_TRUE(c.handle_drag);
    EXPECT_TRUE(std::holds_alternative<AxisBreakMoveTarget>(c.handle_drag->target));
    EXPECT_TRUE(break_selected());
    cancel_handle_drag(c);
    // The element lookup under the band finds no break and drops it.
    (void)select_element_at_pointer(c, x, y, 0);
    EXPECT_FALSE(break_selected());
    // With the legend selected, a press on the legend's own target selects
    // (the legend's box is an element), and a band target shown for a break
    // no longer selected is no break's own.
    c.selection = ControllerSelection{"c1", ElementSelection::element("legend")};
    std::optional<HandleTarget> legend;
    for (const HandleTarget& t : collect_handle_targets(c))
        if (std::holds_alternative<LegendTarget>(t)) legend = t;
    ASSERT_TRUE(legend);
    EXPECT_TRUE(press_selects_element(c, *legend));
    EXPECT_FALSE(on_selected_axis_break(c, *band));
    EXPECT_TRUE(press_selects_element(c, *band));
}

// The window's press takes the controller's targets in their hit order:
// with the title selected its gaps come first; without a selection the
// legend is no shown target, but a plain press on any of its parts takes
// it (Ctrl or Shift select instead); beside every target nothing.
TEST(WindowPress, TakesTheControllersTargetElseTheLegendUnderAPlainPress) {
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["title"]["visible"] = true;
    OverlayController c = clicked_into(doc);
    ASSERT_TRUE(c.model);
    c.selection = ControllerSelection{"c1", ElementSelection::element("title")};
    const std::vector<HandleTarget> shown = collect_handle_targets(c);
    ASSERT_FALSE(shown.empty());
    ASSERT_TRUE(std::holds_alternative<SpacingTarget>(shown.front()));
    const OverlayPoint gap = target_anchor_point(shown.front());
    const std::optional<HandleTarget> on_gap =
        pressed_handle_target(c, std::int32_t(std::lround(gap.x)), std::int32_t(std::lround(gap.y)), 0);
    ASSERT_TRUE(on_gap);
    EXPECT_TRUE(handle_targets_equal(*on_gap, shown.front()));
    c.selection.reset();
    const auto text = std::find_if(c.model->elements.begin(), c.model->elements.end(),
                                   [](const OverlayElement& e) { return e.id.starts_with("legendText-"); });
    ASSERT_NE(text, c.model->elements.end());
    const auto x = std::int32_t(std::lround(text->x + text->width / 2));
    const auto y = std::int32_t(std::lround(text->y + text->height / 2));
    for (const HandleTarget& t : collect_handle_targets(c)) EXPECT_FALSE(std::holds_alternative<LegendTarget>(t));
    const std::optional<HandleTarget> legend = pressed_handle_target(c, x, y, 0);
    ASSERT_TRUE(legend && std::holds_alternative<LegendTarget>(*legend));
    EXPECT_EQ(std::get<LegendTarget>(*legend).element_id, "legend");
    EXPECT_FALSE(pressed_handle_target(c, x, y, kCtrl));
    EXPECT_FALSE(pressed_handle_target(c, x, y, kShift));
    EXPECT_FALSE(pressed_handle_target(c, 1999, 1999, 0)) << "beside the chart";
}

}  // namespace
}  // namespace kg::addin::overlay
