// The module toolbar's picture: the chart-level toolbar of a chart laid out
// as a strip and painted with the kit, in a frame with room for its shadow,
// ready for a layered window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/ui-model/toolbar/toolbar_control.h"
#include "src-pptx-com-addin/ui/kit/controls.h"
#include "src-pptx-com-addin/ui/kit/draw_list.h"

namespace kg::addin::kit {

struct ModuleToolbarFrame {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // premultiplied 0xAARRGGBB, rows top-down (none from `lay_out`)
    DrawList list;                      // what the pixels paint
    double margin = 0;                  // the toolbar's body starts this far in (ceil(10·s) + 1)
    PanelLayout layout;                 // control boxes from the body's top-left
    // The id of each control box's control, in the layout's order (none for
    // the stand-in chart-level toolbar).
    std::vector<std::string> control_ids;
};

// Keeps its fonts and painter between frames; one per thread.
class ModuleToolbarPainter {
public:
    // None when no font can be loaded.
    static std::unique_ptr<ModuleToolbarPainter> create();
    ~ModuleToolbarPainter();
    // None when painting fails.
    std::optional<ModuleToolbarFrame> paint(std::string_view chart_type, double scale);
    // The toolbar of the groups (the chart-level toolbar when there are none),
    // with the control under the pointer and the one holding the keyboard
    // focus (indices of the layout's control boxes) drawn as such; the card
    // style lays the groups out side by side, the list style one under the
    // other.
    std::optional<ModuleToolbarFrame> paint(const std::vector<toolbar::ToolbarControlGroup>& groups,
                                            std::string_view chart_type, double scale,
                                            std::optional<std::size_t> hovered = std::nullopt,
                                            std::optional<std::size_t> focused = std::nullopt, bool card = true);
    // The same frame laid out and drawn as a list, not painted (no pixels):
    // for a window that repaints only what changed.
    ModuleToolbarFrame lay_out(const std::vector<toolbar::ToolbarControlGroup>& groups, std::string_view chart_type,
                               double scale, std::optional<std::size_t> hovered = std::nullopt,
                               std::optional<std::size_t> focused = std::nullopt, bool card = true);

private:
    struct Impl;
    explicit ModuleToolbarPainter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace kg::addin::kit
