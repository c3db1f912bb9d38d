/*
 * Picks entries from lists of chart items, element ids and option names, and reads the indices
 * they carry. Entries of the wrong shape are mostly skipped rather than reported, so a result can
 * be shorter than its input and positions in the two need not match. The item filters by type or
 * side return pointers into the caller's list, which must outlive them unchanged; the other
 * selections return values of their own. The in-place removal by id builds a filtered copy and
 * assigns it back.
 */
#include "src-pptx-com-addin/ui-model/editing/element_filters.h"

#include <algorithm>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/document/document_path.h"
#include "src-pptx-com-addin/ui-model/editing/element_ids.h"
#include "src-pptx-com-addin/ui-model/editing/toolbar_reply.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin {

namespace {

std::optional<std::string_view> type_text(const Json& item) {
    if (!item.is_object()) return std::nullopt;
    const auto it = item.find("type");
    if (it == item.end() || !it->is_string()) return std::nullopt;
    // The view points into the item's own string, so it is valid only while the item lives and
    // keeps its type.
    return std::string_view(it->get_ref<const std::string&>());
}

// The rest after `prefix` split at its first "-", or none.
std::optional<std::pair<std::string_view, std::string_view>> parts_after(std::string_view id, std::string_view prefix) {
    if (!id.starts_with(prefix)) return std::nullopt;
    const std::string_view rest = id.substr(prefix.size());
    // Only the first dash splits, so the second part may hold more dashes or be empty.
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    return std::pair{rest.substr(0, dash), rest.substr(dash + 1)};
}

}  // namespace

// With no members asked for, the type alone decides. A member whose value is null still counts as
// present. The pointers refer to elements of `items`, so growing or reassigning that list makes
// them dangle.
std::vector<const Json*> filter_items_by_type(const std::vector<Json>& items, const std::vector<std::string>& types,
                                              const std::vector<std::string>& members) {
    std::vector<const Json*> out;
    for (const Json& item : items) {
        const auto type = type_text(item);
        if (!type || std::find(types.begin(), types.end(), *type) == types.end()) continue;
        bool all = true;
        for (const std::string& m : members) all = all && item.contains(m);
        if (all) out.push_back(&item);
    }
    return out;
}

namespace {

std::vector<const Json*> element_filters_items_at_side(const std::vector<Json>& items, std::string_view side,
                                                       bool with_gridlines) {
    std::vector<const Json*> out;
    for (const Json& item : items) {
        if (!item.is_object()) continue;
        const auto type = item.find("type");
        const auto position = item.find("position");
        // Both members must be texts before they are compared, because reading a string reference
        // from another JSON type throws.
        if (type == item.end() || !type->is_string() || position == item.end() || !position->is_string()) continue;
        if (*type != "axisLabel" && !(with_gridlines && *type == "gridLine")) continue;
        if (position->get_ref<const std::string&>() == side) out.push_back(&item);
    }
    return out;
}

}  // namespace

std::vector<const Json*> items_at_side(const std::vector<Json>& items, std::string_view side) {
    return element_filters_items_at_side(items, side, true);
}

std::vector<const Json*> axis_label_items_at_side(const std::vector<Json>& items, std::string_view side) {
    return element_filters_items_at_side(items, side, false);
}

// An item that is not an object or has no type text yields none, which differs from "legendIcon",
// so it is kept.
std::vector<const Json*> items_without_legend_icons(const std::vector<Json>& items) {
    std::vector<const Json*> out;
    for (const Json& item : items)
        if (type_text(item) != std::optional<std::string_view>("legendIcon")) out.push_back(&item);
    return out;
}

