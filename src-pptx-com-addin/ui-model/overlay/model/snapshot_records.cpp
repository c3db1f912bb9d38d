/*
 * Builds the JSON records that describe handles, outlines and selections in a snapshot of the
 * overlay. Points are mapped to window pixels by a scale and an origin, and numbers pass through
 * small converters that turn non-finite values into null or round to whole pixels. A handle record
 * starts with members common to all kinds and then gains those of its target type. An outline
 * record starts as a plain box and is refined when the element has a shape of its own.
 */
#include "src-pptx-com-addin/ui-model/overlay/model/snapshot_records.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <type_traits>
#include <variant>

#include "base/numbers.h"

namespace kg::addin::overlay {

namespace {

// These kinds get smaller default extents in handle_half_extents. The names must match the arrow
// names in handle_kind_name, or a renamed kind would silently take the larger size.
bool is_arrow_kind(std::string_view kind) {
    for (std::string_view k : {"arrow_end", "level_arrow_anchor", "level_arrow_spine", "difference_connector",
                               "difference_label", "cagr_end", "cagr_both"})
        if (kind == k) return true;
    return false;
}

}  // namespace

Json snapshot_number(double v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }
// Narrowing to float happens in the argument, so the JSON shows the float's value: 0.1 is written
// as about 0.10000000149.
Json snapshot_single(float v) { return snapshot_number(double(v)); }
std::int64_t snapshot_round(double v) { return saturating_cast<std::int64_t>(std::round(v)); }
std::int64_t snapshot_floor(double v) { return saturating_cast<std::int64_t>(std::floor(v)); }
std::int64_t snapshot_ceil(double v) { return saturating_cast<std::int64_t>(std::ceil(v)); }

// Right and bottom are mapped from the far edge itself. With x = 10, width = 20, scale 2 and
// origin 5, left is 25 and right is 65. The values keep their fractions, unlike the integer
// rectangles of the handle records.
Json rectangle_object(const PixelMapping& m, double x, double y, double width, double height) {
    return Json{{"left", snapshot_single(float(x * m.scale_x + m.origin_x))},
                {"top", snapshot_single(float(y * m.scale_y + m.origin_y))},
                {"right", snapshot_single(float((x + width) * m.scale_x + m.origin_x))},
                {"bottom", snapshot_single(float((y + height) * m.scale_y + m.origin_y))}};
}

Json frame_object(double x, double y, double width, double height) {
    return Json{{"left", snapshot_number(x)},
                {"top", snapshot_number(y)},
                {"width", snapshot_number(width)},
                {"height", snapshot_number(height)}};
}

// The second value is filled only for an axis and the third only for a series or the totals, whose
// key is the text "total" in place of a number.
SelectionTargetKeys selection_target_keys(const ElementSelection& t) {
    using F = ElementSelection::Form;
    switch (t.form) {
        case F::Series: return {"series", nullptr, Json(std::uint64_t(t.series))};
        case F::Totals: return {"series", nullptr, "total"};
        case F::Axis: return {"axis", t.text, nullptr};
        case F::List: return {"many", nullptr, nullptr};
        case F::Element:
            // Tested before the general element case, so bars and the plot area get names of their
            // own while other ids fall through to "element".
            if (t.text.size() > 7 && t.text.starts_with("segment-")) return {"segment", nullptr, nullptr};
            if (t.text == "plotArea") return {"plot-area", nullptr, nullptr};
            return {"element", nullptr, nullptr};
    }
    return {"element", nullptr, nullptr};
}

namespace {

Json part_of(const ElementSelection& t) {
    using F = ElementSelection::Form;
    switch (t.form) {
        case F::Series: return std::uint64_t(t.series);
        case F::Totals: return "total";
        case F::Element: return t.text;
        case F::Axis: return "axis-" + t.text;
        // A list nested inside a list has no single part and ends up as null.
        case F::List: break;
    }
    return nullptr;
}

}  // namespace

// The result is an array in each case: one entry for a single selection, one per member for a list
// and none for an empty list.
Json selection_parts(const ElementSelection& t) {
    Json out = Json::array();
    if (t.form == ElementSelection::Form::List)
        for (const ElementSelection& e : t.entries) out.push_back(part_of(e));
    else
        out.push_back(part_of(t));
    return out;
}

// Boxes follow the order of the elements, not of the keys. A key without an element adds nothing,
// and a key given twice does not repeat the box.
Json element_boxes(const std::vector<OverlayElement>& elements, const std::vector<std::string>& keys,
                   const PixelMapping& m) {
    Json out = Json::array();
    for (const OverlayElement& e : elements) {
        if (std::find(keys.begin(), keys.end(), e.id) == keys.end()) continue;
        Json box = rectangle_object(m, e.x, e.y, e.width, e.height);
        box["key"] = e.id;
        out.push_back(std::move(box));
    }
    return out;
}

// Half the width and height of a handle in pixels, including a margin of 2 pixels at 96 dpi. At
// 144 dpi s is 1.5, so without a nominal size an arrow kind gets 4 * 1.5 + 3 = 9 and another kind
// 4 * 2.25 + 3 = 12.
HalfExtents handle_half_extents(std::string_view kind, std::optional<std::pair<double, double>> nominal, double dpi) {
    const double s = std::max(dpi, 96.0) / 96.0;
    if (!nominal) {
        const double r = is_arrow_kind(kind) ? s : 1.5 * s;
        return {4 * r + 2 * s, 4 * r + 2 * s};
    }
    const double k = kind == "axis_tick_interval" || kind == "axis_bounds" ? 1.25 : 1.5;
    // A nominal size is a full width and height, hence the halving. At 96 dpi a 10 by 6
    // axis_bounds glyph gives 1.25 * 5 + 2 = 8.25 and 1.25 * 3 + 2 = 5.75.
    return {k * s * nominal->first / 2 + 2 * s, k * s * nominal->second / 2 + 2 * s};
}

Json box_outline_record(const std::vector<OverlayElement>& elements, std::string_view key, std::string_view for_what,
                        const PixelMapping& m) {
    // All members are present from the start, so a key that no element has still yields a full
    // record, with class and box_px left null.
    Json out{{"key", std::string(key)}, {"for", std::string(for_what)}, {"shape", "box"},
             {"points_px", Json::array()}, {"class", nullptr}, {"box_px", nullptr}};
    for (const OverlayElement& e : elements) {
        if (e.id != key) continue;
        out["class"] = std::string(outline_style_name(outline_style(std::nullopt, e.kind, e.id)));
        const Json r = rectangle_object(m, e.x, e.y, e.width, e.height);
        // An array in the order left, top, right, bottom, unlike the named members used for
        // rectangles elsewhere. Coordinates that are not finite stay null here.
        out["box_px"] = Json::array({r["left"], r["top"], r["right"], r["bottom"]});
        break;
    }
    return out;
}

}  // namespace kg::addin::overlay

