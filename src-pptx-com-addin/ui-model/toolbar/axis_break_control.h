// The section of one break of the value axis (module "break"): the break
// style (a style and a gap in one choice) and whether the break covers the
// data only or the full width.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/option_converters.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_item.h"

namespace kg::addin::toolbar {

// The break "break-<id>" of the primary-range axis; items write into its
// entry of that axis' "breaks".
ItemSection axis_break_control(const Json& module, const ToolbarViewContext& context);
// (found, position) of the first option whose value is the text.
std::pair<bool, std::size_t> option_index_by_text(const std::vector<ToolbarOption>& options, std::string_view text);
std::string option_label_or(bool found, std::size_t index, const std::vector<ToolbarOption>& options,
                            std::string_view fallback);
std::vector<ToolbarItem> coverage_mode_buttons(const std::vector<TooltipOption>& options, std::optional<std::size_t> current,
                                               std::string_view path, const ItemAction& action);

}  // namespace kg::addin::toolbar
