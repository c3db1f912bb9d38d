/*
 * Runs the drag of a docked element's gap, keeping it both as pixels for drawing and as ems for
 * the document. The builder reads the stored values and the room available; pointer moves and
 * arrow-key steps then settle on a new gap, and the writes are worked out from the final state
 * against the press. A missing em value stands for the automatic gap throughout. For a gap shared
 * by two elements, the drag works on the whole gap in the inner element's ems, and only the writes
 * divide it between the two.
 */
#include "src-pptx-com-addin/ui-model/overlay/drags/docked_spacing_drag.h"

#include <cmath>

#include "base/number_text.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_queries.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/docked_spacing.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::overlay {

namespace {

// Points to pixels: a 12 pt font gives 16 px, the same as no font at all.
double spacing_drag_unit(const std::optional<double>& font) { return font ? *font * 4 / 3 : 16; }

// min(v, 6) rounded to hundredths, halves away from zero.
double spacing_drag_stored(double v) { return std::round(std::fmin(v, kMaxSpacingEm) * 100) / 100 + 0.0; }

// The stored em at "<target's path>.spacing.<key>", none unless a valid spacing number.
std::optional<double> spacing_drag_value_at(const Json& document, std::string_view target, std::string_view key) {
    const Json* v = get_path_value(document, spacing_target_document_path(target) + ".spacing." + std::string(key));
    if (!v || !v->is_number()) return std::nullopt;
    const double d = v->get<double>();
    if (!std::isfinite(d) || !(d >= 0)) return std::nullopt;
    // Rounded like the values a drag settles on, so that the exact comparisons made for the writes
    // see no difference in digits that are not kept.
    return spacing_drag_stored(d);
}

std::string spacing_drag_path(std::string_view target, std::string_view key) {
    return spacing_target_document_path(target) + ".spacing." + std::string(key);
}

// The largest em the room allows, rounded down to hundredths.
double spacing_drag_capped(double room, double u) { return std::floor(std::fmax(room, 0) / u * 100) / 100; }

bool spacing_drag_settle(SpacingDrag& drag, double v, double gap) {
    // Ems can be compared exactly because they are already rounded to hundredths; the pixel gap
    // needs a tolerance.
    const bool changed = !drag.current_value || *drag.current_value != v || std::fabs(gap - drag.current_gap) > 1e-9;
    // Set even when nothing changed: it records that a step was made, and the writes check for
    // themselves whether the value differs.
    drag.moved = true;
    drag.current_value = v;
    drag.current_gap = gap;
    return changed;
}

}  // namespace

double spacing_drag_em(const SpacingDrag& drag) { return spacing_drag_unit(drag.font); }

SpacingDrag build_spacing_drag(const DockedSpacingTarget& target, std::string_view key, const Json& document,
                               double press_x, double press_y) {
    const SpacingBand& band = target.band(key);
    SpacingDrag d;
    d.link = band.link;
    if (!d.link) {
        d.font = target.font;
        d.start_value = d.current_value = spacing_drag_value_at(document, target.name, key);
    } else {
        d.font = d.link->inner_font;
        // At the press this is only the inner element's own share of the gap. Once a step settles,
        // current_value holds the whole gap, so the two must not be compared directly for a shared
        // gap.
        d.start_value = d.current_value = spacing_drag_value_at(document, d.link->inner_name, "edge");
        d.outer_value = spacing_drag_value_at(document, d.link->outer_name, "inner");
    }
    d.start_gap = d.current_gap = band.size;
    d.default_gap = band.default_gap;
    // The gap may grow only by what the plot has beyond 50 px: a 10 px gap beside a 300 px plot
    // can reach 260 px, while beside a 40 px plot it cannot grow.
    d.max_gap = band.size + std::fmax(target.plot_extent - 50, 0);
    d.target = target.name;
    d.key = key == "edge" ? "edge" : "inner";
    // The dock side says which axis the gap follows and which way widens it.
    const auto [vertical, sign] = parse_axis_side(target.side);
    d.direction = sign;
    d.follows_y = vertical;
    d.press_x = press_x;
    d.press_y = press_y;
    return d;
}

bool spacing_drag_move(SpacingDrag& drag, double x, double y) {
    const double u = spacing_drag_em(drag);
    const double delta = drag.follows_y ? y - drag.press_y : x - drag.press_x;
    // Measured from the press and not from the last step, so snapping and rounding do not add up
    // over a drag. The direction turns pointer travel into widening.
    const double gap = std::fmax(drag.start_gap + delta * drag.direction, 0);
    double v = std::fmin(std::fmax(gap / u, 0), kMaxSpacingEm);
    if (std::isnan(v)) return false;
    bool automatic = false;
    if (!drag.snapping_off) {
        // Four pixels in ems. Quarters are at most 0.125 em away, so up to a 32 px em every
        // position snaps; at 48 px the reach is about 0.083, and 0.4 em stays as it is.
        const double t = drag.font ? 4 / u : 0.25;
        // The automatic gap is tested first, so it wins over a quarter em that is also within
        // reach.
        if (std::fabs(v - drag.default_gap / u) <= t) automatic = true;
        else if (const double q = std::round(4 * v) / 4; std::fabs(v - q) <= t) v = q;
    }
    if (automatic) {
        if (drag.default_gap <= drag.max_gap + 0.01) {
            const bool changed = drag.current_value.has_value() || std::fabs(drag.default_gap - drag.current_gap) > 1e-9;
            drag.current_value.reset();
            drag.current_gap = drag.default_gap;
            drag.at_max = false;
            drag.moved = true;
            return changed;
        }
        // The automatic gap does not fit: the largest explicit one that does.
        v = spacing_drag_capped(drag.max_gap, u);
        drag.at_max = true;
        return spacing_drag_settle(drag, v, u * v);
    }
    v = spacing_drag_stored(v);
    // The gap is taken back from the rounded ems, so the drawn gap matches the value to be stored.
    double g = u * v;
    drag.at_max = false;
    if (g > drag.max_gap + 0.01) {
        // Rounds down because rounding to the nearest could overshoot the room. With a 16 px em
        // and 47 px at most, 3 em would need 48 px and becomes 2.93 em, or 46.88 px.
        v = spacing_drag_capped(drag.max_gap, u);
        g = u * v;
        drag.at_max = true;
    }
    return spacing_drag_settle(drag, v, g);
}

