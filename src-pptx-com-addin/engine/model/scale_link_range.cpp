/*
 * Reads the stored scale range as a whole or not at all, so a caller never gets a partial or
 * reversed one.
 */
#include "src-pptx-com-addin/engine/model/scale_link_range.h"

#include <cmath>

namespace kg::chart {
namespace {

const Json* link_range_member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<double> link_range_number(const Json& object, const char* key) {
    const Json* v = link_range_member(object, key);
    // Numbers written as text, such as "10", are not converted and make the whole range absent.
    if (!v || !v->is_number()) return std::nullopt;
    return v->get<double>();
}

}  // namespace

std::optional<ScaleLinkRange> read_scale_link_range(const Json& document) {
    const Json* link = link_range_member(document, "scaleLink");
    const Json* range = link ? link_range_member(*link, "range") : nullptr;
    if (!range) return std::nullopt;
    auto min = link_range_number(*range, "min");
    auto max = link_range_number(*range, "max");
    auto interval = link_range_number(*range, "interval");
    if (!min || !max || !interval) return std::nullopt;
    // Equal ends are refused too: 5 to 5 gives none, while 0 to 100 with interval 25 passes. The
    // interval is not compared with the span.
    if (!std::isfinite(*min) || !std::isfinite(*max) || !(*min < *max)) return std::nullopt;
    if (!std::isfinite(*interval) || !(*interval > 0)) return std::nullopt;
    return ScaleLinkRange{*min, *max, *interval};
}

}  // namespace kg::chart
