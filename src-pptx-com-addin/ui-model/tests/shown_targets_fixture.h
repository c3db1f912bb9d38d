// The handle targets the overlay controller shows (and a press hit-tests,
// in that order) on a chart clicked into at one pixel per point, with one
// element selected or nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"

namespace kg::addin::overlay {

inline std::vector<HandleTarget> shown_handle_targets(const OverlayModel& model,
                                                      std::optional<std::string> selected = std::nullopt) {
    OverlayController c;
    c.model = std::make_shared<const OverlayModel>(model);
    c.placement.box = {-100000, -100000, 100000, 100000};
    c.placement.view.engaged = true;
    c.enabled = true;
    if (selected) c.selection = ControllerSelection{model.chart_id, ElementSelection::element(std::move(*selected))};
    return collect_handle_targets(c);
}

}  // namespace kg::addin::overlay
