// A user's session on a long list in a 1,440 x 900 window, each action
// timed as the frames it takes from its input to its painted result:
// open, scroll by wheel and by PageDown to the end and back, Ctrl+End and
// Ctrl+Home, select a whole column, type a number its dependants use,
// fill a formula down, filter a column by a value and clear it, hide and
// show rows by hand and by a height of 0, find a text near the end, find a
// frequent text and find it again, sort by a column and undo it, sort by two
// columns and undo it, zoom, widen a column, switch sheets and save a copy.
// Each counter is the slowest frame of its
// action in ms (`<action>_ms`); the goal for every one that does not
// change the whole list is at most 100 ms (Release), and none that shows
// or changes only what is in view grows with the list.
//
// The list is the file KG_LIST_BOOK names when set (the 200,000-row
// list-200k.xlsx of scripts/gen-hostile-books.py), else a list of the same
// shape made here with KG_LIST_ROWS rows (20,000 by default): on sheet
// "List" A a number, B a small number, C a key text, D a date, E =A*B,
// F =VLOOKUP(C,Keys!A:B,2,FALSE) and G1:G<rows/100> =SUMIFS(A:A,C:C,C1);
// sheet "Keys" each key and its rate. BM_ListFind and BM_ListReplace run
// Find and Replace on the same list through the engine alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/commands/open_workbook.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"
#include "components/model/workbook/sheet_access.h"
#include "formats/opc/zip.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"

