// The text format bar shown over a chart text while it is edited in place:
// bold, italic, smaller, larger, a row of colour swatches and the three
// alignments. Its layout beside the edited text, its paint items (the
// panel, each active button's highlight and each button's glyph) and the
// button a pointer position hits. Screen pixels throughout.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/paint/paint_items.h"
#include "src-pptx-com-addin/ui-model/text_edit/text_toolbar.h"

namespace kg::addin {

// Button kinds: 0 bold, 1 italic, 2 smaller, 3 larger, 4 colour swatch
// (value 0xRRGGBB), 5 alignment (value 1 left, 3 right, else centre).
enum : std::uint32_t {
    kFormatBarBold = 0,
    kFormatBarItalic = 1,
    kFormatBarSmaller = 2,
    kFormatBarLarger = 3,
    kFormatBarSwatch = 4,
    kFormatBarAlign = 5,
};

struct FormatBarButton {
    std::uint32_t kind = kFormatBarBold, value = 0;
    float left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const FormatBarButton&, const FormatBarButton&) = default;
};

struct FormatBarState {
    bool colour_known = false;
    std::uint32_t colour = 0;     // 0xRRGGBB
    std::uint32_t alignment = 0;  // the alignment button's value that is active
    bool bold = false, italic = false;
    friend bool operator==(const FormatBarState&, const FormatBarState&) = default;
};

struct FormatBarLayout {
    overlay::PaintRect panel;
    std::vector<FormatBarButton> buttons;
    FormatBarState state;
    friend bool operator==(const FormatBarLayout&, const FormatBarLayout&) = default;
};

// The swatches the bar offers, in order.
const std::vector<std::uint32_t>& format_bar_swatch_colours();

// The bar's state for a text of this look (its colour known once read).
FormatBarState format_bar_state(const TextLook& look);

// The bar over the edited text's box (screen pixels) at UI scale k: one row
// of 24k-square buttons in a panel with 4k of padding (gaps of 6k between
// the groups), 6k above the box, or below it when there is no room above
// within `bounds`, its left edge at the box's and kept inside the bounds
// where it fits.
FormatBarLayout format_bar_layout(const overlay::PaintRect& text_box, const overlay::PaintRect& bounds, double k,
                                  const FormatBarState& state);

// The panel, then per button its highlight when active and its glyph.
std::vector<overlay::PaintItem> format_bar_paint_items(const overlay::PaintRect& panel,
                                                       const std::vector<FormatBarButton>& buttons,
                                                       const FormatBarState& state, double k);

// The (kind, value) of the first button whose rectangle holds the point,
// edges included; none when no button does.
std::optional<std::pair<std::uint32_t, std::uint32_t>> format_bar_hit(const std::vector<FormatBarButton>& buttons,
                                                                      double x, double y);

// The text toolbar command of a bar button (an unknown kind counts as bold).
ToolbarCommand format_bar_command(std::uint32_t kind, std::uint32_t value);

}  // namespace kg::addin
