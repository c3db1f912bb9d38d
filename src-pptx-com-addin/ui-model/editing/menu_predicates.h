// Whether a part of a chart is visible now, read from the chart document
// alone: axis labels, data labels, total labels and point markers. Each
// walks its chain of overrides from the narrowest entry down to the
// document-wide default; none changes the document. Element keys are texts
// used unchanged as path steps.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/json.h"

namespace kg::addin {

// The data value behind an axis label: null, a number or a text.
using LabelValue = std::variant<std::monostate, double, std::string>;
// Series key -> chart type name of a combo chart's series.
using ComboSeriesTypes = std::map<std::string, std::string, std::less<>>;

// The key a label's entry in a by-value override table (`labels.overrides.byValue`,
// `gridlines.overrides` of an axis; `table` may be null or no object) is
// found under, as the drawing finds it. A number on a value axis, with the
// tick step of that axis' scale: the exact tick value's key when the table
// has it, else the key of the decimal the tick shows, so that an entry "0.6"
// meets the tick 0.6000000000000001 (chart::tick_override_key). Without a
// step (category names, no laid-out scale): the value's text
// (json_number_or_null_text).
std::string axis_override_key(const Json* table, const LabelValue& value, std::optional<double> tick_step);

// Whether an axis label is shown. `tick_step` is the step of the value scale
// whose ticks the side labels, when known: its by-value entry is then found
// as axis_override_key finds it.
bool axis_label_visible_at(const Json& document, std::string_view side, std::string_view index,
                           const LabelValue& value, std::optional<std::string_view> scale_kind,
                           std::optional<double> tick_step = std::nullopt);
bool data_label_visible_at(const Json& document, const ComboSeriesTypes* combo_types, std::string_view column,
                           std::string_view series);
bool type_data_label_visible_at(const Json& document, std::string_view series, std::string_view column);
bool total_label_visible_at(const Json& document, std::string_view column, std::optional<std::string_view> row);
bool point_marker_visible_at(const Json& document, std::string_view series, std::string_view column);
bool series_draws_points(const Json& document, std::string_view series);
// "line" for line and combo charts, "area" for the stacked areas, else none.
std::optional<std::string_view> line_or_area_type_key(const Json& document);
// The default `annotations.dataLabels.visible` (one flag or one per series)
// for a series.
bool default_visible_for_series(const Json* default_value, std::string_view series);

// None gives null; a text that reads as a number (not NaN) that number;
// any other text itself.
LabelValue json_number_from_text(std::optional<std::string_view> text);
// "null", the number's display text, or the text.
std::string json_number_or_null_text(const LabelValue& value);

}  // namespace kg::addin
