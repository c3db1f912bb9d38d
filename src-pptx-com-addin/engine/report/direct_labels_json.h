// The placed direct series labels of a laid-out chart as JSON, for tools:
//
//   {"placement", "labels": [{"series", "lines", "color", "box": {"x", "y",
//    "width", "height"}, "anchor": {"x", "y"}, "leader", "beside"}...]}
#pragma once

#include <optional>

#include "base/json.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

struct ChartLayout;

// None when the chart places no direct labels.
std::optional<Json> direct_labels_json(const ChartLayout& layout, const text::TextMetrics& metrics);

}  // namespace kg::chart
