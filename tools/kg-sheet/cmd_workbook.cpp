// kg-sheet calc BOOK.json [--out FILE]: reads a native JSON workbook,
// recalculates every formula cell and writes the workbook to FILE (which may
// be BOOK.json itself; the old file is replaced only once the new one is
// complete), or, without --out, prints the cells whose value changed.
//
// kg-sheet cells BOOK.json SHEET!RANGE: the stored values of a range, as
// saved, with the text each cell shows under its number format.
//
// kg-sheet new BOOK.(json|xlsx) [--sheets N]: a new workbook of empty sheets.
//
// kg-sheet convert IN OUT [--password PASSWORD]: reads a workbook (a
// password-protected one with its password) and writes it in the format of
// OUT's extension (.json, .xlsx/.xlsm/.xltx/.xltm, or the active sheet as
// .csv, .tsv or .html), never with a password, calculated as an opened
// workbook is.
//
// Every command shows the read's warnings (a "warning" line each on stderr
// and a "warnings" member of its JSON output). A workbook read with warnings
// lost content, so calc and convert refuse to write it over the file it was
// read from unless --repair is given.
//
// Every command reads any workbook file the spreadsheet opens: by content
// first (packages), then by extension (JSON, delimited text).
//
// A damaged file fails with the reader's message and its line and column, and
// nothing is written.
#include <filesystem>
#include <optional>
#include <string>

#include "base/ascii_text.h"
#include "tools/cli/cli.h"
#include "components/core/cell_ref.h"
#include "components/engine/io/workbook_file.h"
#include "components/model/workbook/sheet_access.h"
#include "components/numfmt/format_render.h"
#include "tools/kg-sheet/read_book.h"
#include "tools/kg-sheet/value_json.h"
#include "tools/kg-sheet/workbook_calc.h"
#include "tools/kg-sheet/written_files.h"

namespace kg::cli {
namespace {

using namespace kg::sheet;

Json cell_json(const Workbook& wb, std::uint32_t sheet, CellRef at, const Value& v) {
    const Sheet& s = wb.sheet(sheet);
    const Style& style = wb.styles.get(effective_style_id(s, at.row, at.col));
    const FormattedText shown =
        format_value(v, *compile_number_format_cached(style.number_format()), wb.date_system);
    return Json{{"cell", cell_ref_to_a1(at)},
                {"kind", value_kind_name(v)},
                {"value", value_payload_json(v)},
                {"display", shown.text}};
}

int cmd_calc(Args args) {
    std::string book, out;
    bool repair = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out") {
            if (i + 1 >= args.size()) return usage_error("--out needs a file");
            out = args[++i];
        } else if (args[i] == "--repair") {
            repair = true;
        } else if (book.empty()) {
            book = args[i];
        } else {
            return usage_error("unexpected argument '" + args[i] + "'");
        }
    }
    if (book.empty()) return usage_error("calc needs a workbook file");
    if (!out.empty())
        if (auto allowed = check_output(out, binary_book(book) ? OutputKind::binary : OutputKind::text); !allowed)
            return fail(allowed.error());
    auto read = read_book(book);
    if (!read.ok()) return fail(read.error());
    Workbook* wb = &read->workbook;
    const std::vector<SheetCell> changed = recalculate_workbook_changed(*wb);
    if (!out.empty()) {
        if (auto allowed = check_save_over_read(book, read->warnings, out, repair); !allowed.ok())
            return fail(allowed.error());
        // "-": the workbook, in its own format, is the output.
        auto saved = save_book(*wb, out, book);
        if (!saved.ok()) return fail(saved.error());
        Json output{{"written", out}, {"changed", changed.size()}};
        add_warnings(output, read->warnings);
        return print_json(output, report_stream(out));
    }
    Json list = Json::array();
    for (const SheetCell& c : changed) {
        Json j = cell_json(*wb, c.sheet, c.cell, wb->sheet(c.sheet).cells.get(c.cell.row, c.cell.col)->value);
        j["sheet"] = wb->sheet(c.sheet).name;
        list.push_back(std::move(j));
    }
    Json output{{"changed", std::move(list)}};
    add_warnings(output, read->warnings);
    return print_json(output);
}

