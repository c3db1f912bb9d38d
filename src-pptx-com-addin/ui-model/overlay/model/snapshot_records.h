// The records of the overlay-state snapshot and its number rules: numbers
// that are not finite become null, single-precision values are widened,
// rounding is half away from zero into a saturated 64-bit integer;
// rectangle objects (left, top, right, bottom in pixels), frame objects
// (left, top, width, height in points), the selection's target and parts,
// element boxes and the half extents of a drag handle's hit box.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/handle_target.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_model.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_view.h"

namespace kg::addin::overlay {

// A double as a JSON number (null when not finite).
Json snapshot_number(double v);
// A single-precision value widened to double (null when not finite).
Json snapshot_single(float v);
// Half away from zero, then to 64 bits: NaN 0, saturated at both ends.
std::int64_t snapshot_round(double v);
std::int64_t snapshot_floor(double v);
std::int64_t snapshot_ceil(double v);

// Slide points to screen pixels: x × scale + origin.
struct PixelMapping {
    double origin_x = 0, origin_y = 0, scale_x = 1, scale_y = 1;
};

// {left, top, right, bottom} in single precision, from a rectangle in
// points (each edge computed in double first).
Json rectangle_object(const PixelMapping& m, double x, double y, double width, double height);
// {left, top, width, height} as numbers.
Json frame_object(double x, double y, double width, double height);

// The selection target's `kind`, `axis` and `series` keys.
struct SelectionTargetKeys {
    std::string kind;
    Json axis;    // text or null
    Json series;  // integer, "total" or null
};
SelectionTargetKeys selection_target_keys(const ElementSelection& target);
// One item per target of a list, else one for the target: the series
// index, "total", the element id, "axis-<id>"; null for anything else.
Json selection_parts(const ElementSelection& target);

// `elements_px`: the elements whose ids are among `keys`, in element
// order, each {key, left, top, right, bottom}.
Json element_boxes(const std::vector<OverlayElement>& elements, const std::vector<std::string>& keys,
                   const PixelMapping& m);

// Half extents in pixels of a handle's hit box at `dpi`: nominal size
// w × h in 96-dpi pixels (none: a small square), k 1.25 for the axis kinds
// and 1.5 otherwise.
struct HalfExtents {
    double hx = 0, hy = 0;
};
HalfExtents handle_half_extents(std::string_view kind, std::optional<std::pair<double, double>> nominal, double dpi);

// The outline record of an element kept as a box (no path): its `key`,
// `for`, `shape` "box", `class` (the element's outline style) and `box_px`, or class and box null when
// the element is not among the model's.
Json box_outline_record(const std::vector<OverlayElement>& elements, std::string_view key, std::string_view for_what,
                        const PixelMapping& m);

// The kind name of a handle target ("bar_gap", "arrow_end", "pie_explode",
// "level_line_label", ...).
std::string_view handle_kind_name(const HandleTarget& t);
// The side a handle stands for ("left" … "bottom" of a bar gap, "min" or
// "max", a spacing gap's side, a width edge's, a break's "start" or
// "end", a shaded region's part; empty for the others) and the column (series) it addresses.
std::string handle_side(const HandleTarget& t);
std::optional<std::uint32_t> handle_column(const HandleTarget& t);
// A drag handle's record: `kind`, its anchor `center_px` (rounded), the hit
// box `rect_px` (floor/ceil) and `rect_pt`, and the kind's own keys (a
// legend's or label's box replaces the hit box). `model` gives what the
// target does not carry itself (a gap's segment, an axis' interval, the
// scatter point at the handle).
Json handle_record(const HandleTarget& t, const OverlayView& view, const OverlayModel& model);

// The outline record of `key` for "selection" or "hover": `shape` "closed",
// "open" or "round" when the model keeps an outline for the element (else
// "box"), its `class`, the paths in pixels (rounded points; [] for the
// others) and `box_px`; class and box null for an id the model lacks.
Json outline_record(const OverlayModel& model, const std::vector<OverlayElement>& elements, std::string_view key,
                    std::string_view for_what, const PixelMapping& m);

}  // namespace kg::addin::overlay
