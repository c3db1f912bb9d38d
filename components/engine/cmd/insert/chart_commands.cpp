// The chart commands of the Insert tab and of the chart's own menu: a chart
// made from a range (series cut along rows or columns, the kind from the
// type words, a title from the one series' header), the recommended types
// for a range, the chart's properties, the row/column switch and deletion.
// A chart holds reference texts only, never a copy of the data.
#include <algorithm>
#include <cmath>

#include "base/unicode_text.h"
#include "components/calc/eval/evaluator.h"
#include "components/engine/cmd/insert/insert_commands.h"
#include "components/engine/cmd/support/charts/chart_series.h"
#include "components/engine/cmd/support/edits/object_lists.h"
#include "components/engine/cmd/support/geometry/print_geometry.h"
#include "components/engine/cmd/support/names/name_text.h"
#include "components/model/formula/expr.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Builds charts from cell ranges and changes or removes them, each edit inside
// run_edit_transaction. Arguments are first resolved to areas, a sheet and a kind, then series are
// cut from the cells and the finished chart is appended to the sheet's list. Both insert commands
// share read_insert_chart_args, where the type `auto` takes the first recommendation. A chart
// keeps its source text and by_rows, which the row and column switch reads to cut the same cells
// the other way. Commands on an existing chart find its sheet and list index before the edit
// starts.
constexpr const char* kNoSuchChart = "no such chart";

// The type and subtype are the same words chart_kind_from_type takes, so an entry can be fed
// straight back into an insert.
struct Recommendation {
    const char* type;
    const char* subtype;
    const char* label;
};
constexpr Recommendation kScatter{"scatter", "", "Scatter"};
constexpr Recommendation kLineMarkers{"line", "markers", "Line with Markers"};
constexpr Recommendation kColumn{"column", "", "Clustered Column"};
constexpr Recommendation kBar{"bar", "", "Clustered Bar"};
constexpr Recommendation kPie{"pie", "", "Pie"};
constexpr Recommendation kDoughnut{"doughnut", "", "Doughnut"};
constexpr Recommendation kLine{"line", "", "Line"};
constexpr Recommendation kArea{"area", "", "Area"};
constexpr Recommendation kStackedColumn{"column", "stacked", "Stacked Column"};
constexpr Recommendation kStackedBar{"bar", "stacked", "Stacked Bar"};

bool too_many_cells(const RangeRef& r) { return r.row_count() * r.col_count() > kMaxChartCells; }

// A range has to be at least two columns wider than it is tall to run along rows: 3 rows by 5
// columns gives 5 > 4 and runs along rows, 3 by 4 gives 4 > 4 and runs down columns.
bool series_run_along_rows(const RangeRef& r) { return r.col_count() > r.row_count() + 1; }

// The target sheet's index, checked against the active workbook.
kg::Result<std::uint32_t, CmdError> chart_sheet_index(const Engine& engine, const kg::Json& args) {
    auto index = arg_sheet_index(engine, args);
    if (!index.ok()) return index.error();
    const OpenWorkbook* doc = engine.active_document();
    // Callers dereference the active document and index its sheets right after this returns,
    // relying on these two checks.
    if (doc == nullptr) return CmdError::no_workbook();
    if (*index >= doc->workbook->sheet_count()) return CmdError::no_such_sheet();
    return *index;
}

// Gives the rectangle when the text is one bare reference. Text that does not parse, or that
// parses to something else such as a literal or a call, gives nullopt, and the caller skips that
// series.
std::optional<RangeRef> plain_range_of(std::string_view text) {
    auto parsed = parse_formula(text, false);
    if (!parsed.ok()) return std::nullopt;
    const Reference* ref = parsed->get_if<Reference>();
    if (ref == nullptr) return std::nullopt;
    return reference_rect(*ref);
}

