// One frame of the spreadsheet window at 1,440 x 900 points from input to
// painted pixels: the frame's input (a pointer move over the grid), the
// window's update and layout (title bar, sheet tabs, status bar and the
// grid with about 1,100 visible cells of text and numbers, gridlines,
// headers and the selection), and the paint list rendered into pixels.
// Shown at the top of the sheet and at row 1,000,000 with the same cells
// around it. Goal: at most 8 ms a frame, the two equal within noise
// (Release, one core). A pointer move changes few pixels (the renderer
// paints again only where the frame's list changed); the scrolling frames
// move every cell, so the whole picture is painted each time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "formats/opc/zip.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/grid/cell_painting.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"

namespace {

using namespace kg;
using namespace kg::sheet;

std::shared_ptr<toolkit::FontSet> fonts() {
    auto set = toolkit::FontSet::create(toolkit::installed_font_families());
    if (!set) {
        std::fprintf(stderr, "fonts: %s\n", set.error().message.c_str());
        std::abort();
    }
    return *set;
}

void must(Engine& engine, const char* id, Json args) {
    if (auto r = execute_command_text_error(engine, id, std::move(args)); !r) {
        std::fprintf(stderr, "%s: %s\n", id, r.error().c_str());
        std::abort();
    }
}

// 60 rows x 30 columns from `first_row`: text in the even columns, numbers
// in the odd ones (more than a 1,440 x 900 window shows).
void fill(Engine& engine, std::uint32_t first_row) {
    for (std::uint32_t r = first_row; r < first_row + 60; ++r)
        for (std::uint32_t c = 0; c < 30; ++c) {
            const std::string cell = column_letters(c) + std::to_string(r + 1);
            const std::string input = c % 2 == 0 ? "item " + std::to_string(r % 97) : std::to_string((r * 31 + c * 7) % 100000);
            must(engine, "cell.set", Json{{"cell", cell}, {"input", input}});
        }
}

std::size_t text_shapes(const toolkit::FullOutput& out) {
    std::size_t n = 0;
    for (const toolkit::Shape& s : out.shapes.shapes) n += std::holds_alternative<toolkit::TextShape>(s);
    return n;
}

// The window over `ui`'s workbook at 1,440 x 900: its first frames settled
// (fonts, theme and the first layout), then one frame a benchmark iteration
// with the events `events(odd)` gives, `odd` true at the first. The last
// frame; none painted aborts.
template <class Events>
toolkit::HeadlessFrame run_frames(benchmark::State& state, ui::SpreadsheetUi& ui, Events events) {
    platform::SystemClock clock;
    toolkit::HeadlessWindow window(fonts(), clock, toolkit::HeadlessOptions{1440, 900, 1});
    ui.ui_state.animations = false;
    const auto app = [&](toolkit::Context& ctx) {
        ui::update_spreadsheet_ui(ui, ctx);
        ui::show_spreadsheet_ui(ui, ctx);
    };
    for (int i = 0; i < 6; ++i) (void)window.run_frame({}, app);
    auto frame = window.run_frame({}, app);
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        frame = window.run_frame(events(odd), app);
        benchmark::DoNotOptimize(frame);
    }
    if (!frame || frame->image.width != 1440) {
        std::fprintf(stderr, "no painted frame\n");
        std::abort();
    }
    return std::move(*frame);
}

// A pointer move over the grid, a point to and fro: few pixels change.
std::vector<toolkit::Event> pointer_move(bool odd) { return {toolkit::PointerMoved{{odd ? 401.0 : 400.0, 300}}}; }

