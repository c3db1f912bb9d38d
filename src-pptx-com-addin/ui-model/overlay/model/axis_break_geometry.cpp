/*
 * Models the breaks of the value axis for editing: where they lie in chart pixels, which values a
 * dragged edge can snap to, and where glyphs and handles are drawn. A geometry is built from the
 * document and the laid-out chart, and the pixel conversions, id lookup and handle layout then
 * work from that snapshot. It holds two lists that need not line up: the breaks the scale draws
 * and the break records read from the document. Positions run along the axis and across it, and
 * are turned into x and y only when points are made.
 */
#include "src-pptx-com-addin/ui-model/overlay/model/axis_break_geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/axis/value_scale.h"
#include "src-pptx-com-addin/ui-model/overlay/model/axis_line_targets.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_geometry.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::overlay {
namespace {

chart::AxisScale axis_break_geometry_scale(double start, double end, const std::vector<chart::AxisBreak>& breaks) {
    chart::AxisScale scale;
    scale.min = start;
    scale.max = end;
    scale.breaks = breaks;
    return scale;
}

// Swaps the two coordinates for a vertical axis, so callers can compute in along and cross terms
// for both orientations.
OverlayPoint axis_break_geometry_point(const AxisBreakGeometry& g, double along, double cross) {
    return g.horizontal ? OverlayPoint{along, cross} : OverlayPoint{cross, along};
}

}  // namespace

// Searches by the record's position in the document array, which differs from its position in
// items once an unreadable entry was skipped.
const AxisBreakItem* axis_break_item(const AxisBreakGeometry& g, std::size_t array_index) {
    for (const AxisBreakItem& item : g.items)
        if (item.array_index == array_index) return &item;
    return nullptr;
}

// Both bounds must be numbers or the entry is rejected; a missing or non-string style falls back
// to "slashPair".
std::optional<AxisBreakItem> read_axis_break(const Json& entry, std::size_t array_index) {
    if (!entry.is_object()) return std::nullopt;
    const auto start = entry.find("domainStart"), end = entry.find("domainEnd");
    if (start == entry.end() || !start->is_number() || end == entry.end() || !end->is_number()) return std::nullopt;
    const auto style = entry.find("style");
    return AxisBreakItem{style != entry.end() && style->is_string() ? style->get<std::string>() : "slashPair",
                         array_index, start->get<double>(), end->get<double>()};
}

AxisBreakGeometry axis_break_geometry(const Json& document, const chart::ChartLayout& layout,
                                      const std::vector<OverlayElement>& elements, double origin_x,
                                      double origin_y, std::vector<AxisBreakItem> items) {
    AxisBreakGeometry g;
    g.side = axis_side_info(document);
    const chart::ValueScale& scale = layout.value_scale;
    g.horizontal = scale.horizontal;
    const chart::Rect plot = layout.plot_frame();
    if (g.horizontal) {
        g.along_origin = plot.x, g.along_length = plot.width;
        // The glyph band covers the plot plus 6 pixels on the axis' side. For a top axis it starts
        // 6 pixels above the plot; otherwise it starts at the plot and runs 6 pixels below.
        g.cross_origin = g.side == "top" ? plot.y - 6 : plot.y;
        g.cross_extent = plot.height + 6;
    } else {
        g.along_origin = plot.y, g.along_length = plot.height;
        g.cross_origin = g.side == "left" ? plot.x - 6 : plot.x;
        g.cross_extent = g.side == "left" || g.side == "right" ? plot.width + 6 : plot.width;
    }
    g.scale_breaks = scale.breaks;
    g.domain_start = scale.min;
    g.domain_end = scale.max;
    g.items = std::move(items);

    // The tolerance is a millionth of the domain, with the domain taken as at least 1: 0 to 500
    // gives 0.0005, and 0 to 0.2 gives 0.000001.
    const double u = std::fmax(std::fabs(g.domain_end - g.domain_start), 1) * 1e-6;
    // Zero is a snap value even when no bar edge lies on it.
    std::vector<double> values{0};
    for (const OverlayElement& e : elements) {
        if (e.kind != 1) continue;
        const double origin = g.horizontal ? origin_x : origin_y;
        const double a = g.horizontal ? e.x : e.y, b = g.horizontal ? e.x + e.width : e.y + e.height;
        for (const double edge : {a, b}) {
            const double px = (edge - origin) / chart::kPointsPerPixel;
            // Vertical offsets are measured from the bottom up, as values grow upward while pixels
            // grow downward. With a plot at y = 10 and 200 high, an edge at pixel 60 has offset
            // 150.
            const double offset = g.horizontal ? px - g.along_origin : g.along_origin + g.along_length - px;
            const double v = break_pixel_to_value(g.domain_start, g.domain_end, g.scale_breaks, offset, g.along_length);
            const bool inside = std::any_of(g.scale_breaks.begin(), g.scale_breaks.end(), [&](const chart::AxisBreak& k) {
                return k.start + u < v && v < k.end - u;
            });
            // Values strictly inside a break are left out; the break's own edges, within the
            // tolerance, remain usable.
            if (!inside) values.push_back(v);
        }
    }
    std::sort(values.begin(), values.end(), TotalOrderLess{});
    // Sorting lets each value be compared with the last kept one alone. At a tolerance of 0.0001,
    // the values 20, 20.00004 and 20.00013 leave 20 and 20.00013.
    for (const double v : values)
        if (g.snap_values.empty() || std::fabs(v - g.snap_values.back()) >= u) g.snap_values.push_back(v);
    // Pixel conversion leaves small errors, so near-whole values are made whole: 19.99995 becomes
    // 20 at a tolerance of 0.0001.
    for (double& v : g.snap_values)
        if (std::fabs(v - std::round(v)) < u) v = std::round(v);
    return g;
}

