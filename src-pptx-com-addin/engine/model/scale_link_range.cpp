#include "engine/model/scale_link_range.h"

#include <cmath>

namespace kg::engine {
namespace {

const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<double> number_member(const Json& object, const char* key) {
    const Json* v = member(object, key);
    if (!v || !v->is_number()) return std::nullopt;
    return v->get<double>();
}

}  // namespace

std::optional<ScaleLinkRange> read_scale_link_range(const Json& document) {
    const Json* link = member(document, "scaleLink");
    const Json* range = link ? member(*link, "range") : nullptr;
    if (!range) return std::nullopt;
    auto min = number_member(*range, "min");
    auto max = number_member(*range, "max");
    auto interval = number_member(*range, "interval");
    if (!min || !max || !interval) return std::nullopt;
    if (!std::isfinite(*min) || !std::isfinite(*max) || !(*min < *max)) return std::nullopt;
    if (!std::isfinite(*interval) || !(*interval > 0)) return std::nullopt;
    return ScaleLinkRange{*min, *max, *interval};
}

}  // namespace kg::engine
