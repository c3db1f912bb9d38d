/*
 * Turns one style action on several selected elements of one kind into a single edit command.
 * multi_series_style sorts the ids into line series, area series, pie slices, line points, scatter
 * points and waterfall connectors, and goes on only with exactly one kind and at least two
 * elements. The handler of that kind builds set and remove commands by reading the unchanged
 * document, and several commands are folded into a composite. NotHandled means that the selection,
 * action or value is not taken here, NoCommand that the action was taken but there is nothing to
 * write.
 */
#include "src-pptx-com-addin/ui-model/chart_writes/multi_series_style.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "src-pptx-com-addin/ui-model/chart_writes/combo_series.h"
#include "src-pptx-com-addin/ui-model/chart_writes/per_item_writes.h"
#include "src-pptx-com-addin/ui-model/chart_writes/series_commands.h"
#include "src-pptx-com-addin/ui-model/chart_writes/series_override.h"
#include "src-pptx-com-addin/ui-model/chart_writes/style_values.h"
#include "src-pptx-com-addin/ui-model/editing/element_filters.h"
#include "src-pptx-com-addin/ui-model/editing/element_ids.h"
#include "src-pptx-com-addin/ui-model/editing/menu_predicates.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin {
namespace {

using Kind = StyleActionResult::Kind;

const StyleActionResult kNotHandled{Kind::NotHandled, std::nullopt};

// Rule of combination: none, the one command, or a composite of all.
StyleActionResult combined(std::vector<EditCommand> commands) {
    if (commands.empty()) return {Kind::NoCommand, std::nullopt};
    if (commands.size() == 1) return {Kind::Command, std::move(commands.front())};
    return {Kind::Command, make_composite_command(std::move(commands))};
}

std::optional<std::uint64_t> parse_prefixed_index(std::string_view id, std::string_view prefix) {
    if (!id.starts_with(prefix)) return std::nullopt;
    return style_index_text(id.substr(prefix.size()));
}

// A missing type or one that is no text reads as empty, which matches none of the chart types
// compared below.
std::string chart_type(const Json& document) {
    const Json* type = get_path_value(document, "chartType");
    return type != nullptr && type->is_string() ? type->get<std::string>() : std::string();
}

// Both prefixes it is called with are 16 characters long, so an id that ends right after the
// prefix matches as well.
bool has_prefix16(std::string_view id, std::string_view prefix) { return id.size() >= 16 && id.starts_with(prefix); }

EditCommand remove_command(std::string path) {
    EditCommand command;
    command.ops.push_back(PathOp::remove(std::move(path)));
    return command;
}

// Looks first, so that no remove op is made for a path the document lacks.
std::optional<EditCommand> remove_path_command(const Json& document, const std::string& path) {
    if (get_path_value(document, path) == nullptr) return std::nullopt;
    return remove_command(path);
}

void set_nested_override(Json& object, const std::vector<std::string>& keys, const std::string& name,
                         const std::optional<Json>& value) {
    // keys must not be empty, and object must be a JSON object. Each level is copied, edited and
    // stored again, or erased once it is empty: with keys {"4"}, clearing the only member under
    // "4" removes "4" itself. Clearing along a missing path adds nothing.
    const auto it = object.find(keys.front());
    Json copy = it != object.end() && it->is_object() ? *it : Json::object();
    if (keys.size() == 1) {
        if (value) copy[name] = *value;
        else copy.erase(name);
    } else {
        set_nested_override(copy, {keys.begin() + 1, keys.end()}, name, value);
    }
    if (copy.empty()) object.erase(keys.front());
    else object[keys.front()] = std::move(copy);
}

// The area fill of a stacked area chart back to its plain form after a
// series colour change; only paths the document has are written.
std::vector<EditCommand> area_resets(const Json& document) {
    std::vector<EditCommand> out;
    for (const auto& [path, text] : {std::pair{"area.fillType", "solid"}, {"area.gradientTarget", "transparent"}}) {
        // A present value that is no text is rewritten too, while the numbers further down are
        // touched only where a number is stored.
        const Json* present = get_path_value(document, path);
        if (present != nullptr && !(present->is_string() && present->get_ref<const std::string&>() == text))
            out.push_back(make_change_property_command(path, text));
    }
    for (const auto& [path, number] : {std::pair{"area.fillOpacity", 0.6}, {"area.fillOpacityTop", 0.35},
                                       {"area.fillOpacityBottom", 0.05}, {"area.strokeOpacity", 1.0}}) {
        const Json* present = get_path_value(document, path);
        // A stored fillOpacity of 0.6 stays and 0.5 is reset. The comparison is negated so that a
        // NaN, which compares false, is reset as well.
        if (present != nullptr && present->is_number() && !(std::fabs(present->get<double>() - number) <= 1e-9))
            out.push_back(make_change_property_command(path, number));
    }
    return out;
}

StyleActionResult legend_color_writes(const std::vector<std::uint64_t>& indexes, std::string_view colour,
                                      std::vector<EditCommand> extra) {
    // The colour is set through the legend, with the series or slice indexes taken as legend
    // indexes; the extra commands follow it.
    std::vector<EditCommand> commands = legend_colour_commands(indexes, Json(rgb_color_to_hex(colour)));
    for (EditCommand& command : extra) commands.push_back(std::move(command));
    return combined(std::move(commands));
}

// key is "line" or "area" and chooses the object that is written to. The action ids begin with
// "line." in both cases, so the id does not tell the two apart.
StyleActionResult series_group_style(const Json& document, const std::string& key,
                                     const std::vector<std::uint64_t>& series, std::string_view id, const Json& value) {
    std::vector<EditCommand> commands;
    const auto each = [&](const char* member, const Json& v) {
        for (const std::uint64_t i : series)
            commands.push_back(make_change_property_command(key + ".overrides." + std::to_string(i) + member, v));
    };
    if (id == "line.seriesColor") {
        if (!value.is_string()) return kNotHandled;
        const std::string type = chart_type(document);
        std::vector<EditCommand> extra;
        // Only the two stacked types get the fill resets; for other area charts the colour alone
        // is written.
        if (key == "area" && (type == "stackedArea" || type == "stackedArea100")) extra = area_resets(document);
        return legend_color_writes(series, value.get_ref<const std::string&>(), std::move(extra));
    }
    if (id == "line.strokeStyle") {
        if (!value.is_string()) return kNotHandled;
        const auto stroke = stroke_style_text(value);
        // Text that does not read as a stroke gives NoCommand here, while the slice, point and
        // connector handlers answer NotHandled for it.
        if (!stroke) return {Kind::NoCommand, std::nullopt};
        // Width and dash are separate paths, so 3 series give 6 commands in one composite.
        for (const std::uint64_t i : series) {
            const std::string base = key + ".overrides." + std::to_string(i);
            commands.push_back(make_change_property_command(base + ".width", stroke->first));
            commands.push_back(make_change_property_command(base + ".strokeDashArray", stroke->second));
        }
        return combined(std::move(commands));
    }
    if (key == "line" && has_prefix16(id, "line.smoothness.")) {
        if (!value.is_boolean()) return kNotHandled;
        const bool smooth = value.get<bool>();
        for (const std::uint64_t i : series) {
            // The curve type and its parameter are written as a pair, so going back to "linear"
            // also takes the parameter from 0.85 back to 1.0.
            const std::string base = "line.overrides." + std::to_string(i);
            commands.push_back(make_change_property_command(base + ".curveType", smooth ? "cardinal" : "linear"));
            commands.push_back(make_change_property_command(base + ".curveParameter", smooth ? 0.85 : 1.0));
        }
        return combined(std::move(commands));
    }
    if (id == "line.axisToggle.primaryRange" || id == "line.axisToggle.secondaryRange") {
        if (!value.is_string()) return kNotHandled;
        // The action id is not passed on, so the value text alone carries the choice of axis.
        auto command = combo_axis_assignment(document, series, value.get_ref<const std::string&>());
        if (!command) return {Kind::NoCommand, std::nullopt};
        return {Kind::Command, std::move(command)};
    }
    if (key == "area" && id == "line.fillOpacity") {
        auto command = series_override_command("area", series, "fillOpacity", value);
        if (!command) return {Kind::NoCommand, std::nullopt};
        return {Kind::Command, std::move(command)};
    }
    if (has_prefix16(id, "line.drawPoints.")) {
        each(".drawPoints", value);
        return combined(std::move(commands));
    }
    return kNotHandled;
}

using Entries = std::vector<std::pair<std::string, std::optional<Json>>>;

// The stroke entries of a "fillAndStroke.strokeStyle" value; none when the
// value is no text or does not read.
std::optional<Entries> stroke_entries(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const auto stroke = stroke_style_text(value);
    if (!stroke) return std::nullopt;
    return Entries{{"strokeWidth", Json(stroke->first)}, {"strokeDashArray", Json(stroke->second)}};
}

EditCommand pie_stroke_writes(const Json& document, const std::vector<std::uint64_t>& slices,
                              std::uint64_t series_count, const Entries& entries) {
    // When more than one series exists and as many slices are selected as there are series, the
    // shared outline pie.line is written in place of an override per slice. With a series count of
    // 4, 4 slices take this way and 3 go to the overrides below.
    if (series_count > 1 && slices.size() == series_count) {
        const Json* present = get_path_value(document, "pie");
        Json pie = present != nullptr && present->is_object() ? *present : Json::object();
        const auto line_it = pie.find("line");
        Json line = line_it != pie.end() && line_it->is_object() ? *line_it : Json::object();
        // Entries without a value ask for a reset. Otherwise only the members named by the entries
        // change: setting a stroke colour alone keeps the width and dash the line already has.
        const bool any_value = std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e.second.has_value(); });
        if (any_value) {
            for (const auto& [name, v] : entries) {
                if (!v) continue;
                if (name == "stroke") line["color"] = *v;
                else if (name == "strokeWidth") line["width"] = *v;
                else if (name == "strokeDashArray") line["dashArray"] = *v;
            }
        } else {
            // The shared outline is reset by storing explicit values; for single slices a reset
            // removes the members instead.
            line["color"] = "#ffffff";
            line["width"] = 0;
            line["dashArray"] = "";
        }
        pie["line"] = std::move(line);
        // The per-series lists are emptied and the stroke members of the overrides removed, so
        // that no finer value is left beside the new outline. Other members of an override stay.
        for (const char* list : {"seriesStrokes", "seriesStrokeWidths", "seriesStrokeDashArrays"}) pie[list] = Json::array();
        if (const auto overrides = pie.find("overrides"); overrides != pie.end() && overrides->is_object()) {
            // The keys are gathered first because set_nested_override replaces the "overrides"
            // object, and erases it once it is empty, which would invalidate a running iteration.
            std::vector<std::string> keys;
            for (const auto& [k, _] : overrides->items()) keys.push_back(k);
            for (const std::string& k : keys)
                for (const char* name : {"stroke", "strokeWidth", "strokeDashArray"})
                    set_nested_override(pie, {"overrides", k}, name, std::nullopt);
        }
        return make_change_property_command("pie", std::move(pie));
    }
    // One command sets the whole overrides object, keyed by the slice index as text. An entry
    // without a value removes its member, and a slice left without members goes too.
    const Json* present = get_path_value(document, "pie.overrides");
    Json overrides = present != nullptr && present->is_object() ? *present : Json::object();
    for (const std::uint64_t slice : slices)
        for (const auto& [name, v] : entries) set_nested_override(overrides, {std::to_string(slice)}, name, v);
    return make_change_property_command("pie.overrides", std::move(overrides));
}

