/*
 * Puts charts right after the host changed their group: a resized one is laid out again at its new
 * size, a turned or flipped one is turned back, and one with missing or surplus element shapes is
 * drawn again from the document in its tags. The geometry check finds the first two by comparing
 * the followed chart with a size and snapshot remembered between calls. Resizing and repair draw
 * through redraw_chart_in_place, which may replace the group, so the selection is handed to the
 * new one afterwards. The remembered baseline must then be renewed, or the next check takes the
 * redraw for a user's change.
 */
#include "src-pptx-com-addin/src/native/refit.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <tuple>
#include <variant>

#include "base/try.h"
#include "src-pptx-com-addin/com/om_args.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/thread_session.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/outside_labels.h"
#include "src-pptx-com-addin/src/native/reconcile.h"
#include "src-pptx-com-addin/src/native/redraw.h"
#include "src-pptx-com-addin/src/native/selected_chart_cells.h"
#include "src-pptx-com-addin/src/native/selection_watch.h"
#include "src-pptx-com-addin/src/native/text_formats.h"
#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/src/render/drawing_shapes.h"
#include "src-pptx-com-addin/src/render/prop_write.h"
#include "src-pptx-com-addin/src/render/shape_diff.h"

namespace kg::addin {

using namespace kg::platform::com;

namespace {

// A value that is not an object, a missing key and a member of another type (the text "800", say)
// give the fallback alike, so a damaged canvas entry does not stop a layout.
double number_or(const Json& o, const char* key, double fallback) {
    if (!o.is_object()) return fallback;
    auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<double>() : fallback;
}

// Goes by what the marker text parses to, not by the text itself. Redraws write the marker "1".
bool marker_is_one(const std::string& marker) {
    return std::holds_alternative<TagOne>(parse_native_tag_value(marker));
}

// Finds the frame by its shape name, so a group whose frame was deleted or renamed gives an error
// here. Its size, not the group's, is what the layout follows: the group's box may also take in
// parts placed outside the chart.
OpResult<ComPtr<IDispatch>> frame_shape(IDispatch* group) {
    auto items = dispatch_get_object(group, "GroupItems");
    if (!items) return powerpoint_error(std::move(items).error());
    Variant name(make_bstr("frame"));
    auto frame = dispatch_call_object(items->get(), "Item", {*name});
    if (!frame) return powerpoint_error(std::move(frame).error());
    return std::move(*frame);
}

// Turns a failed read into the operation's own error type, so that callers can pass it on with
// KG_TRY_ASSIGN.
OpResult<double> get_f64(IDispatch* o, std::string_view member) {
    auto v = dispatch_get_f64(o, member);
    if (!v) return powerpoint_error(std::move(v).error());
    return *v;
}

}  // namespace

// Scales the canvas by how far the frame moved from the size it was laid out at, each axis by
// itself, rounded to hundredths and never below 40. A canvas 800 wide laid out at 800 and now
// framed at 600 gives 800 * 600 / 800 * 100 = 60000, so 600; framed at 20 it gives 2000, raised to
// 4000, so 40. The laid sizes are divisors: the caller must rule out zero first.
Json proportional_canvas(const Json& document, double frame_width, double frame_height, double laid_width,
                         double laid_height) {
    const Json canvas = document.is_object() && document.contains("canvas") ? document["canvas"] : Json();
    const double b = number_or(canvas, "width", 800), d = number_or(canvas, "height", 450);
    const double e = std::round(b * frame_width / laid_width * 100), f = std::round(d * frame_height / laid_height * 100);
    return Json{{"width", std::fmax(e, 4000) / 100}, {"height", std::fmax(f, 4000) / 100}};
}

// Reads the marker and not the document, so a chart that answers true here can still be refused as
// damaged by refit_native_chart.
OpResult<bool> chart_is_refittable(IDispatch* group) {
    auto tags = read_native_tags(group);
    if (!tags) return powerpoint_error(std::move(tags).error());
    return marker_is_one(tags->marker);
}

// Without a target the chart follows the size its frame now has on the slide; with one it is laid
// out at the given place and size, whatever the slide shows. It starts no undo entry and leaves
// the remembered size alone: both are up to the caller.
OpResult<Json> refit_native_chart(IDispatch* application, IDispatch* group, const std::optional<FrameRect>& target) {
    auto tags = read_native_tags(group);
    if (!tags) return powerpoint_error(std::move(tags).error());
    if (!marker_is_one(tags->marker)) return Json{{"reason", "not_editable"}};
    auto parsed = parse_stored_document(tags->document);
    if (!parsed) return op_error_new("damaged_document", "the chart's stored document is not JSON: " + parsed.error().message);
    Json doc = std::move(*parsed);
    // Done before the first build, so that the size comparison, the new layout and the stored
    // document all rest on the same formats.
    reconcile_text_formats(group, doc, false);
    KG_TRY_ASSIGN(auto frame, frame_shape(group));
    double w = 0, h = 0;
    if (target) {
        w = target->width;
        h = target->height;
    } else {
        KG_TRY_ASSIGN(w, get_f64(frame.get(), "Width"));
        KG_TRY_ASSIGN(h, get_f64(frame.get(), "Height"));
    }
    // The size the document lays out to now, before its canvas changes. It stands for the frame's
    // size at the last layout, and the new canvas is scaled from it.
    KG_TRY_ASSIGN(auto before, build_native_chart_drawing(doc));
    // Half a point of difference is taken as rounding: laid out at 400, a frame of 400.4 is left
    // alone and one of 401 is refitted. A target skips this answer, since it may move the chart
    // without changing its size.
    if (!target && std::fabs(w - before.width) <= 0.5 && std::fabs(h - before.height) <= 0.5)
        return Json{{"reason", "same_size"}};
    // Written as !(x > 0) so that a NaN is caught along with zero and negative sizes;
    // proportional_canvas divides by these two.
    if (!(before.width > 0) || !(before.height > 0) || !std::isfinite(w) || !std::isfinite(h))
        return op_error_new("damaged_document", "the chart's frame has no size");
    const Json new_canvas = proportional_canvas(doc, w, h, before.width, before.height);
    const double new_w = new_canvas["width"].get<double>(), new_h = new_canvas["height"].get<double>();
    // Checked only after the answers that write nothing, so a chart that needs no refit gives its
    // reason even in a presentation that cannot be edited.
    auto presentation = dispatch_get_object(application, "ActivePresentation");
    if (!presentation) return powerpoint_error(std::move(presentation).error());
    KG_TRY(check_presentation_editable(application, presentation->get()));
    doc["canvas"] = new_canvas;
    double left = 0, top = 0;
    if (target) {
        left = target->x;
        top = target->y;
    } else {
        KG_TRY_ASSIGN(left, get_f64(frame.get(), "Left"));
        KG_TRY_ASSIGN(top, get_f64(frame.get(), "Top"));
    }
    // Outside labels are placed against the frame's new corner, and before the build, so that the
    // drawing already shows them where the stored document puts them. When there is nothing to
    // place, the document stays as it is.
    if (auto placed = place_outside_chart_labels(doc, left, top)) doc = std::move(*placed);
    KG_TRY_ASSIGN(auto drawing, build_native_chart_drawing(doc));
    auto slide = dispatch_get_object(group, "Parent");
    if (!slide) return powerpoint_error(std::move(slide).error());
    // Must come before the redraw: a rebuilt group has a new Id, and the old one could no longer
    // be matched with the selection. follow_regrouped_group passes the selection on afterwards.
    const std::optional<ShapePair> selected = note_selected_group(group);
    const auto start = std::chrono::steady_clock::now();
    // With a target the shapes still stand at their old place, so the origin has to be given.
    // Otherwise it stays empty and the redraw reads it from the shapes.
    std::optional<std::pair<double, double>> origin;
    if (target) origin = std::pair{left, top};
    // No cache key is given, so the element shapes are read back from the slide instead of taken
    // from the shape cache.
    KG_TRY_ASSIGN(auto outcome, redraw_chart_in_place(slide->get(), group, doc, drawing, tags->id, origin, std::nullopt));
    follow_regrouped_group(selected, outcome.work.regrouped, outcome.work.group.get());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The canvas is in the document's own units and the two sizes are in points, so they need not
    // agree. The time covers the redraw and the handing over of the selection, not the two builds
    // before them.
    return Json{{"chart_ref", chart_ref_of_id(tags->id)},
                {"reason", "resized"},
                {"canvas", Json::array({new_w, new_h})},
                {"from_pt", Json::array({before.width, before.height})},
                {"to_pt", Json::array({w, h})},
                {"shapes", outcome.shapes},
                {"writes", outcome.work.writes},
                {"created", outcome.work.created},
                {"deleted", outcome.work.deleted},
                {"ms", ms}};
}

// Works in three passes: resolve the charts and check their presentations, check their frames,
// then draw. The first two write nothing, so a chart_ref that is not found or a frame without a
// size refuses the whole call before a chart has changed.
OpResult<Json> refit_resized_native_charts(IDispatch* application, const std::vector<RefitEntry>& entries,
                                           bool undo_entry) {
    std::vector<ComPtr<IDispatch>> groups;
    for (const auto& e : entries) {
        KG_TRY_ASSIGN(auto chart, resolve_chart_ref(application, e.chart_ref));
        KG_TRY(check_presentation_editable(application, chart.presentation.get()));
        groups.push_back(chart.group);
    }
    // Looks at the frames as they stand on the slide, not at the sizes asked for; a missing frame
    // shape also ends the call here.
    for (const auto& g : groups) {
        KG_TRY_ASSIGN(auto frame, frame_shape(g.get()));
        KG_TRY_ASSIGN(auto w, get_f64(frame.get(), "Width"));
        KG_TRY_ASSIGN(auto h, get_f64(frame.get(), "Height"));
        if (!(w > 0) || !(h > 0)) return op_error_new("damaged_document", "the chart's frame has no size");
    }
    // One entry for the whole call, as refit_native_chart starts none: a single undo takes back
    // the resize of several charts. Without it the changes join the host's current entry.
    if (undo_entry)
        if (auto u = start_undo_entry(application); !u) return powerpoint_error(std::move(u).error());
    Json charts = Json::array();
    // A failed entry returned in the first pass, so groups holds one group per entry in the same
    // order and the index pairs them.
    for (std::size_t i = 0; i < entries.size() && i < groups.size(); ++i) {
        const FrameRect& f = entries[i].frame;
        KG_TRY_ASSIGN(auto report, refit_native_chart(application, groups[i].get(), f));
        report["corner_resize"] = Json{{"to_pt", Json::array({f.x, f.y, f.width, f.height})}};
        charts.push_back(std::move(report));
    }
    // Without this the next geometry check would compare the new size with the old one and refit a
    // chart that was just drawn.
    renew_geometry_baseline(application);
    return Json{{"charts", std::move(charts)}};
}

namespace {

// The chart group of the host's selection (its first shape), if any.
std::optional<ComPtr<IDispatch>> selected_chart_group(IDispatch* application);

}  // namespace

// The shape itself is tried first, then the group it stands in, so a click on the chart and a
// click on one of its elements find the same group. A failed ParentGroup read, as for a shape
// outside any group, counts as no chart.
std::optional<ComPtr<IDispatch>> native_group_of_shape(IDispatch* shape) {
    if (native_chart_id_of_shape(shape)) return ComPtr<IDispatch>::share(shape);
    auto parent = dispatch_get_object(shape, "ParentGroup");
    if (parent && native_chart_id_of_shape(parent->get())) return std::move(*parent);
    return std::nullopt;
}

namespace {

// The chart_ref key has to stay: both places that log a repair read it from this report.
Json repair_report(const std::string& id, const char* reason, const RedrawOutcome& o) {
    return Json{{"chart_ref", chart_ref_of_id(id)},
                {"reason", reason},
                {"shapes", o.shapes},
                {"created", o.work.created},
                {"deleted", o.work.deleted}};
}

// Done as far as it goes: without a window or a selection nothing happens, and a failure is not
// passed on.
void drop_selection(IDispatch* application) {
    if (auto sel = dispatch_get_path(application, "ActiveWindow.Selection")) (void)dispatch_invoke(sel->get(), "Unselect", 1);
}

// A chart group drawn again when its element shapes no longer match the
// drawing's (created or deleted shapes; property differences are left).
OpResult<std::optional<Json>> repair_group(IDispatch* application, IDispatch* presentation, IDispatch* slide,
                                           IDispatch* group, const char* reason, bool always) {
    auto tags = read_native_tags(group);
    if (!tags) return powerpoint_error(std::move(tags).error());
    // A group that is not an editable chart, or whose document does not parse, is no error here:
    // there is nothing to draw it from, so it is left as it is and nothing is reported.
    if (!marker_is_one(tags->marker)) return std::optional<Json>{};
    auto doc = parse_stored_document(tags->document);
    if (!doc) return std::optional<Json>{};
    KG_TRY_ASSIGN(auto drawing, build_native_chart_drawing(*doc));
    // With `always` the caller has already checked the presentation and started the undo entry,
    // and wants the redraw whatever the comparison would say. Otherwise both wait until a
    // difference is found, so that looking at an intact chart leaves no undo entry.
    if (!always) {
        auto records = read_group_element_records(group);
        if (!records) return powerpoint_error(std::move(records).error());
        auto origin = read_chart_origin(group, *records);
        if (!origin) return powerpoint_error(std::move(origin).error());
        std::vector<ShapeSpec> old_specs;
        for (const auto& r : *records) old_specs.push_back(r.spec);
        const ShapeDiff diff =
            diff_chart_shapes(old_specs, native_shape_specs(drawing, origin->first, origin->second));
        // A deleted label shows up as a new spec without an old shape, and a surplus shape as a
        // delete. A shape that was only moved or recoloured is in neither list and starts no
        // repair.
        if (diff.new_specs.empty() && diff.deletes.empty()) return std::optional<Json>{};
        KG_TRY(check_presentation_editable(application, presentation));
        if (auto u = start_undo_entry(application); !u) return powerpoint_error(std::move(u).error());
    }
    KG_TRY_ASSIGN(auto outcome,
                  redraw_chart_in_place(slide, group, *doc, drawing, tags->id, std::nullopt, std::nullopt));
    // The repaired chart becomes the overlay's selection, on its new group.
    if (!drop_selection_onto(outcome.work.group.get())) drop_selection(application);
    return std::optional<Json>{repair_report(tags->id, reason, outcome)};
}

// Handles two cases by the first selected shape: it belongs to a chart group, which is compared
// with its drawing, or it is a loose element left by an ungroup, which is regrouped first.
// Anything else gives nothing.
OpResult<std::optional<Json>> repair_steps(IDispatch* application) {
    auto presentation = dispatch_get_object(application, "ActivePresentation");
    if (!presentation) return powerpoint_error(std::move(presentation).error());
    auto slide = dispatch_get_path(application, "ActiveWindow.View.Slide");
    if (!slide) return powerpoint_error(std::move(slide).error());
    auto sel = dispatch_get_path(application, "ActiveWindow.Selection");
    if (!sel) return powerpoint_error(std::move(sel).error());
    auto type = dispatch_get_f64(sel->get(), "Type");
    if (!type) return powerpoint_error(std::move(type).error());
    // Type 2 is PowerPoint's selection of shapes. With slides or text selected, or nothing at all,
    // there is no shape to start from.
    if (*type != 2) return std::optional<Json>{};
    auto range = dispatch_get_object(sel->get(), "ShapeRange");
    if (!range) return powerpoint_error(std::move(range).error());
    Variant one(make_i4(1));
    auto first = dispatch_call_object(range->get(), "Item", {*one});
    if (!first) return powerpoint_error(std::move(first).error());
    if (auto group = native_group_of_shape(first->get()))
        return repair_group(application, presentation->get(), slide->get(), group->get(), "missing_shapes", false);
    // Loose element shapes of a chart: regroup them and draw the chart again.
    auto element = read_shape_tag(first->get(), kTagElement);
    if (!element) return powerpoint_error(std::move(element).error());
    auto shape_type = dispatch_get_f64(first->get(), "Type");
    if (!shape_type) return powerpoint_error(std::move(shape_type).error());
    // Only a single shape carrying an element tag can be part of an ungrouped chart; a group (type
    // 6) is not regrouped again.
    if (element->empty() || *shape_type == 6) return std::optional<Json>{};
    // Regroup already changes the slide, so the check and the undo entry come before it.
    // repair_group is then called with `always` and does not repeat them, which keeps regrouping
    // and redraw in one undo step.
    KG_TRY(check_presentation_editable(application, presentation->get()));
    if (auto u = start_undo_entry(application); !u) return powerpoint_error(std::move(u).error());
    auto regrouped = dispatch_invoke(range->get(), "Regroup", 1);
    // A refused Regroup is an expected outcome, not an error: the shapes stay as they are and the
    // reason goes to the log.
    if (!regrouped) {
        write_log("INFO", "ungrouped chart shapes selected; PowerPoint cannot regroup them (" +
                              com_error_text(std::move(regrouped).error()) + "), so they stay plain shapes (LIF-007)");
        return std::optional<Json>{};
    }
    auto group = variant_to_dispatch(*regrouped->get());
    if (!group) return powerpoint_error(std::move(group).error());
    auto tags = read_native_tags(group->get());
    if (!tags) return powerpoint_error(std::move(tags).error());
    // The group can be a chart again only if it carries the marker and a document that parses. If
    // not, the regrouping is taken back so that the user's shapes stay loose as they were.
    if (!marker_is_one(tags->marker) || !parse_stored_document(tags->document)) {
        write_log("INFO", "regrouped chart shapes have no document; ungrouping them again, they stay plain shapes (LIF-007)");
        if (auto u = dispatch_invoke(group->get(), "Ungroup", 1); !u) return powerpoint_error(std::move(u).error());
        return std::optional<Json>{};
    }
    // Drawn without comparing: after a plain ungroup all element shapes may still be there, and
    // the comparison would then find nothing to do and give no report.
    return repair_group(application, presentation->get(), slide->get(), group->get(), "ungrouped", true);
}

}  // namespace

namespace {

// Reads the selection as repair_steps does, but treats a failed read as no chart, since its caller
// only asks which chart to follow.
std::optional<ComPtr<IDispatch>> selected_chart_group(IDispatch* application) {
    auto sel = dispatch_get_path(application, "ActiveWindow.Selection");
    if (!sel) return std::nullopt;
    auto type = dispatch_get_f64(sel->get(), "Type");
    if (!type || *type != 2) return std::nullopt;
    auto range = dispatch_get_object(sel->get(), "ShapeRange");
    if (!range) return std::nullopt;
    Variant one(make_i4(1));
    auto first = dispatch_call_object(range->get(), "Item", {*one});
    if (!first) return std::nullopt;
    return native_group_of_shape(first->get());
}

// Takes back a turn or flip of the whole group as its own undo step, and reports the values that
// were found, not those left behind.
OpResult<Json> turn_back(IDispatch* application, IDispatch* group, double rotation, bool flip_h, bool flip_v) {
    auto presentation = dispatch_get_object(application, "ActivePresentation");
    if (!presentation) return powerpoint_error(std::move(presentation).error());
    KG_TRY(check_presentation_editable(application, presentation->get()));
    if (auto u = start_undo_entry(application); !u) return powerpoint_error(std::move(u).error());
    // A flip is a toggle, so flipping once more on the same axis undoes it; an axis that is not
    // flipped must be skipped or it would become so. Axis 0 is horizontal, 1 vertical.
    for (auto [flipped, axis] : {std::pair{flip_h, 0}, std::pair{flip_v, 1}}) {
        if (!flipped) continue;
        Variant a(make_i4(axis));
        if (auto f = dispatch_invoke(group, "Flip", 1, {*a.get()}); !f) return powerpoint_error(std::move(f).error());
    }
    // Rotation is set outright, not turned by an amount, so 30 degrees goes straight to 0. The
    // threshold is the one that brings the geometry check here.
    if (std::fabs(rotation) > 0.01) {
        Variant zero(make_r8(0));
        if (auto r = dispatch_put(group, "Rotation", *zero); !r) return powerpoint_error(std::move(r).error());
    }
    // The chart_ref is the id without its first seven characters, or null when no id can be read.
    auto id = native_chart_id_of_shape(group);
    return Json{{"chart_ref", id ? Json(id->substr(7)) : Json()},
                {"reason", "turn_refused"},
                {"rotation", rotation},
                {"flip_h", flip_h},
                {"flip_v", flip_v}};
}

}  // namespace

// The overlay's own selection comes first, as the host's can be empty while the overlay holds a
// chart. Only when no overlay has set the callback does the host's selection decide.
std::optional<ComPtr<IDispatch>> followed_chart_group(IDispatch* application) {
    const SelectionWatch& watch = selection_watch_tls();
    if (!watch.selected_charts) return selected_chart_group(application);
    const std::vector<ChartKey> charts = watch.selected_charts();
    if (charts.size() != 1) return std::nullopt;  // only a single selected chart is followed
    auto slide = dispatch_get_path(application, "ActiveWindow.View.Slide");
    if (!slide) return std::nullopt;
    auto slide_id = dispatch_get_f64(slide->get(), "SlideID");
    // Shape Ids are unique only within a slide, so the slide must match too: otherwise a shape
    // with the same Id on the slide in view could be taken for the chart.
    if (!slide_id || om_id(*slide_id) != charts.front().slide_id) return std::nullopt;
    auto shapes = dispatch_get_object(slide->get(), "Shapes");
    if (!shapes) return std::nullopt;
    auto count = dispatch_get_f64(shapes->get(), "Count");
    if (!count) return std::nullopt;
    const auto n = static_cast<std::int32_t>(std::clamp(*count, 0.0, 100000.0));
    // The Id has to be searched for, as Item takes a place or a name. Items count from 1, and one
    // that cannot be read is passed over so that it does not hide a chart behind it.
    for (std::int32_t i = 1; i <= n; ++i) {
        Variant idx(make_i4(i));
        auto item = dispatch_call_object(shapes->get(), "Item", {*idx});
        if (!item) continue;
        auto id = dispatch_get_f64(item->get(), "Id");
        // The match still has to prove to be a chart; an Id that now belongs to another shape
        // gives nothing.
        if (id && om_id(*id) == charts.front().shape_id) return native_group_of_shape(item->get());
    }
    return std::nullopt;
}

// Call it after a change made here. With no followed chart, or when one of the three reads fails,
// an empty size is remembered, so an old one is not compared with a later chart.
void renew_geometry_baseline(IDispatch* application) {
    SelectedChartSize size;
    if (auto now = followed_chart_group(application)) {
        auto i = dispatch_get_f64(now->get(), "Id");
        auto w = dispatch_get_f64(now->get(), "Width");
        auto h = dispatch_get_f64(now->get(), "Height");
        if (i && w && h) size = SelectedChartSize{true, om_id(*i), *w, *h};
    }
    remember_selected_chart_size(size);
    remember_selected_chart_snapshot(application);
}

// Does at most one kind of correction for a call: a turn is taken back first, else a new size is
// refitted, else changed shapes are reconciled. Failures are logged and answered like no news.
// Without follow_shape_changes the snapshot is not compared, which keeps the check quick.
std::optional<Json> check_native_chart_geometry(IDispatch* application, bool follow_shape_changes) {
    // The single chart the overlay holds as selected (without an overlay,
    // the host's selection); nothing else is checked.
    auto group = followed_chart_group(application);
    if (!group) {
        remember_selected_chart_size(SelectedChartSize{});
        return std::nullopt;
    }
    double v[6];
    const char* members[6] = {"Id", "Width", "Height", "Rotation", "HorizontalFlip", "VerticalFlip"};
    for (int i = 0; i < 6; ++i) {
        // The six values are needed together; if one cannot be read, the check stops and leaves
        // the remembered baseline for the next call.
        auto r = dispatch_get_f64(group->get(), members[i]);
        if (!r) return std::nullopt;
        v[i] = *r;
    }
    const std::int64_t id = om_id(v[0]);
    // Without a remembered size for this Id there is nothing to compare: no refit is tried, and
    // the size is only recorded at the end.
    const std::optional<std::pair<double, double>> before = cached_selected_chart_size(id);
    // A NaN flip counts as flipped; a NaN rotation does not count.
    const bool flip_h = !(v[4] == 0), flip_v = !(v[5] == 0);
    OpResult<Json> outcome = Json();
    if (std::fabs(v[3]) > 0.01 || flip_h || flip_v) {
        outcome = turn_back(application, group->get(), v[3], flip_h, flip_v);
    } else {
        // The group's size is just the trigger; refit_native_chart then compares the frame with
        // the layout. A group that grew because a label was dragged outwards ends there as
        // "same_size".
        if (before && (std::fabs(v[1] - before->first) > 0.5 || std::fabs(v[2] - before->second) > 0.5))
            outcome = refit_native_chart(application, group->get(), std::nullopt);
        // A refit has already drawn the chart afresh, so the snapshot, which still shows the old
        // size, must not set off a second redraw.
        const bool resized = outcome && outcome->is_object() && outcome->value("reason", "") == "resized";
        if (!resized && follow_shape_changes) {
            // Texts typed, formats given or parts moved in the host since the
            // last check: the chart follows what the slide shows.
            auto now = chart_shape_snapshot(group->get());
            const std::optional<ChartSnapshot> stored = copy_selected_chart_snapshot();
            // A missing stored snapshot counts as a change. That costs one reconcile, which itself
            // gives nothing when the chart already fits its shapes; this becomes a null outcome.
            if (now && (!stored || !(*stored == *now))) {
                auto r = reconcile_native_chart(application, group->get());
                if (!r) outcome = std::move(r).error();
                else outcome = r->value_or(Json());
            }
        }
        // "same_size" and "not_editable" are no news for the watch's caller.
        if (outcome && outcome->is_object() && outcome->value("reason", "") != "resized" && !outcome->contains("chart_ref"))
            outcome = Json();
    }
    // The quick check renews the snapshot only when it changed the chart.
    if (follow_shape_changes || !outcome || !outcome->is_null())
        renew_geometry_baseline(application);
    else
        remember_selected_chart_size(SelectedChartSize{true, id, v[1], v[2]});
    // The baseline was renewed for a failure too, so a size that could not be refitted is not
    // tried again at the next check, only once it changes further.
    if (!outcome) {
        write_log("WARN", "geometry check: " + outcome.error().message + " (" + outcome.error().code + ")");
        return std::nullopt;
    }
    if (outcome->is_null()) return std::nullopt;
    write_log("INFO", "geometry: " + outcome->dump());
    return std::move(*outcome);
}

namespace {

// The outcome of a repair logged as the rebuild check logs it.
std::optional<Json> logged_repair(OpResult<std::optional<Json>> outcome) {
    // Tells three outcomes apart for the log: an error is a warning, nothing to repair stays
    // silent, a repair is logged with its report. The caller sees the first two alike, as no
    // report.
    if (!outcome) {
        write_log("WARN", "rebuild check: " + outcome.error().message + " (" + outcome.error().code + ")");
        return std::nullopt;
    }
    if (!*outcome) return std::nullopt;
    write_log("INFO", "rebuilt " + (**outcome)["chart_ref"].dump() + " from its document (" + (**outcome).dump() + ")");
    return *outcome;
}

}  // namespace

// The slide is taken from the active window, so the group must stand on the slide in view. The
// chart is redrawn only if shapes are missing or surplus, and then gets its own undo entry.
std::optional<Json> repair_chart_group(IDispatch* application, IDispatch* group) {
    auto presentation = dispatch_get_object(application, "ActivePresentation");
    if (!presentation) return logged_repair(powerpoint_error(std::move(presentation).error()));
    auto slide = dispatch_get_path(application, "ActiveWindow.View.Slide");
    if (!slide) return logged_repair(powerpoint_error(std::move(slide).error()));
    return logged_repair(repair_group(application, presentation->get(), slide->get(), group, "missing_shapes", false));
}

// Starts from the host's selection, not the overlay's, since loose shapes of an ungrouped chart
// can only be found there. No report means either nothing to repair or a failure that was logged.
std::optional<Json> repair_selected_chart(IDispatch* application) {
    auto outcome = repair_steps(application);
    if (!outcome) {
        write_log("WARN", "rebuild check: " + outcome.error().message + " (" + outcome.error().code + ")");
        return std::nullopt;
    }
    if (!*outcome) return std::nullopt;
    write_log("INFO", "rebuilt " + (**outcome)["chart_ref"].dump() + " from its document (" + (**outcome).dump() + ")");
    return *outcome;
}

}  // namespace kg::addin
