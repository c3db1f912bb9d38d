/*
 * Builds the context-menu entries for a hit on a data label, a line point, an axis label or an
 * area. Each builder takes indexes from the hit's attributes and narrows the selected targets to
 * the matching kind. With fewer than two matches the hit element alone decides whether an entry
 * hides or shows; with more, the majority of the selection does. Entries carry a command id and
 * the document is just read. An empty list means the builder has nothing to offer for that hit.
 */
#include "src-pptx-com-addin/ui-model/menu/label_menus.h"

#include <cmath>
#include <optional>
#include <string>

#include "src-pptx-com-addin/ui-model/editing/element_filters.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/menu_predicates.h"
#include "src-pptx-com-addin/ui-model/menu/menu_sections.h"
#include "src-pptx-com-addin/ui-model/menu/menu_state.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin::menu {

namespace {

bool label_menu_one_of(std::string_view value, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (value == n) return true;
    return false;
}

// `hide` is the current state, not the wanted one: callers pass whether the element, or most of
// the selection, is shown, and a shown one gets the entry that hides it.
MenuEntry label_menu_pair(bool hide, std::string_view hide_label, std::string_view hide_command,
                          std::string_view show_label, std::string_view show_command) {
    return hide ? MenuEntry::item(std::string(hide_label), std::string(hide_command))
                : MenuEntry::item(std::string(show_label), std::string(show_command));
}

// Strictly more than half shown; a tie shows.
bool label_menu_majority(std::size_t shown, std::size_t n) { return double(shown) > double(n) * 0.5; }

// A null map and a missing name both give nothing, but an attribute that is present and empty
// comes back as an empty string, so a caller that needs text has to test for that itself.
std::optional<std::string> label_menu_attribute(const AttributeMap* map, std::string_view name) {
    if (map == nullptr) return std::nullopt;
    const auto it = map->find(std::string(name));
    return it == map->end() ? std::nullopt : std::optional<std::string>(it->second);
}

// The attribute read as a signed integer and written back in decimal.
std::optional<std::string> label_menu_index_text(const std::optional<std::string>& raw) {
    if (!raw) return std::nullopt;
    // The round trip leaves one spelling per number, so the text can be used as an override key.
    // Text that does not parse gives nothing, and the callers then return an empty menu.
    const auto value = parse_int_text(*raw);
    return value ? std::optional<std::string>(std::to_string(*value)) : std::nullopt;
}

// A line or area chart's label is hidden only by an override that is false.
bool label_menu_override_visible(const Json& document, std::string_view type_key, std::string_view series,
                                 std::string_view column) {
    // Walks <type_key>.dataLabels.overrides.<series>.<column>.visible. The loop does not stop at a
    // missing step, so it relies on json_child_by_segment accepting a null parent.
    const Json* at = json_child_by_segment(&document, type_key);
    for (std::string_view step : {std::string_view("dataLabels"), std::string_view("overrides"), series, column,
                                  std::string_view("visible")})
        at = json_child_by_segment(at, step);
    // A missing value or one that is not a boolean, such as 0 or the text "false", counts as
    // visible.
    return !(at != nullptr && at->is_boolean() && !at->get<bool>());
}

}  // namespace

