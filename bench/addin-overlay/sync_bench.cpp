// The overlay's sync tick on a slide of 50 native charts, one of them
// selected and shown: the selection read, the chart map (same slide, same
// shapes: the charts' rectangles read again), the slide view and the shown
// chart's model (kept while nothing changed), and the presentation (the
// same paint list: no paint). The goal is at most 1 ms per tick.
//
// Counters: the object-model calls per tick. Each run checks its answer:
// the map holds the 50 charts and the overlay shows the selected one.
//
// The chart map's refresh of its kept entries alone, in place, on the same
// slide: one Item, one Id and four rectangle reads per chart (far shapes
// skipped while the map is fresh). Its answer: every chart kept, at the place the
// full read found.
#include <benchmark/benchmark.h>

#include "sim/ppt/app_windows.h"
#include "sim/ppt/model.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"

namespace {

using namespace kg;

// A simulated application with its windows open and one shown slide.
struct BenchDeck {
    std::shared_ptr<sim::ppt::SimApp> app = sim::ppt::SimApp::create();
    sim::ppt::PresentationPtr pres = app->add_presentation();
    sim::ppt::SlidePtr slide = app->add_slide(*pres, 1);
    platform::com::ComPtr<platform::com::IDispatch> app_obj = app->application();
    BenchDeck() { sim::ppt::open_app_windows(*app); }
};

// Default charts in ten columns of 94 x 104 pt steps on the shown slide;
// false (the benchmark skipped) when one cannot be inserted.
bool insert_chart_grid(platform::com::IDispatch* application, int charts, benchmark::State& state) {
    for (int i = 0; i < charts; ++i) {
        addin::InsertOptions options;
        options.position = std::pair{10.0 + (i % 10) * 94.0, 10.0 + (i / 10) * 104.0};
        if (!addin::insert_native_chart(application, options)) {
            state.SkipWithError("insert failed");
            return false;
        }
    }
    return true;
}

void BM_SyncTick(benchmark::State& state) {
    const int charts = int(state.range(0));
    BenchDeck deck;
    auto& [app, pres, slide, app_obj] = deck;
    // Ten columns of small charts; the first one selected.
    if (!insert_chart_grid(app_obj.get(), charts, state)) return;
    for (const auto& shape : slide->shapes) {
        shape->width = 90;
        shape->height = 100;
    }
    if (!addin::install_overlay(app_obj.get())) {
        state.SkipWithError("no overlay");
        return;
    }
    app->user_select(*pres, {slide->shapes.front()});
    addin::with_overlay_state([](addin::OverlayState& s) { addin::run_sync(s, "bench"); });
    std::uint64_t calls = 0, ticks = 0;
    for (auto _ : state) {
        const std::uint64_t before = addin::dispatch_call_stats().count;
        addin::with_overlay_state([](addin::OverlayState& s) { addin::run_sync(s, "bench"); });
        calls += addin::dispatch_call_stats().count - before;
        ++ticks;
    }
    std::size_t in_map = 0;
    for (const auto& e : addin::chart_map().entries) in_map += e.key ? 1 : 0;
    bool shown = false;
    addin::with_overlay_state([&](addin::OverlayState& s) { shown = s.visible && s.model && s.model->selected; });
    if (in_map != std::size_t(charts) || !shown) state.SkipWithError("the map or the overlay is wrong");
    state.counters["om_calls_per_tick"] = ticks ? double(calls) / double(ticks) : 0;
    addin::destroy_overlay();
    platform::window::ResetWindowSystem();
}

void BM_ChartMapRefresh(benchmark::State& state) {
    const int charts = int(state.range(0));
    BenchDeck deck;
    auto& [app, pres, slide, app_obj] = deck;
    if (!insert_chart_grid(app_obj.get(), charts, state)) return;
    addin::reset_chart_map();
    addin::scan_chart_map(app_obj.get());
    const std::vector<addin::ChartMapEntry> kept = addin::chart_map().entries;
    auto shapes = addin::dispatch_get_path(app_obj.get(), "ActiveWindow.View.Slide.Shapes");
    if (!shapes) {
        state.SkipWithError("no shapes");
        return;
    }
    const auto count = std::int32_t(slide->shapes.size());
    std::uint64_t calls = 0, runs = 0;
    // Refreshed in place, as the scan does.
    std::vector<addin::ChartMapEntry> out = kept;
    bool refreshed = true;
    for (auto _ : state) {
        const std::uint64_t before = addin::dispatch_call_stats().count;
        auto fresh = addin::refresh_cached_chart_entries(std::move(out), {shapes->get(), count, false});
        refreshed = fresh.has_value() && refreshed;
        if (fresh) out = std::move(*fresh);
        calls += addin::dispatch_call_stats().count - before;
        ++runs;
    }
    std::size_t charts_kept = 0;
    bool same = refreshed && out.size() == kept.size();
    for (std::size_t i = 0; same && i < kept.size(); ++i) {
        same = out[i].rect == kept[i].rect && out[i].shape_id == kept[i].shape_id;
        charts_kept += kept[i].key ? 1 : 0;
    }
    if (!same || charts_kept != std::size_t(charts)) state.SkipWithError("the refreshed map is wrong");
    state.counters["om_calls_per_refresh"] = runs ? double(calls) / double(runs) : 0;
    addin::reset_chart_map();
    platform::window::ResetWindowSystem();
}

}  // namespace

BENCHMARK(BM_SyncTick)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChartMapRefresh)->Arg(50)->Unit(benchmark::kMicrosecond);
