#include "src-pptx-com-addin/ui-model/menu/menu_state.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "src-pptx-com-addin/engine/model/scatter_data.h"
#include "src-pptx-com-addin/ui-model/menu/axis_label_data.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/menu_lists.h"
#include "src-pptx-com-addin/ui-model/menu/menu_texts.h"
#include "src-pptx-com-addin/ui-model/numfmt/number_format_model.h"

namespace kg::addin::menu {

namespace {

bool is_line_series(const Json& document, std::uint64_t s) {
    const Json* kind = json_at_pointer(document, "/combo/seriesTypes/" + std::to_string(s));
    return kind && kind->is_string() && *kind == "line";
}

// The gridline keys of one side.
std::vector<std::string> gridline_keys(const Json& document, std::string_view side, const Json* axis,
                                       const std::vector<const chart::DrawElement*>& labels, std::uint64_t categories) {
    const std::string_view type = chart_type_of(document);
    const Json* id = json_member(axis, "id");
    const std::string axis_id = id && id->is_string() ? id->get<std::string>() : std::string();
    auto label_texts = [&] {
        std::vector<std::string> out;
        for (std::size_t i = 1; i < labels.size(); ++i) out.push_back(element_text(*labels[i]));
        return out;
    };
    if (axis_id == "primaryRange" || axis_id == "secondaryRange") {
        if (!labels.empty()) return label_texts();
        auto layout = cached_chart_layout(document);
        if (!layout) return {};
        std::vector<double> values;
        for (const chart::TickPixel& t : layout->value_scale.ticks()) values.push_back(t.value);
        return value_texts_after(values, 1);
    }
    if ((type == "scatter" || type == "bubble") && axis && axis_id == "domain" && !labels.empty()) return label_texts();
    if ((type == "mekko" || type == "barMekko") && axis && axis_id == "domain") {
        if (side == "top" || side == "bottom") return index_texts(categories);
        const Json* label_options = json_member(axis, "labels");
        const Json* interval = json_member(label_options, "customTickInterval");
        if (!interval || interval->is_null()) interval = json_member(label_options, "preferredTickInterval");
        if (interval && interval->is_number() && interval->get<double>() > 0)
            return step_value_texts(interval->get<double>(), 0);
        return {};
    }
    if ((type == "combo" || type == "line" || type == "stackedArea" || type == "stackedArea100") &&
        (side == "top" || side == "bottom") && axis && axis_id == "domain")
        return index_texts(categories);
    return {};
}

// The data labels of every drawn value: per bar and column on bar charts,
// per point on line and area charts, per series on pie and scatter charts.
LabelTally data_label_tally(const Json& document, const ChartMenuState& state) {
    const std::string_view type = chart_type_of(document);
    std::uint64_t count = 0, shown = 0;
    const Json* defaults = json_at_pointer(document, "/annotations/dataLabels/visible");
    if (type == "pie" || type == "donut" || type == "scatter" || type == "bubble") {
        for (std::uint64_t s = 0; s < state.series_count; ++s, ++count)
            shown += default_visible_for_series(defaults, std::to_string(s)) ? 1 : 0;
        return LabelTally{count, mostly_hidden(count, shown)};
    }
    const bool lines = type == "line" || type == "stackedArea" || type == "stackedArea100";
    ComboSeriesTypes kinds;
    if (state.combo_series_kinds)
        for (const auto& [key, kind] : *state.combo_series_kinds) kinds[key] = kind;
    for (std::uint64_t s = 0; s < state.series_count; ++s)
        for (std::uint64_t c = 0; c < state.column_count; ++c, ++count) {
            const std::string series = std::to_string(s), column = std::to_string(c);
            shown += (lines ? type_data_label_visible_at(document, series, column)
                            : data_label_visible_at(document, state.combo_series_kinds ? &kinds : nullptr, column, series))
                         ? 1
                         : 0;
        }
    return LabelTally{count, mostly_hidden(count, shown)};
}

}  // namespace

std::string utc_date_text(std::int64_t seconds) {
    std::int64_t days = seconds < 0 ? 0 : seconds / 86'400;
    // Civil date from a day count (proleptic Gregorian calendar).
    days += 719'468;
    const std::int64_t era = days / 146'097;
    const std::int64_t doe = days - era * 146'097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    std::int64_t year = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    if (month <= 2) ++year;
    char text[80];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(year), static_cast<long long>(month),
                  static_cast<long long>(day));
    return text;
}