// The checks run from the hit inwards: pie and scatter are settled first, then the value, the
// chart type and both indexes must hold before the selection is looked at. Any failure returns an
// empty menu rather than a partial one.
std::vector<MenuEntry> data_label_context_menu(const MenuBuildContext& context) {
    const HitElement& hit = context.hit;
    const AttributeMap* attributes = &hit.attributes;
    // A hit on the text background takes its indexes from the label attached to it. Without one
    // the map is null, all three lookups give nothing and the menu ends up empty.
    if (hit.has_class("selectable-text-background")) attributes = hit.label ? &hit.label->data : nullptr;
    const auto raw_column = label_menu_attribute(attributes, "data-column-index");
    const auto raw_series = label_menu_attribute(attributes, "data-series-index");
    const auto raw_value = label_menu_attribute(attributes, "data-value-original");
    const Json& document = context.document;
    const std::string_view type = ctx_chart_type(context);

    // A pie label is keyed by series alone and needs neither a column nor a value, so this branch
    // has to come before the value check. The selection plays no part here.
    if (type == "pie") {
        const auto series = label_menu_index_text(raw_series);
        if (!series) return {};
        const Json* own = json_child_by_segment(menu_ctx_get_path(context, "annotations.dataLabels.visible"), *series);
        const bool visible = !(own != nullptr && own->is_boolean() && !own->get<bool>());
        return {label_menu_pair(visible, "Hide label", "hideDataLabel", "Show label", "showDataLabel")};
    }
    if (type == "scatter") return {};
    if (!raw_value || raw_value->empty() || std::isnan(parse_number_text(*raw_value))) return {};

    // Combo is in neither group on purpose of the tests below: it reads visibility through
    // data_label_visible_at as bars do, yet is filtered by both indexes and gets the marker
    // section as lines do.
    const bool bars = label_menu_one_of(type, {"mekko", "barMekko", "waterfall", "stackedBar", "clusteredBar", "stackedBar100"});
    const bool lines = label_menu_one_of(type, {"line", "stackedArea", "stackedArea100"});
    if (!bars && !lines && type != "combo") return {};
    const auto column = label_menu_index_text(raw_column);
    if (!column) return {};
    std::optional<std::string> series;
    // "total" is not an integer and would be dropped by label_menu_index_text, so it is kept as it
    // stands for bar types. On the other types it leads to an empty menu.
    if (bars && raw_series && *raw_series == "total") series = "total";
    else series = label_menu_index_text(raw_series);
    if (!series) return {};

    ComboSeriesTypes kinds;
    if (context.state.combo_series_kinds)
        for (const auto& [key, kind] : *context.state.combo_series_kinds) kinds[key] = kind;
    // Null tells that the state holds no series kinds, which differs from an empty map. The
    // pointer refers to the local copy, so it must not outlive this call.
    const ComboSeriesTypes* combo = context.state.combo_series_kinds ? &kinds : nullptr;
    const std::string type_key = type == "line" ? "line" : "area";
    // Takes series before column, while data_label_visible_at wants column before series; the swap
    // below is deliberate. `type_key` matters just for the line and area types.
    const auto visible_at = [&](std::string_view s, std::string_view c) {
        if (lines) return label_menu_override_visible(document, type_key, s, c);
        return data_label_visible_at(document, combo, c, s);
    };

    const auto selected = bars ? filter_items_by_type(context.targets, {"dataLabel"}, {"columnIndex"})
                               : filter_items_by_type(context.targets, {"dataLabel"}, {"columnIndex", "seriesIndex"});
    const std::size_t n = selected.size();
    std::vector<MenuEntry> menu;
    // No match is handled like one: the label that was hit decides, even if it is not part of the
    // selection.
    if (n <= 1) {
        menu.push_back(label_menu_pair(visible_at(*series, *column), "Hide label", "hideDataLabel", "Show label",
                                       "showDataLabel"));
    } else {
        std::size_t shown = 0;
        for (const Json* item : selected)
            shown += visible_at(member_text(*item, "seriesIndex"), member_text(*item, "columnIndex")) ? 1 : 0;
        // With 4 labels selected, 3 shown offers hiding, while 2 shown is a tie and offers
        // showing.
        menu.push_back(label_menu_pair(label_menu_majority(shown, n), "Hide data labels", "hideDataLabel",
                                       "Show data labels", "showDataLabel"));
    }
    if (!bars) {
        // The marker section gets the same points the label entry was decided on: the hit's series
        // and column, or one pair per selected label.
        std::vector<IndexTextPair> pairs;
        if (n <= 1) pairs.emplace_back(*series, *column);
        else
            for (const Json* item : selected) pairs.push_back(selection_item_index_pair(*item));
        marker_menu_section(context, pairs, menu);
    }
    return menu;
}

// Unlike the data label menu this needs no original value, and it reads the indexes from the hit
// itself, never from an attached label.
std::vector<MenuEntry> line_point_context_menu(const MenuBuildContext& context) {
    const auto column = label_menu_index_text(label_menu_attribute(&context.hit.attributes, "data-column-index"));
    const auto series = label_menu_index_text(label_menu_attribute(&context.hit.attributes, "data-series-index"));
    // Both indexes must parse even when several points are selected and the hit's own pair goes
    // unused.
    if (!column || !series) return {};
    const Json& document = context.document;
    std::vector<MenuEntry> menu{MenuEntry::header("Labels")};
    const auto selected = filter_items_by_type(context.targets, {"linePoint"}, {"columnIndex", "seriesIndex"});
    const std::size_t n = selected.size();
    std::vector<IndexTextPair> pairs;
    if (n <= 1) {
        menu.push_back(label_menu_pair(type_data_label_visible_at(document, *series, *column), "Hide data label",
                                       "hideDataLabel", "Add data label", "showDataLabel"));
        pairs.emplace_back(*series, *column);
    } else {
        std::size_t shown = 0;
        // One pass counts the shown labels and gathers the pairs, so the label entry and the
        // marker section cover the same points.
        for (const Json* item : selected) {
            shown += type_data_label_visible_at(document, member_text(*item, "seriesIndex"),
                                                member_text(*item, "columnIndex"))
                         ? 1
                         : 0;
            pairs.push_back(selection_item_index_pair(*item));
        }
        menu.push_back(label_menu_pair(label_menu_majority(shown, n), "Hide data labels", "hideDataLabel",
                                       "Add data labels", "showDataLabel"));
    }
    marker_menu_section(context, pairs, menu);
    return menu;
}

