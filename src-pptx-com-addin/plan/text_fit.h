// Chart texts fitted to the widths the host draws them at. The engine lays
// texts out with recorded or estimated widths; the slide draws them with
// real fonts. The overlay and the native charts both fit a drawing's title
// boxes before they use it, so that the slide's text shape and the
// overlay's outline hug the text rather than the whole title area.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/text/text_measurer.h"

namespace kg::addin::plan {

// 90 or 270 for a text turned by that much (within 1 degree, after reducing
// the angle into 0-360), else nothing.
std::optional<int> upright_turn(double degrees);

// Fits the editable titles' boxes ("title", "subtitle", "footnote",
// "axisTitle-…"; never a free text box, whose width is the user's) to their
// widths as the measurer draws them: the box takes the widest line's
// measured width, anchored by the text's alignment;
// a text turned by 90 or 270 degrees changes its height instead (and its wrap
// width). A text in a fixed box, one that wraps wider than its wrap width,
// or one the measurer cannot measure keeps the engine's box. Answers the
// texts that could not be measured.
std::vector<std::string> fit_text_boxes_to_text(chart::ChartDrawing& drawing, chart::text::TextMeasurer& measurer);

// The stand-in measurer: the engine's built-in width estimate answered in
// points at the host's rendering scale, so the engine reads back exactly the
// estimate it would have made itself. Every family is available.
class EstimateTextMeasurer final : public chart::text::TextMeasurer {
public:
    Result<double> measure(std::string_view text, const chart::text::FontSpec& font) override;
    bool has_font(const chart::text::FontSpec&) override { return true; }
};

}  // namespace kg::addin::plan
