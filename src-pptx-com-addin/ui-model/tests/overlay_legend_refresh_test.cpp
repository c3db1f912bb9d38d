// A legend drag after each preview layout: the frame around the new plot
// box kept, a free legend placed again in it from the pointer (through the
// slide's guides when it has them), an empty inner area and a docked
// legend left in place.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/handle_drag.h"

namespace kg::addin::overlay {
namespace {

TEST(RefreshLegendDragBox, PlacesAFreeLegendInTheNewPlotBox) {
    struct Case {
        const char* name;
        bool guides, moved;
        std::uint8_t anchor;
        handles::FrameInsets plot;
        double x, y;  // the stored fractions after the refresh
    };
    // The pointer at (210, 135) chart pixels grabbed 10 right and 5 below
    // the legend's corner: the corner at (200, 130), in a frame whose inner
    // plot area starts at (40, 30) and is 340 × 260.
    const handles::FrameInsets plot{400, 300, 40, 20, 30, 10};
    const handles::FrameInsets flat{400, 40, 40, 20, 30, 10};  // no inner height
    const double fx = 160.0 / 340, fy = 100.0 / 260;
    const Case cases[] = {
        {"free, on the slide's guides", true, true, handles::kFreeAnchor, plot, fx, fy},
        {"free, without guides", false, true, handles::kFreeAnchor, plot, fx, fy},
        {"free, no inner height", true, true, handles::kFreeAnchor, flat, 0.25, 0.75},
        {"free, not moved yet", true, false, handles::kFreeAnchor, plot, 0.25, 0.75},
        {"docked", true, true, 0, plot, 0.25, 0.75},
    };
    for (const Case& k : cases) {
        HandleDrag drag{LegendTarget{{}, "legend"}, DragKind::LegendDock, LegendDrag{}, nullptr, true, {}};
        auto& d = std::get<LegendDrag>(drag.state);
        d.dock.grab_dx = 10, d.dock.grab_dy = 5;
        d.dock.moved = k.moved;
        d.dock.current = handles::LegendPlacement{0.25, 0.75, k.anchor, false};
        if (k.guides) {
            LegendGuideRecord g;
            g.chart_origin = {100, 50};
            g.settings.area_width = 960, g.settings.area_height = 540;
            g.settings.guides_enabled = false;
            g.candidates.push_back(SnapGuide{});  // the last move's
            d.guides = g;
        }
        refresh_legend_drag_box(drag, 210, 135, k.plot);
        EXPECT_EQ(d.insets.height, k.plot.height) << k.name;
        EXPECT_NEAR(d.dock.current.x, k.x, 1e-12) << k.name;
        EXPECT_NEAR(d.dock.current.y, k.y, 1e-12) << k.name;
        // The guides a placement finds replace the last ones; a docked legend has none.
        if (k.guides && k.moved) {
            EXPECT_TRUE(d.guides->candidates.empty()) << k.name;
        }
    }
    // Another drag is left alone.
    HandleDrag gap{BarGapTarget{}, DragKind::BarGap, handles::BarGapDrag{}, nullptr, true, {}};
    refresh_legend_drag_box(gap, 210, 135, plot);
    EXPECT_TRUE(std::holds_alternative<handles::BarGapDrag>(gap.state));
}

}  // namespace
}  // namespace kg::addin::overlay
