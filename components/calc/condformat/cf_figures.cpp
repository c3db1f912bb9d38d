// Figures over a rule's ranges, threshold values, colour interpolation and
// rule formulas moved to a cell.
#include <algorithm>
#include <cmath>

#include "components/calc/condformat/cf_rules.h"
#include "components/calc/eval/evaluator.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/sheet_access.h"
#include "components/functions/util/unicode_text.h"

namespace kg::sheet {

namespace {

constexpr std::uint64_t kMaxStatsPositions = 2'000'000;

}  // namespace

std::string cf_lower_display_text(const Value& value) {
    std::string out;
    for (const char32_t cp : unicode::lower_code_points(value_display_text(value))) append_utf8(out, cp);
    return out;
}

CfRangeStats cf_range_stats(const Sheet& sheet, const CondFormat& format) {
    CfRangeStats stats;
    const std::optional<RangeRef> used = sheet_used_range(sheet);
    if (used) {
        for (const RangeRef& range : format.ranges) {
            const std::uint32_t r1 = std::max(range.start.row, used->start.row);
            const std::uint32_t c1 = std::max(range.start.col, used->start.col);
            const std::uint32_t r2 = std::min(range.end.row, used->end.row);
            const std::uint32_t c2 = std::min(range.end.col, used->end.col);
            if (r1 > r2 || c1 > c2) continue;
            std::uint64_t read = 0;
            for (std::uint32_t r = r1; r <= r2 && read < kMaxStatsPositions; ++r) {
                for (std::uint32_t c = c1; c <= c2 && read < kMaxStatsPositions; ++c, ++read) {
                    const Value* v = cell_or_spill_at(sheet, r, c);
                    if (v == nullptr || v->is_empty()) continue;
                    if (v->is_number()) stats.numbers.push_back(v->as_number());
                    ++stats.text_counts[cf_lower_display_text(*v)];
                }
            }
        }
    }
    std::sort(stats.numbers.begin(), stats.numbers.end());
    if (!stats.numbers.empty()) {
        double sum = 0;
        for (const double x : stats.numbers) sum += x;
        const double n = static_cast<double>(stats.numbers.size());
        stats.mean = sum / n;
        double squares = 0;
        for (const double x : stats.numbers) squares += (x - stats.mean) * (x - stats.mean);
        stats.std_dev = std::sqrt(squares / n);
    }
    return stats;
}

double cf_scale_point_value(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row, std::uint32_t col,
                            const CfRangeStats& stats, const CfValue& threshold) {
    const double lo = stats.numbers.empty() ? 0 : stats.numbers.front();
    const double hi = stats.numbers.empty() ? 0 : stats.numbers.back();
    switch (threshold.kind) {
        case CfValue::Kind::Min: return lo;
        case CfValue::Kind::Max: return hi;
        case CfValue::Kind::Number: return threshold.number;
        case CfValue::Kind::Percent: return lo + (hi - lo) * threshold.number / 100;
        case CfValue::Kind::Percentile: {
            if (stats.numbers.empty()) return 0;
            const double p = std::clamp(threshold.number / 100, 0.0, 1.0);
            const double g = std::isnan(p) ? 0 : p * static_cast<double>(stats.numbers.size() - 1);
            const double a = stats.numbers[static_cast<std::size_t>(std::floor(g))];
            const double b = stats.numbers[static_cast<std::size_t>(std::ceil(g))];
            return a + (g - std::floor(g)) * (b - a);
        }
        case CfValue::Kind::Formula: {
            const Value v = evaluate_formula_text_at(workbook, sheet, row, col, threshold.formula);
            const auto x = value_to_number(v, workbook.date_system);
            return x.ok() ? x.value() : 0;
        }
    }
    return 0;
}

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
    if (row == anchor_row && col == anchor_col) return std::string(text);
    std::string_view body = text;
    while (!body.empty() && body.front() == '=') body.remove_prefix(1);
    ParseResult<Expr> parsed = parse_formula(body, false);
    Expr* tree = parsed.ok() ? &parsed.value() : nullptr;
    if (tree == nullptr) return std::string(text);
    const Expr moved =
        offset_relative_refs(std::move(*tree), std::int64_t{row} - anchor_row, std::int64_t{col} - anchor_col);
    return expr_to_formula_text(moved);
}

}  // namespace kg::sheet
