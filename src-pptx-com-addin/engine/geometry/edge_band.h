// The band of one side of the plot: the named parts between the canvas edge
// and the plot, in order from the edge inwards, with their sum and where each
// part starts and ends inside the band. It is the padding of that side in the
// chart paddings.
//
//   edge | boundPadding | legend ... | leftTitle | leftLabel | axisDistance | plot
//        0              4            ...                                    total
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kg::chart {

// One contribution, from the canvas edge inwards ("boundPadding",
// "leftChartPadding", "titleTopPadding", ...). A part whose flag is 0 counts
// as 0.
struct BandPart {
    std::string name;
    double amount = 0;
    std::uint8_t counts = 1;

    friend bool operator==(const BandPart&, const BandPart&) = default;
};

// A contribution by name: start = offset from the canvas edge (the sum of the
// counting parts before it), size = its amount (0 when it does not count),
// end = start + size. Shrinking opposite paddings scales start and end and
// keeps size.
struct BandSpan {
    double start = 0;
    double end = 0;
    double size = 0;

    friend bool operator==(const BandSpan&, const BandSpan&) = default;
};

struct EdgeBand {
    std::vector<BandPart> parts;  // insertion order
    double total = 0;                // px: sum of the counting parts (after any shrink)
    std::map<std::string, BandSpan> entries;

    friend bool operator==(const EdgeBand&, const EdgeBand&) = default;
};

// Shrinks two opposite paddings in proportion so that at least 12 px of
// `extent` stay free between them. With sum = the two totals and room =
// extent - 12: nothing changes when sum <= 0 or room >= sum; otherwise
// k = room / sum (0 when room <= 0) scales both totals and every entry's start
// and end; sizes and parts stay. A band's innermost chart padding (the room
// the texts at the plot's ends claim past it) keeps its size when the two
// of them leave room for the rest: only the parts outside it are scaled,
// by (room - held) / (sum - held).
void fit_opposite_paddings(double extent, EdgeBand& first, EdgeBand& second);

// The room between two opposite paddings of these totals once
// fit_opposite_paddings has fitted them into `extent`.
double room_between_fitted_paddings(double extent, double first_total, double second_total);

// The least free room between two opposite paddings, in px.
inline constexpr double kMinimumPlotRoom = 12;

// Walks the parts with a running sum: each span is (sum before, sum after,
// counted size); a repeated name keeps the later span; total = final sum.
EdgeBand edge_band_from_parts(std::span<const BandPart> parts);

struct NamedSpan {
    std::string name;
    double start = 0;
    double end = 0;
    double size = 0;
};

// A band from given spans: every part present with the span's size, spans as
// given (a repeated name keeps the later one), and the given total.
EdgeBand edge_band_from_spans(std::span<const NamedSpan> spans, double total);

// The span of a part, or nullptr when the band has none of that name.
const BandSpan* band_span(const EdgeBand& band, std::string_view name);

// The span of a part the band counts (one added as not present, such as
// the room of labels the drawing leaves out, counts nothing), or nullptr.
const BandSpan* counted_band_span(const EdgeBand& band, std::string_view name);

// (start, size) of a named part of a band; (0, 0) when absent.
struct EntrySpan {
    double start = 0;
    double size = 0;
};
EntrySpan padding_entry(const EdgeBand& band, std::string_view name);

}  // namespace kg::chart
