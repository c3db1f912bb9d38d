// A quick-style font change over a chart whose title is a long rich text:
// 60 KB of font tags, style attributes and plain words in mixed case, as
// the colour change (the font-tag pass, then the style pass) and the family
// change rewrite it. Each pass reads the text's lower-case form, made once
// per change. Each run checks its answer: every coloured font tag and style
// recoloured (white ones kept), every face renamed.
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "src-pptx-com-addin/ui-model/chart_writes/quick_styles.h"

namespace {

using namespace kg;
using namespace kg::addin;

constexpr int kPieces = 1500;

std::size_t occurrences(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

Json long_rich_title() {
    static const char* pieces[] = {R"(<font color="#FF0000">Sales</font> )", R"(<FONT FACE="Arial" COLOR="Red">Q1</FONT>)",
                                   R"(<span style="font-weight:bold; Color: #123456;">x</span>)", "plain words here ",
                                   R"(<font color="WHITE">w</font>)"};
    std::string text;
    for (int i = 0; i < kPieces; ++i) text += pieces[i % 5];
    return Json{{"title", {{"text", text}}}};
}

void BM_QuickStyleColour(benchmark::State& state) {
    const Json document = long_rich_title();
    for (auto _ : state) {
        const auto writes = font_color_writes(document, "#00AA00");
        if (writes.size() != 1 || occurrences(writes[0].value.get_ref<const std::string&>(), "#00AA00") != 3 * kPieces / 5) {
            state.SkipWithError("the colour change missed a tag or a style");
            return;
        }
        benchmark::DoNotOptimize(writes);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(document["title"]["text"].get_ref<const std::string&>().size()));
}
BENCHMARK(BM_QuickStyleColour)->Unit(benchmark::kMillisecond);

void BM_QuickStyleFamily(benchmark::State& state) {
    const Json document = long_rich_title();
    for (auto _ : state) {
        const auto writes = font_family_writes(document, "Segoe UI");
        if (writes.size() != 2 || occurrences(writes[1].value.get_ref<const std::string&>(), "Segoe UI") != kPieces / 5) {
            state.SkipWithError("the family change missed a face");
            return;
        }
        benchmark::DoNotOptimize(writes);
    }
}
BENCHMARK(BM_QuickStyleFamily)->Unit(benchmark::kMillisecond);

}  // namespace