// The order of each returned list matters: read_insert_chart_args takes the front entry for type
// `auto`. The choice rests on the number of series, the points of the first one, and whether a
// negative number occurs.
kg::Result<std::vector<Recommendation>, CmdError> chart_recommendations(const Engine& engine, const kg::Json& args) {
    auto range = chart_source_range(engine, args);
    if (!range.ok()) return range.error();
    if (too_many_cells(*range)) return CmdError::invalid_params("insert.chart", "range too large for a chart");
    auto sheet_index = chart_sheet_index(engine, args);
    if (!sheet_index.ok()) return sheet_index.error();
    const Sheet& sheet = engine.active_document()->workbook->sheet(*sheet_index);
    const bool by_rows = series_run_along_rows(*range);
    const std::vector<Series> series = build_chart_series(sheet, *range, by_rows);
    const std::size_t n = series.size();
    std::uint64_t points = 0;
    bool first = true, all_non_negative = true;
    std::vector<RangeRef> value_ranges;
    for (const Series& s : series) {
        const auto values = plain_range_of(s.values);
        if (!values) continue;
        // The point count comes from the first series whose values are a plain range; later series
        // add to value_ranges but do not change it.
        if (first) points = values->row_count() * values->col_count();
        first = false;
        value_ranges.push_back(*values);
        const auto keep = [&](const Value& v) {
            // Text, errors and blanks leave the flag alone, so a single negative number is what
            // rules out the pie types.
            if (v.is_number()) all_non_negative = all_non_negative && v.as_number() >= 0;
        };
        sheet.cells.for_each_in_range(*values, [&](std::uint32_t r, std::uint32_t c, const Cell&) {
            keep(cell_value_at(sheet, r, c));
            return true;
        });
        // Spilled values have no stored cell of their own.
        for (auto it = sheet.spilled.lower_bound(values->start); it != sheet.spilled.end() && it->first.row <= values->end.row; ++it) {
            // The walk above stops by row, so cells of those rows outside the range's columns turn
            // up too and contains() drops them. A spilled cell that also has a stored cell was
            // already seen in the first pass.
            if (values->contains(it->first) && sheet.cells.get(it->first.row, it->first.col) == nullptr) keep(it->second);
        }
    }
    if (!ranges_hold_number(sheet, value_ranges)) return CmdError::msg("Select data for the chart first.");
    // Two columns with no category column may be x and y pairs, so scatter leads. Testing n == 2
    // first also keeps front() away from an empty list.
    if (!by_rows && n == 2 && !series.front().categories) return std::vector{kScatter, kLineMarkers, kColumn};
    // Twelve points still get columns first; from thirteen on, a line leads.
    if (n == 1 && points > 12) return std::vector{kLine, kColumn, kArea};
    if (n == 1) {
        std::vector<Recommendation> out{kColumn, kBar};
        // Slices show shares of a whole, so the pie types need at least two points and no negative
        // value.
        if (points >= 2 && all_non_negative) {
            out.push_back(kPie);
            out.push_back(kDoughnut);
        }
        out.push_back(kLineMarkers);
        return out;
    }
    if (points > 12) return std::vector{kLine, kColumn, kArea, kStackedColumn};
    return std::vector{kColumn, kBar, kStackedColumn, kLineMarkers, kStackedBar};
}

std::optional<std::string> default_chart_title(std::optional<std::string_view> title, const std::vector<Series>& series,
                                               const Workbook& wb, std::uint32_t sheet, CellRef at) {
    // A given title wins. Otherwise the number of series decides: two or more, or none at all, get
    // the placeholder, and a lone series without a name gets no title.
    if (title) return opt_str_to_owned(title);
    if (series.size() != 1) return "Chart Title";
    if (!series.front().name) return std::nullopt;
    // The name of a series is formula text, usually a reference to its header, so it is evaluated
    // and its display text becomes the title. That title is fixed text from then on and does not
    // follow the header cell.
    return value_display_text(evaluate_formula_text_at(wb, sheet, at.row, at.col, *series.front().name));
}

