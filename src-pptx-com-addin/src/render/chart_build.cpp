// The drawing comes from the chart engine's build. The add-in has no host
// text measurer yet, so widths come from the engine's built-in estimate.
#include "src/render/chart_build.h"

#include <utility>

#include "engine/build/chart_build.h"
#include "engine/document/data_size.h"
#include "engine/text/oracle_measurements.h"

namespace kg::addin {

Result<engine::ChartDrawing, std::string> build_chart_drawing(const Json& document) {
    if (!document.is_object()) return std::string("the chart document is not an object");
    if (auto size = engine::check_chart_data_size(document); !size) return size.error().message;
    static const engine::text::OracleMeasurements kNoMeasurements{};
    auto drawing = engine::build_chart_without_measurer(document, kNoMeasurements);
    if (!drawing) return drawing.error().message;
    return std::move(*drawing);
}

OpResult<engine::ChartDrawing> build_native_chart_drawing(const Json& document) {
    auto drawing = build_chart_drawing(document);
    if (!drawing) return op_error_new("unsupported_chart", drawing.error());
    return std::move(*drawing);
}

}  // namespace kg::addin
