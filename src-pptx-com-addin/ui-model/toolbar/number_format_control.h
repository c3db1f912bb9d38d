// The number-format group of the toolbar ("numberFormat" modules): the
// format list (formats to follow, then 26 presets previewed on the
// target's own value) and the scale-down list, for data, total, size-key,
// axis, level-line and arrow labels.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_item.h"

namespace kg::addin::toolbar {

// The path of the number-format object an identity edits ("dataLabel",
// "axisLabel-left", "level-line-label-<id>", "arrowLabelPart-<id>…"); none
// for an identity of no known shape.
std::optional<std::string> number_format_target_path(const Json& document, std::string_view identity);
// "×10^<p>" options whose values are the current format scaled down by p.
std::vector<ToolbarOption> scale_down_options(const std::vector<double>& powers, const Json& current_format);
ItemSection number_format_toolbar_control(const Json& module, const ToolbarViewContext& context);

}  // namespace kg::addin::toolbar