// Keeps a size between 20 and 10,000: 5 becomes 20 and 20,000 becomes 10,000.
float clamped_size(double v) { return static_cast<float>(std::clamp(v, 20.0, 10'000.0)); }

// "title" as chart.set reads it: a text sets, any other value removes.
void apply_title_key(const kg::Json& args, const char* key, std::optional<std::string>& field) {
    // A missing key differs from null: missing keeps the title, null removes it.
    if (!args.contains(key)) return;
    const kg::Json& v = args.at(key);
    if (v.is_string()) field = v.get<std::string>();
    else field.reset();
}

// The range a chart's series span, when they all name one sheet.
std::optional<std::pair<std::string, bool>> infer_chart_source(const std::vector<Series>& series) {
    // Works back from the series' reference texts to one bounding range, for a chart that has no
    // stored source. The result is the sheet-qualified address and whether the series run along
    // rows; one text that is not a reference to a single named sheet makes the whole attempt fail.
    if (series.empty()) return std::nullopt;
    std::optional<std::string> sheet_name;
    std::optional<RangeRef> box;
    bool by_rows = true;
    for (const Series& s : series) {
        std::vector<const std::string*> texts{&s.values};
        if (s.categories) texts.push_back(&*s.categories);
        if (s.name) texts.push_back(&*s.name);
        for (const std::string* text : texts) {
            auto parsed = parse_formula(*text, false);
            if (!parsed.ok()) return std::nullopt;
            const Reference* ref = parsed->get_if<Reference>();
            if (ref == nullptr) return std::nullopt;
            const SheetSingle* named = ref->sheet.get_if<SheetSingle>();
            if (named == nullptr) return std::nullopt;
            // The first reference fixes the sheet and the rest must match it, ignoring ASCII case.
            if (!sheet_name) sheet_name = named->name;
            else if (!kg::ascii_iequals(*sheet_name, named->name)) return std::nullopt;
            const RangeRef r = reference_rect(*ref);
            // Comparing addresses picks out the values among the collected texts, since names and
            // categories say nothing about direction. One series that is not a single row at least
            // two cells wide turns by_rows off for the chart, so single-cell values count as
            // columns.
            if (text == &s.values) by_rows = by_rows && r.row_count() == 1 && r.col_count() >= 2;
            if (!box) {
                box = r;
            } else {
                // The box grows to cover each reference. Values B2:B5 and C2:C5 with names B1 and
                // C1 and categories A2:A5 end as A1:C5, the table the chart was cut from.
                box->start = {std::min(box->start.row, r.start.row), std::min(box->start.col, r.start.col)};
                box->end = {std::max(box->end.row, r.end.row), std::max(box->end.col, r.end.col)};
            }
        }
    }
    // Both optionals are set here: the list is not empty and each series contributes at least its
    // values text.
    return std::pair{quote_sheet_name(*sheet_name) + "!" + range_ref_to_a1(*box), by_rows};
}

// The areas a new chart is made from: the comma-separated areas of the
// `range` argument, or the selection's areas when it has several; otherwise
// the one range of chart_source_range.
kg::Result<std::vector<RangeRef>, CmdError> chart_source_areas(const Engine& engine, const kg::Json& args) {
    if (args.is_object() && args.contains("range") && args.at("range").is_string()) {
        auto areas = arg_ranges(engine, args);
        if (!areas.ok()) return areas.error();
        // A single area falls through to chart_source_range below, so it is treated the same as a
        // range given to the recommendations.
        if (areas->size() > 1) return std::move(*areas);
    } else if (!(args.is_object() && args.contains("range"))) {
        const OpenWorkbook* doc = engine.active_document();
        // The selection counts only when there is no `range` argument at all; a `range` that is
        // not a string goes to chart_source_range instead.
        if (doc != nullptr && doc->selection.ranges.size() > 1) return doc->selection.ranges;
    }
    auto range = chart_source_range(engine, args);
    if (!range.ok()) return range.error();
    return std::vector<RangeRef>{*range};
}

// Joins the areas as in "A1:A5,C1:C5". The text serves in refusals and also as the address part of
// a chart's source, which the row and column switch splits at the commas again, so both sides must
// keep the same separator.
std::string areas_text(const std::vector<RangeRef>& areas) {
    std::string out;
    for (const RangeRef& a : areas) out += (out.empty() ? "" : ",") + range_ref_to_a1(a);
    return out;
}

// Several areas as one table. Areas over the same rows stand side by side as
// its columns, areas over the same columns one under the other as its rows,
// in the order given; their cells are copied into a scratch sheet where they
// touch, the series are cut there as for one range, and each reference is
// put back on the areas. A series, a name or a category range that would
// reach over two areas has no single reference: refused, as are areas that
// share neither their rows nor their columns.
struct AreaTable {
    std::vector<Series> series;
    // The direction that was really used, whether the caller asked for it or the table's shape
    // decided it.
    bool by_rows = false;
};

kg::Result<AreaTable, CmdError> area_table_series(std::string_view command, const Sheet& sheet,
                                                  const std::vector<RangeRef>& areas, std::optional<bool> by_rows) {
    const RangeRef& first = areas.front();
    // Areas that share both rows and columns, such as one area given twice, count as side by side,
    // because `stacked` is tried only after this fails.
    const bool side_by_side = std::all_of(areas.begin(), areas.end(), [&](const RangeRef& a) {
        return a.start.row == first.start.row && a.end.row == first.end.row;
    });
    const bool stacked = !side_by_side && std::all_of(areas.begin(), areas.end(), [&](const RangeRef& a) {
        return a.start.col == first.start.col && a.end.col == first.end.col;
    });
    if (!side_by_side && !stacked)
        return CmdError::invalid_params_owned(command, "the areas `" + areas_text(areas) +
                                                           "` share neither their rows nor their columns");
    // Along the stacking direction: each line of the table, the sheet line it
    // stands for and the area it belongs to.
    std::vector<std::uint32_t> line_of, area_of;
    std::uint64_t cells = 0;
    for (std::uint32_t k = 0; k < areas.size(); ++k) {
        const RangeRef& a = areas[k];
        cells += std::uint64_t{a.row_count()} * a.col_count();
        // The running total is tested before the area's lines are added, so an oversized area is
        // refused before the loop below walks it.
        if (cells > kMaxChartCells) return CmdError::invalid_params_owned(command, "range too large for a chart");
        const std::uint32_t from = side_by_side ? a.start.col : a.start.row;
        const std::uint32_t to = side_by_side ? a.end.col : a.end.row;
        // Fills both lists in step. Areas A1:A5 and C1:D5 give the lines A, C, D and the area
        // numbers 0, 1, 1. The end test follows the body so that line `to` is included.
        for (std::uint32_t line = from;; ++line) {
            line_of.push_back(line);
            area_of.push_back(k);
            if (line == to) break;
        }
    }
    const std::uint32_t base = side_by_side ? first.start.col : first.start.row;
    // The joined table starts where the first area starts and takes one line per entry, so three
    // lines from column A end at C. The sum is done in 64 bits, so it cannot wrap before it is
    // compared with the sheet's last line.
    const std::uint64_t last = std::uint64_t{base} + line_of.size() - 1;
    if (last > (side_by_side ? kLastCol : kLastRow))
        return CmdError::invalid_params_owned(command, "the areas `" + areas_text(areas) + "` are too wide for one chart");
    Sheet scratch = new_sheet(sheet.name);
    for (std::size_t i = 0; i < line_of.size(); ++i) {
        const auto table_line = static_cast<std::uint32_t>(base + i);
        const RangeRef& a = areas[area_of[i]];
        const std::uint32_t span_from = side_by_side ? a.start.row : a.start.col;
        const std::uint32_t span_to = side_by_side ? a.end.row : a.end.col;
        for (std::uint32_t across = span_from;; ++across) {
            const std::uint32_t row = side_by_side ? across : line_of[i], col = side_by_side ? line_of[i] : across;
            Value v = cell_value_at(sheet, row, col);
            // A spilled value lives in the sheet's spill map, not in a stored cell, so an empty
            // result is looked up there before it is taken as blank.
            if (v.is_empty()) {
                if (auto spilled = sheet.spilled.find(CellRef{row, col}); spilled != sheet.spilled.end()) v = spilled->second;
            }
            // Blanks are not written, so they stay absent in the scratch sheet as well. The others
            // arrive as bare values with a null formula, and nothing there refers to cells that
            // were not copied.
            if (!v.is_empty()) {
                if (side_by_side) scratch.cells.set(row, table_line, Cell{std::move(v), nullptr, 0});
                else scratch.cells.set(table_line, col, Cell{std::move(v), nullptr, 0});
            }
            if (across == span_to) break;
        }
    }
    RangeRef table = first;
    if (side_by_side) table.end.col = static_cast<std::uint32_t>(last);
    else table.end.row = static_cast<std::uint32_t>(last);
    AreaTable out;
    // A new chart passes no direction and the shape of the joined table decides, not that of the
    // first area. The switch passes the opposite of the current direction.
    out.by_rows = by_rows.value_or(series_run_along_rows(table));
    out.series = build_chart_series(scratch, table, out.by_rows);
    const std::string quoted = quote_sheet_name(sheet.name);
    bool reaches_over = false;
    // Translates a reference on the scratch table back to the real sheet. With areas A1:A5 and
    // C1:C5 the table is A1:B5, so a series at B2:B5 has index 1 on both ends, line_of[1] is C,
    // and the text becomes C2:C5 on the quoted sheet.
    const auto put_back = [&](std::string& text) {
        const std::optional<RangeRef> r = parse_range_ref(split_sheet_qualified_ref(text).second);
        if (!r) return;
        const std::uint32_t a = (side_by_side ? r->start.col : r->start.row) - base;
        const std::uint32_t b = (side_by_side ? r->end.col : r->end.row) - base;
        // Lines within one area are consecutive on the sheet, so when both ends lie in the same
        // area the moved range covers exactly the same cells. Ends in different areas could take
        // in sheet lines between them that belong to neither.
        if (area_of[a] != area_of[b]) {
            reaches_over = true;
            return;
        }
        RangeRef moved = *r;
        if (side_by_side) moved.start.col = line_of[a], moved.end.col = line_of[b];
        else moved.start.row = line_of[a], moved.end.row = line_of[b];
        // A single cell is written without a colon.
        text = moved.start == moved.end ? quoted + "!" + cell_to_absolute_a1(moved.start.row, moved.start.col)
                                        : series_range_text(quoted, moved);
    };
    for (Series& s : out.series) {
        put_back(s.values);
        if (s.name) put_back(*s.name);
        if (s.categories) put_back(*s.categories);
    }
    // Checked once after the loop, because the lambda can only raise the flag. The partly
    // translated series are dropped with the error.
    if (reaches_over)
        return CmdError::invalid_params_owned(command, "a series of the areas `" + areas_text(areas) +
                                                           "` would reach over two of them");
    return out;
}

}  // namespace

// Does everything for a new chart short of storing it: the engine is const here, so a refusal at
// any step leaves the workbook as it was.
kg::Result<std::pair<std::uint32_t, Chart>, CmdError> read_insert_chart_args(const Engine& engine, const kg::Json& args) {
    auto areas = chart_source_areas(engine, args);
    if (!areas.ok()) return areas.error();
    // Points into `areas`, which must stay unchanged for as long as this is used.
    const RangeRef* range = &areas->front();
    // With several areas this covers the first one, and area_table_series checks the sum of them.
    if (too_many_cells(*range)) return CmdError::invalid_params("insert.chart", "range too large for a chart");
    std::string type(arg_str(args, "type").value_or("column"));
    std::string subtype(arg_str(args, "subtype").value_or(""));
    if (type == "auto") {
        auto recommended = chart_recommendations(engine, args);
        if (!recommended.ok()) return recommended.error();
        type = recommended->front().type;
        subtype = recommended->front().subtype;
    }
    // Has to come before the active document is dereferenced, since this call is what checks that
    // there is one.
    auto sheet_index = chart_sheet_index(engine, args);
    if (!sheet_index.ok()) return sheet_index.error();
    const Workbook& wb = *engine.active_document()->workbook;
    const Sheet& sheet = wb.sheet(*sheet_index);
    bool by_rows = series_run_along_rows(*range);
    Chart chart;
    chart.kind = chart_kind_from_type(type, subtype);
    if (areas->size() > 1) {
        auto table = area_table_series("insert.chart", sheet, *areas, std::nullopt);
        if (!table.ok()) return table.error();
        // Replaces the guess made from the first area by the direction of the joined table, so
        // that the stored by_rows agrees with the series.
        by_rows = table->by_rows;
        chart.series = std::move(table->series);
    } else {
        chart.series = build_chart_series(sheet, *range, by_rows);
    }
    // Runs before the title is chosen, as default_chart_title counts and reads the series as this
    // call leaves them.
    scatter_first_series_as_x(chart.kind, chart.series);
    chart.id = next_drawing_object_id(wb);
    auto at = arg_cell_ref(engine, args, "at", *sheet_index);
    if (!at.ok()) return at.error();
    std::uint32_t right = 0;
    for (const RangeRef& a : *areas) right = std::max(right, a.end.col);
    // Without `at`, the chart starts level with the first area and leaves one column free after
    // the rightmost one: areas A1:B5 and D1:D5 put it at F1. The column is capped so that data
    // near the sheet's edge still gives a valid cell.
    const CellRef anchor_cell = at->value_or(CellRef{range->start.row, std::min(right + 2, kLastCol)});
    chart.title = default_chart_title(arg_str(args, "title"), chart.series, wb, *sheet_index, anchor_cell);
    chart.anchor.cell = anchor_cell;
    chart.anchor.width = static_cast<float>(arg_f64(args, "width").value_or(480));
    chart.anchor.height = static_cast<float>(arg_f64(args, "height").value_or(288));
    chart.anchor.mode = arg_anchor_mode(args).value_or(AnchorMode::MoveAndSize);
    // Lists all the areas, since the switch cuts the series anew from this text.
    chart.source = quote_sheet_name(sheet.name) + "!" + areas_text(*areas);
    apply_new_chart_look(chart);
    // The source text does not tell the direction, so it is kept beside it for the switch to
    // invert.
    chart.by_rows = by_rows;
    return std::pair{*sheet_index, std::move(chart)};
}

CmdResult cmd_insert_chart(Engine& engine, kg::Json args) {
    auto read = read_insert_chart_args(engine, args);
    if (!read.ok()) return read.error();
    const std::uint32_t sheet_index = read->first;
    auto& chart = read->second;
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return sheet.error();
        (*sheet)->charts.push_back(chart);
        // The list took a copy, so the chart read above still holds the id to return.
        return kg::Json{{"chart", chart.id}};
    });
}

