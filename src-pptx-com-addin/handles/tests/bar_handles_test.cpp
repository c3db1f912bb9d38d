/*
 * Checks the bar gap, corner radius and label placement drags, and the pixel texts shown with
 * them. A drag is a plain struct filled by hand: a move function changes it in place, then the
 * readout and the writes are derived from its fields. The writes weigh the current value against
 * the start value kept in the same struct, so a drag that ends where it began must yield an empty
 * list. Where a test moves one drag several times, the order of the moves matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src-pptx-com-addin/handles/bar_handles.h"
#include "src-pptx-com-addin/handles/readouts.h"

namespace kg::addin::handles {
namespace {

// Halves round upwards: 2.5 gives 3, but -0.5 gives 0, without a minus sign. The plus sign depends
// on the rounded value, so 0.3 gets none. NaN counts as 0, and infinity stops at the largest
// 64-bit integer.
TEST(Readouts, IntegerAndSignedPixels) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double v; const char* plain; const char* sign; };
    const Case cases[] = {{12.4, "12 px", "+12 px"}, {-3.2, "-3 px", "-3 px"}, {0.3, "0 px", "0 px"},
                          {-0.5, "0 px", "0 px"},    {2.5, "3 px", "+3 px"},   {std::nan(""), "0 px", "0 px"},
                          {inf, "9223372036854775807 px", "+9223372036854775807 px"}};
    for (const Case& c : cases) {
        EXPECT_EQ(integer_readout(c.v, "px"), c.plain) << c.v;
        EXPECT_EQ(signed_pixel_text(c.v), c.sign) << c.v;
    }
}

TEST(BarGapHandle, MovesWithinLimits) {
    // No scale, no band: 50 px of travel is a padding of 1 before the limits.
    BarGapDrag d{.start_padding = 0.3, .padding = 0.3, .reference = 100, .direction = 1};
    EXPECT_TRUE(bar_gap_move(d, 105, 0));  // direction 1: rightwards narrows the gap
    EXPECT_NEAR(d.padding, 0.2, 1e-12);
    EXPECT_EQ(d.reference, 105);
    // 395 px further right would take off 395 / 50 = 7.9, so the padding stops at 0.
    EXPECT_TRUE(bar_gap_move(d, 500, 0));
    EXPECT_EQ(d.padding, 0);
    // Pushed against the limit: no debt, the way back works at once.
    EXPECT_FALSE(bar_gap_move(d, 600, 0));
    // A refused move keeps the old reference, so the next one is measured from 500: 5 px back
    // gives 5 / 50 = 0.1.
    EXPECT_EQ(d.reference, 500);
    EXPECT_TRUE(bar_gap_move(d, 495, 0));
    EXPECT_NEAR(d.padding, 0.1, 1e-12);
    EXPECT_TRUE(bar_gap_move(d, -1000, 0));
    EXPECT_EQ(d.padding, 0.85);
    EXPECT_EQ(gap_readout(d), "Gap 85%");

    // Direction 2 (y, reversed) with a band of 100 px: d = -(y - ref) · 2 / 100.
    BarGapDrag band{.has_band = true, .band = 100, .start_padding = 0.3, .padding = 0.3, .direction = 2};
    // d = -(5 - 0) · 2 / 100 = -0.1, and the padding becomes 0.3 - d.
    EXPECT_TRUE(bar_gap_move(band, 0, 5));
    EXPECT_NEAR(band.padding, 0.4, 1e-12);
    // A scale wins over the band.
    BarGapDrag scaled{.has_band = true, .band = 100, .scale = 200, .start_padding = 0.3, .padding = 0.3, .direction = 3};
    EXPECT_TRUE(bar_gap_move(scaled, 0, 20));
    // 20 / 200 = 0.1 comes off 0.3. The band would have given 20 · 2 / 100 = 0.4 and run into the
    // limit 0.
    EXPECT_NEAR(scaled.padding, 0.2, 1e-12);
    EXPECT_FALSE(bar_gap_move(scaled, std::nan(""), std::nan("")));
    EXPECT_NEAR(scaled.padding, 0.2, 1e-12);
}

TEST(BarGapHandle, WritesAndReadout) {
    BarGapDrag d{.start_padding = 0.3, .padding = 0.3005};
    EXPECT_TRUE(bar_padding_writes(d).empty());
    // A change of 0.0005 was too small to write; 0.002 is enough, and the value goes out
    // unrounded.
    d.padding = 0.302;
    EXPECT_EQ(bar_padding_writes(d), (HandleWrites{{"bar.padding", 0.302}}));
    d.padding = 0.3;
    EXPECT_EQ(gap_readout(d), "Gap 30%");
}

TEST(CornerRadiusHandle, Table) {
    struct Case { double dx, dy, radius; };
    // The radius is the start plus the mean of both travels, rounded and held within 0 to 10: 3 +
    // (4 + 4) / 2 = 7, 33 is cut to 10, -7 is raised to 0, and 3.5 becomes 4.
    const Case cases[] = {{4, 4, 7}, {30, 30, 10}, {-20, 0, 0}, {1, 0, 4}, {0, 0, 3}};
    for (const Case& c : cases) {
        CornerRadiusDrag d{.x0 = 50, .y0 = 60, .fx = 1, .fy = 1, .start_radius = 3, .radius = 3};
        EXPECT_EQ(bar_corner_radius_move(d, 50 + c.dx, 60 + c.dy), c.radius != 3) << c.dx << "," << c.dy;
        EXPECT_EQ(d.radius, c.radius);
        EXPECT_EQ(bar_corner_radius_writes(d).empty(), c.radius == 3);
    }
    CornerRadiusDrag d{.fx = 1, .fy = 1, .start_radius = 3, .radius = 3};
    bar_corner_radius_move(d, 2, 2);
    EXPECT_EQ(bar_corner_radius_writes(d), (HandleWrites{{"bar.cornerRadius", 5.0}}));
    EXPECT_EQ(corner_radius_readout(d), "5 px");
}

TEST(LabelPlacementHandle, SnapAndWrites) {
    // Automatic place (100, 50); pressed 3 px right of the label's origin.
    auto drag = [](bool start_manual) {
        LabelPlacementDrag d;
        d.start_manual = d.manual = start_manual;
        d.start_dx = d.dx = start_manual ? 30 : 0;
        d.path = "stackedBar.labels.overrides.s0c1.offset";
        d.automatic_x = 100;
        d.automatic_y = 50;
        d.grab_x = 3;
        return d;
    };
    LabelPlacementDrag far = drag(false);
    // The grab offset comes off the pointer first: 127.4 - 3 = 124.4, which is 24.4 from the
    // automatic place.
    EXPECT_EQ(label_placement_move(far, 127.4, 46.8), (LabelOrigin{124.4, 46.8}));
    EXPECT_TRUE(far.manual);
    EXPECT_EQ(label_position_readout(far), "x +24 px, y -3 px");
    const HandleWrites w = label_placement_writes(far);
    // Ends the test here on a wrong count, before w[0] is read from a list that may be empty.
    ASSERT_EQ(w.size(), 1u);
    const auto& off = std::get<OffsetValue>(w[0].value);
    EXPECT_NEAR(off.dx, 24.4, 1e-9);
    EXPECT_NEAR(off.dy, -3.2, 1e-9);

    // Dropped 10 px from the automatic place: Null from a manual start, nothing from an automatic one.
    LabelPlacementDrag back = drag(true);
    label_placement_move(back, 113, 50);
    EXPECT_TRUE(back.automatic);
    EXPECT_EQ(label_position_readout(back), "Automatic position");
    EXPECT_EQ(label_placement_writes(back), (HandleWrites{{*back.path, NullValue{}}}));
    LabelPlacementDrag stays = drag(false);
    label_placement_move(stays, 113, 50);
    EXPECT_TRUE(label_placement_writes(stays).empty());

    // A manual offset moved by 0.0004: nothing; no path or no move: nothing.
    LabelPlacementDrag tiny = drag(true);
    // 133.0004 - 3 lies 30.0004 from the automatic place: too far to snap, yet too close to the
    // start offset of 30 to be written.
    label_placement_move(tiny, 133.0004, 50);
    EXPECT_TRUE(tiny.manual);
    EXPECT_TRUE(label_placement_writes(tiny).empty());
    LabelPlacementDrag unmoved = drag(true);
    // Set directly, without a move call: a differing offset alone must not cause a write.
    unmoved.dx = 80;
    EXPECT_TRUE(label_placement_writes(unmoved).empty());
    LabelPlacementDrag shown = drag(true);
    shown.dx = 12.4;
    shown.dy = -3.2;
    EXPECT_EQ(label_position_readout(shown), "x +12 px, y -3 px");
    LabelPlacementDrag no_path = drag(false);
    no_path.path.reset();
    label_placement_move(no_path, 200, 200);
    EXPECT_TRUE(label_placement_writes(no_path).empty());
}

}  // namespace
}  // namespace kg::addin::handles
