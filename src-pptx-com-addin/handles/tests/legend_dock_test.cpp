#include <gtest/gtest.h>

#include "src-pptx-com-addin/handles/legend_dock.h"

namespace kg::addin::handles {
namespace {

// A 400 × 300 frame with 40 px paddings: inner area 320 × 220.
constexpr FrameInsets kFrame{.width = 400, .height = 300, .left = 40, .right = 40, .top = 40, .bottom = 40};

std::vector<DockZone> zones() { return legend_dock_zones(400, 300, 0, 60, 30); }

TEST(LegendDock, AnchorNames) {
    EXPECT_EQ(parse_legend_anchor("bottomLeft"), 0);
    EXPECT_EQ(parse_legend_anchor("rightBottom"), 11);
    EXPECT_EQ(legend_anchor_index("leftCenter"), 7);
    for (std::string_view other : {"free", "", "BottomLeft", "topcenter"}) EXPECT_EQ(parse_legend_anchor(other), 255);
    EXPECT_EQ(legend_anchor_name(4), "topCenter");
    EXPECT_EQ(legend_anchor_name(255), "free");
}

TEST(LegendDock, Zones) {
    const auto z = zones();
    ASSERT_EQ(z.size(), 12u);
    for (std::size_t i = 0; i < z.size(); ++i) EXPECT_EQ(z[i].anchor, i);
    // tw = 120, th = 86.67.
    EXPECT_EQ(z[4].entry.x, 140);
    EXPECT_EQ(z[0].entry, (ZoneRect{20, 280, 120, 20}));
    EXPECT_EQ(z[0].sticky, (ZoneRect{20, 250, 120, 50}));
    EXPECT_EQ(z[5].sticky, (ZoneRect{260, 0, 120, 50}));
    EXPECT_EQ(z[11].entry.x, 380);
    EXPECT_NEAR(z[11].entry.y, 193.33, 0.01);
    EXPECT_EQ(z[11].entry.width, 20);
    EXPECT_NEAR(z[11].entry.height, 86.67, 0.01);
    EXPECT_EQ(z[6].sticky, (ZoneRect{0, 20, 80, z[6].entry.height}));
    EXPECT_EQ(z[9].sticky.x, 320);
    // A frame lower than the strips has zero-height side zones.
    EXPECT_EQ(legend_dock_zones(400, 30, 0, 10, 10)[7].entry.height, 0);
}

TEST(LegendDock, HitTest) {
    const auto z = zones();
    struct Case {
        std::uint8_t current;
        double x, y;
        std::uint8_t at, hit;
    };
    const Case cases[] = {
        {255, 200, 290, 1, 1},     // bottom centre strip
        {255, 200, 150, 255, 255}, // the middle of the frame is free
        {255, 200, 260, 255, 255}, // bottomCenter's sticky rect holds only when docked there
        {1, 200, 260, 1, 1},       // ... which it is
        // bottomCenter's sticky rect ends at x 260: 10 px beyond keeps the dock, 13 px frees it.
        {1, 270, 255, 1, 1},
        {1, 273, 255, 255, 255},
        // Outside the frame: the nearest entry centre, never free.
        {255, 200, 320, 1, 255},
        {255, -30, 150, 7, 255},
        {255, 430, 10, 9, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " from " << int(c.current));
        EXPECT_EQ(legend_anchor_at(z, c.current, c.x, c.y, 400, 300), c.at);
        EXPECT_EQ(legend_anchor_hit(z, c.current, c.x, c.y), c.hit);
    }
    // Where zones overlap the last one listed wins: the corner belongs to the right edge.
    EXPECT_EQ(legend_anchor_at(z, 255, 380, 280, 400, 300), 11);
    EXPECT_EQ(legend_anchor_at({}, 255, 500, 500, 400, 300), 255);
}

TEST(LegendDock, DeadZoneThenUndock) {
    const LegendPlacement docked{0.1, 1.05, 1, true};
    // The legend's origin at (200, 260), pressed 5 px right and below it.
    LegendDockDrag d = new_legend_dock_drag("legend", docked, 200, 260, 205, 265, kFrame);
    EXPECT_DOUBLE_EQ(d.start_fx, 0.5);
    EXPECT_DOUBLE_EQ(d.start_fy, 1.0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(legend_dock_move(d, 205, 145, kFrame, zones()), DockMove::Ignored);
    EXPECT_EQ(d.current, docked);
    EXPECT_TRUE(legend_dock_writes(d).empty());
    // The fifth move leaves the dock (the free legend is not a dock change) and follows the pointer.
    EXPECT_EQ(legend_dock_move(d, 205, 145, kFrame, zones()), DockMove::Moved);
    EXPECT_TRUE(d.undocked);
    EXPECT_EQ(d.current.anchor, 255);
    EXPECT_DOUBLE_EQ(d.current.x, 0.5);
    EXPECT_DOUBLE_EQ(d.current.y, 100.0 / 220);
    EXPECT_NEAR(legend_dock_position(d, kFrame).x, 200, 1e-9);
    EXPECT_NEAR(legend_dock_position(d, kFrame).y, 140, 1e-9);
    // Into the top-left strip: docked again.
    EXPECT_EQ(legend_dock_move(d, 50, 10, kFrame, zones()), DockMove::DockChanged);
    EXPECT_EQ(d.current.anchor, 3);
    EXPECT_TRUE(d.current.horizontal);
    EXPECT_EQ(legend_dock_move(d, 55, 12, kFrame, zones()), DockMove::Moved);
    // Far outside: the origin stops at the frame's edge.
    legend_dock_follow(d, 5000, -5000, kFrame);
    EXPECT_DOUBLE_EQ(d.current.x, 1 + 40.0 / 320);
    EXPECT_DOUBLE_EQ(d.current.y, -40.0 / 220);
}

TEST(LegendDock, WritesOfADrop) {
    // From free to leftCenter: vertical, four writes in order.
    LegendDockDrag d = new_legend_dock_drag("legend", {0.5, 0.5, 255, true}, 200, 150, 200, 150, kFrame);
    for (int i = 0; i < 5; ++i) legend_dock_move(d, 10, 150, kFrame, zones());
    EXPECT_EQ(d.current.anchor, 7);
    const HandleWrites w = legend_dock_writes(d);
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0].path, "legend.x");
    EXPECT_DOUBLE_EQ(std::get<double>(w[0].value), -30.0 / 320);
    EXPECT_EQ(w[1].path, "legend.y");
    EXPECT_EQ(w[2], (HandleWrite{"legend.position", std::string("leftCenter")}));
    EXPECT_EQ(w[3], (HandleWrite{"legend.orientation", std::string("vertical")}));

    // Dropped back where it started: nothing.
    LegendDockDrag back = new_legend_dock_drag("legend", {0.5, 0.5, 255, true}, 200, 150, 200, 150, kFrame);
    for (int i = 0; i < 5; ++i) legend_dock_move(back, 200, 150, kFrame, zones());
    EXPECT_TRUE(back.moved);
    EXPECT_TRUE(legend_dock_writes(back).empty());

    // No inner area: the move reports it and the placement stays.
    LegendDockDrag flat = new_legend_dock_drag("legend", {0.2, 0.2, 255, false}, 0, 0, 0, 0, {100, 40, 50, 50, 0, 0});
    for (int i = 0; i < 4; ++i) legend_dock_move(flat, 1, 1, {100, 40, 50, 50, 0, 0}, {});
    EXPECT_EQ(legend_dock_move(flat, 1, 1, {100, 40, 50, 50, 0, 0}, {}), DockMove::NoInnerArea);
    EXPECT_EQ(flat.current, (LegendPlacement{0.2, 0.2, 255, false}));
}

}  // namespace
}  // namespace kg::addin::handles
