#include "engine/annotations/arrow_endpoint_order.h"

#include <string_view>

#include "engine/json/json_read.h"

namespace kg::engine {

namespace {

std::uint64_t series_number(const Json* arrow, const char* key) {
    return arrow ? json_whole(json_member(*arrow, key)).value_or(0) : 0;
}

}  // namespace

Result<std::string> arrow_endpoint_key(std::span<const ArrowItem> items, std::size_t index, bool end) {
    KG_VERIFY(index < items.size(), "arrow endpoint index beyond the item list");
    const ArrowItem& item = items[index];
    const std::uint64_t category = end ? item.end_category : item.start_category;
    const std::uint64_t series = series_number(item.arrow, end ? "endSeries" : "startSeries");
    return std::to_string(category) + ":" + std::to_string(series);
}

bool arrow_endpoint_less(std::span<const ArrowItem> items, const ArrowEndpoint& a, const ArrowEndpoint& b) {
    const Result<std::string> ka = arrow_endpoint_key(items, a.item, a.end);
    const Result<std::string> kb = arrow_endpoint_key(items, b.item, b.end);
    if (!ka || !kb) return false;  // an endpoint beyond the list sorts with everything
    if (*ka != *kb) return *ka < *kb;  // std::string compares bytes, shorter first on a prefix
    return items[a.item].id < items[b.item].id;
}

}  // namespace kg::engine
