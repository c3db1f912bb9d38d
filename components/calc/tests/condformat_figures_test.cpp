// A rule's figures hold only what its thresholds read (the smallest and
// largest, a few order statistics); what they give must be what every
// number sorted gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "components/calc/condformat/conditional_format.h"
#include "components/calc/tests/eval_support.h"

namespace kg::sheet {
namespace {

// `number` has no effect on Min and Max, which sorted_point answers from the ends alone.
CfValue point(CfValue::Kind kind, double number = 0) {
    CfValue v;
    v.kind = kind;
    v.number = number;
    return v;
}

// A threshold's value over the numbers sorted: the reading before the
// figures held only what a rule reads.
double sorted_point(const std::vector<double>& xs, const CfValue& t) {
    // `xs` must be in ascending order. Without numbers both ends are 0, so Min, Max and Percent
    // all give 0.
    const double lo = xs.empty() ? 0 : xs.front();
    const double hi = xs.empty() ? 0 : xs.back();
    switch (t.kind) {
        case CfValue::Kind::Min: return lo;
        case CfValue::Kind::Max: return hi;
        case CfValue::Kind::Percent: return lo + (hi - lo) * t.number / 100;
        case CfValue::Kind::Percentile: {
            // Must come before the position is worked out, because size() - 1 would wrap around on
            // an empty list.
            if (xs.empty()) return 0;
            // A fractional position among the sorted numbers: for five numbers the 20th percentile
            // is at 0.2 * 4 = 0.8, four fifths of the way from the first to the second. The clamp
            // makes -5 read the first number and 140 the last.
            const double g = std::clamp(t.number / 100, 0.0, 1.0) * static_cast<double>(xs.size() - 1);
            const double a = xs[static_cast<std::size_t>(std::floor(g))];
            const double b = xs[static_cast<std::size_t>(std::ceil(g))];
            return a + (g - std::floor(g)) * (b - a);
        }
        default: return t.number;
    }
}

// The rank-th largest (or smallest) of the numbers sorted.
double sorted_top10_edge(const std::vector<double>& xs, const CfRule& rule) {
    const double count = static_cast<double>(xs.size());
    // A percentage rounds down but keeps at least one number: of ten numbers, 25% is 2 and 1% is
    // 1.
    const double n = rule.percent ? std::fmax(1, std::floor(rule.rank * count / 100)) : rule.rank;
    // Rank 0 counts as 1, and a rank beyond the count takes in every number. The list must not be
    // empty, as k would be 0 and neither index below would be valid.
    const std::size_t k = n == 0 ? 1 : static_cast<std::size_t>(std::fmin(n, count));
    return rule.bottom ? xs[k - 1] : xs[xs.size() - k];
}

// The numbers stand in the order they are written to the sheet; the tests sort a copy for the
// expected results.
struct DataSet {
    const char* name;
    std::vector<double> numbers;
};

std::vector<DataSet> data_sets() {
    std::vector<double> many;
    // 97 is prime and does not divide 7919, so the remainders run through all 97 values, and a
    // thousand numbers repeat each at least ten times. The values go from -40.5 to 55.5, in no
    // sorted order.
    for (int i = 0; i < 1000; ++i) many.push_back(static_cast<double>((i * 7919) % 97) - 40.5);
    return {{"empty", {}},
            {"one value", {7}},
            {"all equal", {3, 3, 3, 3, 3}},
            {"two values", {9, -2}},
            {"ties", {1, 2, 2, 2, 9, 9, 0, -4, 2, 9}},
            {"a thousand with ties", many}};
}

// The numbers down column B, with texts and empty cells between that the
// figures pass over.
Workbook book_of(const std::vector<double>& numbers) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    std::uint32_t row = 0;
    for (const double x : numbers) {
        s.cells.set(row, 1, Cell{Value::number(x), nullptr, 0});
        // Texts and gaps depend on the row reached: the first five numbers land on row indexes 0,
        // 2, 3, 5 and 8, with texts at 1 and 6 and nothing at 4 and 7.
        if (row % 5 == 0) s.cells.set(++row, 1, Cell{Value::text("x"), nullptr, 0});
        row += row % 3 == 0 ? 2 : 1;
    }
    // Leaves the empty set with a used cell in the range, but no number.
    if (numbers.empty()) s.cells.set(0, 1, Cell{Value::text("x"), nullptr, 0});
    return wb;
}

CondFormat over_column_b(const CfRule& rule) {
    CondFormat f;
    // Long enough for every set: a number moves the row on by at most 3, so a thousand of them
    // stay within 3000 rows.
    f.ranges = {RangeRef{{0, 1}, {5000, 1}}};
    f.rule = rule;
    return f;
}

TEST(ConditionalFormatFigures, ThresholdsMatchTheSortedNumbers) {
    using K = CfValue::Kind;
    // All stops share one colour, as only the threshold values are compared.
    const auto scale = [](std::vector<CfValue> points) {
        CfRule r;
        r.kind = CfRuleKind::ColorScale;
        for (const CfValue& p : points) r.stops.emplace_back(p, Color::from_rgb(0));
        return r;
    };
    CfRule icons;
    icons.kind = CfRuleKind::IconSet;
    icons.set = "5Arrows";
    icons.thresholds = {point(K::Percent, 0), point(K::Percentile, 20), point(K::Percentile, 45),
                        point(K::Percentile, 70), point(K::Percentile, 95)};
    CfRule bar;
    bar.kind = CfRuleKind::DataBar;
    bar.min = point(K::Percentile, 5);
    bar.max = point(K::Max);
    const std::vector<std::pair<const char*, CfRule>> rules = {
        {"min to max", scale({point(K::Min), point(K::Max)})},
        {"percent of the span", scale({point(K::Percent, 10), point(K::Number, 4), point(K::Percent, 90)})},
        {"one percentile", scale({point(K::Min), point(K::Percentile, 50), point(K::Max)})},
        {"three percentiles (a sort)", scale({point(K::Percentile, 10), point(K::Percentile, 33.3),
                                              point(K::Percentile, 90)})},
        {"percentiles past the ends", scale({point(K::Percentile, -5), point(K::Percentile, 140)})},
        {"icon percentiles", icons},
        {"bar from a percentile", bar},
    };
    for (const DataSet& data : data_sets()) {
        std::vector<double> sorted = data.numbers;
        std::sort(sorted.begin(), sorted.end());
        const Workbook wb = book_of(data.numbers);
        for (const auto& [name, rule] : rules) {
            const CondFormat format = over_column_b(rule);
            const CfRangeStats stats = cf_range_stats(wb.sheet(0), format);
            // Shows that the texts and empty cells were not counted.
            EXPECT_EQ(stats.count, sorted.size()) << data.name;
            std::vector<CfValue> thresholds;
            for (const auto& stop : rule.stops) thresholds.push_back(stop.first);
            // Icon sets and data bars keep their thresholds outside `stops`, so the list gathered
            // above is empty for them and is replaced here.
            if (rule.kind == CfRuleKind::IconSet) thresholds = rule.thresholds;
            if (rule.kind == CfRuleKind::DataBar) thresholds = {rule.min, rule.max};
            std::uint64_t steps = kMaxCfDrawingSteps;
            // The comparison is exact, without a tolerance, so interpolated percentiles must come
            // out as the very same double.
            for (const CfValue& t : thresholds)
                EXPECT_EQ(cf_scale_point_value(wb, 0, 0, 1, stats, t, steps), sorted_point(sorted, t))
                    << data.name << ", " << name << ", threshold " << t.number;
        }
    }
}

TEST(ConditionalFormatFigures, TopAndBottomRanksMatchTheSortedNumbers) {
    struct Rank {
        std::uint32_t rank;
        bool percent;
        bool bottom;
    };
    // Includes rank 0, a rank larger than any set, and 1%, which rounds down to nothing in the
    // small sets and is raised to one number.
    const Rank ranks[] = {{1, false, false}, {3, false, false}, {10, false, true}, {0, false, false},
                          {2000, false, false}, {25, true, false}, {10, true, true}, {1, true, false}};
    for (const DataSet& data : data_sets()) {
        std::vector<double> sorted = data.numbers;
        std::sort(sorted.begin(), sorted.end());
        Workbook wb = book_of(data.numbers);
        for (const Rank& r : ranks) {
            CfRule rule;
            rule.kind = CfRuleKind::Top10;
            rule.rank = r.rank;
            rule.percent = r.percent;
            rule.bottom = r.bottom;
            rule.style.font.bold = true;
            // Replaces the whole list, so that no mark can come from the rule of the round before.
            wb.sheet_mut(0)->cond_formats = {over_column_b(rule)};
            const std::string what = std::string(data.name) + ", rank " + std::to_string(r.rank) +
                                     (r.percent ? "%" : "") + (r.bottom ? " bottom" : " top");
            // Each distinct value once: whether its cell is marked.
            std::vector<double> seen;
            wb.sheet(0).cells.for_each([&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
                if (col != 1 || !cell.value.is_number()) return;
                const double x = cell.value.as_number();
                if (std::find(seen.begin(), seen.end(), x) != seen.end()) return;
                seen.push_back(x);
                // Worked out inside the callback, which gets this far only for a number, so the
                // empty set never reaches sorted_top10_edge.
                const double edge = sorted_top10_edge(sorted, rule);
                // A new cache for each value, so nothing gathered under an earlier rule can answer
                // for this one.
                CfStatsCache cache;
                const auto o = render_conditional_formats(cache, wb, 0, row, col, 0.0);
                // Ties with the edge are marked too, so more cells than the rank may qualify: the
                // top 25% of the "ties" set is two numbers, the edge is 9, and all three nines are
                // marked.
                EXPECT_EQ(o && o->style, r.bottom ? x <= edge : x >= edge) << what << ", value " << x;
            });
        }
    }
}

TEST(ConditionalFormatFigures, KeptFiguresServeOnlyTheRuleTheyWereGatheredFor) {
    // The same cells under a min-to-max scale, then a median scale, then a
    // top rank: each reads an order statistic the one before did not gather.
    Workbook wb = book_of({1, 8, 2, 6, 4});
    CfRule rule;
    rule.kind = CfRuleKind::ColorScale;
    rule.stops = {{point(CfValue::Kind::Min), Color::from_rgb(0xFFFFFF)},
                  {point(CfValue::Kind::Max), Color::from_rgb(0xFF0000)}};
    wb.sheet_mut(0)->cond_formats = {over_column_b(rule)};
    // Outlives the rule changes below, while each call to `figures` starts a new CfStatsCache;
    // whatever carries over from one rule to the next comes through `kept`.
    CfCoverCache kept;
    const auto figures = [&] {
        CfStatsCache cache;
        cache.kept = &kept;
        return cf_rule_figures(cache, wb.sheet(0), 0);
    };
    EXPECT_EQ(figures().hi, 8);
    rule.stops.back().first = point(CfValue::Kind::Percentile, 50);
    // The sheet holds its own copy of the rule, so the edited stop has to be stored again.
    wb.sheet_mut(0)->cond_formats = {over_column_b(rule)};
    std::uint64_t steps = kMaxCfDrawingSteps;
    // Sorted, the numbers are 1, 2, 4, 6, 8; the median is at position 0.5 * 4 = 2, which holds 4.
    // Figures left from the min-to-max scale would lack it.
    EXPECT_EQ(cf_scale_point_value(wb, 0, 0, 1, figures(), rule.stops.back().first, steps), 4);
    CfRule top;
    top.kind = CfRuleKind::Top10;
    top.rank = 2;
    wb.sheet_mut(0)->cond_formats = {over_column_b(top)};
    // 5 is the count of numbers in the column, and the second largest of them is 6.
    EXPECT_EQ(cf_ranked_number(figures(), cf_top10_position(top, 5)), 6);
}

}  // namespace
}  // namespace kg::sheet
