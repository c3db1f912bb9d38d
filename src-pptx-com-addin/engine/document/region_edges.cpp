#include "src-pptx-com-addin/engine/document/region_edges.h"

#include <cmath>

#include "base/number_text.h"

namespace kg::chart {

double shift_edge_number(double value, double amount) {
    const double sum = value + amount;
    if (!std::isfinite(sum)) return sum;
    // Rounding through the 11-decimal text drops the binary remainder of the sum.
    if (auto rounded = parse_double(fixed_decimals(sum, 11))) return *rounded;
    return sum;
}

Json shift_edge_value(const Json& edge, double amount) {
    if (!edge.is_number()) return edge;
    return shift_edge_number(edge.get<double>(), amount);
}

}  // namespace kg::chart
