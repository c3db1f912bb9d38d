// A style change on selected gridlines as one command: the axis' own
// gridline style when every gridline of the side is selected, otherwise
// overrides of the single gridlines, kept minimal (an override equal to the
// axis style is dropped).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin {

enum class GridlineScope : std::uint8_t { One, All, Some };

// The side the selected gridlines ("gridLine-<side>-<value>") share, their
// tick values as override keys, and how many of the side's gridlines (among
// `all_ids`) they are.
struct GridlineSelection {
    std::string side;
    GridlineScope scope = GridlineScope::One;
    std::vector<std::string> value_texts;
};
std::optional<GridlineSelection> gridline_selection_scope(const std::vector<std::string>& selected_ids,
                                                          const std::vector<std::string>& all_ids);

// A ScopeAwareChangeGridlinePropertyCommand setting "axes.<side>.gridlines"
// whole; none without a gridline selection or a gridlines object.
std::optional<EditCommand> gridline_style_command(const Json& document, const std::vector<std::string>& selected_ids,
                                                  const std::vector<std::string>& all_ids,
                                                  const std::vector<std::pair<std::string, Json>>& changes);

}  // namespace kg::addin