StyleActionResult pie_slices(const Json& document, const std::vector<std::uint64_t>& slices,
                             std::uint64_t series_count, std::string_view id, const Json& value) {
    Entries entries;
    if (id == "fillAndStroke.strokeColor") {
        entries = {{"stroke", value}};
    } else if (id == "fillAndStroke.resetStroke") {
        entries = {{"stroke", std::nullopt}, {"strokeWidth", std::nullopt}, {"strokeDashArray", std::nullopt}};
    } else if (id == "fillAndStroke.strokeStyle") {
        auto stroke = stroke_entries(value);
        if (!stroke) return kNotHandled;
        entries = std::move(*stroke);
    } else if (id == "fillAndStroke.fillColor") {
        if (!value.is_string()) return kNotHandled;
        // The fill is a legend colour and no pie override, so it returns here and never reaches
        // the stroke writer.
        return legend_color_writes(slices, value.get_ref<const std::string&>(), {});
    } else {
        return kNotHandled;
    }
    return {Kind::Command, pie_stroke_writes(document, slices, series_count, entries)};
}

// Appends removes of the named member at the levels finer than the one the caller has just set:
// for one series the overrides of its points, without a series the overrides of all points and
// then the per-series entries. It reads only the document, so commands already gathered in out do
// not change what it finds.
void point_marker_override_cleanup(const Json& document, const std::string& base, std::optional<std::uint64_t> series,
                                   const std::string& name, std::vector<EditCommand>& out) {
    const Json* overrides = get_path_value(document, base + ".overrides");
    if (overrides != nullptr && overrides->is_object()) {
        for (const auto& [s, points] : overrides->items()) {
            if (series && s != std::to_string(*series)) continue;
            if (!points.is_object()) continue;
            for (const auto& [p, marker] : points.items())
                if (marker.is_object() && marker.contains(name))
                    if (auto command = remove_path_command(document, base + ".overrides." + s + "." + p + "." + name))
                        out.push_back(std::move(*command));
        }
    }
    // For one series, the caller has just set the entry at series level, so that level must not be
    // removed.
    if (series) return;
    const Json* all = get_path_value(document, base + ".series");
    if (all == nullptr || !all->is_object()) return;
    for (const auto& [s, marker] : all->items())
        if (marker.is_object() && marker.contains(name))
            if (auto command = remove_path_command(document, base + ".series." + s + "." + name))
                out.push_back(std::move(*command));
}

