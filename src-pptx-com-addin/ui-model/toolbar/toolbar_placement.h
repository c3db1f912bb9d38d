// Where the module toolbar stands and in which arrangement: the layout
// style the settings file's `toolbar_layout` asks for (card unless it says
// exactly "list"), the toolbar's place next to the element it serves (card:
// centred above it; list: beside it, or beside the chart frame), kept
// inside the monitor's work area, and the margin its window keeps around it
// for the shadow. Also the view key that tells whether the toolbar's
// modules must be built again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "base/json.h"

namespace kg::addin::toolbar {

// The settings file's text (none: the file or its folder is unknown or
// unreadable), parsed within the bounds every reader of that file keeps
// (`settings_limits`, the host's): false (list) only for a top-level object
// whose `toolbar_layout` is the text "list"; anything else, a text past
// those bounds too, gives the card style.
bool toolbar_layout_text_is_card(const std::optional<std::string>& settings_text, const JsonLimits& settings_limits);

struct ToolbarPlacement {
    Rect element;      // the selected element's box, screen pixels
    Rect chart_frame;  // the chart's frame, screen pixels
    BoxI work_area;    // the monitor area the toolbar must stay in
    double scale = 1;  // the UI scale
};

// The toolbar of `width` x `height` pixels for an element of `kind`
// ("general" for the chart itself) in the card or list style.
BoxI place_module_toolbar(const ToolbarPlacement& at, std::string_view kind, std::int32_t width,
                          std::int32_t height, bool card);

// ceil(10 x scale) + 1: how far the window reaches beyond the toolbar.
std::int32_t module_toolbar_margin(double scale);
// A laid-out extent as window pixels: truncated, saturated, NaN 0.
std::int32_t toolbar_extent_px(double v);

// The key of the module view a request shows: "charts|" and every selected
// chart's entry for several charts; else the element key, "|" and the
// selected ids joined by ","; none for the chart alone.
struct ViewKeyChart {
    std::string key;
    std::optional<std::string> scale_link_id, refusal;
    std::uint8_t orientation = 2;
};
std::optional<std::string> module_view_key(const std::vector<ViewKeyChart>& charts,
                                           const std::optional<std::string>& element_key,
                                           const std::vector<std::string>& selected);

}  // namespace kg::addin::toolbar
