// The state of one OpenDocument import, shared by the content reader
// (elements, attributes, cell texts) and the placing of finished cells and
// rows into the sheet.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/result.h"
#include "components/model/workbook/workbook.h"
#include "formats/opc/xml_events.h"
#include "formats/xlsx/errors.h"

namespace kg::sheet::io::ods {

using formats::xlsx::SpreadsheetFileError;
using OdsStatus = Result<void, SpreadsheetFileError>;

inline constexpr std::string_view kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
inline constexpr std::string_view kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
inline constexpr std::string_view kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
inline constexpr std::string_view kStyle = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
inline constexpr std::string_view kNumber = "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0";
inline constexpr std::string_view kFo = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
inline constexpr std::string_view kSvg = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";
// Calc's own table attributes of before they were standard (the tab's colour).
inline constexpr std::string_view kTableOoo = "http://openoffice.org/2009/table";
inline constexpr std::size_t kMaxStyles = 100'000;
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
    CommonStyles = 18,  // office:styles: the named styles a user picks from
};

// What a text or paragraph style sets of a run's look; unset where it
// sets nothing.
struct OdsRunLook {
    std::optional<std::string> font;
    std::optional<bool> bold, italic, strike;
    std::optional<std::uint32_t> color;     // 0xRRGGBB
    std::optional<double> size;             // points
    std::optional<std::uint8_t> underline;  // 0 none, 1 single, 2 double
    std::optional<std::uint8_t> position;   // 0 on the line, 1 raised (superscript), 2 lowered (subscript)
    // This look with what `over` sets put over it.
    OdsRunLook under(const OdsRunLook& over) const;
    bool sets_nothing() const { return *this == OdsRunLook{}; }
    friend bool operator==(const OdsRunLook&, const OdsRunLook&) = default;
};

// What a cell style sets of a cell's look (its text, fill, borders and
// alignment); unset where it leaves it to its parent style.
// A rotation of 255 is the model's letters stacked top to bottom.
constexpr std::int16_t kStackedRotation = 255;
struct OdsCellLook {
    OdsRunLook text;
    std::optional<Fill> fill;  // solid, or none for "transparent"
    std::array<std::optional<BorderLine>, 6> borders;  // left, right, top, bottom, down, up diagonals
    std::optional<HAlign> h;
    std::optional<bool> align_by_value;  // style:text-align-source="value-type": the value's own side
    std::optional<bool> repeat;          // style:repeat-content: the text repeated to fill its cell
    std::optional<VAlign> v;
    std::optional<bool> wrap, shrink;
    std::optional<std::int16_t> rotation;  // degrees, -90..90 as the model keeps them, or kStackedRotation
    std::optional<std::uint8_t> indent;
    // This look's settings put over `style`.
    void put_into(Style& style) const;
};

// A table-cell style as the file declares it.
struct OdsCellStyle {
    OdsCellLook look;
    std::string parent, data_style, display_name;
};

// A number style: its own section as one of our format codes (colour
// included), and the styles its conditions apply, (condition, style name);
// a text style is the section for texts.
struct OdsNumberStyle {
    std::string section;
    std::vector<std::pair<std::string, std::string>> maps;
    bool text_style = false;
};

