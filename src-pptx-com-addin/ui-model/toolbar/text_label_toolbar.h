// The font section of a chart's texts and labels (module "text"): legend,
// size key, pie series labels, data and total labels, axis labels,
// level-line labels and arrow labels. Each item writes the property under
// the path its target text keeps it at; the style items of data, total and
// axis labels write only to the selected labels.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_item.h"

namespace kg::addin::toolbar {

// The text a module's items write to, worked out once per module.
struct LabelTarget {
    std::string identity;
    std::optional<std::string> series_type;  // "line" or "area": data labels per series type
    std::optional<std::string> arrow_path;   // the arrow whose label the identity names
    std::string label_part;                  // "Percentage", "Absolute" or empty
    std::optional<std::string> base_path;
};

LabelTarget label_target_for(const Json& config, const ToolbarViewContext& context);
// Where property `key` of the target text lives; none when the target has
// no such path.
std::optional<std::string> label_target_path(const LabelTarget& target, std::string_view key);
// Writes `new_size` at the font-size path when there is one, the size lies
// within [min, max] and differs from `current`; otherwise inert.
ItemValue font_size_step_control(const LabelTarget& target, double min, double max, double current, double new_size);
ItemSection text_label_toolbar(const Json& module, const ToolbarViewContext& context);

}  // namespace kg::addin::toolbar
