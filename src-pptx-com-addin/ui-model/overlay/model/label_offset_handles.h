// Where each data label of a chart would sit with no offset, found by laying
// the chart out in trial copies of its document: the label drag starts from
// that place and writes the label's override object. A label is offered a
// drag only when its group (the first two segments of its override path)
// follows a placement written for it; one trial copy per group.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "base/json.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"

namespace kg::addin::overlay {

struct LabelOffsetHandle {
    std::string label_id;
    std::string override_path;  // dotted path of the label's placement object
    // The label's place with a zero offset minus its place now (the
    // elements' unit, points).
    double anchor_dx = 0, anchor_dy = 0;
    friend bool operator==(const LabelOffsetHandle&, const LabelOffsetHandle&) = default;
};

struct LabelOffsetHandles {
    std::vector<LabelOffsetHandle> handles;
    // What ratio offsets are multiplied by (the plot's size).
    double reference_width = 0, reference_height = 0;
};

// The handles `build` makes of the elements that are neither excluded nor
// direct series labels (those have handles of their own), in element order.
template <class Handle, class Build>
std::vector<Handle> label_offset_handle_list(const std::vector<OverlayElement>& elements,
                                             const std::unordered_set<std::string>& excluded, Build build) {
    std::vector<Handle> out;
    for (const OverlayElement& e : elements) {
        if (excluded.contains(e.id) || parse_direct_label_id(e.id)) continue;
        if (auto h = build(e)) out.push_back(std::move(*h));
    }
    return out;
}

// One drawn element reduced to its id and place.
struct LabelPoint {
    std::string id;
    double x = 0, y = 0;
};
std::vector<LabelPoint> collect_label_points(const chart::ChartDrawing& drawing, double dx, double dy);
// How far the element `id` moved from one layout to another: its first
// point in `second` minus its first point in `first`, carried with the id
// and its companion text (a label's override path). None when either list
// lacks the id.
std::optional<LabelOffsetHandle> element_shift_between_layouts(const std::vector<LabelPoint>& first,
                                                               const std::vector<LabelPoint>& second,
                                                               std::string id, std::string companion);
// The box origin of the drawing's first element of that id; none without one.
std::optional<std::pair<double, double>> element_position_by_id(const chart::ChartDrawing& drawing,
                                                                std::string_view id);

// Lays a copy of a document out; none when it cannot be drawn. The overlay
// passes its drawing service, tests a counting one.
using LabelLayoutService = std::function<std::optional<chart::ChartDrawing>(const Json& document)>;

// The handle records the series-label placement derives from one layout of
// a document (the menu model's `series_label_handle_records`, which this
// module cannot reach); tests pass their own.
using SeriesLabelRecordService = std::function<std::vector<LabelOffsetHandle>(const Json& document)>;

// Whether an element id is a plain non-negative decimal number ("0", "12").
bool is_plain_decimal_id(std::string_view id);

// The offset handles of the data and total labels among `elements` (the
// chart's overlay elements at (dx, dy), the labels the data-label cap hides
// already left out), with the reference size. When some element has a plain
// decimal id, the records `series_records` derives go after them. None when
// there is neither.
std::optional<LabelOffsetHandles> label_offset_handles_at(const Json& document,
                                                          const std::vector<OverlayElement>& elements, double dx,
                                                          double dy, double reference_width, double reference_height,
                                                          const LabelLayoutService& layout,
                                                          const SeriesLabelRecordService& series_records = {});

}  // namespace kg::addin::overlay
