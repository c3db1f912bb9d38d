// Saving books that are large in one dimension at a time, to catch a step
// of the save whose cost grows faster than its input: many sheets (each
// with a note, a link, a picture and a table, so each has its own
// relationships), many distinct cell formats, many shared strings, many
// defined names, and on one sheet many links (as many as a read keeps),
// pictures, notes, tables, conditional formats and validations, many cell
// texts formatted in parts, and one text of many runs (as long as a cell
// text may be). Each book is saved at half size and at full size: the
// times should grow about two-fold between them.
// Each benchmark checks what it saved by reading it back once.
// `--write DIR` writes each full-size book's package to DIR/NAME.xlsx
// instead (to compare the bytes of a save before and after a change).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "components/engine/io/workbook_json.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/model/workbook/cell.h"
#include "components/model/workbook/comments_links.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/tables_filters.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {
namespace {

// A 1 x 1 PNG.
constexpr std::uint8_t kPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4,
    0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
    0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
    0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

void set_text(Sheet& s, std::uint32_t r, std::uint32_t c, std::string text) {
    Cell cell;
    cell.value = Value::text(std::move(text));
    s.cells.set(r, c, std::move(cell));
}

// A 16 x 16 picture at `cell`; `tag`'s two bytes past the PNG's end make
// each picture's file its own.
Image png_picture(std::uint32_t id, CellRef cell, std::uint32_t tag) {
    Image image;
    image.id = id;
    image.anchor.cell = cell;
    image.anchor.width = 16;
    image.anchor.height = 16;
    image.data.assign(std::begin(kPng), std::end(kPng));
    image.data.push_back(static_cast<std::uint8_t>(tag));
    image.data.push_back(static_cast<std::uint8_t>(tag >> 8));
    image.mime = "image/png";
    return image;
}

// `n` sheets, each with two header cells over a row of data, a note, a link
// to a web page, a picture and a table over its cells.
Workbook many_sheets(std::uint32_t n) {
    Workbook wb = new_workbook();
    for (std::uint32_t i = 0; i < n; ++i) {
        if (i > 0) wb.push_sheet(new_sheet("S" + std::to_string(i + 1)));
        Sheet& s = *wb.sheet_mut(i);
        set_text(s, 0, 0, "Name");
        set_text(s, 0, 1, "Size");
        set_text(s, 1, 0, "row " + std::to_string(i));
        Cell size;
        size.value = Value::number(i);
        s.cells.set(1, 1, std::move(size));
        Comment note;
        note.author = "Ann";
        note.text = "note " + std::to_string(i);
        s.comments[CellRef{1, 0}] = std::move(note);
        s.hyperlinks[CellRef{1, 1}] = Hyperlink{"https://example.com/" + std::to_string(i), {}, true};
        s.images.push_back(png_picture(1, CellRef{3, 3}, 0));
        Table t;
        t.id = i + 1;
        t.name = "T" + std::to_string(i + 1);
        t.range = RangeRef{CellRef{0, 0}, CellRef{1, 1}};
        t.columns.resize(2);
        t.columns[0].name = "Name";
        t.columns[1].name = "Size";
        s.tables.push_back(std::move(t));
    }
    return wb;
}

// One sheet of `n` cells, each in its own cell format.
Workbook many_styles(std::uint32_t n) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t i = 0; i < n; ++i) {
        Style style = default_style();
        style.num_fmt = make_format_code("0." + std::string(1 + i % 6, '0') + "\" u" + std::to_string(i / 6) + "\"");
        style.font.bold = i % 2 == 0;
        Cell cell;
        cell.value = Value::number(i);
        cell.style = wb.styles.intern(style);
        s.cells.set(i / 10, i % 10, std::move(cell));
    }
    return wb;
}

// One sheet of `n` distinct texts.
Workbook many_strings(std::uint32_t n) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t i = 0; i < n; ++i) set_text(s, i / 10, i % 10, "text " + std::to_string(i));
    return wb;
}

// `n` defined names, each over a cell of the first sheet.
Workbook many_names(std::uint32_t n) {
    Workbook wb = new_workbook();
    for (std::uint32_t i = 0; i < n; ++i)
        wb.names.push_back(DefinedName{"Name" + std::to_string(i), {}, "Sheet1!$A$" + std::to_string(i + 1), {}, false});
    return wb;
}

