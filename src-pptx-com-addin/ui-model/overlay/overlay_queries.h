// Small questions the overlay's painter, pointer handlers and state
// snapshot ask of a chart's model many times a frame, answered afresh from
// the model and the overlay's view each time. Positions are slide points
// unless named window pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/ui-model/overlay/overlay_model.h"

namespace kg::addin::overlay {

// Where the overlay window shows the slide: window pixel = point × per-point
// + origin, per axis; the window's DPI; whether the chart has been clicked
// into (`engaged`).
struct OverlayView {
    double origin_x = 0, origin_y = 0;
    double per_point_x = 1, per_point_y = 1;
    double dpi = 96;
    bool engaged = false;
};

struct OverlayPoint2 {
    double x = 0, y = 0;
    friend bool operator==(const OverlayPoint2&, const OverlayPoint2&) = default;
};

// A snap guide line: orientation code 1 is horizontal, every other vertical.
struct GuideLine {
    std::uint64_t orientation = 0;
    double at = 0, from = 0, to = 0;
};

// The UI scale: max(DPI, 96) / 96 (a NaN DPI counts as 96).
double overlay_dpi_scale(const OverlayView& view);

// The top-left of the primary value axis' labels ("axisLabel-{side}-…",
// smallest x and smallest y taken apart), else of the frame; none without a
// scale link or a primary value axis side, or with neither labels nor frame.
std::optional<OverlayPoint2> scale_link_anchor(const OverlayModel& model);
// The window-pixel point of the "Same scale" badge while the chart is
// engaged: 24 s pixels above the anchor, never above 4 s pixels below the
// frame's top.
std::optional<OverlayPoint2> scale_link_badge_at(const OverlayModel& model, const OverlayView& view);

// (moves along the vertical axis, direction): bottom (true, -1), top (true,
// +1), left (false, +1), anything else (false, -1). Case-sensitive.
std::pair<bool, int> parse_axis_side(std::string_view side);

Json rect_json(const chart::Rect& box);  // {left, top, width, height}
// [{vertical, at, from, to}, ...]; a non-finite number is written as null.
Json guide_lines_json(const std::vector<GuideLine>& lines);
// The first entry of report[key] (an empty object when there is none) with
// `key` set to the whole report[key] and `by_pt` to report.by_pt (each null
// when missing).
Json copy_report_result(const Json& report, std::string_view key);

std::string plot_area_id();  // "plotArea"
Error unsupported_platform_error();  // unsupported: "not on this platform"

}  // namespace kg::addin::overlay
