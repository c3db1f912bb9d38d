// The base of the overlay-state document: what the host shows, read afresh
// from its windows and object model. The document window and where it is
// on the screen, the slide editing pane, the slide's size in points and in
// pixels with the map between them, the host's selection, the native charts
// the overlay holds as selected and, for exactly one, that chart with its
// bounds. The overlay adds its own keys to it (state_snapshot).
//
//   key                   value
//   "schema", "version"   "kg.overlay-state", 1
//   "pid"                 the host's process id
//   "window"              null, or {frame, foreground, dpi, view_type, zoom,
//                         slide_index, slide_id, split_horizontal,
//                         split_vertical, slide_pane_source}
//   "slide_pane"          null, or the pane {left, top, right, bottom}
//   "slide"               null, or {size_pt, px, points_to_pixels}
//   "selection"           {type: none|slides|shapes|text|unknown, shape_count}
//   "korvagraph_charts"   the selected native charts [{slide_id, shape_id}],
//                         present once the host's selection was read
//   "selected_chart_ref"  null, or the one selected chart's chart_ref
//   "chart"               null, or {chart_ref, slide_id, shape_id, name,
//                         bounds_pt, bounds_px}
//   "handles"             [] (the overlay's handles take its place)
//   "toolbar"             null
#pragma once

#include "base/json.h"
#include "src-pptx-com-addin/com/dispatch_call.h"

namespace kg::addin {

// Never fails: what cannot be read stays null or at its starting value; a
// host without a document window, without an active window or without a
// readable selection gives a shorter, well-formed document.
Json refresh_slide_view_state(IDispatch* application);

}  // namespace kg::addin
