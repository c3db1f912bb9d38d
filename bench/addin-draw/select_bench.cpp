// Selecting a crowded native chart in the simulated presentation
// application with the overlay installed: the user's selection, then the
// overlay's one event for it (the selection followed, the chart's group
// checked, its geometry and texts checked against its document, the chart
// map, the slide view with the chart's overlay model, the module toolbar
// and the presented frame).
//
// select/stacked/500 and /1000: a stacked bar chart of 2 categories and 500
// or 1,000 series with every data label shown (200 of them drawn, "data
// labels capped"), as scripts/gen-large-decks.py writes it; the free-label
// placement of its 1,000 or 2,000 labels is most of one drawing. Each run is
// the first select of the chart in a fresh session of the add-in's thread,
// application and overlay, with no drawing kept from its insertion. Those steps used to draw the chart four
// times over (the group check, the text check and two in the geometry
// check), then twice more (the overlay's model and the module toolbar): once
// now.
// reselect/stacked/1000: the same chart selected again after it was let go
// (its model, its checked snapshot and its drawing kept).
//
// Counters: the element shapes and the object-model calls per select. Each
// run checks its answer: the overlay shows the selected chart with every
// data label listed in its model.
#include <string>

#include <benchmark/benchmark.h>

#include "platform/clock/clock.h"
#include "platform/window/message_loop.h"
#include "platform/window/windows.h"
#include "sim/ppt/app_windows.h"
#include "sim/ppt/model.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/host/thread_session.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/server/host_measuring.h"
#include "src-pptx-com-addin/src/server/ui_services.h"

namespace {

using namespace kg;
namespace pw = platform::window;

// The stacked bar of gen-large-decks.py's "stacked-labels-1000" case.
Json crowded_stacked_document(int series) {
    Json data = Json::array({Json::array({"", "C1", "C2"})});
    for (int s = 0; s < series; ++s) {
        std::string name = std::to_string(s + 1);
        name.insert(0, 1, 'S');
        data.push_back(Json::array({name, (s * 7) % 97 + 1, (s * 7 + 13) % 97 + 1}));
    }
    return Json{{"chartType", "stackedBar"},
                {"seriesData", data},
                {"annotations", {{"dataLabels", {{"visible", true}}}}},
                {"canvas", {{"width", 960}, {"height", 540}}}};
}

// A deck of one crowded chart on the shown slide, the application's windows
// open and the overlay installed on a message clock of its own.
struct SelectDeck {
    platform::TestClock clock;
    std::shared_ptr<sim::ppt::SimApp> app;
    sim::ppt::PresentationPtr pres;
    sim::ppt::SlidePtr slide;
    platform::com::ComPtr<platform::com::IDispatch> app_obj;
    std::uint64_t shapes = 0;
    std::string error;

    explicit SelectDeck(int series) {
        // What the COM server installs as it connects: the overlay's
        // drawings and layouts as the native charts get them, measured with
        // the host's measurer.
        addin::install_addin_platform();
        addin::install_host_measuring();
        addin::reset_selection_follower();
        pw::ResetWindowSystem();
        pw::set_message_clock(&clock);
        app = sim::ppt::SimApp::create();
        pres = app->add_presentation();
        slide = app->add_slide(*pres, 1);
        app_obj = app->application();
        sim::ppt::open_app_windows(*app);
        addin::InsertOptions options;
        options.slide_index = 1;
        options.document = crowded_stacked_document(series);
        auto inserted = addin::insert_native_chart(app_obj.get(), options);
        if (!inserted || slide->shapes.size() != 1) error = inserted ? "the chart is not one group" : inserted.error().message;
        else if (!addin::install_overlay(app_obj.get())) error = "no overlay";
        if (inserted) shapes = inserted->shapes;
    }
    ~SelectDeck() {
        addin::destroy_overlay();
        app_obj = nullptr;
        pw::ResetWindowSystem();
        pw::kill_thread_timers();
        pw::set_message_clock(nullptr);
    }
    void select() {
        app->user_select(*pres, {slide->shapes.front()});
        pw::PumpMessages();
    }
    void deselect() {
        app->user_select(*pres, {});
        pw::PumpMessages();
    }
};

// Whether the overlay shows the selected chart with `labels` data labels.
bool shows_chart_with_labels(std::uint64_t labels) {
    bool shown = false;
    addin::with_overlay_state([&](addin::OverlayState& s) {
        shown = s.visible && s.model && s.model->selected && s.model->model &&
                s.model->model->data_label_count == labels;
    });
    return shown;
}

// One select timed (the benchmark's timing paused around it) with its
// object-model calls added to `calls`; false, the benchmark skipped, when
// the overlay does not show the chart with its labels afterwards.
bool timed_select(benchmark::State& state, SelectDeck& deck, std::uint64_t labels, std::uint64_t& calls) {
    const std::uint64_t before = addin::dispatch_call_stats().count;
    state.ResumeTiming();
    deck.select();
    state.PauseTiming();
    calls += addin::dispatch_call_stats().count - before;
    if (shows_chart_with_labels(labels)) return true;
    state.SkipWithError("the overlay does not show the selected chart with its labels");
    return false;
}

// The first select of the chart in a fresh session, application and
// overlay, with no drawing kept (the insertion's drawing is dropped by
// installing the host's measuring again).
void BM_SelectCrowded(benchmark::State& state, int series) {
    const std::uint64_t labels = std::uint64_t(series) * 2;
    std::uint64_t calls = 0, selects = 0, shapes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh session of the add-in's thread: nothing kept from the
        // run before, and the insertion's drawing dropped below.
        addin::ThreadSession::current()->reset();
        {
            SelectDeck deck(series);
            if (!deck.error.empty()) {
                state.SkipWithError(deck.error.c_str());
                break;
            }
            addin::install_host_measuring();  // the insertion's drawing is not used again
            shapes = deck.shapes;
            ++selects;
            if (!timed_select(state, deck, labels, calls)) break;
        }
        state.ResumeTiming();
    }
    state.counters["shapes"] = double(shapes);
    state.counters["om_calls_per_select"] = selects ? double(calls) / double(selects) : 0;
}

// The same chart selected again after it was let go: its overlay model and
// its checked snapshot are kept, and its drawing.
void BM_ReselectCrowded(benchmark::State& state, int series) {
    SelectDeck deck(series);
    if (!deck.error.empty()) {
        state.SkipWithError(deck.error.c_str());
        return;
    }
    deck.select();
    std::uint64_t calls = 0, selects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        deck.deselect();
        ++selects;
        if (!timed_select(state, deck, std::uint64_t(series) * 2, calls)) break;
        state.ResumeTiming();
    }
    state.counters["shapes"] = double(deck.shapes);
    state.counters["om_calls_per_select"] = selects ? double(calls) / double(selects) : 0;
}

}  // namespace

BENCHMARK_CAPTURE(BM_SelectCrowded, select/stacked/500, 500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SelectCrowded, select/stacked/1000, 1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReselectCrowded, reselect/stacked/1000, 1000)->Unit(benchmark::kMillisecond);
