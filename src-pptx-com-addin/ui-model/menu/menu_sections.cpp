/*
 * Builds the menu entries that several context menus share and answers the yes-or-no questions
 * that decide which entries appear. Everything is worked out from the chart document, the current
 * selection and the `ChartMenuState` gathered beforehand, and none of these is changed. Settings
 * are mostly reached through `at_path` or single-member lookups that give null for a missing
 * branch, so an incomplete document leads to a default choice, not a failure. Where one entry
 * stands for several points or series, the majority decides: removing or hiding is offered only
 * when more than half are shown.
 */
#include "src-pptx-com-addin/ui-model/menu/menu_sections.h"

#include <charconv>

#include "src-pptx-com-addin/ui-model/chart_writes/style_values.h"
#include "src-pptx-com-addin/ui-model/editing/element_filters.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/menu_predicates.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin::menu {

namespace {

// This is the order in which `hit_class_side` tries the sides for prefixes other than
// "contextMenu-axes".
constexpr std::string_view kSides[] = {"left", "right", "bottom", "top"};

// Walks object members only, so a path cannot step into an array. The result points into
// `document` and is null as soon as a step is missing or the value reached is not an object.
const Json* at_path(const Json& document, std::string_view dotted) {
    const Json* at = &document;
    std::size_t start = 0;
    while (at != nullptr) {
        // For "directLabels.visible" the first dot is at 12, so the first step is "directLabels";
        // the search goes on from 13, finds no dot, and "visible" is the last step.
        const std::size_t dot = dotted.find('.', start);
        const std::string_view step = dotted.substr(start, dot == std::string_view::npos ? dotted.npos : dot - start);
        if (!at->is_object()) return nullptr;
        const auto it = at->find(step);
        at = it == at->end() ? nullptr : &*it;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return at;
}

// Null and values that are not text compare as unequal, so lookup results can be passed in
// unchecked.
bool string_is(const Json* value, std::string_view text) {
    return value != nullptr && value->is_string() && value->get_ref<const std::string&>() == text;
}

}  // namespace

std::string member_text(const Json& item, std::string_view key) {
    // An item that is not an object reads like one without the member, so callers get a text to
    // look up in either case.
    if (!item.is_object()) return "undefined";
    const auto it = item.find(key);
    return it == item.end() ? std::string("undefined") : json_value_to_text(*it);
}

void marker_menu_section(const MenuBuildContext& context, const std::vector<IndexTextPair>& pairs,
                         std::vector<MenuEntry>& menu) {
    const Json& document = context.document;
    if (!line_or_area_type_key(document)) return;
    const std::string_view type = ctx_chart_type(context);
    std::vector<const IndexTextPair*> kept;
    for (const IndexTextPair& pair : pairs) {
        // Plain line and area charts keep every pair. A combo chart keeps only pairs whose series
        // the state lists as "line"; the series text is itself the key there, so both must be
        // written the same way.
        if (type == "line" || type == "stackedArea" || type == "stackedArea100") {
            kept.push_back(&pair);
        } else if (type == "combo" && context.state.combo_series_kinds) {
            const auto it = context.state.combo_series_kinds->find(pair.first);
            if (it != context.state.combo_series_kinds->end() && it->second == "line") kept.push_back(&pair);
        }
    }
    if (kept.empty()) return;
    std::size_t visible = 0;
    for (const IndexTextPair* pair : kept) visible += point_marker_visible_at(document, pair->first, pair->second) ? 1 : 0;
    const bool one = kept.size() == 1;
    menu.push_back(MenuEntry::separator());
    menu.push_back(MenuEntry::header("Marker"));
    // Exactly half is not a majority: 2 of 3 markers shown offers "Remove markers", while 1 of 2
    // offers "Add markers".
    if (double(visible) > double(kept.size()) * 0.5)
        menu.push_back(MenuEntry::item(one ? "Remove marker" : "Remove markers", "hideLinePoints"));
    else
        menu.push_back(MenuEntry::item(one ? "Add marker" : "Add markers", "showLinePoints"));
}

void legend_visibility_item(const MenuBuildContext& context, const std::vector<std::string>& item_types,
                            std::string_view series_key, std::vector<MenuEntry>& menu) {
    const Json& document = context.document;
    const auto selected = filter_items_by_type(context.targets, item_types, {"seriesIndex"});
    const Json* items = json_child_by_segment(json_child_by_segment(&document, "legend"), "itemVisibility");
    bool hide = true;
    // With fewer than two selected series the one named by `series_key` decides, even if a
    // different single series is selected.
    if (selected.size() < 2) {
        const Json* own = json_child_by_segment(items, series_key);
        // Only a stored `false` hides a series. A missing or non-boolean entry means it is in the
        // legend, so hiding is offered.
        hide = !(own != nullptr && own->is_boolean() && !own->get<bool>());
    } else {
        std::size_t visible = 0;
        for (const Json* item : selected) {
            const std::string key = member_text(*item, "seriesIndex");
            const Json* own = items != nullptr && items->is_object() ? json_child_by_segment(items, key) : nullptr;
            visible += own != nullptr && own->is_boolean() && !own->get<bool>() ? 0 : 1;
        }
        // With four series selected and two of them shown, 2 is not above 2, so "Show in legend"
        // is offered.
        hide = double(visible) > double(selected.size()) * 0.5;
    }
    menu.push_back(hide ? MenuEntry::item("Hide from legend", "hideLegend") : MenuEntry::item("Show in legend", "showLegend"));
}

std::vector<MenuEntry> series_label_menu_section(const MenuBuildContext& context) {
    const Json& document = context.document;
    if (!chart_supports_series_labels(document)) return {};
    const Json* visible = at_path(document, "directLabels.visible");
    // A missing or non-boolean flag counts as not showing.
    if (visible == nullptr || !visible->is_boolean() || !visible->get<bool>())
        return {MenuEntry::item("Show series labels", "showLegend")};
    std::vector<MenuEntry> out{MenuEntry::item("Show legend", "showLegend")};
    if (const Json* overrides = at_path(document, "directLabels.overrides"); overrides && overrides->is_object())
        for (const auto& [key, value] : overrides->items()) {
            const Json* placement = value.is_object() ? json_child_by_segment(&value, "manualPlacement") : nullptr;
            // One override with a placement that is not null is enough; the loop then stops so
            // that the reset item is added only once.
            if (placement != nullptr && !placement->is_null()) {
                out.push_back(MenuEntry::item("Reset series label positions", "showLegend"));
                break;
            }
        }
    return out;
}

MenuEntry add_arrow_menu_item(chart::ArrowKind kind) {
    // The last branch takes every kind other than the two named, so a newly added kind would carry
    // the level arrow's text until it gets its own case.
    const std::string_view label = kind == chart::ArrowKind::Cagr         ? "Add CAGR"
                                   : kind == chart::ArrowKind::Difference ? "Add difference arrow"
                                                                          : "Add level arrow";
    return MenuEntry::item(std::string(label), std::string(chart::arrow_kind_show_command(kind)));
}

std::vector<MenuEntry> shading_menu_items(std::string_view chart_type) {
    for (std::string_view t : {"line", "combo", "waterfall", "stackedBar", "stackedArea", "clusteredBar", "stackedBar100",
                               "stackedArea100"})
        if (chart_type == t)
            return {MenuEntry::item("Shade categories", "showShadedCategories"),
                    MenuEntry::item("Shade value range", "showShadedValueRange")};
    // Scatter charts get an area in place of categories. Types in neither list, such as "mekko" or
    // "pie", get no shading items.
    if (chart_type == "scatter")
        return {MenuEntry::item("Shade value range", "showShadedValueRange"), MenuEntry::item("Shade area", "showShadedArea")};
    return {};
}

std::optional<Json> series_data_labels_visible_value(const Json& document, std::string_view series, bool use_global) {
    const Json* visible = at_path(document, "annotations.dataLabels.visible");
    const auto index = style_index_text(series);
    // With an array, a series beyond its end reads as `false`, while a series text that is no
    // index gives no value. For [true, false], series "1" and "5" both give false.
    if (visible != nullptr && visible->is_array()) {
        if (!index) return std::nullopt;
        return *index < visible->size() ? (*visible)[*index] : Json(false);
    }
    const Json* data = json_child_by_segment(&document, "seriesData");
    // Without a `seriesData` array, indices below 10 are accepted.
    const std::uint64_t count = data != nullptr && data->is_array() ? data->size() : 10;
    Json candidate = false;
    // The stored value is passed on as it is, so a truthy value that is not a boolean reaches the
    // caller unchanged. With `visible` true, `use_global` set and four rows, series "3" gives true
    // and series "4" gives none.
    if (use_global && visible != nullptr && json_is_truthy(visible)) candidate = *visible;
    if (!index || *index >= count) return std::nullopt;
    return candidate;
}

std::optional<Json> series_data_labels_visible_value_padded(const Json& document, std::string_view hit_series,
                                                            std::string_view series, bool use_global) {
    const Json* visible = at_path(document, "annotations.dataLabels.visible");
    if (visible == nullptr || !visible->is_array()) return series_data_labels_visible_value(document, series, use_global);
    const std::uint64_t length = visible->size();
    std::uint64_t padded = length;
    // The array is never really extended; only its assumed length grows, and an unreadable hit
    // series leaves it alone. With two entries and hit series "4" the length is 5, so series "3"
    // reads false and series "5" gives none, where the unpadded lookup would give false for both.
    if (const auto hit = style_index_text(hit_series); hit && *hit + 1 > length) padded = *hit + 1;
    const auto index = style_index_text(series);
    if (!index) return std::nullopt;
    if (*index < length) return (*visible)[*index];
    if (*index < padded) return Json(false);
    return std::nullopt;
}

bool chart_supports_series_labels(const Json& document) {
    const Json* type_value = json_child_by_segment(&document, "chartType");
    const std::string_view type = type_value != nullptr && type_value->is_string()
                                      ? std::string_view(type_value->get_ref<const std::string&>())
                                      : std::string_view();
    // A horizontal chart is decided here alone: of the types listed below, only the two stacked
    // bar types keep series labels when turned.
    if (string_is(json_child_by_segment(&document, "orientation"), "horizontal"))
        return type == "stackedBar" || type == "stackedBar100";
    for (std::string_view t : {"line", "combo", "mekko", "barMekko", "stackedBar", "stackedBar100", "stackedArea",
                               "stackedArea100"})
        if (type == t) return true;
    return false;
}

bool axis_side_in_use(const Json& document, const ChartMenuState& state, std::string_view side) {
    const Json* id = at_path(document, "axes." + std::string(side) + ".id");
    // The axis id settles the question: a domain axis is in use regardless of the series, a
    // secondary one when some series is listed for it, and a primary one when at least one series
    // is not listed. Any other id, or none, means unused.
    if (string_is(id, "domain")) return true;
    if (string_is(id, "secondaryRange")) return !state.secondary_axis_series.empty();
    if (!string_is(id, "primaryRange")) return false;
    const Json* data = json_child_by_segment(&document, "seriesData");
    if (data == nullptr || !data->is_array() || data->size() < 2) return false;
    if (state.secondary_axis_series.empty()) return true;
    // The first row is not a series, so three rows mean series 0 and 1. If the list holds only 0,
    // series 1 remains and the primary axis is in use; if it holds both, the axis is not.
    for (std::size_t i = 0; i + 1 < data->size(); ++i) {
        bool listed = false;
        for (const Json& n : state.secondary_axis_series)
            if (n.is_number() && n.get<double>() == double(i)) listed = true;
        if (!listed) return true;
    }
    return false;
}

std::optional<std::string> hit_class_side(const HitElement& hit, std::string_view prefix) {
    static constexpr std::string_view kAxesOrder[] = {"right", "left", "bottom", "top"};
    const bool axes = prefix == "contextMenu-axes";
    // The order matters only for an element with several side classes. With both left and right
    // present, "contextMenu-axes" answers right and other prefixes answer left.
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string_view side = axes ? kAxesOrder[i] : kSides[i];
        if (hit.has_class(std::string(prefix) + "-" + std::string(side))) return std::string(side);
    }
    return std::nullopt;
}

std::vector<std::string> axis_title_paths(const std::vector<std::string_view>& sides) {
    std::vector<std::string> paths;
    for (std::string_view side : sides) paths.push_back("axes." + std::string(side) + ".axisTitle");
    return paths;
}

bool annotation_member_present(const Json& document, std::string_view collection, std::string_view key) {
    // A dot in `collection` would be read as a further path step, whereas `key` is looked up by
    // itself.
    const Json* entries = at_path(document, "annotations." + std::string(collection));
    const Json* entry = entries != nullptr && entries->is_object() ? json_child_by_segment(entries, key) : nullptr;
    return entry != nullptr && !entry->is_null();
}

IndexTextPair selection_item_index_pair(const Json& item) {
    // A missing index becomes the text "undefined", so the pair always has two texts.
    return {member_text(item, "seriesIndex"), member_text(item, "columnIndex")};
}

}  // namespace kg::addin::menu
