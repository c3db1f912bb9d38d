// The number-format controls of label toolbars ("numberFormat" controls of
// data labels, their absolute and percentage parts, total labels and
// level-line labels): the format in force, whether it follows another
// target's format, the clicked label's value previewed in it, the formats
// it may follow and the scale-down steps; and the font sub-controls that
// label toolbars list. Descriptions only; nothing is written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/hit_element.h"

namespace kg::addin::menu {

// One "Follow <source> (<sample or why not>)" option per source: id, label,
// optionLabel, disabled, tooltip.
Json linked_format_options(const Json& document, std::string_view target, const std::vector<std::string_view>& sources,
                           double sample);

// (key, configuration) per wanted name: fontFamily with the families as
// options, fontSize a 4-72 stepper, fontColor, bold, italic; any other name
// "underline".
std::vector<std::pair<std::string, Json>> font_sub_controls(const std::vector<std::string_view>& names,
                                                            const std::vector<std::string>& families);

// A finite value as the JSON number a control carries: an integer when
// whole and below 9e15 in magnitude, else a float.
Json label_value_json(double value);
// "data-value-original" of the hit, else of the label it fronts, when it
// reads as a finite number.
std::optional<double> hit_label_value(const HitElement& hit, std::string_view attribute = "data-value-original");

// The data labels' "Number Format" configuration (identity "dataLabel").
Json data_labels_format_toolbar(const Json& document, const HitElement& hit);
// The total labels' configuration (identity "totalLabel").
Json total_labels_format_config(const Json& document, const HitElement& hit);
// A level line's label configuration (identity "level-line-label-<key>"),
// from the line's `labelNumberFormatSpec` (by default following the value
// axis) and its value.
Json level_line_label_format_config(const Json& document, const Json& level_line, std::string_view key);

// The configuration shared by every label number-format control.
struct LabelFormatRequest {
    std::string target;
    std::string identity;
    double value = 0;            // originalDataValue
    std::string format_string;   // the preview text
    Json current_format;         // currentFormat
    Json resolved_format;        // effectiveFormat
    bool linked = false;
    std::string source_id, source_label;
    std::vector<std::string_view> sources;
    double sample = 1234.56;     // the linked sources' preview value
};
Json label_format_config(const Json& document, const LabelFormatRequest& request);

}  // namespace kg::addin::menu
