// Legend and size key placed outside the chart: a free box with
// outsideChart true keeps its slide place (slideLeft, slideTop) when the
// chart moves; its x and y (fractions of the plot area) follow from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/com/dispatch_call.h"

namespace kg::addin {

// The chart's origin on the slide (points) and, from the engine's layout,
// the canvas and plot area (canvas units, 0.75 pt each).
struct PlacementFrame {
    double origin_left = 0, origin_top = 0;
    double canvas_width = 0, canvas_height = 0;
    double plot_left = 0, plot_top = 0, plot_width = 0, plot_height = 0;
};

// The frame of a document laid out by the engine, or nothing when the
// engine gives no plot area.
std::optional<PlacementFrame> placement_frame_of(const Json& document, double origin_left, double origin_top);

// A copy with x and y of each outside box recomputed from its slide place,
// or nothing when nothing changed.
std::optional<Json> place_outside_chart_labels(const Json& document, double origin_left, double origin_top);

// The slide place (slideLeft, slideTop) of the legend or size key under
// `key` ("legend", "sizeKey") when it sits outside its chart: `position`
// "free", `outsideChart` true and both places numbers; else none.
std::optional<std::pair<double, double>> free_outside_position(const Json& doc, std::string_view key);

// The document with the legend and the size key that sit outside the chart
// moved by (dx, dy) points, so they stay in place on the slide when the
// chart moves; none when neither sits outside.
std::optional<Json> shift_outside_chart_items(const Json& doc, double dx, double dy);

// After a batch of property writes: boxes given a slide place, or moved out
// of the chart by x and y, become outside boxes; returns the notes.
std::vector<std::string> settle_outside_chart_writes(Json& document, const std::vector<std::string>& written_paths,
                                                     IDispatch* group);

}  // namespace kg::addin
