// The text style objects that are handed whole to the style reader stay in
// the model's copy of the document (copying them into the records would
// copy them again with every model); these find them there. Null when
// absent.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/engine/geometry/side.h"

namespace kg::chart {

struct ChartModel;

// `title`, `subtitle` or `footnote` (any other key: that member).
const Json& title_block_style(const ChartModel& model, std::string_view key);
// `axes.<side>.axisTitle`.
const Json& axis_title_style(const ChartModel& model, Side side);
// `annotations.totals`.
const Json& totals_text_style(const ChartModel& model);
// `multilines[index]`.
const Json& free_text_style(const ChartModel& model, std::size_t index);
// `sizeKey.<member>`: "text" (shared), "labelText" or "titleText".
const Json& size_key_text_style(const ChartModel& model, std::string_view member);

}  // namespace kg::chart
