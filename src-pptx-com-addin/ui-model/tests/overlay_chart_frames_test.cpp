// The selected charts' frames: their boxes, lookups, the handle under the
// pointer and the resize result's entries.
#include <gtest/gtest.h>

#include <limits>

#include "src-pptx-com-addin/ui-model/overlay/model/chart_frames.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_queries.h"
#include "src-pptx-com-addin/ui-model/tests/overlay_controller_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::overlay {
namespace {

using controller_fixture::controller_model;
using testing::J;

// The model's chart "c1" has a 400 × 300 "frame" element; "c2" is another
// selected chart; the view doubles and moves by (10, 20).
std::vector<ChartFrame> two_frames(const OverlayModel& model) {
    const std::vector<SelectedChart> charts{{"c1", {1, 1, 1, 1}}, {"c2", {100, 50, 50, 40}}};
    return chart_frames_of(chart_frame_handles(charts, &model, OverlayView{10, 20, 2, 2}));
}

TEST(ChartFrames, HandlesOfTheSelectedCharts) {
    const auto model = controller_model();
    const std::vector<SelectedChart> charts{{"c1", {1, 1, 1, 1}}, {"c2", {100, 50, 50, 40}}};
    const std::vector<BoxHandle> handles = chart_frame_handles(charts, model.get(), OverlayView{10, 20, 2, 2});
    ASSERT_EQ(handles.size(), 16u);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(handles[i].code, i % 8);
    // The model's chart takes its "frame" element's box; another chart keeps its own.
    EXPECT_EQ(handles[0].element_box, (chart::Rect{0, 0, 400, 300}));
    EXPECT_EQ(handles[8].element_box, (chart::Rect{100, 50, 50, 40}));
    EXPECT_TRUE(handles[3].x == 810 && handles[3].y == 620);
    EXPECT_TRUE(handles[8 + 7].x == 310 && handles[8 + 7].y == 160);
    // Without a model every chart keeps its own box.
    EXPECT_EQ(chart_frame_handles(charts, nullptr, {})[0].element_box, (chart::Rect{1, 1, 1, 1}));

    const std::vector<ChartFrame> frames = chart_frames_of(handles);
    ASSERT_EQ(frames.size(), 2u);
    const std::vector<ChartFrameView> views = chart_frame_views(frames);
    EXPECT_EQ(views[1].chart_id, "c2");
    EXPECT_EQ(views[1].top_left, (OverlayPoint{210, 120}));
    EXPECT_EQ(views[1].bottom_right, (OverlayPoint{310, 200}));
    EXPECT_TRUE(views[1].visible);
    EXPECT_EQ(views[1].codes, (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}));

    EXPECT_EQ(current_chart_frame(frames, "c2")->box(), (chart::Rect{100, 50, 50, 40}));
    EXPECT_FALSE(current_chart_frame(frames, "c3"));
    const std::optional<BoxHandle> top_right = current_chart_top_right_handle(handles, "c2");
    ASSERT_TRUE(top_right);
    EXPECT_TRUE(top_right->code == 1 && top_right->x == 310 && top_right->y == 120);
    EXPECT_FALSE(current_chart_top_right_handle(handles, "c9"));
}

TEST(ChartFrames, HandleUnderThePointer) {
    const auto model = controller_model();
    const std::vector<ChartFrame> frames = two_frames(*model);
    // c2's frame lies inside c1's: its top-left corner (210, 120) belongs to c2 only.
    const struct {
        double x, y, d;
        const char* chart;
        int code;
    } cases[] = {
        {810, 620, 1, "c1", 3},   // c1's bottom-right corner
        {410, 20, 1, "c1", 4},    // c1's top middle
        {210, 120, 1, "c2", 0},   // c2's top-left corner
        {400, 300, 1, "", -1},    // inside both frames, on no handle
        {816.5, 615, 1, "", -1},     // 6.5 px beside the corner's arm: too far at 96 dpi…
        {816.5, 615, 1.5, "c1", 3},  // …near enough at 144 dpi
    };
    for (const auto& c : cases) {
        const std::optional<BoxHandle> h = frame_handle_at_point(frames, c.x, c.y, c.d);
        if (c.code < 0) {
            EXPECT_FALSE(h) << c.x << "," << c.y;
            continue;
        }
        ASSERT_TRUE(h) << c.x << "," << c.y;
        EXPECT_EQ(h->element_id, c.chart);
        EXPECT_EQ(h->code, c.code);
    }
    // Two frames at the same place: the earlier one's handle wins.
    const std::vector<SelectedChart> same{{"a", {0, 0, 10, 10}}, {"b", {0, 0, 10, 10}}};
    EXPECT_EQ(frame_handle_at_point(chart_frames_of(chart_frame_handles(same, nullptr, {})), 0, 0, 1)->element_id, "a");
    EXPECT_FALSE(frame_handle_at_point({}, 0, 0, 1));
}

TEST(ChartFrames, ChartsExceptAndResizeResult) {
    const SelectedChart current{"c1", {0, 0, 4, 3}};
    const std::vector<SelectedChart> others{{"c2", {1, 1, 1, 1}}, {"c3", {2, 2, 2, 2}}};
    const auto ids = [](const std::vector<SelectedChart>& charts) {
        std::vector<std::string> out;
        for (const SelectedChart& c : charts) out.push_back(c.chart_id);
        return out;
    };
    EXPECT_EQ(ids(charts_except(current, others, "c2", false)), (std::vector<std::string>{"c1", "c3"}));
    EXPECT_EQ(ids(charts_except(current, others, "c1", false)), (std::vector<std::string>{"c2", "c3"}));
    EXPECT_EQ(ids(charts_except(current, others, "", true)), (std::vector<std::string>{"c2", "c3"}));
    EXPECT_EQ(ids(charts_except(std::nullopt, others, "", false)), (std::vector<std::string>{"c2", "c3"}));

    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(resized_charts_to_json({{"c1", {1, 2, 300, inf}}}),
              J(R"([{"chart_ref": "c1", "to_pt": {"left": 1.0, "top": 2.0, "width": 300.0, "height": null}}])"));
    EXPECT_EQ(resized_charts_to_json({}), Json::array());
    EXPECT_EQ(guide_lines_json({}), Json::array());
}

}  // namespace
}  // namespace kg::addin::overlay
