#include "src/render/chart_build.h"

#include <mutex>
#include <utility>

#include "engine/build/chart_build.h"
#include "engine/document/data_size.h"
#include "engine/text/default_oracle.h"
#include "engine/text/text_estimate.h"
#include "engine/text/text_metrics.h"

namespace kg::addin {

namespace {

std::mutex& source_lock() {
    static std::mutex lock;
    return lock;
}

DrawingMeasuringSource& installed_source() {
    static DrawingMeasuringSource source;
    return source;
}

// The stand-in: the built-in fixture's recorded widths (loaded once per
// thread) and the estimate measurer.
DrawingMeasuring stand_in_measuring() {
    thread_local const engine::text::OracleMeasurements recorded = engine::text::load_oracle_measurements();
    thread_local EstimateTextMeasurer estimate;
    return {&recorded, &estimate};
}

}  // namespace

Result<double> EstimateTextMeasurer::measure(std::string_view text, const engine::text::FontSpec& font) {
    const double size_px = font.size_pt / engine::kPointsPerPixel;
    const double px = engine::text::estimate_text_width(text, size_px, font.family);
    return px * engine::kPointsPerPixel * engine::text::kHostWidthScale;
}

void set_drawing_measuring(DrawingMeasuringSource source) {
    std::lock_guard guard(source_lock());
    installed_source() = std::move(source);
}

DrawingMeasuring drawing_measuring() {
    DrawingMeasuringSource source;
    {
        std::lock_guard guard(source_lock());
        source = installed_source();
    }
    return source ? source() : stand_in_measuring();
}

Result<engine::ChartDrawing, std::string> build_chart_drawing(const Json& document) {
    if (!document.is_object()) return std::string("the chart document is not an object");
    if (auto size = engine::check_chart_data_size(document); !size) return size.error().message;
    const DrawingMeasuring measuring = drawing_measuring();
    static const engine::text::OracleMeasurements kNoMeasurements{};
    auto drawing = engine::build_chart(document, measuring.measurements ? *measuring.measurements : kNoMeasurements,
                                       measuring.measurer);
    if (!drawing) return drawing.error().message;
    return std::move(*drawing);
}

OpResult<engine::ChartDrawing> build_native_chart_drawing(const Json& document) {
    auto drawing = build_chart_drawing(document);
    if (!drawing) return op_error_new("unsupported_chart", drawing.error());
    return std::move(*drawing);
}

}  // namespace kg::addin
