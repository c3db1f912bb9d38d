// Dragging one gap of a docked element: the state from the press to the
// release, the pointer step (quarter-em snapping, the automatic gap within
// 4 px of its default, the plot kept at least 50 px), the arrow-key step,
// the writes of the release (em in the element's `spacing`; a shared gap
// changes the inner element's edge and, when needed, the outer's inner) and
// the writes that put a gap back to automatic.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/docked_spacing_bands.h"

namespace kg::addin::overlay {

struct SpacingDrag {
    std::optional<double> font;           // points; a shared gap: the inner element's
    std::optional<double> start_value;    // em at the press; none: automatic
    std::optional<double> current_value;  // em now
    std::optional<double> outer_value;    // a shared gap: the outer element's inner em at the press
    std::optional<SharedGap> link;
    std::string target;  // the target's name
    std::string key;     // "edge" or "inner"
    std::int8_t direction = 1;
    bool follows_y = true;
    double press_x = 0, press_y = 0;  // chart pixels
    double start_gap = 0, default_gap = 0, max_gap = 0, current_gap = 0;  // pixels
    bool snapping_off = false;  // the Alt key is held
    bool at_max = false;
    bool moved = false;
};

// The em unit in pixels: the font × 4 / 3, else 16.
double spacing_drag_em(const SpacingDrag& drag);

SpacingDrag build_spacing_drag(const DockedSpacingTarget& target, std::string_view key, const Json& document,
                               double press_x, double press_y);
// True when the state changed.
bool spacing_drag_move(SpacingDrag& drag, double x, double y);
// `steps` quarter ems from the gap now (an arrow key gives ±1, ±4 with the
// fast modifier); true when the state changed.
bool docked_spacing_nudge(SpacingDrag& drag, std::int32_t steps);
// Nothing unless the drag moved and its value changed.
std::vector<DocumentWrite> spacing_drag_writes(const SpacingDrag& drag);
// (T.spacing.<side>, null) for each (spacing target T, side "edge" or
// "inner"), in the given order, whose value in the document is a number.
std::vector<DocumentWrite> numeric_spacing_reset_writes(const Json& document,
                                                        const std::vector<std::pair<std::string, std::string>>& pairs);
// The writes that put the gap back to automatic: null at each of its paths
// that holds a number (both sides of a gap two texts share).
std::vector<DocumentWrite> reset_spacing_writes(const DockedSpacingTarget& target, std::string_view key,
                                                const Json& document);
// "12.3 px", followed by " · max" at the maximum.
std::string spacing_drag_readout(const SpacingDrag& drag);

}  // namespace kg::addin::overlay
