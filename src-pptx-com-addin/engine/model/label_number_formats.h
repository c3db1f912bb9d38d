// The stored number formats of the label sets as written (null when
// absent): the formats a linked label format may point at and the data
// labels' piece formats. A number format object is a value handed whole to
// the formatter; the record refers to it in the document (valid while the
// document lives) rather than copying it, so finding them costs a few
// lookups.
//
//   field               document value
//   totals              annotations.totals.numberFormat
//   data_labels         annotations.dataLabels.numberFormat
//   primary_range_axis  axes.<side>.labels.numberFormat of the first axis
//                       (left, right, bottom, top) whose id is "primaryRange"
//   absolute            annotations.dataLabels.numberFormatAbsolute
//   percentage          annotations.dataLabels.numberFormatPercentage
#pragma once

#include "base/json.h"

namespace kg::chart {

struct LabelNumberFormats {
    const Json& totals;
    const Json& data_labels;
    const Json& primary_range_axis;
    const Json& absolute;
    const Json& percentage;
};

LabelNumberFormats label_number_formats(const Json& document);
LabelNumberFormats label_number_formats(Json&&) = delete;  // it would refer into a temporary

}  // namespace kg::chart
