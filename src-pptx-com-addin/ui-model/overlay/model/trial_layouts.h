// The chart laid out for values other than the stored ones while a drag
// runs: the elements at a trial bar gap, how fast a bar edge moves per unit
// of gap, a check that bar boxes are linear in the gap (so that frames can
// interpolate instead of laying out again), and a drawing that reuses the
// stored one when a trial document has not changed.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"  // drawing_from_document_value

namespace kg::addin::overlay {

// The chart drawn with `bar.padding` set to `padding`, and its overlay
// elements; none when the padding is not finite, the path cannot be
// written or the chart not drawn.
std::optional<chart::ChartDrawing> drawing_at_bar_padding(const Json& document, double padding);
std::optional<std::vector<OverlayElement>> elements_at_bar_padding(const Json& document, double left, double top,
                                                                   double padding);

// The edge ("left", "right", "top", "bottom") of the first bar of a series.
std::optional<double> bar_edge_of_series(const std::vector<OverlayElement>& elements, std::uint32_t series,
                                         std::string_view side);
// Pixels (96 per inch) a series' bar edge moves per unit of padding between
// the lists at padding 0 and 0.85; none when a bar is missing or does not move.
std::optional<double> bar_gap_drag_speed(std::uint32_t series, std::string_view side,
                                         const std::vector<OverlayElement>& at_zero,
                                         const std::vector<OverlayElement>& at_far);

// The elements paired in order over the shorter list, boxes interpolated at
// `t` (0 gives `a`, 1 gives `b`).
std::vector<OverlayElement> interpolate_elements(const std::vector<OverlayElement>& a,
                                                 const std::vector<OverlayElement>& b, double t);

// Two drawings of one chart blended at `t` (0 gives `a`, 1 gives `b`):
// every element's box, every path point and the canvas interpolated, the
// rest (colours, texts) `a`'s. None unless the two list the same elements
// in the same order with paths of the same commands.
std::optional<chart::ChartDrawing> interpolate_drawings(const chart::ChartDrawing& a, const chart::ChartDrawing& b,
                                                        double t);

inline constexpr double kGapModelFar = 0.85;
struct LinearGapModel {
    std::vector<OverlayElement> at_zero, at_far;
    double padding_zero = 0, padding_far = kGapModelFar;
    // The drawings the two lists come from: a drag's full-colour preview
    // blends them as the lists are blended.
    std::shared_ptr<const chart::ChartDrawing> drawing_zero, drawing_far;
};
// The elements at padding 0 and 0.85 when they pair up with the current
// ones and their interpolation matches a reference layout within 0.01 (the
// current elements when the padding is more than 0.05 from both ends, else
// a layout at 0.425).
std::optional<LinearGapModel> linear_gap_model(const std::vector<OverlayElement>& current, double padding,
                                               const Json& document, double left, double top);

// The base drawing copied when the trial document equals the base one
// (number kinds matter: 5 and 5.0 differ), else the trial's own drawing.
std::optional<chart::ChartDrawing> drawing_reusing_base(const Json& base_document,
                                                        const chart::ChartDrawing& base_drawing,
                                                        const Json& trial_document);

}  // namespace kg::addin::overlay
