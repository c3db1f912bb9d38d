// The in-place text edit's layer of the overlay paint list: the host shows
// the edited text with its caret and selection; the overlay frames the
// edited box, shows the prompt of a blank text and the format bar above
// the text (below it when the pane has no room above).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/paint/paint_items.h"
#include "src-pptx-com-addin/ui-model/text_edit/format_bar.h"

namespace kg::addin::overlay {

// What the window tells the build of the running edit of the shown chart.
struct TextEditPaintSnapshot {
    PaintRect box;                      // the edited text's box, screen pixels
    double px_per_pt = 1;               // the slide's pixels per point
    std::optional<std::string> prompt;  // a blank text's prompt ("Add a title")
    double prompt_size_pt = 18;         // the blank text's font size
    PaintRect pane;                     // the slide pane: the bar stays inside it
    double k = 1;                       // the window's dots per inch over 96
    FormatBarState bar;                 // the edited text's look on the bar
    // While the overlay hides for the edit, this layer is all it shows.
    bool alone = false;
};

// The layer's items in painting order and the format bar as laid out (the
// window's presses hit it).
struct TextEditLayer {
    std::vector<PaintItem> items;
    FormatBarLayout bar;
};
TextEditLayer text_edit_layer(const TextEditPaintSnapshot& edit);

}  // namespace kg::addin::overlay
