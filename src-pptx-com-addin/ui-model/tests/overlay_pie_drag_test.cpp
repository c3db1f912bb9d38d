// Pie and doughnut drags: where a selected slice's three handles sit, the
// rule each of the inner-edge, outer-edge and explode drags follows, the
// slice label moved away from its place, their writes and readouts, and the
// two checked writes that reach `pie.explode` and `pie.labels.overrides`.
#include <gtest/gtest.h>

#include <cmath>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/writes/guarded_writes.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/model/pie_drags.h"
#include "src-pptx-com-addin/ui-model/tests/shown_targets_fixture.h"

namespace kg::addin::overlay {
namespace {

// A pie of radius 100 around (200, 200) whose one slice spans the right
// half: its mid-angle is a quarter turn, so it points along +x.
PieGeometry right_half_pie(double inner = 0) {
    PieGeometry g;
    g.slices = {{3, 0, M_PI, M_PI / 2}};
    g.center_x = 200;
    g.center_y = 200;
    g.outer_radius = 100;
    g.inner_radius = inner;
    g.max_radius = 150;
    g.area_width = 400;
    g.area_height = 300;
    return g;
}

TEST(PieDrags, EachModeFollowsThePointerWithinItsLimits) {
    const Json doc = Json::parse(R"({"pie": {"innerRadiusRatio": 0.4, "scaleFactor": 0, "explode": [0, 0, 0, 0.5]}})");
    struct Case {
        std::uint8_t mode;
        double press_x, to_x, start, end;
    };
    // x is the projection on the slice's middle (the explode offset is 10 px).
    const Case cases[] = {
        {0, 250, 400, 0.4, 0.9},          // beyond the outer edge: at most 0.9
        {0, 250, 150, 0.4, 0},            // behind the centre: 0
        {0, 250, 270, 0.4, 0.6},          // (70 - 10) / 100
        {1, 300, 200, 1, 0.1},            // a stored 0 starts at 1; to the centre: max(10 / 150, 0.1)
        {1, 300, 500, 1, 1},              // beyond the maximum radius
        {1, 300, 235, 1, 25.0 / 150},     // (35 - 10) / 150
        {2, 300, 320, 0.5, 1},            // 20 px outward from 0.5: 1, and no further
        {2, 300, 305, 0.5, 0.75},         // 5 px: a quarter unit
    };
    for (const Case& c : cases) {
        auto d = begin_pie_drag(c.mode, 3, right_half_pie(), doc, c.press_x, 200);
        ASSERT_TRUE(d);
        EXPECT_DOUBLE_EQ(d->start_value, c.start) << int(c.mode);
        update_pie_drag(*d, c.to_x, 200);
        EXPECT_NEAR(d->current_value, c.end, 1e-12) << int(c.mode) << " to " << c.to_x;
    }
    // 20 px inward from 0.2 stops at 0.
    const Json low = Json::parse(R"({"pie": {"explode": [0, 0, 0, 0.2]}})");
    auto d = begin_pie_drag(2, 3, right_half_pie(), low, 300, 200);
    ASSERT_TRUE(d);
    update_pie_drag(*d, 280, 200);
    EXPECT_EQ(d->current_value, 0);
    EXPECT_FALSE(begin_pie_drag(2, 9, right_half_pie(), low, 300, 200));  // no such slice
}

TEST(PieDrags, WritesReadoutsAndTheGrownExplodeList) {
    const Json doc = Json::parse(R"({"pie": {"explode": []}})");
    auto d = begin_pie_drag(2, 3, right_half_pie(), doc, 250, 200);
    ASSERT_TRUE(d);
    update_pie_drag(*d, 250.01, 200);  // 0.0005: within 0.001 of the start
    EXPECT_TRUE(pie_drag_writes(*d).empty());
    update_pie_drag(*d, 252.5, 200);
    EXPECT_EQ(pie_drag_readout(*d), "Explode 13%");  // 0.125, rounded away
    const auto writes = pie_drag_writes(*d);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].path, "pie.explode");
    EXPECT_EQ(writes[0].value, Json::parse("[0, 0, 0, 0]"));
    EXPECT_EQ(writes[1].path, "pie.explode.3");
    EXPECT_DOUBLE_EQ(writes[1].value.get<double>(), 0.125);