namespace kg::addin::overlay {

// The case numbers are the positions of the alternatives in HandleTarget, so reordering the
// variant changes these names without a compile error. The arrow and pie arrays depend in the same
// way on the numeric codes of handle and shape, and a code past the end takes the first name.
std::string_view handle_kind_name(const HandleTarget& t) {
    static constexpr std::string_view kArrows[] = {"arrow_end",        "level_arrow_anchor", "level_arrow_spine",
                                                   "difference_connector", "difference_label", "cagr_end",
                                                   "cagr_both"};
    static constexpr std::string_view kPie[] = {"pie_inner_radius", "pie_outer_radius", "pie_explode"};
    switch (t.index()) {
        case 0: return "bar_gap";
        case 1: return "axis_tick_interval";
        case 2: return "axis_bounds";
        case 3: return "legend_dock";
        case 4: return "label_placement";
        case 5: return "docked_spacing";
        case 6: return "bar_corner_radius";
        case 7: {
            const std::uint8_t h = std::get<7>(t).handle;
            return h < std::size(kArrows) ? kArrows[h] : kArrows[0];
        }
        case 8: {
            const std::uint8_t shape = std::get<8>(t).shape;
            return shape < std::size(kPie) ? kPie[shape] : kPie[0];
        }
        case 9: return "scatter_resize";
        case 10: return "pie_label_placement";
        case 11: return "text_box_move";
        case 12: return "text_box_width";
        case 13: return std::get<13>(t).label ? "level_line_label" : "level_line";
        case 14: return "axis_break_edge";
        case 15: return "axis_break_move";
        default: return "shaded_region";
    }
}

namespace {

Json integer_rect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    return Json{{"left", left}, {"top", top}, {"right", right}, {"bottom", bottom}};
}

// A target box (points) as the record's `rect_px` and `rect_pt`.
void put_target_box(Json& out, const OverlayView& v, const chart::Rect& b) {
    // The near edges round down and the far edges up, so with positive scales the whole-pixel box
    // covers the exact one: edges at 10.4 and 20.2 become 10 and 21.
    out["rect_px"] = integer_rect(snapshot_floor(b.x * v.per_point_x + v.origin_x),
                                  snapshot_floor(b.y * v.per_point_y + v.origin_y),
                                  snapshot_ceil(v.origin_x + v.per_point_x * (b.x + b.width)),
                                  snapshot_ceil(v.origin_y + v.per_point_y * (b.y + b.height)));
    out["rect_pt"] = frame_object(b.x, b.y, b.width, b.height);
}

// A break's id as a number when it is one.
Json break_key(const std::string& id) {
    // The JSON type depends on the text: an id that parses as an unsigned number is written as a
    // number, and other ids stay strings.
    if (const auto n = parse_u32_text(id)) return std::uint64_t(*n);
    return id;
}

// The first segment of a series (bars are "segment-<category>-<series>").
Json series_segment(const OverlayModel& model, std::uint32_t series) {
    // Model order decides which segment stands for the series. Both tests are needed, since an
    // element that is no bar may carry the same series index.
    for (const OverlayElement& e : model.elements)
        if (e.id.starts_with("segment-") && e.series_index == series) return e.id;
    return nullptr;
}

// The element one of whose box corners is the handle's point.
Json element_at_corner(const OverlayModel& model, OverlayPoint at) {
    // The tolerance absorbs rounding from adding the width or height. x and y are matched
    // separately, so each of the four corners qualifies, and the first element in model order wins
    // where corners meet.
    const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-6; };
    for (const OverlayElement& e : model.elements) {
        const bool x = near(at.x, e.x) || near(at.x, e.x + e.width);
        const bool y = near(at.y, e.y) || near(at.y, e.y + e.height);
        if (x && y) return e.id;
    }
    return nullptr;
}

