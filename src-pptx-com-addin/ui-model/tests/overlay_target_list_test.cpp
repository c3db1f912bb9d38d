/*
 * Builds overlay controllers from default chart documents and checks which handles they offer, in
 * what order and where, and how presses, drags and the axis eye act on them. A helper turns a JSON
 * document into a model and a controller; each test then collects the handle targets, or changes
 * the selection, drag or view on that controller and asks again. Expected positions are worked out
 * from the model's own layout instead of being written as fixed numbers, so most checks compare
 * two results of the same model. List order is part of what is tested, since several tests read
 * the first or last target.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/chart_writes/orientation.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/axis_eye.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/hit_test.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/press_drags.h"

namespace kg::addin::overlay {
namespace {

// A default chart of the type, shown at one pixel per point from (0, 0)
// and clicked into, with `selected` selected.
OverlayController target_list_controller(Json doc, std::optional<std::string> selected) {
    Result<OverlayModel> built = new_overlay_model("c1", dump_compact(doc), 0, 0);
    EXPECT_TRUE(built.ok());
    OverlayController c;
    c.model = std::make_shared<OverlayModel>(std::move(built.value()));
    c.placement.box = {0, 0, 2000, 2000};
    // The axis eye needs this flag: the eye test clears it later and then gets no eye centre.
    c.placement.view.engaged = true;
    // The selection names the same "c1" the model was built with. Without `selected` the
    // controller keeps its default selection.
    if (selected) c.selection = ControllerSelection{"c1", ElementSelection::element(*selected)};
    return c;
}

// Keeps the order and the duplicates of the target list, so that front() and the find positions
// below speak about the order of the handles. In these tests 2 marks an axis end, 3 the legend, 7
// an annotation grip and 8 a pie slice knob.
std::vector<std::size_t> target_list_kinds(const std::vector<HandleTarget>& targets) {
    std::vector<std::size_t> out;
    for (const HandleTarget& t : targets) out.push_back(target_kind(t));
    return out;
}

bool target_list_has(const std::vector<std::size_t>& kinds, std::size_t kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Each case builds its own controller, so no selection carries over. The waterfall case selects a
// real bar and still expects no segment handles, which shows that the chart type decides as well
// as the selection.
TEST(OverlayTargetList, SegmentHandlesComeFirstAndOnlyForPlainBars) {
    struct Case { const char* type; const char* selected; bool segments; };
    const Case cases[] = {
        {"stackedBar", "segment-0-0", true},
        {"clusteredBar", "segment-1-0", true},
        {"waterfall", "segment-0-1", false},  // no bar handles on a waterfall
        {"stackedBar", "legend", false},      // not a bar
    };
    for (const Case& k : cases) {
        OverlayController c = target_list_controller(*chart::default_document_for_type(k.type), k.selected);
        const std::vector<std::size_t> kinds = target_list_kinds(collect_handle_targets(c));
        ASSERT_FALSE(kinds.empty()) << k.type;
        // Either segment kind may lead the list, 6 or 0. For the other two cases the comparison is
        // with false, so neither kind may come first.
        EXPECT_EQ(kinds.front() == 6 || kinds.front() == 0, k.segments) << k.type << " " << k.selected;
        EXPECT_EQ(target_list_has(kinds, 0), k.segments) << k.type << " " << k.selected;
        // The value axis' ends follow, the legend after them.
        const auto bound = std::find(kinds.begin(), kinds.end(), 2u);
        ASSERT_NE(bound, kinds.end()) << k.type;
        // Both searches find the first entry of their kind, so this compares the first axis end
        // with the first legend handle. A chart without a legend handle skips the check.
        if (target_list_has(kinds, 3)) {
            EXPECT_LT(bound, std::find(kinds.begin(), kinds.end(), 3u)) << k.type;
        }
    }
}

TEST(OverlayTargetList, PieSliceKnobsOnTheSliceEdges) {
    for (const char* type : {"pie", "donut"}) {
        // The number in the element id is the slice's index: "slice-1" is read back below as
        // slices.at(1) and as index 1 on each knob.
        OverlayController c = target_list_controller(*chart::default_document_for_type(type), "slice-1");
        ASSERT_TRUE(c.model->pie_geometry) << type;
        EXPECT_FALSE(c.model->has_plot_insets) << type;
        const PieGeometry& pie = *c.model->pie_geometry;
        std::vector<PieTarget> knobs;
        for (const HandleTarget& t : collect_handle_targets(c))
            if (const auto* p = std::get_if<PieTarget>(&t)) knobs.push_back(*p);
        // Inner edge, outer edge, explode: the explode knob halfway between
        // the edges on the slice's middle, the outer one on the outer edge.
        ASSERT_EQ(knobs.size(), 3u) << type;
        const PieSliceSpan& slice = pie.slices.at(1);
        // The position in the list must equal the knob's shape number: 0 for the inner edge, 1 for
        // the outer edge, 2 for explode. The checks after the loop pick knobs[1] and knobs[2] on
        // the strength of this.
        for (std::uint8_t i = 0; i < 3; ++i) {
            EXPECT_EQ(knobs[i].shape, i);
            EXPECT_EQ(knobs[i].index, 1u);
            // Compared without a tolerance: a knob has to carry the slice's own start and end
            // angles.
            EXPECT_EQ(knobs[i].slice_angles, std::pair(slice.start_angle, slice.end_angle));
        }
        // With angles counted from twelve o'clock, sine gives x and minus cosine gives y. An angle
        // of 0 lands straight above the centre, and a quarter turn lands to its right.
        const double mid = (slice.start_angle + slice.end_angle) / 2;
        const double mid_r = (pie.inner_radius + pie.outer_radius) / 2;
        // 0.75 point per chart pixel; angles clockwise from twelve o'clock.
        EXPECT_NEAR(knobs[2].at.x, 0.75 * (pie.center_x + mid_r * std::sin(mid)), 1e-9) << type;
        EXPECT_NEAR(knobs[2].at.y, 0.75 * (pie.center_y - mid_r * std::cos(mid)), 1e-9) << type;
        // Goes back from points to chart pixels before measuring the distance to the centre, so
        // the result can be compared with the layout's radius directly. Only the distance is
        // checked here, not the angle.
        const double outer = std::hypot(knobs[1].at.x / 0.75 - pie.center_x, knobs[1].at.y / 0.75 - pie.center_y);
        EXPECT_NEAR(outer, pie.outer_radius, 1e-9) << type;
        // Another selection shows none.
        c.selection = ControllerSelection{"c1", ElementSelection::element("slice-x")};
        EXPECT_FALSE(target_list_has(target_list_kinds(collect_handle_targets(c)), 8)) << type;
    }
}

TEST(OverlayTargetList, ShadedRegionEdgesBeforeItsBody) {
    Json doc = *chart::default_document_for_type("stackedBar");
    // The nested lists stand for an object keyed by region id: "r1" holds a y span from 10 to 20.
    // There is no x span, so the edges looked for below are "y-from" and "y-to".
    doc["annotations"]["shadedRegions"] = {{"r1", {{"y", {{"from", 10}, {"to", 20}}}}}};
    OverlayController c = target_list_controller(doc, std::nullopt);
    std::vector<ShadedRegionTarget> regions;
    for (const HandleTarget& t : collect_handle_targets(c))
        if (const auto* r = std::get_if<ShadedRegionTarget>(&t)) regions.push_back(*r);
    ASSERT_FALSE(regions.empty());
    // The body has to be the last of the region's targets. Its border is shared with the edge
    // strips, and the press on that border further down must give an edge.
    EXPECT_EQ(regions.back().part, "body");
    std::vector<std::string> parts;
    for (const ShadedRegionTarget& r : regions) parts.push_back(r.part);
    EXPECT_TRUE(std::find(parts.begin(), parts.end(), "y-from") != parts.end());
    EXPECT_TRUE(std::find(parts.begin(), parts.end(), "y-to") != parts.end());
    // The body grabs where no bar lies over it (between the axis line and the first bar), an
    // edge strip on the region's edge.
    const chart::Rect body = regions.back().box;
    // The casts drop the fraction, so a press can land up to one pixel left of or above the
    // computed point. Eight pixels in from the left and half the height down leave room for that.
    const auto hit = handle_target_at(c, static_cast<std::int32_t>(body.x + 8),
                                      static_cast<std::int32_t>(body.y + body.height / 2));
    ASSERT_TRUE(hit);
    const auto* r = std::get_if<ShadedRegionTarget>(&*hit);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->region_id, "r1");
    EXPECT_EQ(r->part, "body");
    // Same x as before, but on the top border of the body's box. Truncation may put the press just
    // above the box, for example 130.7 becomes 130, and the edge strip must still catch it.
    const auto edge = handle_target_at(c, static_cast<std::int32_t>(body.x + 8), static_cast<std::int32_t>(body.y));
    ASSERT_TRUE(edge && std::holds_alternative<ShadedRegionTarget>(*edge));
    EXPECT_NE(std::get<ShadedRegionTarget>(*edge).part, "body");
}

TEST(OverlayTargetList, ModelRecordsOfRegionsAndTextBoxFrame) {
    Json doc = *chart::default_document_for_type("stackedBar");
    OverlayController plain = target_list_controller(doc, std::nullopt);
    EXPECT_FALSE(plain.model->anchor_choices);  // no shaded region
    // The span is the whole canvas, width first and height second, and is compared exactly.
    EXPECT_EQ(plain.model->layout_span[0], plain.model->layout->context.model.canvas_width);
    EXPECT_EQ(plain.model->layout_span[1], plain.model->layout->context.model.canvas_height);
    doc["annotations"]["shadedRegions"] = {{"r1", {{"y", {{"from", 10}, {"to", 20}}}}}};
    OverlayController regions = target_list_controller(doc, std::nullopt);
    ASSERT_TRUE(regions.model->anchor_choices);
    EXPECT_FALSE(regions.model->anchor_choices->empty());
    OverlayController pie = target_list_controller(*chart::default_document_for_type("pie"), std::nullopt);
    // A pie has no value axis, so the record stays empty and code that reads it must test it
    // first.
    EXPECT_FALSE(pie.model->primary_axis_handles);
}

TEST(OverlayTargetList, ASelectedArrowAnnotationOffersItsGripsAndAPressFindsThem) {
    Json doc = *chart::default_document_for_type("stackedBar");
    // The key "g" becomes the middle part of the element id: the arrow's label is selected below
    // as "annotation-g-pill".
    doc["annotations"]["cagrs"]["g"] = Json{{"start", 0}, {"end", 2}};
    // The annotation is in the document here too, but a bar is selected, so its grips must be
    // absent.
    EXPECT_FALSE(target_list_has(target_list_kinds(collect_handle_targets(target_list_controller(doc, "segment-0-0"))), 7));
    OverlayController c = target_list_controller(doc, "annotation-g-pill");
    std::vector<AnnotationTarget> grips;
    for (const HandleTarget& t : collect_handle_targets(c))
        if (const auto* a = std::get_if<AnnotationTarget>(&t)) grips.push_back(*a);
    ASSERT_EQ(grips.size(), 5u);
    // A press 3 px off a grip finds it (a radius of 4 px plus the tolerance).
    const AnnotationTarget& whole = grips.back();
    // The last of the five grips carries handle number 6, so a handle number is not the grip's
    // position in the list.
    EXPECT_EQ(whole.handle, 6);
    // Rounding moves the point by at most half a pixel on each axis, so the press is at most about
    // 3.54 px from the grip (3.5 across, 0.5 down), still inside the 4 px radius.
    const auto x = static_cast<std::int32_t>(std::lround(whole.at.x)) + 3;
    const auto y = static_cast<std::int32_t>(std::lround(whole.at.y));
    const std::optional<HandleTarget> hit = handle_target_at(c, x, y);
    ASSERT_TRUE(hit);
    // Compares the whole target, so finding a neighbouring grip of the same annotation would fail.
    EXPECT_TRUE(handle_targets_equal(*hit, HandleTarget{whole}));
}

TEST(OverlayTargetList, AxisBreakEdgesWhereTheBreakIsDrawn) {
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["axes"]["left"]["breaks"] = Json::parse(R"([{"domainStart": 5, "domainEnd": 10}])");
    OverlayController c = target_list_controller(doc, "axisBreak-0");
    // A second layout of the same chart, made without the selected break. The test needs both
    // scales: the drawn one for handles at rest, this one for a running drag.
    const auto trial = selected_axis_break_layout(c);
    ASSERT_TRUE(trial);
    std::vector<AxisBreakEdgeTarget> edges;
    std::vector<AxisBreakMoveTarget> bands;
    for (const HandleTarget& t : collect_handle_targets(c)) {
        if (const auto* e = std::get_if<AxisBreakEdgeTarget>(&t)) edges.push_back(*e);
        if (const auto* b = std::get_if<AxisBreakMoveTarget>(&t)) bands.push_back(*b);
    }
    ASSERT_EQ(edges.size(), 2u);
    ASSERT_EQ(bands.size(), 1u);
    // On the chart as drawn (with the break): over the drawn break mark.
    const chart::ValueScale& drawn = c.model->layout->value_scale;
    // The edge at the break's start comes first, the one at its end second.
    EXPECT_FALSE(edges[0].end);
    EXPECT_NEAR(edges[0].at.y, 0.75 * drawn.to_pixel(5), 1e-9);
    EXPECT_NEAR(edges[1].at.y, 0.75 * drawn.to_pixel(10), 1e-9);
    EXPECT_NEAR(edges[0].at.x, 0.75 * c.model->layout->plot_frame().x, 1e-9);
    EXPECT_EQ(edges[0].break_id, "axisBreak-0");
    // Pixels grow downwards, so the value 5 has the larger pixel and the difference is a positive
    // height.
    EXPECT_NEAR(bands[0].box.height, 0.75 * (drawn.to_pixel(5) - drawn.to_pixel(10)), 1e-9);
    const chart::ValueScale& scale = trial->layout->value_scale;
    // Guards the test itself: if both scales put the value 5 on the same pixel, the position
    // checks could not tell which scale was used.
    EXPECT_GT(std::fabs(scale.to_pixel(5) - drawn.to_pixel(5)), 1);  // the chart without the break differs
    // A running break drag places them at its own values, on the chart without it.
    c.handle_drag.emplace();
    c.handle_drag->target = bands[0];
    // The span differs from the document's 5 to 10 on purpose. The start edge must follow 15 from
    // the drag and no longer 5 from the document.
    c.handle_drag->break_span = BreakSpan{15, 20};
    for (const HandleTarget& t : collect_handle_targets(c))
        if (const auto* e = std::get_if<AxisBreakEdgeTarget>(&t); e && !e->end) {
            EXPECT_NEAR(e->at.y, 0.75 * scale.to_pixel(15), 1e-9);
        }
}

TEST(OverlayTargetList, DraggedAxisEndFollowsTheDrag) {
    OverlayController c = target_list_controller(*chart::default_document_for_type("stackedBar"), std::nullopt);
    std::vector<AxisBoundTarget> before;
    for (const HandleTarget& t : collect_handle_targets(c))
        if (const auto* b = std::get_if<AxisBoundTarget>(&t)) before.push_back(*b);
    // Two ends, the maximum first. The indexes used after the drag starts depend on this order
    // staying the same.
    ASSERT_EQ(before.size(), 2u);
    ASSERT_TRUE(before[0].is_max);
    c.handle_drag.emplace();
    c.handle_drag->target = before[0];
    // Given directly in overlay coordinates, so the collected point must equal it with no scale
    // applied.
    c.handle_drag->handle_at = OverlayPoint{1, 2};
    std::vector<AxisBoundTarget> during;
    for (const HandleTarget& t : collect_handle_targets(c))
        if (const auto* b = std::get_if<AxisBoundTarget>(&t)) during.push_back(*b);
    ASSERT_EQ(during.size(), 2u);
    EXPECT_EQ(during[0].at, (OverlayPoint{1, 2}));  // the dragged maximum
    EXPECT_EQ(during[1].at, before[1].at);          // the minimum stays
}

// Gives a pointer position inside the first element whose id starts with the prefix. Elements
// without a width or a height are passed over, as they have no inside to press. When nothing
// matches, the failure is recorded and (-1, -1) is returned, so the calling test runs on.
std::pair<std::int32_t, std::int32_t> target_list_centre(const OverlayModel& model, std::string_view prefix) {
    for (const OverlayElement& e : model.elements)
        if (e.id.starts_with(prefix) && e.width > 0 && e.height > 0)
            return {static_cast<std::int32_t>(e.x + e.width / 2), static_cast<std::int32_t>(e.y + e.height / 2)};
    ADD_FAILURE() << "no element " << prefix;
    return {-1, -1};
}

TEST(OverlayPressDrags, PressesThatDragAtOnce) {
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["annotations"]["shadedRegions"] = {{"r1", {{"y", {{"from", 10}, {"to", 20}}}}}};
    struct Case { const char* why; const char* element; std::uint32_t modifiers; bool ignore; bool drags; bool on_handle; };
    const Case cases[] = {
        {"the legend, no modifier", "legendText-", 0, false, true, true},
        {"the legend with Ctrl selects", "legendText-", kCtrl, false, false, false},
        {"the legend with Shift selects", "legendText-", kShift, false, false, false},
        {"the legend while a press is handed on", "legendText-", 0, true, false, false},
        {"a bar selects", "segment-0-0", 0, false, false, false},
    };
    for (const Case& k : cases) {
        // A fresh controller for every case: a drag left running would make the next press return
        // 0.
        OverlayController c = target_list_controller(doc, std::nullopt);
        c.ignore_handles = k.ignore;
        const auto [x, y] = target_list_centre(*c.model, k.element);
        // The press counts as handled, with 1, whether it starts a drag or only selects. The
        // difference shows in handle_drag and press_on_handle.
        EXPECT_EQ(select_at_pointer(c, x, y, k.modifiers), 1) << k.why;
        EXPECT_EQ(c.handle_drag.has_value(), k.drags) << k.why;
        EXPECT_EQ(c.press_on_handle, k.on_handle) << k.why;
        if (k.drags) {
            // 1 asks for the pointer to be captured for the drag. The eye test shows the value
            // going back to 0 on release.
            EXPECT_EQ(c.capture_request, 1) << k.why;
            ASSERT_TRUE(c.handle_drag->drag) << k.why;
            EXPECT_EQ(drag_handle_kind_name(*c.handle_drag->drag), "legend_dock") << k.why;
            // A second press while the drag runs does nothing.
            EXPECT_EQ(select_at_pointer(c, x, y, 0), 0) << k.why;
        } else {
            EXPECT_TRUE(c.selection) << k.why;
        }
    }
    // Targets that drag on press, by kind and modifiers.
    EXPECT_TRUE(press_starts_drag(ShadedRegionTarget{{}, "r1", "body"}, 0, false));
    // Ctrl turns the drag of a region's body off, although the same target drags with no modifier.
    EXPECT_FALSE(press_starts_drag(ShadedRegionTarget{{}, "r1", "body"}, kCtrl, false));
    // With the last argument true the size key still drags while the legend itself does not, so
    // the two parts of a LegendTarget follow different rules.
    EXPECT_TRUE(press_starts_drag(LegendTarget{{}, "sizeKey"}, 0, true));
    EXPECT_FALSE(press_starts_drag(LegendTarget{{}, "legend"}, 0, true));
    // An axis end is a handle too, yet a press alone does not start its drag.
    EXPECT_FALSE(press_starts_drag(AxisBoundTarget{}, 0, false));
    // These kinds drag whatever the modifiers or the last argument are. Wrapping each one in
    // HandleTarget gives the list a single element type to loop over.
    for (const HandleTarget& t : {HandleTarget{LabelTarget{}}, HandleTarget{PieLabelTarget{}},
                                  HandleTarget{TextBoxMoveTarget{}}, HandleTarget{LevelLineTarget{}},
                                  HandleTarget{AxisBreakMoveTarget{}}})
        EXPECT_TRUE(press_starts_drag(t, kCtrl | kShift, true)) << target_kind(t);
}

TEST(OverlayAxisHandleInfo, TicksForTheAxisRoomAndItsLabels) {
    // An upright stacked bar: labels 12 pt high take 1.2 lines along the
    // axis; its ticks are those the layout drew.
    OverlayController c = target_list_controller(*chart::default_document_for_type("stackedBar"), "segment-0-0");
    ASSERT_TRUE(c.model->primary_axis_handles);
    const AxisHandleInfo& up = *c.model->primary_axis_handles;
    // 12 pt times 1.3333 pixels per point is 15.9996 px, and 1.2 lines of that are about 19.2 px.
    EXPECT_NEAR(up.label_slot, 15.9996 * 1.2, 1e-3);
    EXPECT_GT(up.available_length, 0);
    EXPECT_LE(up.available_length, c.model->layout->paddings.plot_height);
    std::vector<double> drawn;
    for (const chart::TickPixel& t : c.model->layout->value_scale.ticks()) drawn.push_back(t.value);
    // Must match in values and in order, since whole vectors are compared.
    EXPECT_EQ(up.ticks, drawn);
    EXPECT_FALSE(axis_tick_choices(up).empty());
    // Lying down, the labels are measured: "40" is narrower than a line is high.
    Json doc = *chart::default_document_for_type("stackedBar");
    apply_edit_command(doc, *orientation_command(doc, "horizontal"));
    // Set after the switch to horizontal, because only then is the value axis the bottom one.
    doc["axes"]["bottom"]["labels"]["fontSize"] = 9;
    OverlayController h = target_list_controller(doc, "segment-0-0");
    ASSERT_TRUE(h.model->primary_axis_handles);
    const AxisHandleInfo& flat = *h.model->primary_axis_handles;
    EXPECT_EQ(flat.side, "bottom");
    EXPECT_GT(flat.label_slot, 0);
    // One line of 9 pt text is 9 * 1.3333 * 1.2, about 14.4 px. The factor 1.5 allows up to about
    // 21.6 px for the measured label width.
    EXPECT_LT(flat.label_slot, 9 * 1.3333 * 1.2 * 1.5);
    EXPECT_LE(flat.available_length, h.model->layout->paddings.plot_width);
}

TEST(OverlayAxisHandleInfo, DraggableByChartTypeAndTheMaxProbe) {
    struct Case { const char* type; bool draggable; };
    const Case cases[] = {{"stackedBar", true}, {"line", true}, {"waterfall", true},
                          {"stackedBar100", false}, {"mekko", false}};
    for (const Case& k : cases) {
        OverlayController c = target_list_controller(*chart::default_document_for_type(k.type), std::nullopt);
        ASSERT_TRUE(c.model->primary_axis_handles) << k.type;
        EXPECT_EQ(c.model->primary_axis_handles->draggable, k.draggable) << k.type;
        // Only a draggable axis offers its two ends.
        EXPECT_EQ(target_list_has(target_list_kinds(collect_handle_targets(c)), 2), k.draggable) << k.type;
    }
    // A combo chart's secondary axis never offers its ends.
    Json combo = *chart::default_document_for_type("combo");
    OverlayController cc = target_list_controller(combo, std::nullopt);
    // The second record may also describe the bottom axis when the chart has no secondary axis, so
    // the side is checked before the claim is tested.
    if (cc.model->secondary_axis_handles && cc.model->secondary_axis_handles->side == "right") {
        EXPECT_FALSE(cc.model->secondary_axis_handles->draggable);
    }

    // Raising the maximum by two steps redraws the default chart; the
    // answer is kept with the model.
    OverlayController c = target_list_controller(*chart::default_document_for_type("stackedBar"), std::nullopt);
    const AxisHandleInfo& axis = *c.model->primary_axis_handles;
    ASSERT_TRUE(axis.probe_max);
    // Two tick steps above the present maximum: an axis ending at 40 with a step of 10 would be
    // probed at 60.
    EXPECT_DOUBLE_EQ(*axis.probe_max, axis.geometry.hi + 2 * c.model->layout->value_scale.step);
    // The cache must be looked at before the call below, which fills it. An empty entry means not
    // yet asked, which differs from a stored false.
    EXPECT_FALSE(c.model->axis_probe_cache->primary);
    // The flag chooses the axis: false asks about the primary record, true about the secondary
    // one.
    EXPECT_TRUE(axis_max_responds(*c.model, false));
    EXPECT_EQ(c.model->axis_probe_cache->primary, std::optional(true));
    EXPECT_FALSE(axis_max_responds(*c.model, true));  // no second record
    // A refused write (no labels object to write into) answers false.
    Json bare = c.model->document;
    // The maximum is written as customMax inside "labels", as the raised chart below shows, so
    // removing that object leaves no place for it.
    bare["axes"]["left"].erase("labels");
    EXPECT_FALSE(probe_axis_max_responds(bare, axis));
    AxisHandleInfo no_step = axis;
    // Without a value to probe the answer is false, even though the document itself could take the
    // write.
    no_step.probe_max.reset();
    EXPECT_FALSE(probe_axis_max_responds(c.model->document, no_step));
    // A chart that already stands at that maximum does not change.
    Json raised = c.model->document;
    // Puts the probe value in the document beforehand, so the probe writes what is already there
    // and the drawing stays the same.
    raised["axes"][axis.side]["labels"]["customMax"] = *axis.probe_max;
    EXPECT_FALSE(probe_axis_max_responds(raised, axis));
}

TEST(OverlayAxisEye, BeyondTheFarEndOfTheSelectionsAxis) {
    OverlayController c = target_list_controller(*chart::default_document_for_type("stackedBar"), "segment-0-0");
    ASSERT_TRUE(c.model->primary_axis_handles);
    const AxisHandleInfo& axis = *c.model->primary_axis_handles;
    EXPECT_EQ(axis.side, "left");
    EXPECT_FALSE(c.model->secondary_axis_handles);
    const handles::AxisGeometry& g = axis.geometry;
    ASSERT_LT(g.pixel_end, g.pixel_start);  // the maximum at the top
    const std::optional<OverlayPoint> at = axis_eye_center(c);
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->x, 0.75 * g.axis_x, 1e-4);
    // The eye sits 22 chart pixels past the maximum, which is 16.5 points. The maximum is at the
    // top here, so the distance is subtracted.
    EXPECT_NEAR(at->y, 0.75 * (g.pixel_end - 22), 1e-4);

    const std::int32_t x = static_cast<std::int32_t>(std::lround(at->x)), y = static_cast<std::int32_t>(std::lround(at->y));
    // At 96 DPI the eye reaches 8 pixels from its centre: 7 is inside on both axes, 9 is outside.
    EXPECT_TRUE(axis_eye_hit(c, x + 7, y - 7));
    EXPECT_FALSE(axis_eye_hit(c, x + 9, y));  // 16 x 16 at 96 DPI
    // Doubling the DPI doubles the reach to 16 pixels, so 15 hits. The value is set back
    // afterwards because the hover and press checks below use the 96 DPI size.
    c.placement.view.dpi = 192;
    EXPECT_TRUE(axis_eye_hit(c, x + 15, y));  // 32 x 32 at 192 DPI
    c.placement.view.dpi = 96;

    hover_axis_eye(c, x, y);
    EXPECT_TRUE(c.axis_eye_hover);
    EXPECT_TRUE(c.needs_repaint);
    // Hovering alone does not count as a press, so a release at this point is no click.
    EXPECT_FALSE(release_axis_eye(c, x, y));  // nothing pressed
    ASSERT_TRUE(press_axis_eye(c, x, y));
    EXPECT_EQ(c.capture_request, 1);
    EXPECT_TRUE(release_axis_eye(c, x, y));  // a click
    EXPECT_EQ(c.capture_request, 0);
    ASSERT_TRUE(press_axis_eye(c, x, y));
    EXPECT_FALSE(release_axis_eye(c, x + 40, y));  // released elsewhere: no click, the capture goes
    // A release off the eye still ends the press. If the flag stayed set, a later release over the
    // eye could count as a click.
    EXPECT_FALSE(c.axis_eye_pressed);

    // No eye for a selection of no series, during a drag, or before the chart is clicked into.
    for (const char* id : {"legend", "title"}) {
        c.selection = ControllerSelection{"c1", ElementSelection::element(id)};
        EXPECT_FALSE(axis_eye_center(c)) << id;
    }
    // Selects a bar again, so that the missing eye below comes from the cleared flag alone and not
    // from the selection.
    c.selection = ControllerSelection{"c1", ElementSelection::element("segment-0-0")};
    c.placement.view.engaged = false;
    EXPECT_FALSE(axis_eye_center(c));
}

TEST(OverlayAxisEye, ASwitchedOffAxisIsPreviewedUnderItsEye) {
    const auto measure = [](const std::string& text, double size) {
        return std::pair<double, double>{0.5 * size * double(text.size()), 1.2 * size};
    };
    Json doc = *chart::default_document_for_type("stackedBar");
    // Drawn axis: the eye, no preview.
    OverlayController shown = target_list_controller(doc, "segment-0-0");
    ASSERT_TRUE(axis_eye_center(shown));
    // Tells whether the model lists the left axis among those whose line is not drawn. The lambda
    // is used for the drawn and for the hidden axis.
    const auto has_left = [](const OverlayController& c) {
        const auto& sides = c.model->undrawn_axis_lines;
        return std::find(sides.begin(), sides.end(), "left") != sides.end();
    };
    EXPECT_FALSE(has_left(shown));
    EXPECT_FALSE(eye_axis_preview(shown, measure));
    // Hidden axis: the line target the model adds keeps the eye, and the
    // preview draws the axis' line, its ticks and a label per tick.
    doc["axes"]["left"]["visible"] = false;
    // A new controller is needed because the model is built from the document as it is at that
    // moment.
    OverlayController hidden = target_list_controller(doc, "segment-0-0");
    ASSERT_TRUE(axis_eye_center(hidden));
    EXPECT_TRUE(has_left(hidden));
    const auto preview = eye_axis_preview(hidden, measure);
    ASSERT_TRUE(preview);
    const AxisHandleInfo& axis = *hidden.model->primary_axis_handles;
    std::vector<std::string> labels;
    for (const PaintItem& item : preview->items)
        if (const auto* t = std::get_if<TextItem>(&item)) labels.push_back(t->text);
    EXPECT_EQ(labels.size(), axis.ticks.size());
    // Labels come in tick order from the lowest, so the first one is the axis' zero.
    EXPECT_EQ(labels.front(), "0");
    // The preview's box lies left of the axis line (a left axis) and spans it.
    EXPECT_LE(preview->bounds.right, 0.75 * axis.geometry.axis_x + 1e-3);
    // The right side is held to a thousandth, the top only to 10, so the box may end a little past
    // the axis' maximum.
    EXPECT_NEAR(preview->bounds.top, 0.75 * axis.geometry.pixel_end, 10);
    hidden.selection = ControllerSelection{"c1", ElementSelection::element("legend")};
    EXPECT_FALSE(eye_axis_preview(hidden, measure)) << "no eye, no preview";
}

TEST(OverlayAxisEye, HorizontalValueAxisRunsAlongTheBottom) {
    Json doc = *chart::default_document_for_type("stackedBar");
    apply_edit_command(doc, *orientation_command(doc, "horizontal"));
    OverlayController c = target_list_controller(doc, "segment-0-0");
    ASSERT_TRUE(c.model->primary_axis_handles);
    const AxisHandleInfo& axis = *c.model->primary_axis_handles;
    EXPECT_EQ(axis.side, "bottom");
    // Without a secondary axis the second record is the bottom axis, its
    // minimum at 0 at the lowest.
    ASSERT_TRUE(c.model->secondary_axis_handles);
    EXPECT_EQ(c.model->secondary_axis_handles->side, "bottom");
    EXPECT_LE(c.model->secondary_axis_handles->geometry.lo, 0);
    const handles::AxisGeometry& g = axis.geometry;
    ASSERT_GT(g.pixel_end, g.pixel_start);  // the maximum on the right
    const std::optional<OverlayPoint> eye = axis_eye_center(c);
    ASSERT_TRUE(eye);
    // The upright case turned on its side: the maximum lies to the right, so the 22 chart pixels
    // are added to x, and y is that of the axis line.
    EXPECT_NEAR(eye->x, 0.75 * (g.pixel_end + 22), 1e-4);
    EXPECT_NEAR(eye->y, 0.75 * g.axis_y, 1e-4);
    // The axis ends are drawn across (14 x 8 instead of 8 x 14).
    for (const HandleTarget& t : collect_handle_targets(c))
        if (const auto* b = std::get_if<AxisBoundTarget>(&t)) {
            EXPECT_TRUE(b->across);
        }
}

TEST(OverlayAxisEye, SecondaryAxisOfASelectedLineSeries) {
    Json doc = *chart::default_document_for_type("combo");
    doc["combo"]["seriesTypes"] = {{"0", "bar"}, {"1", "line"}};
    // Copies the left axis, so the new one has all its settings, and then changes only the id, the
    // side and the bound series.
    Json right = doc["axes"]["left"];
    right["id"] = "secondaryRange";
    right["position"] = "right";
    right["boundSeries"] = {1};
    doc["axes"]["right"] = std::move(right);
    OverlayController c = target_list_controller(doc, std::nullopt);
    ASSERT_TRUE(c.model->secondary_axis_handles);
    EXPECT_EQ(c.model->secondary_axis_handles->side, "right");
    // Must hold before index 1 is read on the next line. The list has one entry per series, and
    // series 1 is the line.
    ASSERT_GE(c.model->series_on_secondary.size(), 2u);
    ASSERT_EQ(c.model->series_on_secondary[1], 1);
    std::string line, bar;
    for (const OverlayElement& e : c.model->elements) {
        // Keeps the first element of each series. Elements that belong to neither series are
        // passed over.
        if (e.series_index == 1u && line.empty()) line = e.id;
        if (e.series_index == 0u && bar.empty()) bar = e.id;
    }
    ASSERT_FALSE(line.empty());
    c.selection = ControllerSelection{"c1", ElementSelection::element(line)};
    // Compares addresses: the call returns a pointer to the record inside the model, not a copy.
    // Such a pointer belongs to that model and is not carried over when c.model is replaced.
    EXPECT_EQ(axis_handles_for_selection(c), &*c.model->secondary_axis_handles);
    std::size_t bounds = 0;
    for (const HandleTarget& t : collect_handle_targets(c)) bounds += std::holds_alternative<AxisBoundTarget>(t) ? 1 : 0;
    EXPECT_EQ(bounds, 2u);  // a combo chart's secondary axis offers no ends: the primary axis' two
    // The eye sits above the right axis' top.
    const std::optional<OverlayPoint> eye = axis_eye_center(c);
    ASSERT_TRUE(eye);
    EXPECT_NEAR(eye->x, 0.75 * c.model->secondary_axis_handles->geometry.axis_x, 1e-4);
    c.selection = ControllerSelection{"c1", ElementSelection::element(bar)};
    EXPECT_EQ(axis_handles_for_selection(c), &*c.model->primary_axis_handles);
    // The same secondary axis on a chart of another type offers its ends too.
    OverlayModel other = *c.model;
    ASSERT_TRUE(other.secondary_axis_handles);
    other.secondary_axis_handles->draggable = true;
    c.model = std::make_shared<OverlayModel>(std::move(other));
    // The bar was selected last, so the line has to be selected again for the secondary axis to be
    // the one in question.
    c.selection = ControllerSelection{"c1", ElementSelection::element(line)};
    bounds = 0;
    for (const HandleTarget& t : collect_handle_targets(c)) bounds += std::holds_alternative<AxisBoundTarget>(t) ? 1 : 0;
    // Both ends of the primary axis and both of the secondary one. Only the draggable flag changed
    // from the earlier count of 2.
    EXPECT_EQ(bounds, 4u);
}

}  // namespace
}  // namespace kg::addin::overlay
