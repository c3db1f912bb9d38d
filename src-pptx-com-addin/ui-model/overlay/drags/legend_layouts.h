// What a dock drag of the legend or the bubble size key starts from: the
// block's size, the chart's twelve dock zones for a block of that size, the
// block's document position fields and the chart's plot frame (chart
// pixels). The legend's box is the union of its icons and texts as drawn;
// the size key's is the box its layout placed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/handles/legend_dock.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/handle_target.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"

namespace kg::addin::overlay {

// The union of the legend's icons and texts; none without any. NaN edges
// are skipped.
std::optional<chart::Rect> legend_items_box(const std::vector<OverlayElement>& elements);

// The legend's dock handle when `id` is "legend" or one of its icons or
// texts: a "legend" target over the union of the icons and texts; none for
// any other id, or without legend parts.
std::optional<LegendTarget> legend_dock_handle_for_id(const std::vector<OverlayElement>& elements,
                                                      std::string_view id);

struct LegendLayout {
    enum class Block : std::uint8_t { Legend = 0, SizeKey = 1, None = 2 };
    Block block = Block::None;
    double key_x = 0, key_y = 0;  // the size key's laid-out box origin
    std::optional<chart::Size> size;
    std::vector<handles::DockZone> zones;
    double x = 0, y = 0;  // the document's "x" and "y"; 0 when not numbers
    std::uint8_t anchor = handles::kFreeAnchor;
    bool horizontal = false;
    Json spacing = nullptr;
    std::string name;  // "legend" or "sizeKey"
    double chart_width = 0, chart_height = 0;
    double plot_left = 0, plot_width = 0, plot_top = 0, plot_height = 0;
};

// Block none when the chart draws no legend icon or text. `gap` is where
// the top dock strips begin.
LegendLayout legend_layout(const Json& document, const chart::ChartLayout& layout,
                           const std::vector<OverlayElement>& elements, double gap = 0);
// From the size key's laid-out box (chart pixels); a key without a
// position docks at "topLeft" and lies horizontally unless "vertical".
LegendLayout size_key_layout(const Json& document, const chart::ChartLayout& layout, const chart::Rect& box,
                             double gap = 0);

}  // namespace kg::addin::overlay