namespace {

// "YYYY-M-D" of a category text that begins with an ISO date
// ("2024-01-05", "2024-01-05T00:00"), else none.
std::optional<std::string> menu_state_date_sample(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    if (text.size() > 10 && text[10] != 'T' && text[10] != ' ') return std::nullopt;
    const int month = (text[5] - '0') * 10 + (text[6] - '0');
    const int day = (text[8] - '0') * 10 + (text[9] - '0');
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    return std::string(text.substr(0, 4)) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

// The facts the style toolbars read: date samples of the category texts,
// the size key's values as drawn, the series' value rows.
void fill_toolbar_facts(ChartMenuState& state, const Json& document, const chart::ChartDrawing& drawing,
                        const std::vector<Json>& rows, std::string_view type) {
    if (!rows.empty() && rows[0].is_array())
        for (std::size_t c = 1; c < rows[0].size(); ++c)
            if (rows[0][c].is_string())
                if (auto sample = menu_state_date_sample(rows[0][c].get_ref<const std::string&>()))
                    state.date_samples[rows[0][c].get<std::string>()] = *sample;
    if (type == "scatter" || type == "bubble") {
        const Json format = numfmt::resolve_number_format_for_menu(document, nullptr, "sizeKey").custom_format;
        const Json* scale = json_member(&format, "scaleDown");
        const double factor = scale && scale->is_number() ? std::pow(10.0, scale->get<double>()) : 1.0;
        for (const chart::DrawElement& e : drawing.elements)
            if (e.id.starts_with("sizeKeyLabel-") && e.text)
                if (auto v = parse_formatted_number(e.text->text, &format); v && std::isfinite(*v * factor))
                    state.size_key_values.push_back(*v * factor);
        std::stable_sort(state.size_key_values.begin(), state.size_key_values.end());
    }
    const std::size_t first_series = type == "barMekko" ? 2 : 1;
    std::vector<std::vector<Json>> series_rows;
    for (std::size_t r = first_series; r < rows.size(); ++r) {
        std::vector<Json> cells;
        if (rows[r].is_array())
            for (std::size_t c = 1; c < rows[r].size(); ++c) cells.push_back(rows[r][c]);
        series_rows.push_back(std::move(cells));
    }
    state.series_value_rows = std::move(series_rows);
}

}  // namespace

ChartMenuState build_menu_state(const Json& document, const chart::ChartDrawing& drawing) {
    ChartMenuState state;
    const std::string_view type = chart_type_of(document);
    const std::vector<Json> rows = array_rows(document.is_object() && document.contains("seriesData") ? document["seriesData"] : Json());
    const std::uint64_t categories = rows.empty() || rows[0].empty() ? 0 : rows[0].size() - 1;
    const std::uint64_t series = rows.empty() ? 0 : rows.size() - 1;
    state.column_count = state.category_count = categories;
    state.series_count = series;

    for (std::string_view side : {"left", "right", "bottom", "top"}) {
        const std::vector<const chart::DrawElement*> labels = side_elements(drawing.elements, side);
        const Json* axis = json_member(json_member(&document, "axes"), side);
        const std::vector<std::string> keys = gridline_keys(document, side, axis, labels, categories);
        AxisTally tally;
        tally.gridline_count = keys.size();
        if (const Json* grid = json_member(axis, "gridlines")) {
            const Json* fallback = json_member(grid, "visible");
            const bool by_default = fallback && fallback->is_boolean() && fallback->get<bool>();
            std::uint64_t shown = 0;
            for (const std::string& k : keys) {
                const Json* own = json_member(json_member(json_member(grid, "overrides"), k), "visible");
                if (own && own->is_boolean() ? own->get<bool>() : by_default) ++shown;
            }
            tally.gridlines_mostly_hidden = mostly_hidden(keys.size(), shown);
        } else {
            tally.gridlines_mostly_hidden = mostly_hidden(keys.size(), 0);
        }
        tally.label_count = labels.size();
        std::uint64_t visible = 0;
        for (const chart::DrawElement* l : labels) visible += l->visible ? 1 : 0;
        tally.labels_mostly_hidden = !labels.empty() && mostly_hidden(labels.size(), visible);
        state.axes[std::string(side)] = tally;
    }

    std::vector<std::uint32_t> bars;
    for (std::uint32_t s = 0; s < series; ++s)
        if (type != "combo" || !is_line_series(document, s)) bars.push_back(s);
    {
        std::uint64_t count = 0, shown = 0;
        for (std::uint64_t c = 0; c < categories; ++c) {
            if (clustered_bars(document)) {
                for (std::uint32_t b : bars) {
                    ++count;
                    shown += total_label_visible_at(document, std::to_string(c), std::to_string(b)) ? 1 : 0;
                }
            } else {
                ++count;
                shown += total_label_visible_at(document, std::to_string(c), std::nullopt) ? 1 : 0;
            }
        }
        state.total_labels = LabelTally{count, mostly_hidden(count, shown)};
    }

    if (rows.size() >= 2)
        for (std::uint32_t s = 0; s < series; ++s) state.series_indices.push_back(s);
    if (type == "combo") {
        state.combo_bar_series = bars;
        std::map<std::string, std::string> kinds;
        for (std::uint32_t s = 0; s < series; ++s) kinds[std::to_string(s)] = is_line_series(document, s) ? "line" : "bar";
        state.combo_series_kinds = std::move(kinds);
    }
    if (type == "barMekko") {
        state.series_count = rows.size() >= 2 ? rows.size() - 2 : 0;
        state.series_indices.clear();
        for (std::uint32_t s = 1; s < series; ++s) state.series_indices.push_back(s);
    }
    if (type == "scatter" || type == "bubble") {
        state.column_count = rows.empty() ? 0 : rows[0].size();
        state.series_count = rows.size();
        state.category_count = 0;
    }
    if (type == "barMekko") {
        // Columns as drawn, left to right: the sort of `barMekko.sort` is the layout's.
        std::map<std::uint32_t, double> left;
        for (const chart::DrawElement& e : drawing.elements)
            if (e.kind == chart::ElementKind::Segment && e.category) {
                auto [it, fresh] = left.try_emplace(*e.category, e.x);
                if (!fresh) it->second = std::fmin(it->second, e.x);
            }
        std::vector<std::pair<double, std::uint32_t>> order;
        for (const auto& [c, x] : left) order.emplace_back(x, c);
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [x, c] : order) state.mekko_column_order.push_back(c);
    }
    if (type == "mekko" || type == "barMekko" || type == "scatter" || type == "bubble") state.category_scale = "linear";
    else if (type == "line" || type == "stackedArea" || type == "stackedArea100") state.category_scale = "point";
    else state.category_scale = "band";
    // Each Mekko column is a band of its own width.
    if (state.category_scale == "band" || type == "mekko" || type == "barMekko")
        state.category_band_count = state.category_count;

