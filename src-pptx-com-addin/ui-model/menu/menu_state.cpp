/*
 * Gathers what the chart menus and style toolbars need to know about a chart into one
 * `ChartMenuState`, so that they can decide on their entries without walking the document or
 * drawing again. `build_menu_state` first derives general counts from the table, then lets the
 * chart types with a different table shape overwrite them, and only then tallies data labels,
 * because that tally reads the corrected counts. Drawn elements answer what is on the slide;
 * scales, ticks and stack sums come from the cached layout, which may be absent and then leaves
 * its fields at their defaults. The functions at the end answer questions about a single axis
 * side.
 */
#include "src-pptx-com-addin/ui-model/menu/menu_state.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "base/civil_date.h"
#include "src-pptx-com-addin/engine/category/mekko_columns.h"
#include "src-pptx-com-addin/engine/model/axis_samples.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/engine/model/scatter_data.h"
#include "src-pptx-com-addin/ui-model/menu/axis_label_data.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/menu_lists.h"
#include "src-pptx-com-addin/ui-model/menu/menu_texts.h"
#include "src-pptx-com-addin/ui-model/numfmt/number_format_model.h"

namespace kg::addin::menu {

namespace {

// 0 and every running positive and negative stack sum of each category when
// the chart stacks, else 0 and every value; sorted, without repeats.
std::vector<double> menu_state_stack_values(const chart::ChartModel& model) {
    // For two series with values (3, -1) and (2, 4), the stacked sums are 3 and 5 in the first
    // category and -1 and 4 in the second, so the result is -1, 0, 3, 4, 5. Clustered, the same
    // data gives -1, 0, 2, 3, 4.
    std::vector<double> out{0.0};
    const bool stacks = model.stacking_mode != chart::StackingMode::Clustered;
    std::size_t columns = 0;
    // Rows may differ in length, so the longest one sets the range and shorter ones are skipped
    // where they end.
    for (const auto& row : model.series_values) columns = std::max(columns, row.size());
    for (std::size_t c = 0; c < columns; ++c) {
        double up = 0, down = 0;
        for (std::size_t s = 0; s < model.series_values.size(); ++s) {
            const auto& row = model.series_values[s];
            // A NaN would spoil each later sum of its category and leave the sort below without a
            // valid order.
            if (c >= row.size() || !std::isfinite(row[c])) continue;
            // The table of missing flags may be smaller than the table of values; a value without
            // a flag counts as present.
            if (s < model.series_missing.size() && c < model.series_missing[s].size() && model.series_missing[s][c])
                continue;
            const double v = row[c];
            if (!stacks) {
                out.push_back(v);
            } else if (v >= 0) {
                up += v;
                out.push_back(up);
            } else {
                down += v;
                out.push_back(down);
            }
        }
    }
    std::sort(out.begin(), out.end(), [](double a, double b) { return a < b; });
    // `unique` removes only neighbours, so it relies on the sort. It compares exactly: two sums
    // that differ by a rounding error both stay.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The gridline keys of one side.
std::vector<std::string> gridline_keys(const Json& document, std::string_view side, const Json* axis,
                                       const std::vector<const chart::DrawElement*>& labels, std::uint64_t categories) {
    // The caller looks these texts up under `gridlines.overrides` and takes their number as the
    // gridline count. They must therefore be written just as the override keys are, or stored
    // overrides would not be found.
    const std::string_view type = chart_type_of(document);
    const Json* id = json_member(axis, "id");
    const std::string axis_id = id && id->is_string() ? id->get<std::string>() : std::string();
    auto label_texts = [&] {
        // The first label gets no gridline key, so four labels give three keys. `labels` must not
        // be empty when this runs, since `begin() + 1` would pass the end; both uses test for that
        // first.
        return element_texts(std::vector<const chart::DrawElement*>(labels.begin() + 1, labels.end()));
    };
    if (axis_id == "primaryRange" || axis_id == "secondaryRange") {
        if (!labels.empty()) return label_texts();
        // With no labels drawn, the ticks of the laid-out primary value scale stand in, for a
        // secondary axis too. The first tick is left out, as the first label is above.
        auto layout = cached_chart_layout(document);
        if (!layout) return {};
        std::vector<double> values;
        for (const chart::TickPixel& t : layout->value_scale.ticks()) values.push_back(t.value);
        return value_texts_after(values, 1);
    }
    if ((type == "scatter" || type == "bubble") && axis && axis_id == "domain" && !labels.empty()) return label_texts();
    if ((type == "mekko" || type == "barMekko") && axis && axis_id == "domain") {
        // Above and below the plot there is one line per category, keyed by its index. On the
        // other two sides the keys are tick values.
        if (side == "top" || side == "bottom") return index_texts(categories);
        const Json* label_options = json_member(axis, "labels");
        const Json* interval = json_member(label_options, "customTickInterval");
        // The custom interval wins, and the preferred one is read only when the custom one is
        // missing or null. An interval of 20 gives 0, 20, 40, 60, 80 and 100; one that is not a
        // number above 0 gives no keys.
        if (!interval || interval->is_null()) interval = json_member(label_options, "preferredTickInterval");
        if (interval && interval->is_number() && interval->get<double>() > 0)
            return step_value_texts(interval->get<double>(), 0);
        return {};
    }
    if ((type == "combo" || type == "line" || type == "stackedArea" || type == "stackedArea100") &&
        (side == "top" || side == "bottom") && axis && axis_id == "domain")
        return index_texts(categories);
    // Other combinations, such as the domain axis of a clustered bar chart, have no gridlines to
    // count.
    return {};
}

// The data labels of every drawn value: per bar and column on bar charts,
// per point on line and area charts, per series on pie and scatter charts.
LabelTally data_label_tally(const Json& document, const ChartMenuState& state) {
    const std::string_view type = chart_type_of(document);
    std::uint64_t count = 0, shown = 0;
    const Json* defaults = json_at_pointer(document, "/annotations/dataLabels/visible");
    // Pies and donuts have one label per series, judged by the chart-wide default setting, and
    // return before the per-column count.
    if (type == "pie" || type == "donut") {
        for (std::uint64_t s = 0; s < state.series_count; ++s, ++count)
            shown += default_visible_for_series(defaults, std::to_string(s)) ? 1 : 0;
        return LabelTally{count, mostly_hidden(count, shown)};
    }
    const bool lines = type == "line" || type == "stackedArea" || type == "stackedArea100";
    ComboSeriesTypes kinds;
    // The series kinds are copied into the map type that the visibility lookup takes. They must
    // already be in the state for a combo chart; for other types the lookup gets null.
    if (state.combo_series_kinds)
        for (const auto& [key, kind] : *state.combo_series_kinds) kinds[key] = kind;
    // Three series and four columns count as 12 labels, whether or not a cell holds a value.
    for (std::uint64_t s = 0; s < state.series_count; ++s)
        for (std::uint64_t c = 0; c < state.column_count; ++c, ++count) {
            const std::string series = std::to_string(s), column = std::to_string(c);
            // The two lookups take their indices in opposite order: series then column for line
            // and area charts, column then series for the rest. Both are texts, so a swap would
            // still compile.
            shown += (lines ? type_data_label_visible_at(document, series, column)
                            : data_label_visible_at(document, state.combo_series_kinds ? &kinds : nullptr, column, series))
                         ? 1
                         : 0;
        }
    return LabelTally{count, mostly_hidden(count, shown)};
}

}  // namespace

std::string utc_date_text(std::int64_t seconds) {
    // Times before 1970 are held at the first day. Whole days come from integer division: 86,399
    // seconds is still 1970-01-01 and 86,400 is 1970-01-02.
    const CivilDate date = civil_from_days(seconds < 0 ? 0 : seconds / 86'400);
    char text[80];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(date.year), date.month, date.day);
    return text;
}

namespace {

// "YYYY-M-D" of a category text that begins with an ISO date
// ("2024-01-05", "2024-01-05T00:00"), else none.
std::optional<std::string> menu_state_date_sample(std::string_view text) {
    // The length test comes first because the fixed positions below are read without further
    // checks.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    // Text after the date is accepted only when set off by "T" or a space, so "2024-01-05x" is no
    // date.
    if (text.size() > 10 && text[10] != 'T' && text[10] != ' ') return std::nullopt;
    const int month = (text[5] - '0') * 10 + (text[6] - '0');
    const int day = (text[8] - '0') * 10 + (text[9] - '0');
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    // Going through integers drops leading zeros: "2024-01-05T00:00" becomes "2024-1-5".
    return std::string(text.substr(0, 4)) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

// The facts the style toolbars read: date samples of the category texts,
// the size key's values as drawn, the series' value rows.
void fill_toolbar_facts(ChartMenuState& state, const Json& document, const chart::ChartDrawing& drawing,
                        const std::vector<Json>& rows, std::string_view type) {
    // The first row holds the category texts after its first cell. Samples are stored under the
    // full category text, so a repeated category simply writes the same sample again.
    if (!rows.empty() && rows[0].is_array())
        for (std::size_t c = 1; c < rows[0].size(); ++c)
            if (rows[0][c].is_string())
                if (auto sample = menu_state_date_sample(rows[0][c].get_ref<const std::string&>()))
                    state.date_samples[rows[0][c].get<std::string>()] = *sample;
    if (type == "scatter" || type == "bubble") {
        const Json format = numfmt::resolve_number_format_for_menu(document, nullptr, "sizeKey").custom_format;
        const Json* scale = json_member(&format, "scaleDown");
        // `scaleDown` is a power of ten that the labels were reduced by. With 3 the factor is
        // 1000, so a label showing 5 stands for 5000; without a number there the values stay as
        // shown.
        const double factor = scale && scale->is_number() ? std::pow(10.0, scale->get<double>()) : 1.0;
        // Results that overflow or are NaN are dropped, which also keeps the sort below well
        // defined.
        for (const double v : size_key_values(drawing.elements, &format))
            if (std::isfinite(v * factor)) state.size_key_values.push_back(v * factor);
        std::stable_sort(state.size_key_values.begin(), state.size_key_values.end());
    }
    // Bar Mekko series begin at the third row, in line with their `series_indices`, which begin at
    // 1.
    state.series_value_rows = series_value_rows(rows, type == "barMekko" ? 2 : 1);
}

}  // namespace

ChartMenuState build_menu_state(const Json& document, const chart::ChartDrawing& drawing) {
    ChartMenuState state;
    const std::string_view type = chart_type_of(document);
    // The key is tested before it is read because a const Json object must not be indexed with a
    // missing key. Without it `rows` is empty, a case the counts below allow for.
    const std::vector<Json> rows = array_rows(document.is_object() && document.contains("seriesData") ? document["seriesData"] : Json());
    // The first row and the first cell of each row are headings: four rows with six cells in the
    // first mean three series and five categories. The empty tests keep the unsigned subtractions
    // from wrapping round to huge counts.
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
                // A boolean stored for a single gridline beats the side's own `visible` flag;
                // anything else falls back to that flag, which itself counts as off unless it is
                // `true`.
                const Json* own = json_member(json_member(json_member(grid, "overrides"), k), "visible");
                if (own && own->is_boolean() ? own->get<bool>() : by_default) ++shown;
            }
            tally.gridlines_mostly_hidden = mostly_hidden(keys.size(), shown);
        } else {
            // An axis without gridline settings shows none of them.
            tally.gridlines_mostly_hidden = mostly_hidden(keys.size(), 0);
        }
        tally.label_count = labels.size();
        std::uint64_t visible = 0;
        for (const chart::DrawElement* l : labels) visible += l->visible ? 1 : 0;
        // A side without labels is reported as not mostly hidden, whatever `mostly_hidden` would
        // say about zero of zero.
        tally.labels_mostly_hidden = !labels.empty() && mostly_hidden(labels.size(), visible);
        state.axes[std::string(side)] = tally;
    }

