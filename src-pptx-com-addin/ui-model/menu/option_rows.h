// Option objects of toolbar controls ({value, label, tooltip, triggerLabel,
// gridColumns}) made from label-content presets, and read back as rows:
// (trigger label, value), (value text, tooltip, value) and the colour
// options' texts with their lower-case forms. A control may give several
// option lists, or none; they are read one after another.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/label_toolbars.h"

namespace kg::addin::menu {

// (parts joined with "|", the preset's text) per preset.
std::vector<std::pair<std::string, std::string>> joined_preset_values(std::vector<LabelPreset> presets);

// A preset already joined ("absolute|label") and its trigger label.
struct PresetValue {
    std::string value;
    std::string trigger;
};
// What the arrow label previews show: the label's text, the samples (a
// part without a sample is left out) and the arrow whose label colours the
// parts take.
struct ArrowPreviewContext {
    std::string label_text;
    std::optional<std::string> absolute_text, percentage_text;
    Json style = Json::object();
};
Json preset_value_options(std::vector<PresetValue> presets, const ArrowPreviewContext& preview);

std::vector<std::pair<std::string, Json>> option_trigger_rows(const std::vector<const Json*>& option_lists);
std::vector<std::tuple<std::string, std::string, Json>> option_tooltip_rows(const std::vector<const Json*>& option_lists);
std::vector<std::pair<std::string, Json>> color_option_values(const std::vector<const Json*>& option_lists);

}  // namespace kg::addin::menu
