// The font control every text toolbar shows (family, size, colour, bold,
// italic), the style object it reads, and the style values the label
// toolbars compare and show: the value all selected labels of one axis
// share, the fixed texts of a font-style value ("bold", "italic",
// "underline", a colour), the common text of selected data and total
// labels, and the lookups with fallbacks of label and series styles. Pure
// reads of JSON values; nothing writes the document.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/label_style_values.h"
#include "src-pptx-com-addin/ui-model/menu/menu_state.h"

namespace kg::addin::menu {

// The four font-style keys the label toolbars compare, by number (0
// fontWeight, 1 fontStyle, 2 textDecoration, 3 fontColor).
using StyleKey = LabelFontProperty;
// "fontWeight", "fontStyle", "textDecoration", "fontColor".
std::string_view style_key_name(StyleKey key);
// "normal", "normal", "none", "black".
std::string_view style_key_default_text(StyleKey key);

// A copy of the member when set (true, a number other than 0, a non-empty
// text, any array or object), else the default.
Json set_member_or_default(const Json& object, std::string_view key, Json fallback);

// The "text" control: family, size (11 unless set), colour, bold and
// italic of the style, its identity and five sub-controls.
Json font_controls(const ChartMenuState& facts, const Json& style, std::string_view identity);

// A copy of the base with the members of the size key's `key` object
// written over it (one level).
Json overlay_style_object(const Json& base, const Json* size_key, std::string_view key);

// The selected elements' axis-label keys parsed, in selection order; keys
// of an unknown side are dropped.
std::vector<SelectedAxisLabel> selected_axis_labels(const std::vector<Json>& selection);
// The value every selected label of one axis shares, else the default.
Json common_label_style_value(const std::vector<std::string>& sides, const std::vector<SelectedAxisLabel>& labels,
                              const Json& document, std::string_view scale_kind, std::string_view chart_type,
                              std::string_view key, const Json& fallback);

// The fixed text of a font-style value.
std::string style_key_text(StyleKey key, const Json* value);
// Of the value when present and not null, else of the fallback, else the
// key's default text.
std::string style_text_with_fallback(StyleKey key, const Json* value, const Json* fallback);
// The text all items share, else the text of the base value.
std::string common_font_style_value(const Json* base, StyleKey key, const std::vector<std::string>& texts);
// The common text of the selected data ("dataLabel-...") or total
// ("totalLabel-...") labels: each label's text from data_label_style_values
// (or total_label_style_values) shared by all, else the style object's.
std::string data_label_style_text(const std::vector<std::string>& selected_ids, const Json& document,
                                  const Json* style, StyleKey key);
std::string total_label_style_text(const std::vector<std::string>& selected_ids, const Json& document,
                                   const Json* style, StyleKey key);

// The first object's member when it has one (a null hides the second), else
// the second's; null or nothing gives the default.
Json member_from_either(const Json* first, const Json* second, std::string_view key, Json fallback);
// The label's member, else `annotations.dataLabels.<key>`.
Json data_label_member_or_global(const Json* label, const Json& document, std::string_view key, Json fallback);
// The override's member, else the entry of `<bag>.<map>` at the column key.
Json series_style_value(const Json* series_override, const Json& document, std::string_view bag,
                        std::string_view column_key, std::string_view key, std::string_view map, Json fallback);

}  // namespace kg::addin::menu
