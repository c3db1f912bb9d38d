#include <gtest/gtest.h>

#include "components/calc/condformat/cf_rules.h"
#include "components/calc/condformat/conditional_format.h"
#include "components/core/cell_ref.h"
#include "components/model/formula/printer.h"
#include "components/calc/tests/eval_support.h"
#include "components/calc/tests/recalc_support.h"

namespace kg::sheet {
namespace {

using test::at;
using test::put;

RangeRef range(std::string_view a1, std::string_view b1) { return RangeRef{at(a1), at(b1)}; }

CondFormat rule_on(RangeRef r, CfRuleKind kind, std::uint32_t priority = 1) {
    CondFormat f;
    f.ranges = {r};
    f.rule.kind = kind;
    f.priority = priority;
    return f;
}

std::optional<CfOverlay> overlay_at(const Workbook& wb, std::string_view a1, double now = 45658.5) {
    CfStatsCache cache;
    const CellRef c = at(a1);
    return render_conditional_formats(cache, wb, 0, c.row, c.col, now);
}

bool styled(const Workbook& wb, std::string_view a1) {
    const auto o = overlay_at(wb, a1);
    return o && o->style;
}

CfValue max_point() {
    CfValue v;
    v.kind = CfValue::Kind::Max;
    return v;
}

Value column_of(Workbook& wb, std::initializer_list<const char*> inputs) {
    std::uint32_t row = 1;
    for (const char* in : inputs) put(wb, "A" + std::to_string(row++), in);
    return Value();
}

TEST(ConditionalFormat, RuleFormulasOfADrawingSpendABoundedBudget) {
    // Each cell of A1:A40 evaluates the rule's formula again: a sum over
    // 1,000 stored cells and the cell's own value (a sum of fixed cells
    // alone is worked out once a drawing), or few nodes but a 4,000-byte
    // text, which pays for reading it each time; a scale's, a bar's and an
    // icon set's threshold spend the same budget. A drawing with room for a few of them leaves
    // the rest without the rule (nor hides their value for it) rather than
    // spending without end.
    Workbook wb = new_workbook();
    for (int r = 1; r <= 500; ++r) {
        put(wb, "B" + std::to_string(r), "1");
        put(wb, "C" + std::to_string(r), "1");
    }
    for (int r = 1; r <= 40; ++r) put(wb, "A" + std::to_string(r), std::to_string(r));
    const auto expression = [](std::string formula) {
        CondFormat f = rule_on(range("A1", "A40"), CfRuleKind::Expression);
        f.rule.formula = std::move(formula);
        f.rule.style.font.bold = true;
        return f;
    };
    const CfValue heavy{CfValue::Kind::Formula, 0, "SUM($B$1:$C$500,A1)"};
    const CfValue zero{CfValue::Kind::Number, 0, {}};
    CondFormat scale = rule_on(range("A1", "A40"), CfRuleKind::ColorScale);
    scale.rule.stops = {{zero, Color::from_rgb(0xFFFFFF)}, {heavy, Color::from_rgb(0xFF0000)}};
    CondFormat bar = rule_on(range("A1", "A40"), CfRuleKind::DataBar);
    bar.rule.min = zero;
    bar.rule.max = heavy;
    bar.rule.show_value = false;
    CondFormat icons = rule_on(range("A1", "A40"), CfRuleKind::IconSet);
    icons.rule.set = "3Arrows";
    icons.rule.thresholds = {zero, heavy};
    icons.rule.show_value = false;
    const struct {
        const char* name;
        CondFormat format;
        int fewest, most;  // shown within a budget of 10,000
    } cases[] = {{"sum", expression("SUM($B$1:$C$500,A1)>0"), 2, 5},
                 {"long text", expression("LEN(\"" + std::string(4000, 'x') + "\")>0"), 15, 25},
                 {"scale", scale, 2, 5},
                 {"bar", bar, 2, 5},
                 {"icons", icons, 2, 5}};
    for (const auto& c : cases) {
        wb.sheet_mut(0)->cond_formats = {c.format};
        const auto shown_cells = [&](std::uint64_t budget) {
            CfStatsCache cache;
            cache.formula_steps_left = budget;
            int n = 0;
            for (std::uint32_t r = 0; r < 40; ++r) {
                const auto o = render_conditional_formats(cache, wb, 0, r, 0, 45658.5);
                const bool shown = o && (o->style || o->color_scale || o->data_bar || o->icon);
                EXPECT_EQ(o.has_value(), shown) << c.name << ", row " << r + 1;
                EXPECT_EQ(o && o->hide_value, shown && !c.format.rule.show_value) << c.name << ", row " << r + 1;
                n += shown;
            }
            EXPECT_LT(cache.formula_steps_left, std::max<std::uint64_t>(budget, 1)) << c.name << " spends the budget";
            return n;
        };
        EXPECT_EQ(shown_cells(kMaxCfDrawingSteps), 40) << c.name;
        const int few = shown_cells(10'000);
        EXPECT_GE(few, c.fewest) << c.name;
        EXPECT_LE(few, c.most) << c.name;
        EXPECT_EQ(shown_cells(0), 0) << c.name;
    }
}

TEST(ConditionalFormat, PrioritiesMergeAndStop) {
    Workbook wb = new_workbook();
    put(wb, "A1", "5");
    CondFormat second = rule_on(range("A1", "A1"), CfRuleKind::Expression, 2);
    second.rule.formula = "TRUE";
    second.rule.style.fill.pattern = FillPattern::Solid;
    second.rule.style.fill.fg = Color::from_rgb(0xFF0000);
    second.rule.style.font.bold = true;
    second.rule.style.font.color = Color::from_rgb(0x00FF00);
    CondFormat first = second;
    first.priority = 1;
    first.rule.style = Style{};
    first.rule.style.font.color = Color::from_rgb(0x0000FF);
    CondFormat scale = rule_on(range("A1", "A1"), CfRuleKind::ColorScale, 3);
    scale.rule.stops = {{CfValue{}, Color::from_rgb(0x102030)}, {max_point(), Color::from_rgb(0xFFFFFF)}};
    wb.sheet_mut(0)->cond_formats = {second, first, scale};

    auto o = overlay_at(wb, "A1");
    ASSERT_TRUE(o && o->style);
    EXPECT_EQ(o->style->font.color, Color::from_rgb(0x0000FF)) << "the first rule's whole style";
    EXPECT_EQ(o->style->fill.fg, Color::from_rgb(0xFF0000)) << "completed by the second";
    EXPECT_TRUE(o->style->font.bold);
    ASSERT_TRUE(o->color_scale) << "equal minimum and maximum: the first stop";
    EXPECT_EQ(*o->color_scale, (Rgb8{0x10, 0x20, 0x30}));

    wb.sheet_mut(0)->cond_formats[1].stop_if_true = true;
    o = overlay_at(wb, "A1");
    ASSERT_TRUE(o);
    EXPECT_EQ(o->style->fill.pattern, FillPattern::None);
    EXPECT_FALSE(o->color_scale) << "a stopping rule hides scales too";
    EXPECT_FALSE(overlay_at(wb, "B1")) << "no rule covers B1";
}

// A sheet of many rules finds a cell's rules by its band of rows: one-cell
// rules down a column, a whole-column rule and a rule of two ranges far
// apart each style the cells they cover, in priority order, and no other.
TEST(ConditionalFormat, ManyRulesFoundByRow) {
    Workbook wb = new_workbook();
    std::vector<CondFormat> rules;
    const auto fill = [](CondFormat& f, std::uint32_t rgb) {
        f.rule.formula = "TRUE";
        f.rule.style.fill.pattern = FillPattern::Solid;
        f.rule.style.fill.fg = Color::from_rgb(rgb);
    };
    for (std::uint32_t i = 0; i < 300; ++i) {
        const std::string cell = "A" + std::to_string(i * 997 + 1);
        CondFormat one = rule_on(range(cell, cell), CfRuleKind::Expression, i + 2);
        fill(one, 0x010000 * (i % 200) + i);
        rules.push_back(one);
    }
    CondFormat column = rule_on(range("A1", "A1048576"), CfRuleKind::Expression, 1);
    column.rule.formula = "TRUE";
    column.rule.style.font.bold = true;
    CondFormat apart = rule_on(range("C5", "C5"), CfRuleKind::Expression, 400);
    apart.ranges.push_back(range("C900000", "C900001"));
    fill(apart, 0x00FF00);
    rules.insert(rules.begin() + 150, column);
    rules.push_back(apart);
    wb.sheet_mut(0)->cond_formats = rules;

    for (const std::uint32_t i : {0u, 1u, 149u, 150u, 299u}) {
        const auto o = overlay_at(wb, "A" + std::to_string(i * 997 + 1));
        ASSERT_TRUE(o && o->style) << i;
        EXPECT_EQ(o->style->fill.fg, Color::from_rgb(0x010000 * (i % 200) + i)) << i;
        EXPECT_TRUE(o->style->font.bold) << "the whole column's rule first, then the cell's, at " << i;
        const auto next = overlay_at(wb, "A" + std::to_string(i * 997 + 2));
        ASSERT_TRUE(next && next->style) << i;
        EXPECT_EQ(next->style->fill.pattern, FillPattern::None) << i;
    }
    for (const char* c : {"C5", "C900000", "C900001"}) {
        const auto o = overlay_at(wb, c);
        ASSERT_TRUE(o && o->style) << c;
        EXPECT_EQ(o->style->fill.fg, Color::from_rgb(0x00FF00)) << c;
    }
    for (const char* c : {"C6", "C899999", "B1"}) EXPECT_FALSE(overlay_at(wb, c)) << c;
    EXPECT_TRUE(styled(wb, "A1048576")) << "the last row is in the whole column's band";
}

TEST(ConditionalFormat, RangeFigureRules) {
    Workbook wb = new_workbook();
    column_of(wb, {"Apple", "apple", "Pear", "", "1", "2", "3", "4"});
    auto& formats = wb.sheet_mut(0)->cond_formats;
    formats = {rule_on(range("A1", "A4"), CfRuleKind::Duplicate)};
    EXPECT_TRUE(styled(wb, "A1"));
    EXPECT_TRUE(styled(wb, "A2"));
    EXPECT_FALSE(styled(wb, "A3"));
    EXPECT_FALSE(styled(wb, "A4")) << "an empty cell is never a duplicate";
    formats[0].rule.kind = CfRuleKind::Unique;
    EXPECT_TRUE(styled(wb, "A3"));
    EXPECT_FALSE(styled(wb, "A4"));

    formats = {rule_on(range("A5", "A8"), CfRuleKind::Top10)};
    EXPECT_TRUE(styled(wb, "A5")) << "rank 10 over four numbers marks all";
    formats[0].rule.percent = true;
    EXPECT_FALSE(styled(wb, "A7"));
    EXPECT_TRUE(styled(wb, "A8")) << "10 percent of four is at least one";
    formats[0].rule.bottom = true;
    EXPECT_TRUE(styled(wb, "A5"));

    formats = {rule_on(range("A5", "A7"), CfRuleKind::AboveAverage)};
    EXPECT_FALSE(styled(wb, "A6"));
    EXPECT_TRUE(styled(wb, "A7"));
    formats[0].rule.equal = true;
    EXPECT_TRUE(styled(wb, "A6")) << "equal to the mean";
}

TEST(ConditionalFormat, CellIsRewritesItsFormulaForEachCell) {
    Workbook wb = new_workbook();
    put(wb, "A5", "3");
    put(wb, "B5", "4");
    put(wb, "A6", "3");
    put(wb, "B6", "2");
    put(wb, "B7", "#N/A");
    CondFormat f = rule_on(range("B1", "B10"), CfRuleKind::CellIs);
    f.rule.op = CfOperator::Greater;
    f.rule.a = "=A1";
    wb.sheet_mut(0)->cond_formats = {f};
    EXPECT_TRUE(styled(wb, "B5"));
    EXPECT_FALSE(styled(wb, "B6"));
    EXPECT_FALSE(styled(wb, "B7")) << "an error never holds";
    wb.sheet_mut(0)->cond_formats[0].rule.op = CfOperator::NotBetween;
    wb.sheet_mut(0)->cond_formats[0].rule.b = "5";
    EXPECT_FALSE(styled(wb, "B5")) << "4 lies between 3 and 5";
    EXPECT_TRUE(styled(wb, "B6"));

    EXPECT_EQ(cf_formula_for_cell("=A1+$A$1", 0, 1, 4, 1), "A5+$A$1");
    EXPECT_EQ(cf_formula_for_cell("=A1", 0, 1, 0, 1), "=A1") << "at the anchor the text itself";
    EXPECT_EQ(cf_formula_for_cell("=A2", 1, 0, 0, 0), "A1");
    EXPECT_EQ(cf_formula_for_cell("=A1", 1, 0, 0, 0), "#REF!");
}

TEST(ConditionalFormat, DataBarsAndIcons) {
    Workbook wb = new_workbook();
    column_of(wb, {"0", "5", "10"});
    CondFormat bar = rule_on(range("A1", "A3"), CfRuleKind::DataBar);
    bar.rule.min.kind = CfValue::Kind::Min;
    bar.rule.max.kind = CfValue::Kind::Max;
    bar.rule.show_value = false;
    wb.sheet_mut(0)->cond_formats = {bar};
    const float lengths[] = {0.0f, 0.55f, 1.0f};
    for (std::uint32_t i = 0; i < 3; ++i) {
        const auto o = overlay_at(wb, "A" + std::to_string(i + 1));
        ASSERT_TRUE(o && o->data_bar);
        EXPECT_FLOAT_EQ(o->data_bar->length, lengths[i]);
        EXPECT_EQ(o->data_bar->color, (Rgb8{99, 142, 198}));
        EXPECT_TRUE(o->hide_value);
    }

    CondFormat icons = rule_on(range("A1", "A3"), CfRuleKind::IconSet);
    icons.rule.set = "3Arrows";
    wb.sheet_mut(0)->cond_formats = {icons};
    const std::uint32_t defaults[] = {0, 1, 2};  // 33 % and 67 % of 0..10
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(overlay_at(wb, "A" + std::to_string(i + 1))->icon->index, defaults[i]);
    CfValue n;
    n.kind = CfValue::Kind::Number;
    std::vector<CfValue> three(3, n);
    three[0].number = 100;  // the first of n thresholds is not used
    three[1].number = 6;
    three[2].number = 8;
    wb.sheet_mut(0)->cond_formats[0].rule.thresholds = three;
    EXPECT_EQ(overlay_at(wb, "A2")->icon->index, 0u);
    EXPECT_EQ(overlay_at(wb, "A3")->icon->index, 2u);
    wb.sheet_mut(0)->cond_formats[0].rule.reverse = true;
    EXPECT_EQ(overlay_at(wb, "A3")->icon->index, 0u);
    EXPECT_EQ(overlay_at(wb, "A3")->icon->set, "3Arrows");

    EXPECT_EQ(interpolate_color({0, 0, 0}, {255, 100, 10}, 0.5), (Rgb8{128, 50, 5}));
    EXPECT_EQ(interpolate_color({0, 0, 0}, {255, 100, 10}, 7), (Rgb8{255, 100, 10}));
}

TEST(ConditionalFormat, ColorScaleStopsOverTheRange) {
    Workbook wb = new_workbook();
    column_of(wb, {"2", "12", "22", "32", "42"});
    CondFormat f = rule_on(range("A1", "A5"), CfRuleKind::ColorScale);
    f.rule.stops = {{CfValue{}, Color{}},
                    {CfValue{CfValue::Kind::Number, 20, {}}, Color::from_rgb(0xFF0000)},
                    {max_point(), Color::from_rgb(0xFF0000)}};
    const CfRangeStats stats = cf_range_stats(wb.sheet(0), f);
    std::uint64_t steps = kMaxCfDrawingSteps;
    const auto stops = color_scale_stops(wb, 0, 0, 0, stats, f, steps).value();
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(stops[0], (std::pair<double, Rgb8>{2.0, Rgb8{0xFF, 0xFF, 0xFF}})) << "an automatic colour is white";
    EXPECT_EQ(stops[1].first, 20.0);
    EXPECT_EQ(stops[2], (std::pair<double, Rgb8>{42.0, Rgb8{0xFF, 0x00, 0x00}}));
    f.rule.kind = CfRuleKind::DataBar;
    EXPECT_TRUE(color_scale_stops(wb, 0, 0, 0, stats, f, steps).value().empty());
    f.rule.min = CfValue{CfValue::Kind::Percentile, 50, {}};
    f.rule.max = max_point();
    // The figures gather what the rule reads: a percentile needs its own.
    const CfRangeStats bar_stats = cf_range_stats(wb.sheet(0), f);
    EXPECT_EQ(cf_scale_points(wb, 0, 0, 0, bar_stats, f, steps), (std::vector<double>{22.0, 42.0}));
}

// One drawing's cache serves every cell and rule of the frame: the points
// of scales, bars and icons worked out for the first cell hold for the
// rest, but a formula threshold is evaluated at each cell drawn.
TEST(ConditionalFormat, ThresholdsOncePerDrawingFormulasPerCell) {
    Workbook wb = new_workbook();
    column_of(wb, {"5", "5", "6"});
    put(wb, "B1", "0");
    put(wb, "B2", "5");
    put(wb, "B3", "10");
    CondFormat by_row = rule_on(range("A1", "A3"), CfRuleKind::ColorScale);
    by_row.rule.stops = {{CfValue{CfValue::Kind::Number, 0, {}}, Color::from_rgb(0xFFFFFF)},
                         {CfValue{CfValue::Kind::Formula, 0, "ROW()*10"}, Color::from_rgb(0xFF0000)}};
    CondFormat bar = rule_on(range("B1", "B3"), CfRuleKind::DataBar);
    bar.rule.max = max_point();
    CondFormat icons = rule_on(range("B1", "B3"), CfRuleKind::IconSet);
    icons.rule.set = "3Arrows";
    CondFormat scale = rule_on(range("B1", "B3"), CfRuleKind::ColorScale);
    scale.rule.stops = {{CfValue{}, Color::from_rgb(0xFFFFFF)}, {max_point(), Color::from_rgb(0xFF0000)}};
    wb.sheet_mut(0)->cond_formats = {by_row, bar, icons, scale};

    CfStatsCache frame;
    const auto draw = [&](std::string_view a1) {
        const CellRef c = at(a1);
        return render_conditional_formats(frame, wb, 0, c.row, c.col, 45658.5);
    };
    const Rgb8 by_row_colours[] = {{255, 128, 128}, {255, 191, 191}, {255, 204, 204}};  // 5 of 10, 5 of 20, 6 of 30
    for (std::uint32_t r = 0; r < 3; ++r)
        EXPECT_EQ(draw("A" + std::to_string(r + 1))->color_scale, by_row_colours[r]) << "row " << r + 1;
    const float lengths[] = {0.0f, 0.55f, 1.0f};
    const Rgb8 scale_colours[] = {{255, 255, 255}, {255, 128, 128}, {255, 0, 0}};
    for (std::uint32_t r = 0; r < 3; ++r) {
        const auto o = draw("B" + std::to_string(r + 1));
        ASSERT_TRUE(o && o->data_bar && o->icon && o->color_scale);
        EXPECT_FLOAT_EQ(o->data_bar->length, lengths[r]);
        EXPECT_EQ(o->icon->index, r);
        EXPECT_EQ(*o->color_scale, scale_colours[r]);
    }
}

TEST(ConditionalFormat, DateInMonthOffsetRollsTheYear) {
    const auto date = [](std::int32_t year, std::int32_t month) {
        DateParts p;
        p.valid = 1;
        p.year = year;
        p.month = month;
        return std::optional<DateParts>(p);
    };
    struct Case { std::int32_t year, month, offset; std::optional<DateParts> cell; bool holds; };
    const Case cases[] = {
        {2025, 12, +1, date(2026, 1), true},    {2025, 12, +1, date(2025, 1), false},
        {2025, 1, -1, date(2024, 12), true},    {2025, 1, -1, date(2025, 12), false},
        {2025, 6, 0, date(2025, 6), true},      {2025, 6, 0, date(2024, 6), false},
        {2025, 6, 0, std::nullopt, false},      {2025, 1, -25, date(2022, 12), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(date_in_month_offset(c.year, c.month, c.cell, c.offset), c.holds) << c.year << "-" << c.month << " " << c.offset;
}

TEST(ConditionalFormat, TimePeriods) {
    // 45655 is Sunday 2024-12-29; 45658 Wednesday 2025-01-01.
    struct Case {
        const char* period;
        double day;
        double now;
        bool holds;
    };
    const Case cases[] = {
        {"thisWeek", 45655, 45655.5, true},  {"thisWeek", 45661, 45655.5, true},
        {"thisWeek", 45662, 45655.5, false}, {"thisWeek", 45654, 45655.5, false},
        {"lastWeek", 45654, 45658.2, true},  {"nextWeek", 45662.9, 45658.2, true},
        {"today", 45658.9, 45658.2, true},   {"yesterday", 45657, 45658.2, true},
        {"last7Days", 45651, 45658.2, false}, {"last7Days", 45652, 45658.2, true},
        {"lastMonth", 45657, 45658.2, true}, {"thisMonth", 45657, 45658.2, false},
        {"nextMonth", 45689, 45658.2, true},  {"Today", 45658, 45658.2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cf_time_period_holds(c.period, c.day, c.now, DateSystem::D1900), c.holds) << c.period << " " << c.day;
}

// A view keeps a rule's figures from one drawing to the next: each drawing
// below is a fresh cache over the kept one, as the grid draws a frame. A
// kept figure that outlived a change of the cells it was worked out from
// would draw the old colour.
std::optional<CfOverlay> drawn(const Workbook& wb, CfCoverCache& kept, std::string_view a1) {
    CfStatsCache cache;
    cache.kept = &kept;
    const CellRef c = at(a1);
    return render_conditional_formats(cache, wb, 0, c.row, c.col, 45658.5);
}

std::optional<Rgb8> drawn_scale(const Workbook& wb, CfCoverCache& kept, std::string_view a1) {
    const auto o = drawn(wb, kept, a1);
    return o ? o->color_scale : std::nullopt;
}

CondFormat white_to_red(RangeRef over) {
    CondFormat f = rule_on(over, CfRuleKind::ColorScale);
    f.rule.stops = {{CfValue{}, Color::from_rgb(0xFFFFFF)}, {max_point(), Color::from_rgb(0xFF0000)}};
    return f;
}

constexpr Rgb8 kHalfRed{255, 128, 128};
constexpr Rgb8 kQuarterRed{255, 191, 191};

TEST(ConditionalFormat, KeptFiguresFollowValuesRulesUndoAndRecalculation) {
    test::Book book;
    book.type("A1", "0");
    book.type("A2", "5");
    book.type("A3", "10");
    book.type("B1", "10");
    book.type("A4", "=B1");
    book.full();
    book.wb.sheet_mut(0)->cond_formats = {white_to_red(range("A1", "A4"))};
    CfCoverCache kept;
    EXPECT_EQ(drawn_scale(book.wb, kept, "A2"), kHalfRed);
    const std::shared_ptr<const CfKeptFigures> first = kept.figures.at(0);
    EXPECT_EQ(drawn_scale(book.wb, kept, "A2"), kHalfRed);
    EXPECT_EQ(kept.figures.at(0), first) << "nothing changed: the figures are not worked out again";

    const Workbook before = book.wb;
    book.edit("A3", "20");
    EXPECT_EQ(drawn_scale(book.wb, kept, "A2"), kQuarterRed) << "a value in the ranges changed";
    EXPECT_EQ(drawn_scale(before, kept, "A2"), kHalfRed) << "the book as it was before the edit (undo)";

    EXPECT_EQ(drawn_scale(book.wb, kept, "A3"), (Rgb8{255, 0, 0})) << "and redo";
    book.edit("B1", "40");
    EXPECT_EQ(drawn_scale(book.wb, kept, "A3"), kHalfRed) << "A4 recalculated to 40";

    book.wb.sheet_mut(0)->cond_formats[0].ranges = {range("A1", "A2")};
    EXPECT_EQ(drawn_scale(book.wb, kept, "A1"), (Rgb8{255, 255, 255}));
    EXPECT_EQ(drawn_scale(book.wb, kept, "A2"), (Rgb8{255, 0, 0})) << "the rule's ranges changed: 5 is the largest";

    // The same ranges under a rule that counts the texts the scale did not.
    book.edit("A2", "0");
    EXPECT_EQ(drawn_scale(book.wb, kept, "A2"), (Rgb8{255, 255, 255}));
    CondFormat& rule = book.wb.sheet_mut(0)->cond_formats[0];
    rule.rule.kind = CfRuleKind::Duplicate;
    rule.rule.style.font.bold = true;
    const auto o = drawn(book.wb, kept, "A2");
    EXPECT_TRUE(o && o->style) << "A1 and A2 both hold 0";
}

TEST(ConditionalFormat, KeptFiguresFollowSpilledValues) {
    // E1 spills down to E70; the rule's rows (66 to 70) hold no stored cell,
    // so only the spilled values tell that the recalculation changed them.
    test::Book book;
    book.type("B1", "70");
    book.type("E1", "=IF(SEQUENCE(70)=70,B1,SEQUENCE(70))");
    book.full();
    ASSERT_EQ(book.show("E70"), "70");
    book.wb.sheet_mut(0)->cond_formats = {white_to_red(range("E66", "E70"))};
    CfCoverCache kept;
    EXPECT_EQ(drawn_scale(book.wb, kept, "E68"), kHalfRed);
    book.edit("B1", "74");
    ASSERT_EQ(book.show("E70"), "74");
    EXPECT_EQ(drawn_scale(book.wb, kept, "E68"), kQuarterRed);
}

// Which calls give one value wherever a rule formula is moved to: the
// outermost registry functions over fixed cells, not one reading a
// relative cell, the formula's place, a name, "@", the clock or random
// numbers, nor an evaluator form that may give a reference (the calls
// inside such a form still count).
TEST(ConditionalFormat, FixedCallsAreTheOnesThatReadNoPosition) {
    Workbook wb = new_workbook();
    wb.names.push_back(DefinedName{"Rate", std::nullopt, "=0.5", "", false});
    const struct {
        const char* formula;
        const char* fixed;  // the calls found, " | " between
    } cases[] = {{"SUMPRODUCT($A$1:$A$1048576*1)>A1", "SUMPRODUCT($A$1:$A$1048576*1)"},
                 {"COUNTIF(Sheet1!$A:$A,\">\"&MAX($B$1:$B$9))", "COUNTIF(Sheet1!$A:$A,\">\"&MAX($B$1:$B$9))"},
                 {"SUM($A$1:$A$9,{1,2})+ABS(B1)*MAX($C:$C)", "SUM($A$1:$A$9,{1,2}) | MAX($C:$C)"},
                 {"SUM(A:A)+SUM($A1:$A9)", ""},
                 {"SUM($A$1:$A$9*ROW())+ROWS($A$1:$A$9)", ""},
                 {"SUM(INDIRECT(\"A1\"))+SUM(@$A:$A)", ""},
                 {"SUM($A:$A)*RAND()+SUM(RAND(),$B:$B)", "SUM($A:$A)"},
                 {"SUM(Rate,$A:$A)+NOSUCHFUNCTION($A:$A)", ""},
                 {"INDEX($A:$A,MAX($B:$B))+IF($A$1,1,2)", "MAX($B:$B)"},
                 {"LET(x,SUM($A:$A),x+A1)", "SUM($A:$A)"}};
    for (const auto& c : cases) {
        const Formula f = parse_formula_input(c.formula);
        ASSERT_TRUE(f.ast) << c.formula;
        Expr tree = *f.ast;
        std::string found;
        for (const Expr* call : calls_reading_no_position(wb, tree))
            found += (found.empty() ? "" : " | ") + expr_to_formula_text(*call);
        EXPECT_EQ(found, c.fixed) << c.formula;
    }
}

// A rule formula's fixed calls taken as constants give the value the whole
// formula gives, moved to each cell: numbers, texts, errors, arrays inside
// them and calls that stay because they read the cell.
TEST(ConditionalFormat, RuleFormulasWithFixedCallsGiveTheirWholeValue) {
    Workbook wb = new_workbook();
    for (int r = 1; r <= 6; ++r) {
        put(wb, "A" + std::to_string(r), std::to_string(r * 3 % 7));
        put(wb, "B" + std::to_string(r), r % 2 ? "x" : "y");
    }
    // A chain of 1,000 operators around them is walked without a level of
    // the stack for each.
    std::string chain = "SUM($A:$A)";
    for (int i = 0; i < 1000; ++i) chain += i % 2 ? "+MAX($A:$A)" : "-A1";
    const std::string formulas[] = {chain,
                              "SUMPRODUCT($A$1:$A$1048576*1)>A1",
                              "IFERROR(1/SUM($Z:$Z),\"none\")&A1",
                              "LEN(REPT(\"ab\",MAX($A:$A)))+A1",
                              "SUM(SEQUENCE(3))+INDEX(SEQUENCE(3),2)*A1",
                              "COUNTIF($B:$B,B1)+MATCH(MAX($A:$A),$A:$A,0)",
                              "AND(COUNTIF($A:$A,\">\"&A1)>1,SUM($A$1:$A$6*ROW($A$1:$A$6))>0)",
                              "CONCAT($B$1:$B$3)&B1"};
    CfFixedValues fixed;
    for (const std::string& formula : formulas) {
        for (const char* cell : {"A1", "B4", "C6"}) {
            const CellRef c = at(cell);
            const std::string moved = cf_formula_for_cell(formula, 0, 0, c.row, c.col);
            std::uint64_t whole_steps = kMaxCfDrawingSteps, steps = kMaxCfDrawingSteps;
            const Value whole = evaluate_formula_text_at(wb, 0, c.row, c.col, moved, whole_steps);
            const Value parts = cf_evaluate_rule_formula(wb, 0, c.row, c.col, moved, &fixed, steps);
            if (formula == chain && std::string_view(cell) == "A1") {
                EXPECT_TRUE(whole.is_number()) << test::show(whole);
            }
            EXPECT_TRUE(values_equal(parts, whole)) << formula.substr(0, 80) << " at " << cell << ": " << test::show(parts)
                                                    << " for " << test::show(whole);
        }
    }
    EXPECT_FALSE(fixed.by_call.empty());
}

// A rule formula read once and moved to each cell gives what its text moved
// there (cf_formula_for_cell) and read afresh gives: cells below, right of,
// above and left of the anchor (references pushed off the sheet), at the
// sheet's last row and column, a text of two "=", one that does not parse,
// trims and "@" (whose printed form is a call), names, arrays, errors and
// a text that grows past the length limit as it moves.
// The cells are visited twice, as frames visit them, with one set of
// readings: a tree moved for one cell is moved again for the next.
TEST(ConditionalFormat, ReadRuleFormulasGiveWhatTheirMovedTextGives) {
    Workbook wb = new_workbook();
    for (int r = 1; r <= 6; ++r) {
        put(wb, "A" + std::to_string(r), std::to_string(r * 5 % 7));
        put(wb, "B" + std::to_string(r), r % 2 ? "x" : "y");
    }
    wb.names.push_back(DefinedName{"Rate", std::nullopt, "=2", "", false});
    CfFixedValues fixed;
    const auto check = [&](const std::string& formula, CellRef anchor, CellRef cell) {
        std::uint64_t whole_steps = kMaxCfDrawingSteps, steps = kMaxCfDrawingSteps;
        const Value whole = evaluate_formula_text_at(
            wb, 0, cell.row, cell.col, cf_formula_for_cell(formula, anchor.row, anchor.col, cell.row, cell.col),
            whole_steps);
        const Value read = cf_evaluate_moved_rule_formula(wb, 0, anchor, cell.row, cell.col, formula, &fixed, steps);
        EXPECT_TRUE(values_equal(read, whole))
            << formula.substr(0, 40) << " written for " << cell_ref_to_a1(anchor) << " at " << cell_ref_to_a1(cell)
            << ": " << test::show(read) << " for " << test::show(whole);
    };
    const std::string formulas[] = {"A1*2+SUM($A:$A)",
                                    "=A1>AVERAGE($A$1:$A$6)",
                                    "==A1+1",
                                    "SUM(A1:B2)+MAX($A:$A)",
                                    "SUM(A1:.A9)+MAX($A:$A)",
                                    "@A1:A3+COUNT($A:$A)",
                                    "COUNTIF($B:$B,B1)&\"-\"&CONCAT($B$1:$B$3)",
                                    "Rate*A1+SUM($A:$A)",
                                    "SEQUENCE(2)+A1",
                                    "IF(A1>3,MAX($A:$A)/0,A2)",
                                    "ROW()+COLUMN(A1)+SUM($A$1:$A$3)",
                                    "A1048576+XFD1+A1",
                                    "SUM(A1:A3"};
    const CellRef anchors[] = {at("A1"), at("B3")};
    const CellRef cells[] = {at("A1"), at("B3"), at("C6"), at("B2"), at("A4"), at("XFD1048576"), at("A1048576")};
    for (int frame = 0; frame < 2; ++frame)
        for (const CellRef& cell : cells)
            for (const CellRef& anchor : anchors)
                for (const std::string& formula : formulas) check(formula, anchor, cell);
    // 801 references, within the length limit as written and past it when
    // moved to the sheet's far corner, where its text reads as #NAME?.
    std::string long_sum = "A1";
    for (int i = 0; i < 800; ++i) long_sum += "+A1";
    for (const char* cell : {"B2", "XFD1048576"}) check(long_sum, at("A1"), at(cell));
}

// A rule over a whole-column sum beside a relative reference: the sum is
// worked out once for a drawing, so a budget that would hold a few sums
// covers every cell, and a view keeps it while it shows one book. An edit
// makes a new book and the kept sum goes with the old one: the cells show
// what the rule gives without any kept value.
TEST(ConditionalFormat, FixedCallsAreWorkedOutOncePerBookShown) {
    test::Book book;
    for (int r = 1; r <= 40; ++r) {
        book.type("A" + std::to_string(r), std::to_string(r));
        book.type("B" + std::to_string(r), std::to_string(r * 200));
    }
    for (int r = 1; r <= 5000; ++r) book.type("C" + std::to_string(r), "1");
    CondFormat rule = rule_on(range("A1", "B40"), CfRuleKind::Expression);
    rule.rule.formula = "SUMPRODUCT($C$1:$C$1048576*1)>A1";
    rule.rule.style.font.bold = true;
    book.wb.sheet_mut(0)->cond_formats = {rule};
    book.full();
    // What the rule gives without kept values: its formula moved to the
    // cell and evaluated whole.
    const auto holds_whole = [](const Workbook& wb, std::uint32_t row, std::uint32_t col) {
        const std::string moved = cf_formula_for_cell(wb.sheet(0).cond_formats[0].rule.formula, 0, 0, row, col);
        std::uint64_t steps = kMaxCfDrawingSteps;
        const ValueOr<bool> b = value_to_bool(evaluate_formula_text_at(wb, 0, row, col, moved, steps));
        return b.ok() && b.value();
    };
    CfCoverCache kept;
    const auto drawing = [&](const std::shared_ptr<const Workbook>& shown, std::uint64_t budget) {
        cf_keep_values_for(kept, shown);
        CfStatsCache cache;
        cache.kept = &kept;
        cache.formula_steps_left = budget;
        int bold = 0, right = 0;
        for (std::uint32_t r = 0; r < 40; ++r)
            for (std::uint32_t c = 0; c < 2; ++c) {
                const auto o = render_conditional_formats(cache, *shown, 0, r, c, 45658.5);
                const bool held = o && o->style && o->style->font.bold;
                bold += held;
                right += held == holds_whole(*shown, r, c);
            }
        return std::pair(bold, right);
    };
    const auto first = std::make_shared<const Workbook>(book.wb);
    // The sum reads 5,000 cells, some 10,000 steps: a budget of 30,000 holds
    // it once and the 80 cells' moved formulas besides, not 80 sums.
    EXPECT_EQ(drawing(first, 30'000), std::pair(40 + 24, 80)) << "A1:A40 and B1:B24 below 5,000";
    ASSERT_EQ(kept.fixed_values.by_call.size(), 1u);
    EXPECT_EQ(drawing(first, 5'000), std::pair(40 + 24, 80)) << "a later frame takes the kept sum";

    book.edit("C7", "-4980");
    const auto edited = std::make_shared<const Workbook>(book.wb);
    EXPECT_EQ(drawing(edited, kMaxCfDrawingSteps), std::pair(18, 80)) << "the sum is 19: A1:A18";
    ASSERT_EQ(kept.fixed_values.by_call.size(), 1u);
    const auto& [key, value] = *kept.fixed_values.by_call.begin();
    ASSERT_TRUE(value && value->is_number()) << key.second;
    EXPECT_EQ(value->as_number(), 19);
    // A drawing of another book than the one the view keeps values for
    // works its own out.
    CfStatsCache other;
    other.kept = &kept;
    const auto o = render_conditional_formats(other, *first, 0, 20, 1, 45658.5);
    EXPECT_TRUE(o && o->style) << "B21 (4,200) is below the first book's sum of 5,000";
}

}  // namespace
}  // namespace kg::sheet
