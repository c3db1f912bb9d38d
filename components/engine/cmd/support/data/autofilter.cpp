#include "components/engine/cmd/support/data/autofilter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

#include "base/unicode_text.h"
#include "components/calc/condformat/conditional_format.h"
#include "components/core/cell_input.h"
#include "components/core/date_serial.h"
#include "components/engine/cmd/support/find/find_match.h"
#include "components/engine/io/sheet_object_names.h"
#include "components/model/display/cell_text.h"
#include "components/model/workbook/sheet_access.h"
#include "components/numfmt/number_format.h"

namespace kg::sheet {
namespace {

constexpr std::uint32_t kMaxListedRows = 1'000'000;

// The number threshold and mean of a Top10 or AboveAverage criterion.
struct ColumnStats {
    std::optional<double> threshold;
    double mean = 0;
};

ColumnStats column_stats(const Sheet& sheet, const FilterCriterion& criterion, std::uint32_t col, std::uint32_t first,
                         std::uint32_t last) {
    // The rows the column holds a cell or a spilled value in, in order (the
    // mean sums them top down); the others hold no number.
    std::vector<std::uint32_t> rows;
    sheet.cells.for_each_in_range(RangeRef{{first, col}, {last, col}},
                                  [&](std::uint32_t r, std::uint32_t, const Cell&) { rows.push_back(r); });
    for (auto it = sheet.spilled.lower_bound(CellRef{first, 0}); it != sheet.spilled.end() && it->first.row <= last; ++it)
        if (it->first.col == col) rows.push_back(it->first.row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<double> numbers;
    for (const std::uint32_t r : rows) {
        const Value* v = cell_or_spill_at(sheet, r, col);
        if (v != nullptr && v->is_number()) numbers.push_back(v->as_number());
    }
    ColumnStats stats;
    double sum = 0;
    for (double x : numbers) sum += x;
    stats.mean = numbers.empty() ? 0 : sum / static_cast<double>(numbers.size());
    if (const auto* top = std::get_if<FilterTop10>(&criterion); top != nullptr && !numbers.empty()) {
        const std::size_t n = numbers.size();
        std::uint64_t k = top->count;
        if (top->percent) {
            const double share = std::ceil(static_cast<double>(top->count) * static_cast<double>(n) / 100.0);
            k = share >= 1.8e19 ? UINT64_MAX : static_cast<std::uint64_t>(share);
        }
        const std::size_t nth = static_cast<std::size_t>(std::max<std::uint64_t>(std::min<std::uint64_t>(k, n), 1)) - 1;
        if (top->bottom) {
            std::nth_element(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(nth), numbers.end());
        } else {
            std::nth_element(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(nth), numbers.end(),
                             std::greater<double>());
        }
        stats.threshold = numbers[nth];
    }
    return stats;
}

bool values_match(const std::vector<std::string>& values, std::string_view text) {
    return std::any_of(values.begin(), values.end(), [&](const std::string& v) { return ascii_iequals(v, text); });
}

// Whether a number's date falls in one of the chosen dates: its parts down
// to each date's grouping equal.
bool date_chosen(const std::vector<FilterDateGroup>& dates, DateSystem system, double serial) {
    if (dates.empty()) return false;
    const DateParts p = date_parts_from_serial(system, serial);
    if (p.valid == 0) return false;
    return std::any_of(dates.begin(), dates.end(), [&](const FilterDateGroup& d) {
        const std::pair<int, int> parts[] = {{p.year, d.year},     {p.month, d.month},   {p.day, d.day},
                                             {p.hour, d.hour},     {p.minute, d.minute}, {p.second, d.second}};
        for (std::size_t i = 0; i <= static_cast<std::size_t>(d.grouping); ++i)
            if (parts[i].first != parts[i].second) return false;
        return true;
    });
}

// What a dynamic filter shows, worked out once per column: serials from
// `start` up to, not including, `end`, or the months `first_month` to
// `last_month` of any year.
struct DynamicSpan {
    double start = 0;
    double end = 0;
    int first_month = 0;  // 0: a span of serials
    int last_month = 0;
    bool everything = false;
};

DynamicSpan dynamic_span(DynamicFilterType type, DateSystem system) {
    using T = DynamicFilterType;
    DynamicSpan out;
    const auto at = static_cast<int>(type);
    if (type == T::null) {
        out.everything = true;
        return out;
    }
    if (at >= static_cast<int>(T::Q1) && at <= static_cast<int>(T::Q4)) {
        out.first_month = (at - static_cast<int>(T::Q1)) * 3 + 1;
        out.last_month = out.first_month + 2;
        return out;
    }
    if (at >= static_cast<int>(T::M1)) {
        out.first_month = out.last_month = at - static_cast<int>(T::M1) + 1;
        return out;
    }
    const double today = std::floor(now_serial(system));
    const DateParts p = date_parts_from_serial(system, today);
    const auto ymd = [&](std::int64_t y, std::int64_t m) { return date_serial_from_ymd(system, y, m, 1).value_or(0); };
    const std::pair<double, double> spans_of_days[] = {{today + 1, today + 2}, {today, today + 1}, {today - 1, today}};
    const double week = today - p.weekday;
    const std::int64_t quarter = (p.month - 1) / 3 * 3 + 1;
    switch (type) {
    case T::tomorrow:
    case T::today:
    case T::yesterday: std::tie(out.start, out.end) = spans_of_days[at - static_cast<int>(T::tomorrow)]; break;
    case T::nextWeek: out.start = week + 7; out.end = week + 14; break;
    case T::thisWeek: out.start = week; out.end = week + 7; break;
    case T::lastWeek: out.start = week - 7; out.end = week; break;
    case T::nextMonth: out.start = ymd(p.year, p.month + 1); out.end = ymd(p.year, p.month + 2); break;
    case T::thisMonth: out.start = ymd(p.year, p.month); out.end = ymd(p.year, p.month + 1); break;
    case T::lastMonth: out.start = ymd(p.year, p.month - 1); out.end = ymd(p.year, p.month); break;
    case T::nextQuarter: out.start = ymd(p.year, quarter + 3); out.end = ymd(p.year, quarter + 6); break;
    case T::thisQuarter: out.start = ymd(p.year, quarter); out.end = ymd(p.year, quarter + 3); break;
    case T::lastQuarter: out.start = ymd(p.year, quarter - 3); out.end = ymd(p.year, quarter); break;
    case T::nextYear: out.start = ymd(p.year + 1, 1); out.end = ymd(p.year + 2, 1); break;
    case T::thisYear: out.start = ymd(p.year, 1); out.end = ymd(p.year + 1, 1); break;
    case T::lastYear: out.start = ymd(p.year - 1, 1); out.end = ymd(p.year, 1); break;
    default: out.start = ymd(p.year, 1); out.end = today + 1; break;  // year to date
    }
    return out;
}

bool in_dynamic_span(const DynamicSpan& span, DateSystem system, const Value& value) {
    if (span.everything) return true;
    if (!value.is_number()) return false;
    const double x = value.as_number();
    if (span.first_month == 0) return x >= span.start && x < span.end;
    const DateParts p = date_parts_from_serial(system, x);
    return p.valid != 0 && p.month >= span.first_month && p.month <= span.last_month;
}

// The bounds a dynamic filter keeps: the span of a period counted from
// today, none for the quarters and months of any year.
void keep_span_bounds(FilterDynamic& filter, const DynamicSpan& span) {
    const bool bounded = !span.everything && span.first_month == 0;
    filter.val = bounded ? std::optional<double>(span.start) : std::nullopt;
    filter.max_val = bounded ? std::optional<double>(span.end) : std::nullopt;
}

// Whether a value filter shows a cell: a blank when blanks are chosen, else
// its shown or stored text among the values or its date among the dates.
bool values_shown(const Workbook& workbook, const FilterValues& c, const Value& value, const std::string& shown) {
    if (value.is_empty()) return c.blanks;
    if (value.is_number() && date_chosen(c.dates, workbook.date_system, value.as_number())) return true;
    if (c.values.empty()) return false;
    return values_match(c.values, shown) || values_match(c.values, value_display_text(value));
}

// What the conditional formats show on the cells a colour or icon filter
// reads, worked out as the grid draws them, the rules' figures kept for the
// whole pass and the clock read once.
struct RuleLooks {
    CfStatsCache cache;
    double now = 0;
};

// Colours match as kept or as shown: a theme colour and the RGB colour it
// resolves to are one colour on the screen.
bool same_color(const Color& a, const Color& b, const Theme& theme) {
    if (a == b) return true;
    const std::optional<Rgb8> x = resolve_color(a, theme);
    const std::optional<Rgb8> y = resolve_color(b, theme);
    return x && y && *x == *y;
}

// Whether a colour filter's colour is the one the cell shows: its own fill
// or font colour with what its conditional formats show over it (a colour
// scale's colour too, for the fill). A table's style is no colour of the
// cell's. An automatic colour asks for no fill, or the automatic font colour.
bool shows_color(const Workbook& workbook, std::uint32_t sheet_index, const Sheet& sheet, std::uint32_t row,
                 std::uint32_t col, RuleLooks& looks, const Color& wanted, bool fill) {
    const Style& own = workbook.styles.get(effective_style_id(sheet, row, col));
    std::optional<CfOverlay> overlay;
    if (!sheet.cond_formats.empty())
        overlay = render_conditional_formats(looks.cache, workbook, sheet_index, row, col, looks.now);
    std::optional<Style> layered;
    if (overlay && overlay->style) layer_rule_style(layered.emplace(own), *overlay->style);
    const Style& style = layered ? *layered : own;
    if (!fill) return same_color(style.font.color, wanted, workbook.theme);
    if (overlay && overlay->color_scale) return resolve_color(wanted, workbook.theme) == overlay->color_scale;
    if (style.fill.pattern == FillPattern::None) return wanted.kind == Color::Kind::Auto;
    return wanted.kind != Color::Kind::Auto && same_color(style.fill.fg, wanted, workbook.theme);
}

// Whether an icon filter keeps the cell: the icon its icon set rule draws is
// the chosen one of the chosen set, or, for a filter without a position, it
// draws none.
bool shows_icon(const Workbook& workbook, std::uint32_t sheet_index, const Sheet& sheet, std::uint32_t row,
                std::uint32_t col, RuleLooks& looks, const FilterIcon& wanted) {
    std::optional<CfOverlay> overlay;
    if (!sheet.cond_formats.empty())
        overlay = render_conditional_formats(looks.cache, workbook, sheet_index, row, col, looks.now);
    const CfIcon* icon = overlay && overlay->icon ? &*overlay->icon : nullptr;
    if (!wanted.id) return icon == nullptr;
    return icon != nullptr && icon->index == *wanted.id && ascii_iequals(icon->set, wanted.set);
}

// A custom criterion's conditions, read once per column.
using CustomConditions = std::pair<ColumnFilterCondition, std::optional<ColumnFilterCondition>>;

bool passes(const Workbook& workbook, std::uint32_t sheet_index, const Sheet& sheet, std::uint32_t row,
            std::uint32_t col, const FilterCriterion& criterion, const ColumnStats* stats,
            const CustomConditions* conditions, const DynamicSpan* span, RuleLooks& looks) {
    const Value* stored = cell_or_spill_at(sheet, row, col);
    static const Value kEmpty;
    const Value& value = stored != nullptr ? *stored : kEmpty;
    return std::visit(
        [&](const auto& c) -> bool {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, FilterValues>) {
                if (value.is_empty() || c.values.empty()) return values_shown(workbook, c, value, std::string());
                return values_shown(workbook, c, value, cell_display_text(workbook, sheet_index, row, col));
            } else if constexpr (std::is_same_v<T, FilterDynamic>) {
                return span != nullptr && in_dynamic_span(*span, workbook.date_system, value);
            } else if constexpr (std::is_same_v<T, FilterCustom>) {
                // The conditions were read once for the column; the shown
                // text is made only when one of them reads it.
                const ColumnFilterCondition& ca = conditions->first;
                const bool reads = filter_condition_reads_shown(ca, value) ||
                                   (conditions->second && filter_condition_reads_shown(*conditions->second, value));
                const std::string shown = reads ? cell_display_text(workbook, sheet_index, row, col) : std::string();
                const bool a = eval_filter_condition(ca, value, shown);
                if (!c.b) return a;
                const bool b = eval_filter_condition(*conditions->second, value, shown);
                return c.and_ ? (a && b) : (a || b);
            } else if constexpr (std::is_same_v<T, FilterTop10>) {
                if (!value.is_number()) return false;
                if (stats == nullptr || !stats->threshold) return true;
                return c.bottom ? value.as_number() <= *stats->threshold : value.as_number() >= *stats->threshold;
            } else if constexpr (std::is_same_v<T, FilterAboveAverage>) {
                if (!value.is_number() || stats == nullptr) return false;
                return c.above ? value.as_number() > stats->mean : value.as_number() < stats->mean;
            } else if constexpr (std::is_same_v<T, FilterFillColor>) {
                return shows_color(workbook, sheet_index, sheet, row, col, looks, c.color, true);
            } else if constexpr (std::is_same_v<T, FilterFontColor>) {
                return shows_color(workbook, sheet_index, sheet, row, col, looks, c.color, false);
            } else {
                static_assert(std::is_same_v<T, FilterIcon>);
                return shows_icon(workbook, sheet_index, sheet, row, col, looks, c);
            }
        },
        criterion);
}

// Sort key of a check-list entry: kind, then payload, then the shown text.
using ItemKey = std::tuple<int, std::int64_t, std::string, std::string>;

ItemKey item_key(const Value& value, std::string text) {
    if (value.is_number()) {
        const double scaled = std::trunc(value.as_number() * 1'000'000.0);
        std::int64_t payload = 0;
        if (std::isnan(scaled)) payload = 0;
        else if (scaled >= 9.2233720368547758e18) payload = INT64_MAX;
        else if (scaled <= -9.2233720368547758e18) payload = INT64_MIN;
        else payload = static_cast<std::int64_t>(scaled);
        return {0, payload, std::string(), std::move(text)};
    }
    if (value.is_text()) return {1, 0, lower_case_full(value.as_text()), std::move(text)};
    if (value.is_bool()) return {2, value.as_bool() ? 1 : 0, std::string(), std::move(text)};
    if (value.is_error()) return {3, 0, value_display_text(value), std::move(text)};
    return {9, 0, std::string(), std::move(text)};
}

}  // namespace

std::optional<FilterCriterion> dynamic_filter_named(std::string_view name, DateSystem system) {
    if (name == "aboveAverage") return FilterAboveAverage{true};
    if (name == "belowAverage") return FilterAboveAverage{false};
    for (std::size_t i = 0; i < io::kDynamicFilterTypeNames.size(); ++i) {
        if (io::kDynamicFilterTypeNames[i] != name) continue;
        FilterDynamic filter{static_cast<DynamicFilterType>(i), std::nullopt, std::nullopt};
        keep_span_bounds(filter, dynamic_span(filter.type, system));
        return filter;
    }
    return std::nullopt;
}

ColumnFilterCondition read_filter_condition(std::string_view op, std::string_view operand, DateSystem dates) {
    return ColumnFilterCondition{op, operand, parse_cell_number_text(operand, dates)};
}

namespace {

bool is_text_filter_op(std::string_view op) {
    return op == "beginsWith" || op == "endsWith" || op == "contains" || op == "notContains";
}

bool is_ordering_filter_op(std::string_view op) { return op == "<" || op == ">" || op == "<=" || op == ">="; }

}  // namespace

bool filter_condition_reads_shown(const ColumnFilterCondition& condition, const Value& value) {
    const std::string_view op = condition.op;
    if (is_text_filter_op(op)) return true;
    if ((op == "=" || op == "<>") && condition.operand.find_first_of("*?") != std::string_view::npos) return true;
    if (value.is_number() && condition.number) return false;
    if (condition.number && is_ordering_filter_op(op)) return false;
    return true;
}

bool eval_filter_condition(const Value& value, std::string_view shown, std::string_view op, std::string_view operand,
                           DateSystem dates) {
    return eval_filter_condition(read_filter_condition(op, operand, dates), value, shown);
}

bool eval_filter_condition(const ColumnFilterCondition& condition, const Value& value, std::string_view shown) {
    const std::string_view op = condition.op;
    const std::string_view operand = condition.operand;
    const std::optional<double>& number = condition.number;
    const bool ordering = is_ordering_filter_op(op);
    Ordering c = Ordering::Equal;
    if (value.is_number() && number) {
        const double x = value.as_number();
        c = x < *number ? Ordering::Less : x > *number ? Ordering::Greater : Ordering::Equal;
    } else if (number && ordering) {
        return false;
    } else {
        c = compare_text_ci(shown, operand);
    }
    const auto equal_test = [&]() {
        if (operand.find_first_of("*?") != std::string_view::npos)
            return wildcard_match(lower_case_full(shown), lower_case_full(operand));
        return c == Ordering::Equal;
    };
    if (op == "=") return equal_test();
    if (op == "<>") return !equal_test();
    if (op == ">") return c == Ordering::Greater;
    if (op == "<") return c == Ordering::Less;
    if (op == ">=") return c != Ordering::Less;
    if (op == "<=") return c != Ordering::Greater;
    if (is_text_filter_op(op)) {
        const std::string text = lower_case_full(shown);
        const std::string what = lower_case_full(operand);
        if (op == "beginsWith") return text.starts_with(what);
        if (op == "endsWith") return text.ends_with(what);
        const bool found = text.find(what) != std::string::npos;
        return op == "contains" ? found : !found;
    }
    return true;
}

namespace {

// The rows from `first` to `last` that hold a stored cell (a value, a
// formula or a style alone) or a spilled value in one of `columns`, or have
// a row record with a style of its own (a colour criterion reads it), in
// order: every other row reads empty in each criterion's column, under the
// same column styles.
std::vector<std::uint32_t> rows_held(const Sheet& sheet, const std::vector<std::uint32_t>& columns, std::uint32_t first,
                                     std::uint32_t last) {
    std::vector<std::uint32_t> rows;
    if (first > last) return rows;
    for (const std::uint32_t col : columns)
        sheet.cells.for_each_in_range(RangeRef{{first, col}, {last, col}},
                                      [&](std::uint32_t r, std::uint32_t, const Cell&) { rows.push_back(r); });
    for (auto it = sheet.spilled.lower_bound(CellRef{first, 0}); it != sheet.spilled.end() && it->first.row <= last; ++it)
        if (std::find(columns.begin(), columns.end(), it->first.col) != columns.end()) rows.push_back(it->first.row);
    for (auto it = sheet.rows.lower_bound(first); it != sheet.rows.end() && it->first <= last; ++it)
        if (it->second.style) rows.push_back(it->first);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Whether a criterion reads more of an empty cell than its emptiness: the
// colours and icons that conditional formats draw may differ row by row.
bool reads_drawn_looks(const FilterCriterion& criterion) {
    return std::holds_alternative<FilterFillColor>(criterion) || std::holds_alternative<FilterFontColor>(criterion) ||
           std::holds_alternative<FilterIcon>(criterion);
}

}  // namespace

void apply_autofilter(Workbook& workbook, std::uint32_t sheet_index) {
    if (sheet_index >= workbook.sheet_count()) return;
    const Sheet& sheet = workbook.sheet(sheet_index);
    if (!sheet.autofilter) return;
    const AutoFilter filter = *sheet.autofilter;
    const RangeRef& range = filter.range;
    if (range.end.row <= range.start.row) return;
    const std::uint32_t first = range.start.row + 1;
    const std::uint32_t last = range.end.row;
    const auto column_of = [&](std::uint32_t offset) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{range.start.col} + offset, kLastCol));
    };
    // A conditional format may tell rows apart for a colour or icon
    // criterion: the rows from the first data row down to the last it
    // covers in that criterion's column are decided each. Below them only
    // the rows that hold something a criterion reads are (a whole column's
    // filter over a short list); the others read empty in every criterion's
    // column and all pass or all fail, decided once.
    std::vector<std::uint32_t> columns;
    for (const auto& [offset, criterion] : filter.criteria) columns.push_back(column_of(offset));
    std::uint64_t each_end = first;
    for (std::size_t i = 0; i < filter.criteria.size(); ++i) {
        if (!reads_drawn_looks(filter.criteria[i].second)) continue;
        for (const CondFormat& format : sheet.cond_formats)
            for (const RangeRef& covered : format.ranges)
                if (covered.start.col <= columns[i] && covered.end.col >= columns[i] && covered.start.row <= last)
                    each_end = std::max<std::uint64_t>(each_end, std::uint64_t{std::min(covered.end.row, last)} + 1);
    }
    const std::vector<std::uint32_t> held =
        each_end <= last ? rows_held(sheet, columns, static_cast<std::uint32_t>(each_end), last)
                         : std::vector<std::uint32_t>{};
    std::map<std::size_t, ColumnStats> stats;
    for (std::size_t i = 0; i < filter.criteria.size(); ++i) {
        const auto& [offset, criterion] = filter.criteria[i];
        if (std::holds_alternative<FilterTop10>(criterion) || std::holds_alternative<FilterAboveAverage>(criterion))
            stats.emplace(i, column_stats(sheet, criterion, column_of(offset), first, last));
    }
    std::map<std::size_t, CustomConditions> custom;
    for (std::size_t i = 0; i < filter.criteria.size(); ++i) {
        if (const auto* c = std::get_if<FilterCustom>(&filter.criteria[i].second)) {
            std::optional<ColumnFilterCondition> b;
            if (c->b) b = read_filter_condition(c->b->op, c->b->value, workbook.date_system);
            custom.emplace(i, CustomConditions{read_filter_condition(c->a.op, c->a.value, workbook.date_system), b});
        }
    }
    std::map<std::size_t, DynamicSpan> spans;
    for (std::size_t i = 0; i < filter.criteria.size(); ++i)
        if (const auto* d = std::get_if<FilterDynamic>(&filter.criteria[i].second))
            spans.emplace(i, dynamic_span(d->type, workbook.date_system));
    RuleLooks looks;
    looks.now = now_serial(workbook.date_system);
    const auto row_fails = [&](std::uint32_t row) {
        for (std::size_t i = 0; i < filter.criteria.size(); ++i) {
            const auto& [offset, criterion] = filter.criteria[i];
            const auto found = stats.find(i);
            const auto conditions = custom.find(i);
            const auto span = spans.find(i);
            if (!passes(workbook, sheet_index, sheet, row, column_of(offset), criterion,
                        found == stats.end() ? nullptr : &found->second,
                        conditions == custom.end() ? nullptr : &conditions->second,
                        span == spans.end() ? nullptr : &span->second, looks))
                return true;
        }
        return false;
    };
    std::vector<bool> fails(each_end - first, false);
    for (std::uint64_t r = first; r < each_end; ++r) fails[r - first] = row_fails(static_cast<std::uint32_t>(r));
    std::vector<bool> held_fails(held.size(), false);
    for (std::size_t k = 0; k < held.size(); ++k) held_fails[k] = row_fails(held[k]);
    // The first row below that holds nothing stands for all of them.
    std::optional<bool> bare_fails;
    std::uint64_t bare = each_end;
    for (std::size_t k = 0; k < held.size() && held[k] == bare; ++k) ++bare;
    if (bare <= last) bare_fails = row_fails(static_cast<std::uint32_t>(bare));
    Sheet& writable = *workbook.sheet_mut(sheet_index);
    // A dynamic filter keeps the bounds of the period it was last applied
    // with, as a saved one does.
    for (const auto& [i, span] : spans)
        keep_span_bounds(std::get<FilterDynamic>(writable.autofilter->criteria[i].second), span);
    const auto write = [&](std::uint32_t row, bool failed) {
        if (failed) {
            writable.rows[row].hidden = true;
        } else if (const auto it = writable.rows.find(row); it != writable.rows.end()) {
            // A row shown again that differs from the default in nothing
            // else keeps no record: the sheet's copies stay small once a
            // filter over a long list is cleared.
            it->second.hidden = false;
            if (it->second == LineInfo{}) writable.rows.erase(it);
        }
    };
    for (std::uint64_t r = first; r < each_end; ++r) write(static_cast<std::uint32_t>(r), fails[r - first]);
    // The rows that hold nothing: failing ones each get a record; passing
    // ones need none, and those with one are shown. They are told from the
    // held rows by the list made before any record changed (a held row that
    // passes may lose its record, and holds something for all that).
    if (bare_fails) {
        std::size_t k = 0;
        if (*bare_fails) {
            auto hint = writable.rows.lower_bound(static_cast<std::uint32_t>(bare));
            for (std::uint64_t r = bare; r <= last; ++r) {
                const auto row = static_cast<std::uint32_t>(r);
                const bool is_held = k < held.size() && held[k] == row;
                if (is_held) ++k;
                if (hint != writable.rows.end() && hint->first == row) {
                    if (!is_held) hint->second.hidden = true;
                    ++hint;
                    continue;
                }
                if (!is_held) writable.rows.emplace_hint(hint, row, LineInfo{})->second.hidden = true;
            }
        } else {
            for (auto it = writable.rows.lower_bound(static_cast<std::uint32_t>(bare));
                 it != writable.rows.end() && it->first <= last;) {
                while (k < held.size() && held[k] < it->first) ++k;
                if (k < held.size() && held[k] == it->first) {
                    ++it;
                    continue;
                }
                it->second.hidden = false;
                it = it->second == LineInfo{} ? writable.rows.erase(it) : std::next(it);
            }
        }
    }
    for (std::size_t k = 0; k < held.size(); ++k) write(held[k], held_fails[k]);
}

