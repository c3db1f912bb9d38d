// The four bands around the plot, part by part. Part names are an interface:
// the axis-title and block placement and the overlay's spacing handles look
// them up.
//
//   left                      right                      bottom                  top
//   boundPadding              boundPadding               boundPadding            titleTopPadding, title, titleBottomPadding
//   (docked blocks)           (docked blocks)            footnoteBottomPadding   subtitleTopPadding, subtitle,
//   directLabels(+Gap)        directLabels(+Gap)         footnote                  subtitleBottomPadding
//   levelArrowLeftEdge        levelArrowRightEdge        footnoteTopPadding      topOffsetIfNoTitle
//   levelLineLeftEdge         levelLineRightEdge         (docked blocks)         (docked blocks)
//   leftTitleLeftOffset       rightTitleRightOffset      directLabels(+Gap)      directLabels(+Gap)
//   leftTitle                 rightTitle                 levelArrow/LineBottom   levelArrow/LineTop
//   leftTitleRightOffset      rightTitleLeftOffset       bottomTitleBottomOffset topLabel
//   leftLabel                 rightLabel                 bottomTitle             topAxisDistance
//   axisDistance              rightAxisDistance          bottomTitleTopOffset    topChartPadding (rounded up)
//   leftChartPadding          rightChartPadding          bottomLabel
//                                                        axisDistance
//                                                        bottomChartPadding
//
// Docked blocks: "guides:<side>:0" when two or more blocks share a row, else
// the legend parts (legendEdgePadding, legend, legendPadding /
// PaddingLeftOfRHSLegend; at the top legendTopPadding, legend,
// legendBottomPadding) and the size-key parts.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/bands/band_state.h"
#include "src-pptx-com-addin/engine/geometry/edge_band.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/geometry/side.h"
#include "src-pptx-com-addin/engine/geometry/space_claims.h"
#include "src-pptx-com-addin/engine/model/size_key_options.h"

namespace kg::chart {

// The settled bands and the plot frame they leave.
struct PlotEdges {
    // Made whole, never from a list of four bands: their order is the
    // record's, not the reader's.
    PlotEdges() = default;
    PlotEdges(PerSide<EdgeBand> edge_bands, Rect plot_frame) : bands(std::move(edge_bands)), plot(plot_frame) {}

    PerSide<EdgeBand> bands;
    Rect plot;
};

// The layout space requests of one side; the band takes the largest amount.
using SpaceClaims = std::span<const SpaceClaim>;

// Widths and heights of category labels, computed by the label fitting only
// when a band needs them.
using LabelExtent = std::function<double()>;

// Whether no value label beside an upright plot on a side (left, right)
// fits `room` px, even cut to "...", as the drawing fits them: then it
// leaves them all out. False where the side shows no value labels.
bool value_labels_fit_no_room(const BandState& state, Side side, double room);

// The sides (left, right) whose value labels these bands keep no room for,
// their part not present: the drawing leaves them out.
PerSide<bool> value_labels_out(const EdgeBand& left, const EdgeBand& right);

// `category_label_width`: the width of the category labels of a horizontal
// chart's left axis (`axes.left.id` "domain").
EdgeBand left_edge_band(const BandState& state, SpaceClaims claims, const LabelExtent& category_label_width);
EdgeBand right_edge_band(const BandState& state, SpaceClaims claims);
// `label_height`: the height of the bottom axis' category labels.
EdgeBand bottom_edge_band(const BandState& state, SpaceClaims claims, const LabelExtent& label_height);
EdgeBand top_edge_band(const BandState& state, SpaceClaims claims);

// The thickness of an axis title: none on a pie or donut (no axes), and none
// unless `axes.<side>.axisTitle` is visible with a non-empty text; then its
// measured height, else
// fontSize (11) x the line-height factor 1.6.
std::optional<double> axis_title_extent(const BandState& state, Side side);

// The height of the title, subtitle or footnote block: from the recorded
// heights at other widths (scaled by line counts) when the docking spans are
// set, else the measured height, else the recorded box less the block inset,
// else 0.
double title_block_extent(const BandState& state, std::string_view block);

// The bound padding: the axis label edge margin of the chart.
double band_bound_padding(const BandState& state);

// Where the title, subtitle and footnote boxes start across the canvas:
// at the bound padding. Their text is drawn from the box's left edge, so
// the box keeps the canvas edge gap itself (taking the x inset off it put
// the text on the canvas edge with the usual 4 px gap, and past it, cut,
// with the gap of small axis labels).
double title_block_left(const BandState& state);

// How far from the canvas foot the highest block under the bottom labels'
// room ("bottomLabel") reaches: the footnote, the docked legend or size
// key, direct labels, level arrows or lines, the axis title; 0 when none
// is there (the gaps beside the blocks and the bound padding hold no
// text). A band fitted into a short canvas scales the blocks' places, not
// the labels' line, so the labels check where they end against this.
double bottom_band_blocks_reach(const EdgeBand& band);

// Room between the plot's foot and the labels under it: from the bottom
// band's "bottomLabel" span when it has one (what the band keeps between
// them, the chart padding too), else bottom_axis_label_offset of the axis.
double bottom_label_distance(const EdgeBand& band, const AxisOptions& axis);

// Where the entries of a legend at the top or bottom begin across the canvas
// (x, px): at the bound padding for a position ending in "Left", centred on
// the plot for one ending in "Center", else ending at the plot's right end;
// kept between the bound paddings, a legend wider than that room at the left.
double top_or_bottom_legend_x(std::string_view position, double plot_x, double plot_width, double legend_width,
                              double bound_padding, double canvas_width);

// The side the size key docks on: the top when `sizeKey.position` is not a
// text; the side a position begins with; none (free) for anything else.
std::optional<Side> size_key_dock_side(const SizeKeyOptions& size_key);

// The parts of one side's docked blocks (left, right, bottom or top), taken
// in the docking's block order (`docked_blocks_on_side`, with the size key
// laid out as `BandState::size_key`).
void push_docked_block_parts(const BandState& state, std::vector<BandPart>& parts, Side side);
void push_legend_parts(const BandState& state, std::vector<BandPart>& parts, Side side);
void push_size_key_parts(const BandState& state, std::vector<BandPart>& parts, Side side);
void push_top_legend_parts(const BandState& state, std::vector<BandPart>& parts);
void push_top_size_key_parts(const BandState& state, std::vector<BandPart>& parts);
// Outer gap, title and inner gap of an axis title, under the three names.
void push_axis_title_parts(const BandState& state, std::vector<BandPart>& parts, Side side, std::string_view outer,
                           std::string_view title, std::string_view inner);

}  // namespace kg::chart