// One sheet of `n` links to web pages.
Workbook many_links(std::uint32_t n) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < n; ++r) {
        set_text(s, r, 0, "page " + std::to_string(r));
        s.hyperlinks[CellRef{r, 0}] = Hyperlink{"https://example.com/" + std::to_string(r), {}, true};
    }
    return wb;
}

// One sheet of `n` pictures (one picture file each).
Workbook many_pictures(std::uint32_t n) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t i = 0; i < n; ++i) s.images.push_back(png_picture(i + 1, CellRef{i, i % 20}, i));
    return wb;
}

// One sheet of `n` notes.
Workbook many_notes(std::uint32_t n) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < n; ++r) {
        Comment note;
        note.author = "Author " + std::to_string(r % 50);
        note.text = "note " + std::to_string(r);
        s.comments[CellRef{r, 0}] = std::move(note);
    }
    return wb;
}

// One sheet of `n` tables of one column over two rows each.
Workbook many_tables(std::uint32_t n) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t row = (i / 100) * 3, col = i % 100;
        set_text(s, row, col, "H" + std::to_string(i));
        Table t;
        t.id = i + 1;
        t.name = "T" + std::to_string(i + 1);
        t.range = RangeRef{CellRef{row, col}, CellRef{row + 1, col}};
        t.columns.resize(1);
        t.columns[0].name = "H" + std::to_string(i);
        s.tables.push_back(std::move(t));
    }
    return wb;
}

// One sheet of `n` conditional formats and `n` validations, one cell each.
Workbook many_rules(std::uint32_t n) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < n; ++r) {
        CondFormat cf;
        cf.ranges = {RangeRef::cell(CellRef{r, 0})};
        cf.rule.kind = CfRuleKind::CellIs;
        cf.rule.op = CfOperator::Between;
        cf.rule.a = std::to_string(r);
        cf.rule.b = std::to_string(r + 10);
        cf.rule.style = default_style();
        cf.rule.style.font.bold = r % 2 == 0;
        cf.priority = r + 1;
        s.cond_formats.push_back(std::move(cf));
        Validation v;
        v.ranges = {RangeRef::cell(CellRef{r, 1})};
        v.kind = ValidationKind::Whole;
        v.f1 = "0";
        v.f2 = std::to_string(r + 1);
        s.validations.push_back(std::move(v));
    }
    return wb;
}

// One sheet of `n` distinct cell texts, each formatted in three runs.
Workbook many_formatted_texts(std::uint32_t n) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    auto runs = std::make_shared<FormattedTexts>();
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::string number = std::to_string(i);
        set_text(s, i / 10, i % 10, "bold " + number + " red");
        (*runs)["bold " + number + " red"] = "<r><rPr><b/></rPr><t xml:space=\"preserve\">bold </t></r><r><t>" + number +
                                              "</t></r><r><rPr><color rgb=\"FFFF0000\"/></rPr><t xml:space=\"preserve\"> red</t></r>";
    }
    wb.formatted_texts = std::move(runs);
    return wb;
}

// One cell text formatted in `n` runs, bold and plain in turn.
Workbook long_runs(std::uint32_t n) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    std::string text, markup;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::string word = "w" + std::to_string(i) + " ";
        text += word;
        markup += i % 2 == 0 ? "<r><rPr><b/></rPr><t xml:space=\"preserve\">" : "<r><t xml:space=\"preserve\">";
        markup += word + "</t></r>";
    }
    set_text(s, 0, 0, text);
    auto runs = std::make_shared<FormattedTexts>();
    (*runs)[text] = std::move(markup);
    wb.formatted_texts = std::move(runs);
    return wb;
}

struct Book {
    const char* name;
    std::function<Workbook(std::uint32_t)> make;
    std::uint32_t full;
    // Whether the book read back is the one made at size `n`.
    std::function<bool(const Workbook&, std::uint32_t)> right;
};

