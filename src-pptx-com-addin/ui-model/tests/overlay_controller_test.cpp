/*
 * Checks what the overlay controller reports for a given state: the handle under the pointer, the
 * inner plot box, the look of the chart, and whether an action may still run. The fixture shows
 * the chart at one pixel per point from the window's origin, so pointer positions and chart points
 * are the same numbers. The tests change fields of the controller directly and ask again, since
 * each lookup goes by the state at that moment.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"
#include "src-pptx-com-addin/ui-model/tests/overlay_controller_fixture.h"

namespace kg::addin::overlay {
namespace {

using controller_fixture::controller_for;
using controller_fixture::controller_model;

TEST(OverlayController, TargetsInPriorityOrderInsideTheChart) {
    OverlayController c = controller_for(controller_model());
    // The first two handles share one point, so only their order can decide between them; the
    // label is a box along the bottom of the frame.
    c.target_sources.push_back([](const OverlayController&, std::vector<HandleTarget>& out) {
        out.push_back(SpacingTarget{{200, 150}, "legend", "left"});
        out.push_back(BarGapTarget{{200, 150}, "left", 0});
        out.push_back(LabelTarget{{0, 280, 400, 20}, "dataLabel-0-0"});
    });
    EXPECT_EQ(collect_handle_targets(c).size(), 3u);
    EXPECT_EQ(target_kind(*handle_target_at(c, 202, 150)), 5u);  // the earlier target wins
    EXPECT_EQ(target_kind(*value_target_at(c, 202, 150)), 5u);
    // A handle is found by the value lookup or by the object lookup, not both: the spacing handle
    // by the first, the label by the second.
    EXPECT_FALSE(object_target_at(c, 202, 150));
    EXPECT_EQ(target_kind(*object_target_at(c, 10, 290)), 4u);
    EXPECT_FALSE(value_target_at(c, 10, 290));
    // The chart box's right and bottom edges are outside.
    EXPECT_TRUE(handle_target_at(c, 399, 290));
    EXPECT_FALSE(handle_target_at(c, 400, 290));
    EXPECT_FALSE(handle_target_at(c, 10, 300));
    // Disabled, not engaged, or a chart without marks or lines: no targets.
    c.enabled = false;
    EXPECT_FALSE(handle_target_at(c, 202, 150));
    c.enabled = true;
    c.placement.view.engaged = false;
    EXPECT_TRUE(collect_handle_targets(c).empty());
    c.placement.view.engaged = true;
    auto bare = controller_model();
    // Elements 1 and 2 are the two bar segments; the frame, legend and title that remain are not
    // enough for handles.
    bare->elements.erase(bare->elements.begin() + 1, bare->elements.begin() + 3);
    c.model = bare;
    EXPECT_TRUE(collect_handle_targets(c).empty());
}

TEST(OverlayController, DpiScaleWidensTheTolerance) {
    OverlayController c = controller_for(controller_model());
    c.target_sources.push_back([](const OverlayController&, std::vector<HandleTarget>& out) {
        out.push_back(ScatterSizeTarget{{100, 100}});
    });
    // Radius 6 s plus 2 s: 8 at 96 DPI, 12 at 144.
    EXPECT_FALSE(handle_target_at(c, 109, 100));
    // 144 / 96 gives a scale of 1.5, and 8 × 1.5 = 12. A pointer exactly 12 away still hits, 13
    // away misses. The handle itself stays at 100, as the placement box is unchanged.
    c.placement.view.dpi = 144;
    EXPECT_TRUE(handle_target_at(c, 112, 100));
    EXPECT_FALSE(handle_target_at(c, 113, 100));
}

TEST(OverlayController, InnerPlotBoxAndLook) {
    OverlayController c = controller_for(controller_model());
    // 400 less 40 and 20 leaves a width of 340; 300 less 20 and 30 leaves a height of 250.
    EXPECT_EQ(inner_plot_box(c), (chart::Rect{40, 20, 340, 250}));

    // An empty look means that the chart gets none.
    struct Case { const char* why; std::function<void(OverlayController&)> set; std::optional<std::string_view> look; };
    const Case cases[] = {
        {"engaged, nothing selected", [](OverlayController&) {}, "selected"},
        {"engaged with a selection, pointer over",
         [](OverlayController& k) {
             k.selection = ControllerSelection{"c1", ElementSelection::element("title")};
             k.pointer_over_chart = true;
         },
         "hovered"},
        {"not engaged, pointer away", [](OverlayController& k) { k.placement.view.engaged = false; }, std::nullopt},
        {"during a handle drag",
         [](OverlayController& k) {
             // An engaged chart would otherwise have a look; the running drag takes it away.
             k.pointer_over_chart = true;
             k.handle_drag.emplace();
             k.handle_drag->target = ScatterSizeTarget{};
         },
         std::nullopt},
        {"chart pressed", [](OverlayController& k) { k.chart_move = ChartMoveState::Pressed; }, std::nullopt},
        {"in a mode", [](OverlayController& k) { k.mode_text = "editing"; }, std::nullopt},
    };
    for (const Case& k : cases) {
        // A fresh controller for each case keeps one case's changes out of the next.
        OverlayController d = controller_for(controller_model());
        k.set(d);
        EXPECT_EQ(chart_look(d), k.look) << k.why;
    }
    c.model.reset();
    EXPECT_FALSE(inner_plot_box(c));
}

TEST(OverlayController, RunOnceRunsTheFirstActionOnly) {
    // No model or slide host is set, as run_once needs neither.
    OverlayController c;
    int first = 0, second = 0;
    run_once(c, [&] { ++first; });
    // The controller remembers that an action ran, so even a different one is not run after it.
    run_once(c, [&] { ++second; });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

}  // namespace
}  // namespace kg::addin::overlay