    std::vector<std::uint32_t> bars;
    for (std::uint64_t s : bar_series_indices(document, 0, series)) bars.push_back(std::uint32_t(s));
    {
        std::uint64_t count = 0, shown = 0;
        for (std::uint64_t c = 0; c < categories; ++c) {
            // Clustered bars have a total label per bar, other charts one per category. With four
            // categories and three bar series that makes 12 labels against 4.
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
        // Each series gets an entry, under its index as text, because the marker section and the
        // data-label tally look kinds up by that text. This has to happen before
        // `data_label_tally` runs.
        for (std::uint32_t s = 0; s < series; ++s) kinds[std::to_string(s)] = is_line_series(document, s) ? "line" : "bar";
        state.combo_series_kinds = std::move(kinds);
    }
    // The second row of a bar Mekko table is not counted as a series here. Four rows give a
    // `series_count` of 2 with the indices 1 and 2, so the indices do not start at 0.
    if (type == "barMekko") {
        state.series_count = rows.size() >= 2 ? rows.size() - 2 : 0;
        state.series_indices.clear();
        for (std::uint32_t s = 1; s < series; ++s) state.series_indices.push_back(s);
    }
    // Scatter and bubble tables are counted whole, with no heading row or cell taken off, and they
    // have no categories. The locals `series` and `categories` keep their earlier values.
    if (type == "scatter" || type == "bubble") {
        state.column_count = rows.empty() ? 0 : rows[0].size();
        state.series_count = rows.size();
        state.category_count = 0;
    }
    if (type == "barMekko") {
        // Columns left to right by the start of their extent on the layout.
        if (auto mekko = cached_chart_layout(document))
            if (auto widths = chart::mekko_column_widths(mekko->context.model)) {
                // Sorting pairs of start and index yields the indices from left to right: starts
                // of 40, 0 and 15 give the order 1, 2, 0. The sort is stable, so columns with
                // equal starts stay in table order.
                std::vector<std::pair<double, std::uint32_t>> order;
                for (std::uint32_t c = 0; c < widths->size(); ++c) order.emplace_back((*widths)[c].start, c);
                std::stable_sort(order.begin(), order.end(),
                                 [](const auto& a, const auto& b) { return std::isless(a.first, b.first); });
                for (const auto& [start, c] : order) state.mekko_column_order.push_back(c);
            }
    }
    if (type == "barMekko" && state.mekko_column_order.empty()) {
        // Without a layout: the columns as drawn, left to right.
        std::map<std::uint32_t, double> left;
        // A column is drawn as several segments, so the smallest x among them is taken as its left
        // edge. A column with no drawn segment does not appear in this order.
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

    // One entry stored as `false` settles the answer, so the search stops there.
    if (const Json* items = json_member(json_member(&document, "legend"), "itemVisibility"); items && items->is_object())
        for (const auto& [key, value] : items->items())
            if (value.is_boolean() && !value.get<bool>()) {
                state.legend_has_hidden_item = true;
                break;
            }
    state.has_data_rows = rows.size() >= 2;
    // This depends on `series_count`, `column_count` and `combo_series_kinds` having their final
    // values. For scatter and bubble charts the result is replaced further down.
    state.data_labels = data_label_tally(document, state);
    std::shared_ptr<const chart::ChartLayout> layout;
    // Pies and donuts have no value axis, so no layout is requested and the scale fields below
    // keep their defaults.
    if (type != "pie" && type != "donut") layout = cached_chart_layout(document);
    if (layout) {
        for (const chart::TickPixel& t : layout->value_scale.ticks()) state.value_tick_values.push_back(t.value);
        // The top side is left out because `laid_out_value_tick_step` has no step for it in either
        // orientation.
        for (const std::string_view side : {"left", "right", "bottom"})
            if (const auto step = laid_out_value_tick_step(*layout, side))
                state.value_tick_steps[std::string(side)] = *step;
        // The domain is set only when both ends are finite, so a reader never gets an infinite or
        // NaN end from it.
        if (std::isfinite(layout->value_scale.min) && std::isfinite(layout->value_scale.max))
            state.value_domain = std::pair{layout->value_scale.min, layout->value_scale.max};
        state.stack_values = menu_state_stack_values(layout->context.model);
        state.break_anchors = chart::segment_edge_values(layout->context.model);
    }
    // The first and last value the value-axis labels show, else the laid-out
    // scale's ends.
    if (const std::vector<double> values = value_axis_label_values(drawing.elements); !values.empty())
        state.value_bounds = std::pair{values.front(), values.back()};
    else if (layout)
        state.value_bounds = std::pair{layout->value_scale.min, layout->value_scale.max};
    if (type == "pie" || type == "donut") {
        // A shown series label weighs 2, else a shown slice label 1.
        const Json* series_labels = json_member(&document, "seriesLabels");
        const Json* fallback = json_member(series_labels, "visible");
        const bool by_default = fallback && fallback->is_boolean() && fallback->get<bool>();
        const Json* overrides = json_member(series_labels, "overrides");
        std::uint64_t shown = 0;
        if (rows.size() >= 2)
            for (std::uint64_t s = 0; s < series; ++s) {
                const Json* own = json_member(json_member(overrides, std::to_string(s)), "visible");
                // Each series can reach 2, which is why the total is twice the series count. With
                // three series, one showing its series label, one only its slice label and one
                // nothing, 3 of 6 are shown.
                if (own && own->is_boolean() ? own->get<bool>() : by_default)
                    shown += 2;
                else if (data_label_visible_at(document, nullptr, "0", std::to_string(s)))
                    shown += 1;
            }
        state.series_labels = LabelTally{2 * series, rows.size() >= 2 && mostly_hidden(2 * series, shown)};
    }
    if (type == "scatter" || type == "bubble") {
        // The points' labels, as many as the drawing shows; the size key
        // means something when the points' sizes differ.
        const chart::ScatterData points = chart::read_scatter_series(document);
        std::uint64_t drawn = 0;
        for (const chart::DrawElement& e : drawing.elements) drawn += e.kind == chart::ElementKind::DataLabel ? 1 : 0;
        const std::uint64_t count = points.points.size();
        // Replaces the tally made earlier, which counted table cells instead of points. The drawn
        // number is capped at the point count so that the shown part never exceeds the total;
        // without points the result is not mostly hidden.
        state.data_labels = LabelTally{count, count > 0 && mostly_hidden(count, std::min(drawn, count))};
        state.has_size_key = points.sizes_vary;
        const Json* visible = json_member(json_member(&document, "sizeKey"), "visible");
        // The size key counts as visible only with a stored `true` and sizes that differ; the
        // setting alone is not enough.
        state.size_key_visible = points.sizes_vary && visible && visible->is_boolean() && visible->get<bool>();
    }
    for (std::string_view side : {"right", "left", "top", "bottom"}) {
        const Json* axis = json_member(json_member(&document, "axes"), side);
        const Json* id = json_member(axis, "id");
        // The search ends at the first side with the secondary id, trying right before left, top
        // and bottom.
        if (!id || !id->is_string() || *id != "secondaryRange") continue;
        const Json* bound = json_member(axis, "boundSeries");
        if (bound && bound->is_array()) state.secondary_axis_series = array_rows(*bound);
        break;
    }
    state.font_families = strings_from_strs(
        {"Arial", "Calibri", "Courier New", "Helvetica", "Tahoma", "Times New Roman", "Trebuchet MS", "Verdana"});
    // The system clock counts from the start of 1970 in UTC, so `today` is the UTC date at the
    // moment the state is built, not the local one.
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    state.today = utc_date_text(now.count());
    state.text_styles = title_text_styles(document);
    fill_toolbar_facts(state, document, drawing, rows, type);
    return state;
}

std::optional<double> laid_out_value_tick_step(const chart::ChartLayout& layout, std::string_view side) {
    // The scales the labels beside an upright plot show, as the drawing
    // picks them by the axes' ids; under a plot on its side the primary
    // scale, where the bottom axis draws values.
    const chart::ChartModel& model = layout.context.model;
    // On its side, the plot has a step only for the bottom, and only when that axis draws values;
    // asking for left, right or top gives none.
    if (model.horizontal) {
        if (side == "bottom" && chart::bottom_axis_labels(model) == chart::AxisLabelsDrawn::Values)
            return layout.value_scale.step;
        return std::nullopt;
    }
    if (side != "left" && side != "right") return std::nullopt;
    const chart::ValueAxisScale scale =
        side == "left" ? chart::left_value_axis_scale(model) : chart::right_value_axis_scale(model);
    if (scale == chart::ValueAxisScale::Primary) return layout.value_scale.step;
    // An axis may be tied to the secondary scale while the layout has none; it then has no step,
    // and the primary one is not used in its place.
    if (scale == chart::ValueAxisScale::Secondary && layout.secondary_scale) return layout.secondary_scale->step;
    return std::nullopt;
}

std::string gridline_override_key(const Json& document, std::string_view side, double value,
                                  std::optional<double> tick_step) {
    // The table is null when the side has no stored overrides, and it is handed on like that.
    const Json* table = json_member(json_member(json_member(json_member(&document, "axes"), side), "gridlines"),
                                    "overrides");
    return axis_override_key(table, value, tick_step);
}

std::optional<double> value_tick_step(const ChartMenuState& state, std::string_view side) {
    // Only sides that had a step when the state was built are in the map. None therefore covers a
    // missing layout as well as a side without values.
    if (const auto it = state.value_tick_steps.find(side); it != state.value_tick_steps.end()) return it->second;
    return std::nullopt;
}

}  // namespace kg::addin::menu
