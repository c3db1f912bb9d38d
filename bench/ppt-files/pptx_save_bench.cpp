// Saving a deck read from a file after an edit on one slide, as every
// `kg-ppt` command and the application's Save do: 200 slides of 40 shapes
// each (a text and tags apiece), one shape moved on the first. The slides
// left as they were are written as their bytes were; the writer finds them
// so by comparing each slide's tree with the part it read.
//
// /ours: the deck as this writer saved it. /other: the same deck with each
// slide part's XML declaration as another program writes it, so that its
// bytes are not the ones the writer would give its tree.
//
// Each run checks its answer: the edited slide changed, the second kept
// byte for byte.
#include <string>

#include <benchmark/benchmark.h>

#include "formats/opc/package.h"
#include "formats/opc/zip.h"
#include "sim/ppt/model.h"
#include "sim/ppt/pptx/pptx.h"

namespace {

using namespace kg::sim::ppt;

constexpr int kSlides = 200;
constexpr int kShapesPerSlide = 40;

std::string deck(bool other_writer) {
    auto app = SimApp::create();
    PresentationPtr p = app->add_presentation();
    for (int i = 1; i <= kSlides; ++i) {
        SlidePtr s = app->add_slide(*p, std::size_t(i));
        for (int k = 0; k < kShapesPerSlide; ++k) {
            ShapePtr sh = app->add_shape(*s, msoShapeRectangle, float(10 + k * 5), float(20 + k * 3), 80, 30);
            sh->text = TextFrameData{};
            sh->text->runs.push_back({"Label " + std::to_string(k), {}});
            sh->tags.add("KGNATIVEEL", "label " + std::to_string(k));
        }
    }
    std::string bytes = *write_pptx(*p);
    if (!other_writer) return bytes;
    auto entries = kg::formats::opc::read_zip(bytes);
    const std::string ours = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    for (auto& e : *entries)
        if (e.name.starts_with("ppt/slides/slide") && e.data.starts_with(ours))
            e.data = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + e.data.substr(ours.size());
    return *kg::formats::opc::write_zip(*entries);
}

std::string part_of(const std::string& zip, const std::string& name) {
    auto pkg = kg::formats::opc::read_package(zip);
    const auto* part = pkg ? pkg->part(name) : nullptr;
    return part ? part->data : std::string();
}

void BM_SaveAfterOneEdit(benchmark::State& state) {
    const std::string bytes = deck(state.range(0) != 0);
    auto p = read_pptx(bytes);
    if (!p) {
        state.SkipWithError(p.error().message.c_str());
        return;
    }
    auto app = SimApp::create();
    app->presentations = {*p};
    Shape& moved = *(*p)->slides[0]->shapes[0];
    const std::string second = part_of(bytes, "/ppt/slides/slide2.xml");
    std::string saved;
    for (auto _ : state) {
        app->move_shape(moved, 1, 0);
        auto out = write_pptx(**p);
        if (!out) {
            state.SkipWithError(out.error().message.c_str());
            return;
        }
        saved = std::move(*out);
        benchmark::DoNotOptimize(saved);
    }
    if (part_of(saved, "/ppt/slides/slide2.xml") != second ||
        part_of(saved, "/ppt/slides/slide1.xml") == part_of(bytes, "/ppt/slides/slide1.xml"))
        state.SkipWithError("the untouched slide changed, or the edited one did not");
}
BENCHMARK(BM_SaveAfterOneEdit)->ArgName("other")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
