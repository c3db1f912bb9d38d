/*
 * Builds the context menu for whichever chart element was hit, as an ordered list of headers,
 * separators and command items. Each builder takes its series, column or side from the hit
 * element, looks up what is currently visible in the document or the counted chart state, and
 * offers the opposite action through pair_item. Where several matching items are selected, the
 * majority of them decides between hide and show. The builders only read the context and return a
 * new list, which is empty when the hit does not lead to a usable axis, gridline or pie. Entry
 * order in the list is the order in which the code appends.
 */
#include "src-pptx-com-addin/ui-model/menu/element_menus.h"

#include <cmath>
#include <string>

#include "base/ascii_text.h"
#include "src-pptx-com-addin/ui-model/chart_writes/style_values.h"
#include "src-pptx-com-addin/ui-model/editing/element_filters.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/menu_predicates.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"
#include "src-pptx-com-addin/ui-model/menu/menu_build_context.h"
#include "src-pptx-com-addin/ui-model/menu/menu_sections.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin::menu {

namespace {

// Compares whole texts with case, so an unknown or empty chart type matches none of the lists used
// below.
bool one_of(std::string_view value, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (value == n) return true;
    return false;
}

bool truthy_at(const MenuBuildContext& context, std::string_view path) {
    return json_is_truthy(menu_ctx_get_path(context, path));
}

// The hide item when `hide`, else the show item.
MenuEntry pair_item(bool hide, std::string_view hide_label, std::string_view hide_command, std::string_view show_label,
                    std::string_view show_command) {
    // The label names the action and not the state, so callers pass true when the thing is visible
    // now. Label and command are chosen together and cannot disagree.
    return hide ? MenuEntry::item(std::string(hide_label), std::string(hide_command))
                : MenuEntry::item(std::string(show_label), std::string(show_command));
}

// Separator, header and entries, only when there are entries.
void append_section(std::vector<MenuEntry>& menu, std::string_view header, std::vector<MenuEntry> entries) {
    // Callers can collect entries conditionally and pass the list untested, because an empty one
    // leaves no stray separator or header.
    if (entries.empty()) return;
    menu.push_back(MenuEntry::separator());
    menu.push_back(MenuEntry::header(std::string(header)));
    for (MenuEntry& e : entries) menu.push_back(std::move(e));
}

// An attribute that is present but empty gives an empty text, not an empty optional.
// axes_context_menu relies on telling these two apart.
std::optional<std::string> attribute_text(const HitElement& hit, std::string_view name) {
    const std::string* value = hit.attribute(name);
    return value != nullptr ? std::optional<std::string>(*value) : std::nullopt;
}

// The attribute made canonical, or the fallback when absent or empty.
std::string index_attribute(const HitElement& hit, std::string_view name, std::string_view fallback) {
    const std::string* value = hit.attribute(name);
    // The fallback is returned as given and is not normalized, so callers pass it in canonical
    // form already.
    if (value == nullptr || value->empty()) return std::string(fallback);
    return normalize_int_text(*value);
}

// More than half is needed: 3 of 5 counts as shown, 2 of 4 does not. An even split therefore
// offers "Show".
bool majority(std::size_t shown, std::size_t n) { return double(shown) > double(n) * 0.5; }

// "Horizontal" for the left and right sides, "Vertical" otherwise.
std::string_view direction_word(std::string_view side) {
    // Gridlines run at right angles to their axis, so the ticks of a left or right axis draw
    // horizontal lines.
    return side == "left" || side == "right" ? "Horizontal" : "Vertical";
}

std::string lower_first(std::string_view word) {
    std::string out(word);
    if (!out.empty()) out[0] = ascii_lower(out[0]);
    return out;
}

// "Hide all <word> gridlines" / "hide<Word>Gridlines" while shown.
MenuEntry all_gridlines_item(bool hidden, std::string_view word) {
    // `hidden` has the opposite sense of the first argument of pair_item: true gives the show
    // item. The word is lowered for the label only; the command keeps its capital, as in
    // "hideHorizontalGridlines".
    const std::string lower = lower_first(word);
    if (!hidden) return MenuEntry::item("Hide all " + lower + " gridlines", "hide" + std::string(word) + "Gridlines");
    return MenuEntry::item("Show all " + lower + " gridlines", "show" + std::string(word) + "Gridlines");
}

}  // namespace

