#include "src-pptx-com-addin/src/render/chart_build.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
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
#include "src-pptx-com-addin/engine/util/feature_switches.h"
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

// Counts the sources installed: a drawing kept under one is not used under
// another, even when both hand out the same measurer.
std::atomic<std::uint64_t>& source_generation() {
    static std::atomic<std::uint64_t> generation{0};
    return generation;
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
    source_generation().fetch_add(1);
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

// Whether the value holds at most `left` values (every array, object and
// scalar counts one), taking them from `left`; counting stops past it.
bool values_at_most(const Json& value, std::size_t& left) {
    if (left == 0) return false;
    --left;
    if (value.is_array() || value.is_object())
        for (const Json& member : value)
            if (!values_at_most(member, left)) return false;
    return true;
}

// What a build measures with besides the document. Pointers compare as
// identities: a drawing kept under one measurer is not used under another.
struct MeasuringInputs {
    const chart::text::OracleMeasurements* measurements = nullptr;
    chart::text::TextMeasurer* measurer = nullptr;
    std::uint64_t source = 0;
    std::uint64_t fonts = 0;
    chart::FeatureSwitches switches;
    friend bool operator==(const MeasuringInputs&, const MeasuringInputs&) = default;
};

// The measuring inputs this thread saw lately with the number each was
// given (inputs seen again get their number again: a switch turned back
// finds what was kept before it); a part of the thread's session, as the
// measurer is.
struct MeasuringVersions {
    std::vector<std::pair<MeasuringInputs, std::uint64_t>> seen;  // the latest last
};
constexpr std::size_t kSeenMeasurings = 8;

// Numbers are handed out process-wide, so that a thread's session begun
// again never gives an old number to new inputs.
std::uint64_t next_measuring_version() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1) + 1;
}

// The version of `measuring` on this thread; the fonts are looked at as
// measuring a missing face would have (new cloud fonts looked for).
std::uint64_t measuring_version_of(const DrawingMeasuring& measuring) {
    const MeasuringInputs now{measuring.measurements, measuring.measurer, source_generation().load(),
                              measuring.fonts_version ? measuring.fonts_version(true) : 0,
                              chart::current_feature_switches()};
    ThreadSession* session = ThreadSession::current();
    if (!session) return next_measuring_version();  // nothing kept without a session
    auto& seen = session->part<MeasuringVersions>().seen;
    const auto known = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == now; });
    if (known != seen.end()) {
        std::rotate(known, known + 1, seen.end());
        return seen.back().second;
    }
    if (seen.size() == kSeenMeasurings) seen.erase(seen.begin());
    seen.emplace_back(now, next_measuring_version());
    return seen.back().second;
}

// One kept drawing with what it was built from and what its build logged.
struct KeptDrawing {
    Json document;
    std::uint64_t measuring = 0;  // measuring_version_of at its build
    std::size_t bytes = 0;        // kept_drawing_bytes
    chart::ChartDrawing drawing;
    std::vector<std::string> unmeasured;
};

// This thread's last drawings, the most recently used last. A part of the
// thread's session, as the measurer they were measured with is.
struct KeptDrawings {
    std::vector<KeptDrawing> entries;
    std::size_t bytes = 0;  // of all entries
};

// Four drawings: a select draws one document several times, an edit's
// trial drawings and the chart's own take turns. A document of more values
// (a large data sheet kept in it) is not kept: its copy would cost more
// memory than its drawing saves time. The drawings kept hold at most
// kKeptDrawingBytes together (by kept_drawing_bytes): the oldest go first,
// and the last drawing is kept alone when it is larger, so that a crowded
// chart's select still draws it once.
constexpr std::size_t kKeptDrawings = 4;
constexpr std::size_t kKeptDocumentValues = 100'000;
constexpr std::size_t kKeptDrawingBytes = 32u << 20;

// About the heap a kept drawing holds: its elements with their texts, ids
// and paths (a stacked bar of 1,000 series with data labels, whose select
// draws four documents: about 6 MB each; 20,000 elements: about 30 MB).
std::size_t kept_drawing_bytes(const chart::ChartDrawing& drawing, const std::vector<std::string>& unmeasured) {
    std::size_t bytes = sizeof(chart::ChartDrawing) + drawing.elements.capacity() * sizeof(chart::DrawElement);
    for (const chart::DrawElement& e : drawing.elements) {
        bytes += e.id.capacity();
        if (e.key) bytes += e.key->capacity();
        if (e.text) bytes += e.text->text.capacity();
        if (e.path) bytes += e.path->capacity() * sizeof(chart::PathCommand);
        if (e.spare_path) bytes += e.spare_path->capacity() * sizeof(chart::PathCommand);
        if (e.dash) bytes += e.dash->capacity() * sizeof(double);
    }
    for (const std::string& text : unmeasured) bytes += sizeof(std::string) + text.capacity();
    return bytes;
}

// Keeps `entry` as the most recently used, dropping the oldest past the
// count or the bytes.
void keep_drawing(KeptDrawings& kept, KeptDrawing entry) {
    if (entry.bytes > kKeptDrawingBytes) {
        kept.entries.clear();
        kept.bytes = 0;
    }
    while (!kept.entries.empty() &&
           (kept.entries.size() >= kKeptDrawings || kept.bytes + entry.bytes > kKeptDrawingBytes)) {
        kept.bytes -= kept.entries.front().bytes;
        kept.entries.erase(kept.entries.begin());
    }
    kept.bytes += entry.bytes;
    kept.entries.push_back(std::move(entry));
}

KeptDrawings* kept_drawings() {
    ThreadSession* session = ThreadSession::current();
    return session ? &session->part<KeptDrawings>() : nullptr;
}

Result<MeasuredBuild, std::string> measured_build(const Json& document) {
    if (!document.is_object()) return std::string("the chart document is not an object");
    if (auto size = chart::check_chart_data_size(document); !size) return size.error().message;
    MeasuredBuild out;
    const double taking = host_clock().now_ms();
    const DrawingMeasuring measuring = drawing_measuring();
    out.measurer_ms = host_clock().now_ms() - taking;
    const std::uint64_t version = measuring_version_of(measuring);
    KeptDrawings* kept = kept_drawings();
    if (kept) {
        const auto hit = std::find_if(kept->entries.begin(), kept->entries.end(), [&](const KeptDrawing& k) {
            return k.measuring == version && same_json_exactly(k.document, document);
        });
        if (hit != kept->entries.end()) {
            std::rotate(hit, hit + 1, kept->entries.end());
            const KeptDrawing& entry = kept->entries.back();
            out.drawing = entry.drawing;
            out.unmeasured = entry.unmeasured;
            if (measuring.take_font_substitutions) out.substitutions = measuring.take_font_substitutions();
            out.measuring = measuring;
            return out;
        }
    }
    const std::uint64_t fonts_before = measuring.fonts_version ? measuring.fonts_version(false) : 0;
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
    // A build during which the measurer found new fonts measured with both:
    // no later build gives the same, so it is not kept.
    const std::uint64_t fonts_after = measuring.fonts_version ? measuring.fonts_version(false) : 0;
    std::size_t values_left = kKeptDocumentValues;
    if (kept && fonts_after == fonts_before && values_at_most(document, values_left))
        keep_drawing(*kept, KeptDrawing{document, version, kept_drawing_bytes(out.drawing, out.unmeasured), out.drawing,
                                        out.unmeasured});
    return out;
}

}  // namespace

std::uint64_t drawing_measuring_version() { return measuring_version_of(drawing_measuring()); }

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
