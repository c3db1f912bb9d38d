/*
 * Turns a user's choice on a toolbar item into an edit command, or into nothing when the choice
 * does not fit the item. The item's value form first gives a path and a value; these are offered
 * to the multi-selection styling, and only when that declines does the item's action form pick the
 * helper that builds the command. The helpers read the document through the view context and leave
 * it unchanged, so the edits exist only in the returned command. Most forms check the value's JSON
 * type before reading it, because a typed read of the wrong type throws. Texts that pack two
 * settings into one, such as "width|dash", are split and parsed by shared helpers.
 */
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_action.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "base/ascii_text.h"
#include "src-pptx-com-addin/ui-model/settings/ids_and_previews.h"
#include "src-pptx-com-addin/ui-model/settings/setting_checks.h"
#include "src-pptx-com-addin/ui-model/chart_writes/axis_label_styles.h"
#include "src-pptx-com-addin/ui-model/chart_writes/chart_type_writes.h"
#include "src-pptx-com-addin/ui-model/chart_writes/combo_series.h"
#include "src-pptx-com-addin/ui-model/chart_writes/gridline_styles.h"
#include "src-pptx-com-addin/ui-model/chart_writes/label_styles.h"
#include "src-pptx-com-addin/ui-model/chart_writes/line_area_labels.h"
#include "src-pptx-com-addin/ui-model/chart_writes/multi_series_style.h"
#include "src-pptx-com-addin/ui-model/chart_writes/per_item_writes.h"
#include "src-pptx-com-addin/ui-model/chart_writes/quick_styles.h"
#include "src-pptx-com-addin/ui-model/chart_writes/series_commands.h"
#include "src-pptx-com-addin/ui-model/chart_writes/series_stroke_styles.h"
#include "src-pptx-com-addin/ui-model/editing/element_filters.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/numfmt/format_input.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::toolbar {
namespace {

using Form = ItemActionForm;

// A key without a dot is its own last segment; "a.b.color" gives "color".
std::string_view last_segment(std::string_view key) {
    const auto dot = key.rfind('.');
    return dot == std::string_view::npos ? key : key.substr(dot + 1);
}

// "w" of a "w|s" text: a whole floating-point number (an optional sign, the
// words for infinity and not-a-number allowed); finite as a JSON number,
// otherwise null.
std::optional<Json> width_number(std::string_view text) {
    // std::from_chars does not accept a leading plus, so it is taken off here. The second check
    // keeps "+-2" from then being read as -2.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up, so "2px" is refused, and so is a number too large for a
    // double, such as "1e999".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // JSON has no infinity or not-a-number, so "inf" becomes null. Callers that need a real width
    // must test for null themselves, as gridline_style does.
    return std::isfinite(v) ? Json(v) : Json(nullptr);
}

// "g" of a "s|g" text: a whole signed 64-bit decimal integer.
std::optional<std::int64_t> gap_integer(std::string_view text) {
    // Same sign handling as in width_number: "+5" gives 5 and "+-5" gives nothing.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Fractions such as "8.5" leave characters over and are refused, as are integers beyond the
    // 64-bit range.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// The two halves of a "a|b" text, split at its first "|".
std::optional<std::pair<std::string_view, std::string_view>> split_bar(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    // The returned halves are views into the string held by the JSON value, so that value must
    // outlive them. For "a|b|c" the halves are "a" and "b|c".
    const std::string_view text = value.get_ref<const std::string&>();
    const auto bar = text.find('|');
    if (bar == std::string_view::npos) return std::nullopt;
    return std::pair{text.substr(0, bar), text.substr(bar + 1)};
}

EditCommand change(std::string path, Json value) { return make_change_property_command(std::move(path), std::move(value)); }

// A single command is passed on bare, without a composite around it.
EditCommand joined(std::vector<EditCommand> commands) {
    if (commands.size() == 1) return std::move(commands.front());
    return make_composite_command(std::move(commands));
}

// The key ends in "<series>.<property>": "x.3.fontColor" gives property "fontColor" and default
// series "3". Selected data labels take precedence over the series in the key, which serves only
// when the selection names none.
std::optional<EditCommand> scatter_data_label(const ToolbarViewContext& context, std::string_view key, const Json& value) {
    const auto dot = key.rfind('.');
    const std::string_view property = dot == std::string_view::npos ? std::string_view{} : key.substr(dot + 1);
    const std::string default_series(dot == std::string_view::npos ? key : last_segment(key.substr(0, dot)));
    std::vector<std::string> series;
    constexpr std::string_view prefix = "dataLabel-";
    for (const std::string& selected : context.selected_keys) {
        if (selected.size() < 10 || !selected.starts_with(prefix)) continue;
        // Only the series number right after the prefix counts. Selecting "dataLabel-2-5" and
        // "dataLabel-2-7" therefore lists series 2 once.
        std::string digits(leading_digits(std::string_view(selected).substr(prefix.size())));
        if (digits.empty() || std::find(series.begin(), series.end(), digits) != series.end()) continue;
        series.push_back(std::move(digits));
    }
    if (series.empty()) series.push_back(default_series);
    return joined(scatter_label_override_commands(series, property, value));
}

// The waterfall-column walk: each column's entry written with its true
// flags or removed, on a copy so that an emptied "waterfall.columns" is
// seen after the removals.
std::optional<EditCommand> waterfall_columns(const ToolbarViewContext& context, const std::vector<std::uint32_t>& columns,
                                             const Json& value, bool segments) {
    // The value must be a boolean when `segments` is set and a string otherwise; the callers check
    // this beforehand. The context's document must not be null.
    Json copy = *context.document;
    std::vector<PathOp> ops;
    // Each operation is applied to the copy and recorded together, so the list replays in the same
    // order and later columns see the effect of earlier ones.
    const auto run = [&](PathOp op) {
        apply_path_op(copy, op);
        ops.push_back(std::move(op));
    };
    for (const std::uint32_t column : columns) {
        const WaterfallColumnFlags present = waterfall_column_flags(copy, column);
        bool is_total = false, start_bar = false, show_segments = false;
        // One choice sets only part of the flags, and the rest are carried over from the column's
        // present entry. Switching segments keeps the total and start flags; choosing a kind keeps
        // the segments flag.
        if (segments) {
            is_total = present.is_total;
            start_bar = present.start_bar;
            show_segments = value.get<bool>();
        } else {
            const std::string& kind = value.get_ref<const std::string&>();
            // A start column is also a total, so "start" sets both flags and "total" just the
            // first. Other kinds clear both.
            is_total = kind == "total" || kind == "start";
            start_bar = kind == "start";
            show_segments = present.show_segments;
        }
        const std::string path = "waterfall.columns." + std::to_string(column);
        if (is_total || start_bar || show_segments) {
            // The entry is built anew from the flags that are true; a false flag is left out
            // instead of being stored as false.
            Json entry = Json::object();
            if (is_total) entry["isTotal"] = true;
            if (start_bar) entry["startBar"] = true;
            if (show_segments) entry["showSegments"] = true;
            run(PathOp::set(path, std::move(entry)));
        } else if (get_path_value(copy, path) != nullptr) {
            run(PathOp::remove(path));
        }
        const Json* all = get_path_value(copy, "waterfall.columns");
        // Checked after each column, so removing the last entry also takes the empty container
        // away.
        if (all != nullptr && all->is_object() && all->empty()) run(PathOp::remove("waterfall.columns"));
    }
    // When no column needed a change there is no command, rather than an empty one.
    if (ops.empty()) return std::nullopt;
    EditCommand command;
    command.kind = CommandKind::DelegateToManager;
    command.ops = std::move(ops);
    command.marker = true;
    return command;
}

// Starts from the stored override for this connector, so that setting the colour keeps its width
// and dash, and the other way round. An override that is missing or not an object starts out
// empty.
std::optional<EditCommand> waterfall_connector(const ToolbarViewContext& context, std::int64_t index, std::string_view key,
                                               const Json& value) {
    const std::string path = "waterfall.connectorOverrides." + std::to_string(index);
    const Json* present = get_path_value(*context.document, path);
    Json object = present != nullptr && present->is_object() ? *present : Json::object();
    if (key == "connectorColor") {
        object["connectorColor"] = value;
        return change(path, std::move(object));
    }
    if (key != "strokeStyle") return std::nullopt;
    const auto parts = split_bar(value);
    if (!parts) return std::nullopt;
    auto width = width_number(parts->first);
    if (!width) return std::nullopt;
    object["connectorWidth"] = std::move(*width);
    // Both changes write the same path, so the second object must contain the first one's width as
    // well. For "2|4 2" the first write has connectorWidth 2, and the second has that width plus
    // connectorDasharray "4 2".
    Json with_dash = object;
    with_dash["connectorDasharray"] = std::string(parts->second);
    return make_composite_command({change(path, std::move(object)), change(path, std::move(with_dash))});
}

// Moving an axis to another position swaps it with the axis there. Both positions must hold an
// object, and choosing the present position gives no command.
std::optional<EditCommand> axis_position(const ToolbarViewContext& context, const std::string& from, const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string& to = value.get_ref<const std::string&>();
    if (to == from) return std::nullopt;
    const Json* from_axis = get_path_value(*context.document, "axes." + from);
    const Json* to_axis = get_path_value(*context.document, "axes." + to);
    if (from_axis == nullptr || to_axis == nullptr || !from_axis->is_object() || !to_axis->is_object())
        return std::nullopt;
    // Both new objects are computed from the unchanged document before either write takes effect,
    // so the first write cannot spoil the source of the second.
    return make_composite_command(
        {change("axes." + from, relocate_axis(*to_axis, from)), change("axes." + to, relocate_axis(*from_axis, to))});
}

std::optional<EditCommand> level_line_axis(const ToolbarViewContext& context, const std::string& id, const Json& value) {
    const std::string base = "annotations.levelLines." + id;
    const Json* stored = get_path_value(*context.document, base + ".rangeAxis");
    // Both names go through range_axis_name before they are compared, a missing axis being passed
    // as null. A choice that amounts to the present axis therefore gives no command.
    const std::string_view present = range_axis_name(stored != nullptr ? *stored : Json(nullptr));
    const std::string_view chosen = range_axis_name(value);
    if (present == chosen) return std::nullopt;
    EditCommand first = change(base + ".rangeAxis", std::string(chosen));
    const Json* v = get_path_value(*context.document, base + ".value");
    // The line's value is converted from the old axis to the new one along with the switch. This
    // needs known axis ranges and a finite stored number; without them, or when the conversion has
    // no finite result, only the axis changes.
    if (context.axis_ranges && v != nullptr && v->is_number() && std::isfinite(v->get<double>())) {
        const auto [finite, converted] = convert_between_axes(present, *context.axis_ranges, v->get<double>());
        if (finite) return make_composite_command({std::move(first), change(base + ".value", converted)});
    }
    return first;
}

std::optional<EditCommand> shaded_region(const ToolbarViewContext& context, const std::string& region, std::string_view key,
                                         const Json& value) {
    // The key is cut at its first dot into part and property: "border.color" edits "color" of the
    // region's "border". The region itself must already exist as an object, but a missing part is
    // started from the defaults below.
    const auto dot = key.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string part(key.substr(0, dot));
    const std::string property(key.substr(dot + 1));
    const Json* region_object = get_path_value(*context.document, region);
    if (region_object == nullptr || !region_object->is_object()) return std::nullopt;
    const std::string part_path = region + "." + part;
    const Json* present = get_path_value(*context.document, part_path);
    Json object;
    if (present != nullptr && present->is_object())
        object = *present;
    else if (part == "border")
        object = Json{{"color", "#7F7F7F"}, {"width", 0}, {"dashArray", ""}};
    else if (part == "label")
        object = Json{{"text", ""}, {"visible", false}};
    else if (part == "fill")
        object = Json{{"color", "#7F7F7F"}, {"opacity", 0.15}};
    else
        return std::nullopt;
    if (part == "label" && property == "text") {
        if (!value.is_string()) return std::nullopt;
        // Typing a non-blank text makes the label visible. A blank text leaves the visibility as
        // it was, with a missing or non-boolean flag counting as hidden.
        const bool blank = trim_ascii_space(value.get_ref<const std::string&>()).empty();
        const auto visible = object.find("visible");
        const bool was_visible = visible != object.end() && visible->is_boolean() && visible->get<bool>();
        object["visible"] = blank ? was_visible : true;
    }
    // A border of width 0 would not show a newly chosen colour or dash, so the width is raised to
    // 1. A default border starts at 0 and gets 1 this way, while a border of width 3 stays at 3.
    if (part == "border" && (property == "color" || property == "dashArray")) {
        const auto width = object.find("width");
        if (width == object.end() || !width->is_number() || !(width->get<double>() > 0)) object["width"] = 1;
    }
    object[property] = value;
    // The whole part is written in one change, so the defaults and the adjusted visibility or
    // width arrive together with the chosen property.
    return change(part_path, std::move(object));
}

std::optional<EditCommand> point_marker(const ItemAction& action, std::string_view item_id, std::string_view key,
                                        const Json& value) {
    const std::string_view property = last_segment(key);
    // A stroke edit is recognised by either the path's last segment or the item id, because the
    // value then is a "width|dash" text that must be split in two.
    const bool stroke = property == "strokeStyle" || item_id == "fillAndStroke.strokeStyle";
    std::vector<EditCommand> commands;
    for (const auto& [series, point] : action.pairs) {
        // Every pair gets its own override path: the pair 2 and 5 ends in
        // ".pointMarker.overrides.2.5". The start of the path comes from the action, and the
        // item's own key supplies only the property name.
        const std::string path = action.text + ".pointMarker.overrides." + series + "." + point;
        if (stroke) {
            const auto parts = split_bar(value);
            // An unreadable stroke text drops the whole edit, including commands already
            // collected, so no point is changed alone.
            if (!parts) return std::nullopt;
            auto width = width_number(parts->first);
            if (!width) return std::nullopt;
            commands.push_back(change(path + ".strokeWidth", std::move(*width)));
            commands.push_back(change(path + ".strokeDashArray", std::string(parts->second)));
        } else {
            commands.push_back(change(path + "." + std::string(property), value));
        }
    }
    return make_composite_command(std::move(commands));
}

// The same choice is written for each listed series, all in one composite; an empty list gives no
// command.
std::optional<EditCommand> direct_labels(const ItemAction& action, const Json& value) {
    if (action.indices.empty()) return std::nullopt;
    std::vector<EditCommand> commands;
    for (const std::uint32_t series : action.indices) {
        // The label's own text style, where the chart reads it.
        const std::string prefix = "directLabels.overrides." + std::to_string(series) + ".text";
        // Null means "use the series colour": only the flag is switched on, and a font colour
        // stored earlier is not touched. A real colour must also switch the flag off, so both
        // writes go together.
        if (value.is_null()) {
            commands.push_back(make_set_property_command(prefix + ".colorBySeries", true));
        } else {
            commands.push_back(make_set_property_command(prefix + ".fontColor", value));
            commands.push_back(make_set_property_command(prefix + ".colorBySeries", false));
        }
    }
    return make_composite_command(std::move(commands));
}

// A data label's own text: the label's override containers made, the text
// written, and "text" added to the shown label parts when it is not blank.
std::optional<EditCommand> data_label_text(const Json& document, const ItemAction& action, const Json& value) {
    if (!value.is_string() || action.index < 0) return std::nullopt;
    std::optional<std::uint64_t> series;
    // "total" leaves the series empty, which marks the label as a total label. Any other text must
    // be an unsigned whole number to its last character, so "3" is accepted while "3a", "-1" and
    // an empty text are refused.
    if (action.text != "total") {
        std::uint64_t s = 0;
        const char* end = action.text.data() + action.text.size();
        const auto [at, ec] = std::from_chars(action.text.data(), end, s);
        if (action.text.empty() || ec != std::errc() || at != end) return std::nullopt;
        series = s;
    }
    return data_label_text_command(document, std::uint64_t(action.index), series, value.get_ref<const std::string&>());
}

// Each key takes only its own value type; a size must be an integer, so 4.5 gives no command.
// Sizes are clamped to the 32-bit range, turning 5000000000 into 2147483647. An unsigned number
// above INT64_MAX is refused before that, because the clamp works on a signed 64-bit value.
std::optional<EditCommand> quick_style_font(const Json& document, std::string_view key, const Json& value) {
    std::vector<DocumentWrite> writes;
    if (key == "quickStyle.fontColor" && value.is_string())
        writes = font_color_writes(document, value.get_ref<const std::string&>());
    else if (key == "quickStyle.fontFamily" && value.is_string())
        writes = font_family_writes(document, value.get_ref<const std::string&>());
    else if (key == "quickStyle.fontSize" && (value.is_number_integer() || value.is_number_unsigned()) &&
             !(value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(INT64_MAX)))
        writes = font_size_step_writes(document, std::int32_t(std::clamp<std::int64_t>(value.get<std::int64_t>(),
                                                                                        INT32_MIN, INT32_MAX)));
    else
        return std::nullopt;
    return quick_style_command(document, writes);
}

// "color" as it comes, "strokeStyle" as "width|dash" (a width that is not
// a finite number gives no command).
std::optional<EditCommand> gridline_style(const ToolbarViewContext& context, std::string_view key, const Json& value) {
    // One "strokeStyle" choice becomes two property changes, width and dashArray, which are handed
    // on together so that both reach the same gridlines.
    std::vector<std::pair<std::string, Json>> changes;
    if (key == "color") {
        changes.emplace_back("color", value);
    } else if (key == "strokeStyle") {
        const auto parts = split_bar(value);
        if (!parts) return std::nullopt;
        auto width = width_number(parts->first);
        if (!width || width->is_null()) return std::nullopt;
        changes.emplace_back("width", std::move(*width));
        changes.emplace_back("dashArray", std::string(parts->second));
    } else {
        return std::nullopt;
    }
    // The ids in the current scope are passed beside the selected keys. A scope that is not an
    // array gives an empty list, and entries that are not strings are skipped.
    std::vector<std::string> all_ids;
    if (context.gridline_scope.first.is_array())
        for (const Json& id : context.gridline_scope.first)
            if (id.is_string()) all_ids.push_back(id.get<std::string>());
    return gridline_style_command(*context.document, context.selected_keys, all_ids, changes);
}

// Step 1: the path and the chosen value from the item's value form.
std::optional<std::pair<std::string, Json>> key_and_value(const ToolbarItem& item, bool by_index, std::size_t index,
                                                          const std::optional<std::string_view>& text) {
    if (const auto* fixed = std::get_if<FixedValue>(&item.value)) {
        // A fixed value is written by a plain press alone; a call that brings an index or a text
        // does not match this form.
        if (text || by_index) return std::nullopt;
        return std::pair{fixed->path, fixed->value};
    }
    if (const auto* list = std::get_if<ListValue>(&item.value)) {
        if (by_index && !text) {
            // The index comes from the caller, so a position past the end gives nothing instead of
            // reading outside the options.
            if (index >= list->options.size()) return std::nullopt;
            return std::pair{list->path, list->options[index].value};
        }
        // A typed number format stays text here, since the NumberFormatEdit case parses it later.
        // Other lists accept typed text only as a finite number, and only when all their options
        // are numbers.
        if (!by_index && text && item.action.form == Form::NumberFormatEdit)
            return std::pair{list->path, Json(std::string(*text))};
        // A size typed into a list of sizes: the number it reads as (the
        // settings round it where they take whole numbers).
        if (!by_index && text && takes_typed_number(*list))
            if (const std::optional<double> typed = typed_setting_number(*text); typed && std::isfinite(*typed))
                return std::pair{list->path, Json(*typed)};
        return std::nullopt;
    }
    if (const auto* edit = std::get_if<TextValue>(&item.value)) {
        if (!text || by_index) return std::nullopt;
        std::string chosen(*text);
        // This label is trimmed, falls back to "Total" when blank, and gives no command when the
        // outcome equals the present text. So "  Total " typed over "Total" changes nothing. Other
        // texts are passed on exactly as typed.
        if (edit->path == "waterfall.totalLegendLabel") {
            chosen = std::string(trim_ascii_space(chosen));
            if (chosen.empty()) chosen = "Total";
            if (chosen == edit->text) return std::nullopt;
        }
        return std::pair{edit->path, Json(std::move(chosen))};
    }
    return std::nullopt;
}

}  // namespace

// The caller states how the choice was made: `by_index` with `index` for a list entry, `text` for
// typed input, neither for a plain press. An empty result means there is nothing to change or the
// choice does not fit.
std::optional<EditCommand> apply_toolbar_action(const ToolbarItem& item, bool by_index, std::size_t index,
                                                const std::optional<std::string_view>& text,
                                                const ToolbarViewContext& context) {
    // The helpers dereference the document without checking it, so this test has to come first.
    if (context.document == nullptr) return std::nullopt;
    const auto chosen = key_and_value(item, by_index, index, text);
    if (!chosen) return std::nullopt;
    const auto& [key, value] = *chosen;
    const ItemAction& action = item.action;
    const Json& document = *context.document;
    // Several like elements selected: the style lands on all of them.
    auto multi = multi_series_style(document, context.selected_keys, context.category_count, context.series_count,
                                    item.id, value);
    // Once the multi-selection styling has taken the action, its result is final even if it holds
    // no command. The single-element handling below must not run as well.
    if (multi.kind != StyleActionResult::Kind::NotHandled) return std::move(multi.command);
    switch (action.form) {
    case Form::Apply:
        return change(key, value);
    case Form::SeriesColor:
        // The index is signed and may be negative, so it is tested before the conversion to
        // unsigned, where -1 would become a huge series number. The other index forms below do the
        // same.
        if (!value.is_string() || action.index < 0) return std::nullopt;
        return series_color_command(document, std::uint64_t(action.index), value.get_ref<const std::string&>());
    case Form::LineAreaDataLabel: {
        const LabelSelection selection{document, context.selected_keys, context.series_count, context.category_count};
        // Null is handed over as an absent value, so the callee can tell a cleared style from a
        // chosen one.
        return line_area_data_label_change(selection, action.text, last_segment(key),
                                           value.is_null() ? std::nullopt : std::optional<Json>(value));
    }
    case Form::ScatterDataLabel:
        return scatter_data_label(context, key, value);
    case Form::NumberFormatEdit: {
        // A ready-made format object is stored as it is. A string is parsed first, and only a
        // custom result is stored, wrapped with mode "custom"; otherwise there is no command.
        if (value.is_object()) return change(key, value);
        if (!value.is_string()) return std::nullopt;
        auto format = numfmt::apply_number_format_action(value.get_ref<const std::string&>(), action.sample,
                                                         action.base_format, action.scale_down);
        if (auto* custom = std::get_if<Json>(&format))
            return change(key, Json{{"mode", "custom"}, {"customFormat", std::move(*custom)}});
        return std::nullopt;
    }
    case Form::ChartType:
        if (!value.is_string()) return std::nullopt;
        return chart_type_writes(document, value.get_ref<const std::string&>());
    case Form::SeriesVisibilityOverride:
        if (!value.is_boolean() || action.index < 0) return std::nullopt;
        return series_visibility_overrides_command(document, std::uint64_t(action.index), value.get<bool>());
    case Form::SeriesVisibility: {
        if (!value.is_boolean() || action.index < 0) return std::nullopt;
        const Json* type = json_child_by_segment(&document, "chartType");
        // For "barMekko" the series count passed on is one higher than the context's, so 4 becomes
        // 5.
        const bool mekko = type != nullptr && type->is_string() && type->get_ref<const std::string&>() == "barMekko";
        return legend_item_visibility_command(document, std::uint64_t(action.index), value.get<bool>(),
                                              context.series_count + (mekko ? 1 : 0));
    }
    case Form::TextStyle: {
        // Text styles travel as a single set operation in a DragState command, not as a property
        // change like the plain Apply form.
        EditCommand command;
        command.kind = CommandKind::DragState;
        command.ops.push_back(PathOp::set(key, value));
        return command;
    }
    case Form::WaterfallColumnKind:
        if (!value.is_string()) return std::nullopt;
        return waterfall_columns(context, action.indices, value, false);
    case Form::WaterfallSegments:
        if (!value.is_boolean()) return std::nullopt;
        return waterfall_columns(context, action.indices, value, true);
    case Form::WaterfallConnector:
        return waterfall_connector(context, action.index, key, value);
    case Form::StackOrder:
        return make_stack_order_command(key, value);
    case Form::WidthAndStyle: {
        const auto parts = split_bar(value);
        if (!parts) return std::nullopt;
        auto width = width_number(parts->first);
        if (!width) return std::nullopt;
        // The two target paths come from the action, so the item's own key plays no part here.
        return make_composite_command(
            {change(action.text, std::move(*width)), change(action.second_text, std::string(parts->second))});
    }
    case Form::SmoothLine: {
        // The curve parameter sits beside the curve type, so its path is made by cutting off this
        // suffix. Switching on smoothing for "x.curveType" writes "cardinal" there and 0.85 to
        // "x.curveParameter"; switching it off writes "linear" and 1.0. A key with another ending
        // is refused.
        constexpr std::string_view suffix = ".curveType";
        if (!value.is_boolean() || !std::string_view(key).ends_with(suffix)) return std::nullopt;
        const std::string prefix = key.substr(0, key.size() - suffix.size());
        const bool smooth = value.get<bool>();
        return make_composite_command({change(key, smooth ? "cardinal" : "linear"),
                                       change(prefix + ".curveParameter", smooth ? 0.85 : 1.0)});
    }
    case Form::AxisPosition:
        return axis_position(context, action.text, value);
    case Form::LevelLineAxis:
        return level_line_axis(context, action.text, value);
    // Unlike WidthAndStyle, the dash half is translated to a style name before it is stored, and
    // both paths are built from one base.
    case Form::LineWidthAndStyle: {
        const auto parts = split_bar(value);
        if (!parts) return std::nullopt;
        auto width = width_number(parts->first);
        if (!width) return std::nullopt;
        return make_composite_command({change(action.text + ".lineWidth", std::move(*width)),
                                       change(action.text + ".lineStyle", std::string(dash_style_name(parts->second)))});
    }
    case Form::LabelPartsList: {
        if (!value.is_string()) return std::nullopt;
        // Pieces trimmed, empty ones dropped: " value | | percentage" is two parts.
        Json parts = Json::array();
        for (std::string& part : split_trimmed_list(value.get_ref<const std::string&>(), '|')) parts.push_back(std::move(part));
        return change(action.text + ".labelParts", std::move(parts));
    }
    case Form::BreakStyle: {
        // The order is reversed compared with the stroke texts: the name comes first and the
        // number second. "zigzag|8" gives style "zigzag" and gapPixels 8, while a gap of "8.5" is
        // refused because it must be whole.
        const auto parts = split_bar(value);
        if (!parts) return std::nullopt;
        const auto gap = gap_integer(parts->second);
        if (!gap) return std::nullopt;
        return make_composite_command(
            {change(action.text + ".style", std::string(parts->first)), change(action.text + ".gapPixels", *gap)});
    }
    case Form::ShadedRegion:
        return shaded_region(context, action.text, key, value);
    case Form::PointMarker:
        return point_marker(action, item.id, key, value);
    case Form::DirectLabels:
        return direct_labels(action, value);
    case Form::DataLabelText:
        return data_label_text(document, action, value);
    case Form::OpenDataSheet:
        // Opening the data sheet edits nothing in the document, so there is no command to return.
        return std::nullopt;
    case Form::QuickStyleFont:
        return quick_style_font(document, key, value);
    case Form::GridlineStyle:
        return gridline_style(context, key, value);
    case Form::ComboAxis:
        if (!value.is_string() || action.index < 0) return std::nullopt;
        return combo_axis_assignment(document, {std::uint64_t(action.index)}, value.get_ref<const std::string&>());
    case Form::ComboSeriesType: {
        if (!value.is_string() || action.index < 0) return std::nullopt;
        const std::string& type = value.get_ref<const std::string&>();
        // Both bar groupings map to series type "bar" with the grouping passed along, whereas a
        // line has no grouping.
        if (type == "clustered" || type == "stacked")
            return combo_type_change(document, std::uint64_t(action.index), "bar", type);
        if (type == "line") return combo_type_change(document, std::uint64_t(action.index), "line", std::nullopt);
        return std::nullopt;
    }
    case Form::LabelStyle:
        // The number is cast to LabelKind just below, so values other than 0 and 1 are stopped
        // first.
        if (action.label_kind > 1) return std::nullopt;
        return label_style_command(document, LabelKind(action.label_kind), last_segment(key), value,
                                   context.selected_keys, context.category_count, context.series_count);
    case Form::AxisLabelStyle:
        return axis_label_style_command(document, last_segment(key), value, context.selected_keys,
                                        axis_label_refs(context.axis_label_scope));
    case Form::SeriesStrokeStyle:
        // The selection is reduced to its segment keys before the stroke style is applied; the
        // property to write comes from the action's text.
        return series_stroke_style_command(document, segment_keys_of_selection(context.selected_keys),
                                           context.category_count, action.text, value);
    case Form::LabelParts:
        if (!value.is_string()) return std::nullopt;
        return label_parts_writes(document, action.text, value.get_ref<const std::string&>());
    }
    return std::nullopt;
}

// Gives the current position and the highest position for the three items shown as sliders. With
// 11 options and the fourth one current, the result is 3 and 10. A list without a current entry
// starts at 0, and an empty list is refused because its size minus one would wrap around.
std::optional<std::pair<std::size_t, std::size_t>> slider_preview_value(const ToolbarItem& item) {
    if (item.id != "shadedRegion.opacity" && item.id != "fillAndStroke.size" && item.id != "line.fillOpacity")
        return std::nullopt;
    const auto* list = std::get_if<ListValue>(&item.value);
    if (list == nullptr || list->options.empty()) return std::nullopt;
    return std::pair{list->current.value_or(0), list->options.size() - 1};
}

// An item without a value gives no command in apply_toolbar_action, whatever its action form is.
bool toolbar_action_has_value(const ToolbarItem& item) { return !std::holds_alternative<EmptyValue>(item.value); }

// The emptiness test matters because std::all_of is true for an empty range. One option that is
// not a number is enough to refuse typed input.
bool takes_typed_number(const ListValue& list) {
    return !list.options.empty() &&
           std::all_of(list.options.begin(), list.options.end(), [](const ToolbarOption& o) { return o.value.is_number(); });
}

}  // namespace kg::addin::toolbar