StyleActionResult line_points(const Json& document, const std::vector<IndexPair>& points,
                              std::uint64_t category_count, std::uint64_t series_count, std::string_view id,
                              const Json& value) {
    // The type key names the object that holds pointMarker; without one there is no place to
    // write, and the action is not taken.
    const auto type_key = line_or_area_type_key(document);
    if (!type_key) return kNotHandled;
    Entries entries;
    // This handler takes no reset ids, so each entry carries a value and the *v below is valid.
    if (id == "fillAndStroke.size") entries = {{"radius", value}};
    else if (id == "fillAndStroke.shape") entries = {{"shape", value}};
    else if (id == "fillAndStroke.fillColor") entries = {{"fill", value}};
    else if (id == "fillAndStroke.strokeColor") entries = {{"stroke", value}};
    else if (id == "fillAndStroke.strokeStyle") {
        auto stroke = stroke_entries(value);
        if (!stroke) return kNotHandled;
        entries = std::move(*stroke);
    } else {
        return kNotHandled;
    }
    const std::string base = std::string(*type_key) + ".pointMarker";
    // A count of 0 or a product that would overflow rules out the chart-wide write. With 2 series
    // and 5 categories, 10 points set the marker for the chart, the 5 points of one series set it
    // for that series, and fewer go to single points.
    const bool all = category_count != 0 && series_count != 0 && series_count <= UINT64_MAX / category_count &&
                     points.size() == category_count * series_count;
    // The map puts the commands in ascending series order, whatever the order of selection.
    std::map<std::uint64_t, std::vector<std::uint64_t>> by_series;
    for (const auto& [s, p] : points) by_series[s].push_back(p);
    std::vector<EditCommand> commands;
    for (const auto& [name, v] : entries) {
        if (all) {
            // The wide value is set first, then the finer ones are removed; without the removes
            // they would stay stored beside it.
            commands.push_back(make_change_property_command(base + "." + name, *v));
            point_marker_override_cleanup(document, base, std::nullopt, name, commands);
            continue;
        }
        for (const auto& [s, in_series] : by_series) {
            if (category_count != 0 && in_series.size() == category_count) {
                commands.push_back(make_change_property_command(base + ".series." + std::to_string(s) + "." + name, *v));
                point_marker_override_cleanup(document, base, s, name, commands);
                continue;
            }
            for (const std::uint64_t p : in_series)
                commands.push_back(make_change_property_command(
                    base + ".overrides." + std::to_string(s) + "." + std::to_string(p) + "." + name, *v));
        }
    }
    return combined(std::move(commands));
}

