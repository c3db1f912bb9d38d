// The lookups of one redraw: every key of the catalogue (some 1,000 texts,
// more than a full ribbon, a dialog and the status bar show at once) through
// `translate` in German, Japanese (the pair list walk) and Portuguese (the
// fullest table). Goal: the lookups of a frame cost a small part of its
// 8 ms budget; none allocates.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "components/ui-desktop/language/translate.h"

namespace {

using namespace kg::sheet::ui;

void TranslateEveryKey(benchmark::State& state) {
    const auto language = static_cast<UiLanguage>(state.range(0));
    std::vector<std::string_view> keys;
    for (const CatalogueKey& k : translation_catalogue_for_tests()) keys.push_back(k.key);
    // The catalogue grows with the program; the items-per-second figure
    // counts whatever it holds.
    if (keys.size() < 900 || translate(UiLanguage::De, "Paste") != "Einfügen") {
        std::fprintf(stderr, "translation tables not as expected\n");
        std::abort();
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (std::string_view key : keys) bytes += translate(language, key).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * keys.size()));
}
BENCHMARK(TranslateEveryKey)->Arg(static_cast<int>(UiLanguage::De))->Arg(static_cast<int>(UiLanguage::Ja))->Arg(static_cast<int>(UiLanguage::Pt));

}  // namespace

BENCHMARK_MAIN();