CmdResult cmd_insert_recommended_charts(Engine& engine, kg::Json args) {
    // A type given by the caller is kept; otherwise `auto` makes the reader take the first
    // recommendation.
    CmdResult done = args.is_object() && args.contains("type") ? cmd_insert_chart(engine, std::move(args))
                                                                : cmd_insert_chart(engine, args_with_key(args, "type", "auto"));
    // The chart reader's refusals name insert.chart; the user ran this one.
    if (!done.ok() && done.error().kind == CmdErrorKind::InvalidParams && done.error().subject == "insert.chart") {
        CmdError renamed = std::move(done).error();
        renamed.subject = "insert.recommendedCharts";
        return renamed;
    }
    return done;
}

kg::Json chart_recommendations_to_json(std::span<const ChartRecommendationText> entries) {
    kg::Json out = kg::Json::array();
    for (const ChartRecommendationText& e : entries) {
        out.push_back({{"type", std::string(e.type)}, {"subtype", std::string(e.subtype)}, {"label", std::string(e.label)}});
    }
    return out;
}

CmdResult cmd_insert_chart_recommendations(Engine& engine, kg::Json args) {
    auto list = chart_recommendations(engine, args);
    if (!list.ok()) return list.error();
    std::vector<ChartRecommendationText> texts;
    // Reduces each entry to its three texts so that chart_recommendations_to_json can write them.
    for (const Recommendation& r : *list) texts.push_back({r.type, r.subtype, r.label});
    return chart_recommendations_to_json(texts);
}

