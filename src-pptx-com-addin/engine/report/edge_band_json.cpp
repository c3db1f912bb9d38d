#include "src-pptx-com-addin/engine/report/edge_band_json.h"

namespace kg::chart {

Json edge_band_json(const EdgeBand& band) {
    Json parts = Json::array();
    for (const BandPart& part : band.parts)
        parts.push_back({{"name", part.name}, {"size", part.amount}, {"present", part.counts != 0}});
    Json spans = Json::object();
    for (const auto& [name, span] : band.entries)
        spans[name] = {{"start", span.start}, {"end", span.end}, {"size", span.size}};
    return {{"parts", std::move(parts)}, {"spans", std::move(spans)}, {"total", band.total}};
}

}  // namespace kg::chart
