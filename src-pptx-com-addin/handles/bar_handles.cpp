/*
 * Turns pointer moves into a bar gap, a corner radius or a label offset, each held in a drag
 * struct of its own. The move functions update the struct, the readouts put its present value into
 * words, and the writes functions compare it with the start values and return nothing when no real
 * change is left. Corner moves measure from the press, whereas gap moves are increments from the
 * last change.
 */
#include "src-pptx-com-addin/handles/bar_handles.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/handles/readouts.h"

namespace kg::addin::handles {

namespace {

// Without a band or scale: 50 px of travel change the padding by 1.
constexpr double kPaddingPerPx = 0.02;
// A padding this close to the start is no change.
constexpr double kPaddingEpsilon = 0.001;
constexpr double kOffsetEpsilon = 0.001;

}  // namespace

bool bar_gap_move(BarGapDrag& drag, double x, double y) {
    const double coordinate = drag.direction <= 1 ? x : y;
    double d = coordinate - drag.reference;
    // From here positive travel stands for a smaller gap, because d is subtracted from the padding
    // below.
    if (drag.direction == 0 || drag.direction == 2) d = -d;
    // A given scale wins over the band. With a band of 80 px, 20 px of travel change the padding
    // by 20 * 2 / 80 = 0.5.
    if (drag.scale) d /= *drag.scale;
    else if (drag.has_band && drag.band > 0 && std::isfinite(drag.band)) d *= 2 / drag.band;
    else d *= kPaddingPerPx;
    if (!std::isfinite(d)) return false;  // a pointer off the numbers changes nothing
    const double old = drag.padding;
    const double next = std::min(kMaxBarPadding, std::max(0.0, old - d));
    drag.padding = next;
    // Only a change moves the reference: a drag pushed against a limit builds up no debt.
    if (next != old) drag.reference = coordinate;
    return next != old;
}

HandleWrites bar_padding_writes(const BarGapDrag& drag) {
    if (!(std::fabs(drag.padding - drag.start_padding) > kPaddingEpsilon)) return {};
    return {{"bar.padding", drag.padding}};
}

std::string gap_readout(const BarGapDrag& drag) {
    return "Gap " + std::to_string(rounded_integer(drag.padding * 100)) + "%";
}

bool bar_corner_radius_move(CornerRadiusDrag& drag, double x, double y) {
    // Travel along (fx, fy) counts half, and the added 0.5 makes floor round to whole pixels: from
    // radius 4, 5 px along a unit direction give floor(2.5 + 4 + 0.5) = 7.
    double r = std::floor((drag.fx * (x - drag.x0) + drag.fy * (y - drag.y0)) * 0.5 + drag.start_radius + 0.5);
    r = std::clamp(r, 0.0, kMaxCornerRadius);
    if (std::isnan(r)) return false;
    const bool changed = r != drag.radius;
    drag.radius = r;
    return changed;
}

HandleWrites bar_corner_radius_writes(const CornerRadiusDrag& drag) {
    if (drag.radius == drag.start_radius) return {};
    return {{"bar.cornerRadius", drag.radius}};
}

std::string corner_radius_readout(const CornerRadiusDrag& drag) { return integer_readout(drag.radius, "px"); }

LabelOrigin label_placement_move(LabelPlacementDrag& drag, double x, double y) {
    const LabelOrigin c{x - drag.grab_x, y - drag.grab_y};
    const double dx = c.x - drag.automatic_x, dy = c.y - drag.automatic_y;
    // An offset of (9, 10) is 13.5 px away and snaps back; (10, 10) is 14.1 px away and stays
    // manual. While snapped, dx and dy keep their last manual values, and the returned origin
    // still follows the pointer.
    if (std::hypot(dx, dy) <= kLabelSnapPx) {
        drag.manual = false;
        drag.automatic = true;
    } else {
        drag.dx = dx;
        drag.dy = dy;
        drag.manual = true;
        drag.automatic = false;
    }
    drag.moved = true;
    return c;
}

HandleWrites label_placement_writes(const LabelPlacementDrag& drag) {
    if (!drag.path || !drag.moved) return {};
    if (!drag.start_manual && !drag.manual) return {};
    if (drag.start_manual && drag.manual && std::fabs(drag.dx - drag.start_dx) < kOffsetEpsilon &&
        std::fabs(drag.dy - drag.start_dy) < kOffsetEpsilon)
        return {};
    // A label that was manual and ends automatic has its stored offset replaced by null.
    if (!drag.manual) return {{*drag.path, NullValue{}}};
    if (!std::isfinite(drag.dx) || !std::isfinite(drag.dy)) return {};
    return {{*drag.path, OffsetValue{drag.dx, drag.dy}}};
}

std::string label_position_readout(const LabelPlacementDrag& drag) {
    if (drag.automatic || !drag.manual) return "Automatic position";
    return "x " + signed_pixel_text(drag.dx) + ", y " + signed_pixel_text(drag.dy);
}

}  // namespace kg::addin::handles