// With `series` set, the menu speaks for a whole series and returns early with labels and legend
// only. Otherwise it speaks for the bar that was hit or, with two or more bars selected, for the
// selection, and goes on to total labels and arrows.
std::vector<MenuEntry> bar_context_menu(const MenuBuildContext& context, bool series) {
    const Json& document = context.document;
    const HitElement& hit = context.hit;
    const std::string_view type = ctx_chart_type(context);
    std::optional<std::string> series_key;
    // The words "null" and "undefined" can arrive as attribute text and count as no series, like
    // an absent or empty attribute. "total" is kept as it is because it is not a number to
    // normalize.
    if (const std::string* raw = hit.attribute("data-series-index");
        raw != nullptr && !raw->empty() && *raw != "null" && *raw != "undefined")
        series_key = *raw == "total" ? std::string("total") : normalize_int_text(*raw);
    // The lookups below take a text, so a missing series is handed on as the word "null". Tests
    // for whether there is a series must use `series_key` instead.
    const std::string series_text = series_key.value_or("null");
    const std::string column_text = index_attribute(hit, "data-column-index", "0");
    const bool clustered = clustered_bars(document);
    const auto selected = filter_items_by_type(context.targets, {"bar"}, {"columnIndex"});
    const std::size_t n = selected.size();
    // `kinds` is a local copy of the state's map and must live as long as `combo` points at it. A
    // null `combo` keeps "no kinds known" distinct from an empty map.
    ComboSeriesTypes kinds;
    if (context.state.combo_series_kinds)
        for (const auto& [key, kind] : *context.state.combo_series_kinds) kinds[key] = kind;
    const ComboSeriesTypes* combo = context.state.combo_series_kinds ? &kinds : nullptr;

    std::vector<MenuEntry> menu{MenuEntry::header("Labels")};
    if (series) {
        const Json* visible = menu_ctx_get_path(context, "annotations.dataLabels.visible");
        const auto index = style_index_text(series_text);
        // The order of the tests matters: the value must be an array and the index must exist and
        // lie below its size before the subscript is evaluated.
        const bool shown = visible != nullptr && visible->is_array() && index && *index < visible->size() &&
                           json_is_truthy((*visible)[*index]);
        menu.push_back(pair_item(shown, "Hide data labels for this series", "hideDataLabel",
                                 "Show data labels for this series", "showDataLabel"));
        // Without a series on the hit there is no legend entry to act on, so the whole section is
        // left out.
        if (series_key) {
            menu.push_back(MenuEntry::separator());
            menu.push_back(MenuEntry::header("Legend"));
            legend_visibility_item(context, {"bar"}, series_text, menu);
        }
        for (MenuEntry& e : series_label_menu_section(context)) menu.push_back(std::move(e));
        return menu;
    }
    // With at most one bar selected, the column and series come from the hit itself, so the menu
    // also works when nothing is selected. From two on, each selected item is looked up by its own
    // indices.
    if (n <= 1) {
        menu.push_back(pair_item(data_label_visible_at(document, combo, column_text, series_text),
                                 "Hide data label for this bar", "hideDataLabel", "Show data label for this bar",
                                 "showDataLabel"));
    } else {
        std::size_t shown = 0;
        for (const Json* item : selected)
            shown += data_label_visible_at(document, combo, member_text(*item, "columnIndex"),
                                           member_text(*item, "seriesIndex"))
                         ? 1
                         : 0;
        menu.push_back(pair_item(majority(shown, n), "Hide data labels", "hideDataLabel", "Show data labels",
                                 "showDataLabel"));
    }
    if (one_of(type, {"mekko", "combo", "barMekko", "waterfall", "stackedBar", "clusteredBar", "stackedBar100"})) {
        if (n <= 1) {
            // Clustered bars have a total label per bar, so the series goes along as the row.
            // Other bar types have one total per column, and the row stays empty. The two item
            // labels below follow the same split.
            const std::optional<std::string_view> row =
                clustered && series_key ? std::optional<std::string_view>(*series_key) : std::nullopt;
            const bool shown = total_label_visible_at(document, column_text, row);
            menu.push_back(clustered ? pair_item(shown, "Hide total label for this bar", "hideTotalLabel",
                                                 "Show total label for this bar", "showTotalLabel")
                                     : pair_item(shown, "Hide total label for this column", "hideTotalLabel",
                                                 "Show total label for this column", "showTotalLabel"));
        } else {
            std::size_t shown = 0;
            for (const Json* item : selected) {
                std::optional<std::string> row;
                // The member is tested first because the const subscript requires the key to
                // exist. A null series index is treated like a missing one and looks up the column
                // without a row.
                if (clustered && item->contains("seriesIndex") && !(*item)["seriesIndex"].is_null())
                    row = member_text(*item, "seriesIndex");
                shown += total_label_visible_at(document, member_text(*item, "columnIndex"),
                                                row ? std::optional<std::string_view>(*row) : std::nullopt)
                             ? 1
                             : 0;
            }
            menu.push_back(pair_item(majority(shown, n), "Hide total labels", "hideTotalLabel", "Show total labels",
                                     "showTotalLabel"));
        }
    }
    for (MenuEntry& e : series_label_menu_section(context)) menu.push_back(std::move(e));
    const std::uint64_t columns = context.state.column_count;
    // `level` is set for each type that sets `cagr` or `difference`, and the section below depends
    // on that, since `level` alone decides whether it appears. A type that set only one of the
    // others would show no arrows.
    bool cagr = false, difference = false, level = false;
    if (one_of(type, {"stackedBar", "combo", "clusteredBar"})) {
        cagr = difference = level = true;
    } else if (type == "waterfall") {
        // A waterfall with one column has nothing to compare across columns: with columns at 1
        // both flags are false and only the level arrow is offered. From two columns on it gets
        // all three.
        cagr = difference = columns > 1;
        level = true;
    } else if (type == "barMekko") {
        difference = columns > 1;
        level = true;
    } else if (type == "stackedBar100") {
        level = true;
    }
    if (level) {
        menu.push_back(MenuEntry::separator());
        menu.push_back(MenuEntry::header("Annotations"));
        if (cagr) menu.push_back(add_arrow_menu_item(ArrowKind::Cagr));
        if (difference) menu.push_back(add_arrow_menu_item(ArrowKind::Difference));
        menu.push_back(add_arrow_menu_item(ArrowKind::Level));
    }
    return menu;
}

