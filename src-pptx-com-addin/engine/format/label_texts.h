// The texts of a data label. `annotations.dataLabels.labelParts` names the
// pieces a label shows, in order:
//
//   "text"        the label's free text (an override's `textLabel`)
//   "absolute"    the value, with `numberFormatAbsolute`
//   "percentage"  the value's share of its category, with `numberFormatPercentage`
//
// Without a known piece, `displayType` decides ("absolute" by default), after
// "text" when some override holds a free text. The caller joins the texts
// into the label. The options are the model's `DataLabelOptions`.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace kg::chart {

struct ChartContext;
struct DataLabelOptions;

// The pieces a data label shows, in order: the listed `labelParts`, else
// "text" (when some override holds a free text) and the pieces of
// `displayType`.
std::vector<std::string> data_label_pieces(const DataLabelOptions& options);

// The text of one number piece ("absolute" or "percentage"); none for others.
std::optional<std::string> label_part_text(std::string_view piece, double value, double percentage,
                                           const ChartContext& context);

// The texts of a label for `value` (its share `percentage`) and `free_text`:
// the free text first when "text" is a piece and it is not empty, then the
// number pieces in order.
std::vector<std::string> data_label_texts(const ChartContext& context, double value, double percentage,
                                          std::string_view free_text);

// The label texts of the segment of series s in category c; the share is
// |v| over the sum of |values| of the category (0 when that sum is 0).
std::vector<std::string> segment_label_texts(const ChartContext& context, std::size_t category,
                                             std::size_t series);

}  // namespace kg::chart
