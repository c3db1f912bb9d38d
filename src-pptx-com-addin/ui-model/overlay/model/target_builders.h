// The handle targets of the selections that the drag-handle list of
// `handle_drag.h` does not cover: a pie slice's radius and explode knobs, a
// pie's series label moved whole, the shaded regions' edges and bodies, and
// an axis break's two edges and its whole band (laid out on the chart
// without that break). Elements and targets are in slide points; the
// geometry they are built from is in chart pixels (96 per inch, 0.75 point
// each, from the chart's origin).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/handle_target.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_model.h"

namespace kg::addin::overlay {

// The grips the layout's arrow annotations offer, in annotation and handle
// order; none without laid-out annotations.
std::optional<std::vector<ArrowEndpointEntry>> annotation_measure_record(const chart::ChartLayout& layout);

// The grips of the one selected "annotation-<key>-…" element's annotation
// (from the model's annotation record), on a chart whose value axis runs
// horizontally when it is turned.
std::vector<HandleTarget> annotation_targets(const OverlayModel& model, const std::vector<std::string>& selected_ids);

// One selected slice ("slice-<n>", the only selected id): its inner-edge,
// outer-edge and explode knobs (shapes 0, 1, 2: `pie_handle_points`).
std::vector<HandleTarget> pie_slice_targets(const OverlayModel& model, const PieGeometry& geometry,
                                            const std::vector<std::string>& selected_ids);

// One selected pie series label ("seriesLabel-<n>"): the label moved whole
// over its drawn box.
std::vector<HandleTarget> series_label_targets(const OverlayModel& model, const std::vector<std::string>& selected_ids);

// Every shaded region of the document that the layout places: first the
// grab strips of all regions' edges ("x-from", "x-to", "y-from", "y-to";
// 8 px across), then each region's body over its drawn "-body" element.
std::vector<HandleTarget> shaded_region_targets(const OverlayModel& model);

// The selected break's start and end edges on the value axis where the
// chart draws it (at the axis line, `across` when the axis runs
// horizontally) and the band between them across the plot. `dragged`: a
// running break drag's start and end values in place of the document's,
// placed on the chart laid out without the break.
struct BreakSpan {
    double start = 0, end = 0;
};
std::vector<HandleTarget> axis_break_targets(const OverlayModel& model, const BreakTrialLayout& trial,
                                             const std::string& break_id,
                                             const std::optional<BreakSpan>& dragged = std::nullopt);

}  // namespace kg::addin::overlay