// A custom interval goes before the preferred one. Null means that the axis has no handle
// information or that neither interval is set.
Json tick_interval(const OverlayModel& model, bool secondary) {
    const std::optional<AxisHandleInfo>& info = secondary ? model.secondary_axis_handles : model.primary_axis_handles;
    if (!info) return nullptr;
    if (info->custom_interval) return snapshot_number(*info->custom_interval);
    if (info->preferred_interval) return snapshot_number(*info->preferred_interval);
    return nullptr;
}

}  // namespace

// Empty for targets without a side. A shaded region's part is returned here too, although
// handle_record writes it under "part" and not "side".
std::string handle_side(const HandleTarget& t) {
    if (const auto* g = std::get_if<BarGapTarget>(&t)) return g->side;
    if (const auto* b = std::get_if<AxisBoundTarget>(&t)) return b->is_max ? "max" : "min";
    if (const auto* sp = std::get_if<SpacingTarget>(&t)) return sp->side;
    if (const auto* w = std::get_if<TextBoxWidthTarget>(&t)) return w->left ? "left" : "right";
    if (const auto* e = std::get_if<AxisBreakEdgeTarget>(&t)) return e->end ? "end" : "start";
    if (const auto* r = std::get_if<ShadedRegionTarget>(&t)) return r->part;
    return {};
}

// A corner radius target answers with its index and a bar gap target with its series, the same
// values handle_record writes as "column".
std::optional<std::uint32_t> handle_column(const HandleTarget& t) {
    if (const auto* g = std::get_if<BarGapTarget>(&t)) return g->series;
    if (const auto* r = std::get_if<CornerRadiusTarget>(&t)) return r->index;
    return std::nullopt;
}

