// The three faces through which the overlay's model, its commands and its
// keys act on the slide without calling the presentation themselves:
// - `SlideActions`: the actions on chart shapes (the slide's shapes, the
//   selected shape, chart writes, duplicates, a chart's stored document, an
//   element's text): the interface the add-in has long called
//   `OverlayHost` (`ComOverlayHost` over the object model);
// - the pointer code's questions about the slide under the pointer (the
//   chart at a point, whether a shape covers it, the text edit's box, the
//   host's selection): `SlideHost` of the overlay controller;
// - `OverlayPlatform`: the platform's clock and the per-user records the
//   overlay keeps (the spacing hint's marker, the conversion notice).
#pragma once

#include <optional>
#include <string>

#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_host.h"

namespace kg::addin {

using SlideActions = OverlayHost;

class OverlayPlatform {
public:
    virtual ~OverlayPlatform() = default;
    virtual double now_ms() = 0;
    // The once-only spacing hint was seen: <home>/pptx/spacing-hint-seen
    // holds "1" (the folder made when missing; errors ignored; nothing
    // without a home folder).
    virtual void mark_spacing_hint_seen() = 0;
    // While a converted chart's notice is still due: its text.
    virtual std::optional<std::string> conversion_notice(const std::string& /*chart_ref*/) { return std::nullopt; }
};

}  // namespace kg::addin
