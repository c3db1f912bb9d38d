/*
 * Moves the pointer over a controller wired to a fake slide host and checks the hover state left
 * behind. The host is told which chart lies under the pointer, so a test sets host_chart before a
 * hover to go from the controller's own chart to another. A hover then picks an element and stamps
 * its time, outlines the other chart, or, with no chart selected, just notes the hovered chart and
 * asks for a wake. State carries over between hovers, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_hover.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/tests/overlay_controller_fixture.h"

namespace kg::addin::overlay {
namespace {

using controller_fixture::controller_for;
using controller_fixture::controller_model;
using controller_fixture::FakeSlideHost;

struct HoverHost : FakeSlideHost {
    // While empty it equals no identity, so the presentation starts with no chart selected.
    std::optional<ChartIdentity> selected;
    bool is_chart_selected(const ChartIdentity& id) override { return selected == id; }
};

const ChartTarget kOwnChart{"c1", {1, 7}, {0, 0, 400, 300}};
const ChartTarget kOtherChart{"c2", {1, 9}, {500, 40, 200, 100}};

TEST(OverlayHover, TheHoveredElementAndItsTimes) {
    OverlayController c = controller_for(controller_model());
    HoverHost host;
    host.host_chart = kOwnChart;
    c.slide_host = &host;
    double now = 1000;
    // Reads now by reference, so advancing it before a hover gives a newly entered element its own
    // time.
    c.hooks.now_ms = [&now] { return now; };
    struct Case {
        std::int32_t x, y;
        std::optional<std::string> id;
        const char* why;
    } cases[] = {
        {120, 150, "segment-0-0", "a bar"},
        {200, 200, "plotArea", "the empty plot area"},
        {20, 290, std::nullopt, "the frame beside the plot"},
        {60, 8, "title", "the title"},
    };
    for (const Case& k : cases) {
        now += 100;
        overlay_pointer_hover(c, k.x, k.y, 0);
        EXPECT_EQ(c.hovered_element_id, k.id) << k.why;
        // On no element the time is cleared as well, so the title, entered after the bare frame,
        // starts at 1400.
        EXPECT_EQ(c.hover_since, k.id ? std::optional(now) : std::nullopt) << k.why;
    }
    // The same element again keeps its time.
    now += 100;
    overlay_pointer_hover(c, 61, 8, 0);
    EXPECT_EQ(c.hover_since, now - 100);
    EXPECT_EQ(c.hover_shown, now - 100);

    // What is selected is not hovered; "plotArea" once selected neither.
    select_at_pointer(c, 120, 150, 0);
    overlay_pointer_hover(c, 121, 150, 0);
    EXPECT_EQ(c.hovered_element_id, std::nullopt);
    select_at_pointer(c, 200, 200, 0);
    overlay_pointer_hover(c, 201, 200, 0);
    EXPECT_EQ(c.hovered_element_id, std::nullopt);
}

TEST(OverlayHover, AnotherChartIsOutlinedUnlessThePresentationHasItSelected) {
    OverlayController c = controller_for(controller_model());
    HoverHost host;
    host.host_chart = kOtherChart;
    c.slide_host = &host;
    overlay_pointer_hover(c, 600, 80, 0);
    EXPECT_EQ(c.hover_outline, kOtherChart.box);
    EXPECT_TRUE(c.needs_repaint);
    host.selected = kOtherChart.identity;
    overlay_pointer_hover(c, 600, 81, 0);
    EXPECT_EQ(c.hover_outline, std::nullopt);
    // Brings the outline back first, so that its clearing below comes from the return to the own
    // chart and not from the selection.
    host.selected.reset();
    overlay_pointer_hover(c, 600, 80, 0);
    host.host_chart = kOwnChart;
    overlay_pointer_hover(c, 120, 150, 0);
    EXPECT_EQ(c.hover_outline, std::nullopt) << "back on the own chart";
    EXPECT_EQ(c.hovered_element_id, "segment-0-0");
}

TEST(OverlayHover, WithNoChartSelectedOnlyTheHoveredChartSwaps) {
    OverlayController c = controller_for(controller_model(), false);
    HoverHost host;
    c.slide_host = &host;
    // Leftovers of an earlier hover show what gets cleared: the id goes, the time of 5 stays.
    c.hovered_element_id = "title";
    c.hover_since = 5;
    host.host_chart = kOwnChart;
    overlay_pointer_hover(c, 120, 150, 0);
    EXPECT_EQ(c.hovered_chart, kOwnChart.identity);
    EXPECT_EQ(c.hovered_element_id, std::nullopt);
    EXPECT_TRUE(c.post_wake);
    EXPECT_EQ(c.hover_since, 5) << "the hover times are not touched";
    // Lowered by hand, so the next check proves that a change of chart raises it again.
    c.post_wake = false;
    host.host_chart = kOtherChart;
    overlay_pointer_hover(c, 600, 80, 0);
    EXPECT_EQ(c.hovered_chart, kOtherChart.identity);
    EXPECT_TRUE(c.post_wake);
    c.post_wake = false;
    overlay_pointer_hover(c, 601, 80, 0);
    EXPECT_FALSE(c.post_wake) << "the same chart again";
}

TEST(OverlayHover, FrameFlagsAndNothingWhileTheSlideIsPressed) {
    OverlayController c = controller_for(controller_model());
    HoverHost host;
    host.host_chart = kOwnChart;
    c.slide_host = &host;
    select_at_pointer(c, 120, 150, 0);
    overlay_pointer_hover(c, 20, 290, 0);  // in the frame, beside the plot, on no element
    EXPECT_TRUE(c.over_frame_area);
    EXPECT_TRUE(c.pointer_over_chart);
    EXPECT_FALSE(c.outside_frame_hover);
    overlay_pointer_hover(c, 60, 8, 0);  // the title, inside the frame
    EXPECT_FALSE(c.over_frame_area);
    EXPECT_FALSE(c.outside_frame_hover);

    // A label that lies below the frame.
    auto below = controller_model();
    // Spans y 305 to 315, under the own chart's 300; the placement is made 330 high so that the
    // pointer at y 310 lies within it.
    below->elements.push_back(controller_fixture::controller_element("categoryLabel-0", 2, {100, 305, 40, 10}));
    OverlayController d = controller_for(below);
    d.placement.box = {0, 0, 400, 330};
    d.slide_host = &host;
    overlay_pointer_hover(d, 110, 310, 0);
    EXPECT_EQ(d.hovered_element_id, "categoryLabel-0");
    EXPECT_TRUE(d.outside_frame_hover);

    // While the press is armed a hover changes nothing: the pointer moves to the empty plot area,
    // yet the title hovered before stays and no repaint is asked for.
    c.slide_press_armed = true;
    c.needs_repaint = false;
    overlay_pointer_hover(c, 200, 200, 0);
    EXPECT_FALSE(c.needs_repaint);
    EXPECT_EQ(c.hovered_element_id, "title");
}

}  // namespace
}  // namespace kg::addin::overlay