namespace {

// The day of a number its cell formats as a date; none for other formats
// (times, plain numbers) and serials outside the calendar.
std::optional<FilterDay> shown_day(const Workbook& workbook, const Sheet& sheet, std::uint32_t row, std::uint32_t col,
                                   double serial) {
    const Style& style = workbook.styles.get(effective_style_id(sheet, row, col));
    if (number_format_category(*compile_number_format_cached(style.number_format())) != NumberFormatCategory::Date)
        return std::nullopt;
    const DateParts p = date_parts_from_serial(workbook.date_system, serial);
    if (p.valid == 0 || p.day == 0) return std::nullopt;
    return FilterDay{p.year, p.month, p.day};
}

}  // namespace

std::vector<FilterItem> filter_column_items(const Workbook& workbook, std::uint32_t sheet_index, std::uint32_t col) {
    std::vector<FilterItem> out;
    if (sheet_index >= workbook.sheet_count()) return out;
    const Sheet& sheet = workbook.sheet(sheet_index);
    if (!sheet.autofilter) return out;
    const RangeRef& range = sheet.autofilter->range;
    const std::uint32_t offset = col > range.start.col ? col - range.start.col : 0;
    const FilterValues* values = nullptr;
    for (const auto& [o, criterion] : sheet.autofilter->criteria) {
        if (o == offset) {
            values = std::get_if<FilterValues>(&criterion);
            break;
        }
    }
    std::map<ItemKey, std::pair<bool, std::optional<FilterDay>>> items;
    const std::uint64_t first = std::uint64_t{range.start.row} + 1;
    const std::uint64_t last = std::min<std::uint64_t>(range.end.row, std::uint64_t{range.start.row} + kMaxListedRows);
    if (first > last) return out;
    // Only the rows where the column holds a stored cell or a spilled value
    // can list a value; every other row of the list is a blank one. A
    // whole column's filter over a short list so reads what the sheet
    // holds, not its million rows.
    std::vector<std::uint32_t> held;
    const RangeRef walked{{static_cast<std::uint32_t>(first), col}, {static_cast<std::uint32_t>(last), col}};
    if (col <= kLastCol)
        sheet.cells.for_each_in_range(walked, [&](std::uint32_t r, std::uint32_t, const Cell&) { held.push_back(r); });
    const std::size_t stored_rows = held.size();
    for (auto it = sheet.spilled.lower_bound(walked.start); it != sheet.spilled.end() && it->first.row <= last; ++it)
        if (it->first.col == col) held.push_back(it->first.row);
    if (held.size() > stored_rows) {
        std::inplace_merge(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(stored_rows), held.end());
        held.erase(std::unique(held.begin(), held.end()), held.end());
    }
    const auto add = [&](std::uint32_t row, const Value* stored) {
        const bool empty = stored == nullptr || stored->is_empty();
        std::string text = empty ? "(Blanks)" : cell_display_text(workbook, sheet_index, row, col);
        bool checked = true;
        if (values != nullptr) checked = values_shown(workbook, *values, empty ? Value() : *stored, text);
        auto [at, added] = items.try_emplace(item_key(empty ? Value() : *stored, std::move(text)), checked, std::nullopt);
        if (added && !empty && stored->is_number()) at->second.second = shown_day(workbook, sheet, row, col, stored->as_number());
        return !empty;
    };
    std::uint64_t filled = 0;
    for (const std::uint32_t row : held) filled += add(row, cell_or_spill_at(sheet, row, col)) ? 1 : 0;
    // The rows holding nothing: one blank entry for them all (every empty
    // row lists and checks alike).
    if (filled < last - first + 1) add(static_cast<std::uint32_t>(first), nullptr);
    out.reserve(items.size());
    for (const auto& [key, item] : items) out.push_back(FilterItem{std::get<3>(key), item.first, item.second});
    return out;
}

}  // namespace kg::sheet
