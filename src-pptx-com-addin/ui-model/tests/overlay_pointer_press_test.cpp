#include <gtest/gtest.h>

#include <cmath>

#include "src-pptx-com-addin/ui-model/overlay/controller/chart_move.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_press.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/tests/overlay_controller_fixture.h"

namespace kg::addin::overlay {
namespace {

using controller_fixture::controller_for;
using controller_fixture::controller_model;
using controller_fixture::FakeSlideHost;

constexpr std::uintptr_t kPane = 42;

// The overlay's chart (identity 1/7, key "c1") and another chart of the slide.
const ChartTarget kOwn{"c1", {1, 7}, {}};
const ChartTarget kOther{"c2", {1, 9}, {500, 0, 200, 100}};

struct PressFixture {
    FakeSlideHost host;
    OverlayController c;
    std::uint32_t held = 0;  // the modifier word the platform reports
    explicit PressFixture(bool engaged = false) : c(controller_for(controller_model(), engaged)) {
        c.slide_host = &host;
        c.hooks.modifiers_at = [this](std::int32_t, std::int32_t) { return held; };
    }
    bool press(std::int32_t x, std::int32_t y, bool right = false) {
        return overlay_pointer_press(c, x, y, kPane, right);
    }
};

TEST(OverlayPointerPress, OrientationKnobTakesItsQuarterRingOnly) {
    PressFixture f(true);
    const std::optional<OrientationKnob> knob = orientation_knob(f.c);
    ASSERT_TRUE(knob);
    const auto kx = std::int32_t(std::lround(knob->at.x)), ky = std::int32_t(std::lround(knob->at.y));
    // Below the centre on the ring (dy > 3): not the knob; a right press never.
    (void)f.press(kx, ky + 16);
    EXPECT_FALSE(f.c.orientation_pressed);
    EXPECT_FALSE(f.c.armed_press);
    (void)f.press(kx + 16, ky, true);
    EXPECT_FALSE(f.c.orientation_pressed);
    // On the ring to the right of the centre: armed, the mouse captured.
    f.host.slide_presses.clear();
    EXPECT_TRUE(f.press(kx + 16, ky));
    ASSERT_TRUE(f.c.armed_press);
    EXPECT_EQ(f.c.armed_press->kind, ArmedPress::Kind::OrientationKnob);
    EXPECT_TRUE(f.c.orientation_pressed);
    EXPECT_EQ(f.c.capture_request, 1);
    EXPECT_TRUE(f.host.slide_presses.empty());  // the slide never saw it

    // Released off the ring: no click, the mouse let go; on it: a click.
    EXPECT_EQ(release_armed_knob(f.c, kx - 40, ky + 40), KnobRelease::Off);
    EXPECT_EQ(f.c.capture_request, 0);
    EXPECT_FALSE(f.c.orientation_pressed);
    EXPECT_EQ(release_armed_knob(f.c, kx + 16, ky), KnobRelease::NotPressed);
    ASSERT_TRUE(f.press(kx + 16, ky));
    EXPECT_EQ(release_armed_knob(f.c, kx + 12, ky - 10), KnobRelease::OrientationClick);
    EXPECT_FALSE(f.c.armed_press);
}

TEST(OverlayPointerPress, SeriesLabelKnobFlipsTheLabelsSide) {
    auto model = controller_model();
    model->elements.push_back(controller_fixture::controller_element("directLabel-0", 2, {300, 150, 40, 12}, 0));
    PressFixture f(true);
    f.c.model = model;
    f.c.selection = ControllerSelection{"c1", ElementSelection::element("directLabel-0")};
    // Above the label's middle: the knob runs from 313.25 to 326.75 across
    // and from 132 to 145.5 down.
    EXPECT_TRUE(f.press(320, 139));
    ASSERT_TRUE(f.c.pending_command);
    ASSERT_EQ(f.c.pending_command->writes.size(), 1u);
    EXPECT_EQ(f.c.pending_command->writes[0].path, "directLabels.side");
    EXPECT_EQ(f.c.pending_command->writes[0].value, "left");
    EXPECT_TRUE(f.c.needs_repaint);
    EXPECT_TRUE(f.host.slide_presses.empty());
    // Its edges count; a point beyond does not (and a right press never).
    f.c.pending_command.reset();
    EXPECT_TRUE(f.press(326, 132));
    EXPECT_TRUE(f.c.pending_command);
    f.c.pending_command.reset();
    (void)f.press(327, 139);
    (void)f.press(320, 139, true);
    EXPECT_FALSE(f.c.pending_command);
}

TEST(OverlayPointerPress, BareSlide) {
    // Charts selected in PowerPoint, nothing under the pointer: the chart
    // selection ends and the press goes on to PowerPoint.
    PressFixture f;
    f.host.selected = {kOther};
    f.c.placement.box = {0, 0, 0, 0};  // the overlay's chart is elsewhere
    EXPECT_FALSE(f.press(900, 500));
    EXPECT_EQ(f.host.clears, 1);
    EXPECT_TRUE(f.host.selected.empty());
    EXPECT_FALSE(f.c.chart_press);
    ASSERT_EQ(f.host.slide_presses.size(), 1u);

    // The engaged chart's own empty area (no host chart, not covered) goes
    // to the element selection: the plot area is picked.
    PressFixture g(true);
    g.host.in_pane = false;
    EXPECT_TRUE(g.press(200, 200));
    ASSERT_TRUE(g.c.selection);
    EXPECT_EQ(g.c.selection->spec.text, "plotArea");
}

TEST(OverlayPointerPress, ChartWithoutTargetBelongsToTheSlide) {
    struct Case {
        bool right;
        const char* why;
    };
    for (const Case k : {Case{false, "left"}, Case{true, "right"}}) {
        PressFixture f(true);
        f.host.chart_under = true;  // a chart lies there, the host offers no target
        f.c.selection = ControllerSelection{"c1", ElementSelection::element("legend")};
        f.c.hovered_chart = ChartIdentity{1, 9};
        EXPECT_TRUE(f.press(450, 310, k.right)) << k.why;  // outside the overlay's chart box
        EXPECT_FALSE(f.c.selection) << k.why;
        EXPECT_FALSE(f.c.hovered_chart) << k.why;
        EXPECT_EQ(f.c.chart_move, ChartMoveState::None) << k.why;
        EXPECT_TRUE(f.c.context_cleared) << k.why;
        if (k.right) {
            EXPECT_EQ(f.c.right_press, (SlideRightPress{450, 310, 450, 310, kPane}));
            EXPECT_FALSE(f.c.armed_press);
        } else {
            EXPECT_EQ(f.c.armed_press,
                      (ArmedPress{ArmedPress::Kind::SlidePress, false, std::nullopt, 450, 310, kPane}));
            EXPECT_FALSE(f.c.right_press);
        }
    }
}

TEST(OverlayPointerPress, OwnChartIsSelectedEngagedAndArmed) {
    PressFixture f;
    f.host.host_chart = kOwn;
    f.c.pointer_over_chart = true;
    f.c.hover_outline = chart::Rect{0, 0, 1, 1};
    EXPECT_TRUE(f.press(120, 150));  // series 0's bar
    EXPECT_EQ(f.host.single_selects, 1);
    EXPECT_TRUE(f.c.placement.view.engaged);
    EXPECT_EQ(f.c.chart_move, ChartMoveState::Pressed);
    EXPECT_EQ(f.c.chart_press, (ChartPress{kOwn, 120, 150, false}));
    EXPECT_TRUE(f.c.post_sync);
    EXPECT_FALSE(f.c.pointer_over_chart);
    EXPECT_FALSE(f.c.hover_outline);
    EXPECT_FALSE(f.c.other_chart_press);
    ASSERT_TRUE(f.c.selection);
    EXPECT_EQ(f.c.selection->spec.text, "segment-0-0");

    // A right press on it picks the context target and arms no move.
    PressFixture r;
    r.host.host_chart = kOwn;
    EXPECT_TRUE(r.press(120, 150, true));
    EXPECT_EQ(r.c.chart_move, ChartMoveState::None);
    EXPECT_EQ(r.c.context_target, "segment-0-0");
    EXPECT_FALSE(r.c.chart_press->copy);
}

TEST(OverlayPointerPress, CopyFlagFollowsTheMoveKeyRules) {
    struct Case {
        std::array<bool, 9> rules;
        std::uint32_t held;
        bool copy;
    };
    const std::array<bool, 9> ctrl_copies = MoveKeyRules{}.flags;
    std::array<bool, 9> alt_copies = ctrl_copies;
    alt_copies[0] = false;
    alt_copies[2] = true;
    const Case cases[] = {
        {ctrl_copies, kCtrl, true},   {ctrl_copies, kShift, false}, {ctrl_copies, kAlt, false},
        {alt_copies, kCtrl, false},   {alt_copies, kAlt | kShift, true}, {ctrl_copies, 0, false},
    };
    for (const Case& k : cases) EXPECT_EQ(press_copy_flag(k.rules, k.held), k.copy) << k.held;

    // Without hooks no key reads as held: no press arms a copy.
    PressFixture f;
    f.c.hooks.modifiers_at = nullptr;
    f.host.host_chart = kOwn;
    (void)f.press(120, 150);
    EXPECT_FALSE(f.c.chart_press->copy);
}

TEST(OverlayPointerPress, CtrlPressAddsAChartThenPressesTheMultiSelection) {
    PressFixture f(true);
    f.host.selected = {kOwn};
    f.host.host_chart = kOther;
    f.held = kCtrl;
    // First Ctrl press: the other chart joins PowerPoint's selection and a
    // (copying) chart press is armed.
    EXPECT_TRUE(f.press(600, 50));
    ASSERT_EQ(f.host.selected.size(), 2u);
    EXPECT_EQ(f.c.shape_select_request, kOther);
    EXPECT_EQ(f.c.chart_move, ChartMoveState::Pressed);
    EXPECT_EQ(f.c.chart_press, (ChartPress{kOther, 600, 50, true}));
    EXPECT_FALSE(f.c.armed_press);

    // Second Ctrl press on it: a multi-chart press, no toggle.
    f.c.shape_select_request.reset();
    f.c.post_sync = false;
    EXPECT_TRUE(f.press(610, 60));
    EXPECT_EQ(f.host.selected.size(), 2u);
    EXPECT_EQ(f.c.armed_press, (ArmedPress{ArmedPress::Kind::MultiChart, true, kOther}));
    EXPECT_EQ(f.c.shape_select_request, kOther);
    EXPECT_TRUE(f.c.post_sync);
    EXPECT_EQ(f.c.chart_press, (ChartPress{kOther, 610, 60, true}));

    // A right press there asks for the match-size menu, nothing else.
    f.c.chart_move = ChartMoveState::None;
    EXPECT_TRUE(f.press(610, 60, true));
    EXPECT_EQ(f.c.context_target, "match-size");
    EXPECT_EQ(f.c.chart_move, ChartMoveState::None);
}

TEST(OverlayPointerPress, AnUnmovedPressOnAHeldChartSelectsItAloneOrTogglesItOut) {
    const ChartTarget third{"c3", {1, 11}, {500, 200, 200, 100}};
    struct Case {
        std::uint32_t keys;
        std::vector<ChartTarget> left;
    } cases[] = {
        {0, {kOther}},
        {kCtrl, {kOwn, third}},
        {kShift, {kOwn, third}},
        {kCtrl | kAlt, {kOwn, third}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.keys);
        PressFixture f(true);
        f.host.selected = {kOwn, kOther, third};
        f.host.host_chart = kOther;
        f.held = k.keys;
        ASSERT_TRUE(f.press(600, 50));
        EXPECT_EQ(f.host.selected.size(), 3u) << "the press itself changes no selection";
        EXPECT_TRUE(release_unmoved_chart_press(f.c));
        EXPECT_EQ(f.host.selected, k.left);
        EXPECT_FALSE(f.c.armed_press);
        EXPECT_FALSE(f.c.chart_press);
        EXPECT_EQ(f.c.chart_move, ChartMoveState::None);
        EXPECT_FALSE(f.c.shape_select_request);
    }
    // A press on a chart held alone is no such click: the release leaves
    // PowerPoint's selection as it is.
    PressFixture f(true);
    f.host.selected = {kOwn};
    f.host.host_chart = kOwn;
    f.held = kCtrl;
    ASSERT_TRUE(f.press(120, 150));
    EXPECT_FALSE(release_unmoved_chart_press(f.c));
    EXPECT_EQ(f.host.selected, std::vector<ChartTarget>{kOwn});
    EXPECT_EQ(f.c.chart_move, ChartMoveState::None);
}

TEST(OverlayPointerPress, AnotherChartIsSelectedAndReported) {
    PressFixture f(true);
    f.host.host_chart = kOther;
    f.c.selection = ControllerSelection{"c1", ElementSelection::element("legend")};
    f.held = kShift | kAlt;
    EXPECT_TRUE(f.press(600, 50));
    EXPECT_EQ(f.host.selected, std::vector<ChartTarget>{kOther});
    EXPECT_FALSE(f.c.selection);
    EXPECT_EQ(f.c.other_chart_press, (OtherChartPress{600, 50, 0, false, true, true}));
    EXPECT_EQ(f.c.chart_move, ChartMoveState::Pressed);
}

TEST(OverlayPointerPress, NothingWhileAHandleDragRuns) {
    PressFixture f(true);
    f.host.host_chart = kOwn;
    f.c.handle_drag = HandleDragState{};
    EXPECT_FALSE(f.press(120, 150));
    EXPECT_EQ(f.host.single_selects, 0);
    EXPECT_FALSE(f.c.chart_press);
}

}  // namespace
}  // namespace kg::addin::overlay
