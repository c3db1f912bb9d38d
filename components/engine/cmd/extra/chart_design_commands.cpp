// The chart design and format commands: chart elements (titles, legend,
// labels, gridlines, smoothing, trendlines), quick layouts, colours, the
// chart's data, type and place, and the fill and outline of shapes. None
// changes a cell, so no recalculation follows.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <set>

#include "base/unicode_text.h"
#include "components/engine/cmd/extra/extra_commands.h"
#include "components/engine/cmd/support/charts/chart_series.h"
#include "components/engine/cmd/support/edits/object_lists.h"
#include "components/model/formula/printer.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"

namespace kg::sheet {
namespace {

// Chart commands read their arguments first, then hand a lambda to edit_design_chart, which finds
// the chart and runs the lambda in one edit transaction. Charts and shapes are carried as
// positions found in the active document and looked up again in the transaction's workbook, so
// those positions must stay true in between. chart.move and the shape colouring open their own
// transactions, since they touch two sheets or no chart. chart.changeType is the exception: it
// passes its arguments on to another command.
constexpr const char* kNoChart = "no chart on this sheet";

using ChartEdit = std::function<CmdResult(Chart&)>;

// Runs `edit` on the target chart inside the edit transaction.
CmdResult edit_design_chart(Engine& engine, const kg::Json& args, const ChartEdit& edit) {
    // A chart that can't be found is answered here, before a transaction is opened.
    auto target = find_sheet_chart(engine, args, kNoChart);
    if (!target.ok()) return target.error();
    const auto [sheet_index, chart_index] = *target;
    // The init-captures copy the two structured bindings into ordinary variables, because some
    // compilers refuse to capture a binding directly.
    return run_edit_transaction(engine, [&, sheet_index = sheet_index, chart_index = chart_index](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return sheet.error();
        // The sheet index is checked again but the chart index is not: it relies on the chart list
        // being the one find_sheet_chart searched.
        return edit((*sheet)->charts[chart_index]);
    });
}

// Answers with the chart's id rather than its list position, which chart.move can change.
kg::Json chart_reply(const Chart& chart) { return kg::Json{{"chart", chart.id}}; }

// A value that is not a JSON boolean counts as absent: {"on": 0} with `absent` true still gives
// true.
bool on_flag(const kg::Json& args, const char* key, bool absent) {
    if (!args.is_object() || !args.contains(key) || !args.at(key).is_boolean()) return absent;
    return args.at(key).get<bool>();
}

// Fills a Trendline from the arguments. Numbers out of range are pulled into range or dropped to a
// default; only an unknown `type` is an error.
kg::Result<Trendline, CmdError> read_trendline_args(const kg::Json& args) {
    Trendline t;
    // Missing, negative, infinite and NaN lengths all become 0, while fractions stand: -3 gives 0
    // and 0.5 stays 0.5.
    const auto periods = [&](const char* key) {
        const auto v = arg_f64(args, key);
        return v && std::isfinite(*v) && *v >= 0 ? *v : 0.0;
    };
    t.forward = periods("forward");
    t.backward = periods("backward");
    t.display_equation = on_flag(args, "displayEquation", false);
    t.display_r_squared = on_flag(args, "displayRSquared", false);
    const std::string type(arg_str(args, "type").value_or("linear"));
    if (type == "linear") {
        t.kind = Trendline::Kind::Linear;
    } else if (type == "exponential") {
        t.kind = Trendline::Kind::Exponential;
    } else if (type == "logarithmic") {
        t.kind = Trendline::Kind::Logarithmic;
    } else if (type == "power") {
        t.kind = Trendline::Kind::Power;
    } else if (type == "polynomial") {
        t.kind = Trendline::Kind::Polynomial;
        // Clamped before the cast, so the value always fits the byte: 1 becomes 2, 9 becomes 6,
        // and a missing order is 2.
        t.order = static_cast<std::uint8_t>(std::clamp<std::uint32_t>(arg_u32(args, "order").value_or(2), 2, 6));
    } else if (type == "movingAverage") {
        t.kind = Trendline::Kind::MovingAverage;
        t.period = std::clamp<std::uint32_t>(arg_u32(args, "period").value_or(2), 2, 255);
    } else if (type == "linearForecast") {
        // A forecast is no kind of its own but a linear line that reaches forward. It gets 2
        // periods when `forward` came out as 0, which includes an explicit 0 or a negative value.
        t.kind = Trendline::Kind::Linear;
        if (t.forward == 0) t.forward = 2;
    } else {
        return CmdError::invalid_params_owned("chart.addElement", "unknown trendline type `" + type + "`");
    }
    return t;
}

// Adds one trendline to each chosen series, or clears all the lines of the chosen series when `on`
// is false. Without `series` it works on the whole chart.
CmdResult switch_trendlines(Chart& chart, const kg::Json& args, bool on) {
    const auto only = arg_u32(args, "series");
    // On a chart with no series, any `series` index fails here, even 0.
    if (only && *only >= chart.series.size()) return CmdError::invalid_params("chart.addElement", "no such series");
    std::vector<std::uint32_t> targets;
    for (std::uint32_t i = 0; i < chart.series.size(); ++i) {
        if (!only || *only == i) targets.push_back(i);
    }
    // Clearing comes before the check on chart kinds, so lines can also be removed from a series
    // whose kind takes none.
    if (!on) {
        for (const std::uint32_t i : targets) chart.series[i].trendlines.clear();
        return chart_reply(chart);
    }
    // Parsed before any series is touched, so an unknown type leaves the chart as it was.
    auto line = read_trendline_args(args);
    if (!line.ok()) return line.error();
    targets = trendline_capable_series(chart, std::move(targets));
    // Also reached when the chart has no series at all.
    if (targets.empty()) {
        return CmdError::invalid_params("chart.addElement", "trendlines need a 2-D column, bar, line, area, scatter or bubble series");
    }
    // The line is appended, not replaced: adding twice leaves two trendlines on the series.
    for (const std::uint32_t i : targets) chart.series[i].trendlines.push_back(*line);
    return chart_reply(chart);
}

// Drops every leading equals sign, so "==A1:B2" and "=A1:B2" both give "A1:B2". Spaces are left
// alone, so a caller that allows them must trim first.
std::string trimmed_of_leading_equals(std::string_view text) {
    while (!text.empty() && text.front() == '=') text.remove_prefix(1);
    return std::string(text);
}

// The sheet a "Sheet1!A1:B2" text names (the active sheet without one) and its address.
kg::Result<std::pair<std::uint32_t, std::string>, CmdError> sheet_and_address(const Workbook& wb, std::string_view text) {
    // "Data!A1:B2" splits into the name "Data" and the address "A1:B2"; the address is returned as
    // text and not checked here.
    const auto [sheet_name, address] = split_sheet_qualified_ref(text);
    // The active index is not compared with the sheet count here; callers must do that before they
    // use it.
    std::uint32_t sheet = wb.active_sheet;
    if (sheet_name) {
        const auto found = sheet_index_by_name(wb, *sheet_name);
        if (!found) return CmdError::invalid_params("chart.selectData", "no such sheet");
        sheet = static_cast<std::uint32_t>(*found);
    }
    return std::pair{sheet, std::string(address)};
}

// Gives series `i` its tint: `step` times `i`, less `offset`, held within -800 to 800. With step
// 200 and offset 400, series 0, 2 and 6 get -400, 0 and 800, and later ones stay at 800. Capping
// `i` at 100 keeps the product small, and the clamp makes the cast to 16 bits lossless.
std::int16_t tint_step(std::int64_t step, std::int64_t offset, std::size_t i) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(step * static_cast<std::int64_t>(std::min<std::size_t>(i, 100)) - offset, -800, 800));
}

