/*
 * Reads, replaces and strips the `scaleLink` object of a chart's JSON document, and merges the
 * ranges of linked charts into one. The JSON functions take a document that is not an object
 * without failing: it reads as unlinked and is left unchanged. The merge works on plain numbers
 * alone and touches no document.
 */
#include "src-pptx-com-addin/engine/scale_link/scale_link.h"

#include <cmath>

#include "src-pptx-com-addin/engine/axis/tick_steps.h"

namespace kg::chart {
namespace {

// The pointer refers into `object`, so it lasts only as long as that object stays alive and
// unchanged. Null for a non-object lets lookups be chained.
const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

Json finite_or_null(double x) { return std::isfinite(x) ? Json(x) : Json(nullptr); }

// The tolerance applies to the quotient, not to x: with interval 20, 100.00001 gives 5.0000005 and
// counts as a multiple.
bool within_multiple(double x, double interval) {
    if (!std::isfinite(x)) return false;
    double q = x / interval;
    return std::fabs(q - std::round(q)) < 1e-6;
}

}  // namespace

std::optional<std::string> scale_link_id(const Json& document) {
    const Json* link = member(document, "scaleLink");
    const Json* id = link ? member(*link, "id") : nullptr;
    if (!id || !id->is_string()) return std::nullopt;
    return id->get<std::string>();
}

void write_scale_link(Json& document, const std::string& id, const ScaleLinkRange& range) {
    if (!document.is_object()) return;
    document["scaleLink"] = Json{
        {"id", id},
        {"range",
         Json{{"min", finite_or_null(range.min)},
              {"max", finite_or_null(range.max)},
              {"interval", finite_or_null(range.interval)}}},
    };
}

void remove_scale_link(Json& document) {
    if (document.is_object()) document.erase("scaleLink");
}

Json document_without_link_range(const Json& document) {
    Json copy = document;
    if (copy.is_object()) {
        auto it = copy.find("scaleLink");
        if (it != copy.end() && it->is_object()) it->erase("range");
    }
    return copy;
}

std::optional<ScaleLinkRange> combine_linked_ranges(std::span<const ScaleLinkRange> ranges) {
    if (ranges.empty()) return std::nullopt;
    // fmin and fmax return the other operand when one is NaN, so the first real number replaces
    // these starts.
    double min = NAN;
    double max = NAN;
    double interval = NAN;
    for (const ScaleLinkRange& r : ranges) {
        min = std::fmin(min, r.min);
        max = std::fmax(max, r.max);
        interval = std::fmax(interval, r.interval);
    }
    // Written negated so that a NaN interval is refused too.
    if (!(interval > 0)) return std::nullopt;
    // With interval 20, a min of -3 moves to -20 and a max of 47 to 60.
    if (!within_multiple(min, interval)) {
        min = round_to_10_decimals(std::floor(min / interval) * interval);
    }
    if (!within_multiple(max, interval)) {
        max = round_to_10_decimals(std::ceil(max / interval) * interval);
    }
    return ScaleLinkRange{min, max, interval};
}

}  // namespace kg::chart
