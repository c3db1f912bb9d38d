// The toolkit's painter on a spreadsheet-like frame: 1,440 x 900 pixels,
// about 1,100 text cells with gridlines. Goal: 15 ms a frame on one core.
// The first frame of a renderer lays every text out and makes its scaled
// fonts and glyph images; later frames reuse them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstdio>

#include "toolkit/paint/renderer.h"
#include "toolkit/samples/sample_pictures.h"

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

// The answer check: the frame has its cells and the first data cell shows text.
void check(const PaintList& frame, const Image& image) {
    int dark = 0;
    for (int y = 20; y < 38; ++y)
        for (int x = 32; x < 96; ++x) dark += (image.at(x, y) & 0xFF) < 0x80 ? 1 : 0;
    if (sample_frame_text_count(frame) < 1100 || dark < 10) {
        std::fprintf(stderr, "the frame is not what it should be\n");
        std::abort();
    }
}

// A new renderer for every frame: nothing cached by the renderer.
void BM_FrameFirst(benchmark::State& state) {
    const PaintList frame = sample_frame();
    const auto set = fonts();
    Image image = Image::filled(kSampleFrameWidth, kSampleFrameHeight);
    for (auto _ : state) {
        Renderer renderer(set);
        if (!renderer.paint(frame, image)) std::abort();
        benchmark::DoNotOptimize(image.pixels.data());
    }
    check(frame, image);
    state.counters["texts"] = static_cast<double>(sample_frame_text_count(frame));
}
BENCHMARK(BM_FrameFirst)->Unit(benchmark::kMillisecond);

// One renderer painting the same frame again and again.
void BM_FrameNext(benchmark::State& state) {
    const PaintList frame = sample_frame();
    Renderer renderer(fonts());
    Image image = Image::filled(kSampleFrameWidth, kSampleFrameHeight);
    if (!renderer.paint(frame, image)) std::abort();
    for (auto _ : state) {
        if (!renderer.paint(frame, image)) std::abort();
        benchmark::DoNotOptimize(image.pixels.data());
    }
    check(frame, image);
}
BENCHMARK(BM_FrameNext)->Unit(benchmark::kMillisecond);

// One renderer, every frame with other cell texts (nothing of the layout
// cache reused but the fonts and glyph images).
void BM_FrameNewTexts(benchmark::State& state) {
    std::vector<PaintList> frames;
    for (unsigned seed = 1; seed <= 16; ++seed) frames.push_back(sample_frame(seed * 1000));
    Renderer renderer(fonts());
    Image image = Image::filled(kSampleFrameWidth, kSampleFrameHeight);
    if (!renderer.paint(sample_frame(), image)) std::abort();
    std::size_t i = 0;
    for (auto _ : state) {
        if (!renderer.paint(frames[i++ % frames.size()], image)) std::abort();
        benchmark::DoNotOptimize(image.pixels.data());
    }
    check(frames[0], image);
}
BENCHMARK(BM_FrameNewTexts)->Unit(benchmark::kMillisecond);

}  // namespace