    auto inner = begin_pie_drag(0, 3, right_half_pie(), doc, 250, 200);
    ASSERT_TRUE(inner);
    update_pie_drag(*inner, 250, 200);
    EXPECT_EQ(pie_drag_readout(*inner), "Inner 50%");
    ASSERT_EQ(pie_drag_writes(*inner).size(), 1u);
    EXPECT_EQ(pie_drag_writes(*inner)[0].path, "pie.innerRadiusRatio");
    auto size = begin_pie_drag(1, 3, right_half_pie(), doc, 300, 200);
    update_pie_drag(*size, 335, 200);
    EXPECT_EQ(pie_drag_readout(*size), "Size 90%");
}

TEST(PieDrags, HandlePointsOnPieAndThinRing) {
    const Json exploded = Json::parse(R"({"pie": {"explode": [0, 0, 0, 0.5]}})");
    // A full pie: the inner handle at the centre moved by the explode offset.
    auto full = pie_handle_points(right_half_pie(), exploded, 3);
    ASSERT_TRUE(full);
    ASSERT_EQ(full->size(), 3u);
    EXPECT_NEAR((*full)[0].x, 210, 1e-9);
    EXPECT_NEAR((*full)[0].y, 200, 1e-9);
    EXPECT_NEAR((*full)[1].x, 310, 1e-9);
    EXPECT_NEAR((*full)[2].x, 260, 1e-9);
    // A ring 100 to 90: both edges lie within c of the middle (95) and turn
    // off the slice's middle to either side, c away from the explode handle.
    auto ring = pie_handle_points(right_half_pie(90), Json::object(), 3);
    ASSERT_TRUE(ring);
    const PieHandlePoint& in = (*ring)[0];
    const PieHandlePoint& out = (*ring)[1];
    const PieHandlePoint& mid = (*ring)[2];
    EXPECT_LT(in.y, 200);  // turned back (anticlockwise): above the middle
    EXPECT_GT(out.y, 200);
    EXPECT_NEAR(std::hypot(in.x - mid.x, in.y - mid.y), kPieHandleSeparation, 1e-6);
    EXPECT_NEAR(std::hypot(out.x - mid.x, out.y - mid.y), kPieHandleSeparation, 1e-6);
    EXPECT_FALSE(pie_handle_points(right_half_pie(), exploded, 4));
}

TEST(PieDrags, LabelDragWritesRatiosOnlyWhenTheOverrideChanges) {
    const Json doc = Json::parse(R"({"pie": {"labels": {"overrides": {"3": {"dxRatio": 0.05, "dyRatio": 0}}}}})");
    // The label's anchor is on the outer edge at its angle: (300, 200).
    auto d = begin_pie_label_drag(3, right_half_pie(), doc, 320, 200, 322, 201);
    ASSERT_TRUE(d);
    EXPECT_TRUE(pie_label_drag_writes(*d).empty());  // no move yet
    EXPECT_TRUE(update_pie_label_drag(*d, 322, 201));  // the first move counts, where it started
    EXPECT_TRUE(pie_label_drag_writes(*d).empty());  // 20 / 400: the override it started from
    EXPECT_FALSE(update_pie_label_drag(*d, 322, 201));
    update_pie_label_drag(*d, 302, 231);
    const auto writes = pie_label_drag_writes(*d);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].path, "pie.labels.overrides.3");
    EXPECT_EQ(writes[0].value, Json::parse(R"({"dxRatio": 0, "dyRatio": 0.1})"));
}

