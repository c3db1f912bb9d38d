/*
 * Builds the JSON records and numbers that describe the overlay's state: boxes in pixels, the
 * parts of a selection, and outlines. Boxes go through a PixelMapping, and numbers pass through
 * snapshot_number so that the records hold only finite values or null. The functions keep no state
 * and can be called in any order.
 */
#include "src-pptx-com-addin/ui-model/overlay/snapshot_records.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kg::addin::overlay {

namespace {

// Converting a double outside the 64-bit range is undefined in C++, so such values are clamped
// first and NaN becomes 0. The upper test uses >= because 2^63 is one past the largest integer,
// while -2^63 itself still fits.
std::int64_t saturate(double v) {
    if (std::isnan(v)) return 0;
    constexpr double two63 = 9223372036854775808.0;
    if (v >= two63) return std::numeric_limits<std::int64_t>::max();
    if (v < -two63) return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(v);
}

bool is_arrow_kind(std::string_view kind) {
    for (std::string_view k : {"arrow_end", "level_arrow_anchor", "level_arrow_spine", "difference_connector",
                               "difference_label", "cagr_end", "cagr_both"})
        if (kind == k) return true;
    return false;
}

}  // namespace

// JSON has no form for NaN or infinity, so both are written as null.
Json snapshot_number(double v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }
Json snapshot_single(float v) { return snapshot_number(double(v)); }
std::int64_t snapshot_round(double v) { return saturate(std::round(v)); }
std::int64_t snapshot_floor(double v) { return saturate(std::floor(v)); }
std::int64_t snapshot_ceil(double v) { return saturate(std::ceil(v)); }

// Each edge is mapped in double and only then narrowed to float. With scale 2 and origin 10, x 5
// and width 20 give left 20 and right 60.
Json rectangle_object(const PixelMapping& m, double x, double y, double width, double height) {
    return Json{{"left", snapshot_single(float(x * m.scale_x + m.origin_x))},
                {"top", snapshot_single(float(y * m.scale_y + m.origin_y))},
                {"right", snapshot_single(float((x + width) * m.scale_x + m.origin_x))},
                {"bottom", snapshot_single(float((y + height) * m.scale_y + m.origin_y))}};
}

// Takes no mapping: the values stay in the caller's units, with a size instead of right and bottom
// edges.
Json frame_object(double x, double y, double width, double height) {
    return Json{{"left", snapshot_number(x)},
                {"top", snapshot_number(y)},
                {"width", snapshot_number(width)},
                {"height", snapshot_number(height)}};
}

SelectionTargetKeys selection_target_keys(const ElementSelection& t) {
    using F = ElementSelection::Form;
    switch (t.form) {
        case F::Series: return {"series", nullptr, Json(std::uint64_t(t.series))};
        case F::Totals: return {"series", nullptr, "total"};
        case F::Axis: return {"axis", t.text, nullptr};
        case F::List: return {"many", nullptr, nullptr};
        case F::Element:
            // Only the kind is reported for a segment; which segment it is comes from
            // selection_parts, which keeps the whole id.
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
        // A list inside a list is not opened; it becomes null, so the output keeps one entry for
        // each entry of the outer list.
        case F::List: break;
    }
    return nullptr;
}

}  // namespace

Json selection_parts(const ElementSelection& t) {
    Json out = Json::array();
    if (t.form == ElementSelection::Form::List)
        for (const ElementSelection& e : t.entries) out.push_back(part_of(e));
    else
        out.push_back(part_of(t));
    return out;
}

// The boxes follow the order of the elements, not of the keys. A key without an element gives no
// box, and a key listed twice gives no second one.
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

// Below 96 DPI the scale stays 1. Without a nominal size at 96 DPI, an arrow kind gets 4 × 1 + 2 =
// 6 and another kind 4 × 1.5 + 2 = 8. A nominal 10 by 10 gives 9.5, or 8.25 for the two axis
// kinds.
HalfExtents handle_half_extents(std::string_view kind, std::optional<std::pair<double, double>> nominal, double dpi) {
    const double s = std::max(dpi, 96.0) / 96.0;
    if (!nominal) {
        const double r = is_arrow_kind(kind) ? s : 1.5 * s;
        return {4 * r + 2 * s, 4 * r + 2 * s};
    }
    const double k = kind == "axis_tick_interval" || kind == "axis_bounds" ? 1.25 : 1.5;
    return {k * s * nominal->first / 2 + 2 * s, k * s * nominal->second / 2 + 2 * s};
}

// Only the first element with the key is used. When there is none, the record is still returned,
// with null class and box, so callers must expect nulls.
Json box_outline_record(const std::vector<OverlayElement>& elements, std::string_view key, std::string_view for_what,
                        const PixelMapping& m) {
    Json out{{"key", std::string(key)}, {"for", std::string(for_what)}, {"shape", "box"},
             {"points_px", Json::array()}, {"class", nullptr}, {"box_px", nullptr}};
    for (const OverlayElement& e : elements) {
        if (e.id != key) continue;
        out["class"] = std::string(outline_style_name(outline_style(std::nullopt, e.kind, e.id)));
        const Json r = rectangle_object(m, e.x, e.y, e.width, e.height);
        out["box_px"] = Json::array({r["left"], r["top"], r["right"], r["bottom"]});
        break;
    }
    return out;
}

}  // namespace kg::addin::overlay