// A number style being read: the element of its open text or currency
// symbol and that text so far, whether an hour, minute or second was met
// (the first of them counts from zero without wrapping when the style does
// not truncate), and the language of a currency symbol.
struct OdsOpenNumberStyle {
    std::string name;
    std::size_t depth = 0;
    OdsNumberStyle style;
    enum class Kind : std::uint8_t { Number, Currency, Percentage, Date, Time, Boolean, Text } kind = Kind::Number;
    bool elapsed = false, time_unit_seen = false, too_long = false;
    std::optional<std::size_t> text_depth;
    bool text_is_symbol = false;
    std::string text, symbol_locale;
    // The open number:number, where its integer digits lie in the section,
    // and the texts written among them (number:embedded-text: the digits
    // counted leftward from the decimal point, the text); the position of
    // the open one.
    std::optional<std::size_t> number_depth;
    std::size_t integer_at = 0, integer_size = 0;
    std::vector<std::pair<std::uint32_t, std::string>> embedded;
    std::optional<std::uint32_t> embedded_position;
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
    std::optional<std::string> style_name;  // table:style-name
    std::size_t cell_depth = 0;
    std::uint32_t columns_repeated = 1, columns_spanned = 1, rows_spanned = 1;
    bool covered = false, has_formula = false;
    std::optional<OdsNoteRecord> open_note;
    std::shared_ptr<const Comment> note;  // the cell's finished note
    std::optional<std::string> link;      // the xlink:href of the first text:a of its own text
};

struct OdsRowCell {
    Value value;  // Empty, Number, Text or Bool
    std::uint32_t style = 0;
    std::uint32_t start_column = 0;
    std::uint32_t columns_repeated = 1, columns_spanned = 1, rows_spanned = 1;
    std::shared_ptr<const Comment> note;
    std::optional<Hyperlink> link;
    bool formatted = false;  // its text's runs are kept
};

struct OdsRow {
    std::vector<OdsRowCell> entries;
    std::size_t row_depth = 0;
    std::uint32_t rows_repeated = 1;
    std::uint32_t next_column = 0;
    std::uint32_t default_style = 0;  // for its cells without a style of their own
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
    // The size of `line`; past the runs, `beyond`.
    double size_of(std::uint32_t line, double beyond) const;
};

// Lines of a sheet a style sizes, as the file gives them: from `first`,
// `count` lines of `size` pixels; `fixed` for a row whose height was set
// (not fitted to its contents).
struct OdsSizedLines {
    std::uint32_t first = 0, count = 0;
    double size = 0;
    bool fixed = false;
};

// A sheet's view as the settings give it: its cursor, the first column
// of the left and right panes and the first row of the upper and lower
// ones, the pane that had the cursor (0 to 3: upper left, upper right,
// lower left, lower right; the lower left is the one pane of an unsplit
// window), and how its columns and rows are parted: a split mode of 1
// splits the window that many pixels in, 2 freezes that many lines;
// whether it shows gridlines, its zoom in the normal view and in the
// page-break preview (percent, within the 10 to 400 a sheet keeps), and
// the colour of its tab.
struct OdsSheetView {
    std::uint32_t cursor_column = 0, cursor_row = 0;
    std::uint32_t left = 0, right = 0, top = 0, bottom = 0;
    std::uint32_t active_pane = 2;
    std::uint8_t columns_mode = 0, rows_mode = 0;
    std::uint32_t split_column = 0, split_row = 0;
    std::optional<bool> shows_grid;
    std::optional<std::uint16_t> zoom, page_zoom;
    std::optional<std::uint32_t> tab_color;  // 0xRRGGBB
};

// What a table style sets of its sheet: hidden (table:display="false"), the
// tab's colour (0xRRGGBB), its columns running right to left
// (style:writing-mode "rl-tb").
struct OdsTableLook {
    bool hidden = false;
    std::optional<std::uint32_t> tab_color;
    bool right_to_left = false;
    friend bool operator==(const OdsTableLook&, const OdsTableLook&) = default;
};

// What a view or the book's configuration says for every sheet: whether
// zero values, gridlines and the column and row headings show, whether the
// window shows the page-break preview, and the zooms (the view's only).
struct OdsBookView {
    std::optional<bool> shows_zeros, shows_grid, shows_headings, page_preview;
    std::optional<std::uint16_t> zoom, page_zoom;
};

