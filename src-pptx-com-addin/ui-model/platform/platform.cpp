/*
 * Holds the process-wide platform pointer and routes each question of the overlay either to that
 * platform or to a built-in fallback. The simple accessors look the pointer up on every call, so
 * an answer can change once a platform is installed. Text measurement goes through run_measured,
 * which hands a borrowed context to a callback; the helpers at the end wrap it and carry their
 * results out through captured variables. Without a platform, layouts, drawings and measurements
 * all share one set of recorded measurements.
 */
#include "src-pptx-com-addin/ui-model/platform/platform.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "src-pptx-com-addin/engine/arrows/annotation_layout.h"
#include "src-pptx-com-addin/engine/build/build_layout.h"
#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/engine/layout/element_frames.h"
#include "src-pptx-com-addin/engine/size_key/size_key_placement.h"
#include "src-pptx-com-addin/engine/text/default_oracle.h"
#include "src-pptx-com-addin/plan/text_fit.h"

namespace kg::addin::overlay {

namespace {

// Written once by the first installation, then only read. The object lives
// for the process: nothing uninstalls it.
std::atomic<Platform*> g_installed_platform{nullptr};

// Loaded on first use and kept until the process ends, so contexts and layouts may hold references
// to it.
const chart::text::OracleMeasurements& platform_recorded_measurements() {
    static const chart::text::OracleMeasurements measurements = chart::text::load_oracle_measurements();
    return measurements;
}

// The start is taken at the first call, so that call answers about 0 and later ones count from
// there.
double platform_fallback_clock_ms() {
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed - seconds);
    // Whole seconds and the remainder are converted apart: 2.5 s becomes 2 and 500000000 ns, then
    // 2500.0 ms.
    return (double(seconds.count()) + double(nanos.count()) / 1e9) * 1000.0;
}

}  // namespace

bool install_platform(std::unique_ptr<Platform> platform) {
    if (!platform) return false;
    Platform* expected = nullptr;
    // Succeeds only while the pointer is still null, so of two competing installations one wins.
    // The unique_ptr still owns the object here, which destroys the loser on return; ownership is
    // given up only after the exchange.
    if (!g_installed_platform.compare_exchange_strong(expected, platform.get())) return false;
    (void)platform.release();  // kept by the cell for the life of the process
    return true;
}

// The acquire load pairs with the exchange at installation: a thread that sees the pointer also
// sees the finished object behind it.
Platform* installed_platform() { return g_installed_platform.load(std::memory_order_acquire); }

double platform_now_ms() {
    if (Platform* p = installed_platform()) return p->now_ms();
    return platform_fallback_clock_ms();
}

void platform_log_warning(std::string_view text) {
    if (Platform* p = installed_platform()) return p->log_warning(text);
    // Printed by length, because a string_view need not end in a null character.
    std::fprintf(stderr, "%.*s\n", int(text.size()), text.data());
}

ModifierKeys platform_modifier_keys() {
    if (Platform* p = installed_platform()) return p->modifier_keys();
    return {};
}

std::optional<HighContrastColors> platform_high_contrast_colors() {
    if (Platform* p = installed_platform()) return p->high_contrast_colors();
    return std::nullopt;
}

std::optional<std::uint32_t> platform_office_ui_theme() {
    if (Platform* p = installed_platform()) return p->office_ui_theme();
    return std::nullopt;
}

std::pair<std::int32_t, std::int32_t> platform_drag_threshold() {
    if (Platform* p = installed_platform()) return p->drag_threshold();
    return {4, 4};
}

FontSources platform_font_sources() {
    if (Platform* p = installed_platform()) return p->font_sources();
    return {{"sans-serif"}, {}};
}

double platform_double_click_ms() {
    if (Platform* p = installed_platform()) return p->double_click_ms();
    return 500;
}

std::array<bool, 9> platform_pointer_modifiers() {
    if (Platform* p = installed_platform()) return p->pointer_modifiers();
    return kPointerModifierFlags;
}

