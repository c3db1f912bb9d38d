/*
 * Turns a press on an overlay handle into a drag record, moves that record with the pointer, and
 * yields the document writes it stands for. Target builders read an OverlayModel and list
 * grabbable boxes in slide points, while a drag itself runs in chart pixels. begin_drag or
 * shaded_region_drag_handle stores the target, its kind, the start state and the press' layout in
 * a HandleDrag; drag_handle_move updates that state in place, and drag_handle_writes reads the
 * result so far. The variant in HandleDrag::state picks the branch in the move, write, anchor and
 * readout functions, so a new kind of drag must be considered in each.
 */
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "src-pptx-com-addin/engine/axis/tick_steps.h"
#include "src-pptx-com-addin/engine/axis/value_range.h"
#include "src-pptx-com-addin/engine/axis_labels/label_offsets.h"
#include "src-pptx-com-addin/engine/model/axis_samples.h"
#include "src-pptx-com-addin/engine/model/label_placement_options.h"
#include "src-pptx-com-addin/engine/model/series_rows.h"
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region_context.h"
#include "src-pptx-com-addin/ui-model/overlay/model/axis_line_targets.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/docked_spacing.h"
#include "src-pptx-com-addin/ui-model/overlay/writes/guarded_writes.h"
#include "src-pptx-com-addin/ui-model/overlay/model/handle_builders.h"
#include "src-pptx-com-addin/ui-model/overlay/model/label_placement_writes.h"
#include "src-pptx-com-addin/ui-model/overlay/writes/label_placement_path.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/legend_layouts.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_queries.h"
#include "src-pptx-com-addin/ui-model/overlay/model/target_builders.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/target_lists.h"
#include "src-pptx-com-addin/ui-model/overlay/model/trial_layouts.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_geometry.h"
#include "src-pptx-com-addin/handles/readouts.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"