std::vector<std::string> collect_json_strs(const std::vector<Json>& values) {
    std::vector<std::string> out;
    for (const Json& v : values)
        if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

std::vector<std::string> control_keys_with_prefix(const std::vector<Json>& controls, std::string_view prefix) {
    std::vector<std::string> out;
    for (const Json& c : controls) {
        if (!c.is_object()) continue;
        const auto it = c.find("key");
        if (it != c.end() && it->is_string() && std::string_view(it->get_ref<const std::string&>()).starts_with(prefix))
            out.push_back(it->get<std::string>());
    }
    return out;
}

// The closing dash ends the side name, so side "y" does not also pick "gridLine-y2-10".
std::vector<std::string> ids_with_gridline_prefix(const std::vector<std::string>& ids, std::string_view side) {
    return texts_with_prefix(ids, "gridLine-" + std::string(side) + "-");
}

std::vector<std::string> texts_with_prefix(const std::vector<std::string>& texts, std::string_view prefix) {
    std::vector<std::string> out;
    for (const std::string& t : texts)
        if (std::string_view(t).starts_with(prefix)) out.push_back(t);
    return out;
}

// Splitting at the first dash after the prefix leaves a minus sign with the value: "gridLine-y--5"
// gives "y" and the text "-5". An id without that dash is dropped, but one with an unreadable
// value stays in the list as NaN, so callers must test for it.
std::vector<std::pair<std::string, double>> gridline_id_values(const std::vector<std::string>& ids) {
    std::vector<std::pair<std::string, double>> out;
    for (const std::string& id : ids)
        if (const auto parts = parts_after(id, "gridLine-"))
            out.emplace_back(std::string(parts->first), parse_number_text(parts->second));
    return out;
}

// The pair is in reverse order of the id: "dataLabel-2-5" gives ("5", "2"). The 10 is the length
// of the prefix.
std::vector<std::pair<std::string, std::string>> data_label_id_parts(const std::vector<std::string>& ids) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& id : ids)
        if (std::string_view(id).starts_with("dataLabel-"))
            if (auto parts = split_at_first_dash(std::string_view(id).substr(10))) out.push_back(std::move(*parts));
    return out;
}

// One unreadable part makes the whole pair none, so no half-filled pair reaches the callers.
std::optional<IndexPair> index_pair_from_texts(std::string_view first, std::string_view second) {
    const auto a = chart::parse_path_index(first);
    const auto b = chart::parse_path_index(second);
    if (!a || !b) return std::nullopt;
    return IndexPair{*a, *b};
}

// "linePoint-1-4" gives (1, 4). In "linePoint-1-4-2" the second part is "4-2", which is no index,
// so the id is dropped.
std::vector<IndexPair> line_point_id_indices(const std::vector<std::string>& ids) {
    std::vector<IndexPair> out;
    for (const std::string& id : ids)
        if (const auto parts = parts_after(id, "linePoint-"))
            if (const auto pair = index_pair_from_texts(parts->first, parts->second)) out.push_back(*pair);
    return out;
}

// The empty prefix matches any text, so the whole text is split: "3-8" gives (3, 8).
std::vector<IndexPair> index_pair_texts(const std::vector<std::string>& texts) {
    std::vector<IndexPair> out;
    for (const std::string& t : texts)
        if (const auto parts = parts_after(t, ""))
            if (const auto pair = index_pair_from_texts(parts->first, parts->second)) out.push_back(*pair);
    return out;
}

namespace {

bool item_of_type(const Json& item, std::string_view type) {
    if (!item.is_object()) return false;
    const auto it = item.find("type");
    return it != item.end() && it->is_string() && it->get_ref<const std::string&>() == type;
}

}  // namespace

std::optional<ElementSelector> element_index_pair(const Json& item) {
    if (!item.is_object()) return std::nullopt;
    const auto column = item.find("columnIndex");
    if (column == item.end()) return std::nullopt;
    std::uint64_t c = 0;
    // Unsigned values are read first because they also count as integers; reading a very large one
    // as signed could turn it negative. A negative number or one stored as floating point ends in
    // none.
    if (column->is_number_unsigned()) c = column->get<std::uint64_t>();
    else if (column->is_number_integer() && column->get<std::int64_t>() >= 0) c = std::uint64_t(column->get<std::int64_t>());
    else return std::nullopt;
    // The range is checked before narrowing, since 4294967296 would otherwise wrap to column 0.
    if (c > UINT32_MAX) return std::nullopt;
    ElementSelector out{std::uint32_t(c), std::nullopt};
    // A series of null is kept as a present value here, unlike in element_index_pair_b, so a
    // caller can tell it from a missing member.
    if (const auto series = item.find("seriesIndex"); series != item.end()) out.series_index = *series;
    return out;
}

std::optional<std::pair<std::string, std::string>> element_index_pair_b(const Json& item) {
    if (!item.is_object()) return std::nullopt;
    const auto series = item.find("seriesIndex");
    const auto column = item.find("columnIndex");
    // Null counts as missing for both members, so a null never becomes a text in the pair.
    if (series == item.end() || series->is_null() || column == item.end() || column->is_null()) return std::nullopt;
    return std::pair{json_value_to_text(*series), json_value_to_text(*column)};
}

std::vector<std::pair<std::string, std::string>> data_label_elements(const std::vector<Json>& items) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Json& item : items)
        if (item_of_type(item, "dataLabel"))
            if (auto pair = element_index_pair_b(item)) out.push_back(std::move(*pair));
    return out;
}

