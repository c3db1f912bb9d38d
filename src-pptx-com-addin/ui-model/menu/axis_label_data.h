// The data attributes of one axis label: the value it stands for (the
// category it names or the number it shows), its axis side and its index
// among the axis' labels; the layout these need, cached per thread because
// menus are rebuilt for one document many times in a row.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"

namespace kg::addin::menu {

using AttributeMap = std::map<std::string, std::string>;

// {"data-axis-position", "data-label-index", "data-value-original"}.
AttributeMap axis_label_data(const Json& document, const chart::DrawElement& element);

// The settled cartesian layout of the document from this thread's one-entry
// cache (null for charts that are not cartesian): kept for the exact
// document (same_json_exactly) under the same measuring
// (overlay::platform_measuring_key).
std::shared_ptr<const chart::ChartLayout> cached_chart_layout(const Json& document);

// A label text read back as a number: the format's prefix and postfix
// stripped, its thousands separator (default ",") removed, trimmed.
std::optional<double> parse_formatted_number(std::string_view text, const Json* custom_format);

}  // namespace kg::addin::menu
