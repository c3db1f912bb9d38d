// What the element actions of the context menus share: the hit element's
// attributes read through a text background, small JSON value helpers, the
// override strips that take "visible" (or a manual place) out of override
// objects, a selected element's index pair, the reset of "bar.series", the
// base style and fresh id of new arrows, and the anchor kind of a label.
// All read their inputs and return new values; only new_arrow_id keeps
// state (a process-wide counter).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/editing/element_filters.h"
#include "src-pptx-com-addin/ui-model/menu/context_menus.h"

namespace kg::addin::menu {

// "data-series-index" or "data-column-index" of the hit: from the text it
// backs when the hit is a text background, else its own attributes.
std::optional<std::string> hit_text_attr(const HitElement& hit, std::string_view name);

// The value unless absent or null, else the fallback.
Json json_value_or(const Json* value, const Json& fallback);
// The value when present, else the first of the list, else none.
std::optional<Json> json_value_or_first(std::optional<Json> value, const std::vector<Json>* list);
// Base with the overlay's members put in (both objects), else base.
Json json_object_overlay(Json base, const Json& overlay);

// The combo chart draws series `series` as a line.
bool series_is_line(const ChartMenuState& facts, std::uint32_t series);

// Two-level item settings (waterfall, Mekko) without their data labels'
// "visible"; emptied and non-object entries dropped.
Json strip_item_data_labels(const Json* overrides);
// Two-level overrides (series, then point) without "visible".
Json strip_nested_visible(const Json* overrides);
// One member of an override object without "visible" (or
// "manualPlacement"); none when the value is no object or nothing is left.
std::optional<std::pair<std::string, Json>> strip_visible_entry(const std::string& key, const Json& value);
std::optional<std::pair<std::string, Json>> strip_manual_placement_entry(const std::string& key, const Json& value);
// All members of an override object through strip_visible_entry.
Json strip_visible_entries(const Json* overrides);


// ("bar.series", its value with data-label visibility taken out of its
// overrides), or none when there is nothing to reset.
std::optional<DocumentWrite> bar_series_write(const Json& document);

// The members with the style every new arrow starts with.
Json arrow_base_style(const Json& document, Json members);
// Ten letters and digits not yet the key of an arrow of the document.
std::string new_arrow_id(const Json& document);

// "linePoint", "waterfallSegment", "waterfallTotal", "stackedBarSegment"
// or "barTop": what a label of the series sits on.
std::string hit_label_anchor_kind(const MenuContext& context, const Json& series);

}  // namespace kg::addin::menu