// "Sheet1!A1:B3", "'My sheet'!B2" (a doubled apostrophe inside quotes is one).
bool split_sheet_range(const std::string& text, std::string& sheet, RangeRef& range) {
    const std::size_t bang = text.rfind('!');
    if (bang == std::string::npos || bang == 0) return false;
    std::string name = text.substr(0, bang);
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
        std::string unquoted;
        for (std::size_t i = 1; i + 1 < name.size(); ++i) {
            unquoted.push_back(name[i]);
            if (name[i] == '\'' && name[i + 1] == '\'') ++i;
        }
        name = unquoted;
    }
    auto r = parse_range_ref(text.substr(bang + 1));
    if (!r) return false;
    sheet = name;
    range = *r;
    return true;
}

int cmd_cells(Args args) {
    if (args.size() != 2) return usage_error("cells takes BOOK.json [SHEET!]RANGE");
    std::string sheet_name;
    RangeRef range;
    // A range without a sheet is one of the active sheet.
    const bool active = args[1].find('!') == std::string::npos;
    if (active) {
        auto r = parse_range_ref(args[1]);
        if (!r) return usage_error("'" + args[1] + "' is not a range such as A1:C5 or Sheet1!A1:C5");
        range = *r;
    } else if (!split_sheet_range(args[1], sheet_name, range)) {
        return usage_error("'" + args[1] + "' is not a range such as A1:C5 or Sheet1!A1:C5");
    }
    auto read = read_book(args[0]);
    if (!read.ok()) return fail(read.error());
    Workbook* wb = &read->workbook;
    if (wb->sheet_count() == 0) return fail(Error{"no_such_sheet", "the workbook has no sheets"});
    const auto sheet = active ? std::optional<std::size_t>(std::min<std::size_t>(wb->active_sheet, wb->sheet_count() - 1))
                              : sheet_index_by_name(*wb, sheet_name);
    if (!sheet) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < wb->sheet_count(); ++i) names.push_back(wb->sheet(i).name);
        return fail(Error{"no_such_sheet", "no sheet named `" + sheet_name + "`" + nearest_note(names, sheet_name)});
    }
    // Values as saved: formula results are those of the last calculation,
    // a dynamic array's spilled cells (as a package caches them) included.
    const Sheet& s = wb->sheet(*sheet);
    std::map<CellRef, Value> found;
    s.cells.for_each_in_range(range, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
        found[CellRef{r, c}] = cell.value;
    });
    for (auto it = s.spilled.lower_bound(range.start); it != s.spilled.end() && it->first.row <= range.end.row; ++it) {
        if (!range.contains(it->first)) continue;
        const auto [at, fresh] = found.try_emplace(it->first, it->second);
        if (!fresh && at->second.is_empty()) at->second = it->second;
    }
    Json list = Json::array();
    for (const auto& [at, v] : found) list.push_back(cell_json(*wb, static_cast<std::uint32_t>(*sheet), at, v));
    Json output{{"sheet", s.name}, {"range", range_ref_to_a1(range)}, {"cells", std::move(list)}};
    add_warnings(output, read->warnings);
    return print_json(output);
}

// A new workbook of N empty sheets ("Sheet1" .. "SheetN", the first active)
// in the format of the file's extension. An existing file is never replaced.
int cmd_new(Args args) {
    auto split = split_option(args, "--sheets");
    if (!split) return usage_error(split.error().message);
    if (split->operands.size() != 1) return usage_error("new takes BOOK.json or BOOK.xlsx [--sheets N]");
    std::size_t count = 1;
    if (split->value) {
        const std::string& n = *split->value;
        const auto parsed = n.empty() || n.size() > 3 || n.find_first_not_of("0123456789") != std::string::npos
                                ? 0
                                : std::stoul(n);
        if (parsed < 1 || parsed > 255) return usage_error("--sheets takes a count from 1 to 255");
        count = parsed;
    }
    const std::string& path = split->operands[0];
    const std::string ext = kg::ascii_lower(std::filesystem::path(path).extension().string());
    if (ext != ".json" && ext != ".xlsx") return usage_error("new makes a .json or .xlsx workbook");
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        return fail(Error{"exists", "'" + path + "' exists; a new workbook does not replace a file"});
    Workbook wb = new_workbook();
    for (std::size_t i = 2; i <= count; ++i) wb.push_sheet(new_sheet("Sheet" + std::to_string(i)));
    auto saved = io::save_workbook_file(wb, path);
    if (!saved.ok()) return fail(saved.error());
    Json sheets = Json::array();
    for (std::size_t i = 0; i < wb.sheet_count(); ++i) sheets.push_back(wb.sheet(i).name);
    return print_json(Json{{"written", path}, {"sheets", std::move(sheets)}});
}

