// Going back and forth between two sheets that each show a background
// picture of 1,920 x 1,080 pixels (a photograph-sized PNG): what the grid's
// look at the shown sheet's background costs once the window keeps the
// last sheets' backgrounds decoded, beside a decoding each time (what one
// sheet's background kept cost on every switch).
// Goal: a switch back to a sheet shown before decodes nothing (well under
// 1 ms, Release, one core); a decoding takes tens of milliseconds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "components/engine/io/xlsx/kept_parts.h"
#include "components/ui-desktop/grid/sheet_pictures.h"
#include "toolkit/image/image_files.h"

namespace {

using namespace kg;
using namespace kg::sheet;

std::vector<std::shared_ptr<Sheet>> sheets_with_backgrounds() {
    std::vector<std::shared_ptr<Sheet>> sheets;
    for (std::uint32_t colour : {0xFF3366CCu, 0xFFCC6633u}) {
        toolkit::Image picture = toolkit::Image::filled(1920, 1080, colour);
        // Not one flat colour: the PNG takes some work to decode.
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if ((x * 7 + y * 13) % 17 == 0) picture.at(x, y) = 0xFF000000u | static_cast<std::uint32_t>(x * y);
        auto png = toolkit::write_png(picture);
        if (!png) {
            std::fprintf(stderr, "png: %s\n", png.error().message.c_str());
            std::abort();
        }
        auto sheet = std::make_shared<Sheet>(new_sheet("Backdrop"));
        io::set_kept_sheet_background(*sheet, {std::make_shared<const std::string>(std::move(*png)), "image/png"});
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// `kept`: one cache for the whole run, as the window has; otherwise a
// fresh one for each switch.
void switch_sheets(benchmark::State& state, bool kept) {
    const auto sheets = sheets_with_backgrounds();
    ui::SheetPictureCache cache;
    std::size_t at = 0;
    for (auto _ : state) {
        ui::SheetPictureCache fresh;
        ui::SheetPictureCache& used = kept ? cache : fresh;
        const auto tile = used.background_tile(*sheets[at++ % sheets.size()]);
        if (!tile || tile->width != 1920) state.SkipWithError("the background was not shown");
        benchmark::DoNotOptimize(tile.get());
    }
    if (kept && cache.decodings() > sheets.size()) state.SkipWithError("a background was decoded again");
}

void BM_SwitchSheetsWithBackgroundsKept(benchmark::State& state) { switch_sheets(state, true); }
void BM_SwitchSheetsDecodingEachTime(benchmark::State& state) { switch_sheets(state, false); }

BENCHMARK(BM_SwitchSheetsWithBackgroundsKept)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchSheetsDecodingEachTime)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
