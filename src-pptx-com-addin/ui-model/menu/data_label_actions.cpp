/*
 * Turns "show" or "hide" for selected data labels or line points into a single edit command. Line
 * and area labels share one override map: it is copied from the document, changed for each target
 * and written back whole. Bar and item labels each get a property write of their own. The document
 * itself is only read here, and nothing changes until the caller applies the command. An empty
 * result means that no target could be handled.
 */
#include "src-pptx-com-addin/ui-model/menu/data_label_actions.h"

#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/menu/action_helpers.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/menu_texts.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin::menu {

namespace {

// Entries without a string "type" do not count, so a malformed selection lowers the number instead
// of throwing.
std::size_t count_of_type(const std::vector<Json>& selection, std::string_view type) {
    std::size_t n = 0;
    for (const Json& item : selection) {
        const Json* t = json_member(&item, "type");
        if (t && t->is_string() && t->get_ref<const std::string&>() == type) ++n;
    }
    return n;
}

// A copy of the object at the path, or an empty object.
Json override_map_copy(const Json& document, const std::string& path) {
    const Json* at = get_path_value(document, path);
    return at && at->is_object() ? *at : Json::object();
}

// A single command is returned bare, without a composite around it. Both forms reach the caller as
// one EditCommand.
EditCommand one_or_composite(std::vector<EditCommand> commands) {
    if (commands.size() == 1) return std::move(commands.front());
    return make_composite_command(std::move(commands));
}

}  // namespace

std::size_t count_selected_data_labels(const std::vector<Json>& selection) { return count_of_type(selection, "dataLabel"); }
std::size_t count_selected_line_points(const std::vector<Json>& selection) { return count_of_type(selection, "linePoint"); }

// With flags [false, true], series 1 is shown, and series 5 lies past the end and takes the first
// flag, so it is hidden. Array members are judged by truthiness, but a single flag must be a real
// boolean; a missing flag or an empty array means hidden.
bool series_data_labels_visible(const Json& document, std::uint64_t series) {
    const Json* flag = get_path_value(document, "annotations.dataLabels.visible");
    if (!flag) return false;
    if (flag->is_array()) {
        if (flag->empty()) return false;
        return json_is_truthy(series < flag->size() ? (*flag)[series] : flag->front());
    }
    return flag->is_boolean() && flag->get<bool>();
}

// Works on copies of the two inner levels and puts them back only if something is left, so other
// members of an entry survive. Showing k1 "2", k2 "1" in {"2":{"1":{"visible":false}}} empties
// both levels and leaves {}. An outer or inner value that is not an object is replaced.
void set_override_hidden(Json& map, const std::string& k1, const std::string& k2, bool shown) {
    if (!map.is_object()) map = Json::object();
    const Json* outer = json_member(&map, k1);
    Json e1 = outer && outer->is_object() ? *outer : Json::object();
    const Json* inner = json_member(&e1, k2);
    Json e2 = inner && inner->is_object() ? *inner : Json::object();
    if (shown) e2.erase("visible");
    else e2["visible"] = false;
    if (!e2.empty()) e1[k2] = std::move(e2);
    else e1.erase(k2);
    if (!e1.empty()) map[k1] = std::move(e1);
    else map.erase(k1);
}

// Edits in place and takes the series default into account. Wanted with a default of hidden must
// write true, since clearing the member would fall back to hidden; not wanted writes false
// whatever the default.
void set_override_visibility(Json& value, const std::string& k1, const std::string& k2, bool wanted,
                             bool default_shown) {
    if (!value.is_object()) return;
    Json& e1 = value[k1];
    // Indexing has just created a null for a missing key, so null becomes an object here. Any
    // other non-object is left untouched.
    if (e1.is_null()) e1 = Json::object();
    if (!e1.is_object()) return;
    Json& e2 = e1[k2];
    if (e2.is_null()) e2 = Json::object();
    if (!e2.is_object()) return;
    if (wanted && default_shown) e2.erase("visible");
    else e2["visible"] = wanted;
    // Inner before outer: the outer entry can only be found empty once the inner one is gone. e2
    // refers into e1 and must not be used after this erase.
    if (e2.empty()) e1.erase(k2);
    if (e1.empty()) value.erase(k1);
}