CmdResult cmd_chart_set(Engine& engine, kg::Json args) {
    auto target = find_sheet_chart(engine, args, kNoSuchChart);
    if (!target.ok()) return target.error();
    const auto [sheet_index, chart_index] = *target;
    auto at = arg_cell_ref(engine, args, "at", sheet_index);
    if (!at.ok()) return at.error();
    // The init captures turn the structured bindings into ordinary variables, as some compilers
    // refuse to capture bindings directly.
    return run_edit_transaction(engine, [&, sheet_index = sheet_index, chart_index = chart_index](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return sheet.error();
        if (!args.is_object()) return kg::Json();
        Chart& chart = (*sheet)->charts[chart_index];
        // The subtype is read together with the type: a new type without a subtype falls back to
        // the plain form, and a subtype alone changes nothing.
        if (const auto type = arg_str(args, "type")) chart.kind = chart_kind_from_type(*type, arg_str(args, "subtype").value_or(""));
        apply_title_key(args, "title", chart.title);
        if (const auto legend = arg_str(args, "legend")) {
            // A word other than the four tested here puts the legend at the bottom.
            chart.legend = *legend == "none"    ? LegendPosition::None
                           : *legend == "top"   ? LegendPosition::Top
                           : *legend == "left"  ? LegendPosition::Left
                           : *legend == "right" ? LegendPosition::Right
                                                : LegendPosition::Bottom;
        }
        if (const auto labels = arg_bool(args, "dataLabels")) chart.data_labels = *labels;
        if (const auto grid = arg_bool(args, "gridlines")) chart.gridlines = *grid;
        // Out-of-range styles are pulled to the nearest end: 0 becomes 1 and 99 becomes 16.
        if (const auto style = arg_u32(args, "style")) chart.style = std::clamp<std::uint32_t>(*style, 1, 16);
        apply_title_key(args, "xTitle", chart.x_title);
        apply_title_key(args, "yTitle", chart.y_title);
        // The outer result was checked before the edit; the inner optional is empty when no `at`
        // was given, and the chart then stays in place.
        if (*at) chart.anchor.cell = **at;
        if (const auto w = arg_f64(args, "width")) chart.anchor.width = clamped_size(*w);
        if (const auto h = arg_f64(args, "height")) chart.anchor.height = clamped_size(*h);
        if (const auto dx = arg_f64(args, "dx")) chart.anchor.dx = static_cast<float>(*dx);
        if (const auto dy = arg_f64(args, "dy")) chart.anchor.dy = static_cast<float>(*dy);
        return kg::Json();
    });
}