// Reads the number after "accent", always giving 1 to 6. "3" gives 3 and "9" gives 6, while "",
// "0", "x", "3x" and anything above 255 give 1.
std::uint8_t accent_number(std::string_view rest) {
    // from_chars does not accept a plus sign, so one is removed by hand.
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // Comparing `end` with the end of the text rejects trailing characters, which from_chars would
    // otherwise leave unread without an error.
    if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size() || value > 255 || value == 0) return 1;
    return static_cast<std::uint8_t>(std::min(value, 6u));
}

// Sets one colour of one shape on the active sheet. The member pointer picks which, so fill and
// outline share the lookup and the transaction.
CmdResult colour_shape(Engine& engine, const kg::Json& args, Color Shape::*field) {
    const auto hex = arg_str(args, "color");
    const auto rgb = hex ? parse_hex_color(*hex) : std::nullopt;
    // A missing or unreadable colour is not an error; it puts the shape back to the automatic
    // colour.
    const Color color = rgb ? Color::from_rgb(*rgb) : Color::automatic();
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return CmdError::no_workbook();
    const std::uint32_t sheet_index = doc->workbook->active_sheet;
    const auto& shapes = doc->workbook->sheet(sheet_index).shapes;
    std::optional<std::size_t> index;
    // A given id must match. Only when there is no id does the choice fall to the last shape in
    // the list.
    if (const auto id = arg_u32(args, "id")) {
        for (std::size_t i = 0; i < shapes.size() && !index; ++i) {
            if (shapes[i].id == *id) index = i;
        }
    } else if (!shapes.empty()) {
        index = shapes.size() - 1;
    }
    if (!index) return CmdError::invalid_params("shape", "no such shape");
    // The position was found in the active document's list and is used on the transaction's sheet,
    // so the two lists must match.
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return sheet.error();
        (*sheet)->shapes[*index].*field = color;
        return kg::Json();
    });
}

}  // namespace

