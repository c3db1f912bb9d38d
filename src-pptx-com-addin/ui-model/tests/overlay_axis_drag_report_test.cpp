// The value an axis drag shows beside its handle, in the axis' number format.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/axis_drag_report.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::overlay {
namespace {

using testing::J;

HandleDrag axis_report_bound_drag(const OverlayModel& model, std::optional<double> result, double step) {
    AxisBoundsDrag d;
    d.path = "axes.left.labels.customMax";
    d.bound.result = result;
    d.bound.fallback_step = step;
    d.bound.input.scale.side = 0;
    d.bound.input.scale.axis_x = 60;
    d.current = d.bound.input.scale;  // the axis as laid out now: where the press found it
    return HandleDrag{AxisBoundTarget{}, DragKind::AxisBounds, d, model.layout, true, {}};
}

TEST(AxisDragReport, BoundTextsTakeTheDecimalsTheyNeed) {
    Result<OverlayModel> model = new_overlay_model("c1", dump_compact(*chart::default_document_for_type("stackedBar")), 100, 50);
    ASSERT_TRUE(model.ok() && model->layout);
    struct Case {
        const char* name;
        const char* labels;
        std::optional<double> bound;
        double step;
        std::optional<std::string> text;
    };
    const char* fixed = R"({"numberFormat": {"mode": "custom", "customFormat": {"decimalPlaces": 0, "forceDecimals": true}}})";
    const std::vector<Case> cases = {
        {"a value finer than the step keeps its decimal", fixed, 12.5, 5, "12.5"},
        {"a whole value on a whole step", fixed, 15, 5, "15"},
        {"a custom interval of 0 gives way to the automatic step",
         R"({"customTickInterval": 0, "numberFormat": {"mode": "custom", "customFormat": {"decimalPlaces": 0, "forceDecimals": true}}})",
         15, 0.25, "15.00"},
        {"a preferred interval sets the decimals",
         R"({"preferredTickInterval": 0.5, "numberFormat": {"mode": "custom", "customFormat": {"decimalPlaces": 0, "forceDecimals": true}}})",
         15, 5, "15.0"},
        {"no proposed bound, no report", fixed, std::nullopt, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        Json doc = model->document;
        doc["axes"]["left"]["labels"] = J(c.labels);
        const auto got = axis_drag_snapshot(axis_report_bound_drag(*model, c.bound, c.step), doc, 100, 50);
        ASSERT_EQ(got.has_value(), c.text.has_value()) << c.name;
        if (!got) continue;
        EXPECT_EQ(got->text, *c.text) << c.name;
        EXPECT_EQ(got->side, 0) << c.name;
        EXPECT_DOUBLE_EQ(got->x, 100 + 60 * 0.75) << c.name;  // at the axis line
    }
}

TEST(AxisDragReport, TickIntervalAndOtherDrags) {
    TickIntervalAxisDrag tick;
    tick.labels = "axes.right.labels";
    tick.tick.candidates = {5, 10};
    tick.tick.selected = 1;
    tick.tick.changed = true;
    tick.tick.geometry = {0, 40, 300, 100, 500, 0, 0, 1};
    const HandleDrag drag{TickIntervalTarget{}, DragKind::AxisTickInterval, tick, nullptr, true, {}};
    const Json doc = J(R"({"axes": {"right": {"labels": {"numberFormat": {"mode": "custom",
                          "customFormat": {"decimalPlaces": 1, "forceDecimals": true, "postfix": "%"}}}}}})");
    const auto got = axis_drag_snapshot(drag, doc, 10, 20);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->text, "10.0%");
    EXPECT_EQ(got->side, 1);
    const handles::PixelPoint at = handles::tick_interval_handle_point(tick.tick);
    EXPECT_DOUBLE_EQ(got->y, 20 + at.y * 0.75);
    EXPECT_TRUE(snap_candidates_for_drag(drag, 0, 0).empty());

    const HandleDrag scatter{ScatterSizeTarget{}, DragKind::ScatterResize, ScatterResizeDrag{}, nullptr, true, {}};
    EXPECT_FALSE(axis_drag_snapshot(scatter, doc, 0, 0));
}

// An annotation drag's snap places in slide points (origin + pixels × 0.75),
// the one the handle points at marked.
TEST(AxisDragReport, AnnotationSnapCandidates) {
    const auto drag_of = [](AnnotationDragMaths maths, bool follow_x, std::vector<OverlayPoint> points) {
        AnnotationDrag a;
        a.maths = std::move(maths);
        a.follow_x = follow_x;
        a.press_point = {40, 80};
        a.snap_points = std::move(points);
        return HandleDrag{AnnotationTarget{}, DragKind::Annotation, std::move(a), nullptr, true, {}};
    };
    const auto points = [](const std::vector<SnapPoint>& got) {
        std::vector<std::array<double, 3>> out;
        for (const SnapPoint& c : got) out.push_back({c.x, c.y, c.marked ? 1.0 : 0.0});
        return out;
    };
    using Rows = std::vector<std::array<double, 3>>;

    // A difference arrow from category 0 whose end now points at category 2:
    // category 0 (its other end) is no place for it.
    handles::ArrowEndDrag end;
    end.candidates = {{std::nullopt, 0, 10, 0}, {std::nullopt, 1, 50, 0}, {std::nullopt, 2, 90, 0}};
    end.current = {handles::ArrowEndpoint{0}, handles::ArrowEndpoint{2}};
    end.end = 1;
    EXPECT_EQ(points(snap_candidates_for_drag(drag_of(end, false, {{10, 80}, {50, 80}, {90, 80}}), 100, 200)),
              (Rows{{137.5, 260, 0}, {167.5, 260, 1}}));

    // A level arrow's anchor on the second of two places.
    handles::LevelAnchorDrag anchor;
    anchor.candidates = {{handles::DataPointAnchor{0, 0}, 8, 12}, {handles::LevelLineAnchor{"levelLine-1", 0}, 20, 4}};
    anchor.current = {handles::DataPointAnchor{3, 0}, handles::LevelLineAnchor{"levelLine-1", 0}};
    anchor.end = 1;
    EXPECT_EQ(points(snap_candidates_for_drag(drag_of(anchor, false, {}), 0, 0)), (Rows{{6, 9, 0}, {15, 3, 1}}));

    // A label's stops run across the value axis through the handle: along x
    // for a vertical value axis, along y for a horizontal one; the stop the
    // handle stands on is left out.
    handles::StopHandle stops;
    stops.stops = {{20, handles::StopKind::Ordinary}, {60, handles::StopKind::Ordinary}, {100, handles::StopKind::Ordinary}};
    stops.current = 0;
    EXPECT_EQ(points(snap_candidates_for_drag(drag_of(stops, false, {}), 0, 0)), (Rows{{45, 60, 0}, {75, 60, 0}}));
    EXPECT_EQ(points(snap_candidates_for_drag(drag_of(stops, true, {}), 0, 0)), (Rows{{30, 45, 0}, {30, 75, 0}}));
    stops.current.reset();
    EXPECT_EQ(points(snap_candidates_for_drag(drag_of(stops, true, {}), 0, 0)).size(), 3u);

    // An offset handle (a CAGR end) has no places.
    EXPECT_TRUE(snap_candidates_for_drag(drag_of(handles::OffsetHandle{}, false, {}), 0, 0).empty());
}

}  // namespace
}  // namespace kg::addin::overlay
