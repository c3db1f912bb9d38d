// The band of one side of the plot: the named parts between the canvas edge
// and the plot, in order from the edge inwards, with their sum and where each
// part starts and ends inside the band. The same record is the padding of a
// side in the chart paddings (util/side_padding.h).
//
//   edge | boundPadding | legend ... | leftTitle | leftLabel | axisDistance | plot
//        0              4            ...                                    total
#pragma once

#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "base/json.h"
#include "engine/util/side_padding.h"

namespace kg::engine {

using EdgeBand = SidePadding;
// name, size, present (`counts`); a part that is not present counts as 0.
using BandPart = PaddingPart;
// start and end offsets from the canvas edge and the counted size.
using BandSpan = PaddingEntry;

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

// {"parts": [{"name", "size", "present"}...], "spans": {name: {"start",
// "end", "size"}}, "total"}.
Json edge_band_json(const EdgeBand& band);

}  // namespace kg::engine
