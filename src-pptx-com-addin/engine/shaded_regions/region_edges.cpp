#include "src-pptx-com-addin/engine/shaded_regions/region_edges.h"

#include <cmath>

#include "base/number_text.h"

namespace kg::chart::shaded_regions {

RegionYEdge shift_edge_value(const RegionYEdge& edge, double amount) {
    const auto* value = std::get_if<ValueEdge>(&edge);
    if (value == nullptr) return edge;
    const double sum = value->value + amount;
    if (!std::isfinite(sum)) return ValueEdge{sum};
    // Rounding through the 11-decimal text drops the binary remainder of the sum.
    return ValueEdge{parse_double(fixed_decimals(sum, 11)).value_or(sum)};
}

}  // namespace kg::chart::shaded_regions
