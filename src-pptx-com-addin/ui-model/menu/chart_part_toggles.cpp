/*
 * Turns a row of the general chart menu into the edit command that carries it out.
 * `toggle_chart_part` picks a helper by command id, and the helper reads the document and the menu
 * facts and returns the property writes, or none when the row has no action. Nothing is changed
 * here: a command only describes writes, and edits that touch several properties are bundled into
 * one composite. Where the facts tell what is drawn, they take precedence over stored flags,
 * because labels and gridlines can differ from their group's flag.
 */
#include "src-pptx-com-addin/ui-model/menu/chart_part_toggles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <iterator>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/ui-model/chart_writes/shaded_regions.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/menu/action_helpers.h"
#include "src-pptx-com-addin/ui-model/menu/arrow_actions.h"
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/label_actions.h"
#include "src-pptx-com-addin/ui-model/menu/menu_build_context.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::menu {

namespace {

bool id_mentions(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The visibility the menu proposes for the next toggle of a group of
// labels: on when most of at least one label are hidden; none unknown.
std::optional<bool> tally_target(const std::optional<LabelTally>& tally) {
    // Unknown and empty are different answers: without a tally the result is none, while a tally
    // of zero labels gives false. The callers rely on this, since `series_labels_toggle` drops the
    // action on none and the other label toggles read it as false.
    if (!tally) return std::nullopt;
    return tally->count > 0 && tally->mostly_hidden;
}

// Only "Right" in the id matters, choosing the secondary value axis over the primary one. The show
// and hide ids both flip the stored flag, and a missing flag counts as hidden, so the first toggle
// writes true.
std::optional<EditCommand> axis_visibility(const Json& document, std::string_view command_id) {
    const auto side = axis_side_for_id(document, id_mentions(command_id, "Right") ? "secondaryRange" : "primaryRange");
    if (!side) return std::nullopt;
    const std::string path = "axes." + *side + ".visible";
    return make_change_property_command(path, !json_is_truthy(get_path_value(document, path)));
}

// Hiding writes the one flag. Showing may also clear the entries' own visibility, in the same
// composite.
std::optional<EditCommand> legend_toggle(const Json& document, const ChartMenuState& facts) {
    const bool shown = json_is_truthy(get_path_value(document, "legend.visible"));
    const Json* data = json_member(&document, "seriesData");
    const std::size_t rows = data && data->is_array() ? data->size() : 0;
    std::size_t hidden = 0;
    // Only an explicit false counts as hidden; entries that are missing or hold another type are
    // taken as shown.
    if (const Json* items = get_path_value(document, "legend.itemVisibility"); items && items->is_object())
        for (const auto& [key, value] : items->items()) hidden += value.is_boolean() && !value.get<bool>() ? 1 : 0;
    // The first data row is no series, so 4 rows mean 3 entries and 3 hidden ones are all. The
    // test for 2 rows comes first because `rows - 1` is unsigned and would wrap to a huge number
    // for an empty table.
    const bool all_hidden = rows >= 2 && hidden >= rows - 1;
    EditCommand visible = make_change_property_command("legend.visible", !shown);
    // Shown again with every entry hidden, the legend would be empty: bring the entries back.
    if (!shown && all_hidden && facts.has_data_rows.value_or(true))
        return make_composite_command(
            {make_change_property_command("legend.itemVisibility", Json::object()), std::move(visible)});
    return visible;
}

// The number of series whose labels the data-label flags cover.
std::size_t data_label_series_count(const Json& document) {
    const Json* data = json_member(&document, "seriesData");
    if (data && data->is_array() && data->size() >= 2) {
        // Outside scatter charts each row after the first is one series. Scatter rows are single
        // points, so their series are the distinct groups among them.
        if (chart_type_of(document) != "scatter") return data->size() - 1;
        std::vector<Json> groups;
        for (std::size_t r = 1; r < data->size(); ++r) {
            const Json& row = (*data)[r];
            // The group is the fifth cell. Rows too short to have one all share the null group, so
            // a scatter table without groups counts as one series.
            const Json group = row.is_array() && row.size() >= 5 ? row[4] : Json();
            if (std::none_of(groups.begin(), groups.end(), [&](const Json& g) { return strict_equal(g, group); }))
                groups.push_back(group);
        }
        return groups.size();
    }
    // Without usable data the legend's entries give the number, and failing that 10 flags are
    // written.
    const Json* items = get_path_value(document, "legend.items");
    return items && items->is_array() ? items->size() : 10;
}

// A label's own visibility would win over the series flag, so the overrides are stripped for the
// chart type's layout first and the flags written after them. Without the stripping, single labels
// could stay as they were.
EditCommand data_labels_toggle(const Json& document, const ChartMenuState& facts) {
    const bool target = tally_target(facts.data_labels).value_or(false);
    const std::string_view type = chart_type_of(document);
    std::vector<EditCommand> commands;
    auto reset = [&](const std::string& path, Json value) {
        commands.push_back(make_change_property_command(path, std::move(value)));
    };
    // Adds nothing when there is no bar series write to make; the flags are still written then.
    auto bar_reset = [&] {
        if (auto write = bar_series_write(document)) reset(write->path, std::move(write->value));
    };
    if (type == "pie") {
        reset("pie.dataLabels.overrides", strip_visible_entries(get_path_value(document, "pie.dataLabels.overrides")));
    } else if (type == "line" || type == "combo") {
        // A combo chart has labels on its lines and on its bars, so it needs both resets.
        reset("line.dataLabels.overrides", strip_nested_visible(get_path_value(document, "line.dataLabels.overrides")));
        if (type == "combo") bar_reset();
    } else if (type == "stackedArea" || type == "stackedArea100") {
        reset("area.dataLabels.overrides", strip_nested_visible(get_path_value(document, "area.dataLabels.overrides")));
    } else if (type == "scatter") {
        reset("scatter.dataLabels.overrides",
              strip_nested_visible(get_path_value(document, "scatter.dataLabels.overrides")));
    } else if (type == "waterfall" || type == "mekko" || type == "barMekko") {
        // These types keep label settings inside the segment overrides, next to fill and stroke.
        // The path is therefore that of the whole override tree, and the value written back must
        // still hold the other settings.
        const std::string path = std::string(type) + ".overrides";
        reset(path, strip_item_data_labels(get_path_value(document, path)));
    } else {
        bar_reset();
    }
    // One flag for each series, all with the same target: a bar table of 4 rows gets an array of
    // 3.
    Json flags = Json::array();
    for (std::size_t i = 0, n = data_label_series_count(document); i < n; ++i) flags.push_back(target);
    reset("annotations.dataLabels.visible", std::move(flags));
    return make_composite_command(std::move(commands));
}

std::optional<EditCommand> total_labels_toggle(const Json& document, const ChartMenuState& facts) {
    const Json* overrides = get_path_value(document, "annotations.totals.overrides");
    // A missing or null value is fine and goes on to the write; any other type that is no object
    // means no action.
    if (overrides && !overrides->is_null() && !overrides->is_object()) return std::nullopt;
    // Overrides that say more than a label's visibility are kept: no action then.
    if (overrides && overrides->is_object())
        for (const auto& [key, value] : overrides->items())
            if (value.is_object())
                for (const auto& [member, ignored] : value.items())
                    if (member != "visible") return std::nullopt;
    // Replacing the overrides with an empty object loses only visibility, since the check above
    // has turned away entries with any other member. An unknown tally writes false.
    return make_composite_command(
        {make_change_property_command("annotations.totals.overrides", Json::object()),
         make_change_property_command("annotations.totals.visible", tally_target(facts.total_labels).value_or(false))});
}

std::optional<EditCommand> series_labels_toggle(const Json& document, const ChartMenuState& facts) {
    const auto target = tally_target(facts.series_labels);
    // No fallback to false here: without a tally the row has no action.
    if (!target) return std::nullopt;
    return make_composite_command(
        {make_change_property_command("seriesLabels.overrides",
                                      strip_visible_entries(get_path_value(document, "seriesLabels.overrides"))),
         make_change_property_command("seriesLabels.visible", *target)});
}

// Works out which side's axis owns the gridlines asked for, then the state to write. Gridlines run
// across their axis, so horizontal ones belong to an axis on the left or right and vertical ones
// to an axis at the top or bottom.
std::optional<EditCommand> gridlines_toggle(const Json& document, const ChartMenuState& facts, std::string_view command_id) {
    std::optional<std::string> value_side;
    // The first side holding a value axis decides the orientation, primary or secondary alike.
    for (const char* side : {"left", "right", "bottom", "top"}) {
        const Json* id = get_path_value(document, std::string("axes.") + side + ".id");
        if (id && id->is_string() && (*id == "primaryRange" || *id == "secondaryRange")) {
            value_side = side;
            break;
        }
    }
    // With the value axis on the left, horizontal means that axis and vertical the category axis.
    // With it at the bottom, the two swap.
    const bool horizontal = id_mentions(command_id, "Horizontal");
    std::optional<std::string> side;
    // Mekko charts, and charts without a value axis, use the category axis whichever direction the
    // id names.
    if (!value_side || chart_type_of(document) == "mekko") side = axis_side_for_id(document, "domain");
    else if (*value_side == "left" || *value_side == "right") side = horizontal ? value_side : axis_side_for_id(document, "domain");
    else side = horizontal ? axis_side_for_id(document, "domain") : value_side;
    if (!side) return std::nullopt;
    // The stored flag gives the answer only when the facts count no gridlines on that side.
    // Otherwise the lines are shown if they are reported hidden and hidden if not.
    bool visible = !json_is_truthy(get_path_value(document, "axes." + *side + ".gridlines.visible"));
    if (const auto [hidden, count] = side_gridlines_hidden(facts, *side); count > 0) visible = hidden;
    return gridlines_visibility_command(document, *side, visible);
}

std::optional<EditCommand> shaded_region(const Json& document, const ChartMenuState& facts, const std::string& kind) {
    const std::string_view type = chart_type_of(document);
    constexpr std::string_view kValueRegionTypes[] = {"line",         "combo",         "scatter",
                                                      "waterfall",    "stackedBar",    "stackedArea",
                                                      "clusteredBar", "stackedBar100", "stackedArea100"};
    const bool values_type = std::ranges::find(kValueRegionTypes, type) != std::end(kValueRegionTypes);
    // "area" is for scatter charts alone, "values" for the nine listed types, and "categories" for
    // those without scatter, which has no category bands.
    const bool allowed = kind == "area" ? type == "scatter" : kind == "values" ? values_type : values_type && type != "scatter";
    if (!allowed) return std::nullopt;
    Json region;
    // A region already worked out for the click, stored under the same kind by
    // `context_menu_for_hit`, wins over the defaults below.
    if (auto it = facts.context_values.find(kind); it != facts.context_values.end()) {
        region = it->second;
    } else if (kind == "categories") {
        if (facts.category_band_count == 0) return std::nullopt;
        // Covers the middle category from its start to its end. Whole-number division gives 2 for
        // both 5 and 4 categories and 0 for a single one, so the index stays below the count.
        const std::uint64_t c = facts.category_band_count / 2;
        region = Json{{"x", {{"from", {{"category", c}, {"at", "before"}}}, {"to", {{"category", c}, {"at", "after"}}}}}};
    } else {
        if (!facts.value_domain) return std::nullopt;
        const auto [first, last] = *facts.value_domain;
        // For a range of 0 to 100 `mid` is 50 and `d` 10: a value region runs from 50 to the end
        // of the axis, an area over the full width from 40 to 60.
        const double mid = (first + last) * 0.5, d = (last - first) / 10;
        // An infinite or NaN bound would end up in the document as a position, so such a range
        // gives no action.
        if (!std::isfinite(mid - d) || !std::isfinite(mid + d)) return std::nullopt;
        region = kind == "values" ? Json{{"y", {{"from", mid}, {"to", {{"end", "end"}}}}}}
                                  : Json{{"x", {{"from", {{"end", "start"}}}, {"to", {{"end", "end"}}}}},
                                         {"y", {{"from", mid - d}, {"to", mid + d}}}};
    }
    return add_shaded_region_command(document, new_arrow_id(document), std::move(region));
}

// The break between the two of `marks` around `mid` (a tenth of their
// distance in from each), else one a tenth of the range wide around it.
std::pair<double, double> break_between_marks(std::vector<double> marks, double low, double high) {
    const double mid = (low + high) * 0.5;
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Callers may append marks in any order, and the binary search below needs them ascending. The
    // vector is a copy, so the facts stay unsorted.
    std::sort(marks.begin(), marks.end(), [](double a, double b) { return a < b; });
    const auto at = std::lower_bound(marks.begin(), marks.end(), mid);  // marks before it are below mid
    // A mark exactly at `mid` counts as the one above. Marks 0, 50, 100 over 0 to 100 thus give 5
    // to 45, below the middle.
    const double below = at == marks.begin() ? -inf : *(at - 1);
    const double above = at == marks.end() ? inf : *at;
    // When a neighbour is missing on either side, infinity marks it and the fallback applies: a
    // range of 0 to 100 gives 45 to 55.
    if (!std::isfinite(below) || !std::isfinite(above)) return {mid - (high - low) * 0.05, mid + (high - low) * 0.05};
    // Keeps the break clear of both marks. Between 40 and 60 the gap is 2 and the break runs from
    // 42 to 58.
    const double gap = (above - below) * 0.1;
    return {below + gap, above - gap};
}

}  // namespace

// Proposes a break from the ticks alone, tests it against the layout's own rule, and adds the
// segment ends only if it would be dropped. The result is appended to the axis's breaks.
std::optional<EditCommand> axis_break_action(const Json& document, const ChartMenuState& facts) {
    const auto side = axis_side_for_id(document, "primaryRange");
    if (!side || !facts.value_domain) return std::nullopt;
    const auto [low, high] = *facts.value_domain;
    auto [start, end] = break_between_marks(facts.value_tick_values, low, high);
    // The layout drops a break whose middle is a segment's end (the default
    // stacked bar's middle tick often is one): then the break goes between
    // the ticks and segment ends around the middle, where it is drawn.
    if (facts.break_anchors && std::isfinite(start) && std::isfinite(end) && start < end) {
        // The 4.0 is the same gap as the `gapPixels` stored below. Keep them equal, or the test is
        // run on another break than the one written.
        const chart::AxisBreak proposed{start, end, 4.0};
        if (chart::fit_breaks_between_ticks(std::span(&proposed, 1), *facts.break_anchors).empty()) {
            // With ticks 0, 50, 100 the first try is 5 to 45, whose middle is 25. If a segment
            // ends at 25 the marks become 0, 25, 50, 100 and the break moves to 27.5 to 47.5.
            std::vector<double> marks = facts.value_tick_values;
            marks.insert(marks.end(), facts.break_anchors->begin(), facts.break_anchors->end());
            std::tie(start, end) = break_between_marks(std::move(marks), low, high);
        }
    }
    if (!std::isfinite(start) || !std::isfinite(end)) return std::nullopt;
    const std::string path = "axes." + *side + ".breaks";
    const Json* stored = get_path_value(document, path);
    // Existing breaks are kept and written back with the new one, since the command replaces the
    // whole array. A stored value that is no array is dropped.
    Json breaks = stored && stored->is_array() ? *stored : Json::array();
    breaks.push_back(Json{{"id", new_arrow_id(document)},
                          {"domainStart", start},
                          {"domainEnd", end},
                          {"gapPixels", 4},
                          {"coverageMode", chart_type_of(document) == "line" ? "fullWidth" : "local"}});
    return make_change_property_command(path, std::move(breaks));
}

// Ids are compared as whole texts, and one that matches nothing gives none. A show and a hide id
// share a branch, so the outcome depends on the current state rather than on the word in the id.
std::optional<EditCommand> toggle_chart_part(const MenuContext& context, std::string_view command_id) {
    const Json& document = context.document;
    const ChartMenuState& facts = context.state;
    const std::string_view id = command_id;
    if (id == "showTitle" || id == "hideTitle") return title_visibility_command(document, "title", "Enter title text");
    if (id == "showSubtitle" || id == "hideSubtitle")
        return title_visibility_command(document, "subtitle", "Enter subtitle text");
    if (id == "showFootnote" || id == "hideFootnote")
        return title_visibility_command(document, "footnote", "Enter footnote text");
    if (id == "showYAxis" || id == "hideYAxis" || id == "showRightYAxis" || id == "hideRightYAxis")
        return axis_visibility(document, id);
    if (id == "showLegend" || id == "hideLegend") return legend_toggle(document, facts);
    if (id == "showSizeKey" || id == "hideSizeKey") return size_key_legend_actions(document, id);
    if (id == "addAxisBreak") return axis_break_action(document, facts);
    if (id == "showLevelLine") return level_line_actions(document, facts);
    // Arrow ids are recognised by their own lookup instead of a list here, so a new arrow kind
    // needs no branch in this function.
    if (arrow_kind_of_show_command(id)) return arrow_actions(context, id, std::nullopt);
    if (id == "showDataLabel" || id == "hideDataLabel") return data_labels_toggle(document, facts);
    if (id == "showTotalLabel" || id == "hideTotalLabel") return total_labels_toggle(document, facts);
    if (id == "showSeriesLabel" || id == "hideSeriesLabel") return series_labels_toggle(document, facts);
    if (id == "showShadedArea") return shaded_region(document, facts, "area");
    if (id == "showShadedCategories") return shaded_region(document, facts, "categories");
    if (id == "showShadedValueRange") return shaded_region(document, facts, "values");
    // The four ids share one helper, which looks only for "Horizontal" in the id.
    if (id == "showVerticalGridlines" || id == "hideVerticalGridlines" || id == "showHorizontalGridlines" ||
        id == "hideHorizontalGridlines")
        return gridlines_toggle(document, facts, id);
    return std::nullopt;
}

}  // namespace kg::addin::menu
