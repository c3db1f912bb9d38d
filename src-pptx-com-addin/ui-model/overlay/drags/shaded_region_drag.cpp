/*
 * Runs a drag of a shaded region's edge or body from press to document command. The drag record
 * holds the region as it was at the start and a working copy; moves change the working copy and
 * the readout, and the document passed in is never modified. The preview writes the working copy
 * into a copy of the document, and the final step compares it with the start to choose between
 * adding, deleting, updating or doing nothing. Along the categories, bounds are category anchors
 * when the plot has bands and scale values otherwise.
 */
#include "src-pptx-com-addin/ui-model/overlay/drags/shaded_region_drag.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region.h"
#include "src-pptx-com-addin/ui-model/chart_writes/shaded_regions.h"

namespace kg::addin::overlay {

namespace {

constexpr double kDragThresholdPx = 3;
constexpr std::string_view kDash = " \u2013 ";

// Points into `document`, which must outlive the result; null when any level is missing or not an
// object.
const Json* regions_object(const Json& document) {
    if (!document.is_object()) return nullptr;
    const auto a = document.find("annotations");
    if (a == document.end() || !a->is_object()) return nullptr;
    const auto r = a->find("shadedRegions");
    if (r == a->end() || !r->is_object()) return nullptr;
    return &*r;
}

double epoch_ms_now() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

std::string copy_id(const ShadedRegionDrag& drag, double now_ms) {
    const std::string base = drag.region_id + "-copy-" + base36_text(saturating_cast<std::uint64_t>(now_ms));
    const auto taken = [&](const std::string& id) {
        return std::find(drag.region_ids.begin(), drag.region_ids.end(), id) != drag.region_ids.end();
    };
    std::string id = base;
    // The counter is appended straight to the base: if "r-copy-k" is taken, "r-copy-k1" is tried
    // next. Taken ids are those listed when the drag began.
    for (std::uint64_t n = 1; taken(id); ++n) id = base + std::to_string(n);
    return id;
}

// Along the categories: x in a vertical chart, y in a horizontal one.
double along_categories(const sr::ShadedRegionContext& plot, double x, double y) { return plot.horizontal ? y : x; }
double along_values(const sr::ShadedRegionContext& plot, double x, double y) { return plot.horizontal ? x : y; }

void drag_edge(ShadedRegionDrag& d, double x, double y) {
    // The cast relies on the edge parts having the same numeric values as sr::RegionEdgeKind, so
    // the two enums must stay in step.
    const auto kind = static_cast<sr::RegionEdgeKind>(d.part);
    const bool category = d.part == RegionPart::category_start || d.part == RegionPart::category_end;
    const double pointer = category ? along_categories(d.plot, x, y) : along_values(d.plot, x, y);
    const auto snap = sr::snap_region_edge(d.plot, d.working, kind, pointer);
    // Without a snap result the edge keeps its last place. The bounds written below are
    // dereferenced untested; the caller has checked that the region has that axis.
    if (!snap) return;
    if (category && snap->x_edge) (d.part == RegionPart::category_start ? d.working.x->from : d.working.x->to) = *snap->x_edge;
    if (!category && snap->y_edge) (d.part == RegionPart::value_start ? d.working.y->from : d.working.y->to) = *snap->y_edge;
}

void drag_body(ShadedRegionDrag& d, double x, double y) {
    // Each move starts again from the region at the press and applies the whole distance, so
    // rounding doesn't build up and moving back restores the start.
    d.working = d.start;
    const sr::ShadedRegionContext& p = d.plot;
    if (d.working.x) {
        const double moved = along_categories(p, x, y) - along_categories(p, d.x0, d.y0);
        if (p.category_bands && d.category_choices) {
            const auto& choices = *d.category_choices;
            // Anchors move in half category steps: with a step of 40 pixels, a move of 60 pixels
            // is passed on as 3. The test below keeps a zero or non-finite step out of the
            // division.
            const double half = p.category_bands->step / 2;
            const auto i = shaded_region_bound_index(choices, d.start.x->from, p.category_bands);
            const auto j = shaded_region_bound_index(choices, d.start.x->to, p.category_bands);
            // Both bounds must be found among the choices; otherwise the category bounds stay at
            // their start.
            if (i && j && half != 0 && std::isfinite(half))
                if (auto m = sr::move_category_anchors(choices, *i, *j, moved / half)) {
                    d.working.x->from = m->first;
                    d.working.x->to = m->second;
                }
        } else if (p.x_scale) {
            // The distance is taken as a difference of two axis values, so the pointer's offset
            // from the region's bounds at the press doesn't matter.
            const double delta = p.x_scale->offset_to_value(along_categories(p, x, y)) -
                                 p.x_scale->offset_to_value(along_categories(p, d.x0, d.y0));
            auto [from, to] = shift_numeric_category_bounds(d.start.x->from, d.start.x->to, delta, p.x_scale->lo(),
                                                            p.x_scale->hi());
            d.working.x->from = from;
            d.working.x->to = to;
        }
    }
    if (d.working.y) {
        // The region moves on the axis it belongs to; without a scale for that axis its values
        // stay at their start.
        const auto& mapping = d.working.y->range_axis == sr::RangeAxis::Secondary ? p.secondary : p.primary;
        if (mapping) {
            const double delta = mapping->offset_to_value(along_values(p, x, y)) -
                                 mapping->offset_to_value(along_values(p, d.x0, d.y0));
            auto [from, to] = sr::move_value_edges(d.start.y->from, d.start.y->to, delta, mapping->lo(), mapping->hi());
            d.working.y->from = from;
            d.working.y->to = to;
        }
    }
}

std::string value_part(const ShadedRegionDrag& d) {
    std::vector<LevelLineLabelItem> items;
    for (const auto& line : d.plot.level_lines)
        items.push_back({line.key, line.label, static_cast<std::uint8_t>(line.on_secondary ? 1 : 0)});
    const std::uint8_t axis = d.working.y->range_axis == sr::RangeAxis::Secondary ? 1 : 0;
    return value_bound_label(items, d.working.y->from, axis) + std::string(kDash) +
           value_bound_label(items, d.working.y->to, axis);
}

// A category bound as a position in category numbers (category i at i, its
// edges half a category either side); NaN for a value bound.
double category_position(const sr::RegionXEdge& bound, std::size_t n) {
    // Needs at least one category, as the clamp below would otherwise have its limits reversed;
    // the caller returns early when there are none. With five categories, the edge before category
    // 2 is 1.5, the far end is 4.5 and an index of 9 counts as 4.
    const double last = static_cast<double>(n) - 1;
    if (const auto* c = std::get_if<sr::CategoryEdge>(&bound)) {
        const double i = std::clamp(static_cast<double>(c->index), 0.0, last);
        return i + (c->at == sr::CategoryAt::Before ? -0.5 : c->at == sr::CategoryAt::After ? 0.5 : 0.0);
    }
    if (const auto* e = std::get_if<sr::EndEdge>(&bound)) return e->at_end ? last + 0.5 : -0.5;
    return std::nan("");
}

}  // namespace

std::string base36_text(std::uint64_t value) {
    constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string out;
    // Testing at the end makes 0 give "0" rather than an empty text. Digits come out lowest first
    // and are put in front: 71 gives "z", then "1z".
    do {
        out.insert(out.begin(), kDigits[value % 36]);
        value /= 36;
    } while (value != 0);
    return out;
}

std::optional<ShadedRegionDrag> begin_shaded_region_drag(const Json& document, const std::string& region_id,
                                                         RegionPart part, const sr::ShadedRegionContext& plot, double x,
                                                         double y) {
    const Json* regions = regions_object(document);
    if (!regions) return std::nullopt;
    const auto it = regions->find(region_id);
    if (it == regions->end()) return std::nullopt;
    auto region = sr::shaded_region_style(*it);
    if (!region) return std::nullopt;
    ShadedRegionDrag d;
    d.region_id = region_id;
    // Lists the ids of all regions, the dragged one included, so that a copy made later can avoid
    // them.
    for (const auto& [id, value] : regions->items()) d.region_ids.push_back(id);
    if (plot.category_bands) d.category_choices = sr::category_anchor_choices(*plot.category_bands, plot.category_labels);
    d.start = *region;
    d.working = *region;
    d.plot = plot;
    d.x0 = x;
    d.y0 = y;
    d.part = part;
    return d;
}

Json shaded_region_preview_document(const ShadedRegionDrag& drag, const Json& document) {
    Json out = document;
    if (!out.is_object()) return out;
    Json& a = out["annotations"];
    if (!a.is_object()) return out;  // the schema refuses other kinds before the overlay sees them
    Json& r = a["shadedRegions"];
    if (!r.is_object()) return out;
    // For a copy, `region_id` is already the new id, so the source region stays in the preview
    // beside it.
    r[drag.region_id] = sr::shaded_region_to_json(drag.working);
    return out;
}

bool shaded_region_drag_move(ShadedRegionDrag& drag, double x, double y, bool copy, std::optional<double> now_ms) {
    // The threshold holds until the first real move: an offset of (2, 2) is about 2.8 pixels and
    // is ignored, (3, 1) is about 3.2 and starts the drag. After that, even a return to the start
    // is followed.
    if (!drag.changed && std::hypot(x - drag.x0, y - drag.y0) < kDragThresholdPx) return false;
    bool became_copy = false;
    // Copying is decided once, on the move that passes the threshold, and just for the body;
    // `copy` has no effect on later moves.
    if (!drag.changed && copy && drag.part == RegionPart::body) {
        // The id is built before the exchange because copy_id reads the source's id from
        // `region_id`.
        const std::string id = copy_id(drag, now_ms.value_or(epoch_ms_now()));
        drag.source_id = std::exchange(drag.region_id, id);
        became_copy = true;
    }
    drag.changed = true;
    const sr::ShadedRegion before = drag.working;
    // Relies on the two category parts having the lowest enum values. An edge on an axis the
    // region lacks is left alone.
    const bool edge_exists = (drag.part <= RegionPart::category_end && drag.working.x) ||
                             ((drag.part == RegionPart::value_start || drag.part == RegionPart::value_end) && drag.working.y);
    if (drag.part == RegionPart::body) drag_body(drag, x, y);
    else if (edge_exists) drag_edge(drag, x, y);

    std::vector<std::string> parts;
    if (drag.working.x) {
        if (drag.category_choices) {
            // This one call can describe the whole span; the start bound is passed for the case
            // where it falls back to a single label.
            parts.push_back(shaded_region_drag_readout(drag, drag.working.x->from));
        } else {
            parts.push_back(shaded_region_bound_label(drag.working.x->from, std::nullopt) + std::string(kDash) +
                            shaded_region_bound_label(drag.working.x->to, std::nullopt));
        }
    }
    if (drag.working.y) parts.push_back(value_part(drag));
    std::string text = drag.source_id ? "Copy: " : "";
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? ", " : "") + parts[i];
    drag.readout = std::move(text);
    // A new copy counts as a change even if its bounds haven't moved, since the preview now has
    // one more region. The readout is refreshed either way.
    return became_copy || !(drag.working == before);
}

