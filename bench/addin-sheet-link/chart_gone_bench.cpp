// Automation operations with the data sheet open on a deck of many slides.
// After every operation the add-in looks whether the chart the data sheet
// shows is still in an open presentation (to tell the data sheet when it has
// gone); this measures that look behind a cheap operation (Ping), wired as
// the COM server wires it.
//
// ops/present/N: a deck of N slides, each with a title, two boxes and a
// chart (five top-level shapes), the data sheet showing the chart of the
// last slide, which stays there. ops/gone/N: the same deck with that chart
// deleted before the run; the data sheet is told once, at the first look,
// which searches the deck; the later looks glance at the open decks only.
//
// Counters: the object-model calls per operation. Each run checks its
// answer: the chart present is never told gone; the chart gone is told
// exactly once.
#include <memory>
#include <string>
#include <variant>

#include <benchmark/benchmark.h>

#include "sim/ppt/model.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/sheet-link/sheet_process.h"
#include "src-pptx-com-addin/sheet-link/sheet_session.h"
#include "src-pptx-com-addin/src/automation/run_operation.h"

namespace {

using namespace kg;
namespace sheet = addin::sheet;

sim::ppt::ShapePtr add_chart(sim::ppt::SimApp& app, sim::ppt::Slide& slide, const std::string& id) {
    auto frame = app.add_shape(slide, sim::ppt::msoAutoShape, 100, 50, 400, 300);
    frame->name = "frame";
    frame->tags.add("KGNATIVEEL", "frame");
    auto bar = app.add_shape(slide, sim::ppt::msoAutoShape, 120, 100, 40, 200);
    bar->name = "bar-0-0";
    bar->tags.add("KGNATIVEEL", "bar-0-0");
    auto group = app.group_shapes({frame, bar}, "Korvagraph chart");
    group->tags.add("KGNATIVE", "1");
    group->tags.add("KGNATIVEID", id);
    group->tags.add("KGNATIVEDOC", R"({"chartType":"stackedBar","id":")" + id + R"("})");
    return group;
}

// The deck, the data sheet's session on the last slide's chart and a
// program slot whose messages go to a queue read here.
struct OpenSheetDeck {
    std::shared_ptr<sim::ppt::SimApp> app = sim::ppt::SimApp::create();
    platform::com::ComPtr<platform::com::IDispatch> app_obj;
    sim::ppt::ShapePtr shown;
    std::optional<sheet::LinkReceiver> receiver;
    addin::AutomationHost host;

    explicit OpenSheetDeck(int slides) {
        auto pres = app->add_presentation();
        for (int s = 1; s <= slides; ++s) {
            auto slide = app->add_slide(*pres, std::size_t(s));
            app->add_shape(*slide, sim::ppt::msoTextBox, 40, 20, 880, 60)->name = "Title";
            app->add_shape(*slide, sim::ppt::msoAutoShape, 40, 400, 200, 80);
            app->add_shape(*slide, sim::ppt::msoAutoShape, 700, 400, 200, 80);
            shown = add_chart(*app, *slide, "c" + std::to_string(s));
        }
        app_obj = app->application();
        auto [sender, rx] = sheet::make_link_channel();
        receiver.emplace(std::move(rx));
        auto process = std::make_unique<sheet::DataSheetProcess>();
        process->sender = std::move(sender);
        process->link = std::make_shared<sheet::SheetLinkState>();
        {
            sheet::DataSheetSlot& slot = sheet::data_sheet_slot();
            sheet::PoisonGuard guard(slot.lock);
            slot.process = std::move(process);
        }
        const std::string ref = "pptcom:c" + std::to_string(slides);
        sheet::DataSheetSession session;
        session.helper_ref = ref;
        session.chart_ref = ref;
        sheet::data_sheet_session() = std::move(session);
        host.application = app_obj;
        host.ui_thread_id = [] { return addin::current_thread_id(); };
        host.signed_in = [] { return true; };
        host.after_operation = [app = host.application] { sheet::tell_data_sheet_if_chart_gone(app.get()); };
    }
    ~OpenSheetDeck() {
        sheet::data_sheet_session().reset();
        std::unique_ptr<sheet::DataSheetProcess> process;
        {
            sheet::DataSheetSlot& slot = sheet::data_sheet_slot();
            sheet::PoisonGuard guard(slot.lock);
            process = std::move(slot.process);
        }
        if (process) process->sender.reset();  // the queue ends; nothing is waited for
    }
    // The messages the data sheet was sent so far (the queue is closed first).
    int failures_sent() {
        sheet::data_sheet_slot().process->sender.reset();
        int failed = 0;
        while (auto m = receiver->receive())
            if (std::holds_alternative<kg::sheet::link::FailedMessage>(*m)) ++failed;
        return failed;
    }
};

void run_operations(benchmark::State& state, bool gone) {
    OpenSheetDeck deck(int(state.range(0)));
    if (gone) deck.app->delete_shape(deck.shown);
    const Json none = Json::object();
    addin::DispatchCallStats& stats = addin::dispatch_call_stats();
    const std::uint64_t calls_before = stats.count;
    std::uint64_t ops = 0;
    for (auto _ : state) {
        Json reply = addin::run_automation_operation(deck.host, "Ping", none);
        benchmark::DoNotOptimize(reply);
        ++ops;
    }
    const std::uint64_t calls = stats.count - calls_before;
    const auto& session = sheet::data_sheet_session();
    const int told = deck.failures_sent();
    if (!session || session->told_gone != gone || told != (gone ? 1 : 0)) {
        state.SkipWithError("the data sheet was not told as its chart stands");
        return;
    }
    state.counters["om_calls_per_op"] = benchmark::Counter(double(calls) / double(ops ? ops : 1));
}

void BM_OperationsChartPresent(benchmark::State& state) { run_operations(state, false); }
void BM_OperationsChartGone(benchmark::State& state) { run_operations(state, true); }

BENCHMARK(BM_OperationsChartPresent)->Name("ops/present")->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OperationsChartGone)->Name("ops/gone")->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
