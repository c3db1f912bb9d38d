// The module toolbar window: a layered, never-activated window over the
// slide that shows the selected chart's toolbar (painted by the kit) above
// the chart, follows the overlay's request after each presentation, and
// hides when the request does.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "src-pptx-com-addin/ui/kit/kit_painter.h"
#include "src-pptx-com-addin/ui/kit/module_toolbar.h"
#include "src-pptx-com-addin/ui/kit/paint_regions.h"

namespace kg::addin {

struct ModuleToolbarRequest;

// What the toolbar's content is built from: for several charts "charts|"
// and the text of their linkable records; else the element, "|" and the
// selected elements joined by ","; none for the chart itself. The toolbar
// is built again when the key changes.
std::optional<std::string> module_toolbar_state_key(const ModuleToolbarRequest& request);

// What the toolbar paints with: its layout and the window's surface, both
// from the machine's fonts.
struct ModuleToolbarPainters {
    std::unique_ptr<kit::ModuleToolbarPainter> layout;
    std::unique_ptr<kit::KitPainter> surface;
};
Result<ModuleToolbarPainters> make_module_toolbar_painters();

// Creates the window (hidden) and hands the overlay its sink. Without its
// painters (`make_painters` fails) the window is made all the same and
// stays hidden: the failure is logged at WARN and every request hides it
// with the reason "no_direct2d". Errors: "no_window".
Result<void> install_module_toolbar(
    const std::function<Result<ModuleToolbarPainters>()>& make_painters = make_module_toolbar_painters);
void destroy_module_toolbar();

// For tests: the region of the window its last paint painted, from the
// window's top-left: the whole frame when it was shown anew, only what
// changed when a mark moved (nothing: the picture stayed the same).
RepaintRegion module_toolbar_last_repaint_for_tests();

// Whether a popup of the toolbar's own is open (a kit menu, the colour
// picker, a kit panel, its text field) or keyboard navigation runs or an
// item is pressed: the overlay keeps the toolbar while such a popup runs
// its loop (any other popup hides it, reason "menu_open").
bool module_toolbar_in_use();

}  // namespace kg::addin