// A page layout (style:page-layout) as a sheet's print settings: what its
// page properties set, the heights of its header and footer areas (inches,
// their spacing from the body included), and what it sets that the
// settings cannot hold or that could not be read, named when a sheet
// prints with it: cell notes printed, formulas printed in place of their
// values, zero values printed blank, header or footer areas set in from
// the page's sides.
struct OdsPageLayout {
    PrintSettings print;
    float header_height = 0, footer_height = 0;
    bool across_first = false, damaged = false;
    bool prints_notes = false, prints_formulas = false, blank_zeros = false, areas_set_in = false;
    std::optional<std::pair<double, double>> unknown_paper;  // (width, height) in millimetres
};

// A header or footer of a master page: whether it is there and shown, its
// left, centre and right regions as header codes ("&P", "&&"), and
// paragraphs outside any region, which print in the centre.
struct OdsHeaderFooter {
    bool present = false, shown = true;
    bool styled = false;  // a paragraph or span of it sets a look, which header codes here do not keep
    std::array<std::string, 3> regions;
    std::string direct;
};

// A master page (style:master-page): its page layout, and its header and
// footer of right (or all), left and first pages, in that order, headers
// first.
struct OdsMasterPage {
    std::string layout;
    std::array<OdsHeaderFooter, 6> parts;
};