CmdResult cmd_chart_switch_row_column(Engine& engine, kg::Json args) {
    auto target = find_sheet_chart(engine, args, kNoSuchChart);
    if (!target.ok()) return target.error();
    const auto [sheet_index, chart_index] = *target;
    return run_edit_transaction(engine, [&, sheet_index = sheet_index, chart_index = chart_index](EditContext& ctx) -> CmdResult {
        const Chart& current = ctx.workbook.sheet(sheet_index).charts[chart_index];
        std::optional<std::pair<std::string, bool>> source;
        // The stored source is preferred, and the series are consulted only without one. The pair
        // holds its own copy of the text, so it stays valid while the chart is changed below.
        if (current.source) source = std::pair{*current.source, current.by_rows};
        else source = infer_chart_source(current.series);
        // With no source to cut from, the command succeeds and leaves the chart as it is.
        if (!source) return kg::Json();
        const auto [sheet_part, address] = split_sheet_qualified_ref(source->first);
        std::uint32_t source_sheet = sheet_index;
        // The data may lie on another sheet than the chart, so the series are cut from the sheet
        // the source names.
        if (sheet_part) {
            if (const auto found = sheet_index_by_name(ctx.workbook, *sheet_part)) source_sheet = static_cast<std::uint32_t>(*found);
        }
        const Sheet& data_sheet = ctx.workbook.sheet(source_sheet);
        // The comma is sought after the sheet part has been split off, because a quoted sheet name
        // may hold a comma itself.
        if (address.find(',') != std::string_view::npos) {
            // A chart of several areas: cut again across, over the same areas.
            std::vector<RangeRef> areas;
            for (std::string_view rest = address;;) {
                const std::size_t comma = rest.find(',');
                // Without a further comma the count is npos and substr takes the whole rest, so
                // the last area is read by the same line before the loop ends.
                const std::optional<RangeRef> area = parse_range_ref(rest.substr(0, comma));
                if (!area) return kg::Json();
                areas.push_back(*area);
                if (comma == std::string_view::npos) break;
                rest.remove_prefix(comma + 1);
            }
            auto table = area_table_series("chart.switchRowColumn", data_sheet, areas, !source->second);
            // Areas that fit together one way may give series reaching over two of them the other
            // way. The refusal comes before the chart is touched, so its old series and direction
            // remain.
            if (!table.ok()) return table.error();
            auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
            if (!sheet.ok()) return sheet.error();
            Chart& chart = (*sheet)->charts[chart_index];
            chart.by_rows = table->by_rows;
            chart.series = std::move(table->series);
            scatter_first_series_as_x(chart.kind, chart.series);
            return kg::Json();
        }
        auto range = parse_range_ref(address);
        if (!range) return kg::Json();
        if (const auto used = sheet_used_range(data_sheet)) {
            // Cuts a source such as whole columns down to the rows in use, so it is not refused
            // for its size below. The outer max keeps at least one row and one column when the
            // used cells end before the range starts.
            range->end.row = std::max(range->start.row, std::min(range->end.row, used->end.row));
            range->end.col = std::max(range->start.col, std::min(range->end.col, used->end.col));
        }
        if (too_many_cells(*range)) return CmdError::invalid_params("chart.switchRowColumn", "range too large for a chart");
        const bool by_rows = !source->second;
        std::vector<Series> series = build_chart_series(data_sheet, *range, by_rows);
        // The last use of `current`; from here on the chart is reached through the writable sheet.
        const bool had_source = current.source.has_value();
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return sheet.error();
        Chart& chart = (*sheet)->charts[chart_index];
        // An inferred source is stored so that the next switch starts from it and need not infer
        // again from series that now run the other way. The text is the one before clipping, and
        // an existing source is not rewritten.
        if (!had_source) chart.source = source->first;
        chart.by_rows = by_rows;
        chart.series = std::move(series);
        scatter_first_series_as_x(chart.kind, chart.series);
        return kg::Json();
    });
}

CmdResult cmd_chart_delete(Engine& engine, kg::Json args) {
    auto target = find_sheet_chart(engine, args, kNoSuchChart);
    if (!target.ok()) return target.error();
    const auto [sheet_index, chart_index] = *target;
    return run_edit_transaction(engine, [&, sheet_index = sheet_index, chart_index = chart_index](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return sheet.error();
        auto& charts = (*sheet)->charts;
        // Must come before the erase, which would leave chart_index pointing at the next chart or
        // past the end, and so give the wrong id.
        forget_stacking_place(**sheet, {DrawingKind::Chart, charts[chart_index].id});
        charts.erase(charts.begin() + static_cast<std::ptrdiff_t>(chart_index));
        return kg::Json();
    });
}

}  // namespace kg::sheet
