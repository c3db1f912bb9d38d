/*
 * Reduces a drawing element to the geometry used for hitting and outlining it. Paths are flattened
 * into points, either as one run for hit lines or split by sub-path for outlines, with curves
 * sampled by the shared append_curve. Both element_hit_line and element_outline use
 * element_rule_line for thin straight elements. The result of element_outline then goes to
 * outline_style, which also handles elements that have no outline shape.
 */
#include "src-pptx-com-addin/ui-model/overlay/view/element_shapes.h"

#include <cmath>
#include <limits>

#include "src-pptx-com-addin/engine/shaded_regions/shaded_region.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_geometry.h"

namespace kg::addin::overlay {

using chart::DrawElement;
using chart::PathVerb;

namespace {

// Marks the separator points in a hit line. NaN compares unequal even to itself, so a separator
// has to be detected with isnan and not with ==.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A fill, even beside a stroke, disqualifies an element, since it then has an area to hit and not
// just a line.
bool stroke_only(const DrawElement& e) { return e.stroke.has_value() && !e.fill.has_value(); }
bool near_zero(double v) { return std::fabs(v) < 1e-6; }

// The 8 points of a quadratic curve from s through c to end, t = 1/8 … 1.
void append_curve(Polyline& out, OverlayPoint s, OverlayPoint c, OverlayPoint end) {
    // Starts at 1 because the start point is normally in the list already. The count of 8 must
    // agree with subpath_start_indices, or separators land inside a curve. For s (0, 0), c (4, 8)
    // and end (8, 0), k = 4 gives (4, 4).
    for (int k = 1; k <= 8; ++k) {
        const double t = k / 8.0, u = 1 - t;
        out.push_back({u * u * s.x + 2 * u * t * c.x + t * t * end.x, u * u * s.y + 2 * u * t * c.y + t * t * end.y});
    }
}

// Sub-paths of a path: a move starts one; a line or curve with none yet
// starts one (a curve at its own end point).
std::vector<Polyline> subpaths_of(const std::vector<chart::PathCommand>& path, double dx, double dy) {
    std::vector<Polyline> out;
    for (const chart::PathCommand& c : path) {
        switch (c.verb) {
            case PathVerb::MoveTo: out.push_back({{c.a + dx, c.b + dy}}); break;
            case PathVerb::LineTo:
                if (out.empty()) out.emplace_back();
                out.back().push_back({c.a + dx, c.b + dy});
                break;
            case PathVerb::QuadTo: {
                const OverlayPoint end{c.c + dx, c.d + dy};
                // Without a current point the end doubles as the start, so the sub-path holds nine
                // points: the end, then the eight samples.
                if (out.empty()) out.push_back({end});
                if (out.back().empty()) out.back().push_back(end);
                const OverlayPoint start = out.back().back();
                append_curve(out.back(), start, {c.a + dx, c.b + dy}, end);
                break;
            }
            default: break;
        }
    }
    // A sub-path of fewer than two points, such as a lone move, has no segment to draw. A path
    // made only of those leaves the list empty, which element_outline turns into no outline.
    std::erase_if(out, [](const Polyline& p) { return p.size() < 2; });
    return out;
}

}  // namespace

std::string_view outline_style_name(OutlineStyle style) {
    switch (style) {
        case OutlineStyle::Inward: return "Inward";
        case OutlineStyle::Line: return "Line";
        case OutlineStyle::LabelRect: return "LabelRect";
        case OutlineStyle::Border: return "Border";
    }
    return "Border";
}

// An element without a path gives none, whereas an empty path gives an empty list. Sub-paths run
// on without a gap, so a caller that needs the breaks has to add them from subpath_start_indices.
std::optional<Polyline> flatten_element_path(const DrawElement& e, double dx, double dy) {
    if (!e.path) return std::nullopt;
    Polyline out;
    for (const chart::PathCommand& c : *e.path) {
        switch (c.verb) {
            case PathVerb::MoveTo:
            case PathVerb::LineTo: out.push_back({c.a + dx, c.b + dy}); break;
            case PathVerb::QuadTo: {
                const OverlayPoint end{c.c + dx, c.d + dy};
                // A leading curve uses its end as the start but still adds exactly eight points,
                // which keeps the indices of subpath_start_indices valid.
                append_curve(out, out.empty() ? end : out.back(), {c.a + dx, c.b + dy}, end);
                break;
            }
            default: break;
        }
    }
    return out;
}

std::optional<Polyline> element_rule_line(const DrawElement& e, double dx, double dy) {
    const double w = e.width, h = e.height;
    // Axis lines and gridlines qualify whatever their size; other elements need a stroke, no fill
    // and one side below 1e-6.
    const bool qualifies = e.id.starts_with("axisLine-") || e.kind == chart::ElementKind::Gridline ||
                           (stroke_only(e) && (near_zero(w) || near_zero(h)));
    if (!qualifies || e.path) return std::nullopt;
    const double x = e.x + dx, y = e.y + dy;
    // The longer side sets the direction, and equal sides count as horizontal. From (10, 20) a
    // size of 100 × 0 gives a line to (110, 20), and 0 × 50 one to (10, 70). The magnitudes are
    // compared so that a negative extent still picks the right direction.
    if (std::fabs(w) >= std::fabs(h)) return Polyline{{x, y + h / 2}, {x + w, y + h / 2}};
    return Polyline{{x + w / 2, y}, {x + w / 2, y + h}};
}

std::optional<HitLine> element_hit_line(const DrawElement& e, double dx, double dy) {
    HitLine hit;
    // Half of the stroke width plus 1.5, but at least 2: a width of 1 gives 1.25 and is raised to
    // 2, while 4 gives 2.75.
    hit.tolerance = e.stroke_width ? std::fmax((*e.stroke_width + 1.5) * 0.5, 2.0) : 2.0;
    const bool connector = e.key && e.key->size() >= 20 && e.key->starts_with("waterfall-connector-");
    // A connector that yields no rule line, for instance because it has a path, still goes through
    // the tests below.
    std::optional<Polyline> rule = connector ? element_rule_line(e, dx, dy) : std::nullopt;
    if (rule) {
        hit.points = std::move(*rule);
    } else if (e.kind == chart::ElementKind::Line && (e.id.starts_with("line-") || e.id.starts_with("areaLine-"))) {
        auto flat = flatten_element_path(e, dx, dy);
        if (!flat) return std::nullopt;
        hit.points = std::move(*flat);
    } else if (e.kind == chart::ElementKind::Annotation && e.path && stroke_only(e)) {
        // Flattening gives none only without a path, and the condition has just ruled that out, so
        // the result can be dereferenced.
        hit.points = *flatten_element_path(e, dx, dy);
        // A separator where each later sub-path begins.
        const std::vector<std::size_t> starts = subpath_start_indices(*e.path);
        // Going from the last start to the first keeps the remaining indices valid, since an
        // insertion shifts only what follows it. Move, line, move, line has the start 2 and
        // becomes p0, p1, NaN, p2, p3.
        for (auto it = starts.rbegin(); it != starts.rend(); ++it)
            if (*it <= hit.points.size())
                hit.points.insert(hit.points.begin() + static_cast<std::ptrdiff_t>(*it), OverlayPoint{kNaN, kNaN});
    } else {
        return std::nullopt;
    }
    if (hit.points.size() < 2) return std::nullopt;
    return hit;
}

// The first match wins: rule line, then path, then rounded corners. None means the element has
// only its plain box, and outline_style picks a style for that.
std::optional<ElementOutline> element_outline(const DrawElement& e, double dx, double dy) {
    if (auto rule = element_rule_line(e, dx, dy)) {
        ElementOutline o;
        o.form = ElementOutline::Form::Polylines;
        o.subpaths.push_back(std::move(*rule));
        o.line_width = e.stroke_width.value_or(0.75);
        return o;
    }
    // The spare path takes precedence over the drawn one when both are present, for the points as
    // well as for the closed test.
    const auto& path = e.spare_path ? e.spare_path : e.path;
    if (path) {
        ElementOutline o;
        o.subpaths = subpaths_of(*path, dx, dy);
        if (o.subpaths.empty()) return std::nullopt;
        bool closed = false;
        // One close anywhere makes every sub-path a polygon; the form is chosen for the whole
        // element, not per sub-path.
        for (const chart::PathCommand& c : *path) closed = closed || c.verb == PathVerb::Close;
        if (e.fill || closed) {
            o.form = ElementOutline::Form::Polygons;
        } else {
            o.form = ElementOutline::Form::Polylines;
            o.line_width = e.stroke_width.value_or(1.5);
        }
        return o;
    }
    if (e.corner_radius && *e.corner_radius > 0) {
        ElementOutline o;
        o.form = ElementOutline::Form::RoundedBox;
        o.corner_radius = *e.corner_radius;
        return o;
    }
    return std::nullopt;
}

// The shaded-region test comes first, so such an id gives Inward whatever its form or kind. After
// that the outline's form decides, and the kind and id alone count only when there is no outline.
OutlineStyle outline_style(const std::optional<ElementOutline>& outline, std::uint8_t kind_code, std::string_view id) {
    if (chart::shaded_regions::parse_shaded_region_element_id(id)) return OutlineStyle::Inward;
    const bool connector = id.size() >= 19 && id.starts_with("waterfallConnector-");
    if (outline) {
        switch (outline->form) {
            case ElementOutline::Form::Polygons:
                return kind_code == 13 || connector ? OutlineStyle::Line : OutlineStyle::Inward;
            case ElementOutline::Form::Polylines: return OutlineStyle::Line;
            case ElementOutline::Form::RoundedBox: return OutlineStyle::Inward;
        }
    }
    // These two kinds are tested before the connector prefix, so an id starting with
    // waterfallConnector- still gives Inward for kind 1, but LabelRect for kind 4.
    if (kind_code == 1 || kind_code == 15) return OutlineStyle::Inward;
    return kind_code == 13 || connector ? OutlineStyle::LabelRect : OutlineStyle::Border;
}

}  // namespace kg::addin::overlay
