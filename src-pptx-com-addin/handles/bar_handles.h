// Three small handles that change a chart by a drag: the bar gap
// (`bar.padding`, a fraction of the category band), the bars' corner radius
// (`bar.cornerRadius`, whole pixels 0 to 10) and a data label's placement
// away from its automatic place, with a snap back to it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "src-pptx-com-addin/handles/handle_write.h"

namespace kg::addin::handles {

// Direction codes: 0 and 1 drag along x, 2 and 3 along y; 0 and 2 count
// the drag the other way round.
struct BarGapDrag {
    bool has_band = false;
    double band = 0;                 // pixel width of one category band
    std::optional<double> scale = std::nullopt;  // pixels per unit of padding
    double start_padding = 0, padding = 0;
    double reference = 0;            // the pointer coordinate where padding last changed
    std::uint8_t direction = 0;
};

struct CornerRadiusDrag {
    double x0 = 0, y0 = 0;  // the press
    double fx = 0, fy = 0;  // the direction in which dragging grows the radius
    double start_radius = 0, radius = 0;
};

struct LabelPlacementDrag {
    bool start_manual = false;
    double start_dx = 0, start_dy = 0;
    bool manual = false;
    double dx = 0, dy = 0;
    std::optional<std::string> path = std::nullopt;  // the document path of the label's offset
    double automatic_x = 0, automatic_y = 0;  // where the label sits when placed automatically
    double grab_x = 0, grab_y = 0;            // pointer minus label origin at the press
    bool automatic = false;
    bool moved = false;
};

inline constexpr double kMaxBarPadding = 0.85;
inline constexpr double kMaxCornerRadius = 10;
// A label dropped this close to its automatic place goes back to it.
inline constexpr double kLabelSnapPx = 14;

bool bar_gap_move(BarGapDrag& drag, double x, double y);
HandleWrites bar_padding_writes(const BarGapDrag& drag);
std::string gap_readout(const BarGapDrag& drag);  // "Gap 30%"

bool bar_corner_radius_move(CornerRadiusDrag& drag, double x, double y);
HandleWrites bar_corner_radius_writes(const CornerRadiusDrag& drag);
std::string corner_radius_readout(const CornerRadiusDrag& drag);  // "4 px"

struct LabelOrigin {
    double x = 0, y = 0;
    friend bool operator==(const LabelOrigin&, const LabelOrigin&) = default;
};
// The label's new origin.
LabelOrigin label_placement_move(LabelPlacementDrag& drag, double x, double y);
HandleWrites label_placement_writes(const LabelPlacementDrag& drag);
// "Automatic position", or "x +12 px, y -3 px".
std::string label_position_readout(const LabelPlacementDrag& drag);

}  // namespace kg::addin::handles
