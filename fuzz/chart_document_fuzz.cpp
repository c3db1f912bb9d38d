// Chart documents from anyone: parse, check each top-level member as a
// checked write of its own value, build the model and lay the chart out. The
// canvas is capped at 2,000 px a side so that one input stays cheap; every
// other field keeps its value. A chart that builds is read again as the
// add-in's overlay reads a selected chart's stored text.
//
// The two arrow layout switches come from the input, not the environment: a
// first byte 0x00 to 0x03 sets them (bit 0 arrow lanes, bit 1 arrow
// geometry) and the rest is the document; any other first byte starts the
// document, with both switches off. No JSON text starts with such a byte, so
// every document keeps its meaning.
#include <cstdint>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/engine/axis/value_axis_layout.h"
#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/engine/document/chart_document.h"
#include "src-pptx-com-addin/engine/document/chart_schema.h"
#include "src-pptx-com-addin/engine/document/checked_write.h"
#include "src-pptx-com-addin/engine/report/plot_layout_json.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/engine/util/feature_switches.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_model.h"
#include "fuzz/fuzz_target.h"

namespace {

void cap_canvas(kg::Json& doc) {
    auto it = doc.find("canvas");
    if (it == doc.end() || !it->is_object()) return;
    for (const char* side : {"width", "height"}) {
        auto v = it->find(side);
        if (v != it->end() && v->is_number() && !(v->get<double>() <= 2000.0)) *v = 2000.0;
    }
}

// Sets the calling thread's arrow switches for one input and gives back
// what they were, so that the replay's other targets see the process values.
class ArrowSwitches {
public:
    explicit ArrowSwitches(std::uint8_t bits)
        : lanes_(kg::chart::engine_tls_slot()), geometry_(kg::chart::engine_tls_flag()) {
        kg::chart::engine_tls_slot() = bits & 1;
        kg::chart::engine_tls_flag() = (bits >> 1) & 1;
    }
    ~ArrowSwitches() {
        kg::chart::engine_tls_slot() = lanes_;
        kg::chart::engine_tls_flag() = geometry_;
    }
    ArrowSwitches(const ArrowSwitches&) = delete;
    ArrowSwitches& operator=(const ArrowSwitches&) = delete;

private:
    std::uint8_t lanes_;
    std::uint8_t geometry_;
};

constexpr std::uint8_t kLastSwitchByte = 0x03;

}  // namespace

KG_FUZZ_TARGET(chart_document) {
    const bool has_switches = size > 0 && data[0] <= kLastSwitchByte;
    const ArrowSwitches switches(has_switches ? data[0] : 0);
    if (has_switches) {
        ++data;
        --size;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = kg::chart::parse_chart_document(text);
    if (!doc) return 0;
    kg::Json& document = *doc;
    const auto& schema = kg::chart::shared_chart_schema();
    if (schema && document.is_object()) {
        for (auto it = document.begin(); it != document.end(); ++it) {
            (void)kg::chart::check_document_write(*schema, document, it.key(), it.value());
        }
    }
    cap_canvas(document);
    auto model = kg::chart::build_chart_model(document);
    if (!model) return 0;
    (void)kg::chart::layout_value_axis(*model);
    (void)kg::chart::plot_layout_json(*model);
    // The whole build, as the add-in runs it on every insert and redraw.
    static const kg::chart::text::OracleMeasurements kNoMeasurements{};
    if (!kg::chart::build_chart_without_measurer(document, kNoMeasurements).ok()) return 0;
    // The overlay the add-in lays over a selected chart reads the stored
    // text itself: its elements, outlines and the owners their pieces name.
    auto overlay = kg::addin::overlay::new_overlay_model("chart", std::string(text), 10, 20);
    if (!overlay) {
        KG_FUZZ_EXPECT(!overlay.error().message.empty());
        return 0;
    }
    (void)kg::addin::overlay::drawn_overlay_elements(*overlay);
    return 0;
}
