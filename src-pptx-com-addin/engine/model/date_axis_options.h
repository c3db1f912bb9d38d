// The date labels of the category axis (`axes.<side>.labels.dateFormat`),
// read once for the category labels of the model. A value of the wrong type
// counts as absent.
#pragma once

#include "base/json.h"
#include "src-pptx-com-addin/engine/dates/date_labels.h"

namespace kg::chart {

// Null or a non-object gives every default (not a date axis).
DateAxisFormat read_date_axis_format(const Json& date_format);

}  // namespace kg::chart
