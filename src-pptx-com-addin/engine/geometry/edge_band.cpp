#include "src-pptx-com-addin/engine/geometry/edge_band.h"

namespace kg::chart {

namespace {

// The room a band's innermost part, its chart padding, claims past the plot
// for the texts at the plot's ends (the first and last names, totals): its
// size when it ends the band, else 0.
double held_room(const EdgeBand& padding) {
    for (const auto& [name, entry] : padding.entries)
        if (name.ends_with("ChartPadding") && entry.size > 0 && entry.end == padding.total) return entry.size;
    return 0;
}

// Scales the part of the band outside its held room by k; the held room
// keeps its size at the band's inner end.
void scale_padding(EdgeBand& padding, double k, double held) {
    const double outer = padding.total - held;
    const auto at = [&](double p) { return p <= outer ? p * k : outer * k + (p - outer); };
    padding.total = at(padding.total);
    for (auto& [name, entry] : padding.entries) {
        entry.start = at(entry.start);
        entry.end = at(entry.end);
    }
}

}  // namespace

void fit_opposite_paddings(double extent, EdgeBand& first, EdgeBand& second) {
    const double sum = first.total + second.total;
    if (!(sum > 0)) return;
    const double room = extent - kMinimumPlotRoom;
    if (room >= sum) return;
    // The texts at the plot's ends keep the room they claim past it while
    // the rest of the bands leave it: a name scaled into less than its half
    // width would stand past the canvas edge.
    double a = held_room(first), b = held_room(second);
    if (!(room > a + b) || !(sum > a + b)) a = b = 0;
    const double k = room > 0 ? (room - a - b) / (sum - a - b) : 0.0;
    scale_padding(first, k, a);
    scale_padding(second, k, b);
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

const BandSpan* counted_band_span(const EdgeBand& band, std::string_view name) {
    for (const BandPart& part : band.parts)
        if (part.name == name && !part.counts) return nullptr;
    return band_span(band, name);
}

EntrySpan padding_entry(const EdgeBand& band, std::string_view name) {
    const auto it = band.entries.find(std::string(name));
    if (it == band.entries.end()) return {};
    return {it->second.start, it->second.size};
}

}  // namespace kg::chart
