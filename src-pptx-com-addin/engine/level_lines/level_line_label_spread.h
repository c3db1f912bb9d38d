// Spreading of level-line labels that would overlap. Labels fall into groups
// by where they stand along the category axis (the start edge, the end edge,
// or one interior slot position rounded to a whole pixel); labels of
// different groups never move each other.
//
// In order of their line's pixel (ties keep entry order) each label starts at
// its line and, while a label already placed in its group is closer than the
// minimum gap, moves to that label's position + step, at most 10 times; the
// tenth move is taken without a further look. Twelve labels on one pixel
// thus stand 0, 22, ..., 220 px off, and the twelfth overlaps the eleventh.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/level_lines/level_line_placement.h"

namespace kg::chart {

struct LevelLabelGroup {
    enum class Kind : std::uint8_t { StartEdge, EndEdge, Slot };
    Kind kind = Kind::EndEdge;
    double slot_pixel = 0;  // Slot: the slot position rounded half up

    friend bool operator==(const LevelLabelGroup&, const LevelLabelGroup&) = default;
};

// Spreading step and minimum gap: 22 and 20 px in vertical charts (labels
// stacked along y), 36 and 34 px in horizontal ones.
struct LevelLabelSpacing {
    double step = 0;
    double minimum_gap = 0;
};
LevelLabelSpacing level_label_spacing(bool horizontal);

// (the line's pixel, its label group). An interior slot past the end of
// `slots` reads as position 0.
std::pair<double, LevelLabelGroup> level_line_label_group(const PlacedLevelLine& line,
                                                          const VerticalLinePositions& slots);

// The shift of each label across the category axis, in the order of the
// items.
std::vector<double> spread_level_line_labels(std::span<const std::pair<double, LevelLabelGroup>> items, double step,
                                             double minimum_gap);

}  // namespace kg::chart
