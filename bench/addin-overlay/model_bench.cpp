// The overlay's model of one selected chart, built from the default
// stacked bar's document: what a selection or document change costs
// (drawing, elements, hit shapes, layout, handle records). Beside it, the
// max-responds probe of its value axis (two more drawings: the document
// and the document with a raised maximum), which the model answers only
// when a drag or a report first asks. Compare the two to judge whether the
// probe could be part of every build.
//
// Each run checks its answer: the model has its primary axis record, and
// raising the default chart's maximum redraws it.
#include <benchmark/benchmark.h>

#include <string>

#include "base/json.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_model.h"

namespace {

using namespace kg;

std::string model_bench_document() { return dump_compact(*chart::default_document_for_type("stackedBar")); }

void BM_OverlayModelBuild(benchmark::State& state) {
    const std::string text = model_bench_document();
    for (auto _ : state) {
        auto built = addin::overlay::new_overlay_model("c1", text, 10, 20);
        if (!built.ok() || !built.value().primary_axis_handles) {
            state.SkipWithError("the default chart gave no model with an axis record");
            return;
        }
        benchmark::DoNotOptimize(built.value().elements.size());
    }
}

void BM_AxisMaxProbe(benchmark::State& state) {
    auto built = addin::overlay::new_overlay_model("c1", model_bench_document(), 10, 20);
    if (!built.ok() || !built.value().primary_axis_handles) {
        state.SkipWithError("the default chart gave no model with an axis record");
        return;
    }
    const addin::overlay::OverlayModel& model = built.value();
    for (auto _ : state) {
        const bool responds = addin::overlay::probe_axis_max_responds(model.document, *model.primary_axis_handles);
        if (!responds) {
            state.SkipWithError("raising the default chart's maximum did not redraw it");
            return;
        }
    }
}

}  // namespace

BENCHMARK(BM_OverlayModelBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AxisMaxProbe)->Unit(benchmark::kMicrosecond);
