// The legend dock handle: the legend is dragged freely over the chart or
// dropped on one of twelve dock positions along the chart's edges. The
// twelve zones of a frame, the hit-test that picks the dock under the
// pointer (sticky around the current one), the pointer-move rule with its
// dead zone and the writes of a finished drag.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "src-pptx-com-addin/handles/handle_write.h"
#include "src-pptx-com-addin/plan/chart_frame.h"

namespace kg::addin::handles {

// Dock indices 0-5 lie on the bottom and top edges (legend laid out
// horizontally), 6-11 on the left and right edges (vertically).
inline constexpr std::uint8_t kFreeAnchor = 255;
inline constexpr std::array<std::string_view, 12> kLegendAnchorNames = {
    "bottomLeft", "bottomCenter", "bottomRight", "topLeft",    "topCenter",   "topRight",
    "leftTop",    "leftCenter",   "leftBottom",  "rightTop",   "rightCenter", "rightBottom"};

// The chart frame and the paddings around its inner area.
using FrameInsets = plan::FrameInsets;

// The legend origin as fractions of the inner area, its dock and layout.
struct LegendPlacement {
    double x = 0, y = 0;
    std::uint8_t anchor = kFreeAnchor;
    bool horizontal = false;
    friend bool operator==(const LegendPlacement&, const LegendPlacement&) = default;
};

using ZoneRect = kg::Rect;

// The entry rect catches a pointer when the zone is not the current dock;
// the larger sticky rect holds it once docked there.
struct DockZone {
    ZoneRect entry, sticky;
    std::uint8_t anchor = 0;
    friend bool operator==(const DockZone&, const DockZone&) = default;
};

struct LegendDockDrag {
    double grab_dx = 0, grab_dy = 0;      // pointer minus legend origin at the press
    double start_fx = 0, start_fy = 0;    // the origin's fractions at the press
    std::string path;                     // the legend object's document path
    LegendPlacement start, current;
    std::uint32_t move_count = 0;
    bool moved = false, undocked = false;
};

// The move results.
enum class DockMove : std::uint8_t { Ignored = 0, Moved = 1, DockChanged = 2, NoInnerArea = 3 };

// The index whose name equals the text exactly; 255 for any other ("free" included).
std::uint8_t parse_legend_anchor(std::string_view name);
std::uint8_t legend_anchor_index(std::string_view name);
// "free" for 255 and any index out of range.
std::string_view legend_anchor_name(std::uint8_t anchor);

// The twelve zones in index order; `top` is the y at which the top strips begin.
std::vector<DockZone> legend_dock_zones(double width, double height, double top, double legend_width,
                                        double legend_height);

LegendDockDrag new_legend_dock_drag(std::string path, const LegendPlacement& start, double origin_x,
                                    double origin_y, double pointer_x, double pointer_y, const FrameInsets& insets);
// `strict_zones`: only the zones (and the current dock's sticky margin)
// dock the legend, so that it can float beyond the chart (a drag that knows
// the slide); else a pointer outside the frame docks at the nearest zone.
DockMove legend_dock_move(LegendDockDrag& drag, double x, double y, const FrameInsets& insets,
                          const std::vector<DockZone>& zones, bool strict_zones = false);
// Only the free position follows the pointer.
void legend_dock_follow(LegendDockDrag& drag, double x, double y, const FrameInsets& insets);

// The dock under the pointer, with the nearest zone outside the frame; 255 free.
std::uint8_t legend_anchor_at(const std::vector<DockZone>& zones, std::uint8_t current, double x, double y,
                              double frame_width, double frame_height);
// The strict form: zones and the sticky margin only.
std::uint8_t legend_anchor_hit(const std::vector<DockZone>& zones, std::uint8_t current, double x, double y);

struct LegendOrigin {
    double x = 0, y = 0;
    friend bool operator==(const LegendOrigin&, const LegendOrigin&) = default;
};
LegendOrigin legend_dock_position(const LegendDockDrag& drag, const FrameInsets& insets);

HandleWrites legend_dock_writes(const LegendDockDrag& drag);

}  // namespace kg::addin::handles