TEST(PieDrags, CheckedWrites) {
    struct Case {
        const char* document;
        const char* path;
        const char* value;
        const char* error;  // empty: written
        const char* after;  // the document after a write
    };
    const Case cases[] = {
        {"{}", "pie.explode.3", "0.25", "", R"({"pie": {"explode": [0, 0, 0, 0.25]}})"},
        {R"({"pie": {"explode": "x"}, "seriesData": [["a", "b"], ["x", 1], ["y", 2]]})", "pie.explode.3", "0.25", "",
         R"({"pie": {"explode": [0, 0, 0, 0.25]}, "seriesData": [["a", "b"], ["x", 1], ["y", 2]]})"},
        {"{}", "pie.explode.+", "0.5", "not an explode factor: 'pie.explode.+'", ""},
        {"{}", "pie.explode.-1", "0.5", "not an explode factor: 'pie.explode.-1'", ""},
        {"{}", "pie.explode.1", "1.5", "pie.explode.1 takes a number from 0 to 1", ""},
        {"{}", "pie.explode.1", "\"a\"", "pie.explode.1 takes a number from 0 to 1", ""},
        {R"({"pie": 3})", "pie.explode.1", "0.5", "pie is not an object", ""},
        {"{}", "pie.labels.overrides.2", R"({"dxRatio": 1})", "pie.labels.overrides.2 takes {dxRatio, dyRatio} or null", ""},
        {"{}", "pie.labels.overrides.2", "null", "", R"({"pie": {"labels": {"overrides": {"2": null}}}})"},
        {R"({"pie": {"labels": 4}})", "pie.labels.overrides.0", "null",
         "no object for 'overrides' in path 'pie.labels.overrides.0'", ""},
        {"{}", "pie.labels.overrides.+1", R"({"dxRatio": 1, "dyRatio": 2, "k": 3})", "",
         R"({"pie": {"labels": {"overrides": {"+1": {"dxRatio": 1, "dyRatio": 2, "k": 3}}}}})"},
    };
    for (const Case& c : cases) {
        Json doc = Json::parse(c.document);
        const std::string_view path = c.path;
        const GuardedWriteError error = path.starts_with("pie.explode.")
                                            ? write_pie_explode(doc, path, Json::parse(c.value))
                                            : write_pie_label_override(doc, path, Json::parse(c.value));
        EXPECT_EQ(error.value_or(""), c.error) << c.path;
        if (!error) {
            EXPECT_EQ(doc, Json::parse(c.after)) << c.path;
        }
    }
    EXPECT_FALSE(is_pie_explode_path("pie.explode.99999999999999999999"));
    EXPECT_TRUE(is_pie_label_override_path("pie.labels.overrides.+7"));
}

// A default pie on the slide: the selected slice offers its three knobs in
// the drag list, and an explode drag leaves exactly the slice's factor.
TEST(PieDrags, ExplodeDragOnADefaultPie) {
    Json doc = *chart::default_document_for_type("pie");
    auto built = new_overlay_model("c1", doc.dump(), 100, 50);
    ASSERT_TRUE(built.ok());
    const OverlayModel& model = *built;
    std::vector<PieTarget> knobs;
    for (const HandleTarget& t : shown_handle_targets(model, "slice-1"))
        if (const auto* p = std::get_if<PieTarget>(&t)) knobs.push_back(*p);
    ASSERT_EQ(knobs.size(), 3u);
    EXPECT_EQ(knobs[2].shape, 2);
    const OverlayPoint at = slide_pt_to_chart_px(model, knobs[2].at);
    auto drag = begin_drag(model, knobs[2], at.x, at.y);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag_handle_kind_name(*drag), "pie_explode");
    // Ten pixels out along the slice's middle: half a unit.
    const auto& pie = std::get<PieDrag>(drag->state);
    drag_handle_move(*drag, at.x + 10 * pie.dir_x, at.y + 10 * pie.dir_y);
    EXPECT_NEAR(drag_handle_current_value(*drag), 0.5, 1e-9);
    EXPECT_EQ(drag_handle_readout(*drag), "Explode 50%");
    const Json after = apply_drag_writes_to_document(*drag, doc);
    EXPECT_NEAR(after["pie"]["explode"][1].get<double>(), 0.5, 1e-9);
    EXPECT_EQ(after["pie"]["explode"][0], 0);
    Json rest = after;
    rest["pie"]["explode"] = doc["pie"]["explode"];
    EXPECT_EQ(rest, doc);
}

}  // namespace
}  // namespace kg::addin::overlay