// Keeps the indices whose series can carry a trendline. Outside a combo chart the chart's kind
// decides for all of them at once; in a combo each series decides by its own kind.
std::vector<std::uint32_t> trendline_capable_series(const Chart& chart, std::vector<std::uint32_t> indices) {
    if (chart.kind != ChartKind::Combo) {
        if (!kind_takes_trendlines(chart.kind)) indices.clear();
        return indices;
    }
    std::erase_if(indices, [&](std::uint32_t i) {
        // An index past the end is kept, not dropped, so the caller must pass valid ones;
        // switch_trendlines builds its list from the series themselves.
        if (i >= chart.series.size()) return false;
        const std::optional<ChartKind>& own = chart.series[i].kind;
        // In a combo, a series with no kind of its own, or with Combo as its kind, counts as
        // capable.
        return own && *own != ChartKind::Combo && !kind_takes_trendlines(*own);
    });
    return indices;
}

// Switches one element on or off. A missing `element` means the title and a missing `on` means on,
// so a call with no arguments gives the chart a title.
CmdResult cmd_chart_add_element(Engine& engine, kg::Json args) {
    const std::string element(arg_str(args, "element").value_or("title"));
    const bool on = on_flag(args, "on", true);
    const std::string position(arg_str(args, "position").value_or(""));
    return edit_design_chart(engine, args, [&](Chart& chart) -> CmdResult {
        if (element == "title") {
            // Off stores an empty title instead of removing the value. On fills in the placeholder
            // only where there is no text, so an existing title survives.
            if (!on) chart.title = "";
            else if (!chart.title || chart.title->empty()) chart.title = "Chart Title";
        } else if (element == "legend") {
            // `position` matters only here. An unknown or missing one puts the legend at the
            // bottom.
            chart.legend = !on                  ? LegendPosition::None
                           : position == "top"  ? LegendPosition::Top
                           : position == "left" ? LegendPosition::Left
                           : position == "right" ? LegendPosition::Right
                                                 : LegendPosition::Bottom;
        } else if (element == "dataLabels") {
            chart.data_labels = on;
        } else if (element == "gridlines") {
            chart.gridlines = on;
        } else if (element == "axisTitles") {
            // Unlike the chart title, these are removed when off, and an empty text counts as
            // present when on.
            for (std::optional<std::string>* title : {&chart.x_title, &chart.y_title}) {
                if (!on) title->reset();
                else if (!*title) *title = "Axis Title";
            }
        } else if (element == "smooth") {
            for (Series& s : chart.series) s.smooth = on;
        } else if (element == "trendline") {
            return switch_trendlines(chart, args, on);
        } else {
            return CmdError::invalid_params_owned("chart.addElement", "unknown element `" + element + "`");
        }
        return chart_reply(chart);
    });
}