void run_grid(benchmark::State& state, std::uint32_t first_row, bool scrolling = false) {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    fill(engine, first_row);
    // The active cell near the bottom of the view: the view then shows the
    // filled rows from their first.
    must(engine, "selection.set", Json{{"range", column_letters(3) + std::to_string(first_row + 50)}});
    ui::SpreadsheetUi ui = ui::new_spreadsheet_ui(std::move(engine), ui::UiHostCallbacks{});
    ui.scroll_to_active_cell = true;  // the view opens on the active cell
    const toolkit::HeadlessFrame frame = run_frames(state, ui, [&](bool odd) -> std::vector<toolkit::Event> {
        if (!scrolling) return pointer_move(odd);
        return {toolkit::PointerMoved{{400, 300}}, toolkit::WheelEvent{{0, odd ? -16.0 : 16.0}, {}}};
    });
    const std::size_t texts = text_shapes(frame.output);
    const auto [sx, sy] = ui::sheet_scroll_of(ui);
    if (texts < 1'100 || (first_row > 0 && sy < 1e6)) {
        std::fprintf(stderr, "the frame is not what it should be: %zu texts, scroll %g\n", texts, sy);
        std::abort();
    }
    state.counters["texts"] = static_cast<double>(texts);
    state.counters["grid_ms"] = ui.grid_ms;
}

void BM_GridFrameTop(benchmark::State& state) { run_grid(state, 0); }
BENCHMARK(BM_GridFrameTop)->Unit(benchmark::kMillisecond);

