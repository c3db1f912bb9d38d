// The overlay's model of one selected chart, built once per selection or
// document change from the chart's stored document text and its position on
// the slide: the parsed document, the selectable elements of its drawing
// (offset by the chart's position), the settled cartesian layout the drag
// handles read (plot frame, value scales, element frames) and a few derived
// facts (plot insets, series on the secondary axis, data-label load).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/pie/pie_records.h"
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region_editing.h"
#include "src-pptx-com-addin/ui-model/overlay/model/axis_break_geometry.h"
#include "src-pptx-com-addin/ui-model/overlay/model/axis_handle_info.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/element_groups.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/handle_target.h"
#include "src-pptx-com-addin/ui-model/overlay/model/label_offset_handles.h"
#include "src-pptx-com-addin/ui-model/overlay/model/pie_geometry.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"

namespace kg::addin::overlay {

inline constexpr std::string_view kDamagedDocumentCode = "damaged_document";
inline constexpr std::string_view kUnsupportedChartCode = "unsupported_chart";
// More data labels than this, not all drawn, set the dense-label notice.
inline constexpr std::uint64_t kDenseLabelCount = 200;

// The chart laid out without one of its axis breaks, for a break drag.
struct BreakTrialLayout {
    std::size_t key = 0;  // the position of the removed entry in `breaks`
    std::vector<OverlayElement> elements;  // offset by the chart's position
    std::shared_ptr<const chart::ChartLayout> layout;
    // The drawing of that layout, which the overlay paints over the chart
    // while the break is selected.
    std::shared_ptr<const chart::ChartDrawing> drawing;
    // The value axis of that layout with the document's full list of
    // breaks: where the removed break is drawn and dragged, and the other
    // marks' edges it snaps to.
    AxisBreakGeometry geometry;
};

// One trial layout at a time, shared by its holders; a failure while the
// lock is held marks the cache broken for good.
struct TrialCache {
    std::mutex lock;
    bool broken = false;
    std::shared_ptr<const BreakTrialLayout> layout;
};

// The max-responds answers of the two axis records, found when first asked.
struct AxisProbeCache {
    std::mutex lock;
    std::optional<bool> primary, secondary;
};

// The label offset handles (`label_offset_handles_at`), found when a label
// drag first asks for them.
struct LabelOffsetCache {
    std::mutex lock;
    bool found = false;
    std::optional<LabelOffsetHandles> handles;
};

struct OverlayModel {
    // The chart could be laid out as a cartesian chart; `layout` is set then.
    bool has_layout = false;
    chart::Rect plot_frame;  // the layout's plot rectangle; zero without a layout
    // The frame text boxes are placed in: the layout's canvas width and
    // height (chart pixels); zero without a layout.
    double layout_span[2] = {0, 0};
    bool dense_labels = false;
    std::uint64_t flagged_label_count = 0;  // "dataLabel-" elements the label cap kept
    std::uint64_t data_label_count = 0;     // "dataLabel-" elements listed
    // Where the plot lies inside the chart frame: left, top and right, bottom
    // distances in drawing units.
    bool has_plot_insets = false;
    double plot_inset_origin[2] = {0, 0};
    double plot_inset_far[2] = {0, 0};
    std::string chart_id;
    std::string document_text;
    std::vector<OverlayElement> elements;
    // The value-axis sides the drawing draws no line for (switched-off
    // axes), whose line targets the model added to `elements`.
    std::vector<std::string> undrawn_axis_lines;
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
    // The drawing the model was read from, shared read-only: a handle
    // drag's preview paints it in full colour over the chart.
    std::shared_ptr<const chart::ChartDrawing> drawing;
    // The value axis' breaks (`axis_break_geometry_from_document`): with a
    // layout whose value axis has breaks and a document `breaks` array;
    // "axisBreak-{n}" names the n-th of its scale breaks.
    std::optional<AxisBreakGeometry> axis_break;
    // The value axes' handle records: the primary axis, and only with it
    // the secondary axis or, without one, the axis along the bottom.
    std::optional<AxisHandleInfo> primary_axis_handles, secondary_axis_handles;
    // The pie's geometry, measured with the layout's texts (pies and
    // doughnuts only); the pie handles are placed on it.
    std::optional<PieGeometry> pie_geometry;
    // The grips of the arrow annotations the layout draws (chart pixels),
    // measured with the layout's texts; none without a layout.
    std::optional<std::vector<ArrowEndpointEntry>> annotation_measure;
    // The category positions a shaded region's edges snap to; only when
    // the document has a shaded region and the layout has category bands.
    std::optional<std::vector<chart::shaded_regions::CategoryAnchor>> anchor_choices;
    std::shared_ptr<TrialCache> trial_cache = std::make_shared<TrialCache>();
    std::shared_ptr<AxisProbeCache> axis_probe_cache = std::make_shared<AxisProbeCache>();
    std::shared_ptr<LabelOffsetCache> label_offset_cache = std::make_shared<LabelOffsetCache>();
    // The records the series-label placement derives for the label offset
    // handles (the menu model's, set by the add-in when it shows the chart;
    // none without one).
    SeriesLabelRecordService series_label_records;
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
// The settled layout of a document (annotations and element frames set);
// null when it cannot be laid out as a cartesian chart.
std::shared_ptr<const chart::ChartLayout> settled_overlay_layout(const Json& document);
// The chart without the break an "axisBreak-…" id names, from the cache
// when it was made for the same break.
std::shared_ptr<const BreakTrialLayout> trial_layout_without_break(const OverlayModel& model, std::string_view id);

// Whether an "axisBreak-…" element id selected on `before` still names the
// same entry of the document's `breaks` on `now`, a model of the same chart
// built later: true when both models' break lists are equal, else when
// both lists hold as many entries and the id resolves on both to the entry
// at the same array index (the selected break itself moved or resized).
// An id names the n-th drawn break, so a break added, removed or moved
// past the selected one may make it name another.
bool axis_break_id_kept(const OverlayModel& before, const OverlayModel& now, std::string_view id);

// Whether raising the maximum of the primary (or the second) axis record
// changes the drawn chart (`probe_axis_max_responds`): drawn when first
// asked, then kept with the model. False without that record.
bool axis_max_responds(const OverlayModel& model, bool secondary);

// The elements the chart's drawing gives, that is the model's elements
// without the line targets it added for undrawn axis sides: the list a
// trial layout of the same chart is compared with.
std::vector<OverlayElement> drawn_overlay_elements(const OverlayModel& model);

// The dense-label notice: more than 200 data labels and not all of them kept
// by the label cap.
bool dense_label_notice(std::uint64_t label_count, std::uint64_t flagged_count);

}  // namespace kg::addin::overlay