// The hit supplies the slice for a single target, and the selection supplies them from two slices
// on. One item then shows or hides the labels for all of them.
std::vector<MenuEntry> pie_context_menu(const MenuBuildContext& context) {
    const Json& document = context.document;
    const std::string hit_series = index_attribute(context.hit, "data-series-index", "0");
    const auto selected = filter_items_by_type(context.targets, {"pie"}, {"seriesIndex"});
    bool shown = false;
    if (selected.size() <= 1) {
        const auto value = series_data_labels_visible_value(document, hit_series, false);
        shown = value && json_is_truthy(*value);
    } else {
        std::size_t count = 0;
        for (const Json* item : selected) {
            // The padded lookup takes the series that was hit as well as the item's own, unlike
            // the single case above, which needs the hit series only.
            const auto value = series_data_labels_visible_value_padded(document, hit_series,
                                                                       member_text(*item, "seriesIndex"), false);
            count += value && json_is_truthy(*value) ? 1 : 0;
        }
        shown = majority(count, selected.size());
    }
    std::vector<MenuEntry> menu{MenuEntry::header("Labels"),
                                pair_item(shown, "Hide data labels", "hideDataLabel", "Show data labels", "showDataLabel"),
                                MenuEntry::separator(), MenuEntry::header("Annotations")};
    // The legend helper is given the menu itself, so the call has to stand where its entry
    // belongs, right after the "Annotations" header.
    legend_visibility_item(context, {"pie"}, hit_series, menu);
    for (MenuEntry& e : pie_center_label_context_menu(context)) menu.push_back(std::move(e));
    return menu;
}