bool docked_spacing_nudge(SpacingDrag& drag, std::int32_t steps) {
    const double u = spacing_drag_em(drag);
    const double q = drag.current_gap / u * 4;
    // From between two quarters, a step goes to the next one in its direction: 10 px at 16 px per
    // em is 2.5 quarters, so +1 gives 0.75 em and -1 gives 0.5 em. The small allowance makes a gap
    // a hair off a quarter count as on it; otherwise that step would hardly move it.
    const double from = steps > 0 ? std::floor(q + 0.000001) : std::ceil(q - 0.000001);
    double v = std::fmax((double(steps) + from) * 0.25, 0);
    v = std::isfinite(v) ? spacing_drag_stored(v) : 0;
    drag.at_max = false;
    // A step past the room ends at the largest gap that fits, as in a pointer drag.
    if (drag.max_gap + 0.01 < u * v) {
        v = spacing_drag_capped(drag.max_gap, u);
        drag.at_max = true;
    }
    return spacing_drag_settle(drag, v, u * v);
}

std::vector<DocumentWrite> spacing_drag_writes(const SpacingDrag& drag) {
    std::vector<DocumentWrite> out;
    if (!drag.moved) return out;
    if (!drag.link) {
        const std::string path = spacing_drag_path(drag.target, drag.key);
        if (!drag.current_value) {
            // Null returns the gap to automatic, and is needed only where a number was stored at
            // the press.
            if (drag.start_value) out.push_back({path, nullptr});
        } else if (!drag.start_value || *drag.start_value != *drag.current_value) {
            out.push_back({path, *drag.current_value});
        }
        return out;
    }
    const SharedGap& link = *drag.link;
    const std::string inner_path = spacing_drag_path(link.inner_name, "edge");
    const std::string outer_path = spacing_drag_path(link.outer_name, "inner");
    if (!drag.current_value) {
        if (drag.start_value) out.push_back({inner_path, nullptr});
        if (drag.outer_value) out.push_back({outer_path, nullptr});
        return out;
    }
    const double u_outer = spacing_drag_unit(link.outer_font), u_inner = spacing_drag_unit(link.inner_font);
    const double total = std::fmax(*drag.current_value * u_inner, 0);
    // The outer element keeps its share, or its default one when automatic, and the inner edge
    // takes the rest. With 16 px ems and an outer share of 0.5 em, a whole gap of 1.5 em leaves 1
    // em for the edge.
    const double outer_part = drag.outer_value ? u_outer * *drag.outer_value : link.outer_default_inner;
    const double edge = spacing_drag_stored(std::fmax(total - outer_part, 0) / u_inner);
    std::optional<double> outer = drag.outer_value;
    // Too small a gap for the outer share: the edge is already 0 and the outer element takes the
    // whole gap. In the same example, 0.25 em is 4 px against 8 px, so the outer share drops to
    // 0.25 em.
    if (total < outer_part) {
        const double o = total / u_outer;
        outer = std::isfinite(o) && o >= 0 ? std::optional(spacing_drag_stored(o)) : std::nullopt;
    }
    if (!drag.start_value || *drag.start_value != edge) out.push_back({inner_path, edge});
    // An outer share that was automatic and still fits stays unwritten.
    if (outer && (!drag.outer_value || *drag.outer_value != *outer)) out.push_back({outer_path, *outer});
    else if (!outer && drag.outer_value) out.push_back({outer_path, nullptr});
    return out;
}

std::vector<DocumentWrite> numeric_spacing_reset_writes(const Json& document,
                                                        const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<DocumentWrite> out;
    for (const auto& [target, side] : pairs) {
        const std::string path = spacing_drag_path(target, side);
        // A value that is not a number is left alone, while a negative number, which the drag
        // reads as automatic, is cleared too.
        if (const Json* v = get_path_value(document, path); v && v->is_number()) out.push_back({path, nullptr});
    }
    return out;
}

std::vector<DocumentWrite> reset_spacing_writes(const DockedSpacingTarget& target, std::string_view key,
                                                const Json& document) {
    // The nullopt branch makes the whole expression a temporary copy, which the const reference
    // keeps alive to the end of the function.
    const std::optional<SharedGap>& link = key == "inner" ? target.inner.link : key == "edge" ? target.edge.link
                                                                                              : std::nullopt;
    if (link) return numeric_spacing_reset_writes(document, {{link->inner_name, "edge"}, {link->outer_name, "inner"}});
    return numeric_spacing_reset_writes(document, {{target.name, key == "edge" ? "edge" : "inner"}});
}

std::string spacing_drag_readout(const SpacingDrag& drag) {
    // Shows the gap as drawn, to a tenth of a pixel: 46.88 px at the maximum reads as 46.9 with
    // the suffix.
    std::string text = js_number_string(std::round(drag.current_gap * 10) / 10) + " px";
    if (drag.at_max) text += " \u00B7 max";
    return text;
}

}  // namespace kg::addin::overlay
