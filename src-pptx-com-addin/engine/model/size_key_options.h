// Where the bubble size key docks and the gaps around it (`sizeKey`), read
// once. A value of the wrong type counts as absent.
//
//   key                 field                       when absent
//   position            position                    docks at the top ("topLeft" aligns)
//   dockOrder           dock_order                  1: after the legend
//   text.fontSize       font_size                   12 pt for em spacing
//   spacing.edge/inner  spacing_edge, spacing_inner table gaps
#pragma once

#include <optional>
#include <string>

#include "base/json.h"

namespace kg::engine {

struct SizeKeyOptions {
    std::optional<std::string> position;
    std::optional<double> dock_order;
    std::optional<double> font_size;
    std::optional<double> spacing_edge;
    std::optional<double> spacing_inner;
};

SizeKeyOptions read_size_key_options(const Json& document);

}  // namespace kg::engine
