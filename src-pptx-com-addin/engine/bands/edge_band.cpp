/*
 * Builds one record from ordered parts or ready-made spans, holding both the part list and a
 * lookup of offsets by name, for callers to query or write as JSON.
 */
#include "engine/bands/edge_band.h"

namespace kg::engine {

EdgeBand edge_band_from_parts(std::span<const BandPart> parts) {
    EdgeBand band;
    double sum = 0;
    for (const BandPart& part : parts) {
        // An absent part keeps its place but loses its amount: 4, an absent 10, then 20 give spans
        // 0-4, 4-4 and 4-24, total 24.
        const double size = part.counts ? part.amount : 0.0;
        const double start = sum;
        sum += size;
        band.entries.insert_or_assign(part.name, BandSpan{start, sum, size});
        band.parts.push_back({part.name, size, part.counts ? std::uint8_t{1} : std::uint8_t{0}});
    }
    band.total = sum;
    return band;
}

EdgeBand edge_band_from_spans(std::span<const NamedSpan> spans, double total) {
    EdgeBand band;
    for (const NamedSpan& span : spans) {
        band.parts.push_back({span.name, span.size, 1});
        band.entries.insert_or_assign(span.name, BandSpan{span.start, span.end, span.size});
    }
    // Not checked against the spans' ends.
    band.total = total;
    return band;
}

const BandSpan* band_span(const EdgeBand& band, std::string_view name) {
    const auto it = band.entries.find(std::string(name));
    // Points into the band, so it must not outlive it; an absent part still yields its zero-size
    // span.
    return it == band.entries.end() ? nullptr : &it->second;
}

Json edge_band_json(const EdgeBand& band) {
    Json parts = Json::array();
    for (const BandPart& part : band.parts)
        parts.push_back({{"name", part.name}, {"size", part.amount}, {"present", part.counts != 0}});
    // A repeated name is listed twice in parts but once here.
    Json spans = Json::object();
    for (const auto& [name, span] : band.entries)
        spans[name] = {{"start", span.start}, {"end", span.end}, {"size", span.size}};
    return {{"parts", std::move(parts)}, {"spans", std::move(spans)}, {"total", band.total}};
}

}  // namespace kg::engine
