// The widget gallery: one window with every standard widget (a menu bar, a
// side panel of labels, buttons, check boxes, radio buttons, a combo box, a
// slider, a drag value, separators, colour swatches, an image and a table in
// a scroll area), a several-line text edit whose cell references are
// coloured, a single-line field with a hint, a password field, a context
// menu and a modal dialog. `kg-ui-demo` shows it in an SDL window and the
// tests drive it through the window's event path.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/text_edit.h"
#include "toolkit/image/image.h"

namespace kg::toolkit {

inline constexpr int kGalleryWidth = 760;
inline constexpr int kGalleryHeight = 520;

struct GalleryState {
    bool grid_lines = true;
    bool legend = false;
    int chart_kind = 0;  // 0 columns, 1 lines, 2 pie
    std::size_t font_choice = 0;
    double opacity = 0.75;
    double gap = 12;
    std::size_t colour = 2;
    std::optional<std::size_t> row;
    std::string formula = "=SUM(A1:A4)+B2*$C$3\n-AVERAGE(B2:D2)+A1";
    std::string name;
    std::string password = "secret";
    bool dialog_open = false;
    std::string last_action = "Ready";
    int clicks = 0;
    std::shared_ptr<const Image> picture;  // made on first use
};

void gallery_app(Context& ctx, GalleryState& state);

// Spans of the A1-style cell references of a formula (A1, $B$2, AB12,
// Sheet-less ranges colour each end), coloured by the order in which each
// distinct reference first appears (the same cell with or without "$" and in
// either case is one reference), cycling through eight colours.
std::vector<TextSpan> reference_spans(const std::string& formula);
// The eight reference colours, in order.
Color reference_color(std::size_t index);

}  // namespace kg::toolkit