// Picks the storage by chart type, and in a combo chart by label, since line series and bars keep
// their overrides in different places. Any command id other than "showDataLabel" hides. Chart
// types outside the listed ones give no command.
std::optional<EditCommand> data_label_actions(const MenuContext& context, std::string_view command_id) {
    const Json& document = context.document;
    const bool show = command_id == "showDataLabel";
    const std::string type(chart_type_of(document));
    const bool line_type = type == "line" || type == "stackedArea" || type == "stackedArea100";
    const bool bar_type = type == "stackedBar" || type == "clusteredBar" || type == "stackedBar100";
    const bool item_type = type == "barMekko" || type == "waterfall" || type == "mekko";
    if (!line_type && !bar_type && !item_type && type != "combo") return std::nullopt;

    // A combo chart uses the "line" map for its line series. For bar and item types the key stays
    // empty, and the map made from it is never written.
    const std::string key = type == "line" || type == "combo" ? "line" : line_type ? "area" : "";
    const std::string map_path = key + ".dataLabels.overrides";
    Json map = override_map_copy(document, map_path);
    bool map_changed = false;
    std::vector<EditCommand> commands;
    for (const auto& [s, c] : data_label_elements(context.targets)) {
        bool as_line = line_type;
        if (type == "combo") {
            const auto index = parse_index_u32(s);
            // A combo series whose text is not a valid index is treated as a bar.
            as_line = index && series_is_line(context.state, *index);
        }
        if (as_line) {
            // All line labels gather in the one copy. Separate commands, each carrying a whole map
            // made from the same document, would overwrite one another.
            set_override_hidden(map, s, c, show);
            map_changed = true;
        } else if (item_type) {
            // Here the column comes before the series: series 1, column 3 of a waterfall gives
            // "waterfall.overrides.3.1.dataLabel.visible". The bar path below has the series
            // first.
            commands.push_back(make_change_property_command(type + ".overrides." + c + "." + s + ".dataLabel.visible", show));
        } else {
            commands.push_back(make_change_property_command("bar.series." + s + ".overrides." + c + ".dataLabel.visible", show));
        }
    }
    // The map is written once, after the loop, and placed ahead of the bar commands.
    if (map_changed) commands.insert(commands.begin(), make_change_property_command(map_path, std::move(map)));
    if (commands.empty()) return std::nullopt;
    return one_or_composite(std::move(commands));
}

// Line points differ from data labels in that each series' chart-wide flag is consulted, so
// showing a point in a hidden series writes an explicit true. Chart types with "Area" in their
// name use the area map, all others the line map.
std::optional<EditCommand> point_data_label_actions(const MenuContext& context, std::string_view command_id) {
    const Json& document = context.document;
    const bool show = command_id == "showDataLabel";
    const std::string key = chart_type_of(document).find("Area") != std::string_view::npos ? "area" : "line";
    const std::string map_path = key + ".dataLabels.overrides";
    Json map = override_map_copy(document, map_path);
    bool handled = false;
    for (const Json& item : context.targets) {
        const Json* t = json_member(&item, "type");
        if (!t || !t->is_string() || t->get_ref<const std::string&>() != "linePoint") continue;
        const Json* series = json_member(&item, "seriesIndex");
        const Json* column = json_member(&item, "columnIndex");
        // A target without a column, or whose series is negative or not an integer, is skipped;
        // the other targets still go through.
        if (!series || !column || column->is_null()) continue;
        std::uint64_t s = 0;
        if (series->is_number_unsigned()) s = series->get<std::uint64_t>();
        else if (series->is_number_integer() && series->get<std::int64_t>() >= 0) s = std::uint64_t(series->get<std::int64_t>());
        else continue;
        set_override_visibility(map, std::to_string(s), json_value_to_text(*column), show,
                                series_data_labels_visible(document, s));
        // Set for each usable target even if its override already had the wanted state, so the
        // command may write back an equal map.
        handled = true;
    }
    if (!handled) return std::nullopt;
    return make_change_property_command(map_path, std::move(map));
}

}  // namespace kg::addin::menu
