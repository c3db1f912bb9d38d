// The selections the menus, toolbars and the delete action make from lists
// of chart elements, element ids and option names. Every selection keeps
// its input's order and returns a new list; the last three change a list
// in place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/editing/list_ordering.h"

namespace kg::addin {

using IndexPair = std::pair<std::uint64_t, std::uint64_t>;

// Items whose "type" text is one of `types` and that have every member of
// `members`.
std::vector<const Json*> filter_items_by_type(const std::vector<Json>& items, const std::vector<std::string>& types,
                                              const std::vector<std::string>& members);
// The items, in order, whose "type" text is "axisLabel" or "gridLine" and
// whose "position" text is the side; axis_label_items_at_side: "axisLabel"
// only.
std::vector<const Json*> items_at_side(const std::vector<Json>& items, std::string_view side);
std::vector<const Json*> axis_label_items_at_side(const std::vector<Json>& items, std::string_view side);
// Every item but those of type exactly "legendIcon".
std::vector<const Json*> items_without_legend_icons(const std::vector<Json>& items);
// The texts among the values.
std::vector<std::string> collect_json_strs(const std::vector<Json>& values);
// The "key" texts that begin with the prefix.
std::vector<std::string> control_keys_with_prefix(const std::vector<Json>& controls, std::string_view prefix);

std::vector<std::string> ids_with_gridline_prefix(const std::vector<std::string>& ids, std::string_view side);
std::vector<std::string> texts_with_prefix(const std::vector<std::string>& texts, std::string_view prefix);
// "gridLine-<axis>-<value>": the axis and the value read as a toolbar
// number (NaN when it is none).
std::vector<std::pair<std::string, double>> gridline_id_values(const std::vector<std::string>& ids);
// "dataLabel-<a>-<b...>": (text after the first "-" of the rest, text
// before it).
std::vector<std::pair<std::string, std::string>> data_label_id_parts(const std::vector<std::string>& ids);
// Both parts around the first "-" read as array indices (optional "+",
// digits only).
std::optional<IndexPair> index_pair_from_texts(std::string_view first, std::string_view second);
std::vector<IndexPair> line_point_id_indices(const std::vector<std::string>& ids);
std::vector<IndexPair> index_pair_texts(const std::vector<std::string>& texts);
// A selected element's column and its series as the selection carried it
// (any JSON value; absent when the member is missing).
struct ElementSelector {
    std::uint32_t column_index = 0;
    std::optional<Json> series_index;
};
// An item's column (a non-negative whole number within 32 bits, never one
// written with a fraction such as 2.0) and its series as it stands; none
// otherwise.
std::optional<ElementSelector> element_index_pair(const Json& item);
// Its ("seriesIndex", "columnIndex") as texts (`json_value_to_text`) when
// both are present and not null, else none.
std::optional<std::pair<std::string, std::string>> element_index_pair_b(const Json& item);
// The selected data labels' (series, column) texts and the selected bars'
// selectors, of the items whose "type" is exactly "dataLabel" or "bar".
std::vector<std::pair<std::string, std::string>> data_label_elements(const std::vector<Json>& items);
std::vector<ElementSelector> bar_elements(const std::vector<Json>& items);
// The chunks between separators, trimmed, empty ones dropped.
std::vector<std::string> split_trimmed_list(std::string_view text, char separator);

// The names whose state (by position) is on.
std::vector<std::string> selected_part_names(const std::vector<std::string>& names, const std::vector<bool>& on);
// In candidate order: the others of the current list, and the toggled one
// only when it is off now (so toggling adds or removes it).
std::vector<std::string> toggle_part_list(const std::vector<std::string>& candidates,
                                          const std::vector<std::string>& current, std::string_view toggled,
                                          bool on_now);
std::vector<std::string> names_present_as_keys(const std::vector<std::string>& names,
                                               const std::vector<std::pair<std::string, Json>>& entries);
// All but chartType, quickStyle, orientation, seriesVisibility and
// columnProperties.
std::vector<std::string> quick_style_keys(const std::vector<std::string>& keys);
template <class T>
std::vector<T> items_except_index(const std::vector<T>& items, std::size_t position) {
    std::vector<T> out;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (i != position) out.push_back(items[i]);
    return out;
}

// A combination of label parts (never empty) with its display text.
using LabelPartCombination = PathKey;
// Stably by `label_path_less`: fewer parts first; then one not starting
// with "label" first; then fewer "label" parts; then the texts by bytes.
std::vector<LabelPartCombination> order_label_part_combinations(std::vector<LabelPartCombination> combinations);

void remove_items_by_id(std::vector<Json>& items, std::string_view id);
// Copies of the items whose "id" is not a text equal to one of the ids
// (items without a text "id" are kept).
std::vector<Json> items_without_ids(const std::vector<Json>& items, const std::vector<std::string>& ids);
std::vector<Json> items_other_than_id(const std::vector<Json>& items, std::string_view id);
// Copies of the options a list offers (option_is_offered).
std::vector<Json> offered_options(const std::vector<Json>& options);
void remove_listed_indices(std::vector<std::uint64_t>& indices, const std::vector<std::uint64_t>& listed);
void append_json_strings(std::vector<Json>& values, const std::vector<std::string>& texts);

}  // namespace kg::addin
