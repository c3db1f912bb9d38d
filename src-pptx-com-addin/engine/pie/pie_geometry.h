// The pie's size and centre, which leave room beside the pie for its
// outside labels, and the outside labels' seeds.
//
// The pie fills min(plot width, plot height) x 0.5 x `pie.scaleFactor`
// (0.9) of the box inside the named chart paddings. With outside labels it
// moves away from the side with the wider labels (by half the difference
// less 5 % of the plot width) and shrinks so that the labels fit beside it,
// to 3/4 of its radius at the least. The inner radius is the outer radius x
// `pie.innerRadiusRatio`.
#pragma once

#include <optional>
#include <vector>

#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/pie/pie_records.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

// The room the slice's outside label needs (none without one), measured
// unshortened, its width at most `max_width`.
std::optional<PieLabelExtent> measure_pie_series_label(const text::TextMetrics& metrics,
                                                       const PieOverflowMap& overflow, const PieLabelFonts& fonts,
                                                       double max_width, const PieSlice& slice);

PieGeometry pie_geometry(const text::TextMetrics& metrics, const ChartPaddings& paddings,
                         const std::vector<PieSlice>& slices, const PieOverflowMap& overflow);

// The data labels that do not fit inside their slices at `geometry`.
PieOverflowMap pie_overflow_map(const text::TextMetrics& metrics, const std::vector<PieSlice>& slices,
                                const PieGeometry& geometry);

struct PieSlicesAndLabels {
    std::vector<PieSlice> slices;
    PieGeometry geometry;
    PieOverflowMap overflow;
};

// The slices, the geometry and the overflow map: the geometry is computed
// once without overflowing labels and, when some data labels do not fit,
// once more with them (kept when it changes the radius or the centre x).
PieSlicesAndLabels pie_slices_and_labels(const text::TextMetrics& metrics, const ChartPaddings& paddings);

// The seed of the slice's outside label (none without one); records the
// label's parts in `parts`.
std::optional<PieLabelSeed> pie_label_seed(const text::TextMetrics& metrics, const PieOverflowMap& overflow,
                                           double max_width, const PieLabelFonts& fonts, PiePartMap& parts,
                                           const PieSlice& slice);

}  // namespace kg::chart
