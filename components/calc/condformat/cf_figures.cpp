// Figures over a rule's ranges, threshold values, colour interpolation and
// rule formulas moved to a cell.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "components/calc/condformat/cf_rules.h"
#include "components/calc/eval/evaluator.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/print_settings.h"
#include "components/model/workbook/sheet_access.h"
#include "components/functions/util/unicode_text.h"

namespace kg::sheet {

namespace {

// Works out the figures a conditional format rule reads from its cells, and turns the rule's
// thresholds into numbers and colours with them. cf_range_stats walks the cells; cf_rule_figures
// puts a drawing's own cache in front of it and, when a kept store is given, reuses figures from
// earlier drawings while kept_figures_hold finds their inputs unchanged. cf_sheet_rules fills such
// a store and cf_drawing_cache hands its figures to a new drawing. Formula thresholds draw on a
// step budget passed by reference; a formula that was cut comes back as nullopt through
// cf_scale_point_value, cf_scale_points and color_scale_stops.
constexpr std::uint64_t kMaxStatsPositions = 2'000'000;

// Duplicate and unique rules count the texts; the others read numbers only.
bool counts_texts(CfRuleKind kind) { return kind == CfRuleKind::Duplicate || kind == CfRuleKind::Unique; }

}  // namespace

// Builds the key of CfRangeStats::text_counts, one code point at a time, so that "Apple" and
// "APPLE" count as the same text. A lookup in those counts has to build its key the same way.
std::string cf_lower_display_text(const Value& value) {
    std::string out;
    for (const char32_t cp : unicode::lower_code_points(value_display_text(value))) append_utf8(out, cp);
    return out;
}

namespace {

// The thresholds of a scale, a bar or an icon set (every threshold an icon
// set lists, whichever of them its icon count uses).
template <class Fn>
void for_each_threshold(const CfRule& rule, Fn&& fn) {
    switch (rule.kind) {
        case CfRuleKind::ColorScale:
            for (const auto& stop : rule.stops) fn(stop.first);
            break;
        case CfRuleKind::DataBar:
            fn(rule.min);
            fn(rule.max);
            break;
        case CfRuleKind::IconSet:
            for (const CfValue& t : rule.thresholds) fn(t);
            break;
        // Other kinds have no thresholds, so fn is not called and the callers go on with what they
        // started from.
        default: break;
    }
}

// Whether the rule reads numbers by their order beyond the smallest and
// largest (a percentile threshold or a top/bottom rank), so its numbers are
// kept for a selection.
bool reads_order(const CfRule& rule) {
    if (rule.kind == CfRuleKind::Top10) return true;
    bool percentile = false;
    for_each_threshold(rule, [&](const CfValue& t) { percentile = percentile || t.kind == CfValue::Kind::Percentile; });
    return percentile;
}

// The positions among `count` ascending numbers the rule reads, besides the
// first and the last, ascending and each once.
std::vector<std::size_t> ranked_positions(const CfRule& rule, std::size_t count) {
    std::vector<std::size_t> out;
    if (count == 0) return out;
    // Safe from an empty list only because of the return above: cf_top10_position needs a count of
    // at least 1.
    if (rule.kind == CfRuleKind::Top10) out.push_back(cf_top10_position(rule, count));
    for_each_threshold(rule, [&](const CfValue& t) {
        if (t.kind != CfValue::Kind::Percentile) return;
        const CfPercentilePlace place = cf_percentile_place(t.number, count);
        out.push_back(place.below);
        out.push_back(place.above);
    });
    // Sorting and dropping repeats is what select_ranked relies on; a percentile that falls
    // exactly on a number gives the same place below and above.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    // The first and last numbers are already in lo and hi, where cf_ranked_number finds them. With
    // 10 numbers, positions 0 and 9 go and 1 to 8 stay.
    std::erase_if(out, [&](std::size_t k) { return k == 0 || k + 1 >= count; });
    return out;
}

// A few positions are cheaper selected one after another (each selection
// over what lies above the last); past this many a sort is.
constexpr std::size_t kMostSelections = 4;

// The numbers at `positions` (ascending) of `numbers` sorted, reordering it.
std::vector<std::pair<std::size_t, double>> select_ranked(std::vector<double>& numbers,
                                                          const std::vector<std::size_t>& positions) {
    std::vector<std::pair<std::size_t, double>> out;
    if (positions.size() > kMostSelections) std::sort(numbers.begin(), numbers.end());
    std::size_t from = 0;
    // After a selection at k, everything before k is no larger than numbers[k], so the next one
    // can start at k + 1. For positions 2 and 7 the second selection looks at index 3 onwards
    // only. A repeated or descending position would lie before that start, outside the part being
    // selected.
    for (const std::size_t k : positions) {
        if (positions.size() <= kMostSelections) {
            const auto first = numbers.begin() + static_cast<std::ptrdiff_t>(from);
            std::nth_element(first, numbers.begin() + static_cast<std::ptrdiff_t>(k), numbers.end());
            from = k + 1;
        }
        out.emplace_back(k, numbers[k]);
    }
    return out;
}

}  // namespace

// Finds where a percentile falls among `count` ascending numbers, as the two neighbouring
// positions and the fraction between them. For 25 percent of 10 numbers, 0.25 * 9 = 2.25 gives
// positions 2 and 3 and the fraction 0.25. The count must be at least 1, since count - 1 is
// unsigned and would wrap. Percentages outside 0 to 100 are clamped, and NaN counts as 0.
CfPercentilePlace cf_percentile_place(double percent, std::size_t count) {
    const double p = std::clamp(percent / 100, 0.0, 1.0);
    const double g = std::isnan(p) ? 0 : p * static_cast<double>(count - 1);
    return {static_cast<std::size_t>(std::floor(g)), static_cast<std::size_t>(std::ceil(g)), g - std::floor(g)};
}

// Gives the ascending position of the last number that still belongs to the top or bottom group;
// the count must not be 0. A percentage rounds down but takes at least one number: 10 percent of
// 25 is 2.5, so k is 2, which gives position 23 for the top and 1 for the bottom. A rank of 0 is
// taken as 1, and one above the count as the count.
std::size_t cf_top10_position(const CfRule& rule, std::size_t count) {
    const double all = static_cast<double>(count);
    const double n = rule.percent ? std::fmax(1, std::floor(rule.rank * all / 100)) : rule.rank;
    const std::size_t k = n == 0 ? 1 : static_cast<std::size_t>(std::fmin(n, all));
    return rule.bottom ? k - 1 : count - k;
}

// Reads the k-th ascending number from the few that were kept. The search finds the last kept
// position at or below k, so the answer is exact only when k itself was kept; otherwise it is the
// nearest kept number below, or lo. This is why `serves` insists on exact positions.
double cf_ranked_number(const CfRangeStats& stats, std::size_t k) {
    if (k == 0 || stats.count == 0) return stats.lo;
    if (k + 1 >= stats.count) return stats.hi;
    const auto it = std::upper_bound(stats.ranked.begin(), stats.ranked.end(), k,
                                     [](std::size_t x, const std::pair<std::size_t, double>& r) { return x < r.first; });
    return it == stats.ranked.begin() ? stats.lo : std::prev(it)->second;
}

CfRangeStats cf_range_stats(const Sheet& sheet, const CondFormat& format) {
    CfRangeStats stats;
    stats.texts = counts_texts(format.rule.kind);
    stats.spread = format.rule.kind == CfRuleKind::AboveAverage;
    // Storing the numbers costs memory for each cell, so it is done only for the mean and
    // deviation or for a selection. Rules that need neither get by with lo, hi and count.
    const bool keep_numbers = stats.spread || reads_order(format.rule);
    std::vector<double> numbers;
    const auto add = [&](double x) {
        if (stats.count == 0 || x < stats.lo) stats.lo = x;
        if (stats.count == 0 || x > stats.hi) stats.hi = x;
        ++stats.count;
        if (keep_numbers) numbers.push_back(x);
    };
    const std::optional<RangeRef> used = sheet_used_range(sheet);
    if (used) {
        for (const RangeRef& range : format.ranges) {
            // Each range is cut down to the used area, ends included, so a rule over whole columns
            // walks only rows in use. A range wholly outside it gives r1 > r2 or c1 > c2 and is
            // skipped.
            const std::uint32_t r1 = std::max(range.start.row, used->start.row);
            const std::uint32_t c1 = std::max(range.start.col, used->start.col);
            const std::uint32_t r2 = std::min(range.end.row, used->end.row);
            const std::uint32_t c2 = std::min(range.end.col, used->end.col);
            if (r1 > r2 || c1 > c2) continue;
            std::uint64_t read = 0;
            // The cap counts positions, empty ones included, and starts afresh for each range. In
            // a used area 1,000 columns wide, reading stops after 2,000 rows, and the figures
            // cover only what was read.
            for (std::uint32_t r = r1; r <= r2 && read < kMaxStatsPositions; ++r) {
                for (std::uint32_t c = c1; c <= c2 && read < kMaxStatsPositions; ++c, ++read) {
                    const Value* v = cell_or_spill_at(sheet, r, c);
                    if (v == nullptr || v->is_empty()) continue;
                    if (v->is_number()) add(v->as_number());
                    // Numbers are counted here by their display text too, so a number and a text
                    // that look alike share one count.
                    if (stats.texts) ++stats.text_counts[cf_lower_display_text(*v)];
                }
            }
        }
    }
    if (stats.spread && !numbers.empty()) {
        double sum = 0;
        for (const double x : numbers) sum += x;
        const double n = static_cast<double>(numbers.size());
        stats.mean = sum / n;
        double squares = 0;
        for (const double x : numbers) squares += (x - stats.mean) * (x - stats.mean);
        // The squares are divided by n, not n - 1: this is the deviation of a whole population.
        // For 2, 4 and 6 the mean is 4, the squares add up to 8 and the result is about 1.63.
        stats.std_dev = std::sqrt(squares / n);
    }
    // When the numbers were not kept, the rule has no ranked positions either, so nothing is
    // indexed in the empty list.
    stats.ranked = select_ranked(numbers, ranked_positions(format.rule, stats.count));
    return stats;
}

// The figures a view keeps of one rule, with what they were worked out from:
// the ranges, the bands of the cells over their rows, the spilled values
// inside their bounds and the used area (it bounds the walk).
struct CfKeptFigures {
    // Shared with the drawing caches, so replacing the kept figures does not pull them from under
    // a drawing that still holds them.
    std::shared_ptr<const CfRangeStats> stats;
    std::vector<RangeRef> ranges;
    CellStore::RowsSnapshot cells;
    std::vector<std::pair<CellRef, Value>> spilled;
    std::optional<RangeRef> used;
};

namespace {

// Gives the smallest rectangle around all the ranges, or nullopt when there are none. It may take
// in cells of no range: A1:B2 and D5:E6 give A1:E6. A change there can cause a needless recount
// but not a stale figure.
std::optional<RangeRef> bounds_of(const std::vector<RangeRef>& ranges) {
    std::optional<RangeRef> out;
    for (const RangeRef& r : ranges) {
        if (!out) {
            out = r;
            continue;
        }
        out->start.row = std::min(out->start.row, r.start.row);
        out->start.col = std::min(out->start.col, r.start.col);
        out->end.row = std::max(out->end.row, r.end.row);
        out->end.col = std::max(out->end.col, r.end.col);
    }
    return out;
}

// Calls fn(place, value) for the sheet's spilled values inside the bounds.
template <class Fn>
void for_each_spilled_in(const Sheet& sheet, const std::optional<RangeRef>& bounds, Fn&& fn) {
    if (!bounds) return;
    // The spills are ordered by row first, so the walk starts at column 0 of the first row and
    // stops after the last. The rows in between hold columns outside the bounds too, hence the
    // column test.
    for (auto it = sheet.spilled.lower_bound(CellRef{bounds->start.row, 0});
         it != sheet.spilled.end() && it->first.row <= bounds->end.row; ++it) {
        if (it->first.col >= bounds->start.col && it->first.col <= bounds->end.col) fn(it->first, it->second);
    }
}

// Whether figures gathered for one rule hold what `format` reads of them
// (the rule may have changed its kind or thresholds over the same ranges).
bool serves(const CfRangeStats& stats, const CondFormat& format) {
    if (counts_texts(format.rule.kind) && !stats.texts) return false;
    if (format.rule.kind == CfRuleKind::AboveAverage && !stats.spread) return false;
    // Every position the rule reads now must be there exactly; extra ones do no harm. Top 10 of
    // 100 numbers keeps position 90, so after a change to top 5, which reads position 95, the
    // figures no longer serve.
    for (const std::size_t k : ranked_positions(format.rule, stats.count)) {
        const auto it = std::lower_bound(stats.ranked.begin(), stats.ranked.end(), k,
                                         [](const std::pair<std::size_t, double>& r, std::size_t x) { return r.first < x; });
        if (it == stats.ranked.end() || it->first != k) return false;
    }
    return true;
}

bool kept_figures_hold(const CfKeptFigures& kept, const Sheet& sheet, const CondFormat& format) {
    if (!serves(*kept.stats, format)) return false;
    if (kept.ranges != format.ranges || !kept.cells.unchanged_in(sheet.cells) || kept.used != sheet_used_range(sheet))
        return false;
    std::size_t i = 0;
    bool same = true;
    // Both lists come from the same ordered walk, so they can be compared index by index. The
    // counter runs on past the kept list, and the final size test then catches spills that were
    // added as well as those that went away.
    for_each_spilled_in(sheet, bounds_of(format.ranges), [&](CellRef at, const Value& v) {
        same = same && i < kept.spilled.size() && kept.spilled[i].first == at && values_equal(kept.spilled[i].second, v);
        ++i;
    });
    return same && i == kept.spilled.size();
}

std::shared_ptr<const CfKeptFigures> kept_figures(const Sheet& sheet, const CondFormat& format) {
    auto kept = std::make_shared<CfKeptFigures>();
    kept->stats = std::make_shared<const CfRangeStats>(cf_range_stats(sheet, format));
    kept->ranges = format.ranges;
    const std::optional<RangeRef> bounds = bounds_of(format.ranges);
    if (bounds) kept->cells = sheet.cells.snapshot_rows(bounds->start.row, bounds->end.row);
    for_each_spilled_in(sheet, bounds, [&](CellRef at, const Value& v) { kept->spilled.emplace_back(at, v); });
    kept->used = sheet_used_range(sheet);
    return kept;
}

}  // namespace

const CfRangeStats& cf_rule_figures(CfStatsCache& cache, const Sheet& sheet, std::size_t rule) {
    // A rule index out of range gets these empty figures, static so that the returned reference
    // stays valid.
    static const CfRangeStats kNoStats;
    if (rule >= sheet.cond_formats.size()) return kNoStats;
    // This is a reference to the cache's own slot: filling it below lets later calls in the same
    // drawing return at once, without another check against the sheet. The figures returned live
    // as long as something holds their pointer, so the cache must outlast their use.
    std::shared_ptr<const CfRangeStats>& stats = cache.stats[rule];
    if (stats) return *stats;
    const CondFormat& format = sheet.cond_formats[rule];
    if (cache.kept == nullptr) {
        stats = std::make_shared<const CfRangeStats>(cf_range_stats(sheet, format));
        return *stats;
    }
    std::vector<std::shared_ptr<const CfKeptFigures>>& figures = cache.kept->figures;
    // Slots go by rule position. If rules move, the check below compares the ranges and what the
    // rule reads, and gathers the figures again where a slot no longer fits.
    if (figures.size() < sheet.cond_formats.size()) figures.resize(sheet.cond_formats.size());
    // Once a drawing the kept figures are checked against the sheet.
    if (!figures[rule] || !kept_figures_hold(*figures[rule], sheet, format)) figures[rule] = kept_figures(sheet, format);
    stats = figures[rule]->stats;
    return *stats;
}

CfCoverCache cf_sheet_rules(const Sheet& sheet) {
    CfCoverCache out;
    CfStatsCache cache;
    // Pointing the cache at the result makes the figures gathered below land in `out`. The cache
    // is local, so this pointer is gone once the function has returned.
    cache.kept = &out;
    for (std::size_t i = 0; i < sheet.cond_formats.size(); ++i) {
        (void)cf_rule_covers(cache, sheet, i, 0, 0);
        if (cf_rule_reads_figures(sheet.cond_formats[i].rule.kind)) (void)cf_rule_figures(cache, sheet, i);
    }
    return out;
}

// Takes over the figures as they stand, without comparing them with the sheet, so `rules` must
// have been worked out for the sheet as it is drawn. Only pointers are shared, not the figures
// copied. A slot is null for a rule whose figures were not gathered.
CfStatsCache cf_drawing_cache(const CfCoverCache& rules) {
    CfStatsCache cache;
    cache.covers = rules.by_rule;
    cache.formula_steps_left = rules.formula_steps_per_drawing;
    for (std::size_t i = 0; i < rules.figures.size(); ++i)
        if (rules.figures[i]) cache.stats.emplace(i, rules.figures[i]->stats);
    return cache;
}

std::optional<double> cf_scale_point_value(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row,
                                           std::uint32_t col, const CfRangeStats& stats, const CfValue& threshold,
                                           std::uint64_t& steps_left, CfFixedValues* fixed) {
    const double lo = stats.lo;
    const double hi = stats.hi;
    switch (threshold.kind) {
        case CfValue::Kind::Min: return lo;
        case CfValue::Kind::Max: return hi;
        case CfValue::Kind::Number: return threshold.number;
        // A percent is a place between the smallest and largest values, however the numbers are
        // spread: 25 percent between 10 and 50 is 20. A percentile goes by rank instead.
        case CfValue::Kind::Percent: return lo + (hi - lo) * threshold.number / 100;
        case CfValue::Kind::Percentile: {
            if (stats.count == 0) return 0;
            const CfPercentilePlace place = cf_percentile_place(threshold.number, stats.count);
            const double a = cf_ranked_number(stats, place.below);
            const double b = cf_ranked_number(stats, place.above);
            // For the 50th percentile of 10, 20, 30 and 40 the place is 1.5, so the result lies
            // halfway between 20 and 30, at 25.
            return a + place.fraction * (b - a);
        }
        case CfValue::Kind::Formula: {
            const Value v = cf_evaluate_rule_formula(workbook, sheet, row, col, threshold.formula, fixed, steps_left);
            // A cut formula has to stay apart from one that gave 0, so it returns nullopt; a
            // result that is not a number counts as 0 below.
            if (cf_formula_cut(v, steps_left)) return std::nullopt;
            const auto x = value_to_number(v, workbook.date_system);
            return x.ok() ? x.value() : 0;
        }
    }
    return 0;
}

namespace {

// The thresholds of a scale, bar or icon rule in the order they are drawn by.
std::vector<CfValue> thresholds_of(const CfRule& rule) {
    std::vector<CfValue> out;
    switch (rule.kind) {
        case CfRuleKind::ColorScale:
            for (const auto& stop : rule.stops) out.push_back(stop.first);
            break;
        case CfRuleKind::DataBar: out = {rule.min, rule.max}; break;
        case CfRuleKind::IconSet: {
            // n icons are told apart by n - 1 thresholds; a list of n keeps
            // the first only for the files that write it.
            const auto n = static_cast<std::uint32_t>(icon_set_size(rule.set));
            if (rule.thresholds.size() == n) {
                out.assign(rule.thresholds.begin() + 1, rule.thresholds.end());
            } else if (rule.thresholds.size() == n - 1) {
                out = rule.thresholds;
            } else {
                // A list of any other length is set aside for even steps in whole percents: 33 and
                // 67 for three icons, 20, 40, 60 and 80 for five.
                for (std::uint32_t i = 1; i < n; ++i) {
                    CfValue p;
                    p.kind = CfValue::Kind::Percent;
                    p.number = std::round(100.0 * i / n);
                    out.push_back(p);
                }
            }
            break;
        }
        default: break;
    }
    return out;
}

}  // namespace

std::optional<std::vector<double>> cf_scale_points(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row,
                                                   std::uint32_t col, const CfRangeStats& stats,
                                                   const CondFormat& format, std::uint64_t& steps_left,
                                                   CfFixedValues* fixed) {
    std::vector<double> out;
    // An unknown sheet gives an empty list, while nullopt is kept for a formula that was cut.
    if (sheet >= workbook.sheet_count()) return out;
    for (const CfValue& t : thresholds_of(format.rule)) {
        const std::optional<double> value = cf_scale_point_value(workbook, sheet, row, col, stats, t, steps_left, fixed);
        // One cut threshold gives up the whole list, because leaving it out would shift the later
        // points against their colours or icons.
        if (!value) return std::nullopt;
        out.push_back(*value);
    }
    return out;
}

std::optional<std::vector<std::pair<double, Rgb8>>> color_scale_stops(const Workbook& workbook, std::uint32_t sheet,
                                                                      std::uint32_t row, std::uint32_t col,
                                                                      const CfRangeStats& stats,
                                                                      const CondFormat& format,
                                                                      std::uint64_t& steps_left,
                                                                      CfFixedValues* fixed) {
    std::vector<std::pair<double, Rgb8>> out;
    if (format.rule.kind != CfRuleKind::ColorScale) return out;
    const std::optional<std::vector<double>> values =
        cf_scale_points(workbook, sheet, row, col, stats, format, steps_left, fixed);
    if (!values) return std::nullopt;
    // Point i belongs to stop i, since thresholds_of keeps the order of the stops. A colour that
    // cannot be resolved becomes white, so its point is not lost.
    for (std::size_t i = 0; i < values->size() && i < format.rule.stops.size(); ++i) {
        const std::optional<Rgb8> rgb = resolve_color(format.rule.stops[i].second, workbook.theme);
        out.emplace_back((*values)[i], rgb.value_or(Rgb8{0xFF, 0xFF, 0xFF}));
    }
    return out;
}

// Blends each channel on its own and rounds to the nearest step: from 200 to 100 at 0.25 gives
// 175. A t outside 0 to 1 is clamped, so the result does not go past either colour, and NaN gives
// `from`.
Rgb8 interpolate_color(Rgb8 from, Rgb8 to, double t) {
    t = std::isnan(t) ? 0 : std::clamp(t, 0.0, 1.0);
    const auto channel = [t](std::uint8_t a, std::uint8_t b) {
        const double x = std::round((static_cast<double>(b) - a) * t + a);
        return static_cast<std::uint8_t>(std::clamp(x, 0.0, 255.0));
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

std::string cf_formula_for_cell(std::string_view text, std::uint32_t anchor_row, std::uint32_t anchor_col,
                                std::uint32_t row, std::uint32_t col) {
    // At the anchor the text goes back exactly as written, any leading "=" included, without being
    // parsed and printed again.
    if (row == anchor_row && col == anchor_col) return std::string(text);
    std::string_view body = text;
    while (!body.empty() && body.front() == '=') body.remove_prefix(1);
    ParseResult<Expr> parsed = parse_formula(body, false);
    Expr* tree = parsed.ok() ? &parsed.value() : nullptr;
    // Text that does not parse is returned unchanged rather than dropped, so the caller still has
    // a formula to evaluate.
    if (tree == nullptr) return std::string(text);
    // The difference is taken in signed 64 bits, because a cell above or left of the anchor gives
    // a negative move: from row 4 to row 2 is -2, which unsigned 32-bit arithmetic would wrap to a
    // huge number.
    const Expr moved =
        offset_relative_refs(std::move(*tree), std::int64_t{row} - anchor_row, std::int64_t{col} - anchor_col);
    return expr_to_formula_text(moved);
}

}  // namespace kg::sheet
