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

}  // namespace kg::addin
