// Steps of the label drag handles: the handle specs of direct series
// labels and the handle records of the direct labels a layout places (the
// writes a finished label drag leaves are the overlay model's
// `label_placement_writes`).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/ui-model/overlay/model/label_offset_handles.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"

namespace kg::addin::menu {

// A direct series label's handle: "directLabel-<i>", its override path and
// its offset in points.
struct DirectLabelItem {
    std::uint32_t series = 0;
    double dx = 0, dy = 0;  // pixels
};
struct DirectLabelHandleSpec {
    std::string element_id;
    std::string path;
    double dx = 0, dy = 0;  // points
    friend bool operator==(const DirectLabelHandleSpec&, const DirectLabelHandleSpec&) = default;
};
std::vector<DirectLabelHandleSpec> direct_label_handle_specs(const std::vector<DirectLabelItem>& items);

// The label handle records the series-label placement derives from a
// layout: per drawn direct series label, in drawing order, its id, its
// override path and its automatic place minus where it is drawn (points).
std::vector<overlay::LabelOffsetHandle> series_label_handle_records(const chart::ChartLayout& layout,
                                                                    const chart::ChartDrawing& drawing);
// The same for a document laid out once (the cached layout and its
// drawing); empty when it cannot be laid out or drawn.
std::vector<overlay::LabelOffsetHandle> series_label_handle_records(const Json& document);

}  // namespace kg::addin::menu
