/*
 * Carries a level-line drag from press to release and checks the related single writes. The
 * context is copied out of the layout once, each pointer move changes only the drag's `current`,
 * and at the end `start` and `current` are compared to decide whether a write is due. The drag
 * functions never touch the document; they return writes for the caller to apply. Only the two
 * guarded setters change it, and they do so after every check has passed. The remaining functions
 * recognise element ids and paths by their text alone.
 */
#include "src-pptx-com-addin/ui-model/overlay/writes/level_line_edits.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "src-pptx-com-addin/engine/axis/value_scale.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_placement.h"

namespace kg::addin::overlay {

namespace {

constexpr std::string_view kLevelLinesPrefix = "annotations.levelLines.";
constexpr std::string_view kLabelPlaceSuffix = ".labelPositionIndex";
constexpr std::string_view kElementPrefix = "annotation-hll-";

// Tests every step for an object, so a malformed document gives null instead of an exception. The
// pointer refers into `document` and holds only while that part of it stays unchanged.
const Json* level_line_object(const Json& document, std::string_view key) {
    if (!document.is_object()) return nullptr;
    const auto a = document.find("annotations");
    if (a == document.end() || !a->is_object()) return nullptr;
    const auto lines = a->find("levelLines");
    if (lines == a->end() || !lines->is_object()) return nullptr;
    const auto line = lines->find(std::string(key));
    if (line == lines->end() || !line->is_object()) return nullptr;
    return &*line;
}

// The label place nearest the coordinate; the outer places take everything
// beyond the midpoint to their inner neighbours' extremes.
std::size_t label_place_index(const std::vector<double>& p, double c) {
    const std::size_t n = p.size();
    // With places 0, 10, 20, 30 the inner extremes are 10 and 20, so 25 and above picks index 3,
    // and 5 and below picks index 0. The loops use the inner extremes because the places need not
    // be in rising order.
    if (n >= 3) {
        double inner_max = p[1], inner_min = p[1];
        for (std::size_t i = 2; i + 1 < n; ++i) {
            inner_max = std::fmax(inner_max, p[i]);
            inner_min = std::fmin(inner_min, p[i]);
        }
        if (c >= (p[n - 1] + inner_max) / 2) return n - 1;
        if (c <= (p[0] + inner_min) / 2) return 0;
    }
    // Reached for inner coordinates, or when there are fewer than three places. The strict
    // comparison keeps the lower index on a tie: 15 between places 10 and 20 picks the 10.
    std::size_t best = 0;
    for (std::size_t i = 1; i < n; ++i)
        if (std::fabs(p[i] - c) < std::fabs(p[best] - c)) best = i;
    return best;
}

}  // namespace

double axis_value_at_offset(double min, double max, const std::vector<chart::AxisBreak>& breaks, double offset,
                            double length) {
    chart::AxisScale scale;
    scale.min = min;
    scale.max = max;
    scale.breaks = breaks;
    // Laid from pixel 0, the pixel is the offset.
    return chart::ValueScale::on_plot(scale, Rect{0, 0, length, 0}, true).invert(offset);
}

std::optional<LevelLineDragContext> level_line_drag_context(const Json& document, const chart::ChartLayout& layout) {
    if (!document.is_object()) return std::nullopt;
    const auto a = document.find("annotations");
    if (a == document.end() || !a->is_object()) return std::nullopt;
    const auto lines = a->find("levelLines");
    if (lines == a->end() || !lines->is_object() || lines->empty()) return std::nullopt;
    // The breaks and places are held by value, so the drag goes on working from the press even if
    // the layout is replaced meanwhile.
    LevelLineDragContext c;
    const chart::ValueScale& scale = layout.value_scale;
    c.breaks = scale.breaks;
    c.label_places = chart::level_line_span(layout);
    c.horizontal = layout.context.model.horizontal;
    const chart::Rect plot = layout.plot_frame();
    // Values run along x in a horizontal chart and along y otherwise; origin and length must come
    // from the same axis, because a move combines them.
    c.axis_origin = c.horizontal ? plot.x : plot.y;
    c.axis_length = c.horizontal ? plot.width : plot.height;
    c.axis_min = scale.min;
    c.axis_max = scale.max;
    return c;
}

std::optional<LevelLineDrag> begin_level_line_drag(const Json& document, std::string key, bool label,
                                                   LevelLineDragContext context) {
    const Json* line = level_line_object(document, key);
    if (!line) return std::nullopt;
    const auto field = line->find(label ? "labelPositionIndex" : "value");
    // `current` starts equal to `start`, so a press released without a move leaves nothing to
    // write. A missing field becomes null, which lets a first label place count as a change.
    LevelLineDrag d;
    d.key = std::move(key);
    d.start = field == line->end() ? Json(nullptr) : *field;
    d.current = d.start;
    d.context = std::move(context);
    d.label = label;
    return d;
}

bool level_line_drag_move(LevelLineDrag& drag, double x, double y) {
    const LevelLineDragContext& c = drag.context;
    Json next;
    if (drag.label) {
        if (c.label_places.empty()) return false;
        // The label slides across the value axis, so it follows the other pointer coordinate than
        // the line does. An empty list was refused above, as index 0 would name no place.
        next = static_cast<std::uint64_t>(label_place_index(c.label_places, c.horizontal ? y : x));
    } else {
        // Pixels grow downwards while values grow upwards, so a vertical chart measures from the
        // plot's bottom: origin 50, length 300 and y 290 give an offset of 60.
        const double offset = c.horizontal ? x - c.axis_origin : c.axis_origin + c.axis_length - y;
        const double v = axis_value_at_offset(c.axis_min, c.axis_max, c.breaks, offset, c.axis_length);
        // Returning before the assignment keeps the last finite value as the one a release would
        // write.
        if (!std::isfinite(v)) return false;  // no JSON form; the pointer left the plot
        next = v;
    }
    const bool changed = !strict_equal(next, drag.current);
    drag.current = std::move(next);
    return changed;
}

std::vector<DocumentWrite> level_line_drag_writes(const LevelLineDrag& drag) {
    const std::string field = drag.label ? "labelPositionIndex" : "value";
    const std::string path = std::string(kLevelLinesPrefix) + drag.key + "." + field;
    // The tolerance follows the size of the start value: from 2000000 the line must move by more
    // than 2, from 0.5 by more than 0.000001. This keeps rounding in the pixel-to-value conversion
    // from producing an edit.
    if (!drag.label && drag.start.is_number() && drag.current.is_number()) {
        const double a = drag.start.get<double>(), b = drag.current.get<double>();
        if (std::fabs(b - a) > std::fmax(std::fabs(a), 1.0) * 0.000001) return {DocumentWrite{path, drag.current}};
        return {};
    }
    // Label places, and values where either side is not a number, have no tolerance: going from
    // null to a number is always written.
    if (strict_equal(drag.start, drag.current)) return {};
    return {DocumentWrite{path, drag.current}};
}

std::optional<LevelLineElement> parse_level_line_element_id(std::string_view element_id) {
    if (!element_id.starts_with(kElementPrefix)) return std::nullopt;
    std::string_view rest = element_id.substr(kElementPrefix.size());
    LevelLinePart part;
    if (rest.starts_with("line-")) {
        part = LevelLinePart::line;
        rest.remove_prefix(5);
    } else if (rest.starts_with("label-")) {
        part = LevelLinePart::label;
        rest.remove_prefix(6);
    } else {
        return std::nullopt;
    }
    // The id ends at the first dash, so an id cannot itself contain one. Without a dash the whole
    // rest is taken: `annotation-hll-line-7` and `annotation-hll-line-7-x` both give "7".
    const std::string_view id = rest.substr(0, rest.find('-'));
    if (id.empty()) return std::nullopt;
    return LevelLineElement{std::string(id), part};
}

bool is_level_line_label_place_path(std::string_view path) {
    // The extra 1 asks for a non-empty id between prefix and suffix.
    if (path.size() < kLevelLinesPrefix.size() + kLabelPlaceSuffix.size() + 1) return false;
    if (!path.starts_with(kLevelLinesPrefix) || !path.ends_with(kLabelPlaceSuffix)) return false;
    const std::string_view id =
        path.substr(kLevelLinesPrefix.size(), path.size() - kLevelLinesPrefix.size() - kLabelPlaceSuffix.size());
    return id.find('.') == std::string_view::npos;
}

std::optional<std::string> apply_level_line_write(Json& document, std::string_view path, const Json& value) {
    // The size comes first because prefix and suffix can share a dot, as in
    // `annotations.levelLines.labelPositionIndex`; the id length computed below would then wrap
    // around.
    if (path.size() < kLevelLinesPrefix.size() + kLabelPlaceSuffix.size() || !path.starts_with(kLevelLinesPrefix) ||
        !path.ends_with(kLabelPlaceSuffix))
        return "not a level label place: '" + std::string(path) + "'";
    // Non-negative integers pass whether stored signed or unsigned, while 2.0 is refused for being
    // a float.
    if (!value.is_null() && !value.is_number_unsigned() && !(value.is_number_integer() && value.get<std::int64_t>() >= 0))
        return std::string(path) + " takes a whole number or null";
    const std::string id(
        path.substr(kLevelLinesPrefix.size(), path.size() - kLevelLinesPrefix.size() - kLabelPlaceSuffix.size()));
    // Must precede the assignment: `operator[]` would create a missing line, or throw on a parent
    // that is no object. Null is stored as a value; the key is not removed.
    if (!level_line_object(document, id)) return "no level line '" + id + "'";
    document["annotations"]["levelLines"][id]["labelPositionIndex"] = value;
    return std::nullopt;
}

std::optional<std::string> write_scatter_diameter(Json& document, Json value) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!value.is_number() || !(value.get<double>() >= kScatterDiameterMin && value.get<double>() <= kScatterDiameterMax))
        return "scatter.diameter takes a number from 5 to 100";
    if (!document.is_object()) return "the document is not an object";
    auto scatter = document.find("scatter");
    // A missing `scatter` is fine, since the assignment below creates it; any other non-object
    // would make that assignment throw.
    if (scatter != document.end() && !scatter->is_object()) return "scatter is not an object";
    document["scatter"]["diameter"] = value.get<double>();
    return std::nullopt;
}

std::optional<DocumentWrite> scatter_diameter_drag_write(double start, double dragged) {
    if (std::fabs(dragged - start) <= 0.001) return std::nullopt;
    return DocumentWrite{"scatter.diameter", Json(dragged)};
}

bool is_scatter_point_id(std::string_view element_id) {
    constexpr std::string_view kPrefix = "point-";
    if (!element_id.starts_with(kPrefix)) return false;
    std::string_view rest = element_id.substr(kPrefix.size());
    // `point-3-12` reads "3", then "12", and succeeds at the last part. `point-3-` leaves an empty
    // part and fails.
    while (true) {
        const std::size_t dash = rest.find('-');
        const std::string_view part = rest.substr(0, dash);
        if (part.empty()) return false;
        std::uint32_t n = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        // Both tests are needed: the error code catches 4294967296, which overflows 32 bits, and
        // the end pointer catches trailing text such as "3a".
        if (ec != std::errc{} || end != part.data() + part.size()) return false;
        if (dash == std::string_view::npos) return true;
        rest.remove_prefix(dash + 1);
    }
}

}  // namespace kg::addin::overlay