std::optional<AxisBreakGeometry> axis_break_geometry_from_document(const Json& document,
                                                                   const chart::ChartLayout& layout,
                                                                   const std::vector<OverlayElement>& elements,
                                                                   double origin_x, double origin_y) {
    // The scale must really draw breaks. Past that, an array with no readable entry still gives a
    // geometry, with empty items.
    if (layout.value_scale.breaks.empty()) return std::nullopt;
    const Json* breaks = get_path_value(document, "axes." + axis_side_info(document) + ".breaks");
    if (!breaks || !breaks->is_array()) return std::nullopt;
    return axis_break_geometry(document, layout, elements, origin_x, origin_y, axis_break_records(*breaks));
}

std::vector<AxisBreakItem> axis_break_records(const Json& entries) {
    std::vector<AxisBreakItem> items;
    if (!entries.is_array()) return items;
    // The index i counts skipped entries too, so for one bad entry followed by a good one the
    // single item has array_index 1.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (auto item = read_axis_break(entries[i], i)) items.push_back(std::move(*item));
    return items;
}

double break_value_to_pixel(const AxisBreakGeometry& g, double value) {
    // Both axes of the rectangle carry the same origin and length, so it serves a horizontal and a
    // vertical scale alike.
    const Rect along{g.along_origin, g.along_origin, g.along_length, g.along_length};
    return chart::ValueScale::on_plot(axis_break_geometry_scale(g.domain_start, g.domain_end, g.scale_breaks), along,
                                      g.horizontal)
        .to_pixel(value);
}

// Inverts the scale by piecewise interpolation and clamps to the domain ends. The breaks have to
// be in ascending order, since the stretches are taken from their sequence.
double break_pixel_to_value(double domain_start, double domain_end, const std::vector<chart::AxisBreak>& breaks,
                            double offset, double length) {
    // Offsets along the axis: the scale laid from pixel 0.
    const chart::ValueScale scale =
        chart::ValueScale::on_plot(axis_break_geometry_scale(domain_start, domain_end, breaks), Rect{0, 0, length, 0}, true);
    // The knots alternate, so an even k starts a normal stretch and an odd k starts a break.
    std::vector<double> knots{domain_start};
    for (const chart::AxisBreak& b : breaks) knots.push_back(b.start), knots.push_back(b.end);
    knots.push_back(domain_end);
    std::vector<double> o;
    o.reserve(knots.size());
    for (const double k : knots) o.push_back(scale.to_pixel(k));
    if (offset <= o[0]) return domain_start;
    for (std::size_t k = 0; k + 1 < knots.size(); ++k) {
        // Written as a negation so that a NaN offset passes every stretch and ends at domain_end.
        if (!(offset <= o[k + 1])) continue;
        // Inside a break the nearer edge wins and a tie goes to its end. For a break of 40 to 80
        // drawn from 100 to 110, offset 103 gives 40 and offset 105 gives 80.
        if (k % 2 == 1) return o[k + 1] - offset > offset - o[k] ? knots[k] : knots[k + 1];
        // A stretch of 0 to 40 drawn over 100 pixels turns offset 25 into 10. A stretch without
        // width skips the division and returns its start.
        if (o[k + 1] > o[k]) return knots[k] + (knots[k + 1] - knots[k]) * (offset - o[k]) / (o[k + 1] - o[k]);
        return knots[k];
    }
    return domain_end;
}

// The number in the id counts the drawn breaks, while the result is a position in geometry.items;
// that item's array_index leads back to the document.
std::optional<std::size_t> axis_break_index_of_id(std::string_view id, const AxisBreakGeometry& geometry) {
    constexpr std::string_view kPrefix = "axisBreak-";
    if (!id.starts_with(kPrefix)) return std::nullopt;
    std::string_view digits = id.substr(kPrefix.size());
    // Only the part up to the next dash is read, so "axisBreak-1-x" gives 1; without a dash the
    // whole rest is taken.
    digits = digits.substr(0, digits.find('-'));
    // from_chars accepts no leading plus, so it is removed first.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::uint64_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size() || n >= geometry.scale_breaks.size())
        return std::nullopt;
    const chart::AxisBreak& drawn = geometry.scale_breaks[n];
    const std::vector<AxisBreakItem>& items = geometry.items;
    // An equal start is preferred over all the items before the looser overlap test is tried.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (std::fabs(items[i].domain_start - drawn.start) <= 1e-9) return i;
    // The comparison is strict, so touching ranges do not match: for a drawn break of 20 to 60, an
    // item of 15 to 50 matches and one of 60 to 80 does not.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].domain_start < drawn.end && drawn.start < items[i].domain_end) return i;
    return std::nullopt;
}

