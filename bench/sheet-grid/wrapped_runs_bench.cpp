// A frame of wrapped cell texts painted by the grid, 16 rows x 12 columns
// of six lines each at 1,440 x 900: the same texts plain (the window keeps
// their layouts from frame to frame) and formatted in parts (every other
// word bold, italic or coloured: each run laid out in its own font, the
// lines broken by measuring the runs, the breaks kept from frame to frame
// as plain layouts are). The frame runs the cells' painting and renders the
// paint list; the texts in runs paint fourteen times as many text shapes.
// Goal: a frame of the texts in runs at most 5 ms (Release, one core); it
// took 8.3 ms when their breaks were measured anew each frame.
// The same texts turned by 45 degrees: each cell's lines are fitted to its
// room by laying the text out at up to nine lengths a frame, each layout
// (and each break of runs) kept from frame to frame by the window; a frame
// of them beside the level ones shows what the fitting costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "components/model/workbook/sheet_access.h"
#include "components/ui-desktop/grid/cell_painting.h"
#include "components/ui-desktop/theme/ui_fonts.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"

namespace {

using namespace kg;
using namespace kg::sheet;

constexpr std::uint32_t kRows = 16, kCols = 12;
const toolkit::Rect kView{0, 0, 1440, 900};

std::shared_ptr<toolkit::FontSet> fonts() {
    auto set = toolkit::FontSet::create(ui::build_font_set(ui::UiLanguage::En, ui::FontSource{}));
    if (!set) {
        std::fprintf(stderr, "fonts: %s\n", set.error().message.c_str());
        std::abort();
    }
    return *set;
}

// Each cell's words; a cell of its own text (the window keeps layouts by
// text), about six lines in a 120-point column.
std::string cell_text(std::uint32_t row, std::uint32_t col) {
    std::string text = "Cell " + std::to_string(row * kCols + col);
    for (const char* word : {"holds", "quarterly", "figures", "for", "the", "northern", "region", "and", "its",
                             "notes", "on", "returns"})
        text += std::string(" ") + word;
    return text;
}

// The text's markup: its words in turn plain, bold, italic red, bold blue.
std::string cell_markup(const std::string& text) {
    static const char* const kProps[] = {"", "<b/>", "<i/><color rgb=\"FFC00000\"/>", "<b/><color rgb=\"FF0070C0\"/>"};
    std::string markup;
    std::size_t at = 0, word = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at + 1);
        if (end == std::string::npos) end = text.size();
        const char* props = kProps[word++ % 4];
        markup += std::string("<r>") + (*props ? std::string("<rPr>") + props + "</rPr>" : "") +
                  "<t xml:space=\"preserve\">" + text.substr(at, end - at) + "</t></r>";
        at = end;
    }
    return markup;
}

Workbook wrapped_book(bool runs, int rotation) {
    Workbook wb = new_workbook();
    Style wrap = wb.styles.get(0);
    wrap.align.wrap = true;
    wrap.align.v = VAlign::Top;
    wrap.align.rotation = static_cast<std::int16_t>(rotation);
    const std::uint32_t style = wb.styles.intern(wrap);
    Sheet& sheet = *wb.sheet_mut(0);
    auto table = std::make_shared<FormattedTexts>();
    for (std::uint32_t c = 0; c < kCols; ++c) sheet.cols[c].size = 120.0f;
    for (std::uint32_t r = 0; r < kRows; ++r) {
        sheet.rows[r].size = 100.0f;
        for (std::uint32_t c = 0; c < kCols; ++c) {
            std::string text = cell_text(r, c);
            if (runs) (*table)[text] = cell_markup(text);
            sheet.cells.set(r, c, Cell{Value::text(std::move(text)), nullptr, style});
        }
    }
    if (runs) wb.formatted_texts = std::move(table);
    return wb;
}

std::size_t text_shapes(const toolkit::FullOutput& out) {
    std::size_t n = 0;
    for (const toolkit::Shape& s : out.shapes.shapes) n += std::holds_alternative<toolkit::TextShape>(s);
    return n;
}

void run_frames(benchmark::State& state, bool runs, int rotation = 0) {
    platform::SystemClock clock;
    toolkit::HeadlessWindow window(fonts(), clock, toolkit::HeadlessOptions{1440, 900, 1});
    const Workbook wb = wrapped_book(runs, rotation);
    const ui::GridLayout layout = ui::grid_metrics_for_zoom(wb.sheet(0), kView, 0, 0);
    // The text moves by a pixel from frame to frame so that every frame
    // paints the whole grid again.
    bool odd = false;
    const auto app = [&](toolkit::Context& ctx) {
        toolkit::Painter painter(ctx, toolkit::LayerId::background(), kView);
        CfStatsCache cache;
        ui::GridLayout shifted = layout;
        shifted.scroll_x = odd ? 1.0f : 0.0f;
        ui::paint_cells(painter, shifted, wb, 0, cache, 0, kRows - 1, 0, kCols - 1, ui::GridColors{});
    };
    auto frame = window.run_frame({}, app);
    for (auto _ : state) {
        odd = !odd;
        frame = window.run_frame({}, app);
        benchmark::DoNotOptimize(frame);
    }
    // Plain: a shape a cell; in runs: one a run a line, every word its own
    // (a turned cell shows fewer of them, its lines shorter).
    const std::size_t texts = frame ? text_shapes(frame->output) : 0;
    const std::size_t cells = std::size_t{kRows} * kCols;
    if (!frame || (runs ? texts < cells * (rotation == 0 ? 12 : 6) : texts < cells)) {
        std::fprintf(stderr, "the frame is not what it should be: %zu texts\n", texts);
        std::abort();
    }
    state.counters["texts"] = static_cast<double>(texts);
}

void BM_WrappedPlainTexts(benchmark::State& state) { run_frames(state, false); }
BENCHMARK(BM_WrappedPlainTexts)->Unit(benchmark::kMillisecond);

void BM_WrappedTextsInRuns(benchmark::State& state) { run_frames(state, true); }
BENCHMARK(BM_WrappedTextsInRuns)->Unit(benchmark::kMillisecond);

void BM_WrappedTurnedPlainTexts(benchmark::State& state) { run_frames(state, false, 45); }
BENCHMARK(BM_WrappedTurnedPlainTexts)->Unit(benchmark::kMillisecond);

void BM_WrappedTurnedTextsInRuns(benchmark::State& state) { run_frames(state, true, 45); }
BENCHMARK(BM_WrappedTurnedTextsInRuns)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
