// Deleting the selected chart elements: one DeleteCommand whose operations
// hide most elements (a `visible` flag on the part, or an entry of the
// overrides object the engine reads per item) and take a few out of the
// document (axis breaks, arrow label parts, annotations, level lines, shaded
// regions, deletable free texts). The document is only read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin {

// What the caller knows of the chart's current drawing.
struct DeletionContext {
    std::vector<std::string> element_ids;         // every drawn element
    std::vector<std::uint32_t> combo_line_series;  // a combo chart's line series
    std::vector<std::uint32_t> pie_label_series;   // pie series labelled by a series label
    bool is_scatter = false;                       // "scatter" or "bubble"
};

// The selected ids (the selected elements, then their part ids not among
// them already) as one DeleteCommand, or none when nothing can be deleted.
std::optional<EditCommand> delete_selected_element(const Json& document, const std::vector<std::string>& selected_ids,
                                                   const DeletionContext& context);

// Marks one item hidden in an overrides object: walks (creating objects, and
// replacing members that are not objects) along the keys and sets `visible`
// false at the end. A target that is not an object becomes one first.
void hide_at_keys(Json& target, const std::vector<std::string>& keys);

// True when the id names a part the deletion removes through its part id:
// a "multiline-" text other than the title, subtitle and footnote, a
// deletable entry of `multilines`, an arrow annotation's key, a level line or
// a shaded region.
bool is_deletable_part(const Json& document, std::string_view id);

}  // namespace kg::addin
