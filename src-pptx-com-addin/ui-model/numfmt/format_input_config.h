// The configuration of the format-input control of a number-format target
// (a preview of the selected number, the current and effective custom
// format, the scale-down steps, the linking state and the sources it may
// follow), one such source as a choice, the custom formats of the absolute
// and percentage parts of data labels, and the percentage a data label
// shows. Pure functions of the document and their arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/numfmt/number_format_model.h"

namespace kg::addin::numfmt {

// What the caller knows of the target being edited.
struct FormatInputSpec {
    ResolvedNumberFormat resolved;  // custom_format: the effective format
    std::string identity;
    Json current_format;  // the target's own custom format as the caller reads it
    std::optional<std::string> target;
};

// The clicked element's "data-value-original" (none when it has none) and
// its own text.
struct FormatInputHit {
    std::optional<std::string> value_original;
    std::string text;
};

// {originalDataValue, formatString, currentFormat, effectiveFormat,
//  currentScaleDown, currentMode, currentSourceId, linkedDisplayLabel,
//  linkedSources, scaleDownOptions, identity, controls}.
Json scale_down_controls(const Json& document, const FormatInputHit& hit, const FormatInputSpec& spec);

// {id, label, disabled, optionLabel, tooltip}: following `source` from
// `target`, previewed with `sample` in the source's format (or the reason
// the link is refused).
Json linked_source_option(const Json& document, std::string_view target, std::string_view source, double sample);

// A number as a JSON number of a control: null when not finite, an integer
// when whole and below 9e15 in magnitude, else a float.
Json format_input_number(double value);

// [-3 .. 6].
Json scale_down_options();

// The custom format of the absolute and of the percentage part of data
// labels.
Json absolute_label_format(const Json& document);
Json percentage_label_format(const Json& document);

// The percentage a data label of `value` shows in its column (column tag
// 0 a plain index): the value itself in 100 % charts, its share of the
// column's magnitudes in the stacked, clustered, Mekko and waterfall
// charts, else 0. `series_rows` are the series' value rows (absent when not
// worked out).
double label_percentage_value(const Json& document, const std::optional<std::vector<std::vector<Json>>>& series_rows,
                              double value, std::uint8_t column_tag, std::int64_t column);

}  // namespace kg::addin::numfmt