// Up to two sections are built: the gridline entry, when the chart type and the axis settings
// allow it, then the label entry, when the hit carries a usable label index. Either may be absent,
// and a missing side or axis gives no menu at all.
std::vector<MenuEntry> axis_label_context_menu(const MenuBuildContext& context) {
    const HitElement& hit = context.hit;
    const std::string* side_attribute = hit.attribute("data-axis-position");
    if (side_attribute == nullptr || side_attribute->empty()) return {};
    const std::string side = *side_attribute;
    const Json* axis = menu_ctx_get_path(context, "axes." + side);
    if (!json_is_truthy(axis)) return {};
    const Json& document = context.document;
    const std::string_view type = ctx_chart_type(context);
    const std::string* raw_value = hit.attribute("data-value-original");
    const LabelValue tick = json_number_from_text(raw_value ? std::optional<std::string_view>(*raw_value) : std::nullopt);
    // A value axis' ticks are keyed as the drawing finds them (axis_override_key).
    const std::optional<double> tick_step = value_tick_step(context.state, side);
    // The word names the direction of the gridlines, not of the axis: a left or right axis has
    // horizontal ones. It becomes part of the command id, as in "hideHorizontalGridlines".
    const bool horizontal = side == "left" || side == "right";
    const std::string word = horizontal ? "Horizontal" : "Vertical";
    const std::optional<std::string_view> scale =
        context.state.category_scale ? std::optional<std::string_view>(*context.state.category_scale) : std::nullopt;

    std::vector<MenuEntry> menu;
    // On a left or right axis just mekko goes without the gridline entry; on other sides the six
    // bar types do, so a line chart can still get it on its bottom axis.
    const bool gate = horizontal ? type != "mekko"
                                 : !label_menu_one_of(type, {"mekko", "barMekko", "waterfall", "stackedBar",
                                                             "clusteredBar", "stackedBar100"});
    const Json* grid = gate ? json_child_by_segment(axis, "gridlines") : nullptr;
    if (json_is_truthy(grid)) {
        menu.push_back(MenuEntry::header("Gridline"));
        const bool by_default = json_is_truthy(json_child_by_segment(grid, "visible"));
        const Json* grid_overrides = json_child_by_segment(grid, "overrides");
        // A boolean override of the single gridline wins over the axis setting; a missing or
        // non-boolean one falls back to it.
        const auto gridline_visible = [&](std::string_view key) {
            const Json* own = json_child_by_segment(json_child_by_segment(grid_overrides, key), "visible");
            return own != nullptr && own->is_boolean() ? own->get<bool>() : by_default;
        };
        const auto at_side = items_at_side(context.targets, side);
        std::string label, verb;
        if (at_side.size() < 2) {
            const bool visible = gridline_visible(axis_override_key(grid_overrides, tick, tick_step));
            label = visible ? "Hide gridline" : "Show gridline";
            verb = visible ? "hide" : "show";
        } else {
            std::size_t shown = 0;
            for (const Json* item : at_side) {
                // The tick value is preferred over the tick index. An item with neither keeps the
                // key "undefined", which takes the axis default unless an override is stored under
                // that text.
                std::string key = "undefined";
                if (const Json* value = json_child_by_segment(item, "tickValue")) {
                    key = json_value_to_text(*value);
                    // A value axis' tick, by the key its gridline is drawn with.
                    if (tick_step) key = axis_override_key(grid_overrides, json_number_from_text(key), tick_step);
                } else if (const Json* index = json_child_by_segment(item, "tickIndex")) key = json_value_to_text(*index);
                shown += gridline_visible(key) ? 1 : 0;
            }
            const bool hide = label_menu_majority(shown, at_side.size());
            label = hide ? "Hide gridlines" : "Show gridlines";
            verb = hide ? "hide" : "show";
        }
        menu.push_back(MenuEntry::item(label, verb + word + "Gridlines"));
    }

    const std::string* raw_index = hit.attribute("data-label-index");
    // Without a label index, or with index -1, the menu ends with what the gridline section added,
    // possibly nothing.
    if (raw_index == nullptr) return menu;
    const std::string index = normalize_int_text(*raw_index);
    if (index == "-1") return menu;
    // The separator is added just after a gridline section, so the menu does not open with one.
    if (!menu.empty()) menu.push_back(MenuEntry::separator());
    menu.push_back(MenuEntry::header("Actions"));
    // Labels are counted apart from the gridline items, so one menu can speak of several gridlines
    // and a single label.
    const auto labels = axis_label_items_at_side(context.targets, side);
    if (labels.size() < 2) {
        menu.push_back(label_menu_pair(axis_label_visible_at(document, side, index, tick, scale, tick_step), "Remove label",
                                       "hideAxisLabel", "Show label", "showAxisLabel"));
    } else {
        std::size_t shown = 0;
        for (const Json* item : labels) {
            const std::string item_index = member_text(*item, "tickIndex");
            // Stays at its default when the item has no tick value or a null one. A number is
            // taken directly; other values go through text, so "12.5" becomes the number 12.5
            // while "Q1" stays text.
            LabelValue value;
            const Json* stored = json_child_by_segment(item, "tickValue");
            if (stored != nullptr && stored->is_number()) {
                value = stored->get<double>();
            } else if (stored != nullptr && !stored->is_null()) {
                const std::string text = json_value_to_text(*stored);
                const double number = parse_number_text(text);
                if (std::isnan(number)) value = text;
                else value = number;
            }
            shown += axis_label_visible_at(document, side, item_index, value, scale, tick_step) ? 1 : 0;
        }
        menu.push_back(label_menu_pair(label_menu_majority(shown, labels.size()), "Hide labels", "hideAxisLabel",
                                       "Show labels", "showAxisLabel"));
    }
    return menu;
}

