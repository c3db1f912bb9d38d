/*
 * Builds the model in stages: the text is parsed, drawn into elements, thinned by the label cap
 * and then, if a cartesian layout exists, extended with the handles and geometry read from it. A
 * text that cannot be parsed or drawn ends in an error, whereas a missing layout just leaves the
 * fields that depend on it at their defaults. The stages build on each other, so the axis records
 * are read after the extra axis line targets have joined the elements. Later queries take the
 * finished model as const and keep slow answers in caches behind shared pointers, each filled
 * under its own lock. The trial layout for a break drag sends a changed document through the same
 * drawing and layout steps.
 */
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "src-pptx-com-addin/engine/arrows/annotation_layout.h"
#include "src-pptx-com-addin/engine/build/build_layout.h"
#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/engine/document/chart_document.h"
#include "src-pptx-com-addin/engine/document/document_path.h"
#include "src-pptx-com-addin/engine/geometry/side.h"
#include "src-pptx-com-addin/engine/layout/element_frames.h"
#include "src-pptx-com-addin/engine/model/shaded_region_options.h"
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region_context.h"
#include "src-pptx-com-addin/engine/text/default_oracle.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"
#include "src-pptx-com-addin/ui-model/overlay/model/axis_break_geometry.h"
#include "src-pptx-com-addin/ui-model/overlay/model/axis_line_targets.h"
#include "src-pptx-com-addin/ui-model/overlay/model/hidden_axis.h"
#include "src-pptx-com-addin/ui-model/overlay/model/pie_drags.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/lookup_maps.h"
#include "src-pptx-com-addin/ui-model/overlay/model/target_builders.h"
#include "src-pptx-com-addin/ui-model/overlay/model/trial_layouts.h"
#include "src-pptx-com-addin/plan/label_cap.h"

