/*
 * Checks the small calculations behind the overlay with numbers that can be followed by hand. One
 * test takes points through changes of space and offset, from chart layout to slide points to
 * screen, and cuts polylines at gaps. The other covers boxes between two states, arcs, markers,
 * text widths, line splitting and keyboard-like steps between rows. The steps keep no state
 * between calls, so the checks are independent of each other.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/handles/frame_handles.h"
#include "src-pptx-com-addin/plan/render_plan.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/geometry_steps.h"

namespace kg::addin::overlay {
namespace {

OverlayView geometry_steps_view(double scale, double offset) {
    OverlayView view;
    view.per_point_x = view.per_point_y = scale;
    view.origin_x = view.origin_y = offset;
    return view;
}

TEST(OverlayGeometrySteps, SpacesAndRuns) {
    const OverlayView view = geometry_steps_view(2, 5);
    // Each coordinate is scaled and then shifted, 1*2+5 = 7, and an empty polyline stays in the
    // result as an empty one.
    EXPECT_EQ(points_to_screen({{{1, 1}}, {}}, view), (std::vector<std::vector<ScreenPoint>>{{{7, 7}}, {}}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One coordinate that is not a number is enough to end a run. The lone point 3, 3 between two
    // gaps is dropped, since a single point draws no line.
    const Polyline points{{0, 0}, {1, 1}, {nan, 2}, {3, 3}, {nan, nan}, {4, 4}, {5, 5}};
    EXPECT_EQ(finite_runs_to_screen(points, geometry_steps_view(1, 0)),
              (std::vector<std::vector<ScreenPoint>>{{{0, 0}, {1, 1}}, {{4, 4}, {5, 5}}}));
    EXPECT_TRUE(finite_runs_to_screen({}, view).empty());
    // Pixels become points at 0.75 before the origin is added: 100*0.75+10 = 85 and 40*0.75+20 =
    // 50.
    EXPECT_EQ(layout_polylines_to_overlay({{{100, 40}}}, {10, 20}), (std::vector<Polyline>{{{85, 50}}}));
    // A curve moves both points, a move its first, a close nothing.
    EXPECT_EQ(plan::offset_path_segments({{0, 1, 1, 2, 2}, {2, 1, 1, 2, 2}, {3, 1, 1, 2, 2}}, 1, -1),
              (std::vector<plan::PathSegment>{{0, 2, 0, 2, 2}, {2, 2, 0, 3, 1}, {3, 1, 1, 2, 2}}));
    EXPECT_EQ(offset_anchor_pairs({{{1, 2}, {3, 4}, {5, 6}}}, {10, 10})[0],
              (AnchorPair{{11, 12}, {3, 4}, {5, 6}}));
}

TEST(OverlayGeometrySteps, BoxesArcsMarkersTextsAndRows) {
    OverlayElement a, b;
    a.id = "a";
    a.x = 0, a.width = 10;
    b.id = "b";
    b.x = 10, b.width = 20;
    // Starting at index 1, with a bound of 5 beyond the end of both lists, leaves one pair.
    // Halfway, x goes from 0 to 5 and the width from 10 to 15; the id comes from the first list.
    const auto half = interpolate_element_boxes({a, a}, {b, b}, 1, 5, 0.5);
    ASSERT_EQ(half.size(), 1u);
    EXPECT_EQ(half[0].id, "a");
    EXPECT_EQ(half[0].x, 5);
    EXPECT_EQ(half[0].width, 15);
    EXPECT_TRUE(interpolate_element_boxes({a}, {b}, 1, 1, 0.5).empty());

    // Both end steps are included, so steps 0 to 12 give 13 points.
    const auto arc = handles::arc_points(100, 100, 1, 12, 0, 12);
    ASSERT_EQ(arc.size(), 13u);
    EXPECT_NEAR(arc.front().x, 100, 1e-4);
    EXPECT_NEAR(arc.front().y, 84, 1e-4);  // straight above
    EXPECT_NEAR(arc.back().x, 116, 1e-4);  // straight right
    EXPECT_NEAR(arc.back().y, 100, 1e-4);
    EXPECT_TRUE(handles::arc_points(0, 0, 1, 12, 3, 2).empty());

    // The second marker starts 10 after the first, its size of 6 plus the gap of 4.
    EXPECT_EQ(list_marker_boxes({7, 8}, 10, 20, 2, 6, 4, 1),
              (std::vector<MarkerBox>{{7, 32, 12, 38, 18}, {8, 42, 12, 48, 18}}));

    const TextMeasurer measure = [](std::string_view text, double size, std::uint32_t) {
        return text == "a" ? 10.2 : size;
    };
    // Text is measured at the scaled size, 5*2 = 10 for "b", and the width is rounded up, 10.2 to
    // 11 for "a".
    EXPECT_EQ(text_widths({{"a", 12, 400}, {"b", 5, 700}}, 2, measure), (std::vector<double>{11, 10}));

    EXPECT_EQ(kg::trimmed_lines(" One \r\n\n \u00A0\nTwo\u2003"), (std::vector<std::string>{"One", "Two"}));
    EXPECT_TRUE(kg::trimmed_lines("").empty());

    // Items on two rows (centres 10 and 30); the first row position with
    // enabled items wins, the nearest centre in it, the earlier on a tie.
    const std::vector<RowItem> items{{0, 0, 10, 20, true}, {20, 0, 30, 20, true},
                                     {0, 20, 10, 40, false}, {40, 20, 50, 40, true}};
    EXPECT_EQ(nearest_in_next_row({30, 10}, items, 2, 0), 3u);
    // 15 lies 10 away from both centres, 5 and 25.
    EXPECT_EQ(nearest_in_next_row({10}, items, 2, 15), 0u);
    EXPECT_EQ(nearest_in_next_row({70, 50}, items, 2, 0), std::nullopt);
}

}  // namespace
}  // namespace kg::addin::overlay
