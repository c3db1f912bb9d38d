// The stored number formats of the label sets as written (null when
// absent): the formats a linked label format may point at and the data
// labels' piece formats, read once into the model. A number format object is
// a value handed whole to the formatter (`format/`), which reads it.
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
    Json totals;
    Json data_labels;
    Json primary_range_axis;
    Json absolute;
    Json percentage;
};

LabelNumberFormats label_number_formats(const Json& document);

}  // namespace kg::chart
