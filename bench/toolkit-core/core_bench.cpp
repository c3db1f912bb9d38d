// The toolkit core's frame: input, layout, interaction and the paint list,
// without painting pixels. An empty frame, and a frame of 2,000 widgets
// (buttons and labels in a wrapping layout over a 1,440 x 900 window).
// Goal: 2 ms a frame for 2,000 widgets on one core. Text layouts are kept
// between frames, as in a running window; the pointer moves every frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"
#include "toolkit/demo/demo.h"

namespace {

using namespace kg::toolkit;

std::shared_ptr<FontSet> fonts() {
    auto set = FontSet::create(installed_font_families());
    if (!set) {
        std::fprintf(stderr, "fonts: %s\n", set.error().message.c_str());
        std::abort();
    }
    return *set;
}

RawInput input(int frame) {
    RawInput raw;
    raw.screen_rect = {0, 0, 1440, 900};
    raw.time = frame / 60.0;
    raw.events.push_back(PointerMoved{{static_cast<double>(frame % 1400), 300}});
    return raw;
}

// The answer check: every widget was laid out and recorded, and painted.
void check(const FullOutput& out, std::size_t widgets, std::size_t shapes) {
    if (out.widgets.size() < widgets || out.shapes.shapes.size() < shapes) {
        std::fprintf(stderr, "the frame is not what it should be: %zu widgets, %zu shapes\n", out.widgets.size(),
                     out.shapes.shapes.size());
        std::abort();
    }
}

void BM_EmptyFrame(benchmark::State& state) {
    Context ctx(fonts());
    int frame = 0;
    FullOutput out;
    for (auto _ : state) {
        out = ctx.run(input(frame++), [](Context&) {});
        benchmark::DoNotOptimize(out);
    }
    check(out, 0, 0);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_Frame2000Widgets(benchmark::State& state) {
    Context ctx(fonts());
    int frame = 0;
    FullOutput out;
    for (auto _ : state) {
        out = ctx.run(input(frame++), [](Context& c) { many_widgets_app(c, 2000); });
        benchmark::DoNotOptimize(out);
    }
    check(out, 2000, 2000);
    state.counters["widgets"] = static_cast<double>(out.widgets.size());
    state.counters["shapes"] = static_cast<double>(out.shapes.shapes.size());
}
BENCHMARK(BM_Frame2000Widgets)->Unit(benchmark::kMillisecond);

// The demo's frames with pixels: the core and the Cairo renderer together.
void BM_DemoFramePainted(benchmark::State& state) {
    kg::platform::TestClock clock;
    HeadlessWindow window(fonts(), clock, {kDemoWidth, kDemoHeight, 1, Color::rgb(0xFFFFFF)});
    DemoState demo;
    std::size_t shapes = 0;
    for (auto _ : state) {
        clock.advance_ms(16);
        auto frame = window.run_frame({}, [&](Context& c) { demo_app(c, demo); });
        if (!frame) std::abort();
        shapes = frame->pixels.shapes.size();
        benchmark::DoNotOptimize(frame->image.pixels.data());
    }
    if (shapes < 20) std::abort();
}
BENCHMARK(BM_DemoFramePainted)->Unit(benchmark::kMillisecond);

}  // namespace