// Edits a copy and returns it unchanged when the path or position does not exist. Erasing shifts
// later entries down, so array_index values read earlier no longer fit the result.
Json remove_axis_break(const Json& document, std::string_view side, std::size_t position) {
    Json copy = document;
    Json* breaks = get_path_value(copy, "axes." + std::string(side) + ".breaks");
    if (breaks && breaks->is_array() && position < breaks->size()) breaks->erase(position);
    return copy;
}

std::vector<OverlayPoint> axis_break_glyph(std::string_view style, double c, double b, bool horizontal, double x) {
    std::vector<OverlayPoint> out;
    const auto put = [&](double cross, double along) {
        out.push_back(horizontal ? OverlayPoint{along, cross} : OverlayPoint{cross, along});
    };
    // A slash is one line across the band, leaning 4 pixels along the axis and centred on x.
    if (style == "slashPair") {
        put(c, x + 2);
        put(c + b, x - 2);
        return out;
    }
    // One segment per 2 pixels, at least 20 and at most the cap: an extent of 206 gives 103, and
    // 30 gives 20, if the cap allows.
    const std::size_t n = std::min(saturating_cast<std::size_t>(std::fmax(std::ceil(b / 2), 20)),
                                   kMaxAxisBreakGlyphSegments);
    for (const OverlayPoint& p : break_wave_points(n, c, b, x, 2)) put(p.x, p.y);
    return out;
}

std::optional<AxisBreakHandleLayout> axis_break_handle_layout(const AxisBreakGeometry& g, std::size_t array_index,
                                                              std::optional<std::pair<double, double>> span) {
    const AxisBreakItem* item = axis_break_item(g, array_index);
    if (!item) return std::nullopt;
    // A given span replaces the stored bounds, so handles can be laid out for another range
    // without changing the geometry.
    const auto [start, end] = span.value_or(std::pair{item->domain_start, item->domain_end});
    const double e = break_value_to_pixel(g, start), d = break_value_to_pixel(g, end);
    // On a vertical axis the larger value has the smaller pixel, so start and end swap sides. With
    // start at 150 and end at 90, the handles sit at 152 and 88, each 2 pixels outside the break,
    // at 0.66 and 0.33 of the band.
    const bool ordered = e <= d;
    AxisBreakHandleLayout out;
    out.start_glyph = axis_break_glyph(item->style, g.cross_origin, g.cross_extent, g.horizontal, e);
    out.end_glyph = axis_break_glyph(item->style, g.cross_origin, g.cross_extent, g.horizontal, d);
    out.start_handle = axis_break_geometry_point(g, ordered ? e - 2 : e + 2,
                                                 g.cross_origin + (ordered ? 0.33 : 0.66) * g.cross_extent);
    out.end_handle = axis_break_geometry_point(g, ordered ? d + 2 : d - 2,
                                               g.cross_origin + (ordered ? 0.66 : 0.33) * g.cross_extent);
    out.move_handle = axis_break_geometry_point(g, (e + d) / 2, g.cross_origin + 0.5 * g.cross_extent);
    return out;
}

bool axis_break_items_equal(const std::vector<AxisBreakItem>& a, const std::vector<AxisBreakItem>& b,
                            std::size_t count) {
    // A list shorter than count is unequal, which also keeps the loop in bounds. Items beyond
    // count are ignored.
    if (a.size() < count || b.size() < count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!(a[i].domain_start == b[i].domain_start) || !(a[i].domain_end == b[i].domain_end) ||
            a[i].array_index != b[i].array_index || a[i].style != b[i].style)
            return false;
    return true;
}

// Compares exactly, with no tolerance. The item counts are checked first because
// axis_break_items_equal looks only at the first count items.
bool axis_break_geometries_equal(const AxisBreakGeometry& a, const AxisBreakGeometry& b) {
    return a.side == b.side && a.along_origin == b.along_origin && a.along_length == b.along_length &&
           a.cross_origin == b.cross_origin && a.cross_extent == b.cross_extent &&
           a.domain_start == b.domain_start && a.domain_end == b.domain_end && a.horizontal == b.horizontal &&
           a.scale_breaks == b.scale_breaks && a.items.size() == b.items.size() &&
           axis_break_items_equal(a.items, b.items, a.items.size()) && a.snap_values == b.snap_values;
}

}  // namespace kg::addin::overlay
