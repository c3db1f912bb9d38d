// Option objects of a module description (under a control's `config`)
// turned into the records the control builders use, one option at a time;
// an option a converter drops leaves no gap. Members read: `value`,
// `label`, `tooltip`, `triggerLabel`, each counting only as a text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_control.h"

namespace kg::addin::toolbar {

struct TooltipOption {
    std::string text;
    std::string tooltip;
    Json value;
};

// An axis-label overflow strategy: its text, key ("alternating",
// "rotation", "none", "wrap") and tooltip.
struct FitOption {
    std::string label;
    std::string key;
    std::string tooltip;
};

// "Alternating Stacked" and "Rotation" on vertical charts, "None" on
// horizontal ones, "Wrap" where wrapping is allowed; anything else dropped.
std::optional<FitOption> axis_label_fit_options(const Json& option, bool horizontal, bool wrap_allowed);
// Both `value` and `tooltip` texts, else dropped.
std::optional<TooltipOption> tooltip_option(const Json& option);
// A copy of `base` with "treatAsDate" false for "Spreadsheet format", else
// true with "format" the value text.
std::optional<ToolbarOption> date_format_options(const Json& option, const Json& base);
// "Above Chart" "chart-top", "Chart Bottom" "bottom", "Above Axis Line"
// "top", any other text "auto".
std::optional<TooltipOption> axis_label_position_options(const Json& option);
// The value text split at every "|" into a JSON array of texts.
std::optional<ToolbarOption> label_parts_option(const Json& option);
// A copy of the value at "<first>.<index>.<second>" in `base`.
std::optional<Json> value_at_indexed_path(const Json& base, std::string_view first, std::uint64_t index,
                                          std::string_view second);

}  // namespace kg::addin::toolbar