namespace kg::addin::overlay {

namespace {

// Slide points for one chart pixel, so 100 px come out as 75 pt. Both directions of the conversion
// and the grab band of level lines use it; a different factor in one of them would pull the
// handles off the drawing.
constexpr double kDragPtPerPx = 0.75;
// Stands for a drag that has no single number to report. NaN compares unequal even to itself, so a
// receiver has to test for it with std::isnan and not with ==.
constexpr double kNoDragValue = std::numeric_limits<double>::quiet_NaN();
// The axis labels' slot when the tick chooser is asked for a trial range.
constexpr double kLabelSlotPx = 14;
constexpr std::string_view kLinePrefix = "annotation-hll-line-", kLineSuffix = "-line";

// A missing path, a null, a numeric text such as "5" and a non-finite number all give the same
// empty answer. A caller that must tell an absent key from a key without a number has to look at
// the document itself, as the corner radius branch of begin_drag_state does.
std::optional<double> number_at(const Json& document, const std::string& path) {
    const Json* v = get_path_value(document, path);
    if (!v || !v->is_number()) return std::nullopt;
    const double d = v->get<double>();
    return std::isfinite(d) ? std::optional(d) : std::nullopt;
}

// Where the value axis is drawn: along x when the scale runs horizontally
// (its document key may still be "left"), at the far side when the key says so.
std::uint8_t side_code(std::string_view side, bool horizontal) {
    // The codes are 0 left, 1 right, 2 top and 3 bottom. A horizontal scale whose key is still
    // "left" therefore gives 3, the bottom edge, and not 0.
    if (horizontal) return side == "top" ? 2 : 3;
    return side == "right" ? 1 : 0;
}

// The primary value axis' side, or none for a chart without one.
std::optional<std::string> primary_value_side(const OverlayModel& model) {
    if (!model.layout) return std::nullopt;
    auto sides = value_axis_sides(model);
    if (sides.empty()) return std::nullopt;
    // The first side listed counts as the primary one; target builders and drags both come here,
    // so they agree on which axis is meant.
    return sides.front();
}

// Takes down the two ends of the scale in values and in pixels. pixel_start belongs to the minimum
// and pixel_end to the maximum, whichever coordinate is larger, so callers that need a length take
// the absolute difference.
handles::AxisGeometry axis_geometry(const chart::ChartLayout& layout, std::uint8_t side) {
    const chart::ValueScale& scale = layout.value_scale;
    const chart::Rect plot = layout.plot_frame();
    handles::AxisGeometry g;
    g.lo = scale.min;
    g.hi = scale.max;
    g.pixel_start = scale.to_pixel(scale.min);
    g.pixel_end = scale.to_pixel(scale.max);
    // axis_x has a meaning for sides 0 and 1, axis_y for sides 2 and 3. For the other sides they
    // fall back to the plot's left and bottom edges, so read the one that fits g.side.
    g.axis_x = side == 1 ? plot.x + plot.width : plot.x;
    g.axis_y = side == 2 ? plot.y : plot.y + plot.height;
    g.side = side;
    return g;
}

// The level line a drawn line element names ("annotation-hll-line-<key>-line").
std::optional<std::string> level_line_key(std::string_view id) {
    if (!id.starts_with(kLinePrefix) || !id.ends_with(kLineSuffix)) return std::nullopt;
    // The prefix ends in a dash and the suffix begins with one, so the two can share it:
    // "annotation-hll-line-line" has 24 characters and passes both tests above, though prefix and
    // suffix need 20 + 5. Without this line the length below would wrap around as an unsigned
    // number and "line" would be taken for a key. An id of exactly 25 characters has an empty key
    // and is refused too.
    if (id.size() <= kLinePrefix.size() + kLineSuffix.size()) return std::nullopt;
    return std::string(id.substr(kLinePrefix.size(), id.size() - kLinePrefix.size() - kLineSuffix.size()));
}

// Gives the path just when a finite number is stored there. The target builder and the start of
// the drag both ask this, so a line without a usable value gets no handle and starts no drag.
std::optional<std::string> level_line_value_path(const Json& document, const std::string& key) {
    const std::string path = "annotations.levelLines." + key + ".value";
    if (!number_at(document, path)) return std::nullopt;
    return path;
}

DocumentWrite to_document_write(const handles::HandleWrite& w) {
    // One overload for each kind of value a handle write can carry. std::visit needs a match for
    // every alternative, so a new kind has to get its document form decided here.
    struct Visit {
        // A number that is not finite would be stored as no number at all.
        Json operator()(double d) const { return std::isfinite(d) ? Json(d) : Json(nullptr); }
        Json operator()(const std::string& s) const { return s; }
        Json operator()(handles::NullValue) const { return nullptr; }
        // A label's offset has its document form only in label_placement_writes.
        Json operator()(const handles::OffsetValue&) const { return nullptr; }
    };
    return DocumentWrite{w.path, std::visit(Visit{}, w.value)};
}

// The chart frame around the plot of the press' layout.
handles::FrameInsets frame_insets(const chart::ChartLayout& layout) {
    const double w = layout.context.model.canvas_width, h = layout.context.model.canvas_height;
    const chart::Rect plot = layout.plot_frame();
    // The order is canvas width and height, then the left, right, top and bottom gaps. With a
    // canvas 400 wide and a plot at x = 40 that is 340 wide, the right gap is 400 - 40 - 340 = 20.
    return {w, h, plot.x, w - plot.x - plot.width, plot.y, h - plot.y - plot.height};
}

// Needs model.layout to be set; begin_drag_state has checked it before the call.
std::optional<LegendDrag> begin_legend_drag(const OverlayModel& model, const LegendTarget& target, double cx,
                                            double cy) {
    const chart::ChartLayout& layout = *model.layout;
    chart::Rect box;
    if (layout.frames) {
        auto it = layout.frames->blocks.find("legend");
        if (it != layout.frames->blocks.end()) box = it->second;
    }
    // Written as a negated comparison so that a NaN size is replaced as well. The fallback is the
    // box of the grabbed target, turned from slide points into chart pixels corner by corner.
    if (!(box.width > 0) || !(box.height > 0)) {
        const OverlayPoint a = slide_pt_to_chart_px(model, {target.box.x, target.box.y});
        const OverlayPoint b = slide_pt_to_chart_px(model, {target.box.x + target.box.width, target.box.y + target.box.height});
        box = {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    // What the document and the layout say of the legend: its place, dock
    // zones and spacing.
    const LegendLayout l = legend_layout(model.document, layout, model.elements);
    // Without a legend block in the layout there is nothing to dock, so the press starts no drag.
    if (l.block == LegendLayout::Block::None) return std::nullopt;
    LegendDrag d;
    d.insets = frame_insets(layout);
    d.zones = l.zones;
    handles::LegendPlacement start;
    start.anchor = l.anchor;
    start.x = l.x;
    start.y = l.y;
    start.horizontal = l.horizontal;
    // The legend's origin (chart pixels), where a free legend at fractions
    // (x, y) of the plot puts it: the layout draws its frame the legend
    // padding up and left of it.
    const double inset = layout.params.legend_padding;
    d.dock = handles::new_legend_dock_drag(l.name, start, box.x + inset, box.y + inset, cx, cy, d.insets);
    d.box_width = box.width;
    d.box_height = box.height;
    // The spacing as it was at the press is kept for drag_handle_writes, which needs it when the
    // legend ends up at another dock.
    if (!l.spacing.is_null()) d.spacing = l.spacing;
    return d;
}

// The bubble size key, from its laid-out box: it is dragged from the box's
// corner onto the same twelve docks, or set free.
std::optional<LegendDrag> begin_size_key_drag(const OverlayModel& model, double cx, double cy) {
    const chart::ChartLayout& layout = *model.layout;
    // The key's box as the host measures its texts.
    const std::optional<chart::Rect> key_box = size_key_layout_measured(layout);
    // A key that cannot be measured has no box to drag, so no drag begins.
    if (!key_box) return std::nullopt;
    const LegendLayout l = size_key_layout(model.document, layout, *key_box);
    LegendDrag d;
    d.insets = frame_insets(layout);
    d.zones = l.zones;
    handles::LegendPlacement start;
    start.anchor = l.anchor;
    start.x = l.x;
    start.y = l.y;
    start.horizontal = l.horizontal;
    // The origin comes straight from the size key's layout; unlike the legend's, it gets no
    // padding added.
    d.dock = handles::new_legend_dock_drag(l.name, start, l.key_x, l.key_y, cx, cy, d.insets);
    // Where the layout gives no size, the record keeps its default box size, which is what the
    // smart guides are later given.
    if (l.size) {
        d.box_width = l.size->width;
        d.box_height = l.size->height;
    }
    return d;
}

// Codes 0 and 1 are the sides along x, 2 and 3 those along y. begin_bar_gap_drag relies on that
// split when it tests for a direction of at most 1. A name that is not listed counts as 3.
std::uint8_t gap_direction(std::string_view side) {
    if (side == "left") return 0;
    if (side == "right") return 1;
    if (side == "top") return 2;
    return 3;
}

// The bar gap moves the grabbed edge at the speed the chart shows between
// no gap and the widest one (the gap model's lists, else two trial layouts
// at the press).
std::optional<HandleDrag> begin_bar_gap_drag(const OverlayModel& model, const BarGapTarget& t, double cx, double cy,
                                             const LinearGapModel* gap_model) {
    handles::BarGapDrag d;
    // Dereferences without a test: the caller has already made sure that "bar.padding" holds a
    // finite number. Start and current value begin equal, so a drag that has not moved shows no
    // difference.
    d.start_padding = d.padding = *number_at(model.document, "bar.padding");
    d.direction = gap_direction(t.side);
    // The coordinate of the press along the direction in which the gap opens: x for the left and
    // right sides, y for the other two.
    d.reference = d.direction <= 1 ? cx : cy;
    // A model prepared beforehand saves two whole trial layouts at the moment of the press.
    if (gap_model) {
        d.scale = bar_gap_drag_speed(t.series, t.side, gap_model->at_zero, gap_model->at_far);
    } else {
        const auto at_zero = elements_at_bar_padding(model.document, model.left_pt, model.top_pt, 0);
        const auto at_far = elements_at_bar_padding(model.document, model.left_pt, model.top_pt, kGapModelFar);
        // Both trials are needed to tell a speed. If one of them fails, d.scale stays at its
        // default and the drag still begins.
        if (at_zero && at_far) d.scale = bar_gap_drag_speed(t.series, t.side, *at_zero, *at_far);
    }
    // The last two fields are the moved flag and the pointer. The pointer is left empty here and
    // in the other begin functions because begin_drag fills it in one place.
    return HandleDrag{t, drag_kind_of_target(t), d, model.layout, false, {}};
}

// Declared ahead because drag_handle_move falls back to it, while its definition stands further
// down beside the helpers for frozen axes and free legends.
bool move_value_drag(HandleDrag& drag, double cx, double cy);

}  // namespace

// Scales first and then shifts by the chart's place on the slide: with left_pt at 100, x = 40 px
// lands at 100 + 0.75 * 40 = 130 pt.
OverlayPoint chart_px_to_slide_pt(const OverlayModel& model, double x, double y) {
    return {model.left_pt + kDragPtPerPx * x, model.top_pt + kDragPtPerPx * y};
}

// The exact inverse of chart_px_to_slide_pt: the shift is taken off before the division, so 130 pt
// with left_pt at 100 gives 40 px again. It is meant for positions; a size has to be converted
// through two corners, or the shift would be counted in.
OverlayPoint slide_pt_to_chart_px(const OverlayModel& model, OverlayPoint pt) {
    return {(pt.x - model.left_pt) / kDragPtPerPx, (pt.y - model.top_pt) / kDragPtPerPx};
}

// Gives up to two targets, the maximum's end before the minimum's, and an empty list where the
// axis cannot be dragged.
std::vector<HandleTarget> axis_bound_targets(const OverlayModel& model) {
    std::vector<HandleTarget> out;
    const auto side = primary_value_side(model);
    if (!side) return out;
    // Only on an axis whose line is drawn (it has a handle record) and
    // where the chart type lets the axis' range be dragged.
    if (!model.primary_axis_handles || !model.primary_axis_handles->draggable) return out;
    const handles::AxisGeometry g = axis_geometry(*model.layout, side_code(*side, model.layout->value_scale.horizontal));
    // True when the axis runs along x; the pixel found along the scale is then the point's x and
    // the axis line supplies its y.
    const bool across = !handles::axis_side_is_vertical(g.side);
    std::vector<AxisBoundEntry> ends;
    for (const bool is_max : {true, false}) {
        const double along = is_max ? g.pixel_end : g.pixel_start;
        // A scale that cannot place one of its ends loses that handle, and the other end keeps its
        // own.
        if (!std::isfinite(along)) continue;
        ends.push_back({across ? OverlayPoint{along, g.axis_y} : OverlayPoint{g.axis_x, along},
                        std::uint8_t(is_max ? 1 : 0)});
    }
    // This overload with the list of ends makes the actual targets; the chart's origin is passed
    // along because the points collected above are in chart pixels.
    axis_bound_targets(ends, {model.left_pt, model.top_pt}, across, out);
    return out;
}

// Gives up to one label target for each line and, after the labels, a band for each drawn line.
// Both carry the line's key, and the flag before `across` tells a label from a line.
std::vector<HandleTarget> level_line_targets(const OverlayModel& model) {
    std::vector<HandleTarget> out;
    if (!model.layout) return out;
    const bool across = model.layout->value_scale.horizontal;
    // The labels first: a label's pill lies on or beside its line's band.
    // The pill is grabbed where there is one, else the label's text.
    // A set: a chart may hold thousands of level lines.
    std::unordered_set<std::string> labelled;
    // Pills are searched in a full first pass, so a text is considered after it is known which
    // lines have a pill. In a single pass the order of the elements would decide between the two.
    for (const bool pill : {true, false})
        for (const OverlayElement& e : model.elements) {
            const auto part = parse_level_line_element_id(e.id);
            if (!part || part->part != LevelLinePart::label || !e.id.ends_with(pill ? "-pill" : "-text")) continue;
            // Tested before the line is marked as labelled: a pill of zero size must not use up
            // the line's one entry, so that its text can still be taken in the second pass.
            if (!(e.width > 0) || !(e.height > 0) || !level_line_value_path(model.document, part->id)) continue;
            // insert reports false for a key that is already there. A line with both a "-pill" and
            // a "-text" element thus gets one label target, from the pill.
            if (!labelled.insert(part->id).second) continue;
            out.push_back(LevelLineTarget{{e.x, e.y, e.width, e.height}, part->id, true, across});
        }
    for (const OverlayElement& e : model.elements) {
        auto key = level_line_key(e.id);
        if (!key || !level_line_value_path(model.document, *key)) continue;
        // Elements are in slide points; the grab band is 8 pixels across the line.
        const double band = 8 * kDragPtPerPx;
        chart::Rect box{e.x, e.y, e.width, e.height};
        // The band is centred on the line and replaces its drawn thickness. It is 6 pt wide, so a
        // line across the plot at y = 100 with a height of 1 gives a box from 97.5 to 103.5.
        if (across) box = {e.x + e.width / 2 - band / 2, e.y, band, e.height};
        else box = {e.x, e.y + e.height / 2 - band / 2, e.width, band};
        out.push_back(LevelLineTarget{box, *key, false, across});
    }
    return out;
}

namespace {

// The steps are those of the axis' handle record when it is this axis'
// (its available length and label slot); else of the line's length.
std::optional<handles::TickIntervalDrag> axis_tick_drag_on(const OverlayModel& model, const std::string& side,
                                                            const handles::AxisGeometry& g,
                                                            const AxisHandleInfo* info) {
    // Pixels can run against the values, as on an axis whose minimum lies at the bottom, so the
    // difference needs its absolute value.
    const double length = std::fabs(g.pixel_end - g.pixel_start);
    const std::string labels = "axes." + side + ".labels.";
    // The record may describe another side or hold no usable length, and its choices would then
    // not fit this axis. The fallback works from the pixel length and the common label slot.
    std::vector<double> steps = info && info->side == side && info->available_length > 0 && info->label_slot > 0
                                    ? axis_tick_choices(*info)
                                    : chart::tick_step_choices(g.lo, g.hi, length, kLabelSlotPx, false, false);
    // The two intervals are passed with their values, but of the custom bounds just the fact that
    // they are set.
    return handles::new_tick_interval_drag(g, std::move(steps),
                                           number_at(model.document, labels + "preferredTickInterval"),
                                           number_at(model.document, labels + "customTickInterval"),
                                           number_at(model.document, labels + "customMin").has_value(),
                                           number_at(model.document, labels + "customMax").has_value());
}

// Needs model.layout. The record is passed on as a plain pointer into the model and is used within
// the call, so nothing keeps hold of it.
std::optional<handles::TickIntervalDrag> new_axis_tick_drag(const OverlayModel& model, const std::string& side) {
    const chart::ChartLayout& layout = *model.layout;
    const AxisHandleInfo* info = model.primary_axis_handles ? &*model.primary_axis_handles : nullptr;
    return axis_tick_drag_on(model, side, axis_geometry(layout, side_code(side, layout.value_scale.horizontal)), info);
}

// The secondary value axis' tick drag, on the range and line the model recorded for it.
std::optional<handles::TickIntervalDrag> secondary_axis_tick_drag(const OverlayModel& model) {
    // Both the handle record and a laid-out secondary scale are required; a record alone could
    // name an axis that this layout does not have.
    if (!model.secondary_axis_handles || !model.layout || !model.layout->secondary_scale) return std::nullopt;
    return axis_tick_drag_on(model, model.secondary_axis_handles->side, model.secondary_axis_handles->geometry,
                             &*model.secondary_axis_handles);
}

}  // namespace

// Offers a handle just for value axes among the selected ids. The same two drag builders serve
// begin_drag_state, so a handle is shown at the point where its drag would start.
std::vector<HandleTarget> tick_interval_targets(const OverlayModel& model, const std::vector<std::string>& selected_ids) {
    std::vector<HandleTarget> out;
    const auto side = primary_value_side(model);
    if (!side) return out;
    const std::optional<std::string> secondary =
        model.secondary_axis_handles ? std::optional(model.secondary_axis_handles->side) : std::nullopt;
    bool primary_selected = false, secondary_selected = false;
    for (const std::string& id : selected_ids) {
        const auto key = axis_key_of_id(id);
        primary_selected = primary_selected || key == *side;
        // A secondary record on the primary axis' side is ignored, because one selected id would
        // otherwise put two handles on the same axis.
        secondary_selected = secondary_selected || (secondary && key == *secondary && *secondary != *side);
    }
    // Builds the drag just to ask it for its handle point and then drops it; the press builds a
    // new one. An axis that yields no drag yields no handle either.
    const auto add = [&](const std::optional<handles::TickIntervalDrag>& drag, bool on_secondary) {
        if (!drag) return;
        const handles::PixelPoint p = handles::tick_interval_handle_point(*drag);
        out.push_back(TickIntervalTarget{chart_px_to_slide_pt(model, p.x, p.y),
                                         !handles::axis_side_is_vertical(drag->geometry.side), on_secondary});
    };
    if (primary_selected) add(new_axis_tick_drag(model, *side), false);
    if (secondary_selected) add(secondary_axis_tick_drag(model), true);
    return out;
}

std::vector<HandleTarget> legend_dock_targets(const OverlayModel& model) {
    std::vector<HandleTarget> out;
    if (!model.layout) return out;
    // Elements called "legend" are not enough: the document has to hold a legend too, since the
    // drag writes back into it.
    if (get_path_value(model.document, "legend"))
        if (auto t = legend_dock_handle_for_id(model.elements, "legend")) out.push_back(std::move(*t));
    // The size key over the box its layout placed.
    const chart::ChartLayout& layout = *model.layout;
    // The box comes from the layout's frame and not from a drawn element, so it has to be turned
    // into slide points here, position and size separately.
    if (layout.frames && layout.frames->size_key && get_path_value(model.document, "sizeKey")) {
        const chart::Rect& k = *layout.frames->size_key;
        const OverlayPoint at = chart_px_to_slide_pt(model, k.x, k.y);
        out.push_back(LegendTarget{{at.x, at.y, k.width * kDragPtPerPx, k.height * kDragPtPerPx}, "sizeKey"});
    }
    return out;
}

namespace {

// A chart has at most this many series: bounds the combo flags read.
constexpr std::size_t kMaxLabelSeries = 1000;

// Linear search that returns the first match. The pointer looks into the given vector and is good
// for as long as that vector is not changed.
const OverlayElement* element_by_id(const std::vector<OverlayElement>& elements, std::string_view id) {
    for (const OverlayElement& e : elements)
        if (e.id == id) return &e;
    return nullptr;
}

// Ids that belong neither to data labels nor to totals are turned away before the combo series are
// read from the document. An empty result means that the label's place cannot be stored.
std::optional<std::string> label_path(const Json& document, std::string_view id) {
    if (!id.starts_with("dataLabel-") && !id.starts_with("totalLabel-")) return std::nullopt;
    return label_placement_path_for_id(document, chart::combo_line_series(document, kMaxLabelSeries), id);
}

}  // namespace

std::vector<HandleTarget> label_targets(const OverlayModel& model, const std::vector<std::string>& selected_ids) {
    std::vector<HandleTarget> out;
    for (const std::string& id : selected_ids) {
        // A selected element whose id leads to no placement path is passed over, so mixed
        // selections are fine.
        if (!label_path(model.document, id)) continue;
        // std::get throws for another type, so label_placement_targets must return nothing but
        // LabelTarget entries. Boxes without an area are dropped because they could not be
        // grabbed.
        for (HandleTarget& t : label_placement_targets(model.elements, id))
            if (const chart::Rect& box = std::get<LabelTarget>(t).box; box.width > 0 && box.height > 0)
                out.push_back(std::move(t));
    }
    return out;
}

// The common source for the spacing handles, the start of a spacing drag and the reset writes.
// Having all three read it keeps the gap that is shown and the gap that is changed the same.
std::vector<DockedSpacingTarget> model_spacing_targets(const OverlayModel& model) {
    if (!model.layout) return {};
    const std::optional<SpacingDockLayout> spacing = spacing_layout_measured(*model.layout);
    if (!spacing) return {};
    return build_spacing_targets(model.document, *spacing);
}

namespace {

// The box a docked element's gaps are measured from (slide points): the
// union of the legend's icons and texts, else the element of that id.
std::optional<chart::Rect> spacing_element_box(const std::vector<OverlayElement>& elements, std::string_view name) {
    if (name == "legend") return legend_items_box(elements);
    std::string id(name);
    // Target names use a colon where element ids use a dash, so "axisTitle:left" is looked up as
    // "axisTitle-left". The 10 replaced characters are the prefix with its colon.
    if (id.starts_with("axisTitle:")) id.replace(0, 10, "axisTitle-");
    const OverlayElement* e = element_by_id(elements, id);
    if (!e) return std::nullopt;
    return chart::Rect{e->x, e->y, e->width, e->height};
}

}  // namespace

std::vector<HandleTarget> spacing_handles_for_selection(const OverlayModel& model,
                                                        const std::vector<std::string>& selected_ids, double s) {
    std::vector<HandleTarget> out;
    // Spacing handles belong to a single selected element; with none or several selected there are
    // no bands.
    if (selected_ids.size() != 1 || !model.layout) return out;
    const std::optional<std::string> name = spacing_target_for_element(selected_ids.front());
    if (!name) return out;
    const std::vector<DockedSpacingTarget> targets = model_spacing_targets(model);
    // Points into `targets`, which therefore has to stay alive until the bands below are built.
    const DockedSpacingTarget* target = find_named_entry(targets, *name);
    if (!target) return out;
    const std::optional<chart::Rect> box = spacing_element_box(model.elements, *name);
    if (!box) return out;
    // Two bands are asked for, "edge" and "inner", and the callback works out the geometry for
    // each key from the element's box and its measured gaps.
    return docked_spacing_targets(selected_ids.front(), {"edge", "inner"}, target->side, [&](std::string_view key) {
        return spacing_band_geometry(*target, key, *box, {model.left_pt, model.top_pt}, s);
    });
}

// Reads the present gap afresh from the model, not from a drag, so it can be used without one. An
// unknown element or a side without a reading gives no writes.
std::vector<DocumentWrite> docked_spacing_reset_writes(const OverlayModel& model, const SpacingTarget& target) {
    const std::optional<std::string> name = spacing_target_for_element(target.element_id);
    if (!name) return {};
    const std::optional<DockedSpacingTarget> t = spacing_reading(model_spacing_targets(model), *name, target.side);
    if (!t) return {};
    return reset_spacing_writes(*t, target.side, model.document);
}

// A diameter that is missing, is not a number or is 0 counts as 10. Other numbers pass unchanged,
// even those outside the limits, and are brought into range by the first move.
double scatter_start_diameter(const Json& document) {
    const double d = number_at(document, "scatter.diameter").value_or(0);
    return d == 0 ? 10 : d;
}

bool scatter_resize_step(ScatterResizeDrag& drag, double x, double y) {
    // A quarter of the sum of both pointer distances is added to the diameter at the press: 20 px
    // right and 12 px down from a start of 10 give 10 + 32 * 0.25 = 18. Working from the press and
    // not from the last step keeps rounding errors from adding up.
    double d = std::round(drag.start_diameter + ((x - drag.x0) + (y - drag.y0)) * 0.5 * 0.5);
    // std::clamp lets a NaN through, since its comparisons are false, so the test has to come
    // before it. The last good diameter stays in the record.
    if (std::isnan(d)) return false;
    d = std::clamp(d, kMinScatterDiameter, kMaxScatterDiameter);
    // Because of the rounding, small pointer moves often give the same whole number; they report
    // no change and need no new preview.
    const bool changed = d != drag.diameter;
    drag.diameter = d;
    return changed;
}

// The measures in chart pixels that text box drags work with, taken from the layout where there is
// one.
TextBoxFrame text_box_frame(const OverlayModel& model) {
    TextBoxFrame f;
    if (model.layout) {
        const chart::Rect plot = model.layout->plot_frame();
        f.plot_x = plot.x;
        f.plot_y = plot.y;
        f.plot_width = plot.width;
        f.plot_height = plot.height;
        f.chart_width = model.layout->context.model.canvas_width;
        f.chart_height = model.layout->context.model.canvas_height;
        return f;
    }
    // Without a layout the whole chart stands in for its plot, so both sizes are set to the same
    // numbers and the plot's origin keeps its default. If the chart's rectangle is unknown too,
    // the frame is returned with its defaults.
    if (const auto rect = overlay_chart_rect(model)) {
        f.plot_width = f.chart_width = rect->width / kDragPtPerPx;
        f.plot_height = f.chart_height = rect->height / kDragPtPerPx;
    }
    return f;
}

// Gives 0 both for a missing key and for a value that is no number; begin_drag_state turns the
// missing key away before it asks.
double corner_radius_at_press(const Json& document) { return number_at(document, "bar.cornerRadius").value_or(0); }

namespace {

// The reference size of ratio offsets: the plot of the press' layout, else
// the chart's canvas.
std::pair<double, double> label_reference_size(const OverlayModel& model) {
    if (model.layout) {
        const chart::Rect plot = model.layout->plot_frame();
        return {plot.width, plot.height};
    }
    const TextBoxFrame f = text_box_frame(model);
    return {f.chart_width, f.chart_height};
}

}  // namespace

// For each label that can be dragged, tells how far its automatic place lies from where it is
// drawn. The search draws changed copies of the document, so the result is kept in the model's
// cache where it has one; without a cache each call searches anew.
std::optional<LabelOffsetHandles> overlay_label_offset_handles(const OverlayModel& model) {
    const auto find = [&] {
        const auto [width, height] = label_reference_size(model);
        return label_offset_handles_at(model.document, model.elements, model.left_pt, model.top_pt, width, height,
                                       [](const Json& document) -> std::optional<chart::ChartDrawing> {
                                           Result<chart::ChartDrawing> drawing = drawing_from_document_value(document);
                                           // A copy that cannot be drawn is reported as no
                                           // drawing, and its error goes no further.
                                           if (!drawing.ok()) return std::nullopt;
                                           return std::move(drawing.value());
                                       },
                                       model.series_label_records);
    };
    if (!model.label_offset_cache) return find();
    LabelOffsetCache& cache = *model.label_offset_cache;
    // Held during the search as well, so a second thread waits for the first result and does not
    // repeat the work. std::mutex cannot be locked twice by one thread, so the search must not
    // come back here with the same cache.
    const std::lock_guard<std::mutex> hold(cache.lock);
    // `found` is a flag of its own because the search may end with no handles, and that answer is
    // worth keeping too. Nothing here resets it, so a changed document or layout needs a fresh
    // cache.
    if (!cache.found) {
        cache.handles = find();
        cache.found = true;
    }
    return cache.handles;
}

namespace {

// Sets up the drag from three places: where the label is drawn now, its stored manual offset, and
// the automatic place it would have without that offset. If the path, the element or the automatic
// place is missing, no drag begins.
std::optional<HandleDrag> begin_label_drag(const OverlayModel& model, const LabelTarget& target, double cx, double cy) {
    const std::optional<std::string> path = label_path(model.document, target.element_id);
    const OverlayElement* e = element_by_id(model.elements, target.element_id);
    if (!path || !e) return std::nullopt;
    const OverlayPoint now = slide_pt_to_chart_px(model, {e->x, e->y});
    const auto [width, height] = label_reference_size(model);
    const Json* placement = get_path_value(model.document, *path);
    // The stored ratios become pixels by way of the reference size. The same width and height go
    // into the record, since drag_handle_writes needs them for the way back.
    const chart::LabelOffset offset =
        placement ? chart::apply_label_offset_ratios(chart::read_manual_placement(*placement), width, height)
                  : std::nullopt;
    // Where the label sits at a zero offset is its automatic place; a label
    // that does not move when its ratios are set (its chart places it
    // itself) or that a copy no longer draws offers no drag.
    const std::optional<LabelOffsetHandles> handles = overlay_label_offset_handles(model);
    if (!handles) return std::nullopt;
    const auto handle = std::find_if(handles->handles.begin(), handles->handles.end(),
                                     [&](const LabelOffsetHandle& h) { return h.label_id == target.element_id; });
    if (handle == handles->handles.end()) return std::nullopt;
    // The anchor distance is in slide points and is added before the conversion. With anchor_dx =
    // -15 the automatic place lies 15 / 0.75 = 20 px to the left of the label.
    const OverlayPoint automatic = slide_pt_to_chart_px(model, {e->x + handle->anchor_dx, e->y + handle->anchor_dy});
    LabelDrag d;
    d.id = target.element_id;
    d.origin = now;
    // Kept until the writes are made: a label whose series entry does not exist yet needs the
    // longer list stored first.
    d.series_list = grown_bar_series(model.document, *path);
    handles::LabelPlacementDrag& l = d.label;
    // An offset in the document makes the label manual from the start; without one it counts as
    // automatic and the offsets keep their defaults.
    l.start_manual = l.manual = offset.has_value();
    if (offset) {
        l.start_dx = l.dx = offset->first;
        l.start_dy = l.dy = offset->second;
    }
    l.path = *path;
    l.automatic_x = automatic.x;
    l.automatic_y = automatic.y;
    // The distance from the label's corner to the pointer. Keeping it lets the label move along
    // with the pointer and not jump to it with its corner.
    l.grab_x = cx - now.x;
    l.grab_y = cy - now.y;
    l.automatic = !offset;
    d.plot_width = width;
    d.plot_height = height;
    return HandleDrag{target, drag_kind_of_target(target), std::move(d), model.layout, false, {}};
}

// The pointer on the chart as drawn (with the break) read as a value, and
// that value's place on the chart laid out without the break, where the
// break drag's snap values lie; the cross coordinate stays.
OverlayPoint break_pointer_without_break(const AxisBreakGeometry& g, const chart::ChartLayout& drawn, double cx,
                                         double cy) {
    // The coordinate along the value axis is x on a horizontal scale and y otherwise. Its value is
    // the link between the two charts, because the same pixel means different values on them.
    const double v = drawn.value_scale.invert(g.horizontal ? cx : cy);
    const double along = break_value_to_pixel(g, v);
    return g.horizontal ? OverlayPoint{along, cy} : OverlayPoint{cx, along};
}

// A break moved or one of its edges dragged, over the chart laid out
// without it (its snap values are the other marks' edges there) and the
// document's full list of breaks.
std::optional<HandleDrag> begin_axis_break_drag(const OverlayModel& model, const HandleTarget& target, double cx,
                                                double cy) {
    // At most one of the two pointers is set, and the code below tells an edge from a whole break
    // by which one it is.
    const auto* edge = std::get_if<AxisBreakEdgeTarget>(&target);
    const auto* move = std::get_if<AxisBreakMoveTarget>(&target);
    if ((!edge && !move) || !model.axis_break || !model.layout) return std::nullopt;
    const std::string& id = edge ? edge->break_id : move->break_id;
    const auto trial = trial_layout_without_break(model, id);
    // The snap values cannot be found without the trial layout, so a failed trial means that there
    // is no drag.
    if (!trial || !trial->layout) return std::nullopt;
    const AxisBreakGeometry& geometry = trial->geometry;
    // 0 is the start edge, 1 the end edge and 2 the whole break. axis_break_drag_value reads the
    // same codes when it picks the value to report.
    const std::uint8_t mode = move ? 2 : edge->end ? 1 : 0;
    const OverlayPoint at = break_pointer_without_break(geometry, *model.layout, cx, cy);
    auto d = build_axis_break_drag(geometry, mode, trial->key, at.x, at.y);
    if (!d) return std::nullopt;
    // The drawn chart's scale reads the pointer; the drag works on the chart without the break.
    return HandleDrag{target, drag_kind_of_target(target), std::move(*d), model.layout, false, {}};
}

std::optional<HandleDrag> begin_spacing_drag(const OverlayModel& model, const SpacingTarget& target, double cx,
                                            double cy) {
    const std::optional<std::string> name = spacing_target_for_element(target.element_id);
    if (!name || !model.layout) return std::nullopt;
    const std::optional<DockedSpacingTarget> t = spacing_reading(model_spacing_targets(model), *name, target.side);
    if (!t) return std::nullopt;
    // The handle's own point is stored beside the spacing drag, in chart pixels, so that
    // handle_drag_anchor can shift it by the change of the gap.
    DockedSpacingHandleDrag d{build_spacing_drag(*t, target.side, model.document, cx, cy),
                              slide_pt_to_chart_px(model, target.at)};
    return HandleDrag{target, drag_kind_of_target(target), std::move(d), model.layout, false, {}};
}

// Picks the begin function by the type of the target and returns nothing when that target cannot
// be dragged on this model. A ShadedRegionTarget matches no branch here; shaded_region_drag_handle
// begins its drag.
std::optional<HandleDrag> begin_drag_state(const OverlayModel& model, const HandleTarget& target, double cx,
                                           double cy, const LinearGapModel* gap_model) {
    if (const auto* t = std::get_if<SpacingTarget>(&target)) return begin_spacing_drag(model, *t, cx, cy);
    if (std::holds_alternative<AxisBreakEdgeTarget>(target) || std::holds_alternative<AxisBreakMoveTarget>(target))
        return begin_axis_break_drag(model, target, cx, cy);
    if (const auto* t = std::get_if<LabelTarget>(&target)) return begin_label_drag(model, *t, cx, cy);
    if (const auto* t = std::get_if<PieTarget>(&target)) {
        // Pie charts bring their own geometry, so the layout is not asked for in this branch or
        // the next.
        if (!model.pie_geometry) return std::nullopt;
        auto d = begin_pie_drag(t->shape, t->index, *model.pie_geometry, model.document, cx, cy);
        if (!d) return std::nullopt;
        return HandleDrag{target, drag_kind_of_target(target), std::move(*d), model.layout, false, {}};
    }
    if (const auto* t = std::get_if<PieLabelTarget>(&target)) {
        if (!model.pie_geometry) return std::nullopt;
        // The label's centre, in chart pixels.
        const OverlayPoint centre =
            slide_pt_to_chart_px(model, {t->box.x + t->box.width / 2, t->box.y + t->box.height / 2});
        auto d = begin_pie_label_drag(t->index, *model.pie_geometry, model.document, centre.x, centre.y, cx, cy);
        if (!d) return std::nullopt;
        return HandleDrag{target, drag_kind_of_target(target), std::move(*d), model.layout, false, {}};
    }
    // The kinds that need no cartesian layout.
    if (std::holds_alternative<ScatterSizeTarget>(target)) {
        const double d = scatter_start_diameter(model.document);
        // Press point first, then the diameter at the press and the current one, which begin
        // equal.
        return HandleDrag{target, drag_kind_of_target(target), ScatterResizeDrag{cx, cy, d, d}, model.layout, false, {}};
    }
    if (const auto* t = std::get_if<CornerRadiusTarget>(&target)) {
        // A chart that has no such key offers no radius to change. A key without a number passes
        // and starts at 0.
        if (!get_path_value(model.document, "bar.cornerRadius")) return std::nullopt;
        const double r = corner_radius_at_press(model.document);
        // The two factors say which way the corner faces on each axis, as -1 or 1; a difference of
        // 0 counts as 1, so neither factor can cancel the pointer's movement.
        handles::CornerRadiusDrag d{cx, cy, t->dx < 0 ? -1.0 : 1.0, t->dy < 0 ? -1.0 : 1.0, r, r};
        return HandleDrag{target, drag_kind_of_target(target), d, model.layout, false, {}};
    }
    if (const auto* t = std::get_if<TextBoxMoveTarget>(&target)) {
        // Both corners are converted because the move needs the box's width and height in chart
        // pixels, and the conversion works on points.
        const OverlayPoint a = slide_pt_to_chart_px(model, {t->box.x, t->box.y});
        const OverlayPoint b = slide_pt_to_chart_px(model, {t->box.x + t->box.width, t->box.y + t->box.height});
        auto d = build_text_box_move(model.document, t->box_id, text_box_frame(model), b.x - a.x, b.y - a.y, cx, cy);
        if (!d) return std::nullopt;
        return HandleDrag{target, drag_kind_of_target(target), std::move(*d), model.layout, false, {}};
    }
    if (const auto* t = std::get_if<TextBoxWidthTarget>(&target)) {
        auto d = build_text_box_width(model.document, t->box_id, t->left, text_box_frame(model), cx);
        if (!d) return std::nullopt;
        return HandleDrag{target, drag_kind_of_target(target), std::move(*d), model.layout, false, {}};
    }
    if (const auto* t = std::get_if<BarGapTarget>(&target)) {
        // begin_bar_gap_drag reads this number without a test of its own, so the check must stay
        // ahead of the call.
        if (!number_at(model.document, "bar.padding")) return std::nullopt;
        return begin_bar_gap_drag(model, *t, cx, cy, gap_model);
    }
    // The branches below use the layout freely, and the later steps of their drags read
    // drag.layout without asking. A kind that can begin without a layout belongs above this line.
    if (!model.layout) return std::nullopt;
    const chart::ChartLayout& layout = *model.layout;
    if (const auto* t = std::get_if<LegendTarget>(&target)) {
        if (t->element_id != "legend" && t->element_id != "sizeKey") return std::nullopt;
        auto d = t->element_id == "sizeKey" ? begin_size_key_drag(model, cx, cy) : begin_legend_drag(model, *t, cx, cy);
        if (!d) return std::nullopt;
        return HandleDrag{target, drag_kind_of_target(target), std::move(*d), model.layout, false, {}};
    }
    if (const auto* t = std::get_if<TickIntervalTarget>(&target)) {
        // A secondary target takes the side of its own record and gets none when that record is
        // gone. It must not fall back to the primary side, or the wrong axis would be changed.
        const auto side = t->secondary && model.secondary_axis_handles
                              ? std::optional(model.secondary_axis_handles->side)
                              : t->secondary ? std::nullopt : primary_value_side(model);
        if (!side) return std::nullopt;
        auto tick = t->secondary ? secondary_axis_tick_drag(model) : new_axis_tick_drag(model, *side);
        if (!tick) return std::nullopt;
        // Kept without a dot at the end, for example "axes.left.labels"; drag_handle_writes
        // appends the last part of each write's path, which brings its own dot.
        TickIntervalAxisDrag d{std::move(*tick), "axes." + *side + ".labels"};
        return HandleDrag{target, drag_kind_of_target(target), std::move(d), model.layout, false, {}};
    }
    if (const auto* t = std::get_if<AxisBoundTarget>(&target)) {
        const auto side = primary_value_side(model);
        if (!side) return std::nullopt;
        handles::AxisBoundInput in;
        const std::string labels = "axes." + *side + ".labels.";
        // Read as optional values, so the drag can tell a bound that was set by hand from one that
        // the chart chose.
        in.start_custom_min = number_at(model.document, labels + "customMin");
        in.start_custom_max = number_at(model.document, labels + "customMax");
        in.preferred_tick_interval = number_at(model.document, labels + "preferredTickInterval");
        in.custom_tick_interval = number_at(model.document, labels + "customTickInterval");
        // This copy of the scale stays as it is for the whole drag. If it followed the preview,
        // the axis would move under the pointer and the same pointer position would keep giving
        // new values.
        in.scale = axis_geometry(layout, side_code(*side, layout.value_scale.horizontal));
        const double length = std::fabs(in.scale.pixel_end - in.scale.pixel_start);
        in.tick_steps = chart::tick_step_choices(in.scale.lo, in.scale.hi, length, kLabelSlotPx, false, false);
        // The range of the data itself, not of the axis, which may reach further or be cut short
        // by custom bounds.
        const auto [data_lo, data_hi] = chart::value_data_range(chart::primary_axis_samples(layout.context.model));
        in.data_lo = data_lo;
        in.data_hi = data_hi;
        in.is_max = t->is_max;
        const Json* type = get_path_value(model.document, "chartType");
        const Json* axis_id = get_path_value(model.document, "axes." + *side + ".id");
        // Both the chart type and the axis id must be texts before the rule is asked; if either is
        // missing, zero is not held in the range.
        in.include_zero = type && type->is_string() && axis_id && axis_id->is_string() &&
                          handles::range_axis_keeps_zero(type->get<std::string>(), axis_id->get<std::string>());
        AxisBoundsDrag d;
        d.path = labels + (t->is_max ? "customMax" : "customMin");
        const auto custom = t->is_max ? in.start_custom_max : in.start_custom_min;
        // A custom bound is the start value if there is one, else the end of the axis as drawn. A
        // chart that runs to 120 without a custom maximum thus starts its maximum at 120.
        d.start_value = custom ? *custom : (t->is_max ? in.scale.hi : in.scale.lo);
        d.max_responds = t->is_max && axis_max_responds(model, false);
        // Equal to the frozen scale at the press. refresh_axis_geometry later replaces this copy
        // alone, so the handle can be drawn on the axis as it is now laid out.
        d.current = in.scale;
        // Has to come last, because `in` is moved from here and the fields above are still read
        // from it.
        d.bound = handles::new_axis_bound_drag(std::move(in));
        return HandleDrag{target, drag_kind_of_target(target), std::move(d), model.layout, false, {}};
    }
    if (const auto* t = std::get_if<AnnotationTarget>(&target)) {
        auto d = begin_annotation_drag(layout, *t, cx, cy);
        if (!d) return std::nullopt;
        return HandleDrag{target, drag_kind_of_target(target), std::move(*d), model.layout, false, {}};
    }
    if (const auto* t = std::get_if<LevelLineTarget>(&target)) {
        // Checked again although the target builder did so: the target is passed in separately
        // from the model and may name a line that this document no longer holds.
        if (!level_line_value_path(model.document, t->line_id)) return std::nullopt;
        auto context = level_line_drag_context(model.document, layout);
        if (!context) return std::nullopt;
        auto d = begin_level_line_drag(model.document, t->line_id, t->label, std::move(*context));
        if (!d) return std::nullopt;
        return HandleDrag{target, drag_kind_of_target(target), std::move(*d), model.layout, false, {}};
    }
    return std::nullopt;
}

}  // namespace

// Meant to be made ahead of a press and given to begin_drag, which otherwise needs two trial
// layouts for a bar gap. A document without a numeric "bar.padding" gives no model.
std::optional<LinearGapModel> bar_gap_model(const OverlayModel& model) {
    const std::optional<double> padding = number_at(model.document, "bar.padding");
    if (!padding) return std::nullopt;
    return linear_gap_model(drawn_overlay_elements(model), *padding, model.document, model.left_pt, model.top_pt);
}

std::optional<HandleDrag> begin_drag(const OverlayModel& model, const HandleTarget& target, double cx, double cy,
                                     const LinearGapModel* gap_model) {
    auto drag = begin_drag_state(model, target, cx, cy, gap_model);
    // The pointer is set before the first move because some handles are drawn right at it;
    // handle_drag_anchor would otherwise place them at an empty point until the pointer moves.
    if (drag) drag->pointer = {cx, cy};
    return drag;
}

// Shaded regions begin here and not in begin_drag, but the record they give is moved, previewed
// and anchored by the same functions. An unknown part name, a missing layout or a plot that gives
// no region context yields no drag.
std::optional<HandleDrag> shaded_region_drag_handle(const OverlayModel& model, const ShadedRegionTarget& target,
                                                    double cx, double cy) {
    const std::optional<RegionPart> part = region_part_of_name(target.part);
    if (!part || !model.layout) return std::nullopt;
    const auto plot = chart::shaded_regions::shaded_region_context(*model.layout);
    if (!plot) return std::nullopt;
    auto d = begin_shaded_region_drag(model.document, target.region_id, *part, *plot, cx, cy);
    if (!d) return std::nullopt;
    return HandleDrag{target, drag_kind_of_target(target), RegionHandleDrag{std::move(*d)}, model.layout, false, {cx, cy}};
}

// Hands the pointer to the step function of the drag's kind. The return value says whether this
// step changed the result, while drag.moved remembers whether an earlier step did; a caller can
// use the first to skip a preview and the second to tell a click from a drag.
bool drag_handle_move(HandleDrag& drag, double cx, double cy) {
    drag.pointer = {cx, cy};
    bool changed = false;
    if (auto* d = std::get_if<handles::BarGapDrag>(&drag.state)) changed = handles::bar_gap_move(*d, cx, cy);
    else if (auto* d = std::get_if<handles::CornerRadiusDrag>(&drag.state))
        changed = handles::bar_corner_radius_move(*d, cx, cy);
    else if (auto* d = std::get_if<ScatterResizeDrag>(&drag.state)) changed = scatter_resize_step(*d, cx, cy);
    else if (auto* d = std::get_if<TextBoxMoveDrag>(&drag.state)) changed = text_box_move_step(*d, cx, cy);
    else if (auto* d = std::get_if<TextBoxWidthDrag>(&drag.state)) changed = text_box_width_step(*d, cx);
    else if (auto* d = std::get_if<TickIntervalAxisDrag>(&drag.state)) changed = handles::tick_interval_move(d->tick, cx, cy);
    else if (auto* d = std::get_if<LabelDrag>(&drag.state)) {
        const handles::LabelOrigin o = handles::label_placement_move(d->label, cx, cy);
        const OverlayPoint at{o.x, o.y};
        // The label's step returns a new origin and no flag, so the change is found by comparing
        // it with the origin kept from the step before.
        changed = !(at == d->origin);
        d->origin = at;
    } else if (auto* d = std::get_if<AxisBreakDrag>(&drag.state)) {
        // drag.layout is set here, since a break drag does not begin without one. The pointer has
        // to be translated at each step, just as at the press, or it would be compared with snap
        // values from another scale.
        const OverlayPoint at = break_pointer_without_break(d->geometry, *drag.layout, cx, cy);
        changed = axis_break_drag_move(*d, at.x, at.y).first;
    }
    else if (auto* d = std::get_if<PieDrag>(&drag.state)) changed = update_pie_drag(*d, cx, cy);
    else if (auto* d = std::get_if<PieLabelDrag>(&drag.state)) changed = update_pie_label_drag(*d, cx, cy);
    else if (auto* d = std::get_if<DockedSpacingHandleDrag>(&drag.state)) changed = spacing_drag_move(d->spacing, cx, cy);
    else if (auto* d = std::get_if<AnnotationDrag>(&drag.state)) changed = annotation_drag_move(*d, cx, cy);
    else if (auto* d = std::get_if<RegionHandleDrag>(&drag.state))
        changed = shaded_region_drag_move(d->region, cx, cy, d->copy);
    else return move_value_drag(drag, cx, cy);
    // Reached by the kinds handled above. move_value_drag returns directly because it keeps
    // drag.moved itself.
    drag.moved = drag.moved || changed;
    return changed;
}

// Just stores the state of the key for spacing drags and leaves other kinds alone. Nothing is
// moved here, so call it before the drag_handle_move it should apply to.
void hand_alt_to_drag(HandleDrag& drag, bool alt) {
    if (auto* d = std::get_if<DockedSpacingHandleDrag>(&drag.state)) d->spacing.snapping_off = alt;
}

void hand_copy_to_drag(HandleDrag& drag, bool copy) {
    // drag_handle_move passes this flag to each step of a region drag, so a key pressed while the
    // pointer rests shows with the next move.
    if (auto* d = std::get_if<RegionHandleDrag>(&drag.state)) d->copy = copy;
}

// The pointer looks into drag.state and is valid as long as the record lives and keeps that state.
// Null means that another kind of drag is running.
const ShadedRegionDrag* region_drag_of(const HandleDrag& drag) {
    const auto* d = std::get_if<RegionHandleDrag>(&drag.state);
    return d ? &d->region : nullptr;
}

// To be called after begin_drag, since it uses the insets and the box size stored at the press.
// Having guides also changes how the legend behaves: it can be placed freely on the slide, through
// place_free_legend.
void attach_drag_legend_guides(HandleDrag& drag, OverlayPoint chart_origin, const chart::Rect& chart_box,
                               const std::vector<chart::Rect>& others, const SnapSettings& settings) {
    auto* d = std::get_if<LegendDrag>(&drag.state);
    if (!d) return;
    d->guides = attach_legend_guides(chart_origin, chart_box, others, settings, d->insets, d->box_width, d->box_height);
}

// Changes the gap by steps and leaves drag.pointer where it was. Other kinds of drag ignore it and
// report no change.
bool nudge_handle_drag(HandleDrag& drag, std::int32_t steps) {
    auto* d = std::get_if<DockedSpacingHandleDrag>(&drag.state);
    if (!d) return false;
    const bool changed = docked_spacing_nudge(d->spacing, steps);
    drag.moved = drag.moved || changed;
    return changed;
}

namespace {

// An axis-bound drag works on the linear scale it froze at the press; the
// axis as drawn may leave spans out (breaks). The pointer is read on the
// drawn axis and stands at its value's place on the frozen scale, and a
// place on the frozen scale is drawn at its value's place on the axis.
double frozen_axis_value(const handles::AxisGeometry& g, double along) {
    // With values 0 to 100 on pixels 300 to 100, the place 200 gives 0 + 100 * (200 - 300) / -200
    // = 50. An axis without length would divide by zero, so it gives its lower value.
    const double span = g.pixel_end - g.pixel_start;
    return span == 0 ? g.lo : g.lo + (g.hi - g.lo) * (along - g.pixel_start) / span;
}

OverlayPoint pointer_on_frozen_axis(const handles::AxisGeometry& g, const chart::ValueScale& drawn, double cx,
                                    double cy) {
    // Without breaks the drawn axis is linear and agrees with the frozen scale, so the pointer can
    // stay as it is.
    if (drawn.breaks.empty()) return {cx, cy};
    const bool vertical = handles::axis_side_is_vertical(g.side);
    const double v = drawn.invert(vertical ? cy : cx);
    // The share of the frozen range at which the value lies. Should both ends be equal, the middle
    // stands in for a division by zero. A value of 80 on 0 to 100 with pixels 300 to 100 gives 0.8
    // and so the place 300 - 200 * 0.8 = 140.
    const double f = g.hi == g.lo ? 0.5 : (v - g.lo) / (g.hi - g.lo);
    const double along = g.pixel_start + (g.pixel_end - g.pixel_start) * f;
    // The offset is added for axes along x; handle_drag_anchor takes it off again under the same
    // condition. Change the two together.
    return vertical ? OverlayPoint{cx, along} : OverlayPoint{along + g.offset, cy};
}

// Free on a slide: the legend's corner snaps to the smart guides and may
// leave the chart, but not the slide; stored as fractions of the inner
// plot area (nothing placed while that area is empty). The guides found
// replace the record's while the legend is free.
void place_free_legend(LegendDrag& d, double px, double py) {
    // Cleared before the tests below, so that a legend that has just docked does not keep showing
    // the guides of its free place. The guides are used without a test, so callers must have
    // checked that they are there.
    d.guides->candidates.clear();
    if (d.dock.current.anchor != handles::kFreeAnchor) return;
    const double iw = d.insets.inner_width(), ih = d.insets.inner_height();
    if (!(iw > 0) || !(ih > 0)) return;
    // Pointer minus grab distance is the corner the legend would have; the call moves it onto
    // guides or back onto the slide and fills the list of guides it found.
    const OverlayPoint at = clamp_legend_position(*d.guides, px - d.dock.grab_dx, py - d.dock.grab_dy, d.guides->candidates);
    // With a left inset of 40 and an inner width of 300, a corner at x = 190 is stored as (190 -
    // 40) / 300 = 0.5. Beyond the plot the fraction falls below 0 or rises above 1.
    d.dock.current.x = (at.x - d.insets.left) / iw;
    d.dock.current.y = (at.y - d.insets.top) / ih;
}

bool move_value_drag(HandleDrag& drag, double cx, double cy) {
    if (auto* d = std::get_if<LegendDrag>(&drag.state)) {
        // The last argument tells the dock logic that guides are attached. The result separates
        // steps that changed the legend's place from those that did not.
        const handles::DockMove r =
            handles::legend_dock_move(d->dock, cx, cy, d->insets, d->zones, d->guides.has_value());
        // Takes the dock's own flag and not `changed`, so a move that the dock has noted counts
        // even if this step left the legend where it was.
        drag.moved = drag.moved || d->dock.moved;
        const bool changed = r == handles::DockMove::Moved || r == handles::DockMove::DockChanged;
        // Runs after the dock step because that step decides whether the legend is free now;
        // place_free_legend then replaces the position it set.
        if (changed && d->guides) place_free_legend(*d, cx, cy);
        return changed;
    }
    if (auto* d = std::get_if<AxisBoundsDrag>(&drag.state)) {
        // Copied before the step, which overwrites the result in place.
        const std::optional<double> before = d->bound.result;
        const double length = std::fabs(d->bound.input.scale.pixel_end - d->bound.input.scale.pixel_start);
        // Lets the bound logic ask which tick step a trial range would get, on the same axis
        // length as at the press. A step that is not above 0, NaN included, is reported as no
        // answer.
        const handles::TickStepProbe probe = [length](double lo, double hi) -> std::optional<std::vector<double>> {
            const double step = chart::choose_tick_step_from_data(lo, hi, length, kLabelSlotPx, {}, {}, false, false);
            if (!(step > 0)) return std::nullopt;
            return std::vector<double>{step};
        };
        const OverlayPoint at = pointer_on_frozen_axis(d->bound.input.scale, drag.layout->value_scale, cx, cy);
        handles::check_axis_bound(d->bound, at.x, at.y, probe);
        // A bound that appears or disappears is a change, and so is a different number. Two empty
        // results, or the same number twice, are not.
        const bool changed = d->bound.result.has_value() != before.has_value() ||
                             (before && d->bound.result && *before != *d->bound.result);
        drag.moved = drag.moved || changed;
        return changed;
    }
    // The last kind left. std::get throws for another one, so a new drag state needs its own
    // branch here or in drag_handle_move.
    const bool changed = level_line_drag_move(std::get<LevelLineDrag>(drag.state), cx, cy);
    drag.moved = drag.moved || changed;
    return changed;
}

}  // namespace

// Gives callers the insets in the form refresh_legend_drag_box expects, computed just as they were
// at the press.
handles::FrameInsets legend_drag_frame(const chart::ChartLayout& layout) { return frame_insets(layout); }

// Call this when the plot has moved during a legend drag. The legend's place is kept as fractions
// of the plot, so with stale insets it would drift away from the pointer.
void refresh_legend_drag_box(HandleDrag& drag, double px, double py, const handles::FrameInsets& plot) {
    auto* d = std::get_if<LegendDrag>(&drag.state);
    if (!d) return;
    d->insets = plot;
    if (!d->guides) {
        handles::legend_dock_follow(d->dock, px, py, d->insets);
        return;
    }
    // Before the first real move the legend keeps its stored place; placing it here would shift it
    // on a mere press.
    if (d->dock.moved) place_free_legend(*d, px, py);
}

// Compares the custom bound in the previewed document with the data and gives the drag the limit
// that its next step works with. Needs a preview that has been laid out; without one the former
// limit stays.
void refresh_axis_bound_limits(HandleDrag& drag, const OverlayModel& preview) {
    auto* d = std::get_if<AxisBoundsDrag>(&drag.state);
    if (!d || !preview.layout) return;
    const chart::ChartLayout& layout = *preview.layout;
    // "axes.<side>.labels.customMax": the side is the path's second key.
    const std::string axis = d->path.substr(0, d->path.find('.', d->path.find('.') + 1));
    const Json* id = get_path_value(preview.document, axis + ".id");
    // The id alone does not settle it: the layout must also have a secondary scale, which is
    // dereferenced in the next statement.
    const bool secondary = id && id->is_string() && id->get<std::string>() == "secondaryRange" &&
                           layout.secondary_scale.has_value();
    const chart::ValueScale& scale = secondary ? *layout.secondary_scale : layout.value_scale;
    // Against the data the axis shows (its scale's range would hold the
    // custom bound itself, which then always "reaches").
    const auto [lo, hi] = chart::value_data_range(secondary ? chart::secondary_axis_samples(layout.context.model)
                                                            : chart::primary_axis_samples(layout.context.model));
    const std::optional<double> custom_min = number_at(preview.document, axis + ".labels.customMin");
    const std::optional<double> custom_max = number_at(preview.document, axis + ".labels.customMax");
    const double p_lo = scale.to_pixel(scale.min), p_hi = scale.to_pixel(scale.max);
    handles::AxisBoundLimit limit;
    // A custom maximum reaches the data when it is not below the highest value: with data up to
    // 90, a bound of 100 reaches it and one of 80 does not. The minimum is the mirror image, and
    // without a custom bound the answer is false.
    if (d->bound.input.is_max) {
        limit.custom_reaches_data = custom_max && !(*custom_max < hi);
        limit.pixel_extreme = std::fmax(p_lo, p_hi);
    } else {
        limit.custom_reaches_data = custom_min && !(*custom_min > lo);
        limit.pixel_extreme = std::fmin(p_lo, p_hi);
    }
    d->bound.limit = limit;
}

void refresh_axis_geometry(HandleDrag& drag, const chart::ChartLayout& layout) {
    // Keeps the side from the press and takes new ends from the layout. The frozen scale in
    // bound.input is left alone, because it is what the pointer is read on.
    if (auto* d = std::get_if<AxisBoundsDrag>(&drag.state)) d->current = axis_geometry(layout, d->bound.input.scale.side);
}

// Builds the writes from the record without changing it, so it can be called for every preview and
// once more at the release. The order of the list matters, since the writes are applied from first
// to last.
std::vector<DocumentWrite> drag_handle_writes(const HandleDrag& drag) {
    std::vector<DocumentWrite> out;
    // Appends the converted writes and returns a copy of the list, which lets the simple kinds
    // finish in a single statement.
    const auto add = [&out](const handles::HandleWrites& writes) {
        for (const handles::HandleWrite& w : writes) out.push_back(to_document_write(w));
        return out;
    };
    if (const auto* d = std::get_if<handles::BarGapDrag>(&drag.state)) return add(handles::bar_padding_writes(*d));
    if (const auto* d = std::get_if<handles::CornerRadiusDrag>(&drag.state))
        return add(handles::bar_corner_radius_writes(*d));
    if (const auto* d = std::get_if<TickIntervalAxisDrag>(&drag.state)) {
        // Under the axis' document key; every preferred interval is also
        // written as the custom one, so that both readers agree.
        constexpr std::string_view kPreferred = ".preferredTickInterval";
        for (const handles::HandleWrite& w : handles::tick_interval_writes(d->tick)) {
            DocumentWrite dw = to_document_write(w);
            // Keeps the last part of the path and puts it under this axis: a write ending in
            // ".preferredTickInterval" goes to "axes.left.labels.preferredTickInterval" for the
            // left axis. The path must contain a dot, or substr would throw.
            dw.path = d->labels + dw.path.substr(dw.path.rfind('.'));
            out.push_back(std::move(dw));
        }
        // The count is fixed before the loop because the loop appends to the same list. Indexes
        // are used for that reason too, as push_back may move the elements and leave iterators
        // dangling.
        const std::size_t n = out.size();
        for (std::size_t i = 0; i < n; ++i)
            if (out[i].path.ends_with(kPreferred))
                out.push_back({out[i].path.substr(0, out[i].path.size() - kPreferred.size()) + ".customTickInterval",
                               handles::tick_interval_value(d->tick)});
        return out;
    }
    if (const auto* d = std::get_if<LabelDrag>(&drag.state)) {
        std::vector<DocumentWrite> writes =
            label_placement_writes(handles::label_placement_writes(d->label), d->plot_width, d->plot_height);
        // Goes before the label's own writes, which point into an entry of that list; written
        // afterwards it would replace the list together with the new placement. Without a
        // placement to store, the list is not touched either.
        if (!writes.empty() && d->series_list) out.push_back(DocumentWrite{"bar.series", *d->series_list});
        for (DocumentWrite& w : writes) out.push_back(std::move(w));
        return out;
    }
    if (const auto* d = std::get_if<TextBoxMoveDrag>(&drag.state)) return text_box_move_writes(*d);
    if (const auto* d = std::get_if<AxisBreakDrag>(&drag.state)) return axis_break_drag_writes(*d);
    if (const auto* d = std::get_if<PieDrag>(&drag.state)) return pie_drag_writes(*d);
    if (const auto* d = std::get_if<PieLabelDrag>(&drag.state)) return pie_label_drag_writes(*d);
    if (const auto* d = std::get_if<AnnotationDrag>(&drag.state)) return add(annotation_drag_writes(*d));
    if (const auto* d = std::get_if<TextBoxWidthDrag>(&drag.state)) return text_box_width_writes(*d);
    if (const auto* d = std::get_if<DockedSpacingHandleDrag>(&drag.state)) return spacing_drag_writes(d->spacing);
    if (const auto* d = std::get_if<ScatterResizeDrag>(&drag.state)) {
        // The helper compares start and current diameter and may return nothing, in which case the
        // list stays empty.
        if (auto w = scatter_diameter_drag_write(d->start_diameter, d->diameter)) out.push_back(std::move(*w));
        return out;
    }
    if (std::holds_alternative<RegionHandleDrag>(drag.state)) return out;  // its command is made at the release
    if (const auto* d = std::get_if<LegendDrag>(&drag.state)) {
        for (const handles::HandleWrite& w : handles::legend_dock_writes(d->dock)) out.push_back(to_document_write(w));
        // The size key shares this branch but has no part in the legend's spacing, hence the test
        // of the path. The spacing from the press is handed over with the old and the new dock,
        // and is written just when the helper returns one.
        if (!out.empty() && d->dock.path == "legend")
            if (auto spacing = legend_redock_spacing(d->spacing, handles::legend_anchor_name(d->dock.start.anchor),
                                                     handles::legend_anchor_name(d->dock.current.anchor)))
                out.push_back({"legend.spacing", std::move(*spacing)});
        // With guides the legend can end up beyond the chart's edge, and its absolute position may
        // then need writes of its own. They come last, after the dock and the spacing.
        if (!out.empty() && d->guides) {
            const handles::LegendOrigin at = handles::legend_dock_position(d->dock, d->insets);
            for (DocumentWrite& w :
                 legend_outside_chart_writes(*d->guides, d->dock.path, d->dock.current.anchor, at.x, at.y))
                out.push_back(std::move(w));
        }
        return out;
    }
    if (const auto* d = std::get_if<AxisBoundsDrag>(&drag.state)) {
        // The bound lives under the axis' document key, whichever side it is drawn on.
        for (const handles::HandleWrite& w : handles::axis_bound_writes(d->bound)) {
            out.push_back(to_document_write(w));
            // The path made by the bound logic is replaced by the one chosen at the press, which
            // names the right axis and the right end.
            out.back().path = d->path;
        }
        return out;
    }
    return level_line_drag_writes(std::get<LevelLineDrag>(drag.state));
}

// Works on a copy, so the given document stays as it was. A region drag has no entries in
// drag_handle_writes and therefore brings its own way of building the preview.
Json apply_drag_writes_to_document(const HandleDrag& drag, const Json& document) {
    if (const ShadedRegionDrag* region = region_drag_of(drag)) return shaded_region_preview_document(*region, document);
    Json out = document;
    for (const DocumentWrite& w : drag_handle_writes(drag)) write_with_guards(out, w.path, w.value);  // a refused write is skipped
    return out;
}

std::string_view drag_handle_kind_name(const HandleDrag& drag) {
    // Some kinds go by several names, depending on what was grabbed. The details are collected
    // here, and those that do not apply keep their defaults.
    DragNameChoice choice;
    if (const auto* d = std::get_if<LevelLineDrag>(&drag.state)) choice.level_label = d->label;
    if (const auto* d = std::get_if<AxisBreakDrag>(&drag.state)) choice.break_edge = d->mode;
    if (const auto* d = std::get_if<PieDrag>(&drag.state)) choice.pie_mode = d->mode;
    if (const auto* d = std::get_if<AnnotationDrag>(&drag.state)) {
        choice.annotation_sub = annotation_drag_sub_kind(*d);
        choice.annotation_path = annotation_drag_path(*d);
    }
    return drag_kind_name(drag.kind, choice);
}

namespace {

// A level line's value is held as JSON and may be something other than a number; such a value is
// reported as having none.
double json_number_or_nan(const Json& v) { return v.is_number() ? v.get<double>() : kNoDragValue; }

// The dragged edge's value, or a moved break's middle.
double axis_break_drag_value(const AxisBreakDrag& d, bool at_press) {
    const double start = at_press ? d.press_start : d.start, end = at_press ? d.press_end : d.end;
    // For a break from 20 to 40 this gives 20, 40 or 30, depending on whether the start, the end
    // or the whole break is dragged.
    return d.mode == 0 ? start : d.mode == 1 ? end : (start + end) / 2;
}

// Needs an overload for every state of the variant, or std::visit does not compile. Legend, label,
// pie label and region drags have no single number to name and give NaN.
struct StartValue {
    double operator()(const AxisBoundsDrag& d) const { return d.start_value; }
    double operator()(const LevelLineDrag& d) const { return json_number_or_nan(d.start); }
    double operator()(const LegendDrag&) const { return kNoDragValue; }
    double operator()(const handles::BarGapDrag& d) const { return d.start_padding; }
    double operator()(const handles::CornerRadiusDrag& d) const { return d.start_radius; }
    double operator()(const ScatterResizeDrag& d) const { return d.start_diameter; }
    double operator()(const TextBoxMoveDrag& d) const { return d.start_fx; }
    double operator()(const TickIntervalAxisDrag& d) const { return d.tick.start_interval; }
    double operator()(const TextBoxWidthDrag& d) const { return d.start_width; }
    double operator()(const LabelDrag&) const { return kNoDragValue; }
    double operator()(const AxisBreakDrag& d) const { return axis_break_drag_value(d, true); }
    double operator()(const PieDrag& d) const { return d.start_value; }
    double operator()(const PieLabelDrag&) const { return kNoDragValue; }
    double operator()(const DockedSpacingHandleDrag& d) const { return d.spacing.start_gap; }
    double operator()(const AnnotationDrag& d) const { return annotation_drag_start_value(d); }
    double operator()(const RegionHandleDrag&) const { return kNoDragValue; }
};

// The counterpart of StartValue: for each kind it has to report the same quantity, so that the two
// can be compared. The kinds without a number are the same ones.
struct CurrentValue {
    // No result means that the drag has not produced a bound, which is reported as NaN and not as
    // the start value.
    double operator()(const AxisBoundsDrag& d) const { return d.bound.result.value_or(kNoDragValue); }
    double operator()(const LevelLineDrag& d) const { return json_number_or_nan(d.current); }
    double operator()(const LegendDrag&) const { return kNoDragValue; }
    double operator()(const handles::BarGapDrag& d) const { return d.padding; }
    double operator()(const handles::CornerRadiusDrag& d) const { return d.radius; }
    double operator()(const ScatterResizeDrag& d) const { return d.diameter; }
    double operator()(const TextBoxMoveDrag& d) const { return d.fx; }
    double operator()(const TickIntervalAxisDrag& d) const { return handles::tick_interval_value(d.tick); }
    double operator()(const TextBoxWidthDrag& d) const { return d.width; }
    double operator()(const LabelDrag&) const { return kNoDragValue; }
    double operator()(const AxisBreakDrag& d) const { return axis_break_drag_value(d, false); }
    double operator()(const PieDrag& d) const { return d.current_value; }
    double operator()(const PieLabelDrag&) const { return kNoDragValue; }
    double operator()(const DockedSpacingHandleDrag& d) const { return d.spacing.current_gap; }
    double operator()(const AnnotationDrag& d) const { return annotation_drag_current_value(d); }
    double operator()(const RegionHandleDrag&) const { return kNoDragValue; }
};

}  // namespace

// Neither this nor drag_handle_current_value changes the record; a NaN from them means that there
// is no number to show.
double drag_handle_start_value(const HandleDrag& drag) { return std::visit(StartValue{}, drag.state); }

double drag_handle_current_value(const HandleDrag& drag) { return std::visit(CurrentValue{}, drag.state); }

std::optional<std::string_view> handle_drag_refusal(const HandleDrag& drag) {
    // The axis bound drag is the one kind that keeps a reason for refusing a position; the rest
    // answer with nothing.
    if (const auto* d = std::get_if<AxisBoundsDrag>(&drag.state)) return d->bound.reason;
    return std::nullopt;
}

// The point, in chart pixels, where the handle is to be drawn during the drag. It follows the
// result of the drag and not the bare pointer wherever the two can differ, for example after
// snapping.
OverlayPoint handle_drag_anchor(const HandleDrag& drag) {
    // The handles that follow the pointer are drawn where it is; the paint
    // side places them from the pointer itself.
    if (std::holds_alternative<handles::CornerRadiusDrag>(drag.state) ||
        std::holds_alternative<ScatterResizeDrag>(drag.state) || std::holds_alternative<handles::BarGapDrag>(drag.state) ||
        std::holds_alternative<TextBoxMoveDrag>(drag.state) || std::holds_alternative<TextBoxWidthDrag>(drag.state) ||
        std::holds_alternative<RegionHandleDrag>(drag.state))
        return drag.pointer;
    if (const auto* d = std::get_if<LegendDrag>(&drag.state)) {
        const handles::LegendOrigin o = handles::legend_dock_position(d->dock, d->insets);
        return {o.x, o.y};
    }
    if (const auto* d = std::get_if<LabelDrag>(&drag.state)) return d->origin;
    if (const auto* d = std::get_if<AnnotationDrag>(&drag.state)) return annotation_drag_point(*d);
    if (const auto* d = std::get_if<PieDrag>(&drag.state)) return pie_drag_handle_point(*d);
    // The grab distance is added here, so the point stands as far from the pointer as it did at
    // the press.
    if (const auto* d = std::get_if<PieLabelDrag>(&drag.state)) return {drag.pointer.x + d->grab_x, drag.pointer.y + d->grab_y};
    if (const auto* d = std::get_if<TickIntervalAxisDrag>(&drag.state)) {
        const handles::PixelPoint p = handles::tick_interval_handle_point(d->tick);
        return {p.x, p.y};
    }
    if (const auto* d = std::get_if<DockedSpacingHandleDrag>(&drag.state)) {
        // The plot-facing line moves with the gap.
        const double moved = (d->spacing.current_gap - d->spacing.start_gap) * d->spacing.direction;
        return d->spacing.follows_y ? OverlayPoint{d->handle.x, d->handle.y + moved}
                                    : OverlayPoint{d->handle.x + moved, d->handle.y};
    }
    if (const auto* d = std::get_if<AxisBreakDrag>(&drag.state)) {
        // On the chart as drawn at the press, where the pointer is read.
        const AxisBreakGeometry& g = d->geometry;
        // With the whole break dragged this is the place of its middle value. The other coordinate
        // is the middle of the break's extent across the axis.
        const double along = drag.layout->value_scale.to_pixel(axis_break_drag_value(*d, false));
        const double cross = g.cross_origin + g.cross_extent / 2;
        return g.horizontal ? OverlayPoint{along, cross} : OverlayPoint{cross, along};
    }
    // The kinds left are axis bounds and level lines. Both begin after the layout test in
    // begin_drag_state, so the layout can be read here without another one.
    const chart::ValueScale& scale = drag.layout->value_scale;
    if (const auto* d = std::get_if<AxisBoundsDrag>(&drag.state)) {
        // On the axis line as laid out now, at the bound's place on the
        // press' scale (drawn across its breaks).
        const handles::PixelPoint p = handles::axis_handle_anchor(d->bound, d->current);
        if (scale.breaks.empty()) return {p.x, p.y};
        const handles::AxisGeometry& frozen = d->bound.input.scale;
        if (handles::axis_side_is_vertical(frozen.side))
            return {p.x, scale.to_pixel(frozen_axis_value(frozen, p.y))};
        // The offset comes off before the pixel is read as a value, because the frozen scale's own
        // pixels do not contain it.
        return {scale.to_pixel(frozen_axis_value(frozen, p.x - frozen.offset)), p.y};
    }
    const auto& d = std::get<LevelLineDrag>(drag.state);
    const chart::Rect plot = drag.layout->plot_frame();
    // The line's current value is placed on the scale of the press, and the handle sits halfway
    // across the plot in the other direction.
    const double along = scale.to_pixel(json_number_or_nan(d.current));
    return scale.horizontal ? OverlayPoint{along, plot.y + plot.height / 2} : OverlayPoint{plot.x + plot.width / 2, along};
}

// The text shown beside the handle. Kinds that are not listed, such as legend, tick interval, axis
// bound and level line drags, have none.
std::optional<std::string> drag_handle_readout(const HandleDrag& drag) {
    if (const auto* d = std::get_if<handles::BarGapDrag>(&drag.state)) return handles::gap_readout(*d);
    if (const auto* d = std::get_if<handles::CornerRadiusDrag>(&drag.state)) return handles::corner_radius_readout(*d);
    if (const auto* d = std::get_if<ScatterResizeDrag>(&drag.state)) return handles::integer_readout(d->diameter, "px");
    if (const auto* d = std::get_if<TextBoxWidthDrag>(&drag.state)) return "Width " + handles::integer_readout(d->width, "px");
    if (const auto* d = std::get_if<LabelDrag>(&drag.state)) return handles::label_position_readout(d->label);
    if (const auto* d = std::get_if<PieDrag>(&drag.state)) return pie_drag_readout(*d);
    if (const auto* d = std::get_if<DockedSpacingHandleDrag>(&drag.state)) return spacing_drag_readout(d->spacing);
    if (const auto* d = std::get_if<AnnotationDrag>(&drag.state)) return annotation_drag_readout(*d);
    // A region drag starts without a text or may lose it; an empty one is reported as none, so
    // that no empty readout is drawn.
    if (const ShadedRegionDrag* d = region_drag_of(drag); d && !d->readout.empty()) return d->readout;
    return std::nullopt;
}

std::optional<std::string> legend_drag_dock_name(const HandleDrag& drag) {
    const auto* d = std::get_if<LegendDrag>(&drag.state);
    if (!d) return std::nullopt;
    // Names the dock the legend would take if it were released now. A size key drag answers as
    // well, since it uses the same record.
    return std::string(handles::legend_anchor_name(d->dock.current.anchor));
}

std::vector<DockZoneMark> legend_dock_marks(const HandleDrag& drag, OverlayPoint origin) {
    std::vector<DockZoneMark> out;
    const auto* d = std::get_if<LegendDrag>(&drag.state);
    if (!d) return out;
    // The current zone is shown by the wider box that keeps the legend there.
    std::vector<CandidateBox> zones;
    zones.reserve(d->zones.size());
    for (const handles::DockZone& z : d->zones) {
        // For the zone that holds the legend the sticky rectangle is used, for the others the
        // entry rectangle. What is drawn is therefore what the pointer has to leave or to enter
        // for the dock to change.
        const handles::ZoneRect& r = z.anchor == d->dock.current.anchor ? z.sticky : z.entry;
        zones.push_back({{r.x, r.y, r.width, r.height}, z.anchor});
    }
    for (const auto& [box, current] : candidate_boxes_to_overlay(zones, origin, d->dock.current.anchor))
        out.push_back({box, current});
    return out;
}

}  // namespace kg::addin::overlay
