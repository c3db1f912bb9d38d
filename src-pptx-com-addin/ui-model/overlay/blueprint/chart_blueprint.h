// A chart as the overlay works on it: the document, the engine's drawing of
// it (shared, so that paint and hit tests may keep an older one), and the
// two sizes that relate them: the drawing's canvas and the document's
// `canvas`. During a corner resize the chart is laid out again at the new
// size, so that the preview shows it as it will be, not stretched.
#pragma once

#include <memory>
#include <string>

#include "base/json.h"
#include "base/result.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"

namespace kg::addin::overlay {

struct ChartBlueprint {
    Json document;
    std::shared_ptr<const chart::ChartDrawing> drawing;
    double drawing_width = 0, drawing_height = 0;
    double canvas_width = 800, canvas_height = 450;  // `canvas` of the document
};

// The drawing builder's error when the document does not draw.
Result<ChartBlueprint> load_chart_document(const Json& document);
// The document's canvas set to the new size (two decimals, at least 40 each,
// other `canvas` members dropped) and drawn again; the caller swaps the new
// drawing in. On an error the blueprint's drawing stays (its document keeps
// the new canvas).
Result<std::shared_ptr<const chart::ChartDrawing>> resize_blueprint(ChartBlueprint& blueprint, double width,
                                                                    double height);

}  // namespace kg::addin::overlay
