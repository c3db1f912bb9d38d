// Refit of resized charts and the repair of broken chart groups. A chart is
// never scaled as a picture: a stretched group gets a canvas in proportion
// to its new frame and is laid out and drawn again at that size. A chart
// whose element shapes were deleted or added, or whose group was ungrouped,
// is drawn again from its document.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "base/json.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

// The frame a chart is refitted to: left, top, width and height in points.
using FrameRect = kg::Rect;

struct RefitEntry {
    std::string chart_ref;
    FrameRect frame;
};

// The canvas {width, height} of a chart laid out at laid_width x
// laid_height whose frame now measures frame_width x frame_height: the
// document's canvas (800 x 450 when not given) in proportion, two
// decimals, at least 40 x 40.
Json proportional_canvas(const Json& document, double frame_width, double frame_height, double laid_width,
                         double laid_height);

// Whether a refit would lay the group's chart out anew: its stored format
// marker is the one this add-in draws. A refit of any other chart answers
// {reason: "not_editable"} and changes nothing, so a caller that changes the
// group before the refit asks this first. An object-model error when the
// group's tags cannot be read.
OpResult<bool> chart_is_refittable(IDispatch* group);

// {reason: "not_editable"}, {reason: "same_size"} (only without a target),
// or {chart_ref, reason: "resized", canvas, from_pt, to_pt, shapes, writes,
// created, deleted, ms}. Starts no undo entry.
OpResult<Json> refit_native_chart(IDispatch* application, IDispatch* group, const std::optional<FrameRect>& target);
// Every chart checked first, then refitted in one undo entry when asked:
// {charts: [report + corner_resize {to_pt}]}.
OpResult<Json> refit_resized_native_charts(IDispatch* application, const std::vector<RefitEntry>& entries,
                                           bool undo_entry);

// The geometry watch of the selected chart: a rotated or flipped chart is
// turned back in an undo entry of its own ({chart_ref, reason:
// "turn_refused", rotation, flip_h, flip_v}); a chart whose group changed
// size by more than half a point since the last check is refitted to its
// frame. Nothing when no chart is selected or nothing needed doing; errors
// are logged. The first check of a chart only notes its size. With
// `follow_shape_changes` (the check after the host's events) texts typed,
// formats given or parts moved in the host are also taken into the chart;
// without (the overlay's idle check, often) only size, turn and flip are
// read.
std::optional<Json> check_native_chart_geometry(IDispatch* application, bool follow_shape_changes = true);
// The watch's baseline (size and snapshot of the selected chart) taken
// afresh, so that the add-in's own changes do not look like the user's.
void renew_geometry_baseline(IDispatch* application);

// The group of the single chart the overlay holds as selected, when it lies
// on the slide the active window shows (none for two or more); without an overlay (the command line,
// tests) the host's own selection stands in for it.
std::optional<ComPtr<IDispatch>> followed_chart_group(IDispatch* application);

// The native chart group a shape stands for: itself, else its parent group.
std::optional<ComPtr<IDispatch>> native_group_of_shape(IDispatch* shape);

// The chart of the selection put right: a chart group missing element
// shapes (or holding foreign ones) is drawn again ("missing_shapes"); loose
// element shapes of an ungrouped chart are regrouped and drawn again
// ("ungrouped"). {chart_ref, reason, shapes, created, deleted}, or nothing.
// Errors are logged, never returned.
std::optional<Json> repair_selected_chart(IDispatch* application);
// The same repair of one chart group the add-in holds as selected (the
// host's own selection emptied): drawn again when shapes are missing or added.
std::optional<Json> repair_chart_group(IDispatch* application, IDispatch* group);

}  // namespace kg::addin
