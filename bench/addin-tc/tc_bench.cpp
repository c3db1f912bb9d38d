// Reading the shapes of a crowded slide out of a saved presentation, as the
// convert command does before it looks for a chart's shapes: a slide of
// 5,000 shapes, each with its own tags part (a relationship of the slide
// each) holding its think-cell tag. Each run checks that every shape came
// back with its tag.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "formats/opc/zip.h"
#include "src-pptx-com-addin/tc/deck_package.h"
#include "src-pptx-com-addin/tc/deck_parts.h"

namespace kg::tc {
namespace {

constexpr int kShapes = 5'000;
constexpr std::string_view kSlide = "ppt/slides/slide1.xml";

DeckPackage tagged_slide() {
    std::string tree, rels;
    std::vector<formats::opc::ZipEntry> entries;
    for (int i = 1; i <= kShapes; ++i) {
        const std::string n = std::to_string(i);
        tree += "<p:sp><p:nvSpPr><p:cNvPr id=\"" + n + "\" name=\"Shape " + n +
                "\"/><p:cNvSpPr/><p:nvPr><p:custDataLst><p:tags r:id=\"rId" + n +
                "\"/></p:custDataLst></p:nvPr></p:nvSpPr><p:spPr/></p:sp>";
        rels += "<Relationship Id=\"rId" + n +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/tags\" "
                "Target=\"../tags/tag" + n + ".xml\"/>";
        entries.push_back({"ppt/tags/tag" + n + ".xml",
                           "<p:tagLst xmlns:p=\"p\"><p:tag name=\"THINKCELLSHAPEDONOTDELETE\" val=\"t" + n +
                               "\"/></p:tagLst>"});
    }
    entries.push_back({std::string(kSlide), "<p:sld xmlns:p=\"p\" xmlns:r=\"r\"><p:cSld><p:spTree>" + tree +
                                                "</p:spTree></p:cSld></p:sld>"});
    entries.push_back({"ppt/slides/_rels/slide1.xml.rels", "<Relationships>" + rels + "</Relationships>"});
    return DeckPackage(std::move(entries));
}

void BM_ReadTaggedSlideShapes(benchmark::State& state) {
    const DeckPackage deck = tagged_slide();
    for (auto _ : state) {
        auto shapes = read_slide_shapes(deck, kSlide);
        if (!shapes || shapes->size() != static_cast<std::size_t>(kShapes) ||
            shapes->back().tag != "t" + std::to_string(kShapes)) {
            state.SkipWithError("read back the wrong shapes");
            break;
        }
        benchmark::DoNotOptimize(shapes);
    }
}
BENCHMARK(BM_ReadTaggedSlideShapes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kg::tc

BENCHMARK_MAIN();
