// The toolbar of a clicked bar segment or waterfall column (fill and
// stroke, column type, segment order, a bar-Mekko's bar order), and where a
// document keeps one segment's own settings: its fill and its data label's
// own text, whether any label has such a text, and the label parts that
// follow. Pure reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/context_menus.h"
#include "src-pptx-com-addin/ui-model/menu/font_controls.h"
#include "src-pptx-com-addin/ui-model/menu/label_parts.h"

namespace kg::addin::menu {

// `waterfall_column`: the hit is a waterfall column (else a bar segment).
std::vector<Json> bar_layout_controls(const MenuContext& context, bool waterfall_column);

// `<chartType>.overrides.<c>.<s>` for Mekko types, else
// `bar.series.<s>.overrides.<c>`; none when a step is missing.
const Json* segment_override_value(const Json& document, std::string_view chart_type, const LabelKey& series,
                                   const LabelKey& column);
// A data label's own text when set, by the chart type's override layout.
const Json* label_text_override_value(const Json& document, const LabelKey& column, const LabelKey& series);
// The data labels' part names ("text", "absolute", "percentage") with the
// text part when some label carries its own text (`label_parts.h`).
std::vector<std::string> document_label_parts(const Json& document);

}  // namespace kg::addin::menu
