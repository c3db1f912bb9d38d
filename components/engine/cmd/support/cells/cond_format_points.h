// Thresholds of colour scales and data bars over a rule's ranges, for the
// rule listing and the drawing of conditional formats.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "components/model/workbook/validations_cond_formats.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// The value of each threshold of the rule, in stop order: a colour scale's
// stops, a data bar's minimum and maximum, an icon set's thresholds.
std::vector<double> cf_scale_points(const Workbook& workbook, std::uint32_t sheet, const CondFormat& format);
// A colour scale's stops: threshold value and colour under the workbook
// theme; an automatic colour is white.
std::vector<std::pair<double, Rgb8>> color_scale_stops(const Workbook& workbook, std::uint32_t sheet,
                                                       const CondFormat& format);

}  // namespace kg::sheet
