// CAGR texts, the spreading of difference-arrow ends that meet, and the arrow
// records the arrow geometry works on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/annotations/cagr_texts.h"
#include "src-pptx-com-addin/engine/annotations/label_lines.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_endpoint_offsets.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_records.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"

namespace kg::chart {
namespace {

using test::category_doc;
using test::context_of;
using test::numbered_labels;

// The metrics store the address of the context, so callers must pass a named context that outlives
// them and not a temporary.
text::TextMetrics records_metrics(const ChartContext& context) {
    text::TextMetrics m;
    m.context = &context;
    return m;
}

TEST(CagrTexts, RateBetweenTwoValues) {
    const ChartContext context = context_of(category_doc("stackedBar", numbered_labels(3), {{"A", 1, 2, 3}}));
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double start, end, periods;
        const char* text;
    };
    // The rate is the yearly growth factor less one: 121 / 100 = 1.21 over 2 periods has the root
    // 1.1, hence "+10%". An end of 0 is still a rate, -100 %, but a start of 0 or below, a
    // negative end, zero periods or an infinite value give "N/M". In the last case both values are
    // finite, but their ratio of 1e600 overflows to infinity.
    const Case cases[] = {
        {100, 121, 2, "+10%"}, {100, 0, 3, "-100%"}, {100, 50, 1, "-50%"}, {100, 100, 4, "+0%"},
        {0, 121, 2, "N/M"},    {-5, 10, 2, "N/M"},   {100, -1, 2, "N/M"},  {100, 121, 0, "N/M"},
        {inf, 121, 2, "N/M"},  {100, inf, 2, "N/M"}, {1e-300, 1e300, 1, "N/M"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(annotations::cagr_label_text(context, AnnotationStyle{}, c.start, c.end, c.periods), c.text)
            << c.start << " -> " << c.end << " over " << c.periods;
    // The entry's percentage format writes the rate.
    const AnnotationStyle entry = read_annotation_style(
        {{"numberFormatPercentage", {{"mode", "custom"}, {"customFormat", {{"decimalPlaces", 1}, {"postfix", " pct"}}}}}});
    // The rate is passed in percent, not as a fraction. -3.25 is exact in binary, so this is a
    // true tie, and it rounds away from zero to -3.3. The custom postfix takes the place of the
    // percent sign.
    EXPECT_EQ(annotations::cagr_rate_text(context, entry, -3.25), "-3.3 pct");
}

// Keeps the address of the annotation, so the annotation must be a named object that lives as long
// as the returned entry.
ArrowEntry entry_of(const char* key, std::uint64_t start, std::uint64_t end, const ArrowAnnotation& entry) {
    return {key, start, end, &entry};
}

ArrowAnnotation records_entry(const Json& entry) { return read_arrow_annotation("k", entry); }

// Arrows that share an end are spread around it, and their lanes are spread around the middle. The
// expected triples hold the shift of the start, the shift of the end and the lane.
TEST(ArrowEndpointOffsets, MeetingEndsSpreadAndTakeLanes) {
    const ArrowAnnotation plain = records_entry(Json::object());
    const ArrowAnnotation own_lane = records_entry({{"horizontalYOffset", 10}});
    const ArrowAnnotation zero_lane = records_entry({{"horizontalYOffset", 0}});
    using O = ArrowEndpointOffsets;
    struct Case {
        const char* what;
        std::vector<ArrowEntry> entries;
        double width;
        bool clustered;
        std::vector<O> expected;
    };
    // The step between n meeting ends is 0.8 of the group width divided by n - 1, but at most 8,
    // and lanes lie 25 apart. Five arrows in a width of 20 get 16 / 4 = 4, which gives -8 to 8,
    // with lanes from -50 to 50. A width of 0 sets no limit, so the step stays 8. A
    // horizontalYOffset of 10 drops the lane, while one of 0 counts as not set and keeps it.
    const Case cases[] = {
        {"two arrows from column 1: step 8 as 80 is not below 8",
         {entry_of("a", 1, 3, plain), entry_of("b", 1, 4, plain)}, 100, false,
         {{-4, 0, -12.5}, {4, 0, 12.5}}},
        {"other ends compare as text: 12 before 3",
         {entry_of("a", 1, 3, plain), entry_of("b", 1, 12, plain)}, 100, false,
         {{4, 0, 12.5}, {-4, 0, -12.5}}},
        {"five arrows in a group 20 wide: 16 / 4 = 4 px apart",
         {entry_of("a", 0, 1, plain), entry_of("b", 0, 2, plain), entry_of("c", 0, 3, plain),
          entry_of("d", 0, 4, plain), entry_of("e", 0, 5, plain)}, 20, false,
         {{-8, 0, -50}, {-4, 0, -25}, {0, 0, 0}, {4, 0, 25}, {8, 0, 50}}},
        {"an own offset keeps the ends but not the lane",
         {entry_of("a", 1, 3, own_lane), entry_of("b", 1, 4, zero_lane)}, 100, false,
         {{-4, 0, 0}, {4, 0, 12.5}}},
        {"meeting at the end: the end's lane",
         {entry_of("a", 0, 2, plain), entry_of("b", 1, 2, plain)}, 0, false,
         {{0, -4, -12.5}, {0, 4, 12.5}}},
        {"ends that do not meet stay", {entry_of("a", 0, 1, plain), entry_of("b", 2, 3, plain)}, 100, false,
         {{0, 0, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(shared_endpoint_offsets(c.entries, c.width, c.clustered), c.expected) << c.what;

    // Clustered charts place ends by series too; 1.0 and 1 name the same series.
    const ArrowAnnotation s1 = records_entry({{"startSeries", 1}});
    const ArrowAnnotation s1f = records_entry({{"startSeries", 1.0}});
    const ArrowAnnotation s0 = records_entry({{"startSeries", 0}});
    EXPECT_EQ(shared_endpoint_offsets({entry_of("a", 1, 3, s1), entry_of("b", 1, 4, s1f)}, 100, true),
              (std::vector<O>{{-4, 0, -12.5}, {4, 0, 12.5}}));
    // Both arrows start in column 1 but on different series, so on a clustered chart they do not
    // meet and nothing moves.
    EXPECT_EQ(shared_endpoint_offsets({entry_of("a", 1, 3, s1), entry_of("b", 1, 4, s0)}, 100, true),
              (std::vector<O>{{0, 0, 0}, {0, 0, 0}}));
}

TEST(ArrowRecords, DifferenceLabelPositionAndTexts) {
    const ChartContext context = context_of(category_doc("stackedBar", numbered_labels(3), {{"A", 1, 2, 3}}));
    const auto metrics = records_metrics(context);
    // The scene can stay empty because the start and end values are passed in directly.
    const ArrowAnchorMap scene;
    struct Case {
        Json index;
        double position;
    };
    // Three categories make 6 slots, and the position is the whole-numbered index divided by 6:
    // 2.7 is cut to 2 and gives 2 / 6. The two sides of the range are treated differently: -2 is
    // held at 0, while 7 falls back to the middle, as do text and null.
    const Case cases[] = {{3, 0.5}, {6, 1.0}, {7, 0.5}, {-2, 0}, {2.7, 2.0 / 6}, {"2", 0.5}, {Json(), 0.5}};
    for (const Case& c : cases) {
        const ArrowAnnotation entry = records_entry({{"labelPositionIndex", c.index}});
        EXPECT_DOUBLE_EQ(difference_arrow_record(metrics, scene, entry_of("k", 0, 2, entry), 1, 2).label_position,
                         c.position)
            << c.index;
    }
    // The change is 60 - 80 = -20, and -20 / 80 gives -25 %.
    EXPECT_EQ(difference_label_texts(context, AnnotationStyle{}, 80, 60), (std::pair<std::string, std::string>{"-20", "-25%"}));
    // A start of 0 has no ratio, so the percentage reads "+0%" while the difference is still
    // shown.
    EXPECT_EQ(difference_label_texts(context, AnnotationStyle{}, 0, 60), (std::pair<std::string, std::string>{"+60", "+0%"}));
    // The change is divided by the size of the start value without its sign: 10 / 20 is +50 %, so
    // a rise from a negative value stays positive.
    EXPECT_EQ(difference_label_texts(context, AnnotationStyle{}, -20, -10), (std::pair<std::string, std::string>{"+10", "+50%"}));
}

TEST(ArrowRecords, EndsOffsetsAndLabelSize) {
    const ChartContext clustered =
        context_of(category_doc("clusteredBar", numbered_labels(3), {{"A", 1, 2, 3}, {"B", 1, 2, 3}, {"C", 1, 2, 3}}));
    const ChartContext stacked = context_of(category_doc("stackedBar", numbered_labels(3), {{"A", 1, 2, 3}}));
    // Leaves out endSeries and the end offset on purpose, so that the records below show both
    // given and defaulted fields.
    const ArrowAnnotation entry = records_entry({{"startSeries", 2}, {"startYOffset", 5}, {"lineWidth", 3}});
    const ArrowAnchorMap vertical;
    ArrowAnchorMap horizontal;
    horizontal.horizontal = true;

    const CagrArrowRecord c = cagr_arrow_record(records_metrics(clustered), vertical, entry_of("k", 0, 2, entry), 100, 121);
    // On a clustered chart both ends stand on a series even though the entry names just the start
    // series; the missing end series becomes row 0.
    EXPECT_TRUE(c.start_on_series && c.end_on_series);
    EXPECT_EQ(c.start_row, 2u);
    EXPECT_EQ(c.end_row, 0u);
    // The flags record whether an offset was written in the entry, which the offset number alone
    // could not tell.
    EXPECT_TRUE(c.start_offset_present);
    EXPECT_EQ(c.start_offset, 5);
    EXPECT_FALSE(c.end_offset_present);
    EXPECT_EQ(c.line_width, 3);
    EXPECT_EQ(c.lane, (std::pair<double, double>{0, 0.5}));
    // The label box of the rate text "+10%", width across a vertical chart.
    const auto box = annotations::label_box_extent(records_metrics(clustered), entry.style, "cagr", "", "+10%");
    // Makes sure the box has a real size, as two zeros would satisfy the next comparison without
    // proving anything.
    EXPECT_GT(box.width, 0);
    EXPECT_EQ(c.label_across, box.width);
    EXPECT_EQ(c.label_along, box.height);

    const CagrArrowRecord s = cagr_arrow_record(records_metrics(stacked), horizontal, entry_of("k", 0, 2, entry), 100, 121);
    // A stacked chart ignores startSeries, so the row is 0 here although the entry asks for series
    // 2.
    EXPECT_FALSE(s.start_on_series || s.end_on_series);
    EXPECT_EQ(s.start_row, 0u);
    EXPECT_EQ(s.start_offset, -5);  // the value axis runs along x
    // Across and along swap with the orientation, so the height of the same box now counts across
    // the chart.
    EXPECT_EQ(s.label_across, box.height);
    EXPECT_EQ(s.label_along, box.width);

    const ArrowAnnotation connector = records_entry({{"horizontalYOffset", 7}, {"lineWidth", -1}});
    const DifferenceArrowRecord d =
        difference_arrow_record(records_metrics(stacked), horizontal, entry_of("k", 0, 2, connector), 1, 2);
    EXPECT_TRUE(d.offset_present);
    // The connector offset changes sign on a horizontal chart just as the start offset above does,
    // so 7 becomes -7.
    EXPECT_EQ(d.connector_offset, -7);
    // A negative line width is not used and the default of 1.5 takes its place.
    EXPECT_EQ(d.line_width, 1.5);
    EXPECT_EQ(d.start_column, 0u);
    EXPECT_EQ(d.end_column, 2u);
}

TEST(ArrowRecords, CollectFromTheDocumentAndTheSites) {
    // "same-column" has both ends on one spot and "bad" points at column 9 of three, so neither
    // becomes an arrow. "two-series" stays in one column but joins two series, which makes it an
    // arrow on the clustered chart and not on the stacked one.
    const Json annotations = {
        {"differenceArrows",
         {{"same-column", {{"start", 2}, {"end", 2}}},
          {"two-series", {{"start", 2}, {"end", 2}, {"startSeries", 0}, {"endSeries", 1}}},
          {"across", {{"start", 0}, {"end", 2}, {"startSeries", 1}}},
          {"bad", {{"start", 0}, {"end", 9}}}}},
        {"cagrs", {{"g", {{"start", 0}, {"end", 2}, {"startSeries", 1}, {"endSeries", 1}}}}}};
    // The rows feed both the documents and the sites of the scene, so the two cannot drift apart.
    const std::vector<Json> rows = {{"A", 100, 0, 50}, {"B", 80, 0, 121}};
    const ChartContext clustered =
        context_of(category_doc("clusteredBar", numbered_labels(3), rows, {{"annotations", annotations}}));
    const ChartContext stacked =
        context_of(category_doc("stackedBar", numbered_labels(3), rows, {{"annotations", annotations}}));
    // One site per bar: series 0 then series 1 of each column, 4 px wide.
    ArrowAnchorMap scene;
    // The order of the loops matters: series 0 is added first in each column, and the stacked
    // lookup further down relies on finding it first.
    for (std::uint64_t column = 0; column < 3; ++column)
        for (std::uint64_t series = 0; series < 2; ++series) {
            ArrowAnchor site;
            site.kind = 1;
            site.row = series;
            site.category = column;
            site.x0 = 100.0 * column + 4.0 * series;
            site.x1 = site.x0 + 4;
            // Element 0 of a row is the series name, so the values begin at column + 1.
            site.value = rows[series][column + 1].get<double>();
            scene.anchors.push_back(site);
        }

    const AnnotationArrows c = collect_annotation_arrows(records_metrics(clustered), scene);
    // The size is asserted because the next lines index the list. The arrows come in key order,
    // "across" before "two-series".
    ASSERT_EQ(c.difference.size(), 2u);
    EXPECT_EQ(c.difference[0].key, "across");
    EXPECT_EQ(c.difference[1].key, "two-series");
    EXPECT_EQ(c.difference[0].record.start_row, 1u);
    EXPECT_EQ(c.difference[1].record.end_row, 1u);
    // "across" ends at column 2 series 0, "two-series" starts there. The group
    // is 2 x 4 px wide: 0.8 x 8 = 6.4 is below 8, so the ends stand 6.4 px apart.
    EXPECT_EQ(c.difference[0].offsets, (ArrowEndpointOffsets{0, -3.2, -12.5}));
    // The other end of "across" lies in column 0 and that of "two-series" in column 2, so "across"
    // takes the negative side and this one the positive.
    EXPECT_EQ(c.difference[1].offsets, (ArrowEndpointOffsets{3.2, 0, 12.5}));
    ASSERT_EQ(c.cagr.size(), 1u);
    EXPECT_EQ(c.cagr[0].key, "g");
    // Series 1: 80 -> 121 over 2 periods is +23 %; the label box of that text.
    EXPECT_EQ(c.cagr[0].record.label_across,
              annotations::label_box_extent(records_metrics(clustered), read_annotation_style(annotations["cagrs"]["g"]), "cagr",
                                            "", annotations::cagr_label_text(clustered, AnnotationStyle{}, 80, 121, 2))
                  .width);
    // The clustered chart looks up the site by series, so series 1 of column 2 gives 121.
    EXPECT_EQ(arrow_anchor_value(clustered, scene, 2, 1), 121);
    EXPECT_EQ(arrow_anchor_value(stacked, scene, 2, 1), 50);  // the column's first site
    // Column 7 has no site, and the value is then 0.
    EXPECT_EQ(arrow_anchor_value(stacked, scene, 7, 0), 0);

    // The requests' view: CAGR shapes only, or both kinds, differences first.
    const std::vector<ArrowShape> cagr_only = arrow_shapes_for_requests(records_metrics(clustered), scene, false, true);
    ASSERT_EQ(cagr_only.size(), 1u);
    EXPECT_EQ(std::get<CagrArrowRecord>(cagr_only[0]), c.cagr[0].record);
    const std::vector<ArrowShape> both = arrow_shapes_for_requests(records_metrics(clustered), scene, true, true);
    // Two difference arrows and one CAGR arrow. The CAGR shape comes last, so both[1] is still a
    // difference arrow; std::get would throw if the order changed.
    ASSERT_EQ(both.size(), 3u);
    EXPECT_EQ(std::get<DifferenceArrowShape>(both[1]).record, c.difference[1].record);
    EXPECT_TRUE(std::holds_alternative<CagrArrowRecord>(both[2]));

    const AnnotationArrows s = collect_annotation_arrows(records_metrics(stacked), scene);
    // "two-series" has dropped out, since its two ends fall on the same stacked column.
    ASSERT_EQ(s.difference.size(), 1u);
    EXPECT_EQ(s.difference[0].key, "across");
    EXPECT_FALSE(s.difference[0].record.start_on_series);
    // With a single arrow left nothing meets at column 2, so no end is shifted and no lane is
    // assigned.
    EXPECT_EQ(s.difference[0].offsets, ArrowEndpointOffsets{});
}

}  // namespace
}  // namespace kg::chart
