// The kit's colour picker: titled groups of colour swatches, eight to a
// row, and a "Custom Color..." button, placed next to the control that
// opened it; hit-tests, keyboard focus and its draw list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/ui/kit/draw_list.h"
#include "src-pptx-com-addin/ui/kit/menu.h"

namespace kg::addin::kit {

struct SwatchGroup {
    std::string name;
    std::vector<std::string> swatches;  // colour texts
    bool banded = false;                // rows 2 and 3 pushed down by a gap
    bool show_when_empty = false;
};

struct SwatchCell {
    bool custom = false;
    std::size_t group = 0, swatch = 0;
    kg::Box rect;
};
struct SwatchHeader {
    kg::Box title;
    std::size_t group = 0;
    std::optional<kg::Box> placeholder;  // an empty group shown anyway
};
struct SwatchPanelLayout {
    std::vector<SwatchCell> cells;  // swatches in group and row order, the custom button last
    std::vector<SwatchHeader> headers;
    kg::Box panel, separator;
    bool opened_above = false;
};

SwatchPanelLayout layout_swatch_panel(const std::vector<SwatchGroup>& groups, const kg::Box& anchor,
                                      const kg::Box& work_area, double s);
std::optional<std::size_t> swatch_cell_at(const SwatchPanelLayout& layout, double x, double y);

enum class SwatchKey : std::uint8_t { Previous, Next, Up, Down, First, Last, Activate, Cancel, Other };
struct SwatchKeyResult {
    enum class Kind : std::uint8_t { Focus, Activate, Close, NotHandled };
    Kind kind = Kind::NotHandled;
    std::optional<std::size_t> index;
    friend bool operator==(const SwatchKeyResult&, const SwatchKeyResult&) = default;
};
SwatchKeyResult swatch_panel_key(const std::vector<SwatchCell>& cells, std::optional<std::size_t> focus, SwatchKey key);

// `theme.soft_shadows` marks the built-in theme (shadows, fixed greys);
// without it the host's colours are used.
DrawList color_swatch_panel(const std::vector<SwatchGroup>& groups, const SwatchPanelLayout& layout,
                            const std::optional<std::string>& current, std::optional<std::size_t> hovered,
                            std::optional<std::size_t> focused, const OverlayTheme& theme, double s,
                            const IconSource& icons);

}  // namespace kg::addin::kit