void BM_GridFrameRow1000000(benchmark::State& state) { run_grid(state, 999'990); }
BENCHMARK(BM_GridFrameRow1000000)->Unit(benchmark::kMillisecond);

void BM_GridFrameScrollTop(benchmark::State& state) { run_grid(state, 0, true); }
BENCHMARK(BM_GridFrameScrollTop)->Unit(benchmark::kMillisecond);

void BM_GridFrameScrollRow1000000(benchmark::State& state) { run_grid(state, 999'990, true); }
BENCHMARK(BM_GridFrameScrollRow1000000)->Unit(benchmark::kMillisecond);

// A sheet with a hidden block in its middle: rows 11 to 900,000 (or
// columns F to WQJ) hidden, the cells filled on both sides of it, shown
// at the top left so that the frame shows the lines either side of the
// block. Goal: a frame costs what it shows, as one without the block.
// Grouped, the block is an outline group collapsed under row 900,001 (the
// usual way a block is hidden): the gutter shows its "+" button too.
void run_hidden_middle(benchmark::State& state, bool columns, bool grouped = false) {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    const std::uint32_t first_after = columns ? 16'000 : 900'000;
    for (std::uint32_t r = 0; r < 60; ++r)
        for (std::uint32_t c = 0; c < 30; ++c) {
            const std::uint32_t row = columns || r < 10 ? r : first_after + r;
            const std::uint32_t col = !columns || c < 5 ? c : first_after + c;
            const std::string input = c % 2 == 0 ? "item " + std::to_string(r % 97) : std::to_string((r * 31 + c * 7) % 100000);
            must(engine, "cell.set", Json{{"cell", column_letters(col) + std::to_string(row + 1)}, {"input", input}});
        }
    const std::string block = "11:" + std::to_string(first_after);
    if (grouped) {
        must(engine, "data.group", Json{{"rows", block}});
        must(engine, "data.hideDetail", Json{{"rows", block}, {"level", 1}});
    } else if (columns) {
        must(engine, "home.hideColumns", Json{{"cols", "F:" + column_letters(first_after - 1)}});
    } else {
        must(engine, "home.hideRows", Json{{"rows", block}});
    }
    must(engine, "selection.set", Json{{"range", "A1"}});
    ui::SpreadsheetUi ui = ui::new_spreadsheet_ui(std::move(engine), ui::UiHostCallbacks{});
    const toolkit::HeadlessFrame frame = run_frames(state, ui, pointer_move);
    // The lines past the block are on screen: row 900,001's number, or
    // column WQK's letters, among the texts.
    const std::string past = columns ? column_letters(first_after) : std::to_string(first_after + 1);
    bool shows_past = false, shows_plus = false;
    for (const toolkit::Shape& s : frame.output.shapes.shapes)
        if (const auto* t = std::get_if<toolkit::TextShape>(&s)) {
            shows_past = shows_past || t->text == past;
            shows_plus = shows_plus || t->text == "+";
        }
    const std::size_t texts = text_shapes(frame.output);
    if (texts < 700 || !shows_past || shows_plus != grouped) {
        std::fprintf(stderr, "the frame is not what it should be: %zu texts, %s shown: %d, \"+\" shown: %d\n", texts,
                     past.c_str(), shows_past, shows_plus);
        std::abort();
    }
    state.counters["texts"] = static_cast<double>(texts);
    state.counters["grid_ms"] = ui.grid_ms;
}

void BM_GridFrameHiddenMiddleRows(benchmark::State& state) { run_hidden_middle(state, false); }
BENCHMARK(BM_GridFrameHiddenMiddleRows)->Unit(benchmark::kMillisecond);

void BM_GridFrameHiddenMiddleColumns(benchmark::State& state) { run_hidden_middle(state, true); }
BENCHMARK(BM_GridFrameHiddenMiddleColumns)->Unit(benchmark::kMillisecond);

void BM_GridFrameGroupedCollapsedMiddleRows(benchmark::State& state) { run_hidden_middle(state, false, true); }
BENCHMARK(BM_GridFrameGroupedCollapsedMiddleRows)->Unit(benchmark::kMillisecond);

// A sheet of 10,000 row groups down to row 1,000,000 (a group of 50 rows
// every 100, each holding 10 rows a level deeper, every tenth one
// collapsed) with the usual cells around row 950,000, the window opened
// there. Goal: a frame costs what it shows, as one with a handful of
// groups: the gutter visits only the groups reaching into the view.
void BM_GridFrameTenThousandRowGroupsFarDown(benchmark::State& state) {
    Engine filled(all_commands());
    filled.new_untitled_workbook();
    const std::uint32_t first_row = 949'990;
    fill(filled, first_row);
    // The outline written into the lines at once: 10,000 grouping commands
    // would each copy the lines of the groups before.
    Workbook book = *filled.active_document()->workbook;
    LineMap& rows = book.sheet_mut(0)->rows;
    for (std::uint32_t g = 0; g < 10'000; ++g) {
        const std::uint32_t first = g * 100, last = first + 49;
        for (std::uint32_t r = first; r <= last; ++r) rows[r].outline = r >= first + 20 && r < first + 30 ? 2 : 1;
        if (g % 10 == 9) {
            for (std::uint32_t r = first; r <= last; ++r) rows[r].hidden = true;
            rows[last + 1].collapsed = true;
        }
    }
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(std::move(book), std::nullopt, "groups"));
    must(engine, "selection.set", Json{{"range", column_letters(3) + std::to_string(first_row + 50)}});
    ui::SpreadsheetUi ui = ui::new_spreadsheet_ui(std::move(engine), ui::UiHostCallbacks{});
    ui.scroll_to_active_cell = true;
    const toolkit::HeadlessFrame frame = run_frames(state, ui, pointer_move);
    // The far cells and the groups' buttons beside them are on screen.
    std::size_t buttons = 0;
    for (const toolkit::Shape& s : frame.output.shapes.shapes)
        if (const auto* t = std::get_if<toolkit::TextShape>(&s)) buttons += t->text == "\xE2\x88\x92" || t->text == "+";
    const std::size_t texts = text_shapes(frame.output);
    const auto [sx, sy] = ui::sheet_scroll_of(ui);
    if (texts < 700 || buttons == 0 || sy < 1e6) {
        std::fprintf(stderr, "the frame is not what it should be: %zu texts, %zu group buttons, scroll %g\n", texts, buttons, sy);
        std::abort();
    }
    state.counters["texts"] = static_cast<double>(texts);
    state.counters["group_buttons"] = static_cast<double>(buttons);
    state.counters["grid_ms"] = ui.grid_ms;
}
BENCHMARK(BM_GridFrameTenThousandRowGroupsFarDown)->Unit(benchmark::kMillisecond);

// 60 rows, each a long text in column A running past columns B to WQJ
// (15,999 of them) hidden into the empty shown columns after them; shown
// at the top left, so that the frame shows column A beside WQK. Goal: a
// frame costs what it shows, as the hidden middle columns' frame does (a
// text passes the hidden run at once, its cells looked up in the row).
void BM_GridFrameOverflowPastHiddenColumns(benchmark::State& state) {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    const std::string text = "a text that runs over the cells beside it";
    for (std::uint32_t r = 1; r <= 60; ++r)
        must(engine, "cell.set", Json{{"cell", "A" + std::to_string(r)}, {"input", text + " " + std::to_string(r)}});
    must(engine, "home.hideColumns", Json{{"cols", "B:" + column_letters(15'999)}});
    must(engine, "selection.set", Json{{"range", "A1"}});
    ui::SpreadsheetUi ui = ui::new_spreadsheet_ui(std::move(engine), ui::UiHostCallbacks{});
    const toolkit::HeadlessFrame frame = run_frames(state, ui, pointer_move);
    // Column WQK's letters and every row's text are on screen.
    const std::string past = column_letters(16'000);
    bool shows_past = false;
    std::size_t long_texts = 0;
    for (const toolkit::Shape& s : frame.output.shapes.shapes)
        if (const auto* t = std::get_if<toolkit::TextShape>(&s)) {
            shows_past = shows_past || t->text == past;
            long_texts += t->text.starts_with(text);
        }
    if (!shows_past || long_texts < 40) {
        std::fprintf(stderr, "the frame is not what it should be: %s shown: %d, %zu long texts\n", past.c_str(),
                     shows_past, long_texts);
        std::abort();
    }
    state.counters["long_texts"] = static_cast<double>(long_texts);
    state.counters["grid_ms"] = ui.grid_ms;
}
BENCHMARK(BM_GridFrameOverflowPastHiddenColumns)->Unit(benchmark::kMillisecond);

// A 1,000,000-row sheet as another spreadsheet program writes it: every
// row carries its height, the sheet's own default (12.8 points), with a
// number in column A. Opened from the file, then PageDown and PageUp in
// turn with the active cell at row 500,000. Goal: at most 8 ms a frame
// (Release), as for a sheet without row heights.
std::string million_rows_with_heights() {
    Workbook one;
    one.sheets.push_back(std::make_shared<Sheet>(new_sheet("Sheet1")));
    auto package = io::write_xlsx_workbook(one);
    if (!package) std::abort();
    auto entries = formats::opc::read_zip(*package);
    if (!entries) std::abort();
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetFormatPr defaultRowHeight=\"12.8\" zeroHeight=\"false\" outlineLevelRow=\"0\" outlineLevelCol=\"0\"/>"
        "<sheetData>";
    xml.reserve(150'000'000);
    for (std::uint32_t r = 1; r <= 1'000'000; ++r) {
        const std::string n = std::to_string(r);
        xml += "<row r=\"" + n +
               "\" customFormat=\"false\" ht=\"12.8\" hidden=\"false\" customHeight=\"false\" outlineLevel=\"0\" "
               "collapsed=\"false\"><c r=\"A" + n + "\" s=\"0\" t=\"n\"><v>" + n + "</v></c></row>";
    }
    xml += "</sheetData></worksheet>";
    bool replaced = false;
    for (formats::opc::ZipEntry& e : *entries)
        if (e.name == "xl/worksheets/sheet1.xml") {
            e.data = std::move(xml);
            replaced = true;
        }
    auto zipped = formats::opc::write_zip(*entries);
    if (!replaced || !zipped) std::abort();
    return std::move(*zipped);
}

// The workbook of the PageDown frames: the file KG_PAGE_DOWN_BOOK names
// when it is set (scripts/compare-speed.sh gives it the sheet as LibreOffice
// Calc saved it), else the sheet made above.
std::string page_down_book() {
    const char* path = std::getenv("KG_PAGE_DOWN_BOOK");
    if (!path || !*path) return million_rows_with_heights();
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::abort();
    }
    return bytes;
}

void BM_GridFramePageDownRowHeightsRow500000(benchmark::State& state) {
    auto read = io::read_xlsx_workbook(page_down_book());
    if (!read) std::abort();
    state.counters["row_lines"] = static_cast<double>(read->workbook.sheets[0]->rows.size());
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(std::move(read->workbook), std::nullopt, "rows"));
    must(engine, "selection.set", Json{{"range", "A500000"}});
    ui::SpreadsheetUi ui = ui::new_spreadsheet_ui(std::move(engine), ui::UiHostCallbacks{});
    ui.scroll_to_active_cell = true;
    (void)run_frames(state, ui, [](bool odd) -> std::vector<toolkit::Event> {
        const toolkit::Key k = odd ? toolkit::Key::PageDown : toolkit::Key::PageUp;
        return {toolkit::KeyEvent{k, std::nullopt, true, false, {}}, toolkit::KeyEvent{k, std::nullopt, false, false, {}}};
    });
    const auto [sx, sy] = ui::sheet_scroll_of(ui);
    if (sy < 1e6) {
        std::fprintf(stderr, "the frame is not what it should be: scroll %g\n", sy);
        std::abort();
    }
}
BENCHMARK(BM_GridFramePageDownRowHeightsRow500000)->Unit(benchmark::kMillisecond)->Iterations(40);


// The grid's cells of a 60-row x 20-column view painted (the paint list
// built, not rendered): a sheet of 40 x 10 cells of text and numbers with
// the rest of the view empty, plain, and the same with one small table
// (A1:D8, banded) and one conditional format (a "greater than" fill over
// F12:H30). Goal: the sheet with the table and the rule costs about what
// the plain sheet costs (Release, one core): the cells neither reaches look
// as on the plain sheet and are painted as cheaply.
void run_cells(benchmark::State& state, bool table_and_rule) {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    for (std::uint32_t r = 0; r < 40; ++r)
        for (std::uint32_t c = 0; c < 10; ++c) {
            const std::string input = c % 2 == 0 ? "item " + std::to_string(r % 97) : std::to_string((r * 31 + c * 7) % 100);
            must(engine, "cell.set", Json{{"cell", column_letters(c) + std::to_string(r + 1)}, {"input", input}});
        }
    if (table_and_rule) {
        must(engine, "insert.table", Json::parse(R"({"range":"A1:D8","style":"TableStyleMedium2","name":"Small"})"));
        must(engine, "home.conditionalFormat",
             Json::parse(R"({"range":"F12:H30","rule":{"type":"cellIs","operator":"greaterThan","value":"50","preset":"lightRedFill"}})"));
    }
    const Workbook& wb = *engine.active_document()->workbook;
    platform::SystemClock clock;
    toolkit::HeadlessWindow window(fonts(), clock, toolkit::HeadlessOptions{1440, 900, 1});
    const toolkit::Rect view{0, 0, 1440, 900};
    const ui::GridLayout layout = ui::grid_metrics_for_zoom(wb.sheet(0), view, 0, 0);
    const auto app = [&](toolkit::Context& ctx) {
        toolkit::Painter painter(ctx, toolkit::LayerId::background(), view);
        CfStatsCache cache;
        ui::paint_cells(painter, layout, wb, 0, cache, 0, 59, 0, 19, ui::GridColors{});
    };
    auto frame = window.run_frame({}, app, false);
    for (auto _ : state) {
        frame = window.run_frame({}, app, false);
        benchmark::DoNotOptimize(frame);
    }
    // The rule's fill shows in the cells over 50 it covers (none without it).
    std::size_t marked = 0;
    if (frame)
        for (const toolkit::Shape& s : frame->output.shapes.shapes)
            if (const auto* r = std::get_if<toolkit::RectShape>(&s)) marked += r->fill == toolkit::Color::rgb(0xFFC7CE);
    if (!frame || (marked > 0) != table_and_rule) {
        std::fprintf(stderr, "the frame is not what it should be: %zu cells marked by the rule\n", marked);
        std::abort();
    }
    state.counters["marked"] = static_cast<double>(marked);
}

void BM_CellsOfAPlainSheet(benchmark::State& state) { run_cells(state, false); }
BENCHMARK(BM_CellsOfAPlainSheet)->Unit(benchmark::kMicrosecond);

void BM_CellsBesideATableAndARule(benchmark::State& state) { run_cells(state, true); }
BENCHMARK(BM_CellsBesideATableAndARule)->Unit(benchmark::kMicrosecond);

}  // namespace
