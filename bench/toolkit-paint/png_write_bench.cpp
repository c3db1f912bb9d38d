// The PNG writer on the pictures it writes most: a window's screenshot (the
// toolkit's sample spreadsheet frame, 1,440 x 900 pixels, painted) and a
// chart picture (a reviewed chart of the chart engine's tests, read from
// the source tree). Counters: the file's bytes. The answer check: the
// file reads back to the same pixels.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "toolkit/image/image_files.h"
#include "toolkit/paint/renderer.h"
#include "toolkit/samples/sample_pictures.h"

namespace {

using namespace kg::toolkit;

[[noreturn]] void stop(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

Image screenshot() {
    auto set = FontSet::create(installed_font_families());
    if (!set) stop("no fonts");
    Renderer renderer(*set);
    Image image = Image::filled(kSampleFrameWidth, kSampleFrameHeight);
    if (!renderer.paint(sample_frame(), image)) stop("the sample frame did not paint");
    return image;
}

Image chart() {
    std::ifstream in(KG_SOURCE_DIR "/components/chart/tests/data/golden/column_clustered.png", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto image = read_png(bytes.str());
    if (!image) stop("the chart picture did not read");
    return *image;
}

void run(benchmark::State& state, const Image& image) {
    std::size_t bytes = 0;
    std::string last;
    for (auto _ : state) {
        auto png = write_png(image);
        if (!png) stop("write_png failed");
        bytes = png->size();
        benchmark::DoNotOptimize(png->data());
        last = std::move(*png);
    }
    auto back = read_png(last);
    if (!back || back->pixels != image.pixels) stop("the file does not read back to its pixels");
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_WritePngScreenshot(benchmark::State& state) { run(state, screenshot()); }
BENCHMARK(BM_WritePngScreenshot)->Unit(benchmark::kMillisecond);

void BM_WritePngChart(benchmark::State& state) { run(state, chart()); }
BENCHMARK(BM_WritePngChart)->Unit(benchmark::kMillisecond);

}  // namespace
