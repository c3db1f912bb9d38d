// The clipboard keys on the overlay's selected charts (Ctrl+C, Ctrl+X) and
// the object-model lookups they and the paste rely on: a shape of the
// active slide by its id, the group shapes of chart keys.
#pragma once

#include <cstdint>
#include <vector>

#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

// The shape of the active window's slide whose Id (read as a double,
// compared as a 64-bit integer) is `id`. Errors: "no_slide" when the slide
// or its shapes cannot be read (the object model's message); "no_shape",
// "shape <id> is not on the slide".
OpResult<ComPtr<IDispatch>> find_slide_shape_by_id(IDispatch* application, std::int64_t id);

// The group shapes of the keys whose chart is on its slide, in key order;
// "no_chart", "the selected charts are not on the slide" when none is.
OpResult<std::vector<ComPtr<IDispatch>>> chart_group_shapes(IDispatch* application, const std::vector<ChartKey>& keys);

// Copy (or Cut) of the charts: one chart's group itself; several selected
// in the host one by one (the first replacing its selection) and the
// host's selection copied, then that selection emptied so that the overlay
// shows them. A cut drops the overlay's selected charts. Errors: those of
// `chart_group_shapes`; "no_chart" with the object model's message when the
// group's Copy or Cut, a Select (at once, the host's selection left partly
// made) or reading the host's selection fails.
OpResult<void> copy_or_cut_selected_charts(IDispatch* application, const std::vector<ChartKey>& keys, bool cut);

}  // namespace kg::addin