namespace {

using namespace kg;
using namespace kg::sheet;

const std::string kNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

std::string list_package(std::uint32_t rows) {
    constexpr std::uint32_t kKeys = 997;
    const std::uint32_t sums = std::max<std::uint32_t>(2, rows / 100);
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    std::string shared = "<sst " + kNs + ">";
    for (std::uint32_t k = 0; k < kKeys; ++k) shared += "<si><t>Item " + std::to_string(k) + "</t></si>";
    shared += "</sst>";
    std::string list = "<worksheet " + kNs + "><sheetData>";
    for (std::uint32_t r = 1; r <= rows; ++r) {
        const std::string n = std::to_string(r);
        char b[32];
        std::snprintf(b, sizeof b, "%g", static_cast<double>((r * 31) % 101) / 4);
        list += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n + "\"><v>" + b +
                "</v></c><c r=\"C" + n + "\" t=\"s\"><v>" + std::to_string(r % kKeys) + "</v></c><c r=\"D" + n +
                "\" s=\"1\"><v>" + std::to_string(40000 + r % 3650) + "</v></c>";
        if (r == 1)
            list += "<c r=\"E1\"><f t=\"shared\" ref=\"E1:E" + std::to_string(rows) +
                    "\" si=\"0\">A1*B1</f></c><c r=\"F1\"><f t=\"shared\" ref=\"F1:F" + std::to_string(rows) +
                    "\" si=\"1\">VLOOKUP(C1,Keys!A:B,2,FALSE)</f></c><c r=\"G1\"><f t=\"shared\" ref=\"G1:G" +
                    std::to_string(sums) + "\" si=\"2\">SUMIFS(A:A,C:C,C1)</f></c>";
        else
            list += "<c r=\"E" + n + "\"><f t=\"shared\" si=\"0\"/></c><c r=\"F" + n + "\"><f t=\"shared\" si=\"1\"/></c>" +
                    (r <= sums ? "<c r=\"G" + n + "\"><f t=\"shared\" si=\"2\"/></c>" : std::string());
        list += "</row>";
    }
    list += "</sheetData></worksheet>";
    std::string keys = "<worksheet " + kNs + "><sheetData>";
    for (std::uint32_t k = 0; k < kKeys; ++k) {
        const std::string n = std::to_string(k + 1);
        char b[32];
        std::snprintf(b, sizeof b, "%g", static_cast<double>(k % 50) / 100);
        keys += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>" + std::to_string(k) + "</v></c><c r=\"B" + n +
                "\"><v>" + b + "</v></c></row>";
    }
    keys += "</sheetData></worksheet>";
    std::vector<formats::opc::ZipEntry> entries;
    entries.push_back({"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                      "<Relationship Id=\"rId1\" Type=\"" + rel +
                                          "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
    entries.push_back({"xl/workbook.xml", "<workbook " + kNs +
                                              "><sheets><sheet name=\"List\" sheetId=\"1\" r:id=\"rId1\"/>"
                                              "<sheet name=\"Keys\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>"});
    entries.push_back({"xl/_rels/workbook.xml.rels",
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                       "<Relationship Id=\"rId2\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet2.xml\"/>"
                       "<Relationship Id=\"rId3\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/>"
                       "<Relationship Id=\"rId4\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
                       "</Relationships>"});
    entries.push_back({"xl/styles.xml", "<styleSheet " + kNs +
                                            "><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                                            "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
                                            "<borders count=\"1\"><border/></borders><cellXfs count=\"2\"><xf/>"
                                            "<xf numFmtId=\"14\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>"});
    entries.push_back({"xl/sharedStrings.xml", std::move(shared)});
    entries.push_back({"xl/worksheets/sheet1.xml", std::move(list)});
    entries.push_back({"xl/worksheets/sheet2.xml", std::move(keys)});
    auto zipped = formats::opc::write_zip(entries);
    if (!zipped) std::abort();
    return std::move(*zipped);
}

// The path of the list to open: KG_LIST_BOOK, else one written to a
// temporary file.
std::filesystem::path list_path() {
    if (const char* p = std::getenv("KG_LIST_BOOK"); p && *p) return p;
    const char* r = std::getenv("KG_LIST_ROWS");
    const std::uint32_t rows = r && *r ? static_cast<std::uint32_t>(std::strtoul(r, nullptr, 10)) : 20'000;
    const auto path = std::filesystem::temp_directory_path() / ("kg-list-session-" + std::to_string(rows) + ".xlsx");
    std::ofstream(path, std::ios::binary) << list_package(rows);
    return path;
}

toolkit::KeyEvent key(toolkit::Key k, bool pressed, bool ctrl = false, bool shift = false) {
    toolkit::Modifiers m;
    m.ctrl = m.command = ctrl;
    m.shift = shift;
    return toolkit::KeyEvent{k, std::nullopt, pressed, false, m};
}

std::vector<toolkit::Event> stroke(toolkit::Key k, bool ctrl = false, bool shift = false) {
    return {key(k, true, ctrl, shift), key(k, false, ctrl, shift)};
}

struct Session {
    platform::SystemClock clock;
    toolkit::HeadlessWindow window;
    ui::SpreadsheetUi ui;
    std::function<void(toolkit::Context&)> app;
    benchmark::State& state;

    Session(std::shared_ptr<toolkit::FontSet> fonts, benchmark::State& s)
        : window(std::move(fonts), clock, toolkit::HeadlessOptions{1440, 900, 1}),
          ui(ui::new_spreadsheet_ui(window_engine(), ui::UiHostCallbacks{})),
          state(s) {
        ui.ui_state.animations = false;
        ui.first_screen_opens = true;
        app = [this](toolkit::Context& ctx) {
            ui::update_spreadsheet_ui(ui, ctx);
            ui::show_spreadsheet_ui(ui, ctx);
        };
    }
    static Engine window_engine() {
        Engine engine(all_commands());
        engine.recalc_opens_on_worker = true;
        return engine;
    }

    double frame(std::vector<toolkit::Event> events = {}) {
        const auto t0 = std::chrono::steady_clock::now();
        auto f = window.run_frame(std::move(events), app);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!f || f->image.width != 1440) {
            std::fprintf(stderr, "no painted frame\n");
            std::abort();
        }
        return ms;
    }
    // The input's frame and the two after it (what it set going shows
    // there); the slowest of them.
    double act(std::vector<toolkit::Event> events) {
        double worst = frame(std::move(events));
        for (int i = 0; i < 2; ++i) worst = std::max(worst, frame());
        return worst;
    }
    // A command given as a button gives it, timed with its frames.
    double command(const char* id, Json args) {
        const auto t0 = std::chrono::steady_clock::now();
        if (auto r = ui::run_ui_command_result(ui, id, std::move(args)); !r) {
            std::fprintf(stderr, "%s: %s\n", id, r.error().c_str());
            std::abort();
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        return ms + act({});
    }
    void note(const std::string& name, double ms) {
        auto& c = state.counters[name + "_ms"];
        c = std::max(static_cast<double>(c), ms);
    }
    // The number in the list's cell (row and column from 0); NaN for none.
    double number(std::uint32_t row, std::uint32_t col) {
        const Value v = cell_value_at(ui.engine.active_document()->workbook->sheet(0), row, col);
        return v.is_number() ? v.as_number() : std::nan("");
    }
    // The shown text of the list's cell.
    std::string text(std::uint32_t row, std::uint32_t col) {
        return value_display_text(cell_value_at(ui.engine.active_document()->workbook->sheet(0), row, col));
    }
    std::uint32_t active_row() { return ui.engine.active_document()->selection.active_cell.row; }
};

std::shared_ptr<toolkit::FontSet> fonts() {
    auto set = toolkit::FontSet::create(toolkit::installed_font_families());
    if (!set) std::abort();
    return *set;
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "the session went wrong: %s\n", what);
        std::abort();
    }
}

void BM_ListSession(benchmark::State& state) {
    const std::filesystem::path path = list_path();
    const std::filesystem::path saved = std::filesystem::temp_directory_path() / "kg-list-session-saved.xlsx";
    for (auto _ : state) {
        Session s(fonts(), state);
        for (int i = 0; i < 4; ++i) (void)s.frame();
        // Open: the frame that starts it, then each frame until the whole
        // read and its recalculation have ended.
        {
            const auto t0 = std::chrono::steady_clock::now();
            ui::open_workbook_path(s.ui, path.string());
            s.note("open_first_frame", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() +
                                           s.frame());
            double worst = 0;
            while (s.ui.engine.open_recalc_pending() || s.ui.engine.active_document()->reading_whole())
                worst = std::max(worst, s.frame());
            worst = std::max(worst, s.act({}));
            s.note("open_after_read_frame", worst);
            s.note("open_whole", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        const auto used = sheet_used_range(s.ui.engine.active_document()->workbook->sheet(0));
        check(used.has_value(), "the list is read");
        const std::uint32_t rows = used->end.row + 1;
        state.counters["rows"] = rows;
        for (int i = 0; i < 20; ++i) s.note("wheel_down", s.act({toolkit::PointerMoved{{700, 450}}, toolkit::WheelEvent{{0, -360}, {}}}));
        for (int i = 0; i < 20; ++i) s.note("wheel_up", s.act({toolkit::PointerMoved{{700, 450}}, toolkit::WheelEvent{{0, 360}, {}}}));
        // PageDown to the end would be thousands of frames: the first ones,
        // then from near the end to the last row and back up a few.
        for (int i = 0; i < 10; ++i) s.note("page_down", s.act(stroke(toolkit::Key::PageDown)));
        (void)s.command("selection.set", Json{{"cell", std::string("A").append(std::to_string(rows - 200))}});
        for (int i = 0; i < 10; ++i) s.note("page_down", s.act(stroke(toolkit::Key::PageDown)));
        for (int i = 0; i < 10; ++i) s.note("page_up", s.act(stroke(toolkit::Key::PageUp)));
        s.note("ctrl_end", s.act(stroke(toolkit::Key::End, true)));
        check(s.active_row() + 1 == rows, "Ctrl+End reaches the last row");
        s.note("ctrl_home", s.act(stroke(toolkit::Key::Home, true)));
        check(s.active_row() == 0, "Ctrl+Home reaches A1");
        // The whole column A: its sum in the status bar.
        s.note("select_column", s.act(stroke(toolkit::Key::Space, true)));
        (void)s.command("selection.set", Json{{"cell", "A2"}});
        // A number in A2: E2 and every SUMIFS over column A follow.
        s.note("type_cell", s.act({toolkit::TextEvent{"7"}}));
        s.note("type_cell_enter", s.act(stroke(toolkit::Key::Enter)));
        check(s.number(1, 4) == 7 * s.number(1, 1), "E2 follows A2");
        // A formula in H1 filled down the list.
        (void)s.command("cell.set", Json{{"cell", "H1"}, {"input", "=A1+1"}});
        (void)s.command("selection.set", Json{{"range", "H1:H" + std::to_string(rows)}});
        s.note("fill_down", s.act(stroke(toolkit::Key::D, true)));
        (void)s.command("selection.set", Json{{"cell", "C1"}});
        s.note("filter_on", s.command("data.filter", Json::object()));
        s.note("filter_by_value", s.command("data.filterBy", Json{{"column", "C"}, {"values", Json::array({"Item 5"})}}));
        s.note("filter_clear", s.command("data.clearFilter", Json::object()));
        s.note("filter_off", s.command("data.filter", Json::object()));
        // Rows hidden and shown by hand, and hidden by a height of 0.
        s.note("hide_rows", s.command("home.hideRows", Json{{"rows", "10:20"}}));
        s.note("unhide_rows", s.command("home.unhideRows", Json{{"rows", "10:20"}}));
        s.note("row_height_zero", s.command("home.rowHeight", Json{{"rows", "30:40"}, {"height", 0}}));
        s.note("row_height_back", s.command("home.rowHeight", Json{{"rows", "30:40"}, {"height", 20}}));
        {
            const Sheet& list = s.ui.engine.active_document()->workbook->sheet(0);
            check(!list.rows.at(9).hidden && !list.rows.at(29).hidden, "the rows are shown again");
        }
        (void)s.command("selection.set", Json{{"cell", "A1"}});
        const std::string near_end = std::to_string(rows - 9);
        (void)s.command("cell.set", Json{{"cell", std::string("I").append(near_end)}, {"input", "needle"}});
        (void)s.command("selection.set", Json{{"cell", "A1"}});
        s.note("find_near_end", s.command("edit.find", Json{{"what", "needle"}}));
        check(s.active_row() + 10 == rows, "the find lands near the end");
        // A text in about one row in 90, found and found again: the press
        // after the first looks only as far as the next match.
        (void)s.command("selection.set", Json{{"cell", "C" + std::to_string(rows / 2)}});
        s.note("find_dense", s.command("edit.find", Json{{"what", "item 5"}}));
        const std::uint32_t found_at = s.active_row();
        s.note("find_dense_again", s.command("edit.find", Json{{"what", "item 5"}}));
        check(s.active_row() > found_at && s.active_row() < found_at + 1000, "the next match is near");
        (void)s.command("selection.set", Json{{"cell", "B1"}});
        s.note("sort", s.command("data.sort", Json{{"keys", Json::array({Json{{"column", "B"}, {"order", "asc"}}})}}));
        s.note("sort_undo", s.command("edit.undo", Json::object()));
        check(s.number(2, 0) == 3, "the undone sort restores the order");
        // Two keys: the key text, then the small number descending within it.
        s.note("sort_two_keys", s.command("data.sort", Json{{"keys", Json::array({Json{{"column", "C"}, {"order", "asc"}},
                                                                                 Json{{"column", "B"}, {"order", "desc"}}})}}));
        check(s.text(0, 2) == "Item 0" && s.text(1, 2) == "Item 0" && s.number(0, 1) >= s.number(1, 1),
              "the two keys order the rows");
        check(s.number(0, 4) == s.number(0, 0) * s.number(0, 1), "a moved formula reads its own row");
        s.note("sort_two_keys_undo", s.command("edit.undo", Json::object()));
        check(s.number(2, 0) == 3, "the undone sort restores the order");
        s.note("zoom", s.command("view.zoom", Json{{"percent", 75}}));
        s.note("zoom_back", s.command("view.zoom", Json{{"percent", 100}}));
        s.note("column_width", s.command("home.columnWidth", Json{{"cols", "C:C"}, {"width", 120}}));
        s.note("sheet_switch", s.act(stroke(toolkit::Key::PageDown, true)));
        s.note("sheet_switch_back", s.act(stroke(toolkit::Key::PageUp, true)));
        check(s.ui.engine.active_document()->workbook->active_sheet == 0, "back on the list");
        s.note("save_as", s.command("file.saveAs", Json{{"path", saved.string()}}));
        check(std::filesystem::file_size(saved) > 1000, "the copy is saved");
    }
    std::filesystem::remove(saved);
}
BENCHMARK(BM_ListSession)->Unit(benchmark::kMillisecond)->Iterations(1);

// The list opened and recalculated, and "needle" typed in column I nine
// rows above its end: the list's row count and the needle's cell.
std::pair<std::uint32_t, std::string> open_list_with_needle(Engine& engine, const std::filesystem::path& path) {
    check(execute_command(engine, "file.open", Json{{"path", path.string()}}).ok(), "the list opens");
    engine.settle_open_recalcs(true);
    const auto used = sheet_used_range(engine.active_document()->workbook->sheet(0));
    check(used.has_value(), "the list is read");
    const std::uint32_t rows = used->end.row + 1;
    std::string needle_cell = "I" + std::to_string(rows - 9);
    check(execute_command(engine, "cell.set", Json{{"cell", needle_cell}, {"input", "needle"}}).ok(),
          "the needle is set");
    return {rows, std::move(needle_cell)};
}

// Find on the same list through the engine alone, each counter the
// slowest time of one command in ms. The first Find Next of a search counts
// every match of its scope (its answer holds the count); pressed again on
// the same book it takes that count and looks only as far as the next
// match. `find_next_near_end`: from A1 to a text nine rows from the end,
// first press; `_again`: the same from A1 once more; `find_next_dense`:
// "item 5" (about one row in 90) from the middle, first press, and
// `_again`: the press after it, to the next match; `find_next_wrap_again`:
// from the last row round to the text near the end; `find_next_by_columns`
// and `_again`: the same by columns; `find_all_dense`: every "item 5".
// Every answer is checked.
void BM_ListFind(benchmark::State& state) {
    Engine engine(all_commands());
    const auto opened = open_list_with_needle(engine, list_path());
    const std::uint32_t rows = opened.first;
    const std::string& needle_cell = opened.second;
    state.counters["rows"] = rows;
    const auto timed = [&](const char* name, const Json& args, const std::string& cell) {
        const auto t0 = std::chrono::steady_clock::now();
        const CmdResult r = execute_command(engine, "edit.find", args);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        check(r.ok(), name);
        if (!cell.empty()) check((*r)["cell"] == cell, name);
        auto& c = state.counters[std::string(name) + "_ms"];
        c = std::max(static_cast<double>(c), ms);
        return *r;
    };
    const auto select = [&](const std::string& cell) {
        check(execute_command(engine, "selection.set", Json{{"cell", cell}}).ok(), "select");
    };
    const Json needle{{"what", "needle"}};
    const Json needle_by_columns{{"what", "needle"}, {"byColumns", true}};
    const Json dense{{"what", "item 5"}};
    for (auto _ : state) {
        select("A1");
        (void)timed("find_next_near_end", needle, needle_cell);
        select("A1");
        (void)timed("find_next_near_end_again", needle, needle_cell);
        select("A" + std::to_string(rows));
        (void)timed("find_next_wrap_again", needle, needle_cell);
        select("C" + std::to_string(rows / 2));
        const Json first = timed("find_next_dense", dense, "");
        const Json next = timed("find_next_dense_again", dense, "");
        check(next["count"] == first["count"] && next["cell"] != first["cell"], "the next dense match");
        select("A1");
        (void)timed("find_next_by_columns", needle_by_columns, needle_cell);
        select("A1");
        (void)timed("find_next_by_columns_again", needle_by_columns, needle_cell);
        const Json all = timed("find_all_dense", Json{{"what", "item 5"}, {"all", true}}, "");
        check(all["count"] == first["count"], "find all lists the dense matches");
    }
}
BENCHMARK(BM_ListFind)->Unit(benchmark::kMillisecond)->Iterations(3);

// edit.replace over the list through the engine alone, each round on the
// list opened afresh (untimed), so every round's first replace reads each
// shared formula's text for the first time: one cell near the end
// rewritten ("needle"), the same again with the texts read ("pin" back),
// and a key text of about one row in nine ("Item 5") in every row it is in.
void BM_ListReplace(benchmark::State& state) {
    const std::filesystem::path path = list_path();
    for (auto _ : state) {
        state.PauseTiming();
        Engine engine(all_commands());
        const auto opened = open_list_with_needle(engine, path);
        const std::uint32_t rows = opened.first;
        const std::string& needle_cell = opened.second;
        state.counters["rows"] = rows;
        state.ResumeTiming();
        const auto timed = [&](const char* name, const Json& args) {
            const auto t0 = std::chrono::steady_clock::now();
            const CmdResult r = execute_command(engine, "edit.replace", args);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            check(r.ok(), name);
            auto& c = state.counters[std::string(name) + "_ms"];
            c = std::max(static_cast<double>(c), ms);
            return (*r)["replaced"].get<std::uint64_t>();
        };
        const auto cell_text = [&](const std::string& a1) {
            const CellRef at = *parse_cell_ref(a1);
            return value_display_text(cell_value_at(engine.active_document()->workbook->sheet(0), at.row, at.col));
        };
        check(timed("replace_one_first", Json{{"what", "needle"}, {"with", "pin"}}) == 1, "one needle replaced");
        check(cell_text(needle_cell) == "pin", "the needle is a pin");
        check(timed("replace_one_again", Json{{"what", "pin"}, {"with", "needle"}}) == 1, "the pin put back");
        const std::uint64_t dense = timed("replace_dense", Json{{"what", "Item 5"}, {"with", "Thing 5"}});
        check(dense > rows / 20 && cell_text("C5") == "Thing 5", "the dense key texts replaced");
    }
}
BENCHMARK(BM_ListReplace)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