// The master page being read: which header or footer, region and
// paragraph is open, and the field whose shown text is not kept.
struct OdsOpenMasterPage {
    std::string name;
    OdsMasterPage page;
    std::size_t depth = 0;
    std::optional<std::size_t> part, part_depth;  // index into `parts`
    std::optional<std::size_t> region, region_depth;
    std::optional<std::size_t> paragraph_depth, field_depth;
    std::uint32_t paragraphs = 0;  // in the open region or part
    bool pending_space = false, has_content = false;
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
    // The next " (n)" to try for each name renamed so far (lower case), so
    // that many sheets of one name are named in one pass each, not each
    // trying every number the earlier ones took.
    std::unordered_map<std::string, std::size_t> sheet_name_suffixes;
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
    // their text and paragraph styles, and what the table styles set of
    // their sheets, by name (at most 100,000 each); the style being read; the
    // sizes of the sheet's columns and rows so far.
    std::map<std::string, double, std::less<>> column_widths, row_heights;
    std::set<std::string, std::less<>> fixed_row_styles;  // row styles not fitted to their contents
    // The column and row styles that start a page by hand (fo:break-before="page").
    std::set<std::string, std::less<>> breaking_column_styles, breaking_row_styles;
    // The sheet's lines its column and row styles size; whether its
    // columns' sizes have been settled (at its first row).
    std::vector<OdsSizedLines> sized_columns, sized_rows;
    bool columns_settled = false;
    std::map<std::string, OdsRunLook, std::less<>> text_looks, paragraph_looks;
    // The font families of the font faces the files declare
    // (office:font-face-decls), by the name a text style's style:font-name
    // gives them (at most 100,000): Calc names a face "Liberation Sans1"
    // when two faces share a family.
    std::map<std::string, std::string, std::less<>> font_families;
    std::map<std::string, OdsTableLook, std::less<>> table_looks;
    enum class StyleFamily : std::uint8_t { Column, Row, Text, Paragraph, Table };
    std::optional<std::pair<std::string, StyleFamily>> open_style;
    std::size_t open_style_depth = 0;
    OdsLineSizes sheet_columns, sheet_rows;
    // Cell styles: the automatic ones of the content, the named ones a user
    // picks (office:styles), the default cell style, number styles (at most
    // 100,000 of each), and the styles made of them so far by the name a
    // cell gives (an automatic style's, else a named one's).
    std::map<std::string, OdsCellStyle, std::less<>> automatic_cell_styles, named_cell_styles;
    OdsCellLook default_cell_look;
    std::map<std::string, OdsNumberStyle, std::less<>> number_styles;
    std::map<std::string, std::uint32_t, std::less<>> cell_style_ids;
    std::set<std::string, std::less<>> listed_named_styles;  // in the workbook's list of named styles
    struct OpenCellStyle {
        OdsCellStyle style;
        std::string name;
        std::size_t depth = 0;
        bool named = false, is_default = false;  // in office:styles; the default cell style
    };
    std::optional<OpenCellStyle> open_cell_style;
    std::optional<OdsOpenNumberStyle> open_number_style;
    // The column default cell styles of the sheet: (first column, count,
    // style), in column order, neighbours of one style joined.
    std::vector<std::array<std::uint32_t, 3>> column_styles;
    // The sheet's rows as the file writes them: runs of (first row, count,
    // the columns their cells reach). A column's default cell style formats
    // the cells a row writes in it, not the places no row element reaches.
    std::vector<std::array<std::uint32_t, 3>> row_reach;
    // The run of rows of one format that reaches the sheet's foot: (first
    // row, style), settled at the sheet's end.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> foot_rows_style;
    // The last run of formatted rows (first row, count, style), held back
    // until a row of another format or the sheet's end: the row elements
    // after it may carry it on to the foot.
    std::optional<std::array<std::uint32_t, 3>> pending_rows;
    // The first row of that run where it became every column's format (the
    // rows above it plain), for the column styles settled after it.
    std::optional<std::uint32_t> foot_rows_from;
    // The runs of rows (first row, count) kept plain over the columns'
    // default styles, their places all written, in row order.
    std::vector<std::array<std::uint32_t, 2>> plain_rows;
    // The runs of rows (first row, count) given a format of their own, in
    // row order: a column's default style shows under none of their places.
    std::vector<std::array<std::uint32_t, 2>> styled_rows;
    // Lines given a format or size so far, import-wide (past kMaxHiddenLines
    // they keep the sheet's).
    std::uint64_t styled_lines = 0;
    // The names of the sheets kept, as the file gives them (the view
    // settings name sheets so); the name of the sheet being read.
    std::vector<std::string> sheet_names_as_read;
    std::string sheet_name_as_read;
    // The view settings: the active sheet and each sheet's view, by name;
    // what the first view and the book's configuration say for every sheet.
    std::optional<std::string> active_table;
    std::map<std::string, OdsSheetView, std::less<>> sheet_views;
    OdsBookView first_view, book_config;
    // Page styles: the page layouts and master pages by name, the master
    // page of each table style (at most 100,000 each), and the ones being
    // read.
    std::map<std::string, OdsPageLayout, std::less<>> page_layouts;
    std::map<std::string, OdsMasterPage, std::less<>> master_pages;
    std::map<std::string, std::string, std::less<>> table_master_pages;
    std::optional<std::pair<std::string, OdsPageLayout>> open_page_layout;
    std::size_t open_page_layout_depth = 0;
    // The book's default page layout (style:default-page-layout): what each
    // page layout starts from, and the layout of a master page naming none
    // or one the book lacks. The open layout is that default.
    std::optional<OdsPageLayout> default_page_layout;
    bool open_page_layout_is_default = false;
    bool page_area_is_footer = false;  // in the open layout's footer-style
    std::optional<OdsOpenMasterPage> open_master_page;
    std::uint64_t page_text_bytes = 0;  // of headers and footers, at most 16 MiB
    // The sheet's open header rows or columns (table:table-header-rows,
    // -columns), printed on every page: their depth and first line.
    std::optional<std::pair<std::size_t, std::uint32_t>> header_rows, header_columns;
    std::optional<OdsRow> row;
    std::optional<OdsCellRecord> cell;
    std::map<std::pair<std::uint32_t, std::string>, std::uint32_t> format_cache;  // (style, number-format code) -> style id
    std::map<std::uint32_t, std::uint32_t> wrapped_styles;                       // style -> the same wrapping its text
    std::uint64_t cells_written = 0, merges_written = 0, text_bytes = 0;  // saturating; notes count as cells
    // The empty cells given their column's default style at the sheets'
    // ends, import-wide: a budget of their own, so that they never make
    // the values of a later sheet too many.
    std::uint64_t column_format_cells = 0;
};

OdsImportState new_ods_import_state();

