// The host platform hook: the one seam through which the overlay logic asks
// the host for text measurement, chart layouts and drawings, time, keys and
// system settings. The add-in installs one process-wide `Platform` at start-up
// (OnConnection and its class factory both offer one; the first stays). Every
// accessor below has a fixed fallback for a process where nothing was
// installed, so the ui logic also runs without a host (tests, tools).
//
// The installed platform is written once and then only read; accessors are
// called on the overlay's thread, and the add-in's measuring belongs to it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/text/oracle_measurements.h"
#include "src-pptx-com-addin/engine/text/text_measurer.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"
#include "src-pptx-com-addin/ui-model/platform/high_contrast.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/docked_spacing_bands.h"
#include "src-pptx-com-addin/ui-model/overlay/view/pointer_gesture.h"

namespace kg::addin::overlay {

// Which of Ctrl, Shift and Alt are down.
using ModifierKeys = PointerModifiers;

// Font family names and font files the ui may use for its own text.
struct FontSources {
    std::vector<std::string> families;
    std::vector<std::string> files;
};

// What a measured computation receives: the recorded measurements with their
// lookup map, the host's measurer (none without a host) and the layout the
// computation works on (none for a lone text). All borrowed for the run.
struct MeasureContext {
    const chart::text::OracleMeasurements& measurements;
    chart::text::TextMeasurer* measurer = nullptr;
    const chart::ChartLayout* layout = nullptr;

    // The engine's width chain over this context.
    chart::text::TextMetrics metrics() const {
        return {layout ? &layout->context : nullptr, &measurements.lookup, measurer, nullptr};
    }
};

using MeasureComputation = std::function<void(const MeasureContext&)>;

// The nine pointer and key policy flags the overlay reads; the add-in's
// platform and the fallback give the same values.
inline constexpr std::array<bool, 9> kPointerModifierFlags = {true, false, false, true, false, false, true, false, true};

class Platform {
public:
    virtual ~Platform() = default;
    // The system's high-contrast colours when high contrast is on.
    virtual std::optional<HighContrastColors> high_contrast_colors() = 0;
    // The Office UI theme number as Office stores it; none when unknown.
    virtual std::optional<std::uint32_t> office_ui_theme() { return std::nullopt; }
    // The document laid out with the host's text measurement; none for a
    // document without a chart model.
    virtual std::optional<chart::ChartLayout> layout_chart(const Json& document) = 0;
    // The chart's drawing with the host's text measurement, its editable
    // titles fitted; or the engine's error text.
    virtual Result<chart::ChartDrawing, std::string> build_drawing(const Json& document) = 0;
    // A number that changes whenever layout_chart, build_drawing or
    // with_measure may answer differently for one document (another
    // measurer, new fonts): layouts kept for a document key on it. The
    // default, for a platform whose measuring never changes, is 0.
    virtual std::uint64_t measuring_version() { return 0; }
    // How far (x, y pixels) the pointer moves before a press becomes a drag.
    virtual std::pair<std::int32_t, std::int32_t> drag_threshold() = 0;
    // Runs `computation` exactly once with a context backed by the host's
    // text measurer, on `layout` (none for a lone text).
    virtual void with_measure(const chart::ChartLayout* layout, const MeasureComputation& computation) = 0;
    virtual FontSources font_sources() = 0;
    virtual double double_click_ms() = 0;
    virtual ModifierKeys modifier_keys() = 0;
    virtual std::array<bool, 9> pointer_modifiers() = 0;
    // Milliseconds on a monotonic clock.
    virtual double now_ms() = 0;
    // One warning line in the host's log.
    virtual void log_warning(std::string_view text) = 0;
};

// Installs `platform` when none is installed yet (it stays for the life of
// the process) and answers true; otherwise drops it and answers false.
bool install_platform(std::unique_ptr<Platform> platform);
// The installed platform; null before (or without) an installation.
Platform* installed_platform();

// The accessors, each with its fallback when nothing is installed:
// milliseconds since the fallback clock was first read in this process;
double platform_now_ms();
// the text and a line end on standard error;
void platform_log_warning(std::string_view text);
// no key down;
ModifierKeys platform_modifier_keys();
// none;
std::optional<HighContrastColors> platform_high_contrast_colors();
// none;
std::optional<std::uint32_t> platform_office_ui_theme();
// 4 × 4 pixels;
std::pair<std::int32_t, std::int32_t> platform_drag_threshold();
// the single family "sans-serif" and no font files;
FontSources platform_font_sources();
// 500 ms;
double platform_double_click_ms();
// kPointerModifierFlags.
std::array<bool, 9> platform_pointer_modifiers();
// The pointer gesture's rules from the drag threshold and double-click time.
GestureRules platform_gesture_rules();

// The chart's drawing: the platform's, or without one the engine's build with
// the recorded measurements and no host measurer, its editable titles then
// fitted with the engine's estimate. Either way the titles are fitted.
Result<chart::ChartDrawing> drawing_from_document_value(const Json& document);

// What the layouts and drawings of one document are measured with: the
// installed platform (none: the recorded measurements alone) and its
// measuring version. Equal keys lay one document out the same.
struct MeasuringKey {
    const Platform* platform = nullptr;
    std::uint64_t version = 0;
    friend bool operator==(const MeasuringKey&, const MeasuringKey&) = default;
};
MeasuringKey platform_measuring_key();

// The chart's layout for the overlay: the platform's, or the engine's with
// the recorded measurements and no host measurer; none for a document
// without a chart model.
std::optional<chart::ChartLayout> layout_chart_for_overlay(const Json& document);

// Runs `computation` once through the platform's with_measure, or without a
// platform on a context of the recorded measurements and no measurer. Stops
// the program when a platform's with_measure did not run it.
void run_measured(const chart::ChartLayout* layout, const MeasureComputation& computation);

// One text's width in the engine's pixels at a font size in pixels, by the
// engine's width chain over the measured context.
double text_width_measured(std::string_view text, double font_size_px, std::string_view font_family);

// The bubble size key's box on a layout (canvas pixels), measured; none when
// no key is shown.
std::optional<chart::Rect> size_key_layout_measured(const chart::ChartLayout& layout);

// The annotations and element frames of a layout, measured: the settled
// layout the overlay edits on.
void annotation_layout_measured(chart::ChartLayout& layout);

// The space the chart keeps around its plot, as the spacing handles read it
// (the settled bands of each side, the plot frame, the chart size), taken
// inside a measured run; none at once, without measuring, for a layout whose
// paddings never settled (the padding solver did not run).
std::optional<SpacingDockLayout> spacing_layout_measured(const chart::ChartLayout& layout);

}  // namespace kg::addin::overlay
