// The font state that selected data and total labels have in common: each
// selected label's own override of one property (bold, italic, underline,
// colour), else the labels' common style, else the property's default, in
// canonical form; and the one value a toolbar shows for the selection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/json.h"

namespace kg::addin::menu {

// 0 "fontWeight", 1 "fontStyle", 2 "textDecoration", 3 "fontColor";
// defaults "normal", "normal", "none", "black".
enum class LabelFontProperty : std::uint8_t { weight = 0, style, decoration, colour };
std::string_view label_font_property_name(LabelFontProperty property);

// The own value when present and not null, else the common value when
// present and not null, else the default; canonical ("bold", "italic",
// "underline", the colour trimmed and lower-cased).
std::string label_style_value_or_default(LabelFontProperty property, const Json* own, const Json* common);

// One text per "dataLabel-<column>-<series>" id: the override found by the
// chart type's place (truthy only), else the common style object's member.
std::vector<std::string> data_label_style_values(const Json& document, LabelFontProperty property, const Json* common,
                                                 const std::vector<std::string>& ids);
// One text per "totalLabel-<column>[-<second>]" id, from
// annotations.totals.overrides.<column>[.<second>] (a falsy entry counts as
// none).
std::vector<std::string> total_label_style_values(const Json& document, LabelFontProperty property,
                                                  const Json* common, const std::vector<std::string>& ids);

// The value all selected labels share, else (and with none selected) the
// common value's canonical form.
std::string selected_labels_font_value(const Json& document, const std::vector<std::string>& data_label_ids,
                                       const Json* common, LabelFontProperty property);
std::string selected_label_style_value(const Json& document, const std::vector<std::string>& total_label_ids,
                                       const Json* common, LabelFontProperty property);

}  // namespace kg::addin::menu