// Applies one of six presets to the legend, data labels, gridlines and axis titles. The chart
// title, series and colours stay as they are.
CmdResult cmd_chart_quick_layout(Engine& engine, kg::Json args) {
    const std::uint32_t layout = arg_u32(args, "layout").value_or(1);
    return edit_design_chart(engine, args, [&](Chart& chart) -> CmdResult {
        struct Layout {
            LegendPosition legend;
            bool labels;
            bool grid;
            bool axis_titles;
        };
        static constexpr Layout kLayouts[] = {
            {LegendPosition::Right, false, true, false}, {LegendPosition::Top, true, false, false},
            {LegendPosition::Bottom, false, true, false}, {LegendPosition::Bottom, true, false, false},
            {LegendPosition::None, false, true, true},    {LegendPosition::Right, false, true, true},
        };
        // Layouts are numbered from 1; 0 or anything above 6 falls back to the first. Layout 5
        // gives no legend, no labels, gridlines and axis titles.
        const Layout& l = kLayouts[layout >= 1 && layout <= 6 ? layout - 1 : 0];
        chart.legend = l.legend;
        chart.data_labels = l.labels;
        chart.gridlines = l.grid;
        // Layouts 1 to 4 discard axis title texts, while 5 and 6 keep a text already there and
        // fill in only a missing one.
        for (std::optional<std::string>* title : {&chart.x_title, &chart.y_title}) {
            if (!l.axis_titles) title->reset();
            else if (!*title) *title = "Axis Title";
        }
        return chart_reply(chart);
    });
}

// Colours the series from an explicit list if it holds at least one usable colour, otherwise from
// the named palette.
CmdResult cmd_chart_change_colors(Engine& engine, kg::Json args) {
    std::vector<std::uint32_t> colors;
    if (args.is_object() && args.contains("colors") && args.at("colors").is_array()) {
        for (const kg::Json& item : args.at("colors")) {
            // Unusable entries are skipped and leave no gap: a list of three with a bad second
            // entry becomes a list of two.
            if (!item.is_string()) continue;
            if (const auto rgb = parse_hex_color(item.get<std::string>())) colors.push_back(*rgb);
        }
    }
    const std::string palette(arg_str(args, "palette").value_or("colorful"));
    return edit_design_chart(engine, args, [&](Chart& chart) -> CmdResult {
        for (std::size_t i = 0; i < chart.series.size(); ++i) {
            std::optional<Color>& color = chart.series[i].color;
            if (!colors.empty()) {
                // The list repeats when there are more series than colours: with two colours the
                // third series gets the first one again.
                color = Color::from_rgb(colors[i % colors.size()]);
            } else if (palette == "monochrome") {
                color = Color::from_theme(4, tint_step(200, 400, i));
            } else if (palette.starts_with("accent")) {
                const std::uint8_t n = accent_number(std::string_view(palette).substr(6));
                // Theme slots for accents start at 4, hence the 3 added: accent1 is slot 4 and
                // accent6 is slot 9.
                color = Color::from_theme(static_cast<std::uint8_t>(n + 3), tint_step(250, 500, i));
            } else {
                // "colorful" and any unknown palette remove the series' own colour.
                color.reset();
            }
        }
        return chart_reply(chart);
    });
}

