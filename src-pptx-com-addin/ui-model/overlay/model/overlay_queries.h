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
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_model.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_view.h"
#include "src-pptx-com-addin/ui-model/overlay/view/snap_guides.h"

namespace kg::addin::overlay {



// The top-left of the primary value axis' labels ("axisLabel-{side}-…",
// smallest x and smallest y taken apart), else of the frame; none without a
// scale link or a primary value axis side, or with neither labels nor frame.
std::optional<OverlayPoint> scale_link_anchor(const OverlayModel& model);
// The window-pixel point of the "Same scale" badge while the chart is
// engaged: 24 s pixels above the anchor, never above 4 s pixels below the
// frame's top.
std::optional<OverlayPoint> scale_link_badge_at(const OverlayModel& model, const OverlayView& view);

// The primary value axis' side, then the secondary axis' side when the
// chart has one.
std::vector<std::string> value_axis_sides(const OverlayModel& model);

// (moves along the vertical axis, direction): bottom (true, -1), top (true,
// +1), left (false, +1), anything else (false, -1). Case-sensitive.
std::pair<bool, int> parse_axis_side(std::string_view side);

Json rect_json(const chart::Rect& box);  // {left, top, width, height}
// [{vertical, at, from, to}, ...] of snap guides (axis 1 horizontal, every
// other code vertical); a non-finite number is written as null.
Json guide_lines_json(const std::vector<SnapGuide>& lines);
// The first entry of report[key] (an empty object when there is none) with
// `key` set to the whole report[key] and `by_pt` to report.by_pt (each null
// when missing).
Json copy_report_result(const Json& report, std::string_view key);

std::string plot_area_id();  // "plotArea"
Error unsupported_platform_error();  // unsupported: "not on this platform"

}  // namespace kg::addin::overlay