const std::vector<Book>& books() {
    static const std::vector<Book> all = {
        {"sheets", many_sheets, 4'000,
         [](const Workbook& wb, std::uint32_t n) {
             const Sheet& last = wb.sheet(n - 1);
             return wb.sheets.size() == n && last.comments.size() == 1 && last.hyperlinks.size() == 1 &&
                    last.images.size() == 1 && last.tables.size() == 1;
         }},
        {"styles", many_styles, 50'000,
         [](const Workbook& wb, std::uint32_t n) { return wb.styles.size() > n; }},
        {"strings", many_strings, 200'000,
         [](const Workbook& wb, std::uint32_t n) { return wb.sheet(0).cells.size() == n; }},
        {"names", many_names, 20'000, [](const Workbook& wb, std::uint32_t n) { return wb.names.size() == n; }},
        {"links", many_links, 10'000,
         [](const Workbook& wb, std::uint32_t n) { return wb.sheet(0).hyperlinks.size() == n; }},
        {"pictures", many_pictures, 20'000,
         [](const Workbook& wb, std::uint32_t n) { return wb.sheet(0).images.size() == n; }},
        {"notes", many_notes, 20'000,
         [](const Workbook& wb, std::uint32_t n) { return wb.sheet(0).comments.size() == n; }},
        {"tables", many_tables, 2'000,
         [](const Workbook& wb, std::uint32_t n) { return wb.sheet(0).tables.size() == n; }},
        {"rules", many_rules, 20'000,
         [](const Workbook& wb, std::uint32_t n) {
             return wb.sheet(0).cond_formats.size() == n && wb.sheet(0).validations.size() == n;
         }},
        {"formatted_texts", many_formatted_texts, 50'000,
         [](const Workbook& wb, std::uint32_t n) { return wb.formatted_texts && wb.formatted_texts->size() == n; }},
        {"long_runs", long_runs, 4'000,
         [](const Workbook& wb, std::uint32_t n) {
             return wb.formatted_texts && wb.formatted_texts->size() == 1 &&
                    wb.formatted_texts->begin()->second.size() > 30 * std::size_t{n};
         }},
    };
    return all;
}

void save_xlsx(benchmark::State& state, const Book& book) {
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const Workbook wb = book.make(n);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto saved = io::write_xlsx_workbook(wb);
        if (!saved) {
            state.SkipWithError("the save failed");
            return;
        }
        bytes = saved->size();
        benchmark::DoNotOptimize(saved);
    }
    auto saved = io::write_xlsx_workbook(wb);
    if (!saved) return;
    auto read = io::read_xlsx_workbook(*saved);
    if (!read || !book.right(read->workbook, n)) state.SkipWithError("read back the wrong book");
    state.counters["package_mb"] = static_cast<double>(bytes) / (1 << 20);
}

void save_json(benchmark::State& state, const Book& book) {
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const Workbook wb = book.make(n);
    for (auto _ : state) {
        auto saved = io::write_workbook_json(wb);
        if (!saved || saved->empty()) {
            state.SkipWithError("the save failed");
            return;
        }
        benchmark::DoNotOptimize(saved);
    }
}

int write_books(const char* dir) {
    for (const Book& book : books()) {
        auto saved = io::write_xlsx_workbook(book.make(book.full));
        if (!saved) return 1;
        std::ofstream out(std::string(dir) + "/" + book.name + ".xlsx", std::ios::binary);
        out << *saved;
        if (!out) return 1;
    }
    return 0;
}

}  // namespace
}  // namespace kg::sheet

int main(int argc, char** argv) {
    using namespace kg::sheet;
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) return write_books(argv[2]);
    for (const Book& book : books()) {
        const auto half = static_cast<std::int64_t>(book.full / 2);
        const auto full = static_cast<std::int64_t>(book.full);
        benchmark::RegisterBenchmark((std::string("BM_SaveXlsx/") + book.name).c_str(),
                                     [&book](benchmark::State& s) { save_xlsx(s, book); })
            ->Arg(half)->Arg(full)->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark((std::string("BM_SaveJson/") + book.name).c_str(),
                                     [&book](benchmark::State& s) { save_json(s, book); })
            ->Arg(half)->Arg(full)->Unit(benchmark::kMillisecond)->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
