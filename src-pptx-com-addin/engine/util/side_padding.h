// The padding of one side of the plot and what it is made of, as the edge
// bands build it in each padding pass.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kg::engine {

// One contribution, from the canvas edge inwards ("boundPadding",
// "leftChartPadding", "titleTopPadding", ...). A part whose flag is 0 counts
// as 0.
struct PaddingPart {
    std::string name;
    double amount = 0;
    std::uint8_t counts = 1;

    friend bool operator==(const PaddingPart&, const PaddingPart&) = default;
};

// A contribution by name: start = offset from the canvas edge (the sum of the
// counting parts before it), size = its amount (0 when it does not count),
// end = start + size. Shrinking opposite paddings scales start and end and
// keeps size.
struct PaddingEntry {
    double start = 0;
    double end = 0;
    double size = 0;

    friend bool operator==(const PaddingEntry&, const PaddingEntry&) = default;
};

struct SidePadding {
    std::vector<PaddingPart> parts;  // insertion order
    double total = 0;                // px: sum of the counting parts (after any shrink)
    std::map<std::string, PaddingEntry> entries;

    friend bool operator==(const SidePadding&, const SidePadding&) = default;
};

// Shrinks two opposite paddings in proportion so that at least 12 px of
// `extent` stay free between them. With sum = the two totals and room =
// extent - 12: nothing changes when sum <= 0 or room >= sum; otherwise
// k = room / sum (0 when room <= 0) scales both totals and every entry's start
// and end; sizes and parts stay.
void fit_opposite_paddings(double extent, SidePadding& first, SidePadding& second);

// The least free room between two opposite paddings, in px.
inline constexpr double kMinimumPlotRoom = 12;

}  // namespace kg::engine