// Replaces the data range, sets the category range and removes series, in any combination. All
// arguments are resolved to plain values first, so a bad one is refused before the edit begins.
CmdResult cmd_chart_select_data(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    struct NewData {
        std::vector<Series> series;
        std::string source;
        bool by_rows = false;
    };
    std::optional<NewData> data;
    if (const auto range_text = arg_str(args, "range")) {
        auto where = sheet_and_address(wb, trimmed_of_leading_equals(*range_text));
        if (!where.ok()) return where.error();
        const auto range = parse_range_ref(where->second);
        if (!range) return CmdError::invalid_params("chart.selectData", "not a range");
        // Checked before the series are built, so an oversized range is refused without reading
        // its cells.
        if (range->row_count() * range->col_count() > kMaxChartCells) {
            return CmdError::invalid_params("chart.selectData", "range too large for a chart");
        }
        // Covers the case where the text named no sheet and the active index was taken unchecked.
        if (where->first >= wb.sheet_count()) return CmdError::no_workbook();
        const Sheet& sheet = wb.sheet(where->first);
        NewData d;
        // Without `byRows`, series run along rows only if the range is wider than its height plus
        // one. A1:F3 (6 > 4) goes by rows; A1:D3 (4 > 4 is false) and A1:D7 go by columns.
        d.by_rows = arg_bool(args, "byRows").value_or(range->col_count() > range->row_count() + 1);
        d.series = build_chart_series(sheet, *range, d.by_rows);
        d.source = quote_sheet_name(sheet.name) + "!" + range_ref_to_a1(*range);
        data = std::move(d);
    }
    std::optional<std::optional<std::string>> categories;  // outer: given; inner none: clear
    if (const auto text = arg_str(args, "categories")) {
        // Spaces are trimmed before the equals signs, so " =Sheet1!A2:A7" works. A blank text or a
        // lone "=" ends up empty and means clear.
        const std::string cleaned = trimmed_of_leading_equals(kg::trim_unicode_space(*text));
        if (cleaned.empty()) {
            categories.emplace(std::nullopt);
        } else {
            auto where = sheet_and_address(wb, cleaned);
            if (!where.ok()) return where.error();
            const auto range = parse_range_ref(where->second);
            if (!range) return CmdError::invalid_params("chart.selectData", "`categories` is not a range");
            if (where->first >= wb.sheet_count()) return CmdError::no_workbook();
            categories.emplace(series_range_text(quote_sheet_name(wb.sheet(where->first).name), *range));
        }
    }
    // A set drops repeated indices and keeps them sorted, which the removal below depends on.
    std::set<std::uint64_t> removed;
    if (args.is_object() && args.contains("removeSeries") && args.at("removeSeries").is_array()) {
        for (const kg::Json& item : args.at("removeSeries")) {
            // Negative numbers, fractions and non-numbers are ignored, not refused.
            if (item.is_number_unsigned() || (item.is_number_integer() && item.get<std::int64_t>() >= 0)) {
                removed.insert(item.get<std::uint64_t>());
            }
        }
    }
    // A `removeSeries` list with no usable entry counts as missing here.
    if (!data && !categories && removed.empty()) {
        return CmdError::invalid_params("chart.selectData", "missing `range`, `categories` or `removeSeries`");
    }
    // The order matters: new data first, then removals, then categories. Given together with
    // `range`, the removal indices therefore count the new series, and the categories reach only
    // those that remain.
    return edit_design_chart(engine, args, [&](Chart& chart) -> CmdResult {
        if (data) {
            chart.series = data->series;
            scatter_first_series_as_x(chart.kind, chart.series);
            chart.source = data->source;
            chart.by_rows = data->by_rows;
        }
        // Goes from the highest index down, so an erase never shifts one still to come: removing 0
        // and 2 from three series erases 2, then 0, and leaves the middle one.
        for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
            // The last series is never removed: asked to remove 0 and 1 of two, it erases 1 and
            // keeps 0. Indices past the end are skipped.
            if (*it < chart.series.size() && chart.series.size() >= 2) {
                chart.series.erase(chart.series.begin() + static_cast<std::ptrdiff_t>(*it));
            }
        }
        if (categories) {
            for (Series& s : chart.series) s.categories = *categories;
        }
        return chart_reply(chart);
    });
}

