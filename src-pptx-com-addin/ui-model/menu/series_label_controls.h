// The toolbars of a pie slice and of series labels: the slice's
// "Fill & Stroke" control (fill from the legend colours or the palette,
// stroke colour, width and dash from the slice's override, the pie's
// per-slice arrays or the pie's line), the labels' "Text" control and, on
// pie charts, the "Display" control choosing values, percentages and names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/hit_element.h"
#include "src-pptx-com-addin/ui-model/menu/menu_build_context.h"
#include "src-pptx-com-addin/ui-model/menu/toolbar_kind.h"

namespace kg::addin::menu {

// One control for a slice, one or two for a series label; nothing for every
// other kind (the pie's centre label among them).
std::optional<std::vector<Json>> series_label_controls(const MenuBuildContext& context, const HitElement& hit,
                                                       ToolbarKind kind);

// "data-series-index", else (only when absent) "data-index", as an unsigned
// decimal with an optional "+"; 0 for anything else or beyond 64 bits.
std::uint64_t hit_series_index(const HitElement& hit);

// `<bag>.line.<key>` when present and not null, else the fallback.
Json line_member_or_default(const Json* bag, std::string_view key, Json fallback);
// `<bag>.overrides.<index>.<override key>` when that key is there (a null
// there gives nothing), else `<bag>.<array key>[index]` unless null.
std::optional<Json> series_override_or_array_value(const Json* bag, std::uint64_t index,
                                                   std::string_view override_key, std::string_view array_key);
// The member unless missing, null, "" or the integer 0.
const Json* member_unless_blank(const Json* object, std::string_view key);
// {"type": "checkbox", "label", "currentValue"}.
Json checkbox_control(std::string_view label, bool checked);

}  // namespace kg::addin::menu
