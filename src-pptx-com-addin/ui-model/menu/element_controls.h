// What the element toolbars share: the annotation id a hit element carries,
// the control shells of the toolbars built from a finished config, the
// two-way segmented toggle, override-first member lookup, stroke-style
// values and their presets, a marker's darkened outline colour, and the
// axis sides an axis element sits on or may move between.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/menu/hit_element.h"

namespace kg::addin::menu {

// The arrow kinds and their collection names, paths, words, flags and menu
// commands.
using chart::arrow_kind_collection;
using chart::arrow_kind_flag;
using chart::arrow_kind_hide_command;
using chart::arrow_kind_of_collection;
using chart::arrow_kind_of_hide_command;
using chart::arrow_kind_of_show_command;
using chart::arrow_kind_of_word;
using chart::arrow_kind_path;
using chart::arrow_kind_show_command;
using chart::arrow_kind_word;
using chart::ArrowKind;
using chart::kArrowKindOrder;

// The first non-empty of "arrow-line-id", "data-arrow-id",
// "data-level-line-id", "data-shaded-region-id", "CAGR-Text-id",
// "CAGR-Rect-id", "level-Rect-id", "level-Text-id".
std::optional<std::string> hit_annotation_id(const HitElement& hit);
// The attribute when non-empty, else hit_annotation_id.
std::optional<std::string> element_annotation_id(const HitElement& hit, std::string_view attribute);

// {"type", "label", "config"} with the shell's fixed type and label.
Json break_control_from_config(Json config);
Json level_line_control_from_config(Json config);
Json shaded_region_control_from_config(Json config);
Json connector_control_from_config(Json config);

// {"type": "segmentedToggle", "options": [two {"value", "icon": "svg", "tooltip"}]}.
Json segmented_toggle_control(std::string_view first_value, std::string_view first_tooltip,
                              std::string_view second_value, std::string_view second_tooltip);

// The override's member when present and not null, else the settings'
// member when present and not null, else the default.
Json first_non_null_member(const Json* override_object, const Json& settings, std::string_view key, Json fallback);

// The width's text, "|", and the dash's text (empty for a missing, null,
// false, 0, NaN or empty dash): "2|5,5", "1|".
std::string stroke_style_current_value(const Json& width, const Json* dash);
// "rgb(r, g, b)" of a "#rgb" or "#rrggbb" colour, each channel
// round(c x 0.779055912670449); none for any other text.
std::optional<std::string> darken_hex_color(std::string_view text);

// The stroke-style list: headings ({"value", "text", "isHeader": true}) and
// choices ({"value": "<width>|<dash>", "text": "svg"}).
Json dash_presets();
Json dash_preset_header(std::string_view name);
Json dash_preset_option(std::string_view value);

// ---- Axis sides ----

// The two value-axis options, the one on the left or top first.
Json axis_choice_control(const Json& document);
// A non-empty "data-axis-position", else the first side whose "-<side>"
// appears in the joined classes, else the element's own axis side.
std::optional<std::string> hit_axis_side(const HitElement& hit);
// "left-right", "bottom-top" or none.
std::optional<std::string> axis_side_pair(std::string_view chart_type, std::string_view orientation,
                                          const std::optional<std::string>& axis_id);

}  // namespace kg::addin::menu
