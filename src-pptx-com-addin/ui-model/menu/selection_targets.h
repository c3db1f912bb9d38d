// The document parts a selection stands for: each drawn element id becomes
// at most one selection target, a JSON object {"key", "selected": true,
// "type", indices and ids}; two elements showing one part give equal keys.
// A gridline's key names the override entry the drawing reads for it
// ("gridLine-<side>-<key>", gridline_override_key of menu_state.h), and its
// `tickValue` is the exact value it is drawn at.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"

namespace kg::addin::menu {

std::vector<Json> selection_targets_for_element(const Json& document, const chart::ChartDrawing& drawing,
                                                const std::optional<std::string>& id);
// The hit element's targets, then those of the selection whose key is not
// yet in the list.
std::vector<Json> selection_targets(const Json& document, const chart::ChartDrawing& drawing,
                                    const std::optional<std::string>& hit_id, const std::vector<std::string>& selected_ids);

}  // namespace kg::addin::menu
