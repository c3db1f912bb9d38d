// The state of one OpenDocument import, shared by the content reader
// (elements, attributes, cell texts) and the placing of finished cells and
// rows into the sheet.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
// Hidden columns and rows an import marks: one whole sheet's.
inline constexpr std::uint64_t kMaxHiddenLines = std::uint64_t{kSheetRows} + kSheetColumns;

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
    Note = 14,        // office:annotation, a cell's note
    NoteAuthor = 15,  // dc:creator
    NoteDate = 16,    // dc:date
    LinkSource = 17,  // table:table-source, the file a sheet is linked to
};

// What a text or paragraph style sets of a run's look; unset where it
// sets nothing.
struct OdsRunLook {
    std::optional<std::string> font;
    std::optional<bool> bold, italic, strike;
    std::optional<std::uint32_t> color;     // 0xRRGGBB
    std::optional<double> size;             // points
    std::optional<std::uint8_t> underline;  // 0 none, 1 single, 2 double
    // This look with what `over` sets put over it.
    OdsRunLook under(const OdsRunLook& over) const;
    bool sets_nothing() const { return *this == OdsRunLook{}; }
    friend bool operator==(const OdsRunLook&, const OdsRunLook&) = default;
};

// The text of a cell or of its note as its paragraphs arrive: paragraphs
// joined by line feeds, white space by the paragraph rule; and its text
// formatting: the look of the open paragraph, the open spans (depth, the
// look inside), and where in `text` the look in force changes (at most
// 100,000 changes); a change met while a space was held back by the
// white-space rule comes after that space once it is written.
struct OdsParagraphText {
    std::optional<std::size_t> paragraph_depth;  // set while inside a paragraph
    std::string text;                            // at most 1 MiB
    std::uint32_t paragraphs = 0;
    bool of_note = false;
    bool has_content = false, pending_space = false;  // the white-space rule of the open paragraph
    struct RunMark {
        std::size_t at = 0;
        OdsRunLook look;
        bool after_held_space = false;
    };
    OdsRunLook paragraph_look;
    std::vector<std::pair<std::size_t, OdsRunLook>> spans;
    std::vector<RunMark> run_marks;
    bool runs_lost = false;  // more changes than are kept: the text is plain
};

// A cell's note (office:annotation) being read.
struct OdsNoteRecord : OdsParagraphText {
    std::size_t note_depth = 0;
    // Inside dc:creator or dc:date (a child of the note), and which.
    std::optional<std::size_t> field_depth;
    bool field_is_date = false;
    std::string author, date;  // at most 1 MiB each
    bool shown = false;
    std::optional<std::array<std::uint32_t, 8>> box;
};

struct OdsCellRecord : OdsParagraphText {
    std::optional<std::string> value_type;
    std::optional<std::string> value;  // the raw text of the value attribute of that type
    std::size_t cell_depth = 0;
    std::uint32_t columns_repeated = 1, columns_spanned = 1, rows_spanned = 1;
    bool covered = false, has_formula = false;
    std::optional<OdsNoteRecord> open_note;
    std::shared_ptr<const Comment> note;  // the cell's finished note
};

struct OdsRowCell {
    Value value;  // Empty, Number, Text or Bool
    std::uint32_t style = 0;
    std::uint32_t start_column = 0;
    std::uint32_t columns_repeated = 1, columns_spanned = 1, rows_spanned = 1;
    std::shared_ptr<const Comment> note;
    bool formatted = false;  // its text's runs are kept
};

struct OdsRow {
    std::vector<OdsRowCell> entries;
    std::size_t row_depth = 0;
    std::uint32_t rows_repeated = 1;
    std::uint32_t next_column = 0;
};

// A sheet's columns or rows as the file sizes them, in pixels: runs of
// equal lines from the first, for placing note boxes over them.
struct OdsLineSizes {
    std::vector<std::pair<std::uint32_t, double>> runs;  // (count, size)
    std::uint32_t lines = 0;                              // at most `limit`
    void add(std::uint32_t count, double size, std::uint32_t limit);
    // The line `position` pixels from the start falls in, and how far into
    // it as a fraction; past the runs, lines of `beyond` pixels.
    std::pair<std::uint32_t, double> locate(double position, double beyond) const;
};

struct OdsImportState {
    std::vector<OdsElementKind> stack;
    bool root_seen = false, spreadsheet_seen = false;
    Workbook workbook;
    formats::xlsx::ImportWarnings warnings;
    std::optional<Sheet> sheet;
    std::size_t table_depth = 3;
    std::uint32_t next_row = 0;
    // The sheet is the cache Calc keeps of another file's sheet for the
    // formulas that read it ("'file:///…/b.ods'#Sheet1" with a
    // table:table-source): read like any sheet, then dropped, since the
    // formulas arrive as their results. Whether its name had that form,
    // and whether the source was met.
    bool sheet_named_as_link = false, sheet_has_link_source = false;
    bool sheet_renamed = false;
    // The cells of the sheet whose texts keep their runs (repeats counted),
    // and of the sheets kept so far.
    std::uint64_t sheet_formatted_cells = 0, formatted_cells = 0;
    // The texts formatted in parts and their runs, as a package's rich
    // texts are kept.
    FormattedTexts formatted_texts;
    // Columns and rows marked hidden so far, import-wide (past
    // kMaxHiddenLines they stay shown).
    std::uint64_t hidden_lines = 0;
    // The column widths and row heights of the styles, the run looks of
    // their text and paragraph styles, and the table styles that hide their
    // sheets, by name (at most 100,000 each); the style being read; the
    // sizes of the sheet's columns and rows so far.
    std::map<std::string, double, std::less<>> column_widths, row_heights;
    std::map<std::string, OdsRunLook, std::less<>> text_looks, paragraph_looks;
    std::set<std::string, std::less<>> hiding_table_styles;
    enum class StyleFamily : std::uint8_t { Column, Row, Text, Paragraph, Table };
    std::optional<std::pair<std::string, StyleFamily>> open_style;
    std::size_t open_style_depth = 0;
    OdsLineSizes sheet_columns, sheet_rows;
    std::optional<OdsRow> row;
    std::optional<OdsCellRecord> cell;
    std::vector<std::pair<std::string, std::uint32_t>> format_cache;  // number-format code -> style id
    std::uint64_t cells_written = 0, merges_written = 0, text_bytes = 0;  // saturating; notes count as cells
};

OdsImportState new_ods_import_state();

// The content part's events into `state`.
OdsStatus read_ods_content(OdsImportState& state, std::string_view content);

// ---- finished cells and rows (ods_cells.cpp)
OdsStatus finish_ods_cell(OdsImportState& state, const OdsCellRecord& cell);
OdsStatus apply_ods_row(OdsImportState& state, const OdsRow& row);
// `count` lines from `first` (within `limit`) marked hidden, while the
// import's budget lasts.
void hide_ods_lines(OdsImportState& state, LineMap& lines, std::uint32_t first, std::uint32_t count, std::uint32_t limit);
// What a finished import leaves to settle: a shown sheet (the first when the
// file hid them all) active, and the formatted texts handed to the workbook.
void finish_ods_workbook(OdsImportState& state);
// The runs of a text whose paragraphs or spans set something of their look,
// as a spreadsheet package writes rich text, each with its run properties
// (a run without them would take its neighbour's look in some readers),
// what its look leaves unset taken from `base`; empty when none sets
// anything.
std::string ods_text_runs(const OdsParagraphText& text, const OdsRunLook& base = {});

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
