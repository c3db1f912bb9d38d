// The outline gutters beside the headers of a sheet with row or column
// groups: a numbered button per level and one more ("1", "2", ...) that
// shows the outline down to that level, a "−" or "+" at each group's summary
// line that hides or shows its detail, and a bracket along each expanded
// group. Laid out again on every paint and hit test from the layout and the
// sheet; the cost follows the number of groups, not the sheet's size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "components/ui-desktop/grid/grid_geometry.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

struct OutlineButton {
    enum class Kind : std::uint8_t { Level, Group };
    Kind kind = Kind::Level;
    bool rows = true;
    std::uint8_t level = 1;  // 1-based
    std::uint32_t first = 0, last = 0;  // a group's lines
    bool collapsed = false;
    toolkit::Rect rect;
    friend bool operator==(const OutlineButton&, const OutlineButton&) = default;
};

struct OutlineBracket {
    bool has_tick = false;
    std::pair<toolkit::Point, toolkit::Point> tick;
    std::pair<toolkit::Point, toolkit::Point> line;
};

struct OutlineLayout {
    std::vector<OutlineButton> buttons;
    std::vector<OutlineBracket> brackets;
};

OutlineLayout outline_layout(const GridLayout& layout, const Sheet& sheet);
void paint_outline_gutter(const toolkit::Painter& painter, const GridLayout& layout, const Sheet& sheet,
                          const UiPalette& palette);
// The button under a point (laid-out coordinates), level buttons of the rows
// first; none outside the gutter bands.
std::optional<OutlineButton> outline_hit(const GridLayout& layout, const Sheet& sheet, toolkit::Point p);
// "1", "2", ... for a level; "+" collapsed and "−" expanded for a group.
std::string outline_button_label(const OutlineButton& button);
// data.showLevels {"rows"|"cols": level}, or data.hideDetail / data.showDetail
// {"rows": "3:7" | "cols": "C:E", "level": level}.
std::pair<std::string, Json> outline_button_command(const OutlineButton& button);

}  // namespace kg::sheet::ui
