// Small builders for the free-label placement tests.
#pragma once

#include <vector>

#include "src-pptx-com-addin/engine/placement/placement_driver.h"
#include "src-pptx-com-addin/engine/placement/placement_profiles.h"
#include "src-pptx-com-addin/engine/placement/placement_records.h"

namespace kg::chart::placement_test {

inline FreeLabelState label_at(double x, double y, double w = 40, double h = 16) {
    FreeLabelState s;
    s.anchor = {x, y};
    s.size = {w, h};
    return s;
}

inline LabelObstacle obstacle(double x0, double y0, double x1, double y1, std::uint8_t kind = 0) {
    LabelObstacle o;
    o.rect = {x0, y0, x1, y1};
    o.kind = kind;
    return o;
}

// Pairs of placed boxes that overlap with positive area.
inline int overlapping_pairs(const std::vector<LabelCandidate>& placed) {
    int pairs = 0;
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            if (box_overlap_area(placed[i].rect, placed[j].rect) > 0) ++pairs;
    return pairs;
}

// A crowded set: `count` labels on a jittered lattice, anchors 14 px apart
// horizontally, so that labels at their anchors overlap their neighbours.
inline std::vector<FreeLabelState> crowded_labels(std::size_t count, double width = 800) {
    std::vector<FreeLabelState> states;
    const std::size_t per_row = static_cast<std::size_t>(width / 30);
    for (std::size_t i = 0; i < count; ++i) {
        const double x = 20 + static_cast<double>(i % per_row) * 28 + static_cast<double>((i * 7) % 5);
        const double y = 30 + static_cast<double>(i / per_row) * 22 + static_cast<double>((i * 3) % 7);
        states.push_back(label_at(x, y, 36, 14));
    }
    return states;
}

}  // namespace kg::chart::placement_test
