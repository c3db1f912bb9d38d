// The stored number formats of the label sets, read once as written (null
// when absent): the formats a linked label format may point at and the data
// labels' piece formats. A number format object is a value handed whole to
// the formatter, so it is kept as it stands.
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

namespace kg::engine {

struct LabelNumberFormats {
    Json totals;
    Json data_labels;
    Json primary_range_axis;
    Json absolute;
    Json percentage;
};

LabelNumberFormats read_label_number_formats(const Json& document);

}  // namespace kg::engine