// The content part's events into `state`.
OdsStatus read_ods_content(OdsImportState& state, std::string_view content);
// The styles part (styles.xml: the named cell and number styles and the
// default cell style) into `state`, before the content; a part that cannot
// be read is passed over with a warning.
void read_ods_styles(OdsImportState& state, std::string_view styles);

// ---- view settings (ods_settings.cpp)
// The settings part (settings.xml) into `state`, after the content: a part
// that cannot be read is passed over.
OdsStatus read_ods_settings(OdsImportState& state, std::string_view settings);
// A sheet's view from the settings: what the first view says for every
// sheet, else the book's configuration (zero values, gridlines, headings;
// unsaid, as a sheet starts), then its own entry, if any: cursor, scroll
// position, frozen or split panes and zoom. Gridlines show where both the
// book's setting and the sheet's own do, as Calc draws them.
void apply_ods_sheet_view(const OdsImportState& state, const OdsSheetView* view, Sheet& sheet);

// ---- page styles (ods_page_styles.cpp)
// An element of a page layout or master page (style:*, and text:* inside a
// header or footer) opening at `depth`; its text; its end.
OdsStatus read_ods_page_element(OdsImportState& state, std::string_view ns, std::string_view local,
                                const std::vector<formats::opc::XmlEventAttribute>& attributes, std::size_t depth);
void read_ods_page_text(OdsImportState& state, std::string_view text, std::size_t depth);
void close_ods_page_element(OdsImportState& state, std::size_t depth);
// The print settings of sheet `sheet_name` whose table style is
// `table_style`: its master page's (the "Default" one without), with what
// they cannot hold named in warnings; the defaults when the book has no
// such page.
PrintSettings ods_sheet_print_settings(OdsImportState& state, std::string_view sheet_name,
                                       std::optional<std::string_view> table_style);
// The first range of a sheet's print ranges (table:print-ranges:
// "Data.A1:Data.H14 'Q1 ''data'' x'.A1", each end naming its sheet),
// without its sheet, none when it does not read; and whether other ranges
// follow it.
struct OdsPrintRanges {
    std::optional<RangeRef> first;
    bool more = false;
};
OdsPrintRanges ods_print_ranges(std::string_view text);

// ---- cell and number styles (ods_styles.cpp)
// An element of a style (style:*, number:*) opening at `depth`; `named`
// inside office:styles. Its text, and its end.
OdsStatus read_ods_style_element(OdsImportState& state, std::string_view ns, std::string_view local,
                                 const std::vector<formats::opc::XmlEventAttribute>& attributes, std::size_t depth,
                                 bool named);
void read_ods_style_text(OdsImportState& state, std::string_view text, std::size_t depth);
void close_ods_style_element(OdsImportState& state, std::size_t depth);
// The workbook's default style made from the default cell style and the
// "Default" named style (after the styles part).
void settle_ods_default_style(OdsImportState& state);
// The model style of a cell style by the name a cell, column or row gives
// (0 for none or an unknown name), made once.
std::uint32_t ods_cell_style_id(OdsImportState& state, std::string_view name);
// A number style as one of our format codes, its conditional sections
// included; empty for an unknown style or a code past 255 bytes.
std::string ods_number_format_code(const OdsImportState& state, std::string_view name);

// ---- finished cells and rows (ods_cells.cpp)
OdsStatus finish_ods_cell(OdsImportState& state, const OdsCellRecord& cell);
OdsStatus apply_ods_row(OdsImportState& state, const OdsRow& row);
// `count` lines from `first` (within `limit`) marked hidden, while the
// import's budget lasts.
void hide_ods_lines(OdsImportState& state, LineMap& lines, std::uint32_t first, std::uint32_t count, std::uint32_t limit);
// `change` made to `count` lines from `first` (within `limit`), while the
// import's budget of formatted and sized lines lasts.
void format_ods_lines(OdsImportState& state, LineMap& lines, std::uint32_t first, std::uint32_t count, std::uint32_t limit,
                      const std::function<void(LineInfo&)>& change);