namespace kg::addin::overlay {

namespace {

// Takes the pointer a path lookup returns, so a missing entry and one of another type both give 0.
double number_or_zero(const Json* value) {
    return value && value->is_number() ? value->get<double>() : 0.0;
}

}  // namespace

Result<OverlayModel> new_overlay_model(std::string chart_id, std::string document_text, double left_pt,
                                       double top_pt) {
    Result<Json> parsed = parse_json(document_text, chart::kChartDocumentLimits);
    if (!parsed.ok())
        return Error{std::string(kDamagedDocumentCode), "the chart's document is damaged: " + parsed.error().message};
    Result<chart::ChartDrawing> drawing = drawing_from_document_value(parsed.value());
    if (!drawing.ok())
        return Error{std::string(kUnsupportedChartCode), "the chart cannot be drawn: " + drawing.error().message};

    OverlayModel model;
    // The parsed value is moved from here on; the later steps read `model.document`.
    model.document = std::move(parsed.value());
    model.bar_padding = number_or_zero(chart::get_document_path(model.document, "bar.padding"));
    model.elements = overlay_elements_of_drawing(drawing.value(), left_pt, top_pt);
    // The outlines get the same chart position as the elements above, so a hit shape and its
    // element's box share one coordinate system.
    element_outlines_by_id(model.hit_shapes, drawing.value().elements, left_pt, top_pt);
    element_texts_by_id(model.linked_ids, drawing.value().elements);

    bool insets_found = false;
    for (const chart::DrawElement& e : drawing.value().elements) {
        // The first plot area with a positive size sets the insets and later ones are ignored.
        // They are taken from the drawing alone, without the chart's position: in a drawing 400
        // wide, a plot at x 40 with width 330 has a left inset of 40 and a right inset of 400 - 40
        // - 330 = 30.
        if (!insets_found && e.kind == chart::ElementKind::PlotArea && e.width > 0 && e.height > 0) {
            insets_found = true;
            model.plot_inset_origin[0] = e.x;
            model.plot_inset_origin[1] = e.y;
            model.plot_inset_far[0] = drawing.value().width - e.x - e.width;
            model.plot_inset_far[1] = drawing.value().height - e.y - e.height;
        }
    }
    model.has_plot_insets = insets_found;
    // The notice counts what the label cap kept: a label the placement left
    // unshown (it would stand on another) is not one the cap took away.
    const plan::DataLabelTally tally = plan::data_label_tally(drawing.value());
    model.data_label_count = tally.total;
    model.flagged_label_count = tally.total - tally.over_cap;
    model.dense_labels = dense_label_notice(model.data_label_count, model.flagged_label_count);
    // A drawing the engine did not cap: the slide's shapes keep only the
    // labels the cap selects among the drawn ones, so the overlay leaves the
    // others out too and counts the labels that cap took away.
    if (!model.dense_labels) {
        // Hidden labels leave both the element list and the outline map, since an outline left
        // behind would belong to an element no longer listed. When this cap applies, the notice is
        // set whatever the label count, without the threshold of `dense_label_notice`.
        if (auto capped = cap_overlay_text_labels(model.elements)) {
            remove_names_in_set(model.elements, capped->hidden);
            std::erase_if(model.hit_shapes,
                          [&](const auto& entry) { return plan::id_hidden_by_cap(capped->hidden, entry.first); });
            const auto [kept, total] = plan::counts_after_cap(tally.total, capped->kept, capped->total);
            model.data_label_count = total;
            model.flagged_label_count = kept;
            model.dense_labels = true;
        }
    }

    // Without a layout this whole block is skipped, and the model is still returned with
    // `has_layout` false.
    if (auto layout = settled_overlay_layout(model.document)) {
        // Read before the axis line targets are added below, so the break geometry is given only
        // elements that came from the drawing.
        model.axis_break =
            axis_break_geometry_from_document(model.document, *layout, model.elements, left_pt, top_pt);
        model.pie_geometry = pie_geometry_for_overlay(*layout);
        model.annotation_measure = annotation_measure_record(*layout);
        // Every value axis side a chart with axes uses can be clicked: a
        // side the drawing draws no line for (a hidden axis) gets a line
        // target on the plot area's edge, and the axis records are read
        // from them. A chart that draws no axis line at all (a pie) has no
        // axes to offer.
        const bool draws_axes = std::any_of(model.elements.begin(), model.elements.end(),
                                            [](const OverlayElement& e) { return e.id.starts_with("axisLine-"); });
        if (draws_axes) {
            const std::vector<std::string> sides = axis_line_sides(model.document);
            // The undrawn sides have to be noted before the next step adds their targets, because
            // afterwards those sides would no longer count as missing. `drawn_overlay_elements`
            // depends on this list to take the added targets out again.
            for (const std::string& side : sides)
                if (axis_line_missing(model.elements, side)) model.undrawn_axis_lines.push_back(side);
            model.elements = add_axis_line_targets(model.elements, drawing.value(), left_pt, top_pt, sides);
        }
        model.primary_axis_handles =
            axis_handles_primary_range(model.document, *layout, model.elements, left_pt, top_pt);
        if (model.primary_axis_handles) {
            model.secondary_axis_handles =
                axis_handles_secondary_range(model.document, *layout, model.elements, left_pt, top_pt);
            if (!model.secondary_axis_handles)
                model.secondary_axis_handles =
                    axis_handles_by_side(model.document, *layout, model.elements, left_pt, top_pt);
        }
        // A pie's plot box is no box the user resizes.
        if (model.pie_geometry) model.has_plot_insets = false;
        model.has_layout = true;
        model.plot_frame = layout->plot_frame();
        model.layout_span[0] = layout->context.model.canvas_width;
        model.layout_span[1] = layout->context.model.canvas_height;
        if (!chart::shaded_regions::shaded_regions_list(model.document).empty())
            if (const auto context = chart::shaded_regions::shaded_region_context(*layout); context && context->category_bands)
                model.anchor_choices =
                    chart::shaded_regions::category_anchor_choices(*context->category_bands, context->category_labels);
        // From here to the end of the block `chart` is this model; in front of `::` the name still
        // finds the namespace.
        const chart::ChartModel& chart = layout->context.model;
        // Each series starts at 0, and a 1 is set only when the chart has line series and a
        // secondary scale. The loop stops at the shorter list, so with three series and the flags
        // {false, true} the result is 0, 1, 0.
        model.series_on_secondary.assign(chart.series_count(), 0);
        if (chart.line_series && layout->secondary_scale)
            for (std::size_t i = 0; i < model.series_on_secondary.size() && i < chart.line_series->secondary_line.size(); ++i)
                model.series_on_secondary[i] = chart.line_series->secondary_line[i] ? 1 : 0;
        // Moved last in the block, because the steps above read through `layout`, which is null
        // afterwards.
        model.layout = std::move(layout);
    }
    model.chart_id = std::move(chart_id);
    model.document_text = std::move(document_text);
    model.left_pt = left_pt;
    model.top_pt = top_pt;
    // The drawing is given up only now: the insets, the label tally and the axis line targets
    // above were all read from it.
    model.drawing = std::make_shared<const chart::ChartDrawing>(std::move(drawing.value()));
    return model;
}

// The probe runs while the lock is held, so a second caller waits for the answer instead of
// probing again. Copies of a model share the cache through its pointer, so an answer stays right
// only while the document and the axis records are unchanged. Without a cache, each call probes
// anew.
bool axis_max_responds(const OverlayModel& model, bool secondary) {
    const std::optional<AxisHandleInfo>& info = secondary ? model.secondary_axis_handles : model.primary_axis_handles;
    if (!info) return false;
    if (!model.axis_probe_cache) return probe_axis_max_responds(model.document, *info);
    AxisProbeCache& cache = *model.axis_probe_cache;
    const std::lock_guard<std::mutex> hold(cache.lock);
    std::optional<bool>& answer = secondary ? cache.secondary : cache.primary;
    if (!answer) answer = probe_axis_max_responds(model.document, *info);
    return *answer;
}

std::vector<OverlayElement> drawn_overlay_elements(const OverlayModel& model) {
    std::vector<OverlayElement> out;
    out.reserve(model.elements.size());
    for (const OverlayElement& e : model.elements) {
        // The nine characters cut off are the prefix "axisLine-", which leaves the side name as
        // the list stores it. A line the drawing made itself has a side that is not in the list
        // and is therefore kept.
        const bool added = e.kind == 18 && e.id.starts_with("axisLine-") &&
                           std::find(model.undrawn_axis_lines.begin(), model.undrawn_axis_lines.end(),
                                     e.id.substr(9)) != model.undrawn_axis_lines.end();
        if (!added) out.push_back(e);
    }
    return out;
}

// The layout is held as non-const while the annotations are measured into it; the return adds the
// const, so holders share a finished layout they cannot change through this pointer.
std::shared_ptr<const chart::ChartLayout> settled_overlay_layout(const Json& document) {
    std::optional<chart::ChartLayout> laid = layout_chart_for_overlay(document);
    if (!laid) return nullptr;
    auto layout = std::make_shared<chart::ChartLayout>(std::move(*laid));
    annotation_layout_measured(*layout);
    return layout;
}

// Gives null when the model has no breaks or no cache, the id names no break, the cache is broken,
// or the trial cannot be drawn or laid out. The lock is held throughout, so concurrent requests
// for one break share a single trial.
std::shared_ptr<const BreakTrialLayout> trial_layout_without_break(const OverlayModel& model, std::string_view id) {
    if (!model.axis_break || !model.trial_cache) return nullptr;
    const std::optional<std::size_t> position = axis_break_index_of_id(id, *model.axis_break);
    if (!position) return nullptr;
    // The id counts drawn breaks, while the document lists entries in `breaks`. The array index is
    // what the removal needs, and it also serves as the cache key.
    const std::size_t key = model.axis_break->items[*position].array_index;
    TrialCache& cache = *model.trial_cache;
    const std::lock_guard<std::mutex> hold(cache.lock);
    if (cache.broken) return nullptr;
    if (cache.layout && cache.layout->key == key) return cache.layout;
    // Marked broken until the new record is in place, so that a failure
    // midway leaves no half-made record behind.
    cache.broken = true;
    Json trial = remove_axis_break(model.document, model.axis_break->side, key);
    Result<chart::ChartDrawing> drawing = drawing_from_document_value(trial);
    std::shared_ptr<const chart::ChartLayout> layout = drawing.ok() ? settled_overlay_layout(trial) : nullptr;
    // A trial that merely cannot be drawn or laid out still reaches this line, so a later request
    // tries again. An exception from the steps above skips it, and from then on the cache answers
    // null.
    cache.broken = false;
    if (!layout) return nullptr;
    auto record = std::make_shared<BreakTrialLayout>();
    record->key = key;
    record->elements = overlay_elements_of_drawing(drawing.value(), model.left_pt, model.top_pt);
    record->layout = std::move(layout);
    record->drawing = std::make_shared<const chart::ChartDrawing>(std::move(drawing.value()));
    // Needs the record's layout and elements, so those are set first. It is given `model.document`
    // rather than `trial`, because only the former still contains the removed break.
    record->geometry = axis_break_geometry(model.document, *record->layout, record->elements, model.left_pt,
                                           model.top_pt, model.axis_break->items);
    // Replaces the record of any other break; callers still holding the old one keep it alive
    // through their own pointer.
    cache.layout = record;
    return record;
}

bool axis_break_id_kept(const OverlayModel& before, const OverlayModel& now, std::string_view id) {
    const std::optional<AxisBreakGeometry>& a = before.axis_break;
    const std::optional<AxisBreakGeometry>& b = now.axis_break;
    // Two models without breaks agree; if only one has them, the id cannot name the same entry.
    if (!a || !b) return !a && !b;
    if (a->items.size() != b->items.size()) return false;
    // Equal lists settle the question without looking at the id at all.
    if (a->scale_breaks == b->scale_breaks && axis_break_items_equal(a->items, b->items, a->items.size()))
        return true;
    // If the id led to array index 2 before and still does, the selection is kept even though that
    // break was resized. If it now leads to index 1, it is dropped.
    const std::optional<std::size_t> was = axis_break_index_of_id(id, *a), is = axis_break_index_of_id(id, *b);
    return was && is && a->items[*was].array_index == b->items[*is].array_index;
}

// 250 labels with 200 kept give true; 250 with all kept, or exactly 200 with 10 kept, give false.
bool dense_label_notice(std::uint64_t label_count, std::uint64_t flagged_count) {
    return label_count > kDenseLabelCount && flagged_count < label_count;
}

std::optional<chart::Rect> overlay_chart_rect(const OverlayModel& model) {
    const Json* width = chart::get_document_path(model.document, "canvas.width");
    const Json* height = chart::get_document_path(model.document, "canvas.height");
    if (!width || !height || !width->is_number() || !height->is_number()) return std::nullopt;
    const double w = width->get<double>(), h = height->get<double>();
    // Written as a negated comparison so that a NaN size is rejected too.
    if (!(w > 0) || !(h > 0)) return std::nullopt;
    // Only the size is converted, the position being in points already: a canvas of 640 by 360
    // pixels becomes 480 by 270 points.
    return chart::Rect{model.left_pt, model.top_pt, w * 0.75, h * 0.75};
}

// The element boxes already include the chart's position, so nothing is added here; none when no
// element has that id.
std::optional<chart::Rect> selected_chart_frame(const OverlayModel& model) {
    for (const OverlayElement& e : model.elements)
        if (e.id == "frame") return chart::Rect{e.x, e.y, e.width, e.height};
    return std::nullopt;
}

}  // namespace kg::addin::overlay
