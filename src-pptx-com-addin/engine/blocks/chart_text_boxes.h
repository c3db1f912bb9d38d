// How much room the texts around the plot take: the title, subtitle and
// footnote blocks, the legend's item grid and the axis titles, measured in
// the build (build_chart_context) or copied from recorded measurements
// (measure_chart_texts) into the context's ChartTextBoxes.
//
// Legend grid: entries fill it column by column (entry j in column j / rows,
// row j mod rows).
//
//   column width = widest (entry width + marker gap + marker width)
//   row height   = tallest (1.4 s + (lines - 1) x 1.333 s x 1.15)
//   width        = columns + entry gap between them
//   height       = rows + max(entry gap - item gap, 0) between them
//
// A vertical legend (the default orientation) wraps entries at a width limit
// into at most 3 lines and adds columns while it is too tall; a horizontal
// legend never wraps and adds rows while it is too wide.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/legend_options.h"
#include "src-pptx-com-addin/engine/model/plot_regions.h"
#include "src-pptx-com-addin/engine/model/text_block_options.h"
#include "src-pptx-com-addin/engine/text/oracle_measurements.h"
#include "src-pptx-com-addin/engine/text/text_measurer.h"

namespace kg::chart {

struct ChartContext;

// Width in pixels of a text at a pixel size in a font family.
using SizedWidth = std::function<double(std::string_view text, double size_px, std::string_view family)>;

// The host measurer when it answers, else the built-in estimate; recorded
// widths are not consulted. `measurer` may be null.
SizedWidth host_or_estimate_width(text::TextMeasurer* measurer);

// A title block's plain lines (title, subtitle or footnote), as measured
// and drawn: a word wider than the width the block wraps at (the title
// block width less 4 px) shortened with "…", since it cannot wrap and would
// stand past the canvas. Measured at the block's size in its markup face.
std::vector<std::string> title_block_lines(const ChartContext& context, const TextBlockOptions& block,
                                           const SizedWidth& measure);

// A title block's lines as measured and drawn within `room` px of text
// height (INFINITY: no room given; less where the layout shortened its box
// on a canvas too short for the bands around the plot): the lines above
// when they all fit, else the lines they wrap into that fit, the last one
// ending with "…", and none when not one line does. However much room it
// is given, the title, subtitle and footnote together keep to the canvas
// height beside a plot at its least height: blocks whose lines alone are
// taller keep what that room holds, in block order, at least one line each.
std::vector<std::string> title_block_lines_within(const ChartContext& context, const TextBlockOptions& block,
                                                  const SizedWidth& measure, double room);

struct LegendGap {
    double marker = 0;  // between marker and text
    double entry = 0;   // between entries
};

// `markerGap` and `entryGap` are in em of `legend.text.fontSize` (11).
LegendGap legend_marker_gaps(const LegendOptions& legend);

struct LegendWrapLimit {
    double width = 0;
    std::size_t lines = 3;
};

// Present for vertical legends only: max(canvas / 4 - marker, 7 em), raised
// to the widest single word of the entry names but not past half the
// canvas (or that base when it is wider).
std::optional<LegendWrapLimit> legend_wrap_limit(const ChartContext& context, const SizedWidth& measure);

// An entry's lines: one for each line of the name (its own line breaks, as
// it is drawn), each wrapped only when the limit exists and the line is
// wider, within the limit's lines left (one at least); a line wider than
// half the canvas (7 em at least) shortened with "…".
// `limit` is legend_wrap_limit with the same measure, found once for the
// legend: it measures every word of every entry, and found again for each
// entry it made a legend of n entries measure n times as many words.
std::vector<std::string> wrap_legend_item(const ChartContext& context, std::string_view text,
                                          const std::optional<LegendWrapLimit>& limit, const SizedWidth& measure);

struct LegendEntrySize {
    double width = 0;
    std::size_t lines = 1;
};

struct LegendGridMetrics {
    double entry_extra = 0;   // marker gap + marker width
    double first_line = 0;    // height of an entry's first line
    double further_line = 0;  // height of each further line
    double column_gap = 0;
    double row_gap = 0;
};

// (width, height) of the grid with ceil(n / ceil(n / columns)) columns;
// (0, 0) without entries.
std::pair<double, double> legend_grid_size(std::span<const LegendEntrySize> entries, std::size_t columns,
                                           const LegendGridMetrics& metrics);

// How a legend's entries stand: the first `shown` entries fill `rows` rows
// column by column, in a grid of `width` x `height` pixels. Every entry is
// shown while the grid has one column (a horizontal legend: one row) or
// takes at most half the canvas across the way it grows (a vertical legend's
// width, a horizontal one's height); a legend of more
// entries than that shows as many of the first ones as fit, in the order it
// draws them (reversed under `legend.reverseOrder`), so that it stays on the
// canvas and leaves the plot room.
struct LegendArrangement {
    std::size_t shown = 0;
    std::size_t rows = 0;
    double width = 0;
    double height = 0;
};
LegendArrangement legend_arrangement(const ChartContext& context, const SizedWidth& measure);

// The size of the legend's grid (legend_arrangement); (0, 0) without entries.
std::pair<double, double> legend_dimensions(const ChartContext& context, const SizedWidth& measure);

// Measures the legend, title, subtitle, footnote and axis titles and writes
// their sizes and boxes into the context's regions (insert or replace).
void build_chart_context(ChartContext& context, const CartesianLayoutParams& options, const SizedWidth& measure);

// Copies the recorded block sizes: the heights of title, subtitle and
// footnote, the legend size, axis title heights, the title widths at which
// heights were recorded, free text box heights, label heights and the
// vertical offsets of rendered label boxes by (renderer, text).
void measure_chart_texts(std::span<const text::RecordedMeasurement> records, ChartTextBoxes& regions);

}  // namespace kg::chart
