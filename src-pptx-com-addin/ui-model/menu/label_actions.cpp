/*
 * Turns menu commands on bars, totals, series, points, gridlines, titles and the size key into an
 * EditCommand that describes the change; the document itself is only read. Indices come as text
 * from the hit's attributes and are parsed before they go into property paths. A show id and its
 * hide id share one branch that writes the opposite of the present state. Arrows and level lines
 * are built as objects and stored under a fresh id. An empty result means that the command doesn't
 * apply to this hit, chart type or document, and changes that belong together travel in one
 * composite.
 */
#include "src-pptx-com-addin/ui-model/menu/label_actions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/number_text.h"
#include "base/unicode_text.h"

#include "src-pptx-com-addin/ui-model/chart_writes/series_commands.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/menu_predicates.h"
#include "src-pptx-com-addin/ui-model/menu/action_helpers.h"
#include "src-pptx-com-addin/ui-model/menu/arrow_actions.h"
#include "src-pptx-com-addin/ui-model/menu/chart_part_toggles.h"
#include "src-pptx-com-addin/ui-model/menu/data_label_actions.h"
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/menu_texts.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::menu {

namespace {

// Absent kinds and an empty list give the same empty result. The caller therefore checks
// combo_series_kinds itself and passes null when it is absent.
ComboSeriesTypes combo_types_of(const ChartMenuState& facts) {
    ComboSeriesTypes out;
    if (facts.combo_series_kinds) out.insert(facts.combo_series_kinds->begin(), facts.combo_series_kinds->end());
    return out;
}

bool label_chart_is(std::string_view type, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (n == type) return true;
    return false;
}

// A value that is present and not null, else the fallback path's value.
bool flag_or_default(const Json& document, const std::string& own, const std::string& fallback) {
    // Just an absent or null value moves on to the fallback path, so a stored false is kept even
    // where the fallback is true.
    const Json* v = get_path_value(document, own);
    if (!v || v->is_null()) v = get_path_value(document, fallback);
    return json_is_truthy(v);
}

// For a chart that has no pointMarker object yet. The first override is already inside, so a
// single property change writes everything.
Json new_point_marker(Json overrides) {
    return Json{{"shape", "circle"}, {"radius", 3},      {"fill", nullptr},   {"stroke", "#ffffff"},
                {"strokeWidth", 1},  {"strokeDashArray", ""}, {"series", Json::object()}, {"overrides", std::move(overrides)}};
}

// Row 0 is the header, so four rows count as 3. The empty check keeps size() - 1 from wrapping
// round to a huge number.
std::uint64_t data_rows_after_header(const Json& document) {
    const Json* data = json_member(&document, "seriesData");
    return data && data->is_array() && !data->empty() ? data->size() - 1 : 0;
}

}  // namespace

// The order of the checks matters. Legend hits are refused first because they carry a series index
// too; arrows come next because they accept the series "total" or none; the label toggles after
// them need two valid indices.
std::optional<EditCommand> total_label_actions(const MenuContext& context, std::string_view command_id) {
    const Json& document = context.document;
    const HitElement& hit = context.hit;
    if (hit.has_class("contextMenu-legend-series-color") || hit.in_legend) return std::nullopt;
    const std::string* series_text = hit.attribute("data-series-index");
    const std::string* column_text = hit.attribute("data-column-index");
    if (arrow_kind_of_show_command(command_id)) {
        ElementSelector selector;
        // The series becomes the word "total", a number, or null when the attribute is missing or
        // unreadable. A missing or unreadable column becomes 0.
        if (series_text && *series_text == "total") selector.series_index = "total";
        else if (auto s = series_text ? parse_index_u32(*series_text) : std::nullopt) selector.series_index = *s;
        else selector.series_index = nullptr;
        selector.column_index = parse_index_u32(column_text ? *column_text : "0").value_or(0);
        return arrow_actions(context, command_id, std::move(selector));
    }
    const std::string type(chart_type_of(document));
    // Waterfall charts leave before the series is parsed, since theirs may be the word "total",
    // which the index check below would turn away.
    if (type == "waterfall") return waterfall_label_toggle_command(context, command_id);
    if (!series_text) return std::nullopt;
    const auto s = parse_index_u32(*series_text);
    const auto c = parse_index_u32(column_text ? *column_text : "0");
    if (!s || !c) return std::nullopt;
    if (!label_chart_is(type, {"mekko", "combo", "barMekko", "stackedBar", "clusteredBar", "stackedBar100"}))
        return std::nullopt;
    const std::string S = std::to_string(*s), C = std::to_string(*c);
    if (command_id == "showDataLabel" || command_id == "hideDataLabel") {
        const ComboSeriesTypes types = combo_types_of(context.state);
        const bool shown = data_label_visible_at(document, context.state.combo_series_kinds ? &types : nullptr, C, S);
        // The mekko types key overrides by column and then series, the bar charts by series and
        // then column. Series 1 in column 2 gives "mekko.overrides.2.1.dataLabel.visible" but
        // "bar.series.1.overrides.2.dataLabel.visible".
        const std::string path = type == "barMekko" || type == "mekko"
                                     ? type + ".overrides." + C + "." + S + ".dataLabel.visible"
                                     : "bar.series." + S + ".overrides." + C + ".dataLabel.visible";
        return make_change_property_command(path, !shown);
    }
    if (command_id == "showTotalLabel" || command_id == "hideTotalLabel") {
        // Clustered bars have a total per bar, so the override sits one level deeper, under column
        // and series. The lookup has to use the same keys as the path, or the toggle would read
        // one label and write another.
        if (clustered_bars(document))
            return make_change_property_command("annotations.totals.overrides." + C + "." + S + ".visible",
                                                !total_label_visible_at(document, C, S));
        return make_change_property_command("annotations.totals.overrides." + C + ".visible",
                                            !total_label_visible_at(document, C, std::nullopt));
    }
    return std::nullopt;
}

// The series text goes into the path as it stands, so a total bar in column 3 is stored under
// "waterfall.overrides.3.total.dataLabel.visible". Only the column has to parse as an index.
std::optional<EditCommand> waterfall_label_toggle_command(const MenuContext& context, std::string_view command_id) {
    const Json& document = context.document;
    const std::string* series_text = context.hit.attribute("data-series-index");
    if (!series_text) return std::nullopt;
    const std::string* column_text = context.hit.attribute("data-column-index");
    const auto c = parse_index_u32(column_text ? *column_text : "0");
    if (!c) return std::nullopt;
    const std::string C = std::to_string(*c);
    if (command_id == "showDataLabel" || command_id == "hideDataLabel") {
        const bool shown = data_label_visible_at(document, nullptr, C, *series_text);
        return make_change_property_command("waterfall.overrides." + C + "." + *series_text + ".dataLabel.visible", !shown);
    }
    if (command_id == "showTotalLabel" || command_id == "hideTotalLabel")
        return make_change_property_command("annotations.totals.overrides." + C + ".visible",
                                            !total_label_visible_at(document, C, std::nullopt));
    return std::nullopt;
}

std::optional<EditCommand> series_data_label_actions(const MenuContext& context, std::string_view command_id) {
    const Json& document = context.document;
    const std::string_view type = chart_type_of(document);
    if (!label_chart_is(type, {"combo", "line", "stackedArea", "stackedArea100"})) return std::nullopt;
    const std::string* index_text = context.hit.attribute("data-series-index");
    // A missing attribute counts as series 0, whereas unreadable text ends the command.
    const auto i = parse_index_u64(index_text ? *index_text : "0");
    if (!i) return std::nullopt;
    const std::string I = std::to_string(*i);
    // Both stacked area types contain "Area" and use the "area" settings; line and combo charts
    // use "line".
    const std::string T = type.find("Area") != std::string_view::npos ? "area" : "line";
    if (command_id == "hideLegend" || command_id == "showLegend") {
        const Json* own = get_path_value(document, "legend.itemVisibility." + I);
        // Hidden means an explicit false. An absent or non-boolean entry counts as not hidden.
        const bool hidden = own && own->is_boolean() && !own->get<bool>();
        return legend_item_visibility_command(document, *i, hidden, data_rows_after_header(document));
    }
    if (command_id == "showDataLabel" || command_id == "hideDataLabel") {
        const Json* flag = get_path_value(document, "annotations.dataLabels.visible");
        // The flag can be one boolean for the chart or an array indexed by series. A single
        // boolean is spread over a list so that one series can differ from the rest: true with
        // three rows of seriesData gives [true, true, true]. Without a data array the list gets
        // ten entries.
        Json list = Json::array();
        if (flag && flag->is_array()) {
            list = *flag;
        } else {
            const Json* data = json_member(&document, "seriesData");
            const std::size_t n = data && data->is_array() ? data->size() : 10;
            const bool b = flag && flag->is_boolean() && flag->get<bool>();
            for (std::size_t k = 0; k < n; ++k) list.push_back(b);
        }
        while (list.size() < *i + 1) list.push_back(false);
        // The padding above makes this index valid, and a series past the end of the stored list
        // counts as hidden.
        const bool shown = json_is_truthy(list[*i]);
        EditCommand first;
        // An array that already reaches this series gets a write to its one entry. Otherwise the
        // spread or padded list replaces the whole value, because there is no entry yet to write
        // to.
        if (flag && flag->is_array() && flag->size() > *i) {
            first = make_change_property_command("annotations.dataLabels.visible." + I, !shown);
        } else {
            list[*i] = !shown;
            first = make_change_property_command("annotations.dataLabels.visible", std::move(list));
        }
        const Json* overrides = get_path_value(document, "area.dataLabels.overrides");
        // Reached just when an area series is switched on and has overrides. Each of its entries
        // goes through strip_visible_entry, and those for which it returns nothing are dropped.
        // The copy carries the other series along, since the whole map is written back.
        if (T == "area" && !shown && overrides && overrides->is_object() && overrides->contains(I)) {
            Json copy = *overrides;
            const Json& member = (*overrides)[I];
            Json kept = Json::object();
            if (member.is_object())
                for (const auto& [key, value] : member.items())
                    if (auto entry = strip_visible_entry(key, value)) kept[entry->first] = std::move(entry->second);
            // A series left without entries loses its key, so no empty object stays behind. The
            // same happens to a member that isn't an object.
            if (kept.empty()) copy.erase(I);
            else copy[I] = std::move(kept);
            return make_composite_command(
                {std::move(first), make_change_property_command("area.dataLabels.overrides", std::move(copy))});
        }
        return first;
    }
    if (command_id == "showLinePoints" || command_id == "hideLinePoints") {
        // The state is read from the series and then from the chart-wide flag, but written to the
        // series alone, so the other series stay as they are.
        const bool shown = flag_or_default(document, T + ".overrides." + I + ".drawPoints", T + ".drawPoints");
        return make_change_property_command(T + ".overrides." + I + ".drawPoints", !shown);
    }
    // Of the arrow commands just the level arrow applies to a whole series; the others fall
    // through to the empty result.
    if (arrow_kind_of_show_command(command_id) == ArrowKind::Level) {
        Json object = level_arrow_object(context, false, 0, Json(*i), false);
        return make_create_object_property_command(arrow_kind_path(ArrowKind::Level) + "." + new_arrow_id(document),
                                                   std::move(object));
    }
    return std::nullopt;
}

std::optional<EditCommand> point_marker_actions(const Json& document, const ChartMenuState& facts, std::uint32_t s,
                                                std::uint32_t c) {
    const auto key = line_or_area_type_key(document);
    if (!key) return std::nullopt;
    // In a combo chart the type key doesn't tell how this one series is drawn, so series that
    // aren't lines are refused here.
    if (chart_type_of(document) == "combo" && !series_is_line(facts, s)) return std::nullopt;
    const std::string T(*key), S = std::to_string(s), C = std::to_string(c);
    const bool current = point_marker_visible_at(document, S, C);
    // The state the point has without an override of its own: the drawPoints flag of the series,
    // else that of the chart.
    const bool fallback = flag_or_default(document, T + ".overrides." + S + ".drawPoints", T + ".drawPoints");
    const Json* marker = get_path_value(document, T + ".pointMarker");
    Json map = Json::object();
    // With a marker object in place only its overrides are rewritten, which keeps the stored
    // shape, colours and radius. The map starts as a copy of the existing overrides, so those of
    // other points survive.
    if (marker && marker->is_object()) {
        const Json* existing = json_member(marker, "overrides");
        if (existing && existing->is_object()) map = *existing;
        set_override_visibility(map, S, C, !current, fallback);
        return make_change_property_command(T + ".pointMarker.overrides", std::move(map));
    }
    set_override_visibility(map, S, C, !current, fallback);
    return make_change_property_command(T + ".pointMarker", new_point_marker(std::move(map)));
}

std::optional<EditCommand> total_label_element_actions(const MenuContext& context, std::string_view command_id) {
    const Json& document = context.document;
    const std::string* column_text = context.hit.attribute("data-column-index");
    const auto c = column_text ? parse_int_text(*column_text) : std::nullopt;
    // Signed digits only: parse_int_text also reads a leading number of a longer text.
    if (!c || !(column_text->find_first_not_of("+-0123456789") == std::string::npos)) return std::nullopt;
    const std::string* series_text = context.hit.attribute("data-series-index");
    // A series that isn't made of digits, such as "total", leaves s empty and doesn't end the
    // command, as an unusable column does. s is used for clustered bars alone.
    std::optional<std::int64_t> s;
    if (series_text && series_text->find_first_not_of("+-0123456789") == std::string::npos) s = parse_int_text(*series_text);

    if (command_id == "showTotalLabel" || command_id == "hideTotalLabel") return toggle_chart_part(context, command_id);
    const std::string type(chart_type_of(document));
    // A new arrow runs from the column before to the one that was hit, so column 3 gives 2 to 3.
    // Column 0 has none before it and gives 0 to 1.
    const std::int64_t start = *c == 0 ? 0 : *c - 1;
    const std::int64_t end = *c == 0 ? 1 : *c;
    // Both ends have to exist: with a single band, column 0 gives end 1, which isn't below 1. The
    // sign of end is tested ahead of the cast, which would turn -1 into a huge number.
    const bool in_bands = end >= 0 && std::uint64_t(end) < context.state.category_band_count && start >= 0;
    // Gives the series for both ends of the arrow. It is null unless the bars are clustered; there
    // the label's own series is offered first and the chart's list, just the bar series on a combo
    // chart, is the fallback. With nothing to choose from it is 0.
    auto series_value = [&]() -> Json {
        if (!clustered_bars(document)) return nullptr;
        std::vector<Json> list;
        const std::vector<std::uint32_t>& from = type == "combo" ? context.state.combo_bar_series : context.state.series_indices;
        for (std::uint32_t k : from) list.push_back(k);
        auto v = json_value_or_first(s ? std::optional<Json>(*s) : std::nullopt, &list);
        return v ? *v : Json(0);
    };
    const std::optional<ArrowKind> asked = arrow_kind_of_show_command(command_id);
    ArrowKind kind = ArrowKind::Cagr;
    Json object;
    const bool cagr_types = label_chart_is(type, {"combo", "waterfall", "stackedBar", "clusteredBar"});
    // A difference arrow on a chart outside cagr_types skips this branch, so that barMekko can be
    // handled in the next one. A Cagr request enters in any case and is turned away by the first
    // test inside.
    if (asked == ArrowKind::Cagr || (asked == ArrowKind::Difference && cagr_types)) {
        if (!cagr_types || !in_bands) return std::nullopt;
        const Json series = series_value();
        object = Json{{"start", start}, {"end", end}, {"startSeries", series}, {"endSeries", series}};
        if (asked == ArrowKind::Cagr) {
            object["label"] = "";
            object["fontSize"] = 8;
            kind = ArrowKind::Cagr;
        } else {
            object["displayMode"] = "percentage";
            kind = ArrowKind::Difference;
        }
    } else if (asked == ArrowKind::Difference && type == "barMekko") {
        // element_index_selector supplies both columns here, so neither start and end nor in_bands
        // is consulted. The clamp keeps a negative or very large column from wrapping in the cast
        // to 32 bits.
        const auto columns = element_index_selector(context, true, std::uint32_t(std::clamp<std::int64_t>(*c, 0, UINT32_MAX)));
        object = Json{{"start", columns[0]}, {"end", columns[1]}, {"displayMode", "percentage"}, {"startSeries", nullptr},
                      {"endSeries", nullptr}};
        kind = ArrowKind::Difference;
    } else if (asked == ArrowKind::Level) {
        if (!label_chart_is(type, {"combo", "barMekko", "waterfall", "stackedBar", "clusteredBar", "stackedBar100"}) ||
            !in_bands)
            return std::nullopt;
        kind = ArrowKind::Level;
        // Only the waterfall object goes on to arrow_base_style at the end. The other charts store
        // what level_arrow_object returns and leave from here.
        if (type == "barMekko") {
            return make_create_object_property_command(
                arrow_kind_path(kind) + "." + new_arrow_id(document),
                level_arrow_object(context, true, std::uint32_t(std::clamp<std::int64_t>(*c, 0, UINT32_MAX)), Json(), false));
        }
        if (type == "waterfall") {
            // A total column is anchored with the series "total" and "waterfallTotal", another
            // column with a null series and "barTop". in_bands has already ruled out negative
            // columns, so the cast can't wrap.
            auto anchor = [&](std::int64_t column) {
                const bool total = waterfall_column_flags(document, column).is_total;
                return element_selector_json(std::uint32_t(column), total ? Json("total") : Json(),
                                             total ? "waterfallTotal" : "barTop");
            };
            object = Json{{"anchorPoints", Json::array({anchor(start), anchor(end)})},
                          {"verticalLinePositionIndex", nullptr},
                          {"displayMode", "percentage"},
                          {"label", ""},
                          {"fontSize", 8}};
        } else {
            return make_create_object_property_command(arrow_kind_path(kind) + "." + new_arrow_id(document),
                                                       level_arrow_object(context, false, 0, Json(), false));
        }
    } else {
        return std::nullopt;
    }
    object = arrow_base_style(document, std::move(object));
    return make_create_object_property_command(arrow_kind_path(kind) + "." + new_arrow_id(document),
                                               std::move(object));
}

// The overrides are emptied together with the flag, so no stored exception outlasts a change for
// the whole side; whatever else they held goes too. A side without a gridlines entry gives no
// command, and none is created.
std::optional<EditCommand> gridlines_visibility_command(const Json& document, std::string_view side, bool visible) {
    const std::string path = "axes." + std::string(side) + ".gridlines";
    if (!get_path_value(document, path)) return std::nullopt;
    return make_composite_command(
        {make_change_property_command(path + ".visible", visible), make_change_property_command(path + ".overrides", Json::object())});
}

std::optional<EditCommand> size_key_legend_actions(const Json& document, std::string_view command_id) {
    if (command_id != "showSizeKey" && command_id != "hideSizeKey") return std::nullopt;
    const Json* key = json_member(&document, "sizeKey");
    // With a sizeKey object in place just its flag is flipped, which keeps the stored layout and
    // text. Otherwise a whole object is written, visible from the start.
    if (key && key->is_object())
        return make_change_property_command("sizeKey.visible", !json_is_truthy(json_member(key, "visible")));
    // A new key takes over the legend's font family; one that is missing, empty or not a string
    // gives "Arial".
    const Json* family = get_path_value(document, "legend.text.fontFamily");
    const std::string font =
        family && family->is_string() && !family->get_ref<const std::string&>().empty() ? family->get<std::string>() : "Arial";
    return make_change_property_command(
        "sizeKey", Json{{"visible", true}, {"mode", "wide"}, {"orientation", "horizontal"}, {"position", "topLeft"},
                        {"x", 0}, {"y", 0}, {"values", nullptr}, {"title", nullptr},
                        {"text", Json{{"fontSize", 11}, {"fontColor", "black"}, {"fontFamily", font}}}});
}

std::optional<EditCommand> title_visibility_command(const Json& document, std::string_view key,
                                                    std::string_view placeholder) {
    const Json* part = get_path_value(document, std::string(key));
    if (!part) return std::nullopt;
    const std::string K(key);
    // Hiding leaves the text in place, so it is there again when the part is next shown.
    if (json_is_truthy(json_member(part, "visible"))) return make_change_property_command(K + ".visible", false);
    EditCommand show = make_change_property_command(K + ".visible", true);
    const Json* text = json_member(part, "text");
    // A text of nothing but spaces counts as empty. The placeholder is then set ahead of the flag
    // in the same composite, so the part doesn't turn visible with nothing to read.
    if (text && text->is_string() && !trim_unicode_space(text->get_ref<const std::string&>()).empty()) return show;
    return make_composite_command({make_set_property_command(K + ".text", std::string(placeholder)), std::move(show)});
}

std::optional<EditCommand> level_line_actions(const Json& document, const ChartMenuState& facts) {
    const std::string_view type = chart_type_of(document);
    if (!arrow_chart_type(document) && type != "scatter") return std::nullopt;
    // The range comes from the menu state; without it there is no height at which to place the
    // line.
    if (!facts.value_domain) return std::nullopt;
    // A new line starts halfway up the range: 0 to 50 gives the value 25 and, with one decimal,
    // the label "25.0".
    const double middle = (facts.value_domain->first + facts.value_domain->second) * 0.5;
    // Stops a range with infinite or NaN ends, or a sum that overflows, before the value gets into
    // the JSON.
    if (!std::isfinite(middle)) return std::nullopt;
    const std::string id = new_arrow_id(document);
    // The id is stored inside the line as well as being its key under annotations.levelLines, so
    // the two have to stay the same.
    Json line{{"id", id},
              {"value", middle},
              {"axisPosition", "left"},
              {"color", "#000000"},
              {"width", 1.5},
              {"dashArray", ""},
              {"layer", "foreground"},
              {"label", fixed_decimals(middle, 1)},
              {"labelVisible", true},
              {"labelPosition", "right"},
              {"labelFontFamily", "Arial"},
              {"labelFontSize", 10},
              {"labelFontColor", "#000000"},
              {"labelBackground", true}};
    EditCommand create = make_create_object_property_command("annotations.levelLines." + id, std::move(line));
    // A document without levelLines gets an empty object first. In the opposite order that write
    // would wipe out the line just added.
    if (get_path_value(document, "annotations.levelLines")) return create;
    return make_composite_command(
        {make_set_property_command("annotations.levelLines", Json::object()), std::move(create)});
}

}  // namespace kg::addin::menu
