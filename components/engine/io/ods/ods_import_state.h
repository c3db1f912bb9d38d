// The state of one OpenDocument import, shared by the content reader
// (elements, attributes, cell texts) and the placing of finished cells and
// rows into the sheet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "components/model/workbook/workbook.h"
#include "formats/xlsx/errors.h"

namespace kg::sheet::io::ods {

using formats::xlsx::SpreadsheetFileError;
using OdsStatus = Result<void, SpreadsheetFileError>;

inline constexpr std::size_t kMaxOpenElements = 256;
inline constexpr std::size_t kMaxCellTextBytes = 1'048'576;
inline constexpr std::uint32_t kSheetColumns = 16'384;
inline constexpr std::uint32_t kSheetRows = 1'048'576;

// What an open element is to the reader.
enum class OdsElementKind : std::uint8_t {
    DocumentContent = 0,
    Body = 1,
    Spreadsheet = 2,
    Table = 3,
    RowContainer = 4,  // table-rows, table-row-group, table-header-rows
    Row = 5,
    Cell = 6,
    CoveredCell = 7,
    Paragraph = 8,     // text:p, text:h
    Inline = 9,        // span, a, meta, meta-field, ruby, ruby-base: their text counts
    Space = 10,
    Tab = 11,
    LineBreak = 12,
    Other = 13,
};

struct OdsCellRecord {
    std::optional<std::size_t> paragraph_depth;  // set while inside a paragraph
    std::string text;                            // the displayed text, at most 1 MiB
    std::optional<std::string> value_type;
    std::optional<std::string> value;  // the raw text of the value attribute of that type
    std::size_t cell_depth = 0;
    std::uint32_t paragraphs = 0;
    std::uint32_t columns_repeated = 1, columns_spanned = 1, rows_spanned = 1;
    bool covered = false, has_formula = false;
    bool has_content = false, pending_space = false;  // the white-space rule of the open paragraph
};

struct OdsRowCell {
    Value value;  // Empty, Number, Text or Bool
    std::uint32_t style = 0;
    std::uint32_t start_column = 0;
    std::uint32_t columns_repeated = 1, columns_spanned = 1, rows_spanned = 1;
};

struct OdsRow {
    std::vector<OdsRowCell> entries;
    std::size_t row_depth = 0;
    std::uint32_t rows_repeated = 1;
    std::uint32_t next_column = 0;
};

struct OdsImportState {
    std::vector<OdsElementKind> stack;
    bool root_seen = false, spreadsheet_seen = false;
    Workbook workbook;
    formats::xlsx::ImportWarnings warnings;
    std::optional<Sheet> sheet;
    std::size_t table_depth = 3;
    std::uint32_t next_row = 0;
    std::optional<OdsRow> row;
    std::optional<OdsCellRecord> cell;
    std::vector<std::pair<std::string, std::uint32_t>> format_cache;  // number-format code -> style id
    std::uint64_t cells_written = 0, merges_written = 0, text_bytes = 0;  // saturating
};

OdsImportState new_ods_import_state();

// The content part's events into `state`.
OdsStatus read_ods_content(OdsImportState& state, std::string_view content);

// ---- finished cells and rows (ods_cells.cpp)
OdsStatus finish_ods_cell(OdsImportState& state, const OdsCellRecord& cell);
OdsStatus apply_ods_row(OdsImportState& state, const OdsRow& row);

struct OdsCellValue {
    Value value;
    std::optional<std::string_view> format;
};
// None: the value cannot be taken over (the caller falls back to text).
std::optional<OdsCellValue> ods_cell_value(const OdsCellRecord& cell);
std::uint32_t ods_format_style(OdsImportState& state, std::string_view code);

struct OdsDate {
    double serial = 0;
    std::string_view format;
};
std::optional<OdsDate> parse_ods_date(std::optional<std::string_view> text);
std::optional<double> parse_ods_duration(std::optional<std::string_view> text);
std::optional<double> is_plain_decimal(std::string_view text);

// ---- error values
SpreadsheetFileError ods_xml_error(std::string_view message);  // "ODS: " + message
SpreadsheetFileError ods_invalid(std::string_view message);
SpreadsheetFileError ods_too_large(std::string_view message);

}  // namespace kg::sheet::io::ods
