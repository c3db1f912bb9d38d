// Chart moves and frame resizes while the pointer moves: the copy mode the
// modifier keys give, the axis lock and snapping of a move, and the boxes of
// a resize by each grip with Ctrl (centred, doubled), Shift (aspect) and Alt
// (no snapping).
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/controller/chart_move.h"

namespace kg::addin::overlay {
namespace {

SnapSettings slide() {
    SnapSettings s;
    s.threshold = snap_threshold_pt(1);  // one pixel per point: 7 points
    s.area_width = 960;
    s.area_height = 540;
    return s;
}

TEST(ChartMove, CopyModeFollowsTheModifierRules) {
    const MoveKeyRules defaults;
    MoveKeyRules shift_copies;
    shift_copies.flags[1] = true;
    MoveKeyRules off;
    off.flags[3] = false;
    struct Case {
        const char* name;
        bool copy;
        ChartModifiers mods;
        MoveKeyRules rules;
        bool pointer_moved;
        bool want;
    };
    const Case cases[] = {
        {"ctrl copies", false, {true, false, false}, defaults, true, true},
        {"release of ctrl moves again", true, {}, defaults, true, false},
        {"shift alone does not copy", false, {false, true, false}, defaults, true, false},
        {"shift copies when the rules say so", false, {false, true, false}, shift_copies, true, true},
        {"alt does not copy by default", false, {false, false, true}, defaults, true, false},
        {"a key change without a move keeps the mode", false, {true, false, false}, defaults, false, false},
        {"rules off keep the mode", true, {}, off, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chart_move_copy_mode(c.copy, c.mods, c.rules, c.pointer_moved), c.want) << c.name;
}

TEST(ChartMove, OffsetSnapsTheBoxToTheSlideCentre) {
    // A 200-wide chart at x 100 dragged 277 points right: its centre lands
    // 3 points short of 480 and snaps there with a vertical guide.
    const ChartMoveStep s = chart_move_step({477, 20}, {200, 20}, {100, 300, 200, 100}, {}, {}, slide(), {});
    EXPECT_EQ(s.raw_offset, (OverlayPoint{277, 0}));
    EXPECT_EQ(s.offset, (OverlayPoint{280, 0}));
    ASSERT_EQ(s.snap_lines.size(), 1u);
    EXPECT_EQ(s.snap_lines[0].axis, 0u);
    EXPECT_EQ(s.snap_lines[0].position, 480);
    EXPECT_FALSE(s.snap_off);
}

TEST(ChartMove, AltMovesFreelyAndShiftLocksToTheLongerAxis) {
    const chart::Rect box{100, 300, 200, 100};
    const ChartMoveStep alt = chart_move_step({477, 20}, {200, 20}, box, {false, false, true}, {}, slide(), {});
    EXPECT_EQ(alt.offset, (OverlayPoint{277, 0}));
    EXPECT_TRUE(alt.snap_off);
    EXPECT_TRUE(alt.snap_lines.empty());
    // Shift: 277 across and 40 down keeps only the 277, then x snaps; y may not.
    const ChartMoveStep locked = chart_move_step({477, 60}, {200, 20}, box, {false, true, false}, {}, slide(), {});
    EXPECT_EQ(locked.raw_offset, (OverlayPoint{277, 40}));
    EXPECT_EQ(locked.offset, (OverlayPoint{280, 0}));
    // Upwards lock: y moves, x stays and does not snap even near a candidate.
    const ChartMoveStep up =
        chart_move_step({203, -80}, {200, 20}, {2, 300, 200, 100}, {false, true, false}, {}, slide(), {});
    EXPECT_EQ(up.offset.x, 0);
}

TEST(ChartMove, FrameGripsChangeTheirOwnEdges) {
    const chart::Rect from{100, 100, 200, 100};
    SnapSettings none = slide();
    none.guides_enabled = false;
    struct Case {
        std::uint8_t grip;
        OverlayPoint pointer;  // the grab is (0, 0)
        chart::Rect want;
    };
    const Case cases[] = {
        {3, {30, 20}, {100, 100, 230, 120}},   // bottom right
        {0, {30, 20}, {130, 120, 170, 80}},    // top left: the bottom-right corner stays
        {1, {30, 20}, {100, 120, 230, 80}},    // top right
        {2, {30, 20}, {130, 100, 170, 120}},   // bottom left
        {4, {30, -20}, {100, 80, 200, 120}},   // top: the width never changes
        {7, {30, 50}, {100, 100, 230, 100}},   // right: the height never changes
        {6, {190, 0}, {264, 100, 36, 100}},    // left past the right edge: 36 wide, the right edge stays
    };
    for (const Case& c : cases) {
        const FrameResizeStep s = frame_resize_step(from, {0, 0}, c.pointer, c.grip, {}, none, {});
        EXPECT_EQ(s.to, c.want) << int(c.grip);
        EXPECT_EQ(s.frame_box, c.want) << int(c.grip);
    }
}

TEST(ChartMove, CtrlCentresShiftKeepsTheAspectAltStopsSnapping) {
    const chart::Rect from{100, 100, 200, 100};
    SnapSettings none = slide();
    none.guides_enabled = false;
    // Ctrl: twice the travel, the centre stays.
    EXPECT_EQ(frame_resize_step(from, {0, 0}, {10, 5}, 3, {true, false, false}, none, {}).to,
              (chart::Rect{90, 95, 220, 110}));
    // Shift on a corner: the larger ratio wins (height 1.5 × → width 300).
    EXPECT_EQ(frame_resize_step(from, {0, 0}, {10, 50}, 3, {false, true, false}, none, {}).to,
              (chart::Rect{100, 100, 300, 150}));
    // The right edge 3 points from the slide's centre snaps to it, unless Alt.
    const FrameResizeStep snapped = frame_resize_step(from, {0, 0}, {177, 0}, 7, {}, slide(), {});
    EXPECT_EQ(snapped.frame_box.width, 377);
    EXPECT_EQ(snapped.to, (chart::Rect{100, 100, 380, 100}));
    ASSERT_EQ(snapped.snap_lines.size(), 1u);
    EXPECT_EQ(snapped.snap_lines[0].position, 480);
    const FrameResizeStep free = frame_resize_step(from, {0, 0}, {177, 0}, 7, {false, false, true}, slide(), {});
    EXPECT_EQ(free.to.width, 377);
    EXPECT_TRUE(free.snap_lines.empty());
}

// A grip pressed and released where it was pressed keeps the frame, though
// its edge lies within snapping distance of a guide (the slide's centre, 2
// points beyond the right edge); a move of a point snaps it.
TEST(ChartMove, AGripReleasedWhereItWasPressedKeepsTheFrame) {
    const chart::Rect from{100, 100, 378, 100};
    for (const std::uint8_t grip : {std::uint8_t(3), std::uint8_t(7)}) {
        const FrameResizeStep still = frame_resize_step(from, {478, 200}, {478, 200}, grip, {}, slide(), {});
        EXPECT_EQ(still.to, from) << int(grip);
        EXPECT_EQ(still.frame_box, from) << int(grip);
        EXPECT_TRUE(still.snap_lines.empty()) << int(grip);
    }
    EXPECT_EQ(frame_resize_step(from, {478, 200}, {478.5, 200}, 7, {}, slide(), {}).to.width, 380);
}

TEST(ChartMove, ReleasesBelowAQuarterPointChangeNothing) {
    EXPECT_TRUE(move_unchanged({0.24, -0.24}));
    EXPECT_FALSE(move_unchanged({0, 0.25}));
    EXPECT_TRUE(resize_unchanged({1, 1, 100, 100}, {1.2, 1, 100.2, 99.8}));
    EXPECT_FALSE(resize_unchanged({1, 1, 100, 100}, {1, 1, 100, 100.3}));
    EXPECT_EQ(snap_threshold_pt(0), 700);
    EXPECT_EQ(united_box({0, 0, 10, 10}, {20, -5, 10, 10}), (chart::Rect{0, -5, 30, 15}));
}

}  // namespace
}  // namespace kg::addin::overlay

namespace kg::addin::overlay {
namespace {

TEST(PlotGripResize, ThePlotBoxFollowsThePointerAndTheFrameFollowsThePlot) {
    // A 400 × 300 frame at (100, 50); its plot box inset 40, 20, 30, 30.
    const chart::Rect from{100, 50, 400, 300};
    const FrameMargins margins{40, 20, 30, 30};
    const chart::Rect plot{140, 70, 330, 250};
    SnapSettings off;
    off.guides_enabled = false;
    struct Case {
        std::uint8_t grip;
        OverlayPoint by;
        chart::Rect plot_to, to;
        const char* why;
    } cases[] = {
        {3, {20, 10}, {140, 70, 350, 260}, {100, 50, 420, 310}, "bottom right: right and bottom follow"},
        {0, {1000, 0}, {434, 70, 36, 250}, {394, 50, 106, 300}, "top left dragged far right: 36 pt, right edge fixed"},
        {6, {-20, 50}, {120, 70, 350, 250}, {80, 50, 420, 300}, "a side grip changes one size only"},
        {5, {0, 40}, {140, 70, 330, 290}, {100, 50, 400, 340}, "bottom"},
    };
    const OverlayPoint grab{300, 200};
    for (const Case& c : cases) {
        const PlotResizeStep step =
            plot_resize_step(from, plot, margins, grab, {grab.x + c.by.x, grab.y + c.by.y}, c.grip, {}, off, {});
        EXPECT_EQ(step.plot_to, c.plot_to) << c.why;
        EXPECT_EQ(step.to, c.to) << c.why;
        EXPECT_EQ(step.frame_box, c.to) << c.why << ": nothing snapped";
    }
    // The frame says when it moved by 0.05 points or more.
    EXPECT_FALSE(handles::resize_frame_by_handle(from, 3, plot, from, frame_insets_of(margins)).changed);
    EXPECT_TRUE(handles::resize_frame_by_handle(from, 3, {140, 70, 330.05, 250}, from, frame_insets_of(margins)).changed);
    EXPECT_FALSE(handles::resize_frame_by_handle(from, 3, {140, 70, 330.04, 250}, from, frame_insets_of(margins)).changed);
}

TEST(PlotGripResize, ThePlotBoxSnapsUnlessAltIsHeld) {
    // The right edge dragged to 3 points short of the slide's centre line (480).
    const chart::Rect from{100, 50, 400, 300};
    const chart::Rect plot{140, 70, 330, 250};
    SnapSettings on;
    on.threshold = 7;
    on.area_width = 960;
    on.area_height = 540;
    const OverlayPoint grab{470, 200};
    const PlotResizeStep snapped = plot_resize_step(from, plot, {40, 20, 30, 30}, grab, {477, 200}, 7, {}, on, {});
    EXPECT_EQ(snapped.plot_to.right(), 480);
    EXPECT_EQ(snapped.to.right(), 510);
    EXPECT_EQ(snapped.frame_box.right(), 507) << "the frame around the unsnapped plot box";
    EXPECT_FALSE(snapped.snap_lines.empty());
    const PlotResizeStep free = plot_resize_step(from, plot, {40, 20, 30, 30}, grab, {477, 200}, 7, {false, false, true}, on, {});
    EXPECT_EQ(free.plot_to.right(), 477);
    // The pointer back where the grip was pressed, with the plot's right
    // edge 2 points short of the centre line: nothing snaps, plot box and
    // frame stay; half a point away, the edge snaps.
    const chart::Rect near{140, 70, 338, 250};
    for (const std::uint8_t grip : {std::uint8_t(3), std::uint8_t(7)}) {
        const PlotResizeStep still = plot_resize_step(from, near, {40, 20, 22, 30}, grab, grab, grip, {}, on, {});
        EXPECT_EQ(still.plot_to, near) << int(grip);
        EXPECT_EQ(still.to, from) << int(grip);
        EXPECT_EQ(still.frame_box, from) << int(grip);
        EXPECT_TRUE(still.snap_lines.empty()) << int(grip);
    }
    EXPECT_EQ(plot_resize_step(from, near, {40, 20, 22, 30}, grab, {470.5, 200}, 7, {}, on, {}).plot_to.right(), 480);
}

}  // namespace
}  // namespace kg::addin::overlay