// Scatter points have one level only, scatter.overrides.<n>, where n is the second number of the
// pair; the first is not used.
StyleActionResult scatter_points(const Json& document, const std::vector<IndexPair>& points, std::string_view id,
                                 const Json& value) {
    std::optional<Entries> stroke;
    if (id == "fillAndStroke.strokeStyle") {
        stroke = stroke_entries(value);
        // stroke holds a value only for the strokeStyle id. The check of the other five ids lets
        // nothing else through, which makes the *stroke in the last branch below valid.
        if (!stroke) return kNotHandled;
    } else if (id != "fillAndStroke.shape" && id != "fillAndStroke.fillColor" && id != "fillAndStroke.resetColor" &&
               id != "fillAndStroke.strokeColor" && id != "fillAndStroke.resetStroke") {
        return kNotHandled;
    }
    std::vector<EditCommand> commands;
    for (const auto& pair : points) {
        const std::string base = "scatter.overrides." + std::to_string(pair.second);
        // A reset removes only members the document holds, so resetting points that have none of
        // them gives NoCommand.
        const auto remove = [&](const char* member) {
            if (auto command = remove_path_command(document, base + member)) commands.push_back(std::move(*command));
        };
        if (id == "fillAndStroke.shape") commands.push_back(make_change_property_command(base + ".shape", value));
        else if (id == "fillAndStroke.fillColor") commands.push_back(make_change_property_command(base + ".color", value));
        else if (id == "fillAndStroke.strokeColor") commands.push_back(make_change_property_command(base + ".stroke", value));
        else if (id == "fillAndStroke.resetColor") remove(".color");
        else if (id == "fillAndStroke.resetStroke") {
            remove(".stroke");
            remove(".strokeWidth");
            remove(".strokeDashArray");
        } else {
            for (const auto& [name, v] : *stroke) commands.push_back(make_change_property_command(base + "." + name, *v));
        }
    }
    return combined(std::move(commands));
}

