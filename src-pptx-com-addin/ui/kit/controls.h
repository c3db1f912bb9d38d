// The module toolbar's and kit panels' controls: the width of every control
// kind, the strip (sections side by side, titled above their controls) and
// column (one row per group) layouts, slider arithmetic, and the draw list
// of a laid-out panel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/geometry.h"
#include "src-pptx-com-addin/ui/kit/draw_list.h"

namespace kg::addin::kit {

using toolbar::KitControl;
using toolbar::KitControlKind;
using toolbar::ToolbarGroup;
using toolbar::ToolbarSection;

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

struct PanelTitle {
    std::string text;
    Box box;
};
struct PanelSeparator {
    Box box;
    std::uint8_t kind = 0;  // theme slot 15 + kind
};
struct PanelTextRun {
    std::string text;
    Box box;
    double size = 12, letter_spacing = 0;  // design pixels
    std::optional<KitColor> colour;
    std::uint32_t weight = 400;
    bool centred = false;
    std::uint8_t role = 0;  // 0 main, 1 secondary, 2 muted, 3 disabled
};
struct PanelBox {
    Box box;
    std::uint8_t style = 0;
};

// The layout a toolbar or panel window paints and hit-tests, window pixels.
struct PanelLayout {
    std::vector<Box> controls;  // groups, then sections, then controls
    std::vector<PanelTitle> titles;
    std::vector<PanelSeparator> separators;
    std::vector<PanelTextRun> text_runs;
    std::vector<PanelBox> boxes;
    std::vector<Box> surfaces;
    std::vector<Box> row_bands;
    double width = 0, height = 0;
};

double control_width(const KitControl& control, double s, const MeasureText& measure, const IconSource& icons);
// The space after a control before the next control of its section.
double control_gap(const KitControl& control, const KitControl& next, double s);

PanelLayout layout_toolbar_strip(const std::vector<ToolbarGroup>& groups, double s, const MeasureText& measure,
                                 const IconSource& icons);
PanelLayout layout_toolbar_column(const std::vector<ToolbarGroup>& groups, double s, const MeasureText& measure,
                                  const IconSource& icons);
// A layout box placed with its window's top-left corner at `origin` on the
// screen, as the whole pixels a press hits: each edge rounded to the nearest
// pixel (halves away from zero), saturated to 32 bits (NaN gives 0). Boxes
// that share an edge share its pixel line and so split the pixels between
// them; a box narrower than half a pixel may hold none.
kg::BoxI pixel_box(const Box& box, kg::Point origin);
// The first of the boxes, placed at `origin`, whose whole pixels hold the
// screen pixel p (half-open: the right and bottom edges are outside); none
// when no box does. The one hit test of the module toolbar's and the kit
// panels' controls.
std::optional<std::size_t> control_at(const std::vector<Box>& boxes, kg::Point origin, kg::PointI p);

// Sliders: a track round(100·s) long from the control's left edge L, a
// thumb round(16·s) wide. The thumb's centre for a value (in L's
// coordinates), and the value under a pointer x: t = (x − L − thumb / 2) /
// (track − thumb) clamped to 0..1, min + round(t × max(1, max − min)).
double kit_slider_x(double left, double s, std::int64_t value, std::int64_t min, std::int64_t max);
std::int64_t kit_slider_value_at(double left, double s, double x, std::int64_t min, std::int64_t max);
// A key on a focused slider (a virtual-key code): whether the slider takes
// it, and the value it gives. Page Up and Page Down step a tenth of the
// range (at least 1), End and Home go to the ends, Up and Right add 1,
// Left and Down take 1 away, all clamped to the range.
std::pair<bool, std::int64_t> kit_slider_key(std::uint32_t vk, std::int64_t value, std::int64_t min, std::int64_t max);


// The draw list of a laid-out panel or toolbar, offset by the origin.
DrawList paint_kit_panel(const std::vector<ToolbarGroup>& groups, const PanelLayout& layout, const OverlayTheme& theme,
                         std::optional<std::size_t> hovered, std::optional<std::size_t> focused, double s,
                         double origin_x, double origin_y, const IconSource& icons);

}  // namespace kg::addin::kit
