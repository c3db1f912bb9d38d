// The Delete key on selected chart elements: one undoable command. Direct
// series labels are hidden through their overrides (or, when every drawn
// one is selected, switched off in favour of the legend); everything else
// goes to the element deletion with what the drawing tells of the chart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin::menu {

// "shaded-region-<id>" for any part of a shaded region; else the delete key
// of a text element; else none.
std::optional<std::string> delete_multiline_for_ui(const Json& document, const std::string& id);

std::optional<EditCommand> delete_selection(const Json& document, const chart::ChartDrawing& drawing,
                                            const std::vector<std::string>& selected_ids,
                                            const std::vector<std::string>& text_delete_keys);

// `selected` and `drawn` are series indices of direct labels.
std::optional<EditCommand> delete_direct_labels_command(const Json& document, const std::vector<std::uint32_t>& selected,
                                                        const std::vector<std::uint32_t>& drawn);

}  // namespace kg::addin::menu