// Builds three sections in fixed order, for points, labels and annotations, with separators
// between them.
std::vector<MenuEntry> area_context_menu(const MenuBuildContext& context) {
    const Json& document = context.document;
    const std::string* raw = context.hit.attribute("data-series-index");
    // A missing or empty series attribute falls back to series "0", so this builder returns a menu
    // for every hit.
    const std::string series = raw == nullptr || raw->empty() ? std::string("0") : normalize_int_text(*raw);
    const Json* area = json_child_by_segment(&document, "area");
    // The series' own drawPoints wins when present, even if it is false; otherwise the setting of
    // the whole area chart applies. With neither, points count as hidden.
    const auto points_shown = [&](std::string_view key) {
        const Json* own =
            json_child_by_segment(json_child_by_segment(json_child_by_segment(area, "overrides"), key), "drawPoints");
        if (own == nullptr) own = json_child_by_segment(area, "drawPoints");
        return json_is_truthy(own);
    };
    const auto selected = filter_items_by_type(context.targets, {"area"}, {"seriesIndex"});
    const std::size_t n = selected.size();

    std::vector<MenuEntry> menu{MenuEntry::header("Points")};
    if (n <= 1) {
        menu.push_back(label_menu_pair(points_shown(series), "Hide Points for this Series", "hideLinePoints",
                                       "Show Points for this Series", "showLinePoints"));
    } else {
        std::size_t shown = 0;
        for (const Json* item : selected) shown += points_shown(member_text(*item, "seriesIndex")) ? 1 : 0;
        menu.push_back(label_menu_pair(label_menu_majority(shown, n), "Hide points", "hideLinePoints", "Show points",
                                       "showLinePoints"));
    }
    menu.push_back(MenuEntry::separator());
    menu.push_back(MenuEntry::header("Labels"));
    if (n <= 1) {
        // A result without a value counts as hidden, so the entry then offers to show the labels.
        const auto value = series_data_labels_visible_value(document, series, true);
        menu.push_back(label_menu_pair(value && json_is_truthy(*value), "Hide data labels for this series",
                                       "hideDataLabel", "Show data labels for this series", "showDataLabel"));
    } else {
        std::size_t shown = 0;
        for (const Json* item : selected) {
            // The count over several areas uses the padded lookup, which takes the hit's series as
            // well as the item's own.
            const auto value =
                series_data_labels_visible_value_padded(document, series, member_text(*item, "seriesIndex"), true);
            shown += value && json_is_truthy(*value) ? 1 : 0;
        }
        menu.push_back(label_menu_pair(label_menu_majority(shown, n), "Hide data labels", "hideDataLabel",
                                       "Show data labels", "showDataLabel"));
    }
    menu.push_back(MenuEntry::separator());
    menu.push_back(MenuEntry::header("Annotations"));
    // The legend entry is given the hit's series even when several areas are selected, unlike the
    // two entries above, which follow the selection.
    legend_visibility_item(context, {"area"}, series, menu);
    for (MenuEntry& e : series_label_menu_section(context)) menu.push_back(std::move(e));
    return menu;
}

}  // namespace kg::addin::menu