std::string shaded_region_drag_readout(const ShadedRegionDrag& drag, const sr::RegionXEdge& bound) {
    const auto edge_label = [&] { return shaded_region_bound_label(bound, drag.category_choices); };
    const sr::ShadedRegionContext& p = drag.plot;
    if (!p.category_bands || p.category_bands->centres.empty() || !drag.working.x) return edge_label();
    const std::size_t n = p.category_bands->centres.size();
    const double a = category_position(drag.working.x->from, n), b = category_position(drag.working.x->to, n);
    // Bounds on the same spot span no category, such as after category 1 and before category 2,
    // both at 1.5; the single bound is then named instead.
    if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a - b) < 0.5) return edge_label();
    std::vector<double> positions(n);
    for (std::size_t i = 0; i < n; ++i) positions[i] = static_cast<double>(i);
    const std::vector<std::string> names =
        category_labels_in_range(positions, 0, std::pair{std::fmin(a, b), std::fmax(a, b)}, p.category_labels);
    if (names.empty()) return edge_label();
    if (names.size() == 1) return names.front();
    return names.front() + std::string(kDash) + names.back();
}

std::string_view region_part_name(RegionPart part) {
    // The order must follow the values of RegionPart, which index this list; a value above 4 reads
    // as "body".
    static constexpr std::string_view kNames[] = {"x-from", "x-to", "y-from", "y-to", "body"};
    return kNames[std::min<std::size_t>(std::size_t(part), 4)];
}

