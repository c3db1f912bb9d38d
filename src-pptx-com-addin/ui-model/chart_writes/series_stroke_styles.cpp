/*
 * Applies a colour or stroke action to selected bar segments and returns it as edit commands.
 * Selection keys are parsed into series and point, the action runs on a copy of the document, and
 * comparing the copy with the original yields the changes. A value lives either in a point's own
 * entry, whose path depends on the chart kind, or in one slot for the whole series. Setting a
 * value moves it to the series slot once the drawn points agree, so `series_point_indices` decides
 * when that happens; resets touch point entries only.
 */
#include "src-pptx-com-addin/ui-model/chart_writes/series_stroke_styles.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/ui-model/chart_writes/edit_lists.h"
#include "src-pptx-com-addin/ui-model/chart_writes/style_values.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin {
namespace {

// Empty text and false count as no override, just like null and a missing member. A number counts
// even when it is 0.
bool is_override(const Json* value) {
    if (value == nullptr || value->is_null()) return false;
    if (value->is_string() && value->get_ref<const std::string&>().empty()) return false;
    return !(value->is_boolean() && !value->get<bool>());
}

// The series as an index ("total" and other non-numbers count as 0).
std::string series_index_text(std::string_view series) {
    // Going through the number gives one spelling per slot: "+1" and "01" both become "1".
    return std::to_string(style_index_text(series).value_or(0));
}

// Combo charts keep their segment styles in the "bar.series" storage of the bar charts.
bool is_bar_like(const SegmentStyleTarget& target) {
    return target.kind == SegmentStyleKind::Bar || target.kind == SegmentStyleKind::Combo;
}

// Mekko and waterfall entries are grouped by point first, bar and combo ones by series: key "1-3"
// gives "mekko.overrides.3.1" but "bar.series.1.overrides.3". Waterfall keeps the series text as
// given, because "total" is a key of its own there and `series_index_text` would turn it into "0".
std::string point_override_path(const SegmentStyleTarget& target, std::string_view series, std::uint64_t point) {
    const std::string p = std::to_string(point);
    switch (target.kind) {
    case SegmentStyleKind::Mekko:
        return target.type_key + ".overrides." + p + "." + series_index_text(series);
    case SegmentStyleKind::Waterfall:
        return "waterfall.overrides." + p + "." + std::string(series);
    default:
        return "bar.series." + series_index_text(series) + ".overrides." + p;
    }
}

// A stored null reads as absent. The result points into `document`, so copy the value before
// writing to the document.
const Json* point_style_value(const Json& document, const SegmentStyleTarget& target, std::string_view series,
                              std::uint64_t point, std::string_view key) {
    const Json* object = get_path_value(document, point_override_path(target, series, point));
    if (object == nullptr || !object->is_object()) return nullptr;
    const auto it = object->find(key);
    return it == object->end() || it->is_null() ? nullptr : &*it;
}

void set_point_style(Json& document, const SegmentStyleTarget& target, std::string_view series, std::uint64_t point,
                     std::string_view key, const Json& value) {
    // Missing parents are created as objects by a write, so the array is put in place first;
    // otherwise the series index would become a member name. A non-array value at this path is
    // replaced.
    if (is_bar_like(target)) {
        const Json* list = get_path_value(document, "bar.series");
        if (list == nullptr || !list->is_array()) set_path_value(document, "bar.series", Json::array());
    }
    set_path_value(document, point_override_path(target, series, point) + "." + std::string(key), value);
}

// Erases the keys from one point's entry and drops the entry once it is empty, so a reset leaves
// no bare object behind for that point.
void remove_point_style_keys(Json& document, const SegmentStyleTarget& target, std::string_view series,
                             std::uint64_t point, const std::vector<std::string_view>& keys) {
    const std::string path = point_override_path(target, series, point);
    if (Json* object = get_path_value(document, path); object != nullptr && object->is_object()) {
        for (const std::string_view key : keys) object->erase(std::string(key));
        if (object->empty()) remove_path_value(document, path);
    }
    // For waterfall charts the column object above the entry goes too, but only when no series is
    // left in it. The check runs even if the entry itself was absent.
    if (target.kind != SegmentStyleKind::Waterfall) return;
    const std::string column = "waterfall.overrides." + std::to_string(point);
    const Json* parent = get_path_value(document, column);
    if (parent != nullptr && parent->is_object() && parent->empty()) remove_path_value(document, column);
}

// Walks the stored entries and not the result of `series_point_indices`, so values kept for points
// that are not drawn at the moment are cleared as well.
void remove_series_point_styles(Json& document, const SegmentStyleTarget& target, std::string_view series,
                                std::string_view key) {
    std::string container;
    switch (target.kind) {
    case SegmentStyleKind::Mekko: container = target.type_key + ".overrides"; break;
    case SegmentStyleKind::Waterfall: container = "waterfall.overrides"; break;
    default: container = "bar.series." + series_index_text(series) + ".overrides"; break;
    }
    const Json* points = get_path_value(document, container);
    if (points == nullptr || !points->is_object()) return;
    // The indices are gathered first because the removals below change the object being iterated.
    // Member names that are not indexes are passed over.
    std::vector<std::uint64_t> indices;
    for (const auto& [name, _] : points->items())
        if (const auto point = style_index_text(name)) indices.push_back(*point);
    for (const std::uint64_t point : indices) {
        if (is_bar_like(target)) {
            remove_point_style_keys(document, target, series, point, {key});
            continue;
        }
        // In Mekko and waterfall charts the series share the points container, so the path picks
        // this series' entry and its neighbours stay.
        const std::string path = point_override_path(target, series, point);
        Json* object = get_path_value(document, path);
        if (object == nullptr || !object->is_object()) continue;
        object->erase(std::string(key));
        if (object->empty()) remove_path_value(document, path);
    }
}

// Returns false, with the document untouched, when the value has no series-level slot; callers
// must then keep it on the points.
bool series_style_write(Json& document, const SegmentStyleTarget& target, std::string_view series,
                        std::string_view key, const Json& value) {
    const bool total = series == "total";
    std::string array;
    if (key == "color") {
        if (total) {
            set_path_value(document, "waterfall.totalBarColor", value);
            return true;
        }
        array = "legend.colors";
    } else if (key == "stroke" || key == "strokeWidth" || key == "strokeDashArray") {
        if (total) return false;
        // Combo and Mekko charts share the bar arrays: the stroke of series "2" on a Mekko chart
        // goes to "bar.seriesStrokes.2".
        const std::string bag = target.kind == SegmentStyleKind::Waterfall ? "waterfall" : "bar";
        array = bag + (key == "stroke"        ? ".seriesStrokes"
                       : key == "strokeWidth" ? ".seriesStrokeWidths"
                                              : ".seriesStrokeDashArrays");
    } else {
        return false;
    }
    // The slot is addressed by index, so its parent has to be an array before the write.
    const Json* present = get_path_value(document, array);
    if (present == nullptr || !present->is_array()) set_path_value(document, array, Json::array());
    set_path_value(document, array + "." + series_index_text(series), value);
    return true;
}

// Moves a value up only if each drawn point has its own value and it strictly equals the first
// one. With points 0, 1 and 2 drawn, "red", "red" and no value changes nothing; once the third is
// "red" too, the series slot takes it.
void promote_uniform_point_style(Json& document, const SegmentStyleTarget& target, std::string_view series,
                                 std::string_view key, std::uint64_t count) {
    const std::vector<std::uint64_t> points = series_point_indices(document, target, series, count);
    if (points.empty()) return;
    const Json* first = point_style_value(document, target, series, points.front(), key);
    if (first == nullptr) return;
    // A copy is needed: `first` points into the document that is written and cleaned below.
    const Json uniform = *first;
    for (const std::uint64_t point : points) {
        const Json* value = point_style_value(document, target, series, point, key);
        if (value == nullptr || !strict_equal(*value, uniform)) return;
    }
    // The point values may go only after the series write succeeded, or the style would be lost.
    if (series_style_write(document, target, series, key, uniform))
        remove_series_point_styles(document, target, series, key);
}

// Tries the series level first when as many points are selected as the series draws, and otherwise
// writes the points one by one. Both ways end in an attempt to promote, so the stored form depends
// on the resulting values and not on how many clicks led there.
void apply_segment_style(Json& document, const SegmentStyleTarget& target, const std::vector<SegmentKey>& segments,
                         std::string_view key, const Json& value, std::uint64_t count) {
    if (segments.size() == 1) {
        set_point_style(document, target, segments.front().series, segments.front().point, key, value);
        promote_uniform_point_style(document, target, segments.front().series, key, count);
        return;
    }
    // Sorted and made unique so that each series is handled once, however many of its segments are
    // selected. The order is that of text, with "10" before "2".
    std::vector<std::string> series_texts;
    for (const SegmentKey& segment : segments) series_texts.push_back(segment.series);
    std::sort(series_texts.begin(), series_texts.end());
    series_texts.erase(std::unique(series_texts.begin(), series_texts.end()), series_texts.end());
    for (const std::string& series : series_texts) {
        std::vector<std::uint64_t> selected;
        for (const SegmentKey& segment : segments)
            if (segment.series == series) selected.push_back(segment.point);
        const std::size_t drawn = series_point_indices(document, target, series, count).size();
        if (selected.size() == drawn && series_style_write(document, target, series, key, value)) {
            remove_series_point_styles(document, target, series, key);
        } else {
            for (const std::uint64_t point : selected) set_point_style(document, target, series, point, key, value);
        }
        // After a series-level write the point values are gone and this call returns early. After
        // point writes it catches a selection that completes a series: with four drawn points, 0
        // and 1 already red and 2 and 3 now set to red, the value moves up.
        promote_uniform_point_style(document, target, series, key, count);
    }
}

// A data cell that draws: a number, or a text reading as a decimal number.
std::optional<double> drawn_cell_value(const Json* cell) {
    if (cell == nullptr) return std::nullopt;
    if (cell->is_number()) return cell->get<double>();
    if (!cell->is_string()) return std::nullopt;
    // " +12.5 " reads as 12.5, while "", "12%" and "1e999" do not draw: the number must use up the
    // whole text and fit a double. The plus is removed by hand because `from_chars` refuses it.
    std::string_view text = trim_unicode_space(cell->get_ref<const std::string&>());
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<SegmentStyleTarget> segment_style_target(const Json& document) {
    const Json* type = get_path_value(document, "chartType");
    if (type == nullptr || !type->is_string()) return std::nullopt;
    const std::string& name = type->get_ref<const std::string&>();
    // The three bar types share one storage and need no type name; the two Mekko types each store
    // under their own name, which is why it is kept in the target.
    if (name == "stackedBar" || name == "clusteredBar" || name == "stackedBar100")
        return SegmentStyleTarget{SegmentStyleKind::Bar, {}};
    if (name == "combo") return SegmentStyleTarget{SegmentStyleKind::Combo, {}};
    if (name == "mekko" || name == "barMekko") return SegmentStyleTarget{SegmentStyleKind::Mekko, name};
    if (name == "waterfall") return SegmentStyleTarget{SegmentStyleKind::Waterfall, {}};
    return std::nullopt;
}

// Element ids must go through `segment_keys_of_selection` first: "segment-2-7" would split into
// "segment-2" and "7", and the first part is no index. "total-4" gives the total series at point
// 4.
std::optional<SegmentKey> parse_segment_key(std::string_view key) {
    const auto dash = key.rfind('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view series = key.substr(0, dash);
    const auto point = style_index_text(key.substr(dash + 1));
    if (!point || (series != "total" && !style_index_text(series))) return std::nullopt;
    return SegmentKey{std::string(series), *point};
}

std::vector<std::string> segment_keys_of_selection(const std::vector<std::string>& keys) {
    std::vector<std::string> out;
    out.reserve(keys.size());
    // 8 is the length of "segment-", so "segment-1-3" becomes "1-3".
    for (const std::string& key : keys) out.push_back(key.starts_with("segment-") ? key.substr(8) : key);
    return out;
}

// Looks only at the points' own entries, so a value that has moved to the series level no longer
// counts as overridden. Keys that do not read are skipped, and a mode other than 0 or 1 gives
// false.
bool segment_style_overridden(const Json& document, const std::vector<std::string>& keys, int mode) {
    const auto target = segment_style_target(document);
    if (!target) return false;
    for (const std::string& text : keys) {
        const auto segment = parse_segment_key(text);
        if (!segment) continue;
        const Json* object = get_path_value(document, point_override_path(*target, segment->series, segment->point));
        if (object == nullptr || !object->is_object()) continue;
        const auto member = [&](const char* name) -> const Json* {
            const auto it = object->find(name);
            return it == object->end() ? nullptr : &*it;
        };
        if (mode == 0 && is_override(member("color"))) return true;
        if (mode == 1) {
            // For the width, a value that is not null is enough: even empty text or false counts,
            // which `is_override` would reject.
            const Json* width = member("strokeWidth");
            if (is_override(member("stroke")) || (width != nullptr && !width->is_null()) ||
                is_override(member("strokeDashArray")))
                return true;
        }
    }
    return false;
}

// Row 0 and cell 0 of "seriesData" are skipped, so series s at point c reads cell [s + 1][c + 1].
// For a waterfall row [x, 5, 3, 0, 2] with four categories, point 0 is a total column and point 2
// is zero; if no other column is a total, points 1 and 3 are left.
std::vector<std::uint64_t> series_point_indices(const Json& document, const SegmentStyleTarget& target,
                                                std::string_view series, std::uint64_t count) {
    std::vector<std::uint64_t> out;
    const bool waterfall = target.kind == SegmentStyleKind::Waterfall;
    // The clamp keeps a huge index from turning negative in the signed parameter.
    const auto is_total = [&](std::uint64_t c) {
        return waterfall_column_flags(document, std::int64_t(std::min<std::uint64_t>(c, INT64_MAX))).is_total;
    };
    // Combo charts take each category without looking at its cell, so a value moves to the series
    // level only when every category carries it.
    if (target.kind == SegmentStyleKind::Combo) {
        for (std::uint64_t c = 0; c < count; ++c) out.push_back(c);
        return out;
    }
    if (waterfall && series == "total") {
        for (std::uint64_t c = 0; c < count; ++c)
            if (is_total(c)) out.push_back(c);
        return out;
    }
    const auto s = style_index_text(series);
    const Json* rows = get_path_value(document, "seriesData");
    if (!s || rows == nullptr || !rows->is_array() || rows->size() <= *s + 1) return out;
    const Json& row = (*rows)[*s + 1];
    if (!row.is_array()) return out;
    for (std::uint64_t c = 0; c < count; ++c) {
        // A row may be shorter than the category count; its missing cells do not draw.
        const auto value = drawn_cell_value(c + 1 < row.size() ? &row[c + 1] : nullptr);
        if (!value) continue;
        if (waterfall && (is_total(c) || *value == 0.0)) continue;
        out.push_back(c);
    }
    return out;
}

std::optional<EditCommand> series_stroke_style_command(const Json& document, const std::vector<std::string>& keys,
                                                       std::uint64_t count, std::string_view action_id,
                                                       const Json& value) {
    const auto target = segment_style_target(document);
    if (!target) return std::nullopt;
    std::vector<SegmentKey> segments;
    for (const std::string& key : keys)
        if (auto segment = parse_segment_key(key)) segments.push_back(std::move(*segment));
    if (segments.empty()) return std::nullopt;
    // The steps below write and clean up several keys, so they run on a copy; an early return then
    // leaves nothing half applied.
    Json work = document;
    if (action_id == "color" || action_id == "stroke") {
        apply_segment_style(work, *target, segments, action_id, value, count);
    } else if (action_id == "strokeStyle") {
        if (!value.is_string()) return std::nullopt;
        const std::string_view text = value.get_ref<const std::string&>();
        const auto bar = text.find('|');
        if (bar == std::string_view::npos) return std::nullopt;
        std::string_view width_text = text.substr(0, bar);
        // `from_chars` refuses a leading "+", so one is dropped; "+-2" keeps it and is therefore
        // refused.
        if (!width_text.empty() && width_text.front() == '+' && (width_text.size() < 2 || width_text[1] != '-'))
            width_text.remove_prefix(1);
        double width = 0;
        const auto [end, ec] = std::from_chars(width_text.data(), width_text.data() + width_text.size(), width);
        if (width_text.empty() || ec != std::errc() || end != width_text.data() + width_text.size())
            return std::nullopt;
        // "2|4 2" stores width 2 and dash pattern "4 2". "inf" and "nan" parse but have no JSON
        // number form, so they are stored as null, which `point_style_value` treats as absent.
        apply_segment_style(work, *target, segments, "strokeWidth", std::isfinite(width) ? Json(width) : Json(),
                            count);
        // Width and dash pattern are promoted independently, so one can sit at the series level
        // while the other stays on the points.
        apply_segment_style(work, *target, segments, "strokeDashArray", std::string(text.substr(bar + 1)), count);
    } else if (action_id == "resetColor") {
        // Only point entries are cleared; a colour already held at the series level stays.
        for (const SegmentKey& s : segments) remove_point_style_keys(work, *target, s.series, s.point, {"color"});
    } else if (action_id == "resetStroke") {
        for (const SegmentKey& s : segments)
            remove_point_style_keys(work, *target, s.series, s.point, {"stroke", "strokeWidth", "strokeDashArray"});
    } else {
        return std::nullopt;
    }
    std::vector<EditCommand> children =
        changed_key_commands({"bar", "waterfall", "mekko", "barMekko", "legend"}, document, work, work);
    if (children.empty()) return std::nullopt;
    return make_composite_command(std::move(children));
}

}  // namespace kg::addin
