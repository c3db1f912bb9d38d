// The overlay's model of one selected chart, built once per selection or
// document change from the chart's stored document text and its position on
// the slide: the parsed document, the selectable elements of its drawing
// (offset by the chart's position), the settled cartesian layout the drag
// handles read (plot frame, value scales, element frames) and a few derived
// facts (plot insets, series on the secondary axis, data-label load).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/ui-model/overlay/element_groups.h"
#include "src-pptx-com-addin/ui-model/overlay/overlay_element.h"

namespace kg::addin::overlay {

inline constexpr std::string_view kDamagedDocumentCode = "damaged_document";
inline constexpr std::string_view kUnsupportedChartCode = "unsupported_chart";
// More data labels than this, not all drawn, set the dense-label notice.
inline constexpr std::uint64_t kDenseLabelCount = 200;

struct OverlayModel {
    // The chart could be laid out as a cartesian chart; `layout` is set then.
    bool has_layout = false;
    chart::Rect plot_frame;  // the layout's plot rectangle; zero without a layout
    bool dense_labels = false;
    std::uint64_t flagged_label_count = 0;  // "dataLabel-" elements drawn
    std::uint64_t data_label_count = 0;     // "dataLabel-" elements listed
    // Where the plot lies inside the chart frame: left, top and right, bottom
    // distances in drawing units.
    bool has_plot_insets = false;
    double plot_inset_origin[2] = {0, 0};
    double plot_inset_far[2] = {0, 0};
    std::string chart_id;
    std::string document_text;
    std::vector<OverlayElement> elements;
    // One byte per series: 1 when plotted against the secondary value axis.
    // Empty without a layout.
    std::vector<std::uint8_t> series_on_secondary;
    Json document;
    // Path runs tied to their owner element; the engine's drawing names
    // no such owner yet, so the map stays empty until it does.
    LinkedIds linked_ids;
    // id → the shape an element is outlined by (elements without one use
    // their box), moved by the chart's position.
    std::unordered_map<std::string, ElementOutline> hit_shapes;
    double left_pt = 0, top_pt = 0;
    double bar_padding = 0;  // `bar.padding` when a number, else 0
    // The settled layout (frames and value scales set), shared read-only.
    std::shared_ptr<const chart::ChartLayout> layout;
};

// Errors: "damaged_document" when the text is no JSON value (trailing text
// other than white space included), "unsupported_chart" when the engine
// cannot draw it. A chart that cannot be laid out as a cartesian chart still
// gives a model, without layout.
Result<OverlayModel> new_overlay_model(std::string chart_id, std::string document_text, double left_pt,
                                       double top_pt);

// (left_pt, top_pt, canvas.width × 0.75, canvas.height × 0.75) when both
// canvas sizes are numbers above 0 (canvas pixels are 96 per inch).
std::optional<chart::Rect> overlay_chart_rect(const OverlayModel& model);
// The box of the first element with the id "frame".
std::optional<chart::Rect> selected_chart_frame(const OverlayModel& model);
// The dense-label notice: more than 200 data labels and not all of them drawn.
bool dense_label_notice(std::uint64_t label_count, std::uint64_t flagged_count);

}  // namespace kg::addin::overlay
