// The texts of a CAGR arrow's label: the compound annual growth rate between
// the values of its two columns, (end / start)^(1 / periods) - 1, in percent,
// signed and written in the entry's percentage format:
//
//   start 100, end 121, 2 periods   "+10%"
//   start 100, end 0                "-100%"
//   start <= 0, end < 0, periods 0,
//   a value or result not finite    "N/M"
#pragma once

#include <string>

#include "src-pptx-com-addin/engine/model/annotation_options.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart::annotations {

// The rate text shown when the rate cannot be computed.
inline constexpr const char* kCagrNotMeaningful = "N/M";

// A rate given in percent: "-" below 0 (and for NaN), else "+", then its
// magnitude in the entry's `numberFormatPercentage` format.
std::string cagr_rate_text(const ChartContext& context, const AnnotationStyle& style, double rate_percent);

// The label text of the rate between two values over `periods` category
// steps; "N/M" when it cannot be computed.
std::string cagr_label_text(const ChartContext& context, const AnnotationStyle& style, double start_value, double end_value,
                            double periods);

}  // namespace kg::chart::annotations
