// Pies and doughnuts on the overlay: the geometry a selected pie is worked
// from, the three handles of a selected slice (the ring's inner edge, the
// pie's outer edge, the slice's explode offset), the drags they start, a
// slice label moved away from its automatic place, and the writes each
// finished drag leaves. Chart pixels throughout; angles in radians,
// clockwise from twelve o'clock (a point at angle a and distance r lies at
// (cx + r sin a, cy - r cos a)).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_model.h"
#include "src-pptx-com-addin/ui-model/overlay/model/pie_geometry.h"

namespace kg::addin::overlay {

// The engine's pie layout of the chart, measured with the layout's texts;
// none for a chart that is no pie or doughnut, or a pie with nothing to
// draw.
std::optional<PieGeometry> pie_geometry_for_overlay(const chart::ChartLayout& layout);

// The minimum distance between two handles of a slice: 9 + 8 √2 pixels.
inline constexpr double kPieHandleSeparation = 20.31370849898476;

struct PieHandlePoint {
    std::uint8_t mode = 0;  // 0 inner edge, 1 outer edge, 2 explode
    double x = 0, y = 0;
};
// The three handles of a selected slice in the order inner, outer, explode;
// none when no slice has the index. On a thin ring the edge handles turn
// off the slice's middle so that they stay clear of the explode handle.
std::optional<std::vector<PieHandlePoint>> pie_handle_points(const PieGeometry& geometry, const Json& document,
                                                             std::uint64_t slice_index);

struct PieDrag {
    std::uint64_t slice_index = 0;
    double center_x = 0, center_y = 0;
    double dir_x = 0, dir_y = 0;  // along the slice's mid-angle
    double explode_px = 0;        // `pie.explode[slice]` × 20
    double max_radius = 0, outer_radius = 0;
    double start_projection = 0;
    double start_value = 0, current_value = 0;
    std::uint8_t mode = 0;  // 0 "pie_inner_radius", 1 "pie_outer_radius", 2 "pie_explode"
    // An explode drag of a slice the document's list does not reach: the
    // list grown with zeros to hold it (the checked explode write's rule),
    // written before the slice's value so that a plain path write lands.
    std::optional<Json> grown_explode;
};

std::optional<PieDrag> begin_pie_drag(std::uint8_t mode, std::uint64_t slice_index, const PieGeometry& geometry,
                                      const Json& document, double x, double y);
// Inner edge: the hole's share of the radius, at most 0.9; outer edge: the
// radius' share of the maximum, 0.1 to 1 (never under 10 px); explode:
// 20 px along the slice per unit, 0 to 1. True when the value changed.
bool update_pie_drag(PieDrag& drag, double x, double y);
// One write of the value, none within 0.001 of the start.
std::vector<DocumentWrite> pie_drag_writes(const PieDrag& drag);

struct PieLabelDrag {
    bool moved = false;
    double offset_x = 0, offset_y = 0;  // from the anchor, once moved
    Json override_at_press = nullptr;   // `pie.labels.overrides.<slice>` at the press
    std::uint64_t slice_index = 0;
    double anchor_x = 0, anchor_y = 0;  // the label's point on the pie's edge
    double grab_x = 0, grab_y = 0;      // the label's point less the pointer at the press
    double area_width = 0, area_height = 0;
};

// `label_x`, `label_y`: the label's centre now.
std::optional<PieLabelDrag> begin_pie_label_drag(std::uint64_t slice_index, const PieGeometry& geometry,
                                                 const Json& document, double label_x, double label_y, double x,
                                                 double y);
bool update_pie_label_drag(PieLabelDrag& drag, double x, double y);
// {"dxRatio", "dyRatio"} under `pie.labels.overrides.<slice>`; none before a
// move or when it equals the override at the press.
std::vector<DocumentWrite> pie_label_drag_writes(const PieLabelDrag& drag);

// Where the dragged handle stands now: on the ring's edge at the new ratio,
// or moved along the slice by the new explode offset.
OverlayPoint pie_drag_handle_point(const PieDrag& drag);

// "Inner 50%", "Size 90%", "Explode 13%".
std::string pie_drag_readout(const PieDrag& drag);

}  // namespace kg::addin::overlay
