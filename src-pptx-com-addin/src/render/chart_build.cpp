#include "src-pptx-com-addin/src/render/chart_build.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "base/number_text.h"
#include "base/try.h"
#include "src-pptx-com-addin/engine/build/build_layout.h"
#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/engine/document/data_size.h"
#include "src-pptx-com-addin/engine/text/default_oracle.h"
#include "src-pptx-com-addin/engine/text/text_estimate.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/plan/plan_passes.h"
#include "src-pptx-com-addin/src/render/drawing_shapes.h"
#include "src-pptx-com-addin/src/render/text_shape_fit.h"
#include "src-pptx-com-addin/host/thread_session.h"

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
struct StandInMeasurer {
    EstimateTextMeasurer estimate;
};

DrawingMeasuring stand_in_measuring() {
    ThreadSession& session = *ThreadSession::current();
    const auto& recorded = session.part<chart::text::OracleMeasurements>([] { return chart::text::load_oracle_measurements(); });
    return {.measurements = &recorded, .measurer = &session.part<StandInMeasurer>().estimate, .take_font_substitutions = {}};
}

}  // namespace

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

namespace {

// A build with what its measuring noticed, for the log of a drawing.
struct MeasuredBuild {
    chart::ChartDrawing drawing;
    DrawingMeasuring measuring;
    double measurer_ms = 0;  // taking this thread's measuring
    std::vector<std::pair<std::string, std::string>> substitutions;
    std::vector<std::string> unmeasured;
};

Result<MeasuredBuild, std::string> measured_build(const Json& document) {
    if (!document.is_object()) return std::string("the chart document is not an object");
    if (auto size = chart::check_chart_data_size(document); !size) return size.error().message;
    MeasuredBuild out;
    const double taking = host_clock().now_ms();
    const DrawingMeasuring measuring = drawing_measuring();
    out.measurer_ms = host_clock().now_ms() - taking;
    static const chart::text::OracleMeasurements kNoMeasurements{};
    auto drawing = chart::build_chart(document, measuring.measurements ? *measuring.measurements : kNoMeasurements,
                                       measuring.measurer);
    if (!drawing) return drawing.error().message;
    EstimateTextMeasurer estimate;
    out.unmeasured = fit_text_boxes_to_text(*drawing, measuring.measurer ? *measuring.measurer
                                                                  : static_cast<chart::text::TextMeasurer&>(estimate));
    if (measuring.take_font_substitutions) out.substitutions = measuring.take_font_substitutions();
    out.drawing = std::move(*drawing);
    out.measuring = measuring;
    return out;
}

}  // namespace

std::optional<chart::ChartLayout> cartesian_layout_with_tls(const Json& document) {
    if (!document.is_object()) return std::nullopt;
    const DrawingMeasuring measuring = drawing_measuring();
    auto layout = chart::layout_for_build(document, measuring.measurements, measuring.measurer);
    if (!layout || layout->context.model.pie_like) return std::nullopt;
    return layout;
}

namespace {

std::vector<ShapeSpec> measured_shape_specs(const chart::ChartDrawing& drawing, double left, double top,
                                            const DrawingMeasuring& measuring) {
    std::vector<ShapeSpec> specs = capped_render_plan(drawing, left, top);
    EstimateTextMeasurer estimate;
    const TextShapeFit fit = fit_native_text_shapes(
        drawing, specs, measuring.measurer ? *measuring.measurer : static_cast<chart::text::TextMeasurer&>(estimate));
    for (const std::string& error : fit.errors) write_log("WARN", "text shape kept its frame, not measurable: " + error);
    plan::clean_up_render_plan(specs, plan::stored_deck_plan_options());
    return specs;
}

// A line the log needs once per run: the same font missing is the same news
// for every chart text drawn after it.
void log_once(const char* level, const std::string& message) {
    static std::mutex mutex;
    static std::set<std::string> said;
    {
        const std::lock_guard lock(mutex);
        if (!said.insert(message).second) return;
    }
    write_log(level, message);
}

}  // namespace

std::vector<ShapeSpec> native_shape_specs(const chart::ChartDrawing& drawing, double left, double top) {
    return measured_shape_specs(drawing, left, top, drawing_measuring());
}

Result<NativeShapes, std::string> build_native_shapes(const Json& document) {
    KG_TRY_ASSIGN(auto built, measured_build(document));
    std::vector<ShapeSpec> specs = measured_shape_specs(built.drawing, 0, 0, built.measuring);
    return NativeShapes{std::move(built.drawing), std::move(specs)};
}

Result<chart::ChartDrawing, std::string> build_chart_drawing(const Json& document) {
    KG_TRY_ASSIGN(auto built, measured_build(document));
    return std::move(built.drawing);
}

namespace {

// What the measuring of a native chart's build noticed, for the log.
void log_measured_build(const MeasuredBuild& built) {
    if (built.measurer_ms > 20) write_log("INFO", "text measurer ready in " + fixed_decimals(built.measurer_ms, 0) + " ms");
    for (const auto& [face, used] : built.substitutions)
        log_once("INFO", "font " + face + " is not installed; measured as " + used + ", the face PowerPoint draws instead");
    if (!built.unmeasured.empty()) {
        std::string texts;
        for (const std::string& t : built.unmeasured) texts += (texts.empty() ? "" : ", ") + t;
        write_log("WARN", "text kept the engine's size, not measurable: " + texts);
    }
}

}  // namespace

OpResult<chart::ChartDrawing> build_native_chart_drawing(const Json& document) {
    auto built = measured_build(document);
    if (!built) return op_error_new("unsupported_chart", built.error());
    log_measured_build(*built);
    return std::move(built->drawing);
}

OpResult<NativeShapes> build_native_chart_shapes(const Json& document) {
    auto built = measured_build(document);
    if (!built) return op_error_new("unsupported_chart", built.error());
    log_measured_build(*built);
    std::vector<ShapeSpec> specs = measured_shape_specs(built->drawing, 0, 0, built->measuring);
    return NativeShapes{std::move(built->drawing), std::move(specs)};
}

}  // namespace kg::addin