// Built from the two accessors, so it follows the platform or their fallbacks: 4, 4 and 500 when
// nothing is installed.
GestureRules platform_gesture_rules() {
    const auto [dx, dy] = platform_drag_threshold();
    return GestureRules{double(dx), double(dy), platform_double_click_ms()};
}

Result<chart::ChartDrawing> drawing_from_document_value(const Json& document) {
    if (Platform* p = installed_platform()) {
        auto built = p->build_drawing(document);
        // The platform reports plain text; it is wrapped under the same code whatever the cause,
        // with the text kept as the message.
        if (!built) return Error{"unsupported_chart", std::move(built.error())};
        return std::move(*built);
    }
    auto drawing = chart::build_chart_without_measurer(document, platform_recorded_measurements());
    // Only a successful build is fitted; an error goes back to the caller as the engine gave it.
    // The platform branch skips this step because its drawings come fitted already.
    if (drawing) {
        plan::EstimateTextMeasurer estimate;
        (void)plan::fit_text_boxes_to_text(*drawing, estimate);
    }
    return drawing;
}

// The pointer is part of the key, so a layout kept from before an installation no longer matches,
// even when the platform's version is 0.
MeasuringKey platform_measuring_key() {
    Platform* p = installed_platform();
    return {p, p ? p->measuring_version() : 0};
}

std::optional<chart::ChartLayout> layout_chart_for_overlay(const Json& document) {
    if (Platform* p = installed_platform()) return p->layout_chart(document);
    return chart::layout_for_build(document, &platform_recorded_measurements(), nullptr);
}

// Callers capture locals by reference and read them right after this returns, so the computation
// has to run before with_measure comes back. The flag checks just that; going on without a run
// would pass off untouched defaults as measurements.
void run_measured(const chart::ChartLayout* layout, const MeasureComputation& computation) {
    if (Platform* p = installed_platform()) {
        bool ran = false;
        p->with_measure(layout, [&](const MeasureContext& context) {
            ran = true;
            computation(context);
        });
        if (!ran) {
            std::fputs("with_measure runs its closure\n", stderr);
            std::abort();
        }
        return;
    }
    // The layout is passed on so that metrics() can use its text context; a null layout gives
    // metrics without one.
    computation(MeasureContext{platform_recorded_measurements(), nullptr, layout});
}

double text_width_measured(std::string_view text, double font_size_px, std::string_view font_family) {
    double width = 0;
    run_measured(nullptr, [&](const MeasureContext& context) {
        width = context.metrics().measure_width(text, font_size_px, font_family);
    });
    return width;
}

std::optional<chart::Rect> size_key_layout_measured(const chart::ChartLayout& layout) {
    std::optional<chart::Rect> box;
    run_measured(&layout, [&](const MeasureContext& context) {
        box = chart::layout_size_key(context.metrics(), layout.paddings);
    });
    return box;
}

// The context borrows the same layout as const while the callback writes to it through the outer
// reference. Annotations come first, so the frames are computed from a layout that already holds
// the new ones.
void annotation_layout_measured(chart::ChartLayout& layout) {
    run_measured(&layout, [&](const MeasureContext& context) {
        const chart::text::TextMetrics metrics = context.metrics();
        layout.annotations = chart::layout_annotations(layout, metrics);
        layout.frames = chart::layout_element_frames(layout, metrics);
    });
}

std::optional<SpacingDockLayout> spacing_layout_measured(const chart::ChartLayout& layout) {
    if (layout.padding_runs == 0) return std::nullopt;
    std::optional<SpacingDockLayout> out;
    // The context is not used; the bands are read from the layout alone, but still within the
    // platform's measuring run.
    run_measured(&layout, [&](const MeasureContext&) { out = spacing_dock_layout(layout); });
    return out;
}

}  // namespace kg::addin::overlay
