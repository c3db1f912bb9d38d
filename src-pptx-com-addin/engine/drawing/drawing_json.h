// The JSON form of a drawing, for tools and tests. Field names are the
// record's own; absent optionals are left out; numbers are written in their
// shortest round-trip form. Kinds and sides are their byte values; the reader
// also takes kind names ("Segment") and side names ("left").
//
//   drawing  {id, generator, width, height, version, elements[...],
//             padding_passes[[{..},{..}]...], unserved_requests[...],
//             padding_unsettled, padding_pass_count?, padding_settled?}
//   element  {id, kind, x, y, width, height, visible, rounded_end_radius,
//             side?, key?, tag?, text?{...}, fill?{color, palette, palette_index},
//             stroke?{...}, stroke_width?, corner_radius?, fill_opacity?,
//             dash?[...], gradient?[top, bottom], path?[[verb, a, b, c, d]...],
//             spare_path?, series?, category?, rounded_end?}
// A fill or stroke may also be given to the reader as a plain colour text.
#pragma once

#include "base/json.h"
#include "base/result.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"

namespace kg::chart {

Json drawing_to_json(const ChartDrawing& drawing);
Json element_to_json(const DrawElement& element);

// Reads a drawing back. Fails with "invalid_drawing" and a message naming the
// field ("elements[2].x: expected a number") on a wrong kind or a missing
// required field (elements[].id, x, y, width, height, kind; the drawing's
// width and height).
Result<ChartDrawing> drawing_from_json(const Json& value);

}  // namespace kg::chart
