// Boxes of the texts around the plot: the regions of a recorded reference
// layout, extended by the sizes the build measures, and the geometry of the
// document's free text boxes (`multilines`).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/geometry/side.h"
#include "src-pptx-com-addin/engine/model/free_text_box_options.h"

namespace kg::chart {

struct ChartContext;

struct ChartTextBoxes {
    // Recorded reference boxes, by region id.
    std::optional<Rect> title, subtitle, footnote, legend;
    std::optional<Rect> axis_left, axis_bottom, axis_right, axis_top;
    std::optional<Rect> plot_area;

    // Filled by the text measuring of the build (canvas pixels).
    std::optional<double> title_height, subtitle_height, footnote_height;  // without the inset below
    std::optional<std::pair<double, double>> legend_size;                  // item grid (width, height)
    // Block id ("title", "subtitle", "footnote") -> recorded (max width, height).
    std::map<std::string, std::vector<std::pair<double, double>>> multiline_sizes;
    PerSide<std::optional<double>> axis_title_heights;  // measured axis title heights
    std::map<std::string, double> text_box_heights;    // free text box id -> height
    // (text, round(font size x 10), or -1 for any size) -> recorded label height.
    std::map<std::pair<std::string, std::int64_t>, double> label_heights;
    // (owner, text) -> recorded vertical offset of a rendered label box.
    std::map<std::pair<std::string, std::string>, double> label_boxes;

    // The recorded box of a region id ("title", "axis:left", ...), if any.
    const std::optional<Rect>* region(std::string_view id) const;
    std::optional<Rect>* region(std::string_view id);
};

// The spacing values of a cartesian layout; every layout runs with these.
struct CartesianLayoutParams {
    double title_block_padding = 8;       // added to a measured title, subtitle or footnote height
    double legend_region_inset_width = 0;   // taken off a recorded legend region's size
    double legend_region_inset_height = 0;
    double axis_title_line_factor = 1.6;  // font size x this for an axis title without an extent
    double legend_padding = 5;            // added on each side of a measured legend
    bool measured = true;                 // the title stack begins at the canvas edge gap
    bool reference_regions = false;       // edge bands take the reference regions' extents
};

// Reads the `regions` and `plotArea` of a recorded final layout. Unknown ids
// are skipped, a later box of the same id wins; mistyped numbers read as 0.
ChartTextBoxes read_plot_regions(const Json& layout);

struct FreeTextBox {
    std::string id;
    std::vector<std::string> lines;
    Rect box;  // anchor and size, pixels
    friend bool operator==(const FreeTextBox&, const FreeTextBox&) = default;
};

// One item of `multilines`: anchored at fractions of the plot frame (or of the
// canvas with `positionRelativeTo` "fullChart"), 720 px wide unless `width`
// says otherwise, as high as its measured height or its lines. None without a
// text `id` and numeric `leftXPercentage` and `topYPercentage`.
std::optional<FreeTextBox> free_text_box_geometry(const ChartContext& context, const Rect& frame,
                                                  const FreeTextBoxOptions& item);
// The same for an item as written.
std::optional<FreeTextBox> free_text_box_geometry(const ChartContext& context, const Rect& frame,
                                                  const Json& item);

// The boxes of the shown items, in order: `visible` not false, a non-empty
// text (not trimmed), and a geometry.
std::vector<FreeTextBox> next_visible_text_item(const std::vector<FreeTextBoxOptions>& items,
                                                const ChartContext& context, const Rect& frame);

}  // namespace kg::chart