// Other chart types get an empty list, which lets general_context_menu call this without checking
// the type. Several items share the commands "showDataLabel" and "hideDataLabel", so a command
// alone does not tell which centre action was picked.
std::vector<MenuEntry> pie_center_label_context_menu(const MenuBuildContext& context) {
    if (ctx_chart_type(context) != "pie") return {};
    const Json* label = menu_ctx_get_path(context, "pie.centerLabel");
    const bool shown = label != nullptr && truthy_at(context, "pie.centerLabel.visible");
    const Json* content = menu_ctx_get_path(context, "pie.centerLabel.content");
    const bool custom = shown && content != nullptr && content->is_string() && *content == "custom";
    const Json* ratio = menu_ctx_get_path(context, "pie.innerRadiusRatio");
    // Centre text needs a hole to stand in. With a ratio of 0, or one that is not a number, the
    // menu offers "Add centre text" even if the label is marked visible.
    const bool donut = ratio != nullptr && ratio->is_number() && ratio->get<double>() > 0;
    if (!shown || !donut) return {MenuEntry::item("Add centre text", "showDataLabel")};
    std::vector<MenuEntry> out;
    // Going back to the total is offered only while the content is custom. A visible custom label
    // in a donut thus gets three items, any other visible one gets two.
    if (custom) out.push_back(MenuEntry::item("Show total in centre", "showDataLabel"));
    out.push_back(pair_item(truthy_at(context, "pie.centerLabel.caption"), "Remove centre caption", "hideDataLabel",
                            "Add centre caption", "showDataLabel"));
    out.push_back(MenuEntry::item("Remove centre text", "hideDataLabel"));
    return out;
}

