/*
 * Builds the composite command that switches a chart to another type. chart_type_writes edits a
 * copy of the document: it resets the combo settings, arrows and gridlines and may switch off a
 * secondary axis. When the change enters or leaves "barMekko", shift_barmekko_tables adds or
 * removes the width row and moves every series-indexed table by one, so that colours, visibility
 * and axis bindings stay with their series. The document and the edited copy then go together into
 * the command builder.
 */
#include "src-pptx-com-addin/ui-model/chart_writes/chart_type_writes.h"

#include <charconv>
#include <cstdint>

#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/ui-model/chart_writes/edit_lists.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin {

namespace {

// Each side starts hidden and without overrides; the right one differs only in its lighter colour
// and lower opacity.
Json reset_gridlines(bool right) {
    return Json{{"visible", false},  {"color", right ? "#cccccc" : "#aaaaaa"},
                {"width", 0.5},      {"dashArray", "5,5"},
                {"opacity", right ? 0.5 : 0.8}, {"overrides", Json::object()}};
}

bool is_line_or_area(std::string_view type) {
    return type == "line" || type == "stackedArea" || type == "stackedArea100";
}

// The object at `path` of the copy rebuilt with shifted keys.
Json shifted_object(const Json& object, bool entering) {
    Json out = Json::object();
    // Two old keys can meet in one new key: on leaving, "1" and "+1" both become "0".
    for (auto it = object.begin(); it != object.end(); ++it)  // key order: a later old key wins
        if (auto key = shift_series_key(it.key(), entering)) out[*key] = it.value();
    return out;
}

// Needs seriesData to be an array with at least two rows on entering and three on leaving; the
// caller checks this. The width row is row 1, directly below the first row.
void shift_barmekko_tables(Json& copy, bool entering) {
    Json& data = copy["seriesData"];
    if (entering) {
        // The new row is as long as the first one: four cells there give "Width" and three ones. A
        // first row that is no array gives "Width" alone.
        const std::size_t n = data[0].is_array() ? data[0].size() : 1;
        Json row = Json::array({"Width"});
        for (std::size_t i = 1; i < n; ++i) row.push_back(std::uint64_t{1});
        data.insert(data.begin() + 1, std::move(row));
    } else {
        data.erase(data.begin() + 1);
    }

    struct ArrayTable {
        const char* path;
        std::size_t index;
    };
    // The index is the place of the width entry in each array: 1 in seriesDataColors, 0 in the two
    // others.
    for (const ArrayTable& table : {ArrayTable{"seriesDataColors", 1}, ArrayTable{"legend.colors", 0},
                                    ArrayTable{"bar.series", 0}}) {
        Json* array = get_path_value(copy, table.path);
        if (!array || !array->is_array()) continue;
        Json edited = *array;
        if (entering) {
            // Entering repeats the entry already at that place, so legend colours red, blue become
            // red, red, blue. An array too short for that gets null, and bar.series gets an empty
            // object.
            Json entry = std::string_view(table.path) == "bar.series" ? Json::object()
                         : edited.size() > table.index                 ? edited[table.index]
                                                                        : Json(nullptr);
            // Clamped to the size, so a short array is extended at its end instead of being
            // indexed past it.
            const std::size_t at = std::min(table.index, edited.size());
            edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
        } else if (edited.size() > table.index) {
            edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(table.index));
        }
        set_path_value(copy, table.path, std::move(edited));
    }
    // bar.series is in this list too because it may be an array or an object; the loop above
    // handles the first form and this one the second.
    for (const char* path : {"legend.itemVisibility", "seriesVisibility.overrides", "bar.series"}) {
        const Json* object = get_path_value(copy, path);
        if (object && object->is_object()) set_path_value(copy, path, shifted_object(*object, entering));
    }
    for (const char* path : {"mekko.overrides", "barMekko.overrides"}) {
        const Json* object = get_path_value(copy, path);
        if (!object || !object->is_object()) continue;
        std::vector<std::pair<std::string, Json>> entries;
        for (auto it = object->begin(); it != object->end(); ++it) entries.emplace_back(it.key(), it.value());
        Json out = Json::object();
        for (auto& [key, value] : shift_index_keyed_entries(entries, entering)) out[key] = std::move(value);
        set_path_value(copy, path, std::move(out));
    }
    for (const char* side : {"bottom", "top", "left", "right"}) {
        const std::string path = std::string("axes.") + side + ".boundSeries";
        const Json* bound = get_path_value(copy, path);
        if (!bound || !bound->is_array()) continue;
        Json out = Json::array();
        for (const Json& n : *bound) {
            if (!n.is_number_unsigned()) continue;
            const std::uint64_t v = n.get<std::uint64_t>();
            // Bound series 0 and 2 become 1 and 3 on entering. On leaving, 0 is dropped, as the
            // width row it named is gone, and 2 becomes 1. Entries that are no unsigned numbers
            // are left out of the new list.
            if (entering && v < UINT64_MAX) out.push_back(v + 1);
            else if (!entering && v > 0) out.push_back(v - 1);
        }
        set_path_value(copy, path, std::move(out));
    }
}

}  // namespace

