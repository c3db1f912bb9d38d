// The chart drawing of a stored document. build_chart_drawing is the one
// place that asks the chart engine for a drawing.
//
// Texts are measured through the engine's TextMeasurer interface with this
// thread's measuring: recorded reference widths first, then the measurer.
// Until the host installs its own measurer (set_drawing_measuring), the
// engine's built-in estimate stands in behind that interface.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/text/oracle_measurements.h"
#include "src-pptx-com-addin/engine/text/text_measurer.h"
#include "src-pptx-com-addin/plan/text_fit.h"
#include "src-pptx-com-addin/src/native/op_error.h"
#include "src-pptx-com-addin/src/render/shape_plan.h"

namespace kg::addin {

// What one build measures with; both borrowed for the build only.
struct DrawingMeasuring {
    const chart::text::OracleMeasurements* measurements = nullptr;  // none: no recorded widths
    chart::text::TextMeasurer* measurer = nullptr;                   // none: the engine's estimate only
    // The (missing face, face measured instead) pairs since the last take;
    // none when the measurer substitutes nothing.
    std::function<std::vector<std::pair<std::string, std::string>>()> take_font_substitutions;
    // A number that changes whenever the measurer may answer differently
    // than before (new fonts found); with `look_for_new_fonts` it first
    // looks for fonts that arrived, as measuring a missing face does. None
    // when the measurer's answers never change.
    std::function<std::uint64_t(bool look_for_new_fonts)> fonts_version = {};
};

// Hands out this thread's measuring; asked once per build.
using DrawingMeasuringSource = std::function<DrawingMeasuring()>;

// Replaces the measuring of every later build (process-wide). The host calls
// it once when its measurer exists; null restores the stand-in. Drawings kept
// from builds before it are not used again.
void set_drawing_measuring(DrawingMeasuringSource source);

// This thread's measuring as the next build will use it.
DrawingMeasuring drawing_measuring();

// A number for this thread's measuring that changes whenever a drawing or a
// layout of one document may come out differently: another source
// installed, another measurer or recorded widths, the measurer's fonts
// version (looked at as measuring a missing face looks for new cloud fonts)
// or other feature switches. Results kept for a document key on it beside
// the exact document (same_json_exactly); a thread without a session gets a
// new number at each call.
std::uint64_t drawing_measuring_version();

// The stand-in measurer and the fitting of the text boxes are the render
// plan's (shared with the overlay's drawings).
using plan::EstimateTextMeasurer;
using plan::fit_text_boxes_to_text;

// The engine's cartesian layout of the document with this thread's
// measuring, as the build lays it out; none for a document without a chart
// model or a pie or donut chart (no cartesian plot).
std::optional<chart::ChartLayout> cartesian_layout_with_tls(const Json& document);

// The shapes a native chart writes for a drawing placed at (left, top) on
// the slide: its render plan (capped_render_plan) with its text boxes sized
// to their text by this thread's measurer (fit_native_text_shapes), then
// the clean-up passes the shapes on slides take; each text that could not
// be measured is logged as a warning and keeps its frame.
std::vector<ShapeSpec> native_shape_specs(const chart::ChartDrawing& drawing, double left, double top);

// The builds below keep this thread's last few drawings (four, of about 32
// MB together at most; a larger last one is kept alone): a document drawn
// again (the same JSON value, every number of the same kind and bits) with
// the same measuring version gets a copy of the kept drawing, and logs what
// its build logged. Selecting a chart draws its document for the
// checks of the native chart, the overlay and the module toolbar; a crowded
// chart takes about a quarter of a second each time.

// A document's drawing and the shapes it becomes at the slide's corner,
// measured by one take of this thread's measuring; the engine's message
// when it cannot be drawn.
struct NativeShapes {
    chart::ChartDrawing drawing;
    std::vector<ShapeSpec> specs;
};
Result<NativeShapes, std::string> build_native_shapes(const Json& document);

// The engine's drawing of a document with its text boxes fitted, or the
// engine's message.
Result<chart::ChartDrawing, std::string> build_chart_drawing(const Json& document);

// The drawing for a native chart; "unsupported_chart" with the engine's
// message when it cannot be drawn. Logs what the measuring noticed: INFO
// "text measurer ready in <ms> ms" when taking it took more than 20 ms, INFO
// for each font measured as another face, WARN for texts not measurable.
OpResult<chart::ChartDrawing> build_native_chart_drawing(const Json& document);
// build_native_chart_drawing with the shapes the drawing becomes at the
// slide's corner (build_native_shapes), from the one build.
OpResult<NativeShapes> build_native_chart_shapes(const Json& document);

}  // namespace kg::addin