// `count` rows from `first` given the format `style`: a long run to the
// sheet's foot, also one of several row elements one after another, is
// settled at the sheet's end (settle_ods_foot_rows), each other row takes
// it while the budget of formatted lines lasts.
void style_ods_rows(OdsImportState& state, std::uint32_t first, std::uint64_t count, std::uint32_t style);
// At the sheet's end, before its column styles, the run of formatted rows
// to its foot: where it is the cheaper, every column's format with the
// rows above it kept plain (a row's format over a column's), not a format
// for each of a million rows.
void settle_ods_foot_rows(OdsImportState& state);
// At the sheet's end, the column default cell styles: a column whose cells
// every row of the sheet writes takes its style whole; one most rows write
// in takes it too, the empty places of the other rows kept plain; in
// another the empty cells written there without a style of their own get
// it. Below a run of formatted rows to the foot that became every column's
// format, the rows' cells show the run's format; above it the cells the
// rows write in the column get its style. Those plain and formatted cells
// come out of a budget of a million (past it the rest of the column stays
// plain, as Calc shows it).
void settle_ods_column_styles(OdsImportState& state);
// The sizes of the sheet's columns (at its first row, or its end) or rows
// (at its end): the size most of its sized lines have is the sheet's
// default (of several equally common, the last given), and every line
// sized otherwise, or a row of set height, keeps its own.
void settle_ods_line_sizes(OdsImportState& state, bool columns);
// What a finished import leaves to settle: each sheet's view, the active
// sheet the settings name if it is shown, else the first shown sheet (the
// first when the file hid them all), and the formatted texts handed to the
// workbook.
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
// A date's serial counts days in the book's date system.
std::optional<OdsCellValue> ods_cell_value(const OdsCellRecord& cell, DateSystem system);
// Style `base` with the format code `code`, made once.
std::uint32_t ods_format_style(OdsImportState& state, std::uint32_t base, std::string_view code);
// `base` wrapping its text (a text of several lines), made once a style.
std::uint32_t ods_wrapped_style(OdsImportState& state, std::uint32_t base);

struct OdsDate {
    double serial = 0;
    std::string_view format;
};
std::optional<OdsDate> parse_ods_date(std::optional<std::string_view> text, DateSystem system = DateSystem::D1900);
std::optional<double> parse_ods_duration(std::optional<std::string_view> text);
std::optional<double> is_plain_decimal(std::string_view text);

// ---- attribute readers (ods_content.cpp)
// The last attribute of that name; an error past 1 MiB.
Result<std::optional<std::string_view>, SpreadsheetFileError> ods_attribute(
    const std::vector<formats::opc::XmlEventAttribute>& attributes, std::string_view ns, std::string_view local);
// An OpenDocument length ("1.1252in", "2.5cm", "12pt") in pixels at 96 to
// the inch; none for another unit, a number that is not plain, or one
// beyond what a sheet spans.
std::optional<double> ods_length_in_pixels(std::optional<std::string_view> text);
// What text properties set of a run's look; its font, a face's name, is
// the family `font_families` gives that face (the name itself when none).
Result<OdsRunLook, SpreadsheetFileError> ods_run_look(
    const std::vector<formats::opc::XmlEventAttribute>& attributes,
    const std::map<std::string, std::string, std::less<>>& font_families);
// Keeps a style:font-face's family (svg:font-family, its quotes taken off)
// by its style:name.
Result<void, SpreadsheetFileError> read_ods_font_face(const std::vector<formats::opc::XmlEventAttribute>& attributes,
                                                     std::map<std::string, std::string, std::less<>>& font_families);

// ---- error values
SpreadsheetFileError ods_xml_error(std::string_view message);  // "ODS: " + message
SpreadsheetFileError ods_invalid(std::string_view message);
SpreadsheetFileError ods_too_large(std::string_view message);

}  // namespace kg::sheet::io::ods