// Covers the chart as a whole: titles, axes, labels, legend and annotations, in that order. Much
// of it depends on the chart type, and the label and annotation entries are gathered in lists
// first, so that append_section can drop a section that turns out empty.
std::vector<MenuEntry> general_context_menu(const MenuBuildContext& context) {
    const Json& document = context.document;
    const ChartMenuState& state = context.state;
    const std::string_view type = ctx_chart_type(context);
    std::vector<MenuEntry> menu{
        MenuEntry::header("Titles & Text"),
        pair_item(truthy_at(context, "title.visible"), "Hide main title", "hideTitle", "Show main title", "showTitle"),
        pair_item(truthy_at(context, "subtitle.visible"), "Hide subtitle", "hideSubtitle", "Show subtitle",
                  "showSubtitle"),
        pair_item(truthy_at(context, "footnote.visible"), "Hide footnote", "hideFootnote", "Show footnote",
                  "showFootnote"),
        MenuEntry::item("Add text box", "showTextBox")};

    if (type != "pie") {
        menu.push_back(MenuEntry::separator());
        menu.push_back(MenuEntry::header("Axes"));
        // An axis item needs both a side that carries the id and that side being in use. The later
        // "Add break" item reuses `range` but asks only that the side exists.
        const auto range = axis_side_for_id(document, "primaryRange");
        if (range && axis_side_in_use(document, state, *range))
            menu.push_back(pair_item(truthy_at(context, "axes." + *range + ".visible"), "Hide range axis", "hideYAxis",
                                     "Show range axis", "showYAxis"));
        if (const auto secondary = axis_side_for_id(document, "secondaryRange");
            secondary && axis_side_in_use(document, state, *secondary))
            menu.push_back(pair_item(truthy_at(context, "axes." + *secondary + ".visible"), "Hide secondary axis",
                                     "hideRightYAxis", "Show secondary axis", "showRightYAxis"));
        std::optional<std::string> value_side;
        // The first match in this order wins, whether it is the primary or the secondary range.
        // With range axes on both left and right, the gridline item speaks for the left one.
        for (std::string_view side : {"left", "right", "bottom", "top"}) {
            const Json* id = menu_ctx_get_path(context, "axes." + std::string(side) + ".id");
            if (id != nullptr && id->is_string() && (*id == "primaryRange" || *id == "secondaryRange")) {
                value_side = std::string(side);
                break;
            }
        }
        if (value_side && type != "mekko") {
            // Three outcomes are possible: hidden, shown, or unknown. Counted gridlines decide
            // first; a combo with none counted falls back to the setting in the document. If it
            // stays unknown, no gridline item is added.
            std::optional<bool> hidden;
            if (const auto [mostly, count] = side_gridlines_hidden(state, *value_side); count > 0)
                hidden = mostly;
            else if (type == "combo" && truthy_at(context, "axes." + *value_side + ".gridlines"))
                hidden = !truthy_at(context, "axes." + *value_side + ".gridlines.visible");
            if (hidden) menu.push_back(all_gridlines_item(*hidden, direction_word(*value_side)));
        }
        // The types listed here get no item for domain gridlines. For the others it appears only
        // when at least one such gridline was counted.
        if (!one_of(type, {"mekko", "barMekko", "waterfall", "stackedBar", "clusteredBar", "stackedBar100"}))
            if (const auto domain = axis_side_for_id(document, "domain")) {
                if (const auto [mostly, count] = side_gridlines_hidden(state, *domain); count > 0)
                    menu.push_back(all_gridlines_item(mostly, "Vertical"));
            }
        if (range && one_of(type, {"line", "combo", "barMekko", "waterfall", "stackedBar", "clusteredBar"}))
            menu.push_back(MenuEntry::item("Add break", "addAxisBreak"));
    }

    std::vector<MenuEntry> labels;
    if (state.data_labels && state.data_labels->count > 0)
        labels.push_back(pair_item(!state.data_labels->mostly_hidden, "Hide all data labels", "hideDataLabel",
                                   "Show all data labels", "showDataLabel"));
    // A pie without counted series labels falls through to the next test, which does not list
    // "pie", so it gets neither series nor total items.
    if (type == "pie" && state.series_labels && state.series_labels->count > 0)
        labels.push_back(pair_item(!state.series_labels->mostly_hidden, "Hide all series labels", "hideSeriesLabel",
                                   "Show all series labels", "showSeriesLabel"));
    else if (one_of(type, {"mekko", "combo", "barMekko", "waterfall", "stackedBar", "stackedArea", "clusteredBar",
                           "stackedBar100", "stackedArea100"}))
        labels.push_back(pair_item(!(state.total_labels && state.total_labels->mostly_hidden), "Hide all total labels",
                                   "hideTotalLabel", "Show all total labels", "showTotalLabel"));
    for (MenuEntry& e : pie_center_label_context_menu(context)) labels.push_back(std::move(e));
    append_section(menu, "Labels", std::move(labels));

    menu.push_back(MenuEntry::separator());
    menu.push_back(MenuEntry::header("Legend"));
    menu.push_back(pair_item(truthy_at(context, "legend.visible"), "Hide legend", "hideLegend", "Show legend", "showLegend"));
    for (MenuEntry& e : series_label_menu_section(context)) menu.push_back(std::move(e));
    // The size key item follows the legend without a header of its own, and only in charts whose
    // state reports a size key.
    if (state.has_size_key)
        menu.push_back(pair_item(truthy_at(context, "sizeKey.visible"), "Hide size key", "hideSizeKey", "Show size key",
                                 "showSizeKey"));

    std::vector<MenuEntry> annotations;
    const std::uint64_t columns = state.column_count;
    // Arrows that compare bars need at least two of them, so these flags depend on the counts. The
    // bar menu has its own rules for the same arrows, and a change here does not carry over.
    bool arrows = false, cagr = false;
    if (type == "waterfall" || type == "stackedBar") {
        arrows = cagr = columns >= 2;
    } else if (type == "barMekko") {
        arrows = columns >= 2;
    } else if (type == "clusteredBar") {
        // Bars within one cluster can be compared too, so a single column may be enough: 1 column
        // with 3 series gives a cluster of 3 and offers the arrows, while 1 column with 1 series
        // does not. The list of series indices takes precedence over the plain count when it is
        // not empty.
        const std::uint64_t cluster = !state.series_indices.empty() ? state.series_indices.size() : state.series_count;
        arrows = cagr = columns >= 2 || (columns == 1 && cluster >= 2);
    } else if (type == "combo") {
        if (clustered_bars(document))
            arrows = cagr = columns >= 2 || (columns == 1 && state.combo_bar_series.size() >= 2);
        else
            arrows = cagr = columns >= 2;
    }
    if (arrows) annotations.push_back(add_arrow_menu_item(ArrowKind::Difference));
    if (cagr) annotations.push_back(add_arrow_menu_item(ArrowKind::Cagr));
    // This list names the types left out, while the next one names the types let in. A new chart
    // type would therefore get the level arrow by default but not the level line.
    if (!one_of(type, {"pie", "mekko", "scatter"})) annotations.push_back(add_arrow_menu_item(ArrowKind::Level));
    if (one_of(type, {"line", "combo", "barMekko", "waterfall", "stackedBar", "stackedArea", "clusteredBar",
                      "stackedBar100", "scatter"}))
        annotations.push_back(MenuEntry::item("Add level line", "showLevelLine"));
    for (MenuEntry& e : shading_menu_items(type)) annotations.push_back(std::move(e));
    append_section(menu, "Annotations", std::move(annotations));
    return menu;
}

