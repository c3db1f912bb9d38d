#include "src-pptx-com-addin/engine/geometry/edge_band.h"

namespace kg::chart {

namespace {

void scale_padding(EdgeBand& padding, double k) {
    padding.total *= k;
    for (auto& [name, entry] : padding.entries) {
        entry.start *= k;
        entry.end *= k;
    }
}

}  // namespace

void fit_opposite_paddings(double extent, EdgeBand& first, EdgeBand& second) {
    const double sum = first.total + second.total;
    if (!(sum > 0)) return;
    const double room = extent - kMinimumPlotRoom;
    if (room >= sum) return;
    const double k = room > 0 ? room / sum : 0.0;
    scale_padding(first, k);
    scale_padding(second, k);
}

double room_between_fitted_paddings(double extent, double first_total, double second_total) {
    const double sum = first_total + second_total;
    if (!(sum > 0)) return extent - sum;
    const double room = extent - kMinimumPlotRoom;
    if (room >= sum) return extent - sum;
    return room > 0 ? extent - room : extent;
}

EdgeBand edge_band_from_parts(std::span<const BandPart> parts) {
    EdgeBand band;
    double sum = 0;
    for (const BandPart& part : parts) {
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
    band.total = total;
    return band;
}

const BandSpan* band_span(const EdgeBand& band, std::string_view name) {
    const auto it = band.entries.find(std::string(name));
    return it == band.entries.end() ? nullptr : &it->second;
}

EntrySpan padding_entry(const EdgeBand& band, std::string_view name) {
    const auto it = band.entries.find(std::string(name));
    if (it == band.entries.end()) return {};
    return {it->second.start, it->second.size};
}

}  // namespace kg::chart