StyleActionResult waterfall_connectors(const Json& document, const std::vector<std::uint64_t>& connectors,
                                       std::string_view id, const Json& value) {
    std::optional<std::pair<double, std::string>> stroke;
    if (id == "waterfallConnector.strokeStyle") {
        if (!value.is_string()) return kNotHandled;
        stroke = stroke_style_text(value);
        if (!stroke) return kNotHandled;
    } else if (id != "waterfallConnector.lineColor") {
        return kNotHandled;
    }
    std::vector<EditCommand> commands;
    for (const std::uint64_t n : connectors) {
        const std::string path = "waterfall.connectorOverrides." + std::to_string(n);
        const Json* present = get_path_value(document, path);
        // The connector's object is copied and set whole, so its other members survive. A missing
        // one, or a value of another type, starts as an empty object.
        Json object = present != nullptr && present->is_object() ? *present : Json::object();
        if (stroke) {
            object["connectorWidth"] = stroke->first;
            object["connectorDasharray"] = stroke->second;
        } else {
            object["connectorColor"] = value;
        }
        commands.push_back(make_change_property_command(path, std::move(object)));
    }
    return combined(std::move(commands));
}

}  // namespace

// Reads "<width>|<dash>", so "2.5|4 2" gives 2.5 and "4 2". The form of the width is checked by
// hand because from_chars would also accept words such as "inf" and "nan". The dash text is handed
// on as it is, without a check.
std::optional<std::pair<double, std::string>> stroke_style_text(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string_view text = value.get_ref<const std::string&>();
    // The first bar splits the text, so later bars belong to the dash. Text without a bar is no
    // stroke.
    const auto bar = text.find('|');
    if (bar == std::string_view::npos) return std::nullopt;
    std::string_view width = text.substr(0, bar);
    // Sign, digits with at most one point (at least one digit), exponent.
    std::size_t i = 0;
    if (i < width.size() && (width[i] == '+' || width[i] == '-')) ++i;
    bool digit = false, point = false;
    // A second point ends the loop: "1.2.3" stops at index 3, finds no exponent there and fails
    // the length check below.
    for (; i < width.size(); ++i) {
        if (width[i] >= '0' && width[i] <= '9') digit = true;
        else if (width[i] == '.' && !point) point = true;
        else break;
    }
    // An empty width, a lone sign or a lone point has no digit and is refused, while ".5" goes on.
    if (!digit) return std::nullopt;
    if (i < width.size() && (width[i] == 'e' || width[i] == 'E')) {
        ++i;
        if (i < width.size() && (width[i] == '+' || width[i] == '-')) ++i;
        const std::size_t exponent = i;
        while (i < width.size() && width[i] >= '0' && width[i] <= '9') ++i;
        // "1e" and "1e+" have no exponent digits and are refused, while "1e2" goes on and reads as
        // 100.
        if (i == exponent) return std::nullopt;
    }
    // Anything left over refuses the text, such as a space or the unit in "2px".
    if (i != width.size()) return std::nullopt;
    // from_chars takes a leading minus but no plus, so the plus is cut off. The width is not empty
    // here, since a digit was found.
    if (width.front() == '+') width.remove_prefix(1);
    double w = 0;
    const auto [end, ec] = std::from_chars(width.data(), width.data() + width.size(), w);
    // Out of range: the width has no JSON form, as a word would not.
    if (ec != std::errc() || end != width.data() + width.size() || !std::isfinite(w)) return std::nullopt;
    return std::pair{w, std::string(text.substr(bar + 1))};
}