// Needs a side whose axis exists in the document and returns an empty menu otherwise. Items for
// the range axes, gridlines and breaks depend on the axis id and chart type; the title, tickmark
// and label items are there for any axis.
std::vector<MenuEntry> axes_context_menu(const MenuBuildContext& context) {
    const HitElement& hit = context.hit;
    std::optional<std::string> side = attribute_text(hit, "data-axis-position");
    // Three sources are tried in turn: the attribute, the side recorded on the hit, then the
    // class. A present but empty attribute counts as found, so the later sources are skipped and
    // the menu comes out empty.
    if (!side) side = hit.axis_side;
    if (!side) side = hit_class_side(hit, "contextMenu-axes");
    if (!side || side->empty()) return {};
    const std::string axis = "axes." + *side;
    if (!truthy_at(context, axis)) return {};
    const std::string_view type = ctx_chart_type(context);
    std::vector<MenuEntry> menu{MenuEntry::header("Axis")};
    const Json* id = menu_ctx_get_path(context, axis + ".id");
    const bool primary = id != nullptr && id->is_string() && *id == "primaryRange";
    const bool visible = truthy_at(context, axis + ".visible");
    // Only the two range axes can be hidden from here, each with its own pair of commands. An axis
    // with another id gets neither item.
    if (primary) menu.push_back(pair_item(visible, "Hide range axis", "hideYAxis", "Show range axis", "showYAxis"));
    if (id != nullptr && id->is_string() && *id == "secondaryRange")
        menu.push_back(pair_item(visible, "Hide secondary axis", "hideRightYAxis", "Show secondary axis", "showRightYAxis"));
    menu.push_back(pair_item(truthy_at(context, axis + ".axisTitle.visible"), "Hide axis title", "hideAxisTitle",
                             "Show axis title", "showAxisTitle"));
    menu.push_back(pair_item(truthy_at(context, axis + ".tickMarks.visible"), "Hide tickmarks", "hideTickMarks",
                             "Show tickmarks", "showTickMarks"));
    const bool labels_hidden = side_axis_labels_hidden(context.state, *side).first;
    append_section(menu, "Labels",
                   {pair_item(!labels_hidden, "Hide all axis labels", "hideAxisLabel", "Show all axis labels",
                              "showAxisLabel")});
    // The count keeps the section away when the side has no gridlines to act on, and a mekko chart
    // does not get it at all.
    if (const auto [mostly, count] = side_gridlines_hidden(context.state, *side); type != "mekko" && count > 0)
        append_section(menu, "Gridlines", {all_gridlines_item(mostly, direction_word(*side))});
    if (primary && one_of(type, {"line", "combo", "barMekko", "waterfall", "stackedBar", "clusteredBar"}))
        append_section(menu, "Break", {MenuEntry::item("Add break", "addAxisBreak")});
    return menu;
}

