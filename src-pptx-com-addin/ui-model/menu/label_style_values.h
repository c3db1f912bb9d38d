// The font state that selected data and total labels have in common: each
// selected label's own override of one property (bold, italic, underline,
// colour), else the labels' common style, else the property's default, in
// canonical form; and the one value a toolbar shows for the selection.
// For axis labels: each label's override key and stored style value, and
// the first selected label of a known side.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/chart_writes/label_styles.h"

namespace kg::addin::menu {

// 0 "fontWeight", 1 "fontStyle", 2 "textDecoration", 3 "fontColor";
// defaults "normal", "normal", "none", "black".
enum class LabelFontProperty : std::uint8_t { weight = 0, style, decoration, colour };
std::string_view label_font_property_name(LabelFontProperty property);

// One text per "dataLabel-<column>-<series>" id: the override found by the
// chart type's place (truthy only), else the common style object's member,
// in the fixed form of style_text_with_fallback.
std::vector<std::string> data_label_style_values(const Json& document, LabelFontProperty property, const Json* common,
                                                 const std::vector<std::string>& ids);
// One text per "totalLabel-<column>[-<second>]" id, from
// annotations.totals.overrides.<column>[.<second>] (a falsy entry counts as
// none).
std::vector<std::string> total_label_style_values(const Json& document, LabelFontProperty property,
                                                  const Json* common, const std::vector<std::string>& ids);


// One selected axis label: its side, category index (none when the id has
// none) and value text.
struct SelectedAxisLabel {
    std::string side;
    std::optional<std::uint64_t> index;
    std::string text;
};

// The override key of each label: its text when the overrides are keyed by
// value, else its index in decimal ("NaN" without an index).
std::vector<std::string> axis_label_override_keys(bool by_value, const std::vector<SelectedAxisLabel>& labels);
// Per key, the canonical style value: the entry's own member (even a null
// one) when it has it, else the common style's; none for an unknown
// property. `overrides` is the map of the mode in use (byIndex or byValue).
std::vector<std::optional<std::string>> axis_label_style_values(const Json* overrides, std::string_view property,
                                                                const Json* common,
                                                                const std::vector<std::string>& keys);
// Per label, the string stored for the property in
// axes.<side>.labels.overrides (by index on a category side of a band scale
// or of a Mekko chart, else by text), else a copy of `fallback`.
std::vector<Json> axis_label_property_values(const Json& document, std::string_view side,
                                             std::string_view scale_kind, std::string_view chart_type,
                                             std::string_view property, const Json& fallback,
                                             const std::vector<SelectedAxisLabel>& labels);

// The first "axisLabel-<side>[-<index>[-<rest>]]" id whose side is top,
// left, right or bottom: its side, index (none when missing or not a
// number) and rest (parts after the index joined with "-"; present, maybe
// empty, once the id has an index part).
struct AxisLabelOnSide {
    std::string side;
    std::optional<std::int64_t> index;
    std::optional<std::string> rest;
};
std::optional<AxisLabelOnSide> first_axis_label_on_side(const std::vector<std::string>& ids);

}  // namespace kg::addin::menu
