/*
 * Turns a change of one series' type or value axis into a single edit command, and reads the type,
 * layout and axis a series has now. A type change gathers path and value writes: the series type
 * first, then the bar layout, arrows, bound series and axis visibility that depend on it. These
 * writes are applied to a private copy, and the chart type is worked out from that copy, so it
 * follows the new state. The document passed in is only read, and commands keep the order in which
 * the writes were gathered.
 */
#include "src-pptx-com-addin/ui-model/chart_writes/combo_series.h"

#include <algorithm>

#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/ui-model/chart_writes/edit_lists.h"
#include "src-pptx-com-addin/ui-model/editing/element_filters.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin {
namespace {

// A missing value, a value that is not a string and an empty string all count as not set, so
// callers fall back to their default in the same way for each.
std::optional<std::string> set_type_text(const Json& document, const std::string& path) {
    const Json* value = get_path_value(document, path);
    if (value == nullptr || !value->is_string() || value->get_ref<const std::string&>().empty()) return std::nullopt;
    return value->get<std::string>();
}

// Gives an empty string when the type is missing or not a string; that matches none of the type
// names compared here, so such a chart takes no series types.
std::string combo_chart_type_text(const Json& document) {
    const Json* value = get_path_value(document, "chartType");
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

bool takes_series_types(std::string_view type) {
    return type == "line" || type == "combo" || type == "stackedBar" || type == "clusteredBar";
}

bool listed_in(const std::vector<std::uint64_t>& list, std::uint64_t v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// A non-negative whole JSON number.
std::optional<std::uint64_t> series_index(const Json& value) {
    // Unsigned values are taken first, so the signed read below only meets values that fit it.
    // Negative numbers, fractions such as 1.5 and numeric strings give none.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0) return std::uint64_t(value.get<std::int64_t>());
    return std::nullopt;
}

Json series_index_array(const std::vector<std::uint64_t>& list) {
    Json out = Json::array();
    for (const std::uint64_t v : list) out.push_back(v);
    return out;
}

std::string axis_side_label(std::string_view side) {
    if (side == "left") return "Left axis";
    if (side == "right") return "Right axis";
    if (side == "bottom") return "Bottom axis";
    return "Top axis";
}

// The arrows of one kind after a bar-layout change; none when unchanged.
std::optional<Json> rewritten_arrows(const Json& arrows, std::string_view layout, std::uint64_t series,
                                     const std::vector<std::uint64_t>& bars) {
    // None tells the caller to write nothing, whether the value is not an object or no arrow
    // needed a change. Entries that are not objects are carried over untouched.
    if (!arrows.is_object()) return std::nullopt;
    Json out = Json::object();
    bool changed = false;
    for (const auto& [id, entry] : arrows.items()) {
        if (!entry.is_object()) {
            out[id] = entry;
            continue;
        }
        Json next = entry;
        // Clustered: both ends must name a series drawn as a bar. An end that already does is
        // kept; one that is missing, null or names another series is pointed at the series being
        // changed. With bars {1, 2} and series 1, an arrow with startSeries 2 and endSeries 0
        // becomes 2 and 1.
        if (layout == "clustered") {
            for (const char* end : {"startSeries", "endSeries"}) {
                const auto it = next.find(end);
                const auto index = it != next.end() ? series_index(*it) : std::nullopt;
                if (index && listed_in(bars, *index)) continue;
                next[end] = series;
            }
        } else {
            // Any other layout: ends no longer name a series. An arrow whose start and end are the
            // same number is dropped, as without its series both ends would coincide; the skipped
            // copy into the result is what removes it. The flag is set by hand because the
            // comparison further down is not reached.
            const auto start = next.find("start");
            const auto stop = next.find("end");
            if (start != next.end() && stop != next.end() && start->is_number() && stop->is_number() &&
                start->get<double>() == stop->get<double>()) {
                changed = true;
                continue;
            }
            const auto present = [&](const char* key) {
                const auto it = next.find(key);
                return it != next.end() && !it->is_null();
            };
            // Null is written only when an end holds something, so an arrow without series ends
            // stays equal to its old entry and does not count as changed.
            if (present("startSeries") || present("endSeries")) {
                next["startSeries"] = nullptr;
                next["endSeries"] = nullptr;
            }
        }
        if (next != entry) changed = true;
        out[id] = std::move(next);
    }
    if (!changed) return std::nullopt;
    return out;
}

}  // namespace

std::string combo_series_type(const Json& document, std::uint64_t i,
                              const std::optional<std::pair<std::uint64_t, std::string>>& known) {
    // The order of precedence is the type about to be given, then the series' own entry, then the
    // default from the base type. The first lets a caller ask about a state that is not yet in the
    // document.
    if (known && known->first == i) return known->second;
    if (auto set = set_type_text(document, "combo.seriesTypes." + std::to_string(i))) return *set;
    const Json* base = get_path_value(document, "combo.baseChartType");
    // Null, false, 0 and an empty string count as no base type, just like a missing one. Then
    // series 0 is a line and the others are bars; a base of "line" makes every unset series a
    // line, and any other base makes it a bar.
    const bool unset = base == nullptr || base->is_null() || *base == Json(false) ||
                       (base->is_number() && base->get<double>() == 0) ||
                       (base->is_string() && base->get_ref<const std::string&>().empty());
    if (unset) return i == 0 ? "line" : "bar";
    if (base->is_string() && base->get_ref<const std::string&>() == "line") return "line";
    return "bar";
}

std::vector<std::uint64_t> other_non_line_series(const Json& document, std::uint64_t begin, std::uint64_t end,
                                                 std::uint64_t changed) {
    std::vector<std::uint64_t> out;
    // An end above 100000 gives an empty list, not the first 100000 series. The same test returns
    // early for an empty or reversed range.
    if (end <= begin || end > 100000) return out;
    for (std::uint64_t i = begin; i < end; ++i)
        if (i != changed && combo_series_type(document, i) != "line") out.push_back(i);
    return out;
}

// Unlike combo_series_type this never reads the base type: on a combo chart an unset series 0 is a
// line and the others are bars, whatever the base says. The two can therefore answer differently
// for the same series, so they are not interchangeable.
std::string series_render_type(const Json& document, std::uint64_t i) {
    if (auto set = set_type_text(document, "combo.seriesTypes." + std::to_string(i))) return *set;
    const std::string type = combo_chart_type_text(document);
    if (type == "clusteredBar" || type == "stackedBar") return "bar";
    if (type == "line") return "line";
    return i == 0 ? "line" : "bar";
}

// Only a stored false hides a series; a missing override, null or any other value leaves it
// visible.
bool series_visible_at(const Json& document, std::uint64_t i) {
    const Json* value = get_path_value(document, "seriesVisibility.overrides." + std::to_string(i));
    return value == nullptr || *value != Json(false);
}

bool any_visible_bar_series(const Json& document, std::uint64_t& first, std::uint64_t last,
                            const std::optional<std::pair<std::uint64_t, std::string>>& known) {
    while (first < last) {
        // The index moves on before the test, so after a hit a caller can call again with the same
        // variable and continue at the next series.
        const std::uint64_t i = first++;
        if (combo_series_type(document, i, known) == "bar" && series_visible_at(document, i)) return true;
    }
    return false;
}

std::uint64_t data_series_count(const Json& document) {
    const Json* rows = get_path_value(document, "seriesData");
    // The first row is not counted as a series: 4 rows give 3 series, indexed 0 to 2. The check
    // for an empty array keeps the unsigned subtraction from wrapping.
    return rows != nullptr && rows->is_array() && !rows->empty() ? rows->size() - 1 : 0;
}

std::vector<std::uint64_t> axis_bound_series(const Json& document, std::string_view side) {
    std::vector<std::uint64_t> out;
    const Json* bound = get_path_value(document, "axes." + std::string(side) + ".boundSeries");
    if (bound == nullptr || !bound->is_array()) return out;
    // Entries that are not whole non-negative numbers are left out, so the list can be shorter
    // than the stored one. Duplicates and order are kept.
    for (const Json& entry : *bound)
        if (auto index = series_index(entry)) out.push_back(*index);
    return out;
}

std::string combo_series_range_axis(const Json& document, std::uint64_t i) {
    const auto side = axis_side_for_id(document, "secondaryRange");
    // With no side for the secondary axis, every series belongs to the primary one.
    return side && listed_in(axis_bound_series(document, *side), i) ? "secondaryRange" : "primaryRange";
}

std::string combo_bar_layout_control(const Json& document, std::uint64_t i) {
    if (series_render_type(document, i) == "line") return "line";
    const Json* layout = get_path_value(document, "combo.barLayout");
    return layout != nullptr && *layout == Json("clustered") ? "clustered" : "stacked";
}

std::vector<std::pair<std::string, std::string>> combo_axis_choice_control(const Json& document) {
    // The fallbacks only serve the labels and their order when an axis has no side; nothing is
    // written to the document.
    const std::string primary = axis_side_for_id(document, "primaryRange").value_or("left");
    const std::string secondary = axis_side_for_id(document, "secondaryRange").value_or("right");
    std::pair<std::string, std::string> p{"primaryRange", axis_side_label(primary)};
    std::pair<std::string, std::string> s{"secondaryRange", axis_side_label(secondary)};
    // Left comes before right and top before bottom, so the secondary axis moves to the front only
    // when the primary is on the later side. Primary right with secondary left gives "Left axis"
    // for secondaryRange, then "Right axis" for primaryRange.
    if ((primary == "right" || primary == "bottom") && (secondary == "left" || secondary == "top")) return {s, p};
    return {p, s};
}

bool chart_has_line_series(const Json& document) {
    const std::string type = combo_chart_type_text(document);
    // A line chart answers at once without looking at its series; only a combo chart needs them
    // read one by one.
    if (type == "line") return true;
    if (type != "combo") return false;
    const std::uint64_t count = data_series_count(document);
    for (std::uint64_t j = 0; j < count; ++j)
        if (series_render_type(document, j) == "line") return true;
    return false;
}

bool chart_allows_series_types(const Json& document) { return takes_series_types(combo_chart_type_text(document)); }

DocumentWrite combo_path_write(std::string_view name, Json value) {
    return DocumentWrite{"combo." + std::string(name), std::move(value)};
}

void axis_presence_writes(std::vector<DocumentWrite>& writes, std::string_view side, std::uint64_t before,
                          std::uint64_t after) {
    // Only a crossing between none and some matters. Going from 3 to 1 writes nothing, 0 to 2
    // writes true to both paths and 1 to 0 writes false to both.
    if ((before == 0) == (after == 0)) return;
    const bool gained = before == 0;
    const std::string axis = "axes." + std::string(side);
    writes.push_back({axis + ".visible", gained});
    writes.push_back({axis + ".enabled", gained});
}

// Settles which chart type the series types add up to: mixed gives combo, all lines give line,
// otherwise a bar type. It returns no writes when the chart already has that type, or when no
// series has an entry of its own. It reads the types as stored, so a new type must be in the
// document before the call.
std::vector<DocumentWrite> combo_chart_type_writes(const Json& document) {
    std::vector<DocumentWrite> writes;
    const std::string type = combo_chart_type_text(document);
    const Json* types = get_path_value(document, "combo.seriesTypes");
    if (!takes_series_types(type) || types == nullptr || !types->is_object() || types->empty()) return writes;
    const Json* base_value = get_path_value(document, "combo.baseChartType");
    const std::optional<std::string> base =
        base_value != nullptr && base_value->is_string() ? std::optional(base_value->get<std::string>()) : std::nullopt;
    const std::optional<std::string> layout = set_type_text(document, "combo.barLayout");
    bool any_line = false, any_other = false;
    const Json* rows = get_path_value(document, "seriesData");
    // The bound is written as an addition to avoid subtracting from an unsigned size; with 4 rows
    // it visits series 0, 1 and 2, the same ones data_series_count counts.
    if (rows != nullptr && rows->is_array() && rows->size() >= 2)
        for (std::uint64_t j = 0; j + 2 <= rows->size(); ++j) {
            // A series without an entry takes its type from the chart as it is before the switch.
            // Only the exact text "line" counts as a line; any other text falls on the bar side.
            std::string t;
            if (auto set = set_type_text(document, "combo.seriesTypes." + std::to_string(j))) t = *set;
            else if (type == "line") t = "line";
            else if (type == "combo") t = (j == 0 ? (!base || *base == "line") : base == "line") ? "line" : "bar";
            else t = "bar";
            (t == "line" ? any_line : any_other) = true;
        }
    if (any_line && any_other) {
        if (type == "combo") return writes;
        // The old chart type becomes the base, so series without an entry keep the look they had.
        // A line chart of three series with only series 1 set to "bar" gets base "line", its
        // stored layout or else "stacked", and type "combo"; series 0 and 2 then still read as
        // lines.
        writes.push_back(combo_path_write("baseChartType", type));
        writes.push_back(combo_path_write("barLayout", type == "clusteredBar" ? "clustered" : layout.value_or("stacked")));
        writes.push_back({"chartType", "combo"});
        return writes;
    }
    if (any_line) {
        if (type == "line") return writes;
        // The bar type being left is kept as the base, and clustered is kept as the layout as
        // well. Leaving a combo chart touches neither.
        if (type == "stackedBar" || type == "clusteredBar") {
            writes.push_back(combo_path_write("baseChartType", type));
            if (type == "clusteredBar") writes.push_back(combo_path_write("barLayout", "clustered"));
        }
        writes.push_back({"chartType", "line"});
        return writes;
    }
    // Reached with no line among the series, which includes a chart without data rows. A stored
    // layout decides between the two bar types, and the base type is consulted only when there is
    // none.
    const bool clustered = layout ? *layout == "clustered" : base == "clusteredBar";
    const std::string target = clustered ? "clusteredBar" : "stackedBar";
    if (type == target) return writes;
    if (type != "combo") writes.push_back(combo_path_write("baseChartType", target));
    writes.push_back({"chartType", target});
    return writes;
}

std::vector<DocumentWrite> axis_visibility_writes(const Json& document, std::string_view secondary_side,
                                                  const std::vector<std::uint64_t>& old_bound,
                                                  const std::vector<std::uint64_t>& new_bound) {
    std::vector<DocumentWrite> writes;
    const auto visible_in = [&](const std::vector<std::uint64_t>& list) {
        // Hidden series do not count, so an axis bound only to hidden series is treated as having
        // none.
        return std::uint64_t(std::count_if(list.begin(), list.end(), [&](std::uint64_t s) { return series_visible_at(document, s); }));
    };
    axis_presence_writes(writes, secondary_side, visible_in(old_bound), visible_in(new_bound));
    if (const auto primary = axis_side_for_id(document, "primaryRange")) {
        const std::uint64_t count = data_series_count(document);
        // The primary axis holds whatever the bound list leaves out. With three visible series and
        // nothing bound, binding series 2 takes the secondary from 0 to 1 and switches it on,
        // while the primary goes from 3 to 2 and is left alone; binding all three switches the
        // primary off.
        const auto visible_outside = [&](const std::vector<std::uint64_t>& list) {
            std::uint64_t n = 0;
            for (std::uint64_t j = 0; j < count; ++j)
                if (!listed_in(list, j) && series_visible_at(document, j)) ++n;
            return n;
        };
        axis_presence_writes(writes, *primary, visible_outside(old_bound), visible_outside(new_bound));
    }
    return writes;
}

std::optional<EditCommand> command_from_writes(const std::vector<DocumentWrite>& writes) {
    if (writes.empty()) return std::nullopt;
    if (writes.size() == 1) return make_change_property_command(writes.front().path, writes.front().value);
    std::vector<std::pair<std::string, Json>> pairs;
    for (const DocumentWrite& w : writes) pairs.emplace_back(w.path, w.value);
    return make_composite_command(write_pairs_to_commands(std::move(pairs)));
}

EditCommand combo_type_change(const Json& document, std::uint64_t i, std::string_view new_type,
                              std::optional<std::string_view> layout) {
    const std::string n = std::to_string(i);
    // This write is made unconditionally, so the list is never empty and the result can be
    // dereferenced at the end.
    std::vector<DocumentWrite> writes{combo_path_write("seriesTypes." + n, std::string(new_type))};
    bool layout_changed = false;
    // A layout is considered only for bars and only when it is one of the two known names. It is
    // written only if the stored one differs, and that flag later decides whether arrows need
    // rewriting.
    if (new_type == "bar" && layout && (*layout == "clustered" || *layout == "stacked")) {
        const Json* present = get_path_value(document, "combo.barLayout");
        if (!(present != nullptr && present->is_string() && present->get_ref<const std::string&>() == *layout)) {
            writes.push_back(combo_path_write("barLayout", std::string(*layout)));
            layout_changed = true;
        }
    }
    const std::string type = combo_chart_type_text(document);
    const std::uint64_t count = data_series_count(document);
    if (new_type == "bar" && takes_series_types(type)) {
        const auto side = axis_side_for_id(document, "secondaryRange");
        const std::vector<std::uint64_t> bound = side ? axis_bound_series(document, *side) : std::vector<std::uint64_t>{};
        // The document still holds the old type of series i, so it is put in by hand and excluded
        // from the search, which would otherwise miss it or list it twice.
        std::vector<std::uint64_t> bars{i};
        for (const std::uint64_t j : other_non_line_series(document, 0, count, i)) bars.push_back(j);
        if (layout_changed)
            for (const chart::ArrowKind kind : {chart::ArrowKind::Difference, chart::ArrowKind::Cagr}) {
                const std::string path = chart::arrow_kind_path(kind);
                const Json* arrows = get_path_value(document, path);
                if (arrows == nullptr) continue;
                if (auto next = rewritten_arrows(*arrows, *layout, i, bars))
                    writes.push_back({path, std::move(*next)});
            }
        // Bars may not stay on the secondary axis: the changed series and all other bars are
        // released together, and only line series remain bound. With series 1 and 2 bound, 2 a
        // line and 1 becoming a bar, the list becomes {2}.
        const std::vector<std::uint64_t> kept = indices_not_in(bound, bars);
        if (side && kept != bound) {
            writes.push_back({"axes." + *side + ".boundSeries", series_index_array(kept)});
            for (DocumentWrite& w : axis_visibility_writes(document, *side, bound, kept)) writes.push_back(std::move(w));
        }
    } else if (type == "combo" && new_type != "bar" && combo_series_type(document, i) == "bar") {
        // A bar series of a combo chart is turning into something else. Its future type is passed
        // along because the document still calls it a bar; without it the series would count as a
        // remaining bar and the arrows would stay.
        const std::pair<std::uint64_t, std::string> known{i, std::string(new_type)};
        std::uint64_t next = 0;
        if (!any_visible_bar_series(document, next, count, known))
            for (const chart::ArrowKind kind : {chart::ArrowKind::Difference, chart::ArrowKind::Cagr}) {
                const std::string path = chart::arrow_kind_path(kind);
                const Json* arrows = get_path_value(document, path);
                // Once no visible bar is left, the arrows of both kinds are emptied. Maps that are
                // already empty get no write.
                if (arrows != nullptr && arrows->is_object() && !arrows->empty())
                    writes.push_back({path, Json::object()});
            }
    }
    // The chart type depends on the new series type and layout, so the writes so far are applied
    // to a copy first. Judged on the original document, the last bar turned into a line would
    // still look like a mixed chart. The resulting writes go last.
    Json working = document;
    for (const DocumentWrite& w : writes) set_path_value(working, w.path, w.value);
    for (DocumentWrite& w : combo_chart_type_writes(working)) writes.push_back(std::move(w));
    return *command_from_writes(writes);
}

std::optional<EditCommand> combo_axis_assignment(const Json& document, const std::vector<std::uint64_t>& series,
                                                 std::string_view axis_id) {
    const auto side = axis_side_for_id(document, "secondaryRange");
    // Without a side for the secondary axis there is no bound list to edit, so there is no
    // command.
    if (series.empty() || !side) return std::nullopt;
    const std::vector<std::uint64_t> bound = axis_bound_series(document, *side);
    std::vector<std::uint64_t> next = bound;
    // Newly bound series go to the end and those already there are skipped: {2} with 0 and 2
    // assigned becomes {2, 0}. Every other axis id, not just the primary one, takes the listed
    // series out.
    if (axis_id == "secondaryRange") {
        for (const std::uint64_t s : series)
            if (!listed_in(next, s)) next.push_back(s);
    } else {
        remove_listed_indices(next, series);
    }
    std::vector<DocumentWrite> writes;
    // If the assignment changes nothing, this write is skipped and the visibility counts are equal
    // too, so the list stays empty and the caller gets no command.
    if (next != bound) writes.push_back({"axes." + *side + ".boundSeries", series_index_array(next)});
    for (DocumentWrite& w : axis_visibility_writes(document, *side, bound, next)) writes.push_back(std::move(w));
    return command_from_writes(writes);
}

}  // namespace kg::addin
