// The live previews ("blueprints") of the charts taking part in a move or
// corner resize, with counters and timings of their layouts, builds and
// paints, and the `blueprint` JSON object the overlay-state snapshot and
// the reports of a finished move or resize carry.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"

namespace kg::addin::overlay {

struct ChartPreview {
    std::string chart_key;
    Json document;
    // Docked parts (legend, size key) as the preview's layout placed them.
    std::vector<std::pair<std::string, chart::Rect>> docked_boxes;
    std::shared_ptr<const chart::ChartDrawing> drawing;
    double width_pt = 0, height_pt = 0;  // the size the drawing was laid out for
};

struct BlueprintStats {
    std::vector<ChartPreview> previews;
    double last_layout_ms = 0, max_layout_ms = 0, total_layout_ms = 0;
    double layout_at_ms = 0;  // platform clock; not reported
    std::uint64_t ops = 0;    // paint items of the last blueprint build
    double last_build_ms = 0, max_build_ms = 0, total_build_ms = 0;
    double total_paint_ms = 0, max_paint_ms = 0;
    std::array<double, 5> paint_parts_ms{};  // totals of the timed parts of a repaint
    std::uint32_t layouts = 0, builds = 0, paints = 0;
    bool pending = false;  // a relayout was asked for and has not run
};

// Counts, last and largest times, means (0 over a zero count) and, of the
// first preview, its element count, plot-area box, canvas and laid-out size
// (null without previews; the plot box also null without a plot area).
Json blueprint_stats_json(const BlueprintStats& stats);

}  // namespace kg::addin::overlay
