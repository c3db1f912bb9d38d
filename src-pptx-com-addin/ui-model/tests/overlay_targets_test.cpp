/*
 * Checks how the overlay's drag handles are placed, classified, compared and hit. A HandleTarget
 * is a variant holding one handle with its place in points, and an OverlayView maps that to pixels
 * and supplies the DPI. Hit tests go from target and view through a factor that depends on the
 * kind to a box or a circle, and target_at_point then searches a list of targets in order. The
 * expected numbers are worked out by hand from the handle sizes, so a changed size or factor has
 * to be carried into these tables.
 */
#include <gtest/gtest.h>

#include <limits>

#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/handle_target.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/overlay_targets.h"

namespace kg::addin::overlay {
namespace {

// NaN compares unequal to everything, itself included; the equality and extent tests below depend
// on that.
constexpr double kTargetNaN = std::numeric_limits<double>::quiet_NaN();

TEST(OverlayTargets, AnchorIsBoxCentreOrPoint) {
    // A target with a box anchors at its middle: 10 + 30 / 2 = 25 and 20 + 40 / 2 = 40. A target
    // with a point returns that point, so the 50 and 60 of the width handle play no part.
    EXPECT_EQ(target_anchor_point(LabelTarget{{10, 20, 30, 40}, "dataLabel-0-0"}), (OverlayPoint{25, 40}));
    EXPECT_EQ(target_anchor_point(ShadedRegionTarget{{0, 0, 8, 2}, "r1", "body"}), (OverlayPoint{4, 1}));
    EXPECT_EQ(target_anchor_point(AxisBoundTarget{{7, 9}, true}), (OverlayPoint{7, 9}));
    EXPECT_EQ(target_anchor_point(TextBoxWidthTarget{{3, 4}, 50, 60, "textBox-1", true}), (OverlayPoint{3, 4}));
}

TEST(OverlayTargets, ObjectKinds) {
    // The targets are left empty, so the answer has to come from the kind alone. Axis breaks and
    // text boxes fall on both sides: their move targets count as objects, their edge and width
    // targets do not.
    const HandleTarget objects[] = {LegendTarget{}, LabelTarget{}, PieLabelTarget{}, TextBoxMoveTarget{},
                                    LevelLineTarget{}, AxisBreakMoveTarget{}, ShadedRegionTarget{}};
    for (const HandleTarget& t : objects) EXPECT_TRUE(is_object_target(t)) << target_kind(t);
    const HandleTarget values[] = {BarGapTarget{}, TickIntervalTarget{}, AxisBoundTarget{}, SpacingTarget{},
                                   CornerRadiusTarget{}, AnnotationTarget{}, PieTarget{}, ScatterSizeTarget{},
                                   TextBoxWidthTarget{}, AxisBreakEdgeTarget{}};
    for (const HandleTarget& t : values) EXPECT_FALSE(is_object_target(t)) << target_kind(t);
    // The literal numbers pin the kinds' numbering, so renumbering them shows up here even when
    // is_object_target still agrees.
    EXPECT_EQ(target_kind(ShadedRegionTarget{}), 16u);
    EXPECT_EQ(target_kind(AxisBreakEdgeTarget{}), 14u);
}

TEST(OverlayTargets, Equality) {
    struct Case { HandleTarget a, b; bool equal; const char* why; };
    // Two targets are equal when they hold the same kind and equal fields, so a legend and a label
    // with identical contents differ. Coordinates compare as plain doubles, without a tolerance.
    const Case cases[] = {
        {SpacingTarget{{1, 2}, "legend", "left"}, SpacingTarget{{1, 2}, "legend", "left"}, true, "same"},
        {SpacingTarget{{1, 2}, "legend", "left"}, SpacingTarget{{1, 2}, "legend", "right"}, false, "side text"},
        {ScatterSizeTarget{{kTargetNaN, 0}}, ScatterSizeTarget{{kTargetNaN, 0}}, false, "NaN is never equal"},
        {ScatterSizeTarget{{0.0, 1}}, ScatterSizeTarget{{-0.0, 1}}, true, "0 equals -0"},
        {LegendTarget{{0, 0, 1, 1}, "legend"}, LabelTarget{{0, 0, 1, 1}, "legend"}, false, "kinds differ"},
        {AxisBoundTarget{{1, 1}, false}, AxisBoundTarget{{1, 1}, true}, false, "min and max"},
        {LevelLineTarget{{0, 0, 1, 1}, "a", false}, LevelLineTarget{{0, 0, 1, 1}, "a", true}, false, "label flag"},
    };
    for (const Case& c : cases) EXPECT_EQ(handle_targets_equal(c.a, c.b), c.equal) << c.why;
    // A hovered target with a NaN coordinate counts as changed every frame.
    const HandleTarget nan_target = BarGapTarget{{kTargetNaN, 3}, "left", 0};
    // The same object on both sides shows that there is no shortcut by address: the NaN is still
    // compared and still differs.
    EXPECT_FALSE(handle_targets_equal(nan_target, nan_target));
}

TEST(OverlayTargets, HitAreas) {
    // The handles' point (5, 5) lands at 5 × 2 + 100 = 110 and 5 × 2 + 50 = 60. The label box runs
    // from (120, 70) to (130, 80).
    const OverlayView view{100, 50, 2, 2};  // pixel = point × 2 + origin
    struct Case { HandleTarget target; double s, x, y; bool hit; const char* why; };
    // For the last two rows, 16 × 1.5 / 2 + 2 = 14 puts (124, 74) exactly on the explode box's
    // corner, while a circle of 6 + 2 around (110, 60) ends well before it.
    const Case cases[] = {
        // Object targets: their own box in pixels, edges included, no tolerance.
        {LabelTarget{{10, 10, 5, 5}, "l"}, 1, 120, 70, true, "box corner"},
        {LabelTarget{{10, 10, 5, 5}, "l"}, 1, 130, 80, true, "far corner"},
        {LabelTarget{{10, 10, 5, 5}, "l"}, 1, 130.5, 80, false, "no tolerance on boxes"},
        // A tick-interval handle at (110, 60): 8 × 14 × 1.25 / 2 + 2 = 7, 10.75.
        {TickIntervalTarget{{5, 5}, false}, 1, 117, 70.75, true, "half-size edge"},
        {TickIntervalTarget{{5, 5}, false}, 1, 117.1, 60, false, "past the width"},
        {TickIntervalTarget{{5, 5}, true}, 1, 120.75, 60, true, "across: 14 × 8"},
        // A docked-spacing handle 12 × 20 × 1.5 / 2 + 2 = 11 × 17.
        {SpacingTarget{{5, 5}, "legend", "left"}, 1, 110, 77, true, "spacing height"},
        {SpacingTarget{{5, 5}, "legend", "left"}, 1, 121.5, 60, false, "spacing width"},
        // Point handles: circles of 6 s (4 s for annotations) plus the tolerance.
        {BarGapTarget{{5, 5}, "left", 0}, 1, 118, 60, true, "radius 6 + 2"},
        {BarGapTarget{{5, 5}, "left", 0}, 1, 118.1, 60, false, "past the circle"},
        {AnnotationTarget{{5, 5}, "annotation-a-line"}, 1, 116, 60, true, "radius 4 + 2"},
        {AnnotationTarget{{5, 5}, "annotation-a-line"}, 1, 116.1, 60, false, "past the small circle"},
        {BarGapTarget{{5, 5}, "left", 0}, 1.5, 121, 60, true, "DPI 144: 9 + 2"},
        // A pie explode handle is a 16 × 16 box, other pie handles circles.
        {PieTarget{{5, 5}, 0, 2}, 1, 124, 74, true, "explode box corner"},
        {PieTarget{{5, 5}, 0, 1}, 1, 124, 74, false, "radius handle circle"},
    };
    for (const Case& c : cases) {
        // s is the DPI divided by 96, so 1.5 means 144. Only the handle sizes grow with it; the
        // point-to-pixel factors are passed on unchanged, which keeps the anchors where they were.
        const OverlayView at_dpi{view.origin_x, view.origin_y, view.per_point_x, view.per_point_y, 96 * c.s};
        EXPECT_EQ(target_hit(c.target, at_dpi, 2, c.x, c.y), c.hit) << c.why;
    }
}

TEST(OverlayTargets, ScalesByKind) {
    const OverlayView view{0, 0, 1, 1, 144};  // s = 1.5
    // Annotations use the plain DPI scale and a bar-gap handle a further 1.5, so 1.5 × 1.5 = 2.25.
    // On a base radius of 4 these are the 4 s and 6 s circles of the hit test.
    EXPECT_DOUBLE_EQ(target_hit_scale(view, AnnotationTarget{}), 1.5);
    EXPECT_DOUBLE_EQ(target_hit_scale(view, BarGapTarget{}), 2.25);
    // The half extent is size × f × s / 2 with no tolerance in it: 8 × 1.25 × 1.5 / 2 = 7.5.
    EXPECT_EQ(target_half_extent(view, TickIntervalTarget{}, 8, 14), (chart::Size{7.5, 13.125}));  // f 1.25
    EXPECT_EQ(target_half_extent(view, SpacingTarget{}, 12, 20), (chart::Size{13.5, 22.5}));      // f 1.5
}

TEST(OverlayTargets, FirstHitWinsAndShadedBodies) {
    const OverlayView view;
    const std::vector<HandleTarget> targets = {SpacingTarget{{10, 10}, "legend", "left"},
                                               BarGapTarget{{10, 10}, "left", 1}};
    // Both handles cover (12, 12), so their order in the list decides.
    EXPECT_EQ(target_kind(*target_at_point(targets, 12, 12, view, {}, 2)), 5u);
    EXPECT_FALSE(target_at_point(targets, 40, 40, view, {}, 2));

    // A region's body takes the press only over its own element.
    const std::vector<HandleTarget> regions = {ShadedRegionTarget{{0, 0, 20, 20}, "r1", "body"},
                                               ShadedRegionTarget{{0, 0, 20, 20}, "r1", "x-to"}};
    // The body comes first and its box holds the point, but the element list is empty, so the
    // search goes on to the next target.
    EXPECT_EQ(std::get<ShadedRegionTarget>(*target_at_point(regions, 5, 5, view, {}, 2)).part, "x-to");
    OverlayElement body;
    body.id = "shaded-region-r1-body";
    // The element covers only the left half of the region's 20 × 20 box, so x = 5 is over it and x
    // = 15 is not.
    body.width = 10, body.height = 20;
    EXPECT_EQ(std::get<ShadedRegionTarget>(*target_at_point(regions, 5, 5, view, {body}, 2)).part, "body");
    EXPECT_EQ(std::get<ShadedRegionTarget>(*target_at_point(regions, 15, 5, view, {body}, 2)).part, "x-to");
}

TEST(OverlayTargets, Extent) {
    const OverlayView view;
    const chart::Rect rect{100, 100, 50, 50};
    const std::vector<HandleTarget> targets = {
        BarGapTarget{{95, 120}, "left", 0},               // circle 89..101: grows left to 89
        ScatterSizeTarget{{300, 300}},                    // far away: ignored
        LabelTarget{{0, 0, 500, 500}, "l"},               // object targets never count
        TickIntervalTarget{{155, 160}, false},            // 5 × 8.75 half-size: bottom to 168.75
        ScatterSizeTarget{{kTargetNaN, 120}},                   // NaN never grows
    };
    const chart::Rect got = handle_targets_extent(targets, view, 1, rect);
    // The tick handle spans 150 to 160 across and 151.25 to 168.75 down. It starts just below the
    // frame and still counts, which moves the right edge to 160 and the bottom to 168.75. The top
    // stays at 100.
    EXPECT_EQ(got, (chart::Rect{89, 100, 160 - 89, 168.75 - 100}));
    EXPECT_EQ(handle_targets_extent({}, view, 1, rect), rect);
}

}  // namespace
}  // namespace kg::addin::overlay
