// Hit tests on shapes: the turned box and oval test, a shape read from the
// host, the shapes above a native chart in the chart map, the slide size.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"

namespace kg::addin::testing {
namespace {

TEST(RotatedBox, PointsInsideAndOutside) {
    struct Case {
        RectPt box;
        double rotation;
        bool oval;
        double x, y;
        bool inside;
    } cases[] = {
        {{0, 0, 100, 50}, 90, false, 50, 60, true},   // inside the turned box
        {{0, 0, 100, 50}, 90, false, 90, 25, false},  // inside the unturned box only
        {{0, 0, 100, 50}, 0, false, 100, 50, true},   // edges count
        {{0, 0, 100, 50}, 0, true, 50, 25, true},     // an oval's centre
        {{0, 0, 100, 50}, 0, true, 0, 0, false},      // and not its corner
        {{0, 0, 0, 50}, 0, true, 0, 25, false},       // an oval without width
        {{10, 0, 0, 10}, 0, false, 10, 5, true},      // a line: its centre line within 5 points
        {{10, 0, 0, 10}, 0, false, 10, 10, true},
        {{10, 0, 0, 10}, 0, false, 10, 10.5, false},
        {{10, 0, 0, 10}, 0, false, 10.5, 5, false},
        {{10, 10, 0, 0}, 0, false, 10, 10, false},    // neither width nor height
    };
    for (const auto& c : cases)
        EXPECT_EQ(rotated_box_contains(c.box, c.rotation, c.oval, c.x, c.y), c.inside)
            << c.box.width << "x" << c.box.height << " turned " << c.rotation << (c.oval ? " oval" : "") << " at " << c.x
            << "," << c.y;
}

TEST(ChartCover, OnlyShownShapesAboveTheChartCount) {
    const ChartKey chart{"deck.pptx", 256, 5}, other{"deck.pptx", 256, 9};
    auto entry = [](std::int64_t id, RectPt r, std::optional<ChartKey> key = std::nullopt, bool hidden = false) {
        ChartMapEntry e;
        e.shape_id = id;
        e.rect = r;
        e.key = key;
        e.hidden = hidden;
        return e;
    };
    const std::vector<ChartMapEntry> entries = {
        entry(3, {0, 0, 500, 500}),                       // below the chart
        entry(5, {0, 0, 400, 300}, chart),
        entry(6, {10, 10, 50, 50}, std::nullopt, true),  // hidden
        entry(7, {200, 200, 50, 50}),
    };
    EXPECT_FALSE(point_covered_above_chart(entries, chart, 20, 20));
    EXPECT_FALSE(point_covered_above_chart(entries, chart, 450, 450));
    EXPECT_TRUE(point_covered_above_chart(entries, chart, 210, 210));
    EXPECT_FALSE(point_covered_above_chart(entries, other, 210, 210));
}

using ShapeHits = NativeDeck;

TEST_F(ShapeHits, ShapesFromTheHostAndTheSlideSize) {
    auto oval = app->add_shape(*slide1, sim::ppt::msoAutoShape, 0, 0, 100, 50);
    oval->auto_shape_type = 9;
    auto obj = app->object_of(oval);
    const RectPt box{0, 0, 100, 50};
    EXPECT_TRUE(shape_contains_point(obj.get(), box, 50, 25));
    EXPECT_FALSE(shape_contains_point(obj.get(), box, 2, 2));
    oval->auto_shape_type = 1;
    oval->rotation = 90;
    EXPECT_TRUE(shape_contains_point(obj.get(), box, 50, 60));
    oval->visible = false;
    EXPECT_FALSE(shape_contains_point(obj.get(), box, 50, 25));

    auto setup = dispatch_get_path(app_obj.get(), "ActivePresentation.PageSetup");
    ASSERT_TRUE(setup);
    EXPECT_EQ(read_slide_size(setup->get()), std::pair(960.0, 540.0));
    sim::ppt::FaultRule fail;
    fail.member = "SlideHeight";
    app->faults.push_back(fail);
    EXPECT_FALSE(read_slide_size(setup->get()));
}

}  // namespace
}  // namespace kg::addin::testing