std::optional<std::string> shift_series_key(std::string_view key, bool entering) {
    std::string_view digits = key;
    // std::from_chars takes no leading plus sign, so it is removed first; "+3" then shifts like
    // "3".
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::uint64_t n = 0;
    bool plain = !digits.empty();
    for (char c : digits) plain = plain && c >= '0' && c <= '9';
    if (plain) {
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        plain = ec == std::errc() && end == digits.data() + digits.size();
    }
    // Names, negative numbers and numbers too large for 64 bits come back unchanged. A plain
    // number is written afresh, so "007" becomes "8" on entering.
    if (!plain) return std::string(key);
    if (entering) {
        if (n == UINT64_MAX) return std::string(key);
        return std::to_string(n + 1);
    }
    // Key 0 belongs to the width row when leaving, so it has no successor and the caller drops the
    // entry.
    if (n == 0) return std::nullopt;
    return std::to_string(n - 1);
}

// The command carries the value the document holds now; a path that leads nowhere gives none.
std::optional<EditCommand> set_property_command_from_document(const Json& document, std::string_view path) {
    const Json* value = get_path_value(document, path);
    if (!value) return std::nullopt;
    return make_set_property_command(std::string(path), *value);
}

std::optional<EditCommand> chart_type_writes(const Json& document, std::string_view target) {
    if (!document.is_object()) return std::nullopt;
    const Json* current = get_path_value(document, "chartType");
    // A document without a chartType still goes on; just an equal type or the target "combo" ends
    // here.
    if ((current && current->is_string() && *current == target) || target == "combo") return std::nullopt;

    Json copy = document;
    copy["combo"] = Json{{"barLayout", "stacked"}, {"baseChartType", nullptr}, {"seriesTypes", Json::object()}};
    if (!is_line_or_area(target)) {
        for (const char* side : {"left", "right", "bottom", "top"}) {
            const Json* axis = get_path_value(copy, std::string("axes.") + side);
            if (!axis || !axis->is_object()) continue;
            auto id = axis->find("id");
            if (id == axis->end() || *id != "secondaryRange") continue;
            const std::string base = std::string("axes.") + side;
            set_path_value(copy, base + ".boundSeries", Json::array());
            set_path_value(copy, base + ".enabled", false);
            set_path_value(copy, base + ".visible", false);
            // Only the first side found with the id "secondaryRange" is unbound and switched off,
            // in the order left, right, bottom, top.
            break;
        }
    }
    copy["chartType"] = std::string(target);
    // operator[] adds a null when the key is missing, and the test then replaces it with an
    // object.
    if (!copy["annotations"].is_object()) copy["annotations"] = Json::object();
    Json& annotations = copy["annotations"];
    // The CAGR and difference arrows always go; the level arrows only when set.
    annotations[std::string(chart::arrow_kind_collection(chart::ArrowKind::Cagr))] = Json::object();
    annotations[std::string(chart::arrow_kind_collection(chart::ArrowKind::Difference))] = Json::object();
    const std::string level(chart::arrow_kind_collection(chart::ArrowKind::Level));
    // contains guards the lookup, since operator[] would add a null entry for level arrows to a
    // document without any.
    if (json_is_truthy(annotations.contains(level) ? &annotations[level] : nullptr)) annotations[level] = Json::object();
    for (const char* side : {"bottom", "top", "left", "right"}) {
        Json* axis = get_path_value(copy, std::string("axes.") + side);
        if (json_is_truthy(axis) && axis->is_object()) (*axis)["gridlines"] = reset_gridlines(std::string_view(side) == "right");
    }

    // `current` points into the untouched document, so it still names the old type although the
    // copy already has the new one.
    const bool was = current && current->is_string() && *current == "barMekko";
    const bool entering = target == "barMekko";
    const Json* data = get_path_value(copy, "seriesData");
    // Equal flags mean the width row neither comes nor goes. The minimum of three rows on leaving
    // keeps one series row below the first row once the width row is removed.
    if (was != entering && data && data->is_array() && data->size() >= (entering ? 2u : 3u))
        shift_barmekko_tables(copy, entering);

    // The second path list names the tables shift_barmekko_tables edits; boundSeries is not in it
    // because it lies under "axes" in the first list. A table added to that function needs its
    // path considered here as well.
    return make_composite_command(chart_type_change_commands(
        {"combo", "axes", "annotations"}, document, copy, copy,
        {"seriesData", "seriesDataColors", "legend.colors", "legend.itemVisibility", "seriesVisibility.overrides",
         "bar.series", "mekko.overrides", "barMekko.overrides"},
        document, copy, copy, make_change_property_command("chartType", std::string(target))));
}

}  // namespace kg::addin