// A bar without a usable column is left out, while one without a series stays with an empty
// series_index.
std::vector<ElementSelector> bar_elements(const std::vector<Json>& items) {
    std::vector<ElementSelector> out;
    for (const Json& item : items)
        if (item_of_type(item, "bar"))
            if (const auto pair = element_index_pair(item)) out.push_back(*pair);
    return out;
}

// Chunks are trimmed before the empty test, so "a, ,b" split at a comma gives "a" and "b".
std::vector<std::string> split_trimmed_list(std::string_view text, char separator) {
    std::vector<std::string> out;
    for (std::string_view chunk : split_at(text, separator)) {
        chunk = trim_unicode_space(chunk);
        if (!chunk.empty()) out.emplace_back(chunk);
    }
    return out;
}

std::vector<std::string> selected_part_names(const std::vector<std::string>& names, const std::vector<bool>& on) {
    std::vector<std::string> out;
    // The loop ends with the shorter list, so a name without a state counts as off and a surplus
    // state is ignored.
    for (std::size_t i = 0; i < names.size() && i < on.size(); ++i)
        if (on[i]) out.push_back(names[i]);
    return out;
}

// `on_now`, not `current`, decides about the toggled name. With candidates a, b, c and current a,
// b, toggling c while off gives a, b, c, and toggling b while on gives a. Names in `current` that
// are not candidates disappear, and a toggled name that is not a candidate is never added.
std::vector<std::string> toggle_part_list(const std::vector<std::string>& candidates,
                                          const std::vector<std::string>& current, std::string_view toggled,
                                          bool on_now) {
    std::vector<std::string> out;
    for (const std::string& c : candidates) {
        if (c == toggled) {
            if (!on_now) out.push_back(c);
        } else if (std::find(current.begin(), current.end(), c) != current.end()) {
            out.push_back(c);
        }
    }
    return out;
}

// The order and any repeats come from `names`. Only the key of an entry matters, so one holding
// null still counts as present.
std::vector<std::string> names_present_as_keys(const std::vector<std::string>& names,
                                               const std::vector<std::pair<std::string, Json>>& entries) {
    std::vector<std::string> out;
    for (const std::string& n : names)
        if (std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.first == n; })) out.push_back(n);
    return out;
}

std::vector<std::string> quick_style_keys(const std::vector<std::string>& keys) {
    static constexpr std::string_view kLeftOut[] = {"chartType", "quickStyle", "orientation", "seriesVisibility",
                                                    "columnProperties"};
    std::vector<std::string> out;
    for (const std::string& k : keys)
        if (std::find(std::begin(kLeftOut), std::end(kLeftOut), k) == std::end(kLeftOut)) out.push_back(k);
    return out;
}

// The list is taken by value and sorted in that copy; combinations that compare equal keep their
// given order.
std::vector<LabelPartCombination> order_label_part_combinations(std::vector<LabelPartCombination> combinations) {
    std::stable_sort(combinations.begin(), combinations.end(), label_path_less);
    return combinations;
}

// Removes every item with this id, not just the first.
void remove_items_by_id(std::vector<Json>& items, std::string_view id) { items = items_other_than_id(items, id); }

// `listed` holds values to drop, not positions: indices 4, 7, 9 with 7 listed become 4, 9.
void remove_listed_indices(std::vector<std::uint64_t>& indices, const std::vector<std::uint64_t>& listed) {
    std::erase_if(indices, [&](std::uint64_t i) { return std::find(listed.begin(), listed.end(), i) != listed.end(); });
}

void append_json_strings(std::vector<Json>& values, const std::vector<std::string>& texts) {
    for (const std::string& t : texts) values.emplace_back(t);
}

std::vector<Json> items_without_ids(const std::vector<Json>& items, const std::vector<std::string>& ids) {
    std::vector<Json> kept;
    for (const Json& item : items) {
        // The member test must come first, because reading a missing key from a const object with
        // [] is undefined.
        const Json* id = item.is_object() && item.contains("id") ? &item["id"] : nullptr;
        const bool listed = id != nullptr && id->is_string() &&
                            std::find(ids.begin(), ids.end(), id->get_ref<const std::string&>()) != ids.end();
        if (!listed) kept.push_back(item);
    }
    return kept;
}

std::vector<Json> items_other_than_id(const std::vector<Json>& items, std::string_view id) {
    // The id is copied into a list of its own before filtering, so it may even point into one of
    // the items that remove_items_by_id is about to replace.
    return items_without_ids(items, {std::string(id)});
}

std::vector<Json> offered_options(const std::vector<Json>& options) {
    std::vector<Json> kept;
    for (const Json& option : options)
        if (option_is_offered(option)) kept.push_back(option);
    return kept;
}

}  // namespace kg::addin