    if (const Json* items = json_member(json_member(&document, "legend"), "itemVisibility"); items && items->is_object())
        for (const auto& [key, value] : items->items())
            if (value.is_boolean() && !value.get<bool>()) {
                state.legend_has_hidden_item = true;
                break;
            }
    state.has_data_rows = rows.size() >= 2;
    state.data_labels = data_label_tally(document, state);
    if (type != "pie" && type != "donut")
        if (auto layout = cached_chart_layout(document)) {
            for (const chart::TickPixel& t : layout->value_scale.ticks()) state.value_tick_values.push_back(t.value);
            if (std::isfinite(layout->value_scale.min) && std::isfinite(layout->value_scale.max))
                state.value_domain = std::pair{layout->value_scale.min, layout->value_scale.max};
        }
    if (type == "pie" || type == "donut") {
        std::uint64_t shown = 0;
        const Json* overrides = json_member(json_member(&document, "seriesLabels"), "overrides");
        for (std::uint64_t s = 0; s < series; ++s) {
            const Json* own = json_member(json_member(overrides, std::to_string(s)), "visible");
            shown += own && own->is_boolean() && !own->get<bool>() ? 0 : 1;
        }
        state.series_labels = LabelTally{series, mostly_hidden(series, shown)};
    }
    // A size key belongs to scatter points drawn by their differing sizes.
    state.has_size_key = (type == "scatter" || type == "bubble") && chart::read_scatter_series(document).sizes_vary;
    for (std::string_view side : {"right", "left", "top", "bottom"}) {
        const Json* axis = json_member(json_member(&document, "axes"), side);
        const Json* id = json_member(axis, "id");
        if (!id || !id->is_string() || *id != "secondaryRange") continue;
        const Json* bound = json_member(axis, "boundSeries");
        if (bound && bound->is_array()) state.secondary_axis_series = array_rows(*bound);
        break;
    }
    state.font_families = {"Arial", "Calibri", "Courier New", "Helvetica", "Tahoma", "Times New Roman", "Trebuchet MS", "Verdana"};
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    state.today = utc_date_text(now.count());
    state.text_styles = title_text_styles(document);
    fill_toolbar_facts(state, document, drawing, rows, type);
    return state;
}

}  // namespace kg::addin::menu