StyleActionResult multi_series_style(const Json& document, const std::vector<std::string>& selected_ids,
                                     std::uint64_t category_count, std::uint64_t series_count,
                                     std::string_view action_id, const Json& value) {
    std::vector<std::uint64_t> line_series, area_series, slices, connectors;
    const std::string type = chart_type(document);
    const bool scatter = type == "scatter" || type == "bubble";
    for (const std::string& id : selected_ids) {
        // None of the three prefixes begins another, so an id joins at most one of these lists. An
        // id that fits none of them is passed over and does not stop the action.
        if (auto i = parse_prefixed_index(id, "line-series-")) line_series.push_back(*i);
        if (auto i = parse_prefixed_index(id, "area-series-")) area_series.push_back(*i);
        if (auto i = parse_prefixed_index(id, "pie-")) slices.push_back(*i);
    }
    const std::vector<IndexPair> line_points_sel = line_point_id_indices(selected_ids);
    // Number pairs are read only in scatter and bubble charts, so in other charts such ids do not
    // count as a kind of their own.
    const std::vector<IndexPair> scatter_sel = scatter ? index_pair_texts(selected_ids) : std::vector<IndexPair>{};
    // A connector's index is unsigned here.
    for (const std::int64_t i : waterfall_connector_indices(selected_ids))
        if (i >= 0) connectors.push_back(std::uint64_t(i));
    const std::size_t sizes[] = {line_series.size(), area_series.size(),     slices.size(),
                                 line_points_sel.size(), scatter_sel.size(), connectors.size()};
    const auto kinds = std::count_if(std::begin(sizes), std::end(sizes), [](std::size_t n) { return n > 0; });
    const auto largest = *std::max_element(std::begin(sizes), std::end(sizes));
    // Two line series go on; a single line series, or two line series together with a slice, do
    // not. The size of the largest list is the size of the selection here, as all the other lists
    // have to be empty.
    if (kinds != 1 || largest < 2) return kNotHandled;
    if (!line_series.empty()) return series_group_style(document, "line", line_series, action_id, value);
    if (!area_series.empty()) {
        if (has_prefix16(action_id, "line.smoothness.")) return kNotHandled;
        return series_group_style(document, "area", area_series, action_id, value);
    }
    if (!slices.empty()) return pie_slices(document, slices, series_count, action_id, value);
    if (!line_points_sel.empty())
        return line_points(document, line_points_sel, category_count, series_count, action_id, value);
    if (!scatter_sel.empty()) return scatter_points(document, scatter_sel, action_id, value);
    // Exactly one list is filled, so once the others are ruled out only the connectors are left.
    return waterfall_connectors(document, connectors, action_id, value);
}

}  // namespace kg::addin
