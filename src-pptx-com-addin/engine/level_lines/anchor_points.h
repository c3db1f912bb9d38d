// Where the anchors and arrow ends of a laid-out chart stand.
//
//   anchor (`AnnotationAnchor`)              along (category axis)       value
//   level line `line_id`,                    vertical line position      the line's value (drawn
//    position_index i                        i (past the end: the last)  clamped to the axis)
//   column_index c, series_index s           the series' slot (clustered) the cell, or the top of
//                                            or the category's middle    its stack segment
//   column_index c                           the category's middle       the category total
//
// `across` is the value's pixel on the value axis. Horizontal charts swap the
// two for screen coordinates.
#pragma once

#include <cstdint>
#include <variant>

#include "src-pptx-com-addin/engine/level_lines/annotation_context.h"
#include "src-pptx-com-addin/engine/model/annotation_options.h"

namespace kg::chart {

struct AnchorPoint {
    bool found = false;  // the other fields mean nothing when false
    double along = 0;
    double across = 0;
    double value = 0;  // in value-axis units (percent on 100 % charts)
};

AnchorPoint resolve_anchor_point(const AnnotationContext& context, const AnnotationAnchor& anchor);

// Which value an arrow end stands on.
struct ColumnTotalEndpoint {
    friend bool operator==(const ColumnTotalEndpoint&, const ColumnTotalEndpoint&) = default;
};
struct SeriesRowEndpoint {
    std::uint64_t row = 0;
    friend bool operator==(const SeriesRowEndpoint&, const SeriesRowEndpoint&) = default;
};
using Endpoint = std::variant<ColumnTotalEndpoint, SeriesRowEndpoint>;

// A series row's value in the column (0 past the row's end); a column total:
// the waterfall column's end, else the column's positive plus negative stack
// sum as the value axis recorded them.
double endpoint_value(const AnnotationContext& context, std::uint64_t column, const Endpoint& endpoint);

// Where that end stands on the value axis: `endpoint_value`, except for a
// column total of a chart whose bars show shares, which stands at the top of
// its stack (`share_stack_top`) while the arrow's text counts the values.
double endpoint_level(const AnnotationContext& context, std::uint64_t column, const Endpoint& endpoint);

// How far an end at `value` must move along the value axis to clear the label
// at the column's end: negative (upward, rightward) on the positive side,
// positive below. Waterfall columns in vertical charts keep their labels
// above. Vertical charts add it to the end's y, horizontal ones subtract it
// from its x.
double endpoint_label_offset(const AnnotationContext& context, double value, std::uint64_t column,
                             const Endpoint& endpoint);

}  // namespace kg::chart
