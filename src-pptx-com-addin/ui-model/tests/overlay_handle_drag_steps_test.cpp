// A handle drag run on the overlay controller: a level line of a stacked
// bar pressed, moved and released leaves its writes for the add-in in
// `pending_writes` and the drag's report in `last_drag`; a move to the
// same pixel, a keyboard drag's pointer moves and an unchanged release
// write nothing; a cancel drops the drag; a legend press released in place
// is a click on the legend; a shaded region's drag ends in one command
// that moves, copies or deletes the region and selects what it left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/model/handle_builders.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/chart_move_gesture.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/handle_drag_steps.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/overlay_paint_list_layers.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/press_drags.h"

namespace kg::addin::overlay {
namespace {

// The chart at slide point (100, 50), shown one pixel per point; the press
// point is the middle of the level line at 20.
class ControllerDrag : public ::testing::Test {
protected:
    void SetUp() override {
        Json doc = *chart::default_document_for_type("stackedBar");
        doc["annotations"]["levelLines"] = Json{{"goal", Json{{"value", 20}}}};
        auto built = new_overlay_model("c1", doc.dump(), 100, 50);
        ASSERT_TRUE(built.ok());
        c.model = std::make_shared<OverlayModel>(std::move(*built));
        c.placement.box = {0, 0, 2000, 2000};
        c.placement.view.engaged = true;
        c.hooks.now_ms = [this] { return clock; };
        const auto targets = level_line_targets(*c.model);
        ASSERT_EQ(targets.size(), 2u);
        line = targets[1];
        // The window's origin puts the line's middle on a whole pixel.
        const chart::Rect& box = std::get<LevelLineTarget>(line).box;
        const double cx = box.x + box.width / 2, cy = box.y + box.height / 2;
        x = std::int32_t(std::lround(cx));
        y = std::int32_t(std::lround(cy));
        c.placement.view.origin_x = x - cx;
        c.placement.view.origin_y = y - cy;
    }
    OverlayController c;
    HandleTarget line;
    std::int32_t x = 0, y = 0;
    double clock = 1000;
};

TEST_F(ControllerDrag, MovesTakeNewPixelsAndTheReleaseLeavesTheWritesForTheAddIn) {
    ASSERT_TRUE(begin_handle_drag_from_target(c, line, x, y));
    EXPECT_EQ(c.capture_request, 1);
    EXPECT_FALSE(begin_handle_drag_from_target(c, line, x, y)) << "one drag at a time";
    // The press pixel itself is no move.
    EXPECT_FALSE(handle_drag_pointer_move(c, x, y, false));
    EXPECT_FALSE(c.drag_sample.pending);

    clock = 1016;
    ASSERT_TRUE(handle_drag_pointer_move(c, x, y + 40, false));
    EXPECT_TRUE(c.needs_repaint);
    ASSERT_TRUE(c.drag_sample.pending);
    EXPECT_EQ(c.drag_sample.y, y + 40);
    EXPECT_EQ(c.drag_sample.time_ms, 1016);
    const double value = c.drag_sample.value;
    EXPECT_LT(value, 20) << "down the value axis: a smaller value";
    ASSERT_TRUE(c.handle_drag && c.handle_drag->preview_model);
    EXPECT_EQ(c.handle_drag->moves, 1u);
    EXPECT_EQ(c.handle_drag->pointer_px->y, y + 40) << "the readout follows the pointer";
    EXPECT_FALSE(handle_drag_pointer_move(c, x, y + 40, false)) << "the same pixel again";
    EXPECT_EQ(c.handle_drag->moves, 1u);

    // The path keeps at most 512 samples.
    for (int i = 0; i < 600; ++i) append_drag_sample(c, {true, x, y + i, value, 2000}, 2001);
    EXPECT_EQ(c.handle_drag->trail.size(), kDragTrailLimit);

    end_handle_drag(c);
    EXPECT_FALSE(c.handle_drag);
    EXPECT_EQ(c.capture_request, 0);
    ASSERT_TRUE(c.pending_writes);
    EXPECT_EQ(c.pending_writes->kind, "level_line");
    ASSERT_EQ(c.pending_writes->writes.size(), 1u);
    EXPECT_EQ(c.pending_writes->writes[0].path, "annotations.levelLines.goal.value");
    EXPECT_EQ(c.pending_writes->start, 20);
    EXPECT_EQ(c.pending_writes->end, value);
    EXPECT_FALSE(c.pending_event) << "the add-in syncs after applying the writes";
    ASSERT_TRUE(c.last_drag);
    EXPECT_EQ(c.last_drag->kind, "level_line");
    EXPECT_EQ(c.last_drag->end, value);
    EXPECT_EQ(c.last_drag->mode, "layout");
    EXPECT_EQ(c.last_drag->trail.size(), kDragTrailLimit);
    EXPECT_TRUE(c.last_drag->error.empty());
    EXPECT_FALSE(c.last_drag->cancelled);
    // Without a drag the steps do nothing.
    EXPECT_FALSE(handle_drag_pointer_move(c, x, y + 60, false));
    append_drag_sample(c, {true, x, y, value, 0}, 0);
    EXPECT_FALSE(c.handle_drag);
}

TEST_F(ControllerDrag, AReleaseAtTheStartValueWritesNothingAndSyncs) {
    ASSERT_TRUE(begin_handle_drag_from_target(c, line, x, y));
    ASSERT_TRUE(handle_drag_pointer_move(c, x, y + 30, false));
    ASSERT_TRUE(handle_drag_pointer_move(c, x, y, false));
    end_handle_drag(c);
    EXPECT_FALSE(c.pending_writes);
    EXPECT_TRUE(c.result_pending);
    EXPECT_EQ(c.pending_event, "drag_end");
    ASSERT_TRUE(c.last_drag);
    EXPECT_EQ(c.last_drag->start, c.last_drag->end);
}

TEST_F(ControllerDrag, ACancelDropsTheDragWithoutWrites) {
    cancel_handle_drag(c);
    EXPECT_FALSE(c.pending_event) << "nothing to cancel";
    ASSERT_TRUE(begin_handle_drag_from_target(c, line, x, y));
    ASSERT_TRUE(handle_drag_pointer_move(c, x, y + 40, false));
    cancel_handle_drag(c);
    EXPECT_FALSE(c.handle_drag);
    EXPECT_FALSE(c.pending_writes);
    EXPECT_EQ(c.pending_event, "drag_cancel");
    ASSERT_TRUE(c.last_drag);
    EXPECT_EQ(c.last_drag->error, "cancelled");
    EXPECT_TRUE(c.last_drag->cancelled);
    EXPECT_LT(c.last_drag->end, 20) << "the value it was cancelled at";
}

TEST_F(ControllerDrag, AKeyboardDragFollowsNoPointerAndItsEndKillsItsTimer) {
    ASSERT_TRUE(begin_handle_drag(c, line, x, y, true));
    EXPECT_EQ(c.capture_request, 2) << "the keys take no capture";
    EXPECT_FALSE(handle_drag_pointer_move(c, x, y + 40, false));
    EXPECT_TRUE(step_keyboard_handle_drag(c, 1));  // a level line takes no key steps, but the timer runs on
    ASSERT_EQ(c.timer_requests.size(), 1u);
    EXPECT_EQ(c.timer_requests[0], (TimerRequest{kKeyboardDragTimerId, 1, kKeyboardDragEndMs}));
    c.timer_requests.clear();
    end_handle_drag(c);
    ASSERT_EQ(c.timer_requests.size(), 1u);
    EXPECT_EQ(c.timer_requests[0], (TimerRequest{kKeyboardDragTimerId, 0, 0}));
    EXPECT_FALSE(c.pending_writes);
    EXPECT_FALSE(step_keyboard_handle_drag(c, 1)) << "no keyboard drag runs";
}

TEST_F(ControllerDrag, APressedChartDraggedFromAHandleDragsTheHandleWithThatMove) {
    c.chart_move = ChartMoveState::Pressed;
    c.chart_press = ChartPress{ChartTarget{"c1", c.placement.identity, {}}, x, y, false};
    EXPECT_FALSE(drag_pressed_chart(c, x, y + 3)) << "inside the threshold";
    ASSERT_TRUE(drag_pressed_chart(c, x, y + 40));
    EXPECT_EQ(c.chart_move, ChartMoveState::None);
    ASSERT_TRUE(c.handle_drag);
    EXPECT_EQ(c.handle_drag->moves, 1u) << "the move past the threshold is the drag's first";
    EXPECT_TRUE(c.drag_sample.pending);
    EXPECT_LT(c.drag_sample.value, 20);
}

TEST_F(ControllerDrag, ALegendPressedAndReleasedInPlaceSelectsTheLegend) {
    const auto legend = std::find_if(c.model->elements.begin(), c.model->elements.end(),
                                     [](const OverlayElement& e) { return e.id == "legend"; });
    ASSERT_NE(legend, c.model->elements.end());
    const OverlayPoint at = c.placement.view.to_px({legend->x + legend->width / 2, legend->y + legend->height / 2});
    const std::int32_t lx = std::int32_t(std::lround(at.x)), ly = std::int32_t(std::lround(at.y));
    ASSERT_TRUE(press_handle_drag(c, lx, ly, 0));
    EXPECT_TRUE(c.press_on_handle);
    end_handle_drag(c);
    EXPECT_FALSE(c.pending_writes);
    EXPECT_FALSE(c.handle_drag) << "the replayed press grabs no handle";
    EXPECT_FALSE(c.ignore_handles);
    EXPECT_FALSE(c.press_on_handle);
    EXPECT_EQ(c.pending_event, "drag_end");
    ASSERT_TRUE(c.selection);
    EXPECT_EQ(c.selection->spec.text, "legend");
}

// The value axis' maximum dragged up: after each preview the handle stands
// on the axis line as that preview lays it out (labels of thousands push
// the line right), while a pixel still gives the value it gave before.
TEST(ControllerAxisBoundDrag, TheHandleFollowsTheRelaidAxisLineAndPixelsKeepTheirValues) {
    auto built = new_overlay_model("c1", chart::default_document_for_type("stackedBar")->dump(), 100, 50);
    ASSERT_TRUE(built.ok() && built->layout);
    const auto targets = axis_bound_targets(*built);
    const auto max = std::find_if(targets.begin(), targets.end(), [](const HandleTarget& t) {
        const auto* bound = std::get_if<AxisBoundTarget>(&t);
        return bound && bound->is_max;
    });
    ASSERT_NE(max, targets.end());
    struct Case {
        const char* name;
        double to_value;
        bool line_moves;
    };
    const Case cases[] = {
        {"a small raise", 45, false},
        {"a raise to thousands", 1000, true},
    };
    for (const Case& k : cases) {
        OverlayController c;
        c.model = std::make_shared<OverlayModel>(*built);
        c.placement.box = {0, 0, 4000, 4000};
        c.placement.view.engaged = true;
        const chart::ChartLayout& press = *c.model->layout;
        // Overlay pixels of a value on the press' scale, on the axis line.
        const auto pixel_of = [&](double value) {
            const OverlayPoint pt = chart_px_to_slide_pt(*c.model, press.plot_frame().x, press.value_scale.to_pixel(value));
            return std::pair{std::int32_t(std::lround(pt.x)), std::int32_t(std::lround(pt.y))};
        };
        const auto [x0, y0] = pixel_of(press.value_scale.max);
        ASSERT_TRUE(begin_handle_drag(c, *max, x0, y0, false)) << k.name;
        const auto [x1, y1] = pixel_of(k.to_value);
        ASSERT_TRUE(handle_drag_pointer_move(c, x1, y1, false)) << k.name;
        const double value = c.drag_sample.value;
        ASSERT_TRUE(std::isfinite(value)) << k.name << ": the bound was taken";
        ASSERT_TRUE(c.handle_drag->preview_model && c.handle_drag->preview_model->layout) << k.name;
        const chart::ChartLayout& now = *c.handle_drag->preview_model->layout;
        const OverlayPoint anchor = handle_drag_anchor(*c.handle_drag->drag);
        EXPECT_EQ(anchor.x, now.plot_frame().x) << k.name << ": on the axis line as laid out now";
        EXPECT_EQ(anchor.y, press.value_scale.to_pixel(value)) << k.name << ": at the value on the press' scale";
        EXPECT_EQ(now.plot_frame().x != press.plot_frame().x, k.line_moves) << k.name;
        // Away and back: the pixel gives the same value on the press' scale.
        ASSERT_TRUE(handle_drag_pointer_move(c, x1, y0, false)) << k.name;
        ASSERT_TRUE(handle_drag_pointer_move(c, x1, y1, false)) << k.name;
        EXPECT_EQ(c.drag_sample.value, value) << k.name;
        end_handle_drag(c);
        ASSERT_TRUE(c.pending_writes) << k.name;
        EXPECT_EQ(c.pending_writes->end, value) << k.name;
    }
}

// A drag needs the chart's frame and room for its readout on the overlay:
// without a frame element, or with the frame grown by the margin lying
// wholly outside the overlay's box, the press starts nothing.
TEST_F(ControllerDrag, NoDragStartsWithoutAFrameOrWithoutRoomForItsReadout) {
    auto without_frame = std::make_shared<OverlayModel>(*c.model);
    std::erase_if(without_frame->elements, [](const OverlayElement& e) { return e.id == "frame"; });
    struct Case {
        const char* name;
        std::shared_ptr<const OverlayModel> model;
        PixelHitBox box;
        bool starts;
    };
    const Case cases[] = {
        {"the chart as shown", c.model, c.placement.box, true},
        {"no frame element", without_frame, c.placement.box, false},
        {"a box beside the grown frame", c.model, {5000, 5000, 6000, 6000}, false},
        {"an empty box", c.model, {0, 0, 0, 0}, false},
    };
    for (const Case& k : cases) {
        OverlayController d;
        d.model = k.model;
        d.placement = c.placement;
        d.placement.box = k.box;
        EXPECT_EQ(begin_handle_drag_from_target(d, line, x, y), k.starts) << k.name;
        EXPECT_EQ(d.handle_drag.has_value(), k.starts) << k.name;
        EXPECT_EQ(d.capture_request, k.starts ? 1 : 2) << k.name;
        EXPECT_EQ(begin_handle_drag(d, line, x, y, true), false) << k.name << ": a keyboard drag neither";
    }
}

// The readout's area: the drag's area widened to whole pixels, grown by
// ceil(86 × DPI scale) and cut to the overlay's pixel box.
TEST(HandleDragClip, GrowsTheAreaByTheScaledMarginAndCutsItToTheBox) {
    struct Case {
        const char* name;
        double dpi;
        chart::Rect area;
        PixelHitBox box;
        std::optional<PaintRect> clip;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"96 dpi", 96, {200.5, 300.2, 100, 50}, {0, 0, 2000, 2000}, PaintRect{114, 214, 387, 437}},
        {"144 dpi: 129 px", 144, {200.5, 300.2, 100, 50}, {0, 0, 2000, 2000}, PaintRect{71, 171, 430, 480}},
        {"120 dpi: 107.5 rounds up", 120, {200.5, 300.2, 100, 50}, {0, 0, 2000, 2000}, PaintRect{92, 192, 409, 459}},
        {"cut to the box", 96, {200.5, 300.2, 100, 50}, {150, 250, 350, 400}, PaintRect{150, 250, 350, 400}},
        {"an empty area", 96, {200, 300, 0, 50}, {0, 0, 2000, 2000}, std::nullopt},
        {"a box beside the grown area", 96, {200.5, 300.2, 100, 50}, {0, 0, 100, 100}, std::nullopt},
        {"a NaN area", 96, {nan, nan, 100, 50}, {0, 0, 2000, 2000}, std::nullopt},
    };
    for (const Case& k : cases) {
        OverlayView view;
        view.dpi = k.dpi;
        EXPECT_EQ(handle_drag_clip(view, k.area, k.box), k.clip) << k.name;
    }
}

// A drag's readout stays near the chart: it flips to the pointer's other
// side at the frame grown by 86 px, not at the overlay's far edge.
TEST_F(ControllerDrag, TheReadoutFlipsAtTheFrameGrownByTheMargin) {
    const std::optional<chart::Rect> frame = selected_chart_frame(*c.model);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(begin_handle_drag_from_target(c, line, x, y));
    ASSERT_TRUE(c.handle_drag->clip_px);
    const PaintRect clip = *c.handle_drag->clip_px;
    const OverlayPoint far = c.placement.view.to_px({frame->x + frame->width, frame->y + frame->height});
    EXPECT_EQ(clip.right, float(std::ceil(far.x) + 86));
    EXPECT_EQ(clip.bottom, float(std::ceil(far.y) + 86));
    EXPECT_LT(clip.right, float(c.placement.box.right)) << "inside the overlay's box";
    // A 60 × 20 pill 14 px below right of the pointer flips where its far
    // corner would come within 4 px of the clip's right or bottom edge.
    struct Case {
        const char* name;
        float dx, dy;  // pointer offset from the clip's bottom-right corner
        bool flips_x, flips_y;
    };
    const Case cases[] = {
        {"room on both sides", -78, -38, false, false},
        {"one pixel nearer the right edge", -77, -38, true, false},
        {"one pixel nearer the bottom edge", -78, -37, false, true},
        {"at the corner", -10, -10, true, true},
    };
    for (const Case& k : cases) {
        const PaintPoint p{clip.right + k.dx, clip.bottom + k.dy};
        const PaintPoint at = readout_pill_origin(p, {60, 20}, clip, 1);
        EXPECT_EQ(at.x, k.flips_x ? p.x - 74 : p.x + 14) << k.name;
        EXPECT_EQ(at.y, k.flips_y ? p.y - 34 : p.y + 14) << k.name;
        EXPECT_LE(at.x + 60, clip.right) << k.name;
        EXPECT_LE(at.y + 20, clip.bottom) << k.name;
    }
}

// A bar gap whose bars are linear in the padding previews by interpolating
// the gap model's two lists: no layout per move, the same boxes a layout
// gives, and the same writes.
TEST_F(ControllerDrag, ABarGapDragPreviewsFromItsLinearGapModel) {
    const auto targets = bar_gap_handles(*c.model, {"segment-0-0"});
    ASSERT_EQ(targets.size(), 2u);
    const HandleTarget& right = targets[1];
    const OverlayPoint at = std::get<BarGapTarget>(right).at;
    const std::int32_t gx = std::int32_t(std::lround(at.x)), gy = std::int32_t(std::lround(at.y));
    c.placement.view.origin_x = gx - at.x;
    c.placement.view.origin_y = gy - at.y;
    ASSERT_TRUE(begin_handle_drag_from_target(c, right, gx, gy));
    ASSERT_TRUE(c.handle_drag->gap_model);
    const LinearGapModel gap = *c.handle_drag->gap_model;
    ASSERT_TRUE(handle_drag_pointer_move(c, gx + 8, gy, false));
    const double padding = c.drag_sample.value;
    EXPECT_LT(padding, 0.3);
    EXPECT_FALSE(c.handle_drag->preview_model) << "interpolated, not laid out";
    const std::vector<OverlayElement> want = interpolate_elements(gap.at_zero, gap.at_far, padding / 0.85);
    ASSERT_EQ(c.handle_drag->preview_elements.size(), want.size());
    const auto laid = elements_at_bar_padding(c.model->document, c.model->left_pt, c.model->top_pt, padding);
    ASSERT_TRUE(laid);
    for (std::size_t i = 0; i < want.size(); ++i) {
        const OverlayElement& e = c.handle_drag->preview_elements[i];
        EXPECT_EQ(e.id, want[i].id);
        EXPECT_EQ(e.x, want[i].x);
        EXPECT_EQ(e.width, want[i].width);
        EXPECT_NEAR(e.x, (*laid)[i].x, 0.01) << e.id;
        EXPECT_NEAR(e.width, (*laid)[i].width, 0.01) << e.id;
    }
    // Its full-colour picture blends the gap model's drawings the same way.
    ASSERT_TRUE(c.handle_drag->preview_drawing);
    EXPECT_EQ(*c.handle_drag->preview_drawing, *interpolate_drawings(*gap.drawing_zero, *gap.drawing_far, padding / 0.85));
    end_handle_drag(c);
    ASSERT_TRUE(c.pending_writes);
    ASSERT_EQ(c.pending_writes->writes.size(), 1u);
    EXPECT_EQ(c.pending_writes->writes[0].path, "bar.padding");
    EXPECT_EQ(c.pending_writes->writes[0].value, Json(padding));
    ASSERT_TRUE(c.last_drag);
    EXPECT_EQ(c.last_drag->kind, "bar_gap");
    EXPECT_EQ(c.last_drag->mode, "linear");
}

// A region from 10 to 20 on the value axis of a stacked bar, pressed on
// the overlay window (held until the pointer leaves the threshold) and
// dragged: the release leaves one command and no writes, and selects the
// region as the drag left it.
TEST(ControllerRegionDrag, TheReleaseLeavesOneCommandAndSelectsTheRegion) {
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["annotations"]["shadedRegions"] = Json{{"r1", Json{{"y", Json{{"from", 10}, {"to", 20}}}}}};
    auto built = new_overlay_model("c1", doc.dump(), 100, 50);
    ASSERT_TRUE(built.ok() && built->layout);
    const chart::ChartLayout& layout = *built->layout;
    const chart::Rect plot = layout.plot_frame();
    struct Case {
        const char* name;
        const char* part;
        double press_value, release_value;
        bool ctrl;
        std::optional<std::string> selected_prefix;  // none: the selection is dropped
        bool command;
    };
    const Case cases[] = {
        {"the body moved up", "body", 15, 19, false, "shaded-region-r1", true},
        {"the body copied with Ctrl", "body", 15, 19, true, "shaded-region-r1-copy-", true},
        {"the lower edge onto the upper one", "y-from", 10, 20, false, std::nullopt, true},
        {"moved away and back", "body", 15, 15, false, "shaded-region-r1", false},
    };
    for (const Case& k : cases) {
        OverlayController c;
        c.model = std::make_shared<OverlayModel>(*built);
        c.placement.box = {0, 0, 2000, 2000};
        c.placement.view.engaged = true;
        std::uint32_t keys = k.ctrl ? kCtrl : 0;
        c.hooks.modifiers_at = [&keys](std::int32_t, std::int32_t) { return keys; };
        const auto pixel = [&](double value) {
            const OverlayPoint pt = chart_px_to_slide_pt(*c.model, plot.x + plot.width / 2, layout.value_scale.to_pixel(value));
            const OverlayPoint px = c.placement.view.to_px(pt);
            return std::pair{std::int32_t(std::lround(px.x)), std::int32_t(std::lround(px.y))};
        };
        const auto [x, y] = pixel(k.press_value);
        const auto [x1, y1] = pixel(k.release_value);
        ASSERT_TRUE(press_handle_target(c, ShadedRegionTarget{{}, "r1", k.part}, x, y)) << k.name;
        // The window's road: the threshold's crossing move is the drag's first.
        if (step_handle_press(c, x1, y - 5) == HandlePressStep::Began) {
            ASSERT_TRUE(c.handle_drag && c.handle_drag->drag) << k.name;
            EXPECT_EQ(drag_handle_kind_name(*c.handle_drag->drag), "shaded_region");
            (void)handle_drag_pointer_move(c, x1, y - 5, false);
        }
        ASSERT_TRUE(c.handle_drag) << k.name;
        (void)handle_drag_pointer_move(c, x1, y1, false);
        if (k.command) {
            ASSERT_TRUE(c.handle_drag->preview_model) << k.name << ": the chart as the drag leaves it";
            EXPECT_NE(c.handle_drag->preview_model->document["annotations"], doc["annotations"]) << k.name;
            const std::optional<std::string> readout = drag_handle_readout(*c.handle_drag->drag);
            ASSERT_TRUE(readout) << k.name;
            EXPECT_EQ(readout->starts_with("Copy: "), k.ctrl) << k.name;
        }
        end_handle_drag(c);
        EXPECT_FALSE(c.handle_drag);
        EXPECT_FALSE(c.pending_writes) << k.name;
        EXPECT_EQ(c.capture_request, 0);
        ASSERT_TRUE(c.last_drag);
        EXPECT_EQ(c.last_drag->kind, "shaded_region");
        EXPECT_EQ(c.last_drag->side, k.part);
        EXPECT_TRUE(std::isnan(c.last_drag->start) && std::isnan(c.last_drag->end));
        EXPECT_EQ(c.selection.has_value(), k.selected_prefix.has_value()) << k.name;
        if (c.selection && k.selected_prefix) {
            EXPECT_TRUE(c.selection->spec.text.starts_with(*k.selected_prefix)) << k.name;
        }
        ASSERT_EQ(c.pending_command.has_value(), k.command) << k.name;
        if (!k.command) {
            EXPECT_TRUE(c.result_pending);
            EXPECT_EQ(c.pending_event, "drag_end");
            continue;
        }
        EXPECT_FALSE(c.pending_event) << k.name << ": the add-in syncs after committing";
        Json after = doc;
        apply_edit_command(after, *c.pending_command);
        const Json& regions = after["annotations"]["shadedRegions"];
        if (!k.selected_prefix) {
            EXPECT_TRUE(regions.empty()) << k.name;
            continue;
        }
        ASSERT_EQ(regions.size(), k.ctrl ? 2u : 1u) << k.name;
        const Json& moved = k.ctrl ? std::next(regions.begin()).value() : regions["r1"];
        EXPECT_GT(moved["y"]["from"].get<double>(), 10) << k.name;
        EXPECT_NEAR(moved["y"]["to"].get<double>() - moved["y"]["from"].get<double>(), 10, 1e-9) << k.name;
        if (k.ctrl) {
            EXPECT_EQ(regions["r1"], doc["annotations"]["shadedRegions"]["r1"]) << "the original stays";
        }
    }
}

}  // namespace
}  // namespace kg::addin::overlay
