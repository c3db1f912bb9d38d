// What the arrow annotations read from the chart data before the chart is
// laid out: the valid entries of the CAGR and difference arrows
// (`ChartModel::annotations`), their series pair, the value and stack top of
// one cell, and the level a level-arrow anchor stands for.
//
// A level-arrow anchor (`AnnotationAnchor`) stands for
//   a level line                         on_level_line, line_id, position_index
//   the total of category c              column_index c
//   the cell (c, s)                      column_index c, series_index s
// Indexes are numbers of any kind, truncated toward zero; negative values read
// as 0 and values past the unsigned range saturate.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/model/annotation_options.h"

namespace kg::chart {

struct ChartContext;

// Any number as an index: fraction dropped, negatives and NaN 0, saturating;
// none without a number.
std::optional<std::uint64_t> lenient_anchor_index(std::optional<double> number);
// A number >= 0 truncated toward zero (saturating); none for negatives, NaN
// and no number.
std::optional<std::uint64_t> non_negative_anchor_index(std::optional<double> number);

// One valid entry of the difference or CAGR arrows.
struct ArrowEntry {
    std::string_view key;  // borrowed from the entry
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    const ArrowAnnotation* entry = nullptr;  // borrowed from the chart model
};

// The entry's columns when its `start` and `end` are numbers >= 0 that
// truncate to a category index below `category_count`; none otherwise.
std::optional<ArrowEntry> arrow_column_range(const ArrowAnnotation& entry, std::uint64_t category_count);

// The entries that have a column range, in their order.
std::vector<ArrowEntry> annotation_entries(const std::vector<ArrowAnnotation>& entries, std::uint64_t category_count);

// (start row, end row) from `startSeries` and `endSeries` on clustered or
// single charts when both are numbers >= 0 below the series count; none
// otherwise (both ends then stand on column totals).
std::optional<std::pair<std::uint64_t, std::uint64_t>> series_pair(const ChartContext& context,
                                                                   const ArrowAnnotation& entry);

struct SegmentValue {
    bool found = false;
    double value = 0;  // the cell's value; its share in percent on 100 % charts
    double top = 0;    // the end of the cell's stack segment
};

// The cell (column, series):
//   clustered, single     value = a, top = a
//   100 % (not Mekko)     value = |a| / column's |sum| x 100, top = value + shares before
//   stacked, waterfall,   value = a, top = a + the earlier values of the
//   Mekko, bar-Mekko      same sign (0 counts as non-negative)
// Not found when the series does not exist or its row ends before the column.
SegmentValue series_segment_value(const ChartContext& context, std::uint64_t column, std::uint64_t series);

// On a 100 % chart, the shares (|v| / the column's |sum| x 100) of the series
// before `series` in the column; 0 when the column sums to nothing.
double percent_share_before(const ChartContext& context, std::uint64_t column, std::uint64_t series);

// Where a column's whole stack ends on the value axis of a chart whose bars
// show shares (100 % charts other than Mekko ones): 100 when any value of the
// column is not 0, else 0. None on every other chart, whose stacks end at
// their sums. Arrows that join column totals stand there, while their texts
// keep counting the column's values.
std::optional<double> share_stack_top(const ChartContext& context, std::uint64_t column);

// The category total an anchor stands on: the sum of the column's values
// >= 0, or of its negative values when that is exactly 0; on 100 % charts
// (not Mekko) `share_stack_top`.
double anchor_category_total(const ChartContext& context, std::uint64_t column);

struct LevelArrowAnchor {
    bool found = false;
    double value = 0;  // the anchored value, shown in the label
    double level = 0;  // where the arrow ends (a level line's value clamped to the domain)
};

// The level of an anchor with the value axis domain (start, end): a visible
// level line with a finite value, a category total, a line series' value or
// the top of a cell's stack segment.
LevelArrowAnchor level_arrow_anchor_level(const ChartContext& context, const AnnotationAnchor& anchor, double domain_start,
                                          double domain_end);

// A level-line anchor, or a numeric `columnIndex` >= 0 below the category
// count.
bool level_arrow_anchor_usable(const ChartContext& context, const AnnotationAnchor& anchor);

}  // namespace kg::chart
