/*
 * Checks map_sequence_chart on small models built in memory, with no deck read. One helper builds
 * a model of two series over two categories, the other a chart part from pairs of plot kind and
 * grouping. The tests change the model where needed, map it and compare the chart type, chosen
 * document fields, warnings or refusal text. Messages are compared whole, so rewording one in the
 * mapper breaks a test here.
 */
#include "src-pptx-com-addin/tc/map_sequence.h"

#include <gtest/gtest.h>

namespace kg::tc {
namespace {

// Each series holds one value per category, so a test that replaces the categories must replace
// the values too. Colours are left unset.
SequenceChartModel two_by_two(std::optional<std::int64_t> kind) {
    SequenceChartModel m;
    m.chart_kind = kind;
    m.categories = {"a", "b"};
    for (const char* name : {"s0", "s1"}) {
        SequenceSeries s;
        s.name = name;
        s.values = {1.0, 2.0};
        m.series.push_back(s);
    }
    return m;
}

ChartPart part_of(std::vector<std::pair<ChartPlotKind, std::optional<std::string>>> plots) {
    ChartPart part;
    for (auto& [kind, grouping] : plots) {
        ChartPartPlot p;
        p.kind = kind;
        p.grouping = grouping;
        part.plots.push_back(p);
    }
    return part;
}

TEST(MapSequence, TheChartTypeFollowsTheKindAndThePlots) {
    using K = ChartPlotKind;
    // type_or_error holds the chart type when mapping succeeds and the full error text when it is
    // refused. The same kind recurs with different parts because the plots can change the outcome:
    // kind 0 is stackedBar alone, but combo with a bar and a line plot.
    struct Case {
        std::optional<std::int64_t> kind;
        std::optional<ChartPart> part;
        std::string type_or_error;
    } cases[] = {
        {std::nullopt, std::nullopt, "the chart's kind is missing from its slide data"},
        {0, std::nullopt, "stackedBar"},
        {0, part_of({{K::Bar, "percentStacked"}}), "stackedBar100"},
        {0, part_of({{K::Bar, "stacked"}, {K::Line, std::nullopt}}), "combo"},
        {0, part_of({{K::Area, std::nullopt}}), "this mix of chart kinds is not converted yet"},
        {1, std::nullopt, "this clustered or line chart has no chart part to tell which it is"},
        {1, part_of({{K::Line, std::nullopt}}), "line"},
        {1, part_of({{K::Bar, "clustered"}}), "clusteredBar"},
        {1, part_of({{K::Bar, "stacked"}}), "this mix of chart kinds is not converted yet"},
        {1, part_of({{K::Scatter, std::nullopt}}), "line"},
        {2, std::nullopt, "this kind of chart (kind 2) is not converted yet"},
        {4, std::nullopt, "waterfall"},
        {11, std::nullopt, "mekko"},
        {12, std::nullopt, "barMekko"},
        {13, std::nullopt, "this mix of chart kinds is not converted yet"},
        {13, part_of({{K::Area, std::nullopt}}), "stackedArea"},
    };
    for (const Case& c : cases) {
        auto mapped = map_sequence_chart(two_by_two(c.kind), c.part, MapContext{});
        EXPECT_EQ(mapped ? mapped->chart_type : mapped.error().text, c.type_or_error)
            << (c.kind ? std::to_string(*c.kind) : "none");
    }
}

TEST(MapSequence, WaterfallsStartingFromTheirTotalStepDown) {
    SequenceChartModel m = two_by_two(4);
    m.categories = {"start", "x", "y", "end"};
    m.category_equals = {true, false, false, true};
    m.series.resize(1);
    m.series[0].values = {10.0, 6.0, 4.0, 0.0};
    auto mapped = map_sequence_chart(m, std::nullopt, MapContext{});
    ASSERT_TRUE(mapped) << mapped.error().text;
    // The start total equals the sum of the steps, 10 = 6 + 4, so x and y become drops of -6 and
    // -4. Row 0 is the header, hence index 1.
    EXPECT_EQ(mapped->document["seriesData"][1].dump(), R"(["s0",10.0,-6.0,-4.0,""])");
    // Only the end column is marked as a total; the start keeps its 10 as an ordinary value.
    EXPECT_EQ(mapped->document["waterfall"]["columns"].dump(), R"({"3":{"isTotal":true}})");
    EXPECT_EQ(mapped->warnings, (std::vector<std::string>{kPaletteWarning, "drops shown without their minus sign"}));
    // Not equal to the rest: every total column is left empty.
    m.series[0].values[0] = 11.0;
    mapped = map_sequence_chart(m, std::nullopt, MapContext{});
    ASSERT_TRUE(mapped);
    // With 11 against 6 + 4 = 10 the steps keep their plus sign.
    EXPECT_EQ(mapped->document["seriesData"][1].dump(), R"(["s0","",6.0,4.0,""])");
}

TEST(MapSequence, EmptyAndZeroChartsAreRefused) {
    SequenceChartModel zero = two_by_two(0);
    // A missing value beside a zero does not count as something to draw.
    for (auto& s : zero.series) s.values = {0.0, std::nullopt};
    EXPECT_EQ(map_sequence_chart(zero, std::nullopt, MapContext{}).error().text,
              "every value of the chart is 0, so there is nothing to draw");
    SequenceChartModel none = two_by_two(0);
    for (auto& s : none.series) s.values.clear();
    EXPECT_EQ(map_sequence_chart(none, std::nullopt, MapContext{}).error().text, "the chart has no values in the file");
}

}  // namespace
}  // namespace kg::tc
