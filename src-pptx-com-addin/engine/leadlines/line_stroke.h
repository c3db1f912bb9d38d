// The elbowed leader line from a label to the point it belongs to.
//
//         +-------+
//         | label |S----B         S: middle of the label side facing E
//         +-------+      \        B: S moved `elbow` along the first leg
//                         E       E: the end (the point or its marker's edge)
//
// The side of S follows the geometry (left/right when |dx| >= |dy| from the
// label point to E, else top/bottom). The first leg runs horizontally when the
// route is "horizontal-first", or when |dx| >= |dy| and the route is not
// "vertical-first"; vertically otherwise. The elbow points toward E (a
// difference of 0, or one that is no finite number, counts as positive); a
// negative elbow offset is not clamped and so points away from E.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/leadlines/label_request.h"
#include "src-pptx-com-addin/engine/model/leadline_options.h"

namespace kg::chart {

inline constexpr double kLeadlineMinLength = 18;    // pixels
inline constexpr double kLeadlineElbowOffset = 12;  // pixels

// The leader line (kind Line, path S-B-E and its bounding box, in points), or
// none when E is closer to S than `min_length`. Paint from the line options:
//   color    string, else "#666666"
//   opacity  number, else 0.9 (blends the colour toward white)
//   width    number in pixels, else 0.85
// An unusable colour leaves the stroke paint absent. Series and category stay
// for the caller to set. `label` is the label's centre point in pixels.
std::optional<DrawElement> read_line_stroke(const LeadlineOptions& options, std::string id, LabelPoint label,
                                            double label_width, double label_height, LabelPoint end,
                                            double min_length, double elbow, std::string_view route);

}  // namespace kg::chart