// The command ends the process: a large workbook is left for the system
// to take back with the rest of its memory, not freed cell by cell (a
// tenth of a 100,000-row convert went to that). Held from a static, so
// that a leak check does not count it.
void keep_until_exit(Workbook&& wb) {
    static Workbook* kept = nullptr;
    delete kept;
    kept = new Workbook(std::move(wb));
}

int cmd_convert(Args args) {
    std::optional<std::string> password, format;
    std::vector<std::string> files;
    bool repair = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--password" && i + 1 < args.size()) password = args[++i];
        else if (args[i] == "--format" && i + 1 < args.size()) format = args[++i];
        else if (args[i] == "--repair") repair = true;
        else files.push_back(args[i]);
    }
    if (files.size() != 2)
        return usage_error("convert takes IN OUT [--format EXT] [--password PASSWORD] [--repair]");
    // Standard output has no extension: --format names the file kind
    // ("xlsx", "csv", ...); a file's own extension holds otherwise.
    std::string format_path = files[1];
    if (is_standard_output(files[1])) {
        if (!format) return usage_error("convert to - (standard output) needs --format EXT, such as --format csv");
        format_path = "-." + *format;
    } else if (format) {
        return usage_error("--format is for the output -; a file's extension names its format");
    }
    if (auto allowed = check_output(files[1], binary_book(format_path) ? OutputKind::binary : OutputKind::text);
        !allowed)
        return fail(allowed.error());
    auto read = read_book(files[0], password);
    if (!read.ok()) return fail(read.error());
    if (auto allowed = check_save_over_read(files[0], read->warnings, files[1], repair); !allowed.ok())
        return fail(allowed.error());
    // Calculated as the spreadsheet calculates a workbook it opens: a JSON
    // workbook keeps no spilled arrays, and a package needs them written
    // out (the anchor's whole range and every spilled value).
    recalculate_workbook(read->workbook);
    auto saved = save_book(read->workbook, files[1], format_path);
    if (!saved.ok()) return fail(saved.error());
    Json output{{"written", files[1]}, {"sheets", read->workbook.sheet_count()}};
    add_warnings(output, read->warnings);
    keep_until_exit(std::move(read->workbook));
    return print_json(output, report_stream(files[1]));
}

}  // namespace
}  // namespace kg::cli

KG_TOOL_COMMAND("calc", "BOOK.json [--out FILE] [--repair]",
                "recalculate a JSON workbook; write it to FILE (- for standard output, the report then on "
                "standard error) or print the changed cells",
                kg::cli::cmd_calc)
KG_TOOL_COMMAND("cells", "BOOK.json [SHEET!]RANGE",
                "values and display texts of a range of a workbook (of the active sheet without SHEET!)",
                kg::cli::cmd_cells)
KG_TOOL_HELP("cells", "examples:\n  kg-sheet cells book.json A1:C3\n  kg-sheet cells book.xlsx \"'My sheet'!B2\"")
KG_TOOL_COMMAND("new", "BOOK.(json|xlsx) [--sheets N]",
                "save a new workbook of N empty sheets (default 1); an existing file is left alone",
                kg::cli::cmd_new)
KG_TOOL_HELP("new", "examples:\n  kg-sheet new book.json\n  kg-sheet new book.xlsx --sheets 3\n"
                    "  kg-sheet exec book.json cell.set '{\"cell\":\"A1\",\"value\":42}'")
KG_TOOL_COMMAND("convert", "IN OUT [--format EXT] [--password PASSWORD] [--repair]",
                "convert a workbook between file formats (by extension); .csv, .tsv, .xlsb and .ods are read too",
                kg::cli::cmd_convert)
KG_TOOL_HELP("convert", "examples:\n  kg-sheet convert data.csv book.xlsx\n"
                        "  kg-sheet convert book.xlsx - --format csv | head   (the report goes to standard error)\n"
                        "A package (xlsx) written to - is refused while standard output is a terminal.")