// The size is worked out in pixels around the mapped anchor and then divided by the view's scale
// for the box in points, so a handle keeps its pixel size at any zoom.
Json handle_record(const HandleTarget& t, const OverlayView& view, const OverlayModel& model) {
    static constexpr const char* kSides[] = {"left", "right", "top", "bottom"};
    const std::string_view kind = handle_kind_name(t);
    const OverlayPoint anchor = target_anchor_point(t);
    const OverlayPoint c = view.to_px(anchor);
    std::optional<std::pair<double, double>> nominal;
    // Without a glyph size nominal stays empty, and handle_half_extents falls back to the default
    // for the kind.
    if (const std::optional<chart::Size> size = target_glyph_size(t)) nominal = std::pair{size->width, size->height};
    const HalfExtents h = handle_half_extents(kind, nominal, view.dpi);
    // With a centre at 100.5 and hx = 8, the pixel box runs from 92 to 109 while the centre rounds
    // to 101. At 2 pixels per point the box in points is 8 wide, taken from the unrounded values.
    // A scale of zero makes the quotients non-finite, and frame_object writes those as null.
    Json out{{"kind", std::string(kind)},
             {"center_px", Json{{"x", snapshot_round(c.x)}, {"y", snapshot_round(c.y)}}},
             {"rect_px", integer_rect(snapshot_floor(c.x - h.hx), snapshot_floor(c.y - h.hy),
                                      snapshot_ceil(c.x + h.hx), snapshot_ceil(c.y + h.hy))},
             {"rect_pt", frame_object(anchor.x - h.hx / view.per_point_x, anchor.y - h.hy / view.per_point_y,
                                      2 * h.hx / view.per_point_x, 2 * h.hy / view.per_point_y)}};
    // The branches are chosen at compile time for each alternative. A target type without a branch
    // still compiles and gets only the common members, so a new type needs its own branch here.
    std::visit(
        [&](const auto& target) {
            using T = std::decay_t<decltype(target)>;
            if constexpr (std::is_same_v<T, BarGapTarget>) {
                // An unknown side gives the array's length, 4, and the check below then writes the
                // target's own text instead of reading past the end.
                const auto code = std::find(std::begin(kSides), std::end(kSides), target.side) - std::begin(kSides);
                out["side"] = code < 4 ? Json(kSides[code]) : Json(target.side);
                out["column"] = target.series;
                out["element_key"] = series_segment(model, target.series);
            } else if constexpr (std::is_same_v<T, TickIntervalTarget>) {
                out["interval"] = tick_interval(model, target.secondary);
            } else if constexpr (std::is_same_v<T, AxisBoundTarget>) {
                out["side"] = target.is_max ? "max" : "min";
            } else if constexpr (std::is_same_v<T, LegendTarget>) {
                // Replaces the rect_px and rect_pt set above: for a legend or a label the record
                // shows the target's box, not the area around the handle. The centre stays that of
                // the handle.
                put_target_box(out, view, target.box);
            } else if constexpr (std::is_same_v<T, LabelTarget>) {
                out["element_key"] = target.element_id;
                put_target_box(out, view, target.box);
            } else if constexpr (std::is_same_v<T, SpacingTarget>) {
                out["element"] = target.element_id;
                out["side"] = target.side;
                // The band is added under its own name, so the handle's own rectangles are kept.
                out["band_pt"] = frame_object(target.band.x, target.band.y, target.band.width, target.band.height);
            } else if constexpr (std::is_same_v<T, CornerRadiusTarget>) {
                out["column"] = target.index;
                out["dir"] = Json{{"x", snapshot_number(target.dx)}, {"y", snapshot_number(target.dy)}};
            } else if constexpr (std::is_same_v<T, AnnotationTarget>) {
                out["arrow_id"] = target.element_id;
            } else if constexpr (std::is_same_v<T, PieTarget> || std::is_same_v<T, PieLabelTarget>) {
                out["slice"] = target.index;
            } else if constexpr (std::is_same_v<T, ScatterSizeTarget>) {
                // The target holds only a point, so the element is found again by comparing that
                // point with the corners of the model's boxes.
                out["element_key"] = element_at_corner(model, target.at);
            } else if constexpr (std::is_same_v<T, TextBoxMoveTarget>) {
                out["text_box"] = target.box_id;
            } else if constexpr (std::is_same_v<T, TextBoxWidthTarget>) {
                out["text_box"] = target.box_id;
                out["side"] = target.left ? "left" : "right";
            } else if constexpr (std::is_same_v<T, LevelLineTarget>) {
                out["level_line"] = target.line_id;
            } else if constexpr (std::is_same_v<T, AxisBreakEdgeTarget>) {
                out["break"] = break_key(target.break_id);
                out["side"] = target.end ? "end" : "start";
            } else if constexpr (std::is_same_v<T, AxisBreakMoveTarget>) {
                out["break"] = break_key(target.break_id);
            } else if constexpr (std::is_same_v<T, ShadedRegionTarget>) {
                out["shaded_region"] = target.region_id;
                out["part"] = target.part;
            }
        },
        t);
    return out;
}