// Has no logic of its own: the arguments go unchanged to chart.set, whose result is the answer.
CmdResult cmd_chart_change_type(Engine& engine, kg::Json args) { return execute_command(engine, "chart.set", args); }

// Moves a chart to another sheet, to another cell, or both. The target sheet and cell are resolved
// before the transaction, so a bad name or reference leaves the chart in place.
CmdResult cmd_chart_move(Engine& engine, kg::Json args) {
    auto target = find_sheet_chart(engine, args, kNoChart);
    if (!target.ok()) return target.error();
    const auto [source_sheet, chart_index] = *target;
    std::uint32_t target_sheet = source_sheet;
    if (const auto name = arg_str(args, "sheet")) {
        const auto found = sheet_index_by_name(*engine.active_document()->workbook, *name);
        if (!found) return CmdError::invalid_params("chart.move", "no such sheet");
        target_sheet = static_cast<std::uint32_t>(*found);
    }
    // Resolved against the target sheet, not the one the chart is leaving.
    auto at = arg_cell_ref(engine, args, "at", target_sheet);
    if (!at.ok()) return at.error();
    return run_edit_transaction(engine, [&, source_sheet = source_sheet, chart_index = chart_index](EditContext& ctx) -> CmdResult {
        auto from = sheet_by_index_or_err(ctx.workbook, source_sheet);
        if (!from.ok()) return from.error();
        // Taken out before the erase below, which destroys the list's entry.
        Chart chart = std::move((*from)->charts[chart_index]);
        // On another sheet the chart lies on top of that sheet's objects.
        if (target_sheet != source_sheet) forget_stacking_place(**from, {DrawingKind::Chart, chart.id});
        (*from)->charts.erase((*from)->charts.begin() + static_cast<std::ptrdiff_t>(chart_index));
        // Without `at` the chart keeps its old anchor cell, on the new sheet too.
        if (*at) chart.anchor.cell = **at;
        // The chart is put at the end of the target list even when the sheet is unchanged, so its
        // position may change while its id stays the same.
        auto to = sheet_by_index_or_err(ctx.workbook, target_sheet);
        if (!to.ok()) return to.error();
        (*to)->charts.push_back(std::move(chart));
        return kg::Json();
    });
}

// Colours one series, the first by default. A missing or unreadable colour removes the series' own
// colour.
CmdResult cmd_chart_format_selection(Engine& engine, kg::Json args) {
    const std::uint32_t index = arg_u32(args, "series").value_or(0);
    const auto hex = arg_str(args, "color");
    const auto rgb = hex ? parse_hex_color(*hex) : std::nullopt;
    return edit_design_chart(engine, args, [&](Chart& chart) -> CmdResult {
        // An index past the end changes nothing, and the reply is still the chart's id.
        if (index < chart.series.size()) {
            if (rgb) chart.series[index].color = Color::from_rgb(*rgb);
            else chart.series[index].color.reset();
        }
        return chart_reply(chart);
    });
}

// Serves two targets: `kind` "shape" colours a shape's fill, and anything else, or no kind,
// colours a chart series.
CmdResult cmd_chart_shape_fill(Engine& engine, kg::Json args) {
    if (arg_str(args, "kind") == "shape") return colour_shape(engine, args, &Shape::fill);
    return cmd_chart_format_selection(engine, std::move(args));
}

// Works on shapes only; `kind` is not looked at.
CmdResult cmd_chart_shape_outline(Engine& engine, kg::Json args) { return colour_shape(engine, args, &Shape::line); }

}  // namespace kg::sheet
