// Where the module toolbar's request goes after each presentation: the
// add-in's toolbar window (installed by the COM server, which sees the
// kit) shows, moves or hides from it. Without a sink nothing happens.
#pragma once

#include <functional>
#include <memory>

#include "src-pptx-com-addin/src/overlay/overlay_state.h"

namespace kg::addin {

// The request, the shown chart's model (none without a shown chart) and the
// display scale (dpi / 96, at least 1).
using ModuleToolbarSink =
    std::function<void(const ModuleToolbarRequest&, const std::shared_ptr<const overlay::OverlayModel>&, double)>;

// Sets (or, with an empty function, clears) this thread's sink.
void set_module_toolbar_sink(ModuleToolbarSink sink);
// Hands the state's request to the sink.
void notify_module_toolbar(const OverlayState& state);

// Whether a popup of the toolbar's own is open (a kit menu, the colour
// picker, a panel, its text field) or the toolbar is in use (keyboard
// navigation, a pressed item): a popup loop then does not hide it. The
// toolbar window sets (or clears) the question with its sink; false
// without one.
void set_module_toolbar_in_use(std::function<bool()> in_use);
bool module_toolbar_popup_in_use();

}  // namespace kg::addin