// Offers one item for the gridline that was hit, or for the gridlines selected on the same side,
// followed by one for all gridlines of that side. A hit without a side, a tick value that is not a
// number or an axis without gridline settings gives an empty menu.
std::vector<MenuEntry> gridline_context_menu(const MenuBuildContext& context) {
    const auto side = hit_class_side(context.hit, "contextMenu-gridLine");
    if (!side) return {};
    const std::string tick = attribute_text(context.hit, "data-tick-value").value_or("");
    const double value = parse_number_text(tick);
    if (std::isnan(value)) return {};
    // Entries by the key the drawing reads them under.
    const std::optional<double> tick_step = value_tick_step(context.state, *side);
    // Selected items further down go through the same function with the same tick step, so equal
    // tick values lead to the same override entry.
    const std::string key = gridline_override_key(context.document, *side, value, tick_step);
    const Json* grid = menu_ctx_get_path(context, "axes." + *side + ".gridlines");
    if (!json_is_truthy(grid)) return {};
    const bool all_visible = json_is_truthy(json_child_by_segment(grid, "visible"));
    // A single gridline's own setting wins over the common one, and a null setting counts as
    // absent. With `visible` true for all and an override of false under one key, that line reads
    // as hidden and the rest as shown.
    const auto visible_at = [&](std::string_view k) {
        const Json* own = json_child_by_segment(json_child_by_segment(json_child_by_segment(grid, "overrides"), k), "visible");
        return own != nullptr && !own->is_null() ? json_is_truthy(own) : all_visible;
    };
    const std::string word(direction_word(*side));
    const std::string hide_command = "hide" + word + "Gridlines", show_command = "show" + word + "Gridlines";
    const std::vector<const Json*> at_side = items_at_side(context.targets, *side);
    std::vector<MenuEntry> menu;
    // Selected gridlines on other sides do not count here. With fewer than two on this side, the
    // one that was hit is used and its label quotes the tick text as received.
    if (at_side.size() < 2) {
        menu.push_back(pair_item(visible_at(key), "Hide " + word + " Gridline (" + tick + ")", hide_command,
                                 "Show " + word + " Gridline (" + tick + ")", show_command));
    } else {
        std::size_t shown = 0;
        for (const Json* item : at_side) {
            const Json* tick_value = json_child_by_segment(item, "tickValue");
            // A numeric tick value gives the override key, another non-null value its text, and a
            // missing or null one the tick index. An item with none of these keeps "undefined",
            // and visible_at treats that like any other key.
            std::string k = "undefined";
            if (tick_value != nullptr && tick_value->is_number())
                k = gridline_override_key(context.document, *side, tick_value->get<double>(), tick_step);
            else if (tick_value != nullptr && !tick_value->is_null()) k = json_value_to_text(*tick_value);
            else if (const Json* index = json_child_by_segment(item, "tickIndex")) k = json_value_to_text(*index);
            shown += visible_at(k) ? 1 : 0;
        }
        menu.push_back(pair_item(majority(shown, at_side.size()), "Hide " + word + " gridlines", hide_command,
                                 "Show " + word + " gridlines", show_command));
    }
    // This item carries the same commands as the one above it; only the label tells them apart.
    // Its state comes from the common setting and ignores overrides.
    menu.push_back(pair_item(all_visible, "Hide All " + word + " Gridlines", hide_command,
                             "Show All " + word + " Gridlines", show_command));
    return menu;
}