// The box record supplies the defaults, and only class, shape and points_px are overwritten, so
// box_px remains the element's plain box even when a closer outline is known.
Json outline_record(const OverlayModel& model, const std::vector<OverlayElement>& elements, std::string_view key,
                    std::string_view for_what, const PixelMapping& m) {
    Json out = box_outline_record(elements, key, for_what, m);
    const OverlayElement* element = nullptr;
    for (const OverlayElement& e : elements)
        if (e.id == key) {
            // Stops at the first match as box_outline_record does, so that box, class and shape
            // describe the same element when ids repeat.
            element = &e;
            break;
        }
    // The model's outline of the element, else its own polygon or line.
    std::optional<ElementOutline> shape;
    // The map is asked by key alone, so a shape can be found without an element; points are then
    // written while class and box_px stay null. Among the element's own shapes a polygon goes
    // before a line, and hit_line before leader_line.
    if (const auto it = model.hit_shapes.find(std::string(key)); it != model.hit_shapes.end()) shape = it->second;
    else if (element && element->hit_polygon) shape = ElementOutline{ElementOutline::Form::Polygons, {*element->hit_polygon}};
    else if (element && (element->hit_line || element->leader_line))
        shape = ElementOutline{ElementOutline::Form::Polylines, {element->hit_line ? *element->hit_line : *element->leader_line}};
    // Worked out again because the box record chose the style without a shape, and the shape is
    // one of the inputs of that choice.
    if (element) out["class"] = std::string(outline_style_name(outline_style(shape, element->kind, element->id)));
    // With no shape the record stays a "box" with an empty points_px.
    if (!shape) return out;
    if (shape->form == ElementOutline::Form::RoundedBox) {
        // A rounded box carries no points, so a reader has to take its extent from box_px.
        out["shape"] = "round";
        return out;
    }
    out["shape"] = shape->form == ElementOutline::Form::Polygons ? "closed" : "open";
    Json paths = Json::array();
    for (const Polyline& line : shape->subpaths) {
        Json path = Json::array();
        for (const OverlayPoint& p : line) {
            // A NaN point separates two runs of one line.
            if (std::isnan(p.x) || std::isnan(p.y)) {
                // The empty check keeps leading, trailing or doubled separators from adding empty
                // paths. The points a, b, NaN, c give two paths, one with a and b and one with c.
                if (!path.empty()) paths.push_back(std::move(path));
                // The path was moved from, so it has to be set to a fresh array before more points
                // are added.
                path = Json::array();
                continue;
            }
            // Points are rounded to the nearest whole pixel, whereas box_px keeps fractions, so
            // the two can differ by up to half a pixel.
            path.push_back(Json::array({snapshot_round(p.x * m.scale_x + m.origin_x),
                                        snapshot_round(p.y * m.scale_y + m.origin_y)}));
        }
        // The last run has no separator after it and is added here.
        if (!path.empty()) paths.push_back(std::move(path));
    }
    out["points_px"] = std::move(paths);
    return out;
}

}  // namespace kg::addin::overlay
