// The forecast sheet: a timeline and a values column copied onto a new
// sheet, continued into the future by live FORECAST.ETS formulas (with
// confidence bounds and statistics when asked), in a table with a chart.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "base/float_text.h"
#include "base/unicode_text.h"
#include "components/engine/cmd/forecast/forecast_commands.h"
#include "components/engine/cmd/support/cells/cell_tests.h"
#include "components/engine/cmd/support/cells/region.h"
#include "components/engine/cmd/support/data/data_routines.h"
#include "components/engine/cmd/support/data/table_columns.h"
#include "components/engine/cmd/support/names/default_names.h"
#include "components/model/formula/printer.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/style_derivations.h"
#include "components/model/workbook/sheet_access.h"
#include "components/functions/forecast/timeline.h"

namespace kg::sheet {
namespace {

// Turns a history of timeline and value cells into a new sheet whose future rows are live
// formulas. The command first reads the options, finds the source cells, sorts the history and
// settles the horizon, all against the current workbook, and returns an error at the first thing
// it can't accept. It packs the results into one struct, and a single edit transaction then builds
// the sheet from that struct alone. Two counts steer everything: the history rows, and how many of
// them the formulas learn from. After the edit, the list of per-sheet selections gets an entry for
// the new sheet.
constexpr std::string_view kForecast = "data.forecastSheet";
constexpr std::uint32_t kMaxSeasonality = 8760;
constexpr std::uint32_t kMaxPeriods = 10'000;
// Bounds history rows multiplied by forecast steps, not the cells stored: with 100 rows of
// history, at most 5,000 steps are allowed.
constexpr std::uint64_t kMaxForecastCells = 500'000;

// The defaults are what a call with no options gets. The numeric codes are written into the
// formulas as they stand, so they must keep the meaning the FORECAST.ETS functions give them.
struct ForecastOptions {
    // 1 lets the function detect the season length, 0 means no season, and a larger number is the
    // length itself.
    std::uint32_t seasonality = 1;
    std::uint8_t fill_missing = 1;
    // Empty stands for average, in which case the formulas leave the argument out.
    std::optional<std::uint8_t> aggregation;
    bool confidence_interval = true;
    // Held as a fraction: 90 and "90%" both arrive here as 0.9.
    double confidence = 0.95;
    bool statistics = false;
    bool column_chart = false;
};

struct ForecastPoint {
    double x = 0;
    Value value;  // a Number, or Empty when missing
};

CmdError invalid(std::string message) { return CmdError::invalid_params_owned(kForecast, std::move(message)); }

std::string lowered(std::string_view text) { return ascii_lower(trim_unicode_space(text)); }

// A number, or a text with trailing "%" signs dropped (not scaling it).
kg::Result<std::optional<double>, CmdError> arg_forecast_number(const kg::Json& args, std::string_view key) {
    const std::string bad = "`" + std::string(key) + "` is not a number";
    // Absent, null and blank all give an empty optional rather than an error, so the caller can
    // keep its default.
    if (!args.is_object() || !args.contains(key) || args[key].is_null()) return std::optional<double>{};
    const kg::Json& v = args[key];
    if (v.is_number()) return std::optional<double>{v.get<double>()};
    if (!v.is_string()) return invalid(bad);
    std::string_view text = trim_unicode_space(v.get_ref<const std::string&>());
    if (text.empty()) return std::optional<double>{};
    while (!text.empty() && text.back() == '%') text.remove_suffix(1);
    // Trimmed a second time because dropping the sign can expose a space: "90 %" becomes "90 " and
    // then 90.
    const auto number = kg::parse_float_text(trim_unicode_space(text));
    if (!number) return invalid(bad);
    return std::optional<double>{*number};
}

// Lower-cased and trimmed, so "COLUMN" and " column " choose the same thing. Blank text counts as
// not given.
std::optional<std::string> arg_keyword(const kg::Json& args, std::string_view key) {
    const auto text = arg_str(args, key);
    if (!text) return std::nullopt;
    std::string word = lowered(*text);
    if (word.empty()) return std::nullopt;
    return word;
}

kg::Result<ForecastOptions, CmdError> read_options(const kg::Json& args) {
    ForecastOptions o;
    if (const auto word = arg_keyword(args, "seasonality"); word && *word == "auto") {
        o.seasonality = 1;
    } else {
        auto number = arg_forecast_number(args, "seasonality");
        if (!number.ok()) return std::move(number).error();
        if (*number) {
            const double s = **number;
            // Written as a negated range test so that NaN is refused too. 1 passes and means the
            // same as "auto"; 2.5 fails the whole-number test.
            if (!(s >= 0 && s <= kMaxSeasonality) || s != std::floor(s)) {
                return invalid("`seasonality` is \"auto\", 0 (none) or a season length from 2 to 8,760");
            }
            o.seasonality = static_cast<std::uint32_t>(s);
        }
    }
    if (const auto word = arg_keyword(args, "fillMissing")) {
        if (*word == "interpolate" || *word == "interpolation") o.fill_missing = 1;
        else if (*word == "zero" || *word == "zeros") o.fill_missing = 0;
        else return invalid("`fillMissing` is interpolate or zeros, not `" + *word + "`");
    }
    if (const auto word = arg_keyword(args, "aggregate")) {
        // The second numbers are the aggregation codes of FORECAST.ETS. Average is left out of the
        // list because it is the case where no code is stored.
        static constexpr std::pair<std::string_view, std::uint8_t> kCodes[] = {
            {"count", 2}, {"counta", 3}, {"max", 4}, {"median", 5}, {"min", 6}, {"sum", 7}};
        if (*word != "average") {
            const auto it = std::find_if(std::begin(kCodes), std::end(kCodes), [&](const auto& c) { return c.first == *word; });
            if (it == std::end(kCodes)) return invalid("unknown `aggregate`: `" + *word + "`");
            o.aggregation = it->second;
        }
    }
    // Only a literal false turns the bounds off; any other value leaves them on. With them off,
    // `confidence` isn't read, so a bad level there raises no error.
    o.confidence_interval = !(args.is_object() && args.contains("confidenceInterval") && args["confidenceInterval"] == false);
    if (o.confidence_interval) {
        auto number = arg_forecast_number(args, "confidence");
        if (!number.ok()) return std::move(number).error();
        if (*number) {
            double c = **number;
            // From 1 upwards the number is taken as a percentage: 95 becomes 0.95 and 1 becomes
            // 0.01, while 100 becomes 1 and is refused by the next test.
            if (c >= 1) c /= 100;
            if (!(c > 0 && c < 1)) return invalid("`confidence` is between 0 and 1 (or 0 and 100%)");
            o.confidence = c;
        }
    }
    if (const auto word = arg_keyword(args, "chart")) {
        if (*word == "column") o.column_chart = true;
        else if (*word != "line") return invalid("`chart` is line or column, not `" + *word + "`");
    }
    // The opposite default to the bounds: only a literal true asks for statistics.
    o.statistics = args.is_object() && args.contains("statistics") && args["statistics"] == true;
    return o;
}

// Needs an open document, which the command checks before it gets here.
kg::Result<SheetRange, CmdError> resolve_forecast_range(const Engine& engine, std::string_view text) {
    const Workbook& wb = *engine.active_document()->workbook;
    return parse_range_arg(wb, wb.active_sheet, text, kForecast);
}

// The tolerance is relative but never below 1e-9. Around 45,000, a usual size for a date serial,
// it is 0.000045 of a day, or about four seconds, which absorbs rounding in times of day.
bool near(double a, double b) { return std::fabs(a - b) <= std::max({1.0, std::fabs(a), std::fabs(b)}) * 1e-9; }

// Gives the fewest digits that read back as the same double, so 0.95 enters the formula as "0.95".
// The output doesn't depend on the locale, so the decimal sign can't turn into a comma and split
// the argument.
std::string shortest(double x) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

// What the new forecast sheet holds, prepared by the command before its
// edit: formats, names, titles, the sorted history and the options.
struct ForecastSheetEdit {
    SharedText t_format, v_format;  // the timeline's and the values' number formats
    std::string name;               // the new sheet's
    std::string table_name;
    std::uint32_t chart_id = 0, table_id = 0;
    std::string tail, t_range, v_range;  // the formulas' common parts
    std::vector<std::string> titles;
    // `cols` is 3, or 5 with bounds. The two column positions are 0-based and lie to the right of
    // the table.
    std::uint32_t cols = 0, stats_col = 0, chart_col = 0, periods = 0;
    // `h` counts the history rows and `fitted` how many of them, from the first, the formulas
    // learn from. They are equal unless the forecast starts inside the history.
    std::size_t h = 0, fitted = 0;
    std::uint64_t last_row = 0;  // 1-based
    std::vector<ForecastPoint> points;
    std::vector<double> future;  // the forecast steps' timeline values
    ForecastOptions o;
};

// The edit body: the forecast sheet with its table and chart inserted before
// the active sheet, which it becomes; `new_index` is where it went.
CmdResult edit_txn_forecast_sheet(EditContext& ctx, const ForecastSheetEdit& e, std::size_t& new_index) {
    const SharedText& t_format = e.t_format;
    const SharedText& v_format = e.v_format;
    const std::string& name = e.name;
    const std::string& table_name = e.table_name;
    const std::uint32_t chart_id = e.chart_id, table_id = e.table_id;
    const std::string& tail = e.tail;
    const std::string& t_range = e.t_range;
    const std::string& v_range = e.v_range;
    const std::vector<std::string>& titles = e.titles;
    const std::uint32_t cols = e.cols, stats_col = e.stats_col, chart_col = e.chart_col, periods = e.periods;
    const std::size_t h = e.h, fitted = e.fitted;
    const std::uint64_t last_row = e.last_row;
    const std::vector<ForecastPoint>& points = e.points;
    const std::vector<double>* future = &e.future;
    const ForecastOptions& o = e.o;
    Workbook& w = ctx.workbook;
    const std::uint32_t t_style = derive_style_forecast(w.styles, 0, t_format);
    const std::uint32_t v_style = derive_style_forecast(w.styles, 0, v_format);
    const std::uint32_t bold = derive_style_report(w.styles, 0);
    // Built as a local value and completed before it is inserted, because the workbook holds its
    // sheets as pointers to const.
    Sheet s = new_sheet(name);
    // Rows are 1-based here, to match the row numbers inside the formula texts, while columns are
    // 0-based.
    const auto put = [&](std::uint64_t row1, std::uint32_t col, Value value, std::uint32_t style) {
        Cell cell;
        cell.value = std::move(value);
        cell.style = style;
        set_cell_at(s, static_cast<std::uint32_t>(row1 - 1), col, std::move(cell));
    };
    const auto formula = [&](std::uint64_t row1, std::uint32_t col, const std::string& text, std::uint32_t style) {
        Cell cell;
        cell.formula = make_formula(parse_formula_input(text));
        cell.style = style;
        set_cell_at(s, static_cast<std::uint32_t>(row1 - 1), col, std::move(cell));
    };
    for (std::uint32_t c = 0; c < cols; ++c) put(1, c, Value::text(titles[c]), 0);
    for (std::size_t i = 0; i < h; ++i) {
        put(i + 2, 0, Value::number(points[i].x), t_style);
        // A missing value leaves its cell unstored, so the formulas see a gap and apply the fill
        // rule instead of reading a zero.
        if (points[i].value.is_number()) put(i + 2, 1, points[i].value, v_style);
    }
    const std::string f1 = std::to_string(fitted + 1);
    // The last fitted row repeats its own value in the forecast column, and in the bounds when
    // present, so the chart's forecast lines start at the history's line. With 24 fitted points
    // this is row 25, holding =B25.
    formula(fitted + 1, 2, "=B" + f1, v_style);
    if (o.confidence_interval) {
        formula(fitted + 1, 3, "=C" + f1, v_style);
        formula(fitted + 1, 4, "=C" + f1, v_style);
    }
    ForecastRowFormulas row_formulas{v_range, t_range, tail, std::nullopt, v_style};
    if (o.confidence_interval) row_formulas.confidence = shortest(o.confidence);
    const auto forecast_row = [&](std::uint64_t r) { write_forecast_row_formulas(row_formulas, s, r); };
    // History rows after the fitted part also get a forecast, to compare with the real values.
    // With 2 of 24 points fitted these are rows 4 to 25; when all are fitted the loop doesn't run.
    for (std::uint64_t r = fitted + 2; r <= h + 1; ++r) forecast_row(r);
    // Future rows follow the history directly: 24 points and 8 steps fill rows 26 to 33.
    for (std::uint32_t k = 1; k <= periods; ++k) {
        put(h + 1 + k, 0, Value::number((*future)[k - 1]), t_style);
        forecast_row(h + 1 + k);
    }
    if (o.statistics) {
        put(1, stats_col, Value::text("Statistic"), bold);
        put(1, stats_col + 1, Value::text("Value"), bold);
        // The order matters: each label's position, counted from 1, is the statistic number passed
        // to FORECAST.ETS.STAT in its row.
        static constexpr const char* kStats[] = {"Alpha", "Beta", "Gamma", "MASE", "SMAPE", "MAE", "RMSE"};
        for (int k = 1; k <= 7; ++k) {
            put(static_cast<std::uint64_t>(k) + 1, stats_col, Value::text(kStats[k - 1]), 0);
            formula(static_cast<std::uint64_t>(k) + 1, stats_col + 1,
                    "=FORECAST.ETS.STAT(" + v_range + "," + t_range + "," + std::to_string(k) + "," + tail + ")", 0);
        }
    }
    // One width for each possible column. A sixth title would read past the end of this array.
    static constexpr float kWidths[] = {90, 90, 130, 230, 230};
    for (std::uint32_t c = 0; c < cols; ++c) s.cols[c].size = kWidths[c];
    Table table;
    table.id = table_id;
    table.name = table_name;
    // Back to 0-based: a last row of 33 and five columns give A1:E33. The statistics stay outside,
    // beyond a blank column.
    table.range = RangeRef{{0, 0}, {static_cast<std::uint32_t>(last_row - 1), cols - 1}};
    table.columns = table_columns_from_names(titles);
    s.tables.push_back(std::move(table));
    Chart chart;
    chart.id = chart_id;
    chart.kind = o.column_chart ? ChartKind::ColumnClustered : ChartKind::Line;
    chart.anchor = Anchor{CellRef{1, chart_col}, 0, 0, 480, 288, AnchorMode::MoveAndSize};
    chart.legend = LegendPosition::Bottom;
    chart.style = 1;
    // Each column after the timeline becomes a series. The references name the new sheet, so its
    // name is quoted for use in a formula.
    chart.series = forecast_chart_series(quote_sheet_name(name), 1, cols - 1, static_cast<std::uint32_t>(last_row),
                                         o.column_chart);
    s.charts.push_back(std::move(chart));
    const std::size_t at = std::min<std::size_t>(w.active_sheet, w.sheet_count());
    w.sheets.insert(w.sheets.begin() + static_cast<std::ptrdiff_t>(at), std::make_shared<const Sheet>(std::move(s)));
    // Scopes are sheet indexes, so names that belong to the sheets pushed right must move with
    // them. Inserting at 0 turns scope 0 into 1; without this the name would belong to the new
    // sheet.
    for (DefinedName& d : w.names.edit()) {
        if (d.scope && *d.scope >= at) ++*d.scope;
    }
    w.active_sheet = static_cast<std::uint32_t>(at);
    ctx.selection = Selection::one_cell(CellRef{0, 0});
    // The formula cells were stored without values, so they need calculating before they show
    // anything.
    ctx.full_recalc = true;
    new_index = at;
    return kg::Json(nullptr);
}

}  // namespace

CmdError forecast_timeline_error() {
    return CmdError::msg("The timeline needs at least two points a constant step apart.");
}

void write_forecast_row_formulas(const ForecastRowFormulas& f, Sheet& sheet, std::uint64_t n) {
    const auto formula = [&](std::uint32_t col, const std::string& text) {
        Cell cell;
        cell.formula = make_formula(parse_formula_input(text));
        cell.style = f.style;
        set_cell_at(sheet, static_cast<std::uint32_t>(n - 1), col, std::move(cell));
    };
    const std::string a = "A" + std::to_string(n);
    const std::string c = "C" + std::to_string(n);
    // The text passed as the seasonality goes in whole: it also carries the fill rule and, when
    // chosen, the aggregation code.
    formula(2, "=FORECAST.ETS(" + a + "," + f.values_range + "," + f.timeline_range + "," + f.seasonality + ")");
    if (f.confidence) {
        const std::string ci = "FORECAST.ETS.CONFINT(" + a + "," + f.values_range + "," + f.timeline_range + "," +
                               *f.confidence + "," + f.seasonality + ")";
        // The bounds point at the forecast cell instead of repeating its formula, so they follow
        // that cell if it is edited.
        formula(3, "=" + c + "-" + ci);
        formula(4, "=" + c + "+" + ci);
    }
}

CmdResult cmd_data_forecast_sheet(Engine& engine, kg::Json args) {
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    auto options = read_options(args);
    if (!options.ok()) return std::move(options).error();
    const ForecastOptions o = *options;
    // The two lists of source cells.
    const auto timeline_text = arg_str(args, "timeline");
    const auto values_text = arg_str(args, "values");
    const bool has_t = timeline_text && !trim_unicode_space(*timeline_text).empty();
    const bool has_v = values_text && !trim_unicode_space(*values_text).empty();
    std::uint32_t sheet = wb.active_sheet;
    std::vector<CellRef> t_cells, v_cells;
    // Naming only one of the two is refused rather than completed from the selection. When both
    // are given, `range` isn't looked at.
    if (has_t != has_v) return invalid("give both `timeline` and `values`, or neither");
    if (has_t) {
        auto t = resolve_forecast_range(engine, *timeline_text);
        if (!t.ok()) return std::move(t).error();
        auto v = resolve_forecast_range(engine, *values_text);
        if (!v.ok()) return std::move(v).error();
        if (t->sheet != v->sheet) return invalid("the timeline and the values must be on one sheet");
        auto tc = forecast_line_cells(t->range);
        if (!tc.ok()) return std::move(tc).error();
        auto vc = forecast_line_cells(v->range);
        if (!vc.ok()) return std::move(vc).error();
        sheet = t->sheet;
        t_cells = std::move(*tc);
        v_cells = std::move(*vc);
    } else {
        // Without named lists the source is `range`, or else the selection. Only a single-cell
        // selection grows to the region around it; a one-cell `range` is kept and refused below
        // for having one column.
        SheetRange source{wb.active_sheet, primary_range(doc->selection)};
        const auto range_text = arg_str(args, "range");
        if (range_text && !trim_unicode_space(*range_text).empty()) {
            auto r = resolve_forecast_range(engine, *range_text);
            if (!r.ok()) return std::move(r).error();
            source = *r;
        } else if (source.range.start == source.range.end) {
            const CellRef at = doc->selection.active_cell;
            source.range = current_region(wb.sheet(wb.active_sheet), at.row, at.col);
        }
        const RangeRef& r = source.range;
        // Wider ranges are accepted, but only the first two columns count: A1:D25 uses A for the
        // timeline and B for the values.
        if (r.end.col == r.start.col) return CmdError::msg("Select a timeline column and a values column for the forecast.");
        auto tc = forecast_line_cells(RangeRef{{r.start.row, r.start.col}, {r.end.row, r.start.col}});
        if (!tc.ok()) return std::move(tc).error();
        auto vc = forecast_line_cells(RangeRef{{r.start.row, r.start.col + 1}, {r.end.row, r.start.col + 1}});
        if (!vc.ok()) return std::move(vc).error();
        sheet = source.sheet;
        t_cells = std::move(*tc);
        v_cells = std::move(*vc);
    }
    if (t_cells.size() != v_cells.size()) return invalid("the timeline and the values need the same number of cells");
    if (wb.protected_structure) return CmdError::msg("The workbook is protected and cannot be changed.");
    const bool date1904 = wb.date_system == DateSystem::D1904;
    const Sheet& src = wb.sheet(sheet);
    // Header and titles.
    const bool header = !t_cells.empty() &&
                        (is_text_cell(src, t_cells[0].row, t_cells[0].col) || is_text_cell(src, v_cells[0].row, v_cells[0].col));
    const std::string t_title = forecast_series_label(src, header, header ? std::optional(t_cells[0]) : std::nullopt, "Timeline");
    const std::string v_title = forecast_series_label(src, header, header ? std::optional(v_cells[0]) : std::nullopt, "Values");
    // History points, sorted stably by timeline value.
    std::vector<ForecastPoint> points;
    // Pairs with both cells empty are skipped. A timeline cell that isn't a number stops the
    // command, even if only its value is filled in, but a value that isn't a number is kept as a
    // missing point.
    for (std::size_t i = header ? 1 : 0; i < t_cells.size(); ++i) {
        const Value t = cell_value_at(src, t_cells[i].row, t_cells[i].col);
        const Value v = cell_value_at(src, v_cells[i].row, v_cells[i].col);
        if (t.is_empty() && v.is_empty()) continue;
        if (!t.is_number()) {
            return CmdError::msg("The timeline must hold numbers or dates (" + cell_ref_to_a1(t_cells[i]) + " isn't one).");
        }
        points.push_back({t.as_number(), v.is_number() ? v : Value()});
    }
    // The code below relies on this order: the last element is the latest point, and the fitted
    // part is a prefix. Equal timeline values keep their source order.
    std::stable_sort(points.begin(), points.end(), [](const ForecastPoint& a, const ForecastPoint& b) { return a.x < b.x; });
    const std::size_t h = points.size();
    std::vector<double> xs;
    for (const ForecastPoint& p : points) xs.push_back(p.x);
    const std::optional<Timeline> timeline = xs.size() >= 2 ? forecast_timeline(xs, date1904) : std::nullopt;
    if (!timeline) return forecast_timeline_error();
    if (std::none_of(points.begin(), points.end(), [](const ForecastPoint& p) { return p.value.is_number(); })) {
        return CmdError::msg("There are no values to forecast.");
    }
    // Hindcast start and the horizon.
    auto end = arg_number_or_date(args, date1904, "end");
    if (!end.ok()) return std::move(end).error();
    auto start = arg_number_or_date(args, date1904, "forecastStart");
    if (!start.ok()) return std::move(start).error();
    std::size_t fitted = h;
    if (*start) {
        // A start at the last point, or at the step after it, is an ordinary forecast and leaves
        // every row fitted.
        const auto next = date_series_value_at(*timeline, 1);
        if (!near(**start, points.back().x) && !(next && near(**start, *next))) {
            const auto it = std::find_if(points.begin(), points.end(), [&](const ForecastPoint& p) { return near(p.x, **start); });
            if (it == points.end()) {
                return invalid("`forecastStart` is not on the timeline (it is a point of the history, before its last point)");
            }
            // The points before the start are fitted, not the start itself. For a timeline 1, 2, 3
            // and a start of 3 the index is 2, so rows 2 and 3 are fitted and row 4 gets the first
            // forecast.
            fitted = static_cast<std::size_t>(it - points.begin());
            const auto numbers = std::count_if(points.begin(), it, [](const ForecastPoint& p) { return p.value.is_number(); });
            if (numbers < 2) return CmdError::msg("The forecast start needs at least two values before it to fit the forecast.");
        }
    }
    // The separate case for a long history keeps the limit at 1 where the division would give 0.
    // The timeline check has already ensured at least two points, so `h` can't be zero.
    const std::uint32_t most = h > kMaxForecastCells ? 1 : static_cast<std::uint32_t>(std::min<std::uint64_t>(kMaxPeriods, kMaxForecastCells / h));
    std::uint32_t periods = 0;
    if (*end) {
        const auto position = timeline_position(*timeline, **end);
        // Distance past the last point in steps. With a last point of 24 and an end of 27.5 it is
        // 3.5, rounded up to 4 steps so that the forecast reaches the end. An end given this way
        // means `periods` isn't read.
        const double d = position ? *position - static_cast<double>(timeline->last_index) : std::nan("");
        if (!std::isfinite(d)) return invalid("`end` is not on the timeline");
        if (d < 1e-9) return CmdError::msg("The forecast end must be after the last point of the timeline.");
        // Compared as a double before the conversion below, since converting a value too large for
        // the integer type is undefined.
        if (std::ceil(d) > most) return invalid("at most " + std::to_string(most) + " forecast steps for this much history");
        periods = static_cast<std::uint32_t>(std::ceil(d));
    } else {
        auto asked = arg_forecast_number(args, "periods");
        if (!asked.ok()) return std::move(asked).error();
        if (*asked) {
            const double p = std::ceil(**asked);
            // The lower limit tests the number before rounding, so 0.5 is refused although it
            // would round up to 1, while 2.3 gives 3 steps.
            if (!(**asked >= 1 && p <= most)) {
                return invalid("`periods` is from 1 to " + std::to_string(most) + " for " + std::to_string(h) + " rows of history");
            }
            periods = static_cast<std::uint32_t>(p);
        } else {
            // A third of the history, rounded up: 24 rows give 26 / 3 = 8 steps. The clamp matters
            // for long histories, where 60,000 rows allow only 8 steps.
            periods = std::clamp<std::uint32_t>(static_cast<std::uint32_t>((h + 2) / 3), 1, most);
        }
    }
    auto future = forecast_timeline_dates(*timeline, 1, periods);
    if (!future.ok()) return invalid("the forecast runs past the last date");
    // The new sheet's parts.
    const SharedText t_format = cell_number_format_code(wb, sheet, header ? (t_cells.size() > 1 ? std::optional(t_cells[1]) : std::nullopt) : (t_cells.empty() ? std::nullopt : std::optional(t_cells[0])));
    const SharedText v_format = cell_number_format_code(wb, sheet, header ? (v_cells.size() > 1 ? std::optional(v_cells[1]) : std::nullopt) : (v_cells.empty() ? std::nullopt : std::optional(v_cells[0])));
    const std::string name = unused_sheet_name(wb);
    const std::string table_name = next_table_name(wb);
    const std::uint32_t chart_id = next_drawing_object_id(wb);
    const std::uint32_t table_id = chart_id == UINT32_MAX ? chart_id : chart_id + 1;
    // The closing arguments shared by the formulas, in the order the functions expect. A season of
    // 12 with zeros for gaps and sum gives "12,0,7".
    std::string tail = std::to_string(o.seasonality) + "," + std::to_string(o.fill_missing);
    if (o.aggregation) tail += "," + std::to_string(*o.aggregation);
    // Ends at the last fitted row, which keeps later history out of the fit. The $ signs keep the
    // range fixed if the formula is copied down.
    const std::string t_range = "$A$2:$A$" + std::to_string(fitted + 1);
    const std::string v_range = "$B$2:$B$" + std::to_string(fitted + 1);
    std::vector<std::string> titles{t_title, v_title, "Forecast(" + v_title + ")"};
    if (o.confidence_interval) {
        titles.push_back("Lower Confidence Bound(" + v_title + ")");
        titles.push_back("Upper Confidence Bound(" + v_title + ")");
    }
    // Table column names have to differ, ignoring case. Each title is compared with those before
    // it, so headers "Sales" and "sales" become "Sales" and "sales2". The derived titles were
    // composed earlier and keep the name without the number.
    for (std::size_t i = 1; i < titles.size(); ++i) {
        const auto taken = [&](const std::string& t) {
            for (std::size_t k = 0; k < i; ++k) {
                if (ascii_iequals(titles[k], t)) return true;
            }
            return false;
        };
        if (!taken(titles[i])) continue;
        for (int n = 2;; ++n) {
            if (!taken(titles[i] + std::to_string(n))) {
                titles[i] += std::to_string(n);
                break;
            }
        }
    }
    const auto cols = static_cast<std::uint32_t>(titles.size());
    const std::uint32_t stats_col = cols + 1;
    const std::uint32_t chart_col = o.statistics ? cols + 4 : cols + 1;
    const std::uint64_t last_row = h + periods + 1;  // 1-based
    // Filled by position, so this list must follow the order of the struct's fields. Several
    // neighbours are plain integers, and a swap would still compile.
    ForecastSheetEdit edit{t_format, v_format, name, table_name, chart_id, table_id, tail, t_range, v_range, titles,
                           cols, stats_col, chart_col, periods, h, fitted, last_row, points, *future, o};
    std::size_t new_index = 0;
    // The forecast's new sheet becomes active: the sheet left keeps its selection.
    engine.active_document()->remember_active_selection();
    CmdResult done = run_edit_transaction(engine,
                                          [&](EditContext& ctx) { return edit_txn_forecast_sheet(ctx, edit, new_index); });
    if (!done.ok()) return done;
    OpenWorkbook& after = *engine.active_document();
    // Selections are kept by sheet index, so the new entry goes where the sheet went. The position
    // is capped at the list's size because the list can be shorter than that index, and inserting
    // past its end is undefined.
    after.sheet_selections.insert(after.sheet_selections.begin() +
                                      static_cast<std::ptrdiff_t>(std::min(after.sheet_selections.size(), new_index)),
                                  Selection::one_cell(CellRef{0, 0}));
    return kg::Json{{"chart", chart_id}, {"fitted", fitted}, {"history", h}, {"periods", periods},
                    {"sheet", name}, {"table", table_name}};
}

}  // namespace kg::sheet