// Point and label items each speak for the series that was hit when fewer than two lines are
// selected, and for the selection otherwise. The legend, level arrow and series label entries
// follow in both cases.
std::vector<MenuEntry> line_context_menu(const MenuBuildContext& context) {
    const Json& document = context.document;
    // Only an absent attribute becomes "0" here; an empty one is passed to normalize_int_text,
    // whereas index_attribute would replace it.
    const std::string series = normalize_int_text(attribute_text(context.hit, "data-series-index").value_or("0"));
    const Json* line = json_child_by_segment(&document, "line");
    const auto selected = filter_items_by_type(context.targets, {"line"}, {"seriesIndex"});
    const std::size_t n = selected.size();
    // A series' own `drawPoints` comes first and the one for all lines is used when it is absent.
    // With true for all lines and false under series "2", series 2 reads as hidden and series 1 as
    // shown.
    const auto points_visible = [&](std::string_view key) {
        const Json* own = json_child_by_segment(json_child_by_segment(json_child_by_segment(line, "overrides"), key),
                                                "drawPoints");
        if (own == nullptr) own = json_child_by_segment(line, "drawPoints");
        return json_is_truthy(own);
    };
    std::vector<MenuEntry> menu{MenuEntry::header("Points")};
    if (n < 2) {
        menu.push_back(pair_item(points_visible(series), "Hide points for this series", "hideLinePoints",
                                 "Show points for this series", "showLinePoints"));
    } else {
        std::size_t shown = 0;
        for (const Json* item : selected) shown += points_visible(member_text(*item, "seriesIndex")) ? 1 : 0;
        menu.push_back(pair_item(majority(shown, n), "Hide points", "hideLinePoints", "Show points", "showLinePoints"));
    }
    menu.push_back(MenuEntry::separator());
    menu.push_back(MenuEntry::header("Labels"));
    if (n < 2) {
        const auto value = series_data_labels_visible_value(document, series, true);
        menu.push_back(pair_item(value && json_is_truthy(*value), "Hide data labels for this series", "hideDataLabel",
                                 "Show data labels for this series", "showDataLabel"));
    } else {
        std::size_t shown = 0;
        for (const Json* item : selected) {
            const std::string key = member_text(*item, "seriesIndex");
            // The series that was hit uses the plain lookup, as in the single case above. The
            // others use the padded one, which takes the hit series along with their own key.
            const auto value = key == series ? series_data_labels_visible_value(document, series, true)
                                             : series_data_labels_visible_value_padded(document, series, key, true);
            // Only a boolean true counts in a selection, while the single case accepts any truthy
            // value.
            shown += value && value->is_boolean() && value->get<bool>() ? 1 : 0;
        }
        menu.push_back(pair_item(majority(shown, n), "Hide data labels", "hideDataLabel", "Show data labels",
                                 "showDataLabel"));
    }
    menu.push_back(MenuEntry::separator());
    menu.push_back(MenuEntry::header("Annotations"));
    legend_visibility_item(context, {"line"}, series, menu);
    menu.push_back(add_arrow_menu_item(ArrowKind::Level));
    for (MenuEntry& e : series_label_menu_section(context)) menu.push_back(std::move(e));
    return menu;
}

// Works on the series that was hit and does not look at the selection, so there is no majority to
// take. The menu starts directly with an item instead of a header.
std::vector<MenuEntry> scatter_context_menu(const MenuBuildContext& context) {
    const Json& document = context.document;
    const std::string series = normalize_int_text(attribute_text(context.hit, "data-series-index").value_or("0"));
    const Json* all = menu_ctx_get_path(context, "annotations.dataLabels.visible");
    bool visible = false;
    // `visible` may be one value for the whole chart or an array with entries per series. The
    // series lookup is used only for the array; any other value is judged as a whole and applies
    // to each series alike.
    if (all != nullptr && all->is_array()) {
        const auto value = series_data_labels_visible_value(document, series, false);
        visible = value && json_is_truthy(*value);
    } else {
        visible = json_is_truthy(all);
    }
    std::vector<MenuEntry> menu{pair_item(visible, "Hide data labels for this series", "hideDataLabel",
                                          "Show data labels for this series", "showDataLabel"),
                                MenuEntry::separator()};
    legend_visibility_item(context, {"scatter", "bubble"}, series, menu);
    if (context.state.has_size_key)
        menu.push_back(pair_item(truthy_at(context, "sizeKey.visible"), "Hide size key", "hideSizeKey", "Show size key",
                                 "showSizeKey"));
    return menu;
}

}  // namespace kg::addin::menu