std::optional<RegionPart> region_part_of_name(std::string_view name) {
    // Searches through region_part_name, so the two directions share one list of names.
    for (std::uint8_t i = 0; i <= 4; ++i)
        if (region_part_name(RegionPart(i)) == name) return RegionPart(i);
    return std::nullopt;
}

RegionDragResult shaded_region_command_for_ui(const ShadedRegionDrag& drag, const Json& document) {
    RegionDragResult out{drag.region_id, std::nullopt, chart::shaded_regions::format_str_arg(drag.region_id)};
    // Tested first: a copy is added whole under its new id, and the source region is not touched.
    if (drag.source_id) {
        out.command = add_shaded_region_command(document, drag.region_id, sr::shaded_region_to_json(drag.working));
        return out;
    }
    // A press that never passed the threshold gives no command but still returns the region's ids.
    if (!drag.changed) return out;
    // A region with no rectangle left on the plot is deleted, and the element id is cleared as
    // there is nothing left for it to name.
    if (!sr::shaded_region_rect(drag.plot, drag.working)) {
        out.command = delete_shaded_region_command(document, drag.region_id);
        out.element_id.reset();
        return out;
    }
    // A drag that ends where it began writes nothing to the document.
    if (drag.working == drag.start) return out;
    out.command = update_shaded_region_command(document, drag.region_id, sr::shaded_region_to_json(drag.working));
    return out;
}

}  // namespace kg::addin::overlay
