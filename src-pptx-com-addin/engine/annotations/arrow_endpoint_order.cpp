/*
 * Builds a text key for one end of an arrow and compares two ends by that key, then by arrow id.
 * The comparison asks for both keys first, and the key function reduces each series through
 * arrow_series_number.
 */
#include "src-pptx-com-addin/engine/annotations/arrow_endpoint_order.h"

#include <cmath>
#include <string_view>

#include "base/numbers.h"

namespace kg::chart {

std::uint64_t arrow_series_number(std::optional<double> number) {
    // The negated >= also catches NaN, which would slip past a plain < 0 test and reach the cast.
    if (!number || !(*number >= 0)) return 0;
    return saturating_cast<std::uint64_t>(*number);
}

Result<std::string> arrow_endpoint_key(std::span<const ArrowItem> items, std::size_t index, bool end) {
    KG_VERIFY(index < items.size(), "arrow endpoint index beyond the item list");
    const ArrowItem& item = items[index];
    const std::uint64_t category = end ? item.end_category : item.start_category;
    const std::uint64_t series =
        item.arrow ? arrow_series_number(end ? item.arrow->end_series : item.arrow->start_series) : 0;
    return std::to_string(category) + ":" + std::to_string(series);
}

bool arrow_endpoint_less(std::span<const ArrowItem> items, const ArrowEndpoint& a, const ArrowEndpoint& b) {
    const Result<std::string> ka = arrow_endpoint_key(items, a.item, a.end);
    const Result<std::string> kb = arrow_endpoint_key(items, b.item, b.end);
    if (!ka || !kb) return false;  // an endpoint beyond the list sorts with everything
    if (*ka != *kb) return *ka < *kb;  // std::string compares bytes, shorter first on a prefix
    // Both item indexes are known to be in range here, because each key was built successfully.
    return items[a.item].id < items[b.item].id;
}

}  // namespace kg::chart
