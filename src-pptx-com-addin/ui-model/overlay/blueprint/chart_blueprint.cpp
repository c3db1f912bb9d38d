/*
 * Builds a chart's drawing from its document and builds it again for a new size. Loading records
 * the drawing's size and the document's canvas size; resizing uses their ratio to turn a wanted
 * drawing size into a canvas size.
 */
#include "src-pptx-com-addin/ui-model/overlay/blueprint/chart_blueprint.h"

#include <cmath>

#include "src-pptx-com-addin/ui-model/overlay/model/trial_layouts.h"

namespace kg::addin::overlay {

namespace {

double canvas_number(const Json& document, const char* key, double fallback) {
    if (!document.is_object()) return fallback;
    const auto canvas = document.find("canvas");
    if (canvas == document.end() || !canvas->is_object()) return fallback;
    const auto v = canvas->find(key);
    return v != canvas->end() && v->is_number() ? v->get<double>() : fallback;
}

// With a canvas of 800 drawn 400 wide, a wanted size of 300 gives 600. Working in hundredths
// rounds to two decimals and makes 4000 the minimum of 40. A NaN also ends as 40, since std::fmax
// returns its other operand.
double scaled_canvas(double size, double canvas, double drawn) {
    return std::fmax(std::round(size * canvas / drawn * 100), 4000) / 100;
}

}  // namespace

Result<ChartBlueprint> load_chart_document(const Json& document) {
    auto drawing = drawing_from_document_value(document);
    if (!drawing.ok()) return drawing.error();
    ChartBlueprint b;
    b.document = document;
    b.drawing_width = drawing->width;
    b.drawing_height = drawing->height;
    b.drawing = std::make_shared<const chart::ChartDrawing>(std::move(*drawing));
    b.canvas_width = canvas_number(document, "width", 800);
    b.canvas_height = canvas_number(document, "height", 450);
    return b;
}

Result<std::shared_ptr<const chart::ChartDrawing>> resize_blueprint(ChartBlueprint& blueprint, double width,
                                                                    double height) {
    // The four stored sizes are never updated here, so repeated resizes all use the ratio found at
    // loading and rounding does not build up.
    const double w = scaled_canvas(width, blueprint.canvas_width, blueprint.drawing_width);
    const double h = scaled_canvas(height, blueprint.canvas_height, blueprint.drawing_height);
    if (blueprint.document.is_object()) blueprint.document["canvas"] = Json{{"width", w}, {"height", h}};
    auto drawing = drawing_from_document_value(blueprint.document);
    if (!drawing.ok()) return drawing.error();
    return std::shared_ptr<const chart::ChartDrawing>(std::make_shared<const chart::ChartDrawing>(std::move(*drawing)));
}

}  // namespace kg::addin::overlay
