// The text shapes of a native chart sized to their text as the host's
// measurer lays it out, right before they are written: a label's frame hugs
// its text (the frame's text is centred in it, so the picture stays), a
// fitted title keeps its width, wraps there and grows to the rows its text
// needs, and a free text box grows to hold its text (margins keep the text
// where it was). The face measured is the one the slide will draw.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/text/text_measurer.h"
#include "src-pptx-com-addin/src/render/shape_plan.h"

namespace kg::addin {

struct TextShapeFit {
    std::size_t measured = 0;         // text boxes measured
    std::vector<std::string> errors;  // "<key> (MissingFace)" or "<key> (Failed)", one per text not measured
};

// Fits every text box of `specs` (drawn from `drawing`) in place. A text the
// measurer cannot measure keeps its frame and is named in the errors.
TextShapeFit fit_native_text_shapes(const chart::ChartDrawing& drawing, std::vector<ShapeSpec>& specs,
                                    chart::text::TextMeasurer& measurer);

}  // namespace kg::addin
