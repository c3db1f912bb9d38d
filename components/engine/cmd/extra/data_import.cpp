// Data › Get & Transform: delimited text or a JSON array of objects, given
// or read from the one file named, put on a new sheet as a table; a range
// copied the same way; and the list of the workbook's tables. The import
// runs the sheet, value, table and width commands one after the other, each
// a command of its own with its own undo entry.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/unicode_text.h"
#include "components/engine/cmd/extra/extra_commands.h"
#include "components/engine/cmd/extra/listings.h"
#include "components/engine/cmd/support/cells/region.h"
#include "components/engine/cmd/support/names/name_text.h"
#include "components/engine/cmd/support/records/command_records.h"
#include "components/engine/io/command_json.h"
#include "components/model/display/clipboard_text.h"
#include "components/engine/io/delimited_text.h"
#include "components/engine/io/workbook_file.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/tables_filters.h"

namespace kg::sheet {
namespace {

// Turns text, a file's contents or a copied range into rows of JSON values and puts them on a new
// sheet. import_table_data is the centre: it gets the bytes, picks the JSON or the delimited
// reader by the first visible character, then inserts a sheet, sets the values, makes the table
// and fits the widths. Those later commands name no sheet, so they must follow the insert and
// count on the new sheet being active. A range goes the same way, as tab-separated text.
constexpr std::size_t kSheetNameChars = 31;

// The first `n` characters of a UTF-8 text.
std::string first_chars(std::string_view text, std::size_t n) {
    // Steps by whole characters, so the cut never falls inside a multi-byte one. A shorter text
    // comes back whole.
    std::size_t pos = 0;
    for (std::size_t k = 0; k < n && pos < text.size(); ++k) kg::next_scalar(text, pos);
    return std::string(text.substr(0, pos));
}

std::optional<std::string> sheet_name_from_path(std::string_view path) {
    // Only the last extension goes: "reports/sales.north.csv" gives "sales.north".
    const std::string stem = std::filesystem::path(std::string(path)).stem().string();
    // With no name returned, the caller asks for a sheet without one.
    if (stem.empty() || !kg::is_valid_utf8(stem)) return std::nullopt;
    return first_chars(stem, kSheetNameChars);
}

// The first line's tab selects tab; anything else is comma.
std::uint8_t detected_delimiter(std::string_view text) {
    // With no line break, find gives npos and substr takes the whole text as the first line.
    const std::string_view line = text.substr(0, text.find('\n'));
    return line.find('\t') != std::string_view::npos ? '\t' : ',';
}

using Rows = std::vector<std::vector<kg::Json>>;

// `given` is the argument the text came from ("text", or "path" for a
// file's contents): an error says which, and where the text went wrong.
kg::Result<Rows, CmdError> rows_from_json(std::string_view text, std::string_view given) {
    auto parsed = kg::parse_json(text);
    if (!parsed.ok()) return CmdError::invalid_params_owned("data.getData", "`" + std::string(given) + "`: " + parsed.error().message);
    if (!parsed->is_array()) return CmdError::invalid_params_owned("data.getData", "`" + std::string(given) + "`: not a JSON array");
    // Collects the union of all objects' keys in the order first met, so objects may differ: one
    // with "a" followed by one with "a" and "b" gives columns a, b.
    std::vector<std::string> keys;
    for (const kg::Json& item : *parsed) {
        // An item that is not an object adds no column, but it still gets a row below.
        if (!item.is_object()) continue;
        for (const auto& [key, _] : item.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        }
    }
    Rows rows;
    // The header counts as a row, so three items make four rows and an empty array still makes
    // one.
    rows.push_back(getdata_header_json(keys));
    for (const kg::Json& item : *parsed) rows.push_back(getdata_row_values(item, keys));
    return rows;
}

// Takes the contents twice: the importer gets the raw `bytes`, while the re-encoded `text` serves
// only to detect the delimiter.
kg::Result<Rows, CmdError> rows_from_delimited(std::string_view bytes, std::string_view text, std::optional<std::string_view> delimiter) {
    io::DelimitedImportOptions options;
    if (delimiter && !delimiter->empty()) {
        std::size_t pos = 0;
        // Only the first character of the argument counts: ";;" means ";".
        options.delimiter = static_cast<std::uint8_t>(kg::next_scalar(*delimiter, pos) & 0xFF);
    } else {
        options.delimiter = detected_delimiter(text);
    }
    auto book = io::import_delimited_text(bytes, options);
    if (!book.ok()) return CmdError::msg(book.error().cause);
    const Sheet& sheet = book->sheet(0);
    // Rows and columns are taken from the start of the used range, not from A1, so the table
    // begins at the first used cell.
    const auto used = sheet_used_range(sheet);
    if (!used) return CmdError::msg("The file is empty.");
    Rows rows;
    for (kg::Json& row : range_rows_json(sheet, used->start.row, used->end.row, used->start.col, used->end.col)) {
        rows.emplace_back(std::make_move_iterator(row.begin()), std::make_move_iterator(row.end()));
    }
    return rows;
}

// Inserts nothing until the input has been read and parsed, so a bad file or bad JSON leaves the
// workbook without an extra sheet.
CmdResult import_table_data(Engine& engine, const kg::Json& args) {
    if (engine.active_document() == nullptr) return CmdError::no_workbook();
    const auto text_arg = arg_str(args, "text");
    const auto path = arg_str(args, "path");
    std::string bytes;
    // `text` wins when both arguments are given, though `path` can still supply the sheet's name.
    if (text_arg) {
        bytes = std::string(*text_arg);
    } else if (path) {
        auto read = io::read_file_bytes_limited(std::string(*path));
        if (!read.ok()) return CmdError::msg(read.error().message);
        bytes = std::move(*read);
    } else {
        // With neither argument there is nothing to import yet: the open dialog is queued and the
        // answer is null.
        queue_dialog(engine, "open");
        return kg::Json();
    }
    std::optional<std::string> sheet_name = opt_str_to_owned(arg_str(args, "sheet"));
    if (!sheet_name && path) sheet_name = sheet_name_from_path(*path);

    std::string text;
    // Rebuilds the contents character by character as UTF-8 for the checks below; `bytes` stays as
    // read for the delimited importer.
    for (std::size_t pos = 0; pos < bytes.size();) kg::append_utf8(text, kg::next_scalar(bytes, pos));
    std::size_t first = 0;
    while (first < text.size()) {
        // `next` runs ahead so that `first` stops on the first visible character instead of after
        // it.
        std::size_t next = first;
        if (!kg::is_unicode_white_space(kg::next_scalar(text, next))) break;
        first = next;
    }
    // An opening bracket selects JSON, whatever the file's extension, and `delimiter` is then
    // ignored. For blank text `first` equals the size, which compare accepts as an empty piece, so
    // it goes to the delimited reader.
    auto rows = text.compare(first, 1, "[") == 0 ? rows_from_json(text, text_arg ? "text" : "path") : rows_from_delimited(bytes, text, arg_str(args, "delimiter"));
    if (!rows.ok()) return rows.error();
    const std::size_t count = rows->size();
    if (count == 0 || count > kSheetRows) return CmdError::msg("Nothing to import.");
    std::size_t width = 0;
    // Rows may differ in length; the widest sets the table's width.
    for (const auto& row : *rows) width = std::max(width, row.size());

    auto inserted = execute_command(engine, "home.insertSheet", kg::Json{{"name", io::json_from_opt_string(sheet_name)}});
    // If the name is refused, the insert is tried once more without one, so a bad or taken name
    // does not stop the import.
    if (!inserted.ok()) inserted = execute_command(engine, "home.insertSheet", kg::Json::object());
    if (!inserted.ok()) return inserted.error();
    kg::Json values = kg::Json::array();
    for (auto& row : *rows) values.push_back(kg::Json(std::move(row)));
    auto set = execute_command(engine, "range.setValues", kg::Json{{"range", "A1"}, {"values", std::move(values)}});
    if (!set.ok()) return set.error();
    // The inner max keeps an empty width from wrapping below zero, and the min holds the column
    // within the sheet. A width of 3 gives column 2, letter C.
    const auto last_col = static_cast<std::uint32_t>(std::min<std::size_t>(std::max<std::size_t>(width, 1), kSheetCols) - 1);
    // Both corners are zero-based and inclusive: 5 rows and 3 columns give A1:C5. The table and
    // width commands that follow are optional extras, whose results are dropped once the values
    // are in.
    const RangeRef table{{0, 0}, {static_cast<std::uint32_t>(count - 1), last_col}};
    (void)execute_command(engine, "insert.table", kg::Json{{"range", range_ref_to_a1(table)}, {"header", true}});
    (void)execute_command(engine, "home.autofitColumnWidth", kg::Json{{"cols", "A:" + column_letters(last_col)}});
    // The name comes from the insert's reply, since it may differ from the one asked for.
    const kg::Json& reply = *inserted;
    kg::Json name = reply.is_object() && reply.contains("name") ? reply.at("name") : kg::Json(nullptr);
    // `rows` includes the header: four records under one header give 5.
    return kg::Json{{"sheet", std::move(name)}, {"rows", count}, {"cols", std::max<std::size_t>(width, 1)}};
}

}  // namespace

// Serves both data.fromTextCsv and data.getData, so either one accepts JSON as well as delimited
// text.
CmdResult cmd_data_import_table(Engine& engine, kg::Json args) { return import_table_data(engine, args); }

CmdResult cmd_data_from_table_range(Engine& engine, kg::Json args) {
    auto range = arg_single_range(engine, args);
    if (!range.ok()) return range.error();
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return CmdError::no_workbook();
    const std::uint32_t sheet_index = doc->workbook->active_sheet;
    const Sheet& sheet = doc->workbook->sheet(sheet_index);
    RangeRef source = *range;
    // A single cell stands for the block of data around it; a larger range is taken exactly as
    // given.
    if (source.start == source.end) source = current_region(sheet, source.start.row, source.start.col);
    // The cells are copied into text first, so the import no longer needs the source sheet once it
    // starts adding another.
    const std::string text = range_to_clipboard_text(*doc->workbook, sheet_index, source);
    // The tab is named outright because detection looks only at the first line, and a single
    // column has no tab there. The name is cut to 31 characters, so a source name of 28 or more
    // loses part of " (2)"; should the result be refused, the import falls back to a sheet without
    // a given name.
    return import_table_data(engine, kg::Json{{"text", text}, {"delimiter", "\t"}, {"sheet", first_chars(sheet.name + " (2)", kSheetNameChars)}});
}

// Takes no parameters and only reads the workbook.
CmdResult cmd_data_queries_connections(Engine& engine, kg::Json) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    return table_connections_json(*doc->workbook);
}

}  // namespace kg::sheet
