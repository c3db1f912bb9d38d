// The module toolbar window: a layered, never-activated window over the
// slide that shows the selected chart's toolbar (painted by the kit) above
// the chart, follows the overlay's request after each presentation, and
// hides when the request does.
#pragma once

#include "base/result.h"
#include "src-pptx-com-addin/ui/kit/paint_regions.h"

namespace kg::addin {

// Creates the window (hidden) and hands the overlay its sink. Errors:
// "no_window", "no_painter".
Result<void> install_module_toolbar();
void destroy_module_toolbar();

// The region of the window its last paint painted, from the window's
// top-left: the whole frame when it was shown anew, only what changed
// when a mark moved (nothing: the picture stayed the same).
RepaintRegion module_toolbar_last_repaint();

// Whether a popup of the toolbar's own is open (a kit menu, the colour
// picker, a kit panel, its text field) or keyboard navigation runs or an
// item is pressed: the overlay keeps the toolbar while such a popup runs
// its loop (any other popup hides it, reason "menu_open").
bool module_toolbar_in_use();

}  // namespace kg::addin
