// The frames of the charts selected on the slide: eight box handles per
// chart, grouped into frames, the frame and handle lookups the pointer and
// the orientation knob use, and the JSON entries of a corner resize's
// result and of the guides shown during a move.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/box_handles.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_model.h"

namespace kg::addin::overlay {

// The eight handles of one chart in code order (0 top-left … 3
// bottom-right, 4–7 the side middles), in overlay pixels.
struct ChartFrame {
    std::array<BoxHandle, 8> handles;
    const std::string& chart_id() const { return handles[0].element_id; }
    const chart::Rect& box() const { return handles[0].element_box; }  // points
    OverlayPoint point(std::uint8_t code) const { return {handles[code].x, handles[code].y}; }
    OverlayPoint top_left() const { return point(0); }
    OverlayPoint bottom_right() const { return point(3); }
};

// What the painter needs of a frame: its corners and the handle codes to
// draw (all eight).
struct ChartFrameView {
    std::string chart_id;
    OverlayPoint top_left, bottom_right;
    bool visible = true;
    std::vector<std::uint8_t> codes;
};

// Eight handles per selected chart, in chart order. The frame box of the
// model's own chart is its "frame" element's box; a chart of the model's
// chart list (`view.charts`: the charts whose frames the overlay has
// measured) takes that entry's box; any other chart keeps its own box.
std::vector<BoxHandle> chart_frame_handles(const std::vector<SelectedChart>& charts, const OverlayModel* model,
                                           const OverlayView& view);

// Every run of eight handles as one frame.
std::vector<ChartFrame> chart_frames_of(const std::vector<BoxHandle>& handles);
std::vector<ChartFrameView> chart_frame_views(const std::vector<ChartFrame>& frames);
std::optional<ChartFrame> current_chart_frame(const std::vector<ChartFrame>& frames, const std::string& chart_id);
// The handle of the first frame whose outline the pointer is on (corner
// and side tolerances 13 d, 16 d and 5 d, d the display scale).
std::optional<BoxHandle> frame_handle_at_point(const std::vector<ChartFrame>& frames, double x, double y, double d);
std::optional<BoxHandle> current_chart_top_right_handle(const std::vector<BoxHandle>& handles,
                                                        const std::string& chart_id);
// The current chart (when present and `mode` is off) and the other
// selected charts, without the excluded one.
std::vector<SelectedChart> charts_except(const std::optional<SelectedChart>& current,
                                         const std::vector<SelectedChart>& others, const std::string& excluded,
                                         bool mode);

// The guides shown during a move are written by `guide_lines_json`
// (overlay_queries.h).
// [{"chart_ref","to_pt":{"left","top","width","height"}}…] of a corner
// resize's result.
Json resized_charts_to_json(const std::vector<SelectedChart>& charts);

}  // namespace kg::addin::overlay
